#pragma once
// Folders of one run's own for its intermediate files: "<prefix><process
// id>-XXXXXX" (six letters or digits), each holding its lock (WorkFolderLock)
// while its run lives, so that a folder a run killed before it finished left
// behind can be told from a live run's, wherever that run is, and removed.

#include "platform/WriterFiles.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace BarcodeOutput {

// The file in a work folder whose lock (MakeLocked) its run holds while it
// lives. The writers never give a file of theirs this name: each name they
// make ends in its format's extension.
inline constexpr char WorkFolderLock[] = ".lock";
// The stand-in lock of the work folder name while it is made: the file
// "<name>.lock" beside it, made locked (MakeLocked) before the folder and
// removed once the folder's own lock is made, so that a folder that has yet
// to get its lock is judged by a lock too.
QByteArray StandInOf(const QByteArray& name);
// The claim in a work folder (ClaimOf): the name of the file in the folder
// above it that the run is writing in place, and its identity once it is
// made, and what it is after each buffer written. The sweep of a stale work
// folder removes that file only while it is as the run left it
// (IsClaimedFile), judged through a descriptor of its own and checked again
// right before its removal; a file it cannot remove keeps the folder, claim
// and all, for a later sweep.
inline constexpr char WorkFolderClaim[] = ".claim";
// The prefixes of the work folders the writers make beside a user's files:
// the render tool's, and the application's saves written in place.
inline constexpr char RenderFolderPrefix[] = ".tessaly-render-";
inline constexpr char SaveFolderPrefix[] = ".tessaly-save-";
// The process id in the name of a writer's hidden file (the batch's, or a
// save's temporary file: PartName): ".tessaly-<process>-<number>-<random>"
// ending in ".part" (a file being written) or ".claim" (the claim of a file
// it writes in place); 0 for any other name. The sweep reads only the form:
// a later process may have the same id.
pid_t LeftPartOwner(const QByteArray& name);

// The names in the open folder but "." and "..", read from its start
// through a descriptor of its own (its calls "fcntl", "fdopendir" and
// "readdir" asked of calls); none where the listing fails (error then its
// reason): a listing that fails, or is cut short, is no folder's.
std::optional<std::vector<std::string>> EntryNames(int folder, int& error, const FileSystemCalls& calls = {});

// The process id in a work folder's name: prefix, 1 to 10 digits, "-" and six
// letters or digits; 0 for any other name.
qint64 WorkFolderProcess(std::string_view name, std::string_view prefix);
// Removes the work folders of that prefix in folder whose run is gone, and
// the file each one's claim names (see WorkFolderClaim): those whose lock
// JudgeWriter takes; no sweep makes a file in a folder it judges. A folder
// without its lock (a run makes it in its empty folder first, and removes it
// only as it removes the folder) is judged by its stand-in's lock
// (StandInOf) while that is there, and goes otherwise, whatever process id
// its name gives: a lock that comes meanwhile is never removed. A stand-in
// goes where JudgeWriter takes its lock. Folders whose lock another holds (a live run here, in another PID
// namespace or on another machine of a shared folder), this process's own
// (MadeHere, whatever id their names give), links,
// folders of other users and near misses of the form stay. Only the names of the folder's
// entries are read, and only a name of the form is looked at further: it is
// opened without following a link, its owner checked on the open folder, and
// its contents removed through it, links inside unlinked, never followed.
// The walk stays on the folder's own mount (its mount id, where the system
// gives one, else its device): a mount point inside, a bind mount of the same
// file system included, is never entered, and it and the folders above it stay.
// A call that fails (a listing, a status, an open, a read, a lock, a copy of a
// descriptor, a removal) is never read as an answer: what it would have judged
// stays, and is named as RemoveLeftovers names what it keeps.
void RemoveStaleWorkFolders(const QString& folder, std::string_view prefix, const FileSystemCalls& calls = {});
// The one sweep of a folder of the user's, which every writer that writes
// into one runs first: whatever any of them left there when it was killed
// goes, each judged by its lock. The work folders of RenderFolderPrefix and
// SaveFolderPrefix go as RemoveStaleWorkFolders removes them, with the files
// their claims name; the hidden files of LeftPartOwner's form go
// where they are regular files not this process's own (MadeHere) and JudgeWriter
// takes their lock, a claim with the file it names while that is as its
// writer left it (IsClaimedFile of the claim's owner; a file it cannot
// remove keeps its claim). Each file is closed before it is removed. A leftover whose
// writer cannot be told (JudgeWriter's untold: locks fail there, or exclude no one, or
// the system fails to judge it) is kept
// and named in one line of the log ("tessaly.output.leftovers"), with the
// file its claim names where that is the writer's; path names the folder
// there. So is a gone writer's claim, or work folder, whose claim or claimed
// file the system fails to judge (no descriptor, a read that fails: told as
// itself, never as a lock that fails), kept with the file, for a later sweep.
// So is, once, the file a gone writer made under its claim's name
// and left otherwise than its claim records (one killed within a write, or
// changed since), and a regular file of the claim's owner at the name of a
// claim that records no file (its writer killed before it made one, or
// before it recorded it: the file may be one it never made, the user's own):
// kept, its claim removed. So is a gone writer's leftover that cannot be
// removed, and the folder itself where it cannot be opened, its status read
// or its names listed (nothing in it is judged then). Every call that fails
// is told by its own error, never read as an answer: a listing that fails is
// no empty folder, a status that cannot be read no file gone. A stand-in is
// judged after its folder, with it where the folder has no lock. Each line
// names every file it keeps by its own path, in whole sentences, with its
// own reason: only files that stand (the file a claim names found by the
// line itself where the judging could not read it), and each once in the
// sweep; the line's own calls are the system's, never asked of calls. A work folder of this process's own
// (MadeFolderHere), which holds nothing a killed writer left, is not swept.
void RemoveLeftovers(int folder, const QString& path, const FileSystemCalls& calls = {});
void RemoveLeftovers(const QString& folder, const FileSystemCalls& calls = {});
// A work folder of this process's, holding its lock while it lives; removed
// with what it holds when the object ends. See isValid().
class WorkFolder {
public:
    // A folder made with its lock (made its status, as this process recorded
    // it: RecordMadeFolder, forgotten once the folder is removed), or, with
    // error set, one that could not be made (nothing of it left).
    WorkFolder(QString path, int lock, QString error = {}, std::optional<struct stat> made = {})
        : mPath(std::move(path)), mLock(lock), mError(std::move(error)), mMade(made)
    {
    }
    ~WorkFolder();
    WorkFolder(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    WorkFolder& operator=(WorkFolder&&) = delete;

    bool isValid() const { return mError.isEmpty() && mMade.has_value(); }
    QString errorString() const { return mError; }
    QString path() const { return mPath; }
    QString filePath(const QString& name) const;

private:
    QString mPath;
    int mLock = -1;
    QString mError;
    std::optional<struct stat> mMade;
};
// How a new work folder is made, beyond its folder and prefix.
struct FolderMaking {
    // Called where the folder is made and has yet to be locked (a test
    // pauses a run there, or sweeps it from elsewhere); null calls nothing.
    std::function<void()> beforeLock;
    // The write the folder is made for ran the folder's sweep already: it
    // is not run again, and names nothing twice.
    bool swept = false;
    // The file system's calls of the folder's lock and of its sweep.
    FileSystemCalls calls;
};
// A new work folder of this process in folder, made after the stale ones of
// its prefix are removed (the folder's RemoveLeftovers where prefix is one
// of a writer's beside a user's files), and handed out only with its lock
// held; its stand-in, locked from before the folder is made until then,
// keeps it from every sweep meanwhile. One that went before its lock was
// made, or whose name or lock another took first, is left and another made;
// one whose lock cannot be made is removed and refused with the system's
// reason.
WorkFolder NewWorkFolder(const QString& folder, std::string_view prefix, const FolderMaking& making = {});

// A new work folder of this process in folder as NewWorkFolder makes one,
// but made and reached through descriptors, so that a file in it is written
// whenever the system takes a path of folder's length: Path() is the short
// path of its descriptor ("/proc/<process>/fd/<n>"). A folder that went
// before its lock was made (or whose lock another took) is left and another
// made. Removed with what it holds when the object ends.
class DescribedWorkFolder {
public:
    DescribedWorkFolder(const QString& folder, std::string_view prefix, const FolderMaking& making = {});
    ~DescribedWorkFolder();
    DescribedWorkFolder(const DescribedWorkFolder&) = delete;
    DescribedWorkFolder& operator=(const DescribedWorkFolder&) = delete;

    bool isValid() const { return mFolder >= 0; }
    // The system's reason when it could not be made.
    QString errorString() const { return mError; }
    const QString& path() const { return mPath; }
    QString filePath(const QString& name) const { return mPath + u'/' + name; }
    // The names of the regular files it holds but its lock, read through its
    // descriptor (EntryNames, then each one's status, "fstatat"); none where
    // a listing or a status fails (error then its reason).
    std::optional<std::vector<std::string>> files(int& error, const FileSystemCalls& calls = {}) const;

private:
    int mParent = -1;
    int mFolder = -1;
    int mLock = -1;
    // The folder's status while this process has it recorded (RecordMadeFolder).
    std::optional<struct stat> mMade;
    std::string mName;
    QString mPath;
    QString mError;
};

} // namespace BarcodeOutput
