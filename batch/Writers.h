#pragma once
// The batch file writers: one file of an artwork layer per call, in the
// output folder under the entry's name, never over a file that is there. The
// folder is the one a run opened (RunFolder), which all its files go into.
// A file is begun only once its content is ready and written whole before it
// has a name: as an unnamed file of the folder, linked in under the first
// free name, where its file system makes one; else under a hidden name of its
// own there (PartName), which it leaves by a rename that never replaces a
// file, or where there is none by a link, or where there are no links by a
// create of the name that refuses an existing file and a rename over that
// new empty file, or where nothing is renamed, by the bytes written into it.
// A name taken between the free-name test and the naming makes the writer
// take the next free name. A run ended before then leaves no file under a
// batch name but, where the name was reserved, one that a claim beside it
// names (ClaimName); what it leaves, hidden or reserved, the
// next run in the folder removes.
//
// The writers give the path they wrote, or empty text when they wrote
// nothing: a format that is not one of the five, a DPI below 1 for the
// pictures, nothing to draw, or a failed PDF conversion. A file that cannot
// be made (its folder gone or no folder, every name taken, the system
// refusing the create or a write) raises Platform::IOException, which
// WriteFile turns into its failure, in the failing call's own words. No
// partial file is left, but one begun in place at its name where a call
// that would tell that the name still leads to it fails, or its removal
// does: it stays, and the failure says so. Other failures pass on.

#include "batch/Naming.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class ArtisticLayer;
namespace Platform {
class IOException;
}

namespace BarcodeVantrel {

enum class OutputFormats { None, EPS, PNG, TIFF, PDF, BMP };

// The format a name selects, ignoring letter case ("tiff" is TIFF).
OutputFormats FormatOf(const QString& format);
// The format's name as FormatOf reads it and the preferences keep it ("TIFF"); empty for None.
QString FormatName(OutputFormats format);
// The first three characters of the format name in lower case ("TIFF" gives "tif").
QString FormatExtension(const QString& format);

// Writes the bytes to a new file: the first free name for name and extension
// in the folder a run opened, made in it by its name there while its path
// still names it (see RunFolder). Platform::IOException with the reason when
// there is none (see GetFile) or the file cannot be created or written
// (nothing is left of it then).
QString WriteNewFile(const RunFolder& folder, const QString& name, const QString& extension, const QByteArray& bytes);

// A file's bytes written ahead of its naming, off the thread that names it:
// an unnamed file of the folder a run opened (WriteUnnamed), closed with this
// object, so that one never named leaves nothing behind. Move only.
class UnnamedBytes {
public:
    UnnamedBytes() = default;
    ~UnnamedBytes();
    UnnamedBytes(UnnamedBytes&& other) noexcept;
    UnnamedBytes& operator=(UnnamedBytes&& other) noexcept;
    UnnamedBytes(const UnnamedBytes&) = delete;
    UnnamedBytes& operator=(const UnnamedBytes&) = delete;

    // The folder it was made in; null for none.
    const RunFolder* Folder() const { return mFolder; }
    // Gives up the descriptor, which is then the caller's to close.
    int Take();

private:
    friend UnnamedBytes WriteUnnamed(const RunFolder& folder, const QByteArray& bytes);
    void Close();
    const RunFolder* mFolder = nullptr;
    int mFd = -1;
};
// Writes the bytes whole into a new unnamed file of the folder, the system
// having taken every one, and begins its writeback (the run's sync still
// waits for it); none where the file system makes no unnamed file or any
// call fails (the writer that names the file then meets the failure itself).
// Touches no name, so it may run on any thread.
UnnamedBytes WriteUnnamed(const RunFolder& folder, const QByteArray& bytes);
// WriteNewFile with the bytes already in written, when it holds a file of
// this folder: that file in place of the one the writer would make and fill,
// after the same free-name search and with the same failures as it.
QString WriteNewFile(const RunFolder& folder, const QString& name, const QString& extension, const QByteArray& bytes,
                     UnnamedBytes written);

// Flushes the new files of a run to the disk, once for the whole run: the
// file system that holds the folder the run opened is synced (syncfs),
// reached through the folder itself wherever its path now leads. False when
// it was not opened or cannot be read, or the sync fails; the files stay
// written.
bool SyncFolder(const RunFolder& folder);
// The sync a run makes at its end: SyncFolder unless replaced (tests record
// the calls).
using FolderSync = std::function<bool(const RunFolder& folder)>;
void SetFolderSync(FolderSync sync);
const FolderSync& CurrentFolderSync();

// The test the writers' free-name search uses: PathTaken unless replaced
// (tests stand in a file that appears between the test and the create).
void SetNameProbe(TakenTest probe);

// The system calls a file is named by, which tests make fail as a file
// system that lacks them does: an unnamed file (O_TMPFILE) and its link, the
// refusing rename (renameat2 with RENAME_NOREPLACE), a link, the create that
// reserves a name, the rename of a hidden file under another hidden name (by
// which the writer finds whether the file system renames at all), a plain
// rename over the reserved file, and the bytes written into the reserved file
// where there is no rename.
enum class NamingCall { UnnamedFile, LinkUnnamed, RefusingRename, Link, Reserve, RenameHidden, Rename, WriteNamed };
// A nonzero error number makes the call fail with it; null restores the system.
using NamingProbe = std::function<int(NamingCall call)>;
void SetNamingProbe(NamingProbe probe);

// Why a file could not be written: the error's text, and whether no later
// file can be written either (a full disk, a folder that cannot be written).
struct WriteFailure {
    QString reason;
    bool endsRun = false;
};

// True for the system errors that every later file of the folder meets too.
bool EndsRun(std::int64_t errorNumber);

// Stands in for the system's answer when a file is created (creating) or its
// bytes written: a nonzero error number makes that call fail with it. Tests
// use it for a full disk or a read-only folder; null restores the system.
using FailureProbe = std::function<int(const QString& path, bool creating)>;
void SetFailureProbe(FailureProbe probe);

// Writes the layer's file in the format into the folder a run opened; see
// above for what it gives. A file that could not be written fills failure,
// when given. The formats:
// - EPS: the document with its settings block, as bytes;
// - PNG, BMP: the artwork at the generator's DPI, with the DPI recorded. PNG
//   keeps alpha when the artwork is transparent and is written in the
//   smallest colour form that holds its pixels; BMP is flattened onto white;
// - TIFF: RGB, 8 bits per sample, uncompressed, resolution in dots per inch;
// - PDF: the EPS document without its settings block, converted on its own.
//   A conversion the system stopped (a full disk, the file-size limit) fails
//   with its reason.
QString WriteFile(const std::shared_ptr<ArtisticLayer>& layer, const RunFolder& folder, const QString& name,
                  const QString& format, WriteFailure* failure = nullptr);

// The bytes of the layer's file in the format, as the writers write them (for
// PDF the PostScript it is converted from); empty when they would write
// nothing. Touches nothing but the layer, so a layer of its own may be drawn
// on any thread. Failures of the drawing pass on.
QByteArray FileBytes(const std::shared_ptr<ArtisticLayer>& layer, OutputFormats format);
// The extension the writers give the format's files ("tif" for TIFF).
QString FileExtension(OutputFormats format);

// The failure of the conversion of file to PDF when its work folder in the
// private folder cannot be made, with the system's words for it.
Platform::IOException WorkFolderFailure(const QString& file, const QString& privateFolder, const QString& reason);

// The EPS text a PDF is made from; empty when the artwork draws no page.
QByteArray PDFSource(const std::shared_ptr<ArtisticLayer>& layer);
// Gives a written file its document icon: the artwork drawn at 200 DPI.
void AttachIcon(const QString& file, const std::shared_ptr<ArtisticLayer>& layer);

} // namespace BarcodeVantrel
