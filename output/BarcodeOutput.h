#pragma once
// The file writers: EPS with its settings block, PDF converted from that EPS,
// PNG, BMP and TIFF pictures, temporary files, the save prompt and the file
// names they share. Every writer takes an ArtisticLayer.
//
// A file the user chose is written to a temporary file in the same folder and
// renamed into place, so an existing file is never left empty or half-written.
// Temporary and intermediate files live in a private folder (mode 0700) and
// are created exclusively. Paths are plain text; an empty path means none.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ArtisticLayer;
class QImage;
namespace Platform {
class Picture;
}

namespace BarcodeOutput {

// ---- Save prompt, file names and folders ----

// Asks for the file to write: a free name in folder when that is an existing
// folder, on the Desktop when the Option (Alt) key is held, else through the
// save dialog (OutputDialogs) opened in the remembered folder. Remembers the
// file's folder.
// Empty when cancelled. Creates nothing.
QString PromptToSave(const QString& filter, const QString& extension, const QString& suggestedName,
                     const QString& folder);

// Drops ":", "/", "\", NUL, line ends and every other control character, and
// cuts the name to 255 bytes of UTF-8; "barcode" when nothing is left.
QString FixFileName(const QString& name);

// The name cut at its end, between characters, so that it and more bytes
// beside it fit in one name (MostNameBytes of WriterFiles.h).
QString FittedName(const QString& name, qsizetype more = 0);
// A name that is free in folder (or in the private temporary folder when
// folder is not an existing folder): name.ext, then "name 2.ext" up to
// "name 100000.ext". Empty when name or extension is empty or all are taken.
QString GetTempFile(const QString& name, const QString& extension, const QString& folder);

// "Dragged Items" and "Temporary" in the application's data folder, made when
// missing; empty when they cannot be had.
QString GetApplicationSupportDraggedItemsFolder();
QString GetApplicationSupportTemporaryFolder();

// Our private folder for temporary and intermediate files, mode 0700, made
// when missing. Raises Platform::IOException when it cannot be had safely.
QString PrivateTemporaryFolder();

// The user's Desktop folder (the XDG desktop directory) when it exists, else
// the home folder.
QString DesktopFolder();

// The folder the save dialog opens in: the remembered one when it still
// exists, else the Desktop. Kept by the store set below (in memory unless the
// application installs its preferences).
QString InitialDirectory();
void SetInitialDirectory(const QString& folder);
void SetInitialDirectoryStore(std::function<QString()> read, std::function<void(const QString&)> write);

// Whether the Option (Alt) key is held; replaceable for tests.
void SetOptionKeyProbe(std::function<bool()> probe);
// Opens the maker's help page of the given path; installed by the application.
void SetHelpPageOpener(std::function<void(const QString&)> opener);

// ---- EPS ----

// The EPS document: eight header lines, the settings block when asked for,
// and the layer's PostScript page; LF line ends only. Empty without a layer.
// Settings that would end past SettingsBlock::MaximumScanBytes raise
// Platform::IOException naming the limit before the page is drawn.
QByteArray GeneratePostScript(const std::shared_ptr<ArtisticLayer>& layer, bool includeSettings);
QByteArray GetEPSData(const std::shared_ptr<ArtisticLayer>& layer);
// Why the layer's EPS document cannot be written (its settings would end past
// SettingsBlock::MaximumScanBytes), without drawing it; nullopt when it can.
std::optional<QString> SettingsFault(const std::shared_ptr<ArtisticLayer>& layer);
// Prompts and writes the document with its settings block. False without a
// layer or when cancelled; a write failure, or settings too large for the
// readers, raises Platform::IOException and leaves any old file as it was.
bool SaveEPS(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder);

// ---- PDF ----

// True when a converter is installed; otherwise shows "Missing helper tool".
bool CheckPostScriptToolAvailability(const QString& actionText);
// Converts; on failure shows "Unable to generate PDF" and gives false. A
// write the system refused (a PDF stopped at the file-size limit) raises
// Platform::IOException with its reason instead.
bool ConvertEPSToPDF(const QString& postScriptFile, const QString& pdfFile);
// The layer's PDF, converted in the private folder; empty (after the failure
// message) when the conversion fails. The intermediate files are removed.
QByteArray GeneratePDFData(const std::shared_ptr<ArtisticLayer>& layer);
// Checks for a converter, prompts, converts and writes the PDF. An existing
// PDF is replaced only by a complete one.
bool SavePDF(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder);

// ---- Raster pictures ----

// The encoder's DPI when positive; else shows the DPI message and gives 0.
std::int64_t CheckAndGetDPI(const std::shared_ptr<ArtisticLayer>& layer);
// Why no picture file of the layer can be written, as a clause ended with a
// full stop: a DPI below one, or a picture larger than the system makes;
// nullopt when one can. Asks the layer's size, not its picture.
std::optional<QString> PictureFault(ArtisticLayer& layer);
// Each records the DPI in the file. BMP and TIFF hold no alpha channel: a
// transparent picture is flattened onto white.
bool SavePNG(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder);
bool SaveBMP(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder);
bool SaveTIFF(const std::shared_ptr<ArtisticLayer>& layer, const QString& suggestedName, const QString& folder);

// ---- Temporary files ----

// "barcode.eps" (or the next free number) in folder, else in the private
// folder: the EPS without its settings block.
QString SaveTempEPS(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder);
// "barcode.pdf" in folder, else in the private folder; with no document icon.
QString SaveTempPDF(const std::shared_ptr<ArtisticLayer>& layer, const QString& folder);
// "barcode.png" in the private folder, drawn at dpi; the encoder's DPI and
// width adjustment are put back afterwards.
QString SaveTempPNG(const std::shared_ptr<ArtisticLayer>& layer, std::int64_t dpi);

// ---- Document icons ----
//
// On Linux a document icon is the file's freedesktop thumbnail in the user's
// cache. The savers write it for the file the user chose, once that file is in
// its final place (the thumbnail names the path and its modification time),
// and without syncing it to the disk. Temporary files get none: they are
// moved or removed, and a thumbnail of theirs would never be found again.
// A process that does not want the user's cache touched (tessaly-render)
// turns them off.
void SetDocumentIconsWritten(bool written);
// On unless turned off.
bool DocumentIconsWritten();

// The picture shrunk (never enlarged) to fit and centred on a transparent
// canvas of side x side (128, the icon's size).
QImage DocumentIconImage(const std::shared_ptr<Platform::Picture>& picture, int side = 128);
// Where the file's freedesktop thumbnail is kept: in the cache's
// "thumbnails/normal" (or "thumbnails/large"), named by the MD5 of the file's URI.
QString DocumentIconFile(const QString& file, bool large = false);
// Stores the picture as the file's thumbnail of the normal size, which holds
// an icon whole: a PNG file of mode 0600 in folders of mode 0700, holding the
// file's URI, modification time and size. Thumbnails the file had, of either
// size, are removed first, so none is left that describes an older content.
// False for a missing file, a folder or no picture (nothing changed then),
// and when it cannot be stored.
bool SetDocumentIcon(const QString& file, const std::shared_ptr<Platform::Picture>& picture);
// As SetDocumentIcon with the picture draw gives. While a
// DeferredDocumentIcons lives it is drawn on its background threads, so draw
// must then use nothing another thread changes. The file is checked at once,
// its old thumbnails are removed just before the drawing, and a drawing that
// fails or gives no picture leaves no thumbnail. False for a missing file or
// a folder.
bool SetDocumentIconDrawn(const QString& file, std::function<std::shared_ptr<Platform::Picture>()> draw);
// Whether a DeferredDocumentIcons lives.
bool DocumentIconsDeferred();

// While one lives, SetDocumentIcon checks the file and removes its old
// thumbnails at once but leaves encoding and storing the new ones to
// background threads, and gives true once they are queued; up to sixteen a
// thread wait at a time. Its end waits for all of them. A batch of files holds one for its
// run. Made and ended on the thread that sets the icons; one at a time.
class DeferredDocumentIcons {
public:
    DeferredDocumentIcons();
    ~DeferredDocumentIcons();
    DeferredDocumentIcons(const DeferredDocumentIcons&) = delete;
    DeferredDocumentIcons& operator=(const DeferredDocumentIcons&) = delete;

private:
    bool mOwnsQueue = false;
};

// ---- Clipboard ----

// The layer's PDF as bytes; empty when none was made. Leaves no file behind.
QByteArray GetPDFData(const std::shared_ptr<ArtisticLayer>& layer);
// Puts the PDF on the clipboard as "application/pdf", the one item there.
// False, with the clipboard untouched, when there is no converter (after the
// "Missing helper tool" dialog) or no PDF (after "Unknown Error").
bool CopyPDF(const std::shared_ptr<ArtisticLayer>& layer);
// Puts the layer's picture, drawn at the encoder's DPI, on the clipboard.
bool CopyPicture(const std::shared_ptr<ArtisticLayer>& layer);

} // namespace BarcodeOutput
