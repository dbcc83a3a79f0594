#pragma once
// Helpers shared by the writers: safe file creation, message boxes, pictures
// without alpha.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class ArtisticLayer;

namespace BarcodeOutput::Support {

// Writes bytes to path through a temporary file in the same folder that is
// renamed into place only when complete. Raises Platform::IOException.
void WriteReplacing(const QString& path, const QByteArray& bytes);
// Writes bytes to a new file under the first free name for name and
// extension in folder (GetTempFile), taking the next name when another
// process has just taken one. Empty when no name is free.
QString WriteNewFree(const QString& name, const QString& extension, const QString& folder, const QByteArray& bytes);
// One message box with the text.
void ShowMessage(const QString& text);
// The picture drawn on opaque white, 24-bit RGB, with its resolution kept.
QImage Flattened(const QImage& picture);
// Gives the written file, in its final place, the artwork drawn at 200 DPI as
// its icon, unless icons are turned off; a failure never fails the save.
void AttachDocumentIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer);
// Dots per metre for a resolution in dots per inch.
int DotsPerMeter(double dpi);

} // namespace BarcodeOutput::Support

namespace BarcodeOutput {
// Opens the maker's help page through the opener the application installed.
void OpenHelpPage(const QString& path);
} // namespace BarcodeOutput
