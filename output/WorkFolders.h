#pragma once
// Folders of one run's own for its intermediate files: "<prefix><process
// id>-XXXXXX" (six letters or digits), each holding its lock (WorkFolderLock)
// while its run lives, so that a folder a run killed before it finished left
// behind can be told from a live run's, wherever that run is, and removed.

#include "output/WriterFiles.h"

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <string_view>
#include <sys/types.h>

namespace BarcodeOutput {

// The file in a work folder whose lock (MakeLocked) its run holds while it
// lives. The writers never give a file of theirs this name: each name they
// make ends in its format's extension.
inline constexpr char WorkFolderLock[] = ".lock";
// The claim in a work folder: the name of the file in the folder above it
// that the run is writing in place, and a NUL. The sweep of a stale work
// folder removes that file while it is a regular file of the folder's owner
// with ReservedMode (IsReservedFile).
inline constexpr char WorkFolderClaim[] = ".claim";

// The process id in a work folder's name: prefix, 1 to 10 digits, "-" and six
// letters or digits; 0 for any other name.
qint64 WorkFolderProcess(std::string_view name, std::string_view prefix);
// Removes the work folders of that prefix in folder whose run is gone, and
// the file each one's claim names (see WorkFolderClaim): those whose lock
// WriterGone takes. A folder without its lock is judged by its process where
// that lives here (a run that has yet to make its lock), else its lock is
// made for the judgement. Folders whose lock another holds (a live run here,
// in another PID namespace or on another machine of a shared folder), this
// process's, links, folders of other users and near misses of the form stay. Only the names of the folder's
// entries are read, and only a name of the form is looked at further: it is
// opened without following a link, its owner checked on the open folder, and
// its contents removed through it, links inside unlinked, never followed.
// The walk stays on the folder's own mount (its mount id, where the system
// gives one, else its device): a mount point inside, a bind mount of the same
// file system included, is never entered, and it and the folders above it stay.
void RemoveStaleWorkFolders(const QString& folder, std::string_view prefix);
// A work folder of this process's as a QTemporaryDir, holding its lock while
// it lives; removed with the object. See isValid().
class WorkFolder {
public:
    // A folder made with its lock, or, with error set, one that could not be
    // made or locked (removed already, or left to the sweep that reached it).
    WorkFolder(QTemporaryDir&& folder, int lock, QString error = {})
        : mFolder(std::move(folder)), mLock(lock), mError(std::move(error))
    {
    }
    ~WorkFolder();
    WorkFolder(WorkFolder&& other) noexcept;
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    WorkFolder& operator=(WorkFolder&&) = delete;

    bool isValid() const { return mError.isEmpty() && mFolder.isValid(); }
    QString errorString() const { return mError.isEmpty() ? mFolder.errorString() : mError; }
    QString path() const { return mFolder.path(); }
    QString filePath(const QString& name) const { return mFolder.filePath(name); }

private:
    QTemporaryDir mFolder;
    int mLock = -1;
    QString mError;
};
// A new work folder of this process in folder, made after the stale ones of
// its prefix are removed, and handed out only with its lock held: one whose
// lock cannot be made is removed and refused with the system's reason.
WorkFolder NewWorkFolder(const QString& folder, std::string_view prefix);

// A new work folder of this process in folder as NewWorkFolder makes one, but
// made and reached through descriptors, so that a file in it is written
// whenever the system takes a path of folder's length: Path() is the short
// path of its descriptor ("/proc/<process>/fd/<n>"). Removed with what it
// holds when the object ends.
class DescribedWorkFolder {
public:
    DescribedWorkFolder(const QString& folder, std::string_view prefix);
    ~DescribedWorkFolder();
    DescribedWorkFolder(const DescribedWorkFolder&) = delete;
    DescribedWorkFolder& operator=(const DescribedWorkFolder&) = delete;

    bool isValid() const { return mFolder >= 0; }
    // The system's reason when it could not be made.
    QString errorString() const { return mError; }
    const QString& path() const { return mPath; }
    QString filePath(const QString& name) const { return mPath + u'/' + name; }

private:
    int mParent = -1;
    int mFolder = -1;
    int mLock = -1;
    std::string mName;
    QString mPath;
    QString mError;
};

} // namespace BarcodeOutput
