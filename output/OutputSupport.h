#pragma once
// Helpers shared by the writers: safe file creation, message boxes, pictures
// without alpha.

#include <QByteArray>
#include <QImage>
#include <QString>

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
// Dots per metre for a resolution in dots per inch.
int DotsPerMeter(double dpi);

} // namespace BarcodeOutput::Support

namespace BarcodeOutput {
// Opens the maker's help page through the opener the application installed.
void OpenHelpPage(const QString& path);
} // namespace BarcodeOutput
