#pragma once
// Helpers shared by the writers: safe file creation, message boxes, pictures
// without alpha.

#include "platform/ReplacingFiles.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cerrno>
#include <cstdint>
#include <memory>

class ArtisticLayer;
namespace Platform {
class Picture;
}

namespace BarcodeOutput::Support {

// Writes bytes to a new file under the first free name for name and
// extension in folder (GetTempFile), taking the next name when another
// process has just taken one. Empty when no name is free. Raises
// Platform::IOException with the system's reason, no file left.
QString WriteNewFree(const QString& name, const QString& extension, const QString& folder, const QByteArray& bytes);
// One message box with the text.
void ShowMessage(const QString& text);
// The picture drawn on opaque white, 24-bit RGB, with its resolution kept.
QImage Flattened(const QImage& picture);
// The side of a document icon in pixels.
inline constexpr std::int64_t DocumentIconSide = 128;
// The resolution an icon's artwork is drawn at: the highest whole DPI, at most
// 200, at which the longest side measures less than DocumentIconSide pixels
// (the raster adds one for its edge); 1 for artwork too large even then, 200
// when it has no size.
std::int64_t DocumentIconDPI(double longestMillimetres);
// The layer's artwork drawn at its DocumentIconDPI; none as for
// PictureFunctions::BarcodePicture. Failures of the drawing pass on.
std::shared_ptr<Platform::Picture> DocumentIconPicture(const std::shared_ptr<ArtisticLayer>& layer);
// Gives the written file, in its final place, its DocumentIconPicture as its
// icon, unless icons are turned off; a failure never fails the save.
void AttachDocumentIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer);
// The same for a layer handed over, which nothing else changes or draws any
// more: while a DeferredDocumentIcons lives, its pictures are drawn on the
// background threads too.
void AttachDocumentIconDrawnLater(const QString& file, std::shared_ptr<ArtisticLayer> layer);
// Dots per metre for a resolution in dots per inch.
int DotsPerMeter(double dpi);

} // namespace BarcodeOutput::Support

namespace BarcodeOutput {
// Opens the maker's help page through the opener the application installed.
void OpenHelpPage(const QString& path);
} // namespace BarcodeOutput
