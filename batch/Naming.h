#pragma once
// How a batch names its files: the base name an entry gets from the naming
// scheme, the free file for a base name in the output folder, and the add-on
// text the EAN and UPC editors encode for an entry.

#include "platform/WorkFolders.h"
#include "platform/WriterFiles.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <sys/types.h>

namespace BarcodeVantrel {

class VantrelValue;

// The naming schemes the value-list window offers, in its row order.
inline constexpr const char* NamingSchemes[] = {"[barcode]-[add on]", "[barcode]#[add on]", "[barcode] [add on]",
                                                "[barcode][add on]", "[barcode]"};

// The scheme with "[barcode]" and then "[add on]" replaced by the entry's
// values; the barcode value alone when the scheme or the add-on is empty.
QString MakeName(const QString& scheme, const VantrelValue& value);

// Numbered names run from "name 2" to "name 10000".
inline constexpr int LastFileNumber = 10000;

// Whether a path is taken (a file, folder or link of that name exists).
using TakenTest = std::function<bool(const QString& path)>;
bool PathTaken(const QString& path);

// The base name as it goes into a file name: ":", "/", "\" and control
// characters removed, white space trimmed, leading "." and "-" dropped,
// "barcode" when nothing is left, and cut so that the longest numbered name
// with the extension stays within 255 bytes.
QString CleanBaseName(const QString& name, const QString& extension);

// The hidden name a batch file has in its folder while it is written where
// the file system makes no unnamed file: ".tessaly-<process>-<number>-
// <random>.part", the process this one.
QByteArray PartName(unsigned number, quint32 random);
// The hidden file beside a part that names the file a writer reserved under
// a batch name while it holds it (see Writers.h and BarcodeOutput::ClaimOf):
// the part's name with ".claim" in place of ".part" (a writer whose claim a
// sweep reached first takes that of a new part name).
QByteArray ClaimName(const QByteArray& part);
// The process a name of PartName's or ClaimName's form was given by; 0 for
// any other name.
pid_t PartOwner(const QByteArray& name);

// The lock call and the sweep's removal of a hidden or reserved file, which
// tests make behave as another file system's (BarcodeOutput::FileSystemCalls,
// given where the run's folder is opened).
using PartLockProbe = BarcodeOutput::WriterLockProbe;
using PartRemovalProbe = BarcodeOutput::LeftRemovalProbe;

// The output folder of a run, opened once (a descriptor of the folder
// itself): the run's files are made in the folder opened, by names relative
// to it, never in another folder its path comes to name. While the path
// still names it the files are made; once the path names nothing, no folder,
// or another folder (a link to one, or a new folder of the same name), a file
// is refused with that reason. Opening it removes what killed writers left
// in it (BarcodeOutput::RemoveLeftovers: the batch's hidden files and the
// files their claims name, the tool's and the saves' work folders).
class RunFolder {
public:
    // Opens the folder at path (following a link, as the path does); the
    // run's writers and its sweep make the file system's calls through calls.
    explicit RunFolder(const QString& path, BarcodeOutput::FileSystemCalls calls = {});
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const QString& Path() const { return mPath; }
    const BarcodeOutput::FileSystemCalls& Calls() const { return mCalls; }
    // The folder opened, or -1 when it could not be opened.
    int Descriptor() const { return mDescriptor; }
    // 0 while Path() names the folder opened; else why a file cannot be made
    // in it: the system's error when the path names nothing or it could not
    // be opened, ENOTDIR where it names no folder, ReplacedFolder where it
    // names another folder.
    int NameError() const;
    // NameError's error in words: what became of the folder opened (moved
    // or removed, replaced by another), else the system's.
    QString NameErrorReason(int error) const;
    // The error number of a folder replaced by another under its path: none
    // the system gives.
    static constexpr int ReplacedFolder = -1;

private:
    QString mPath;
    BarcodeOutput::FileSystemCalls mCalls;
    int mDescriptor = -1;
    int mOpenError = 0;
    dev_t mDevice = 0;
    ino_t mInode = 0;
};

// A path in folder that is not taken: the cleaned name with the extension
// (a "." is put before one that lacks it), else "name 2", "name 3" ... up to
// LastFileNumber. Each call searches from the plain name, so a gap is filled
// first. Raises Platform::IOException naming the plain name's path: with the
// reason and error number of RunFolder::NameError when no file can be made
// in folder (ENOENT for one that is gone, ENOTDIR for a path that is no
// folder, RunFolder::ReplacedFolder for another folder in its place; see
// NameErrorReason), and
// with EEXIST when every name up to LastFileNumber is taken.
QString GetFile(const RunFolder& folder, const QString& name, const QString& extension,
                const TakenTest& taken = PathTaken);

// The add-on digits an editor encodes: none, the first 2 or the first 5 of
// the value's ASCII digits.
QString FormatAddOn(const QString& value);

} // namespace BarcodeVantrel
