#pragma once
// The one writer of a file that replaces a user's (a save, the settings
// files): a temporary file of its own beside it, renamed into place once
// whole, or written in place where the file system renames nothing, each
// judged by the one sweep of the folder when killed (WorkFolders.h).

#include "platform/WriterFiles.h"

#include <QByteArray>
#include <QString>
#include <cerrno>

namespace BarcodeOutput::Support {

// The file a save to path replaces, as the bytes of its name: path itself,
// or the file at the end of its chain of symbolic links, each target taken
// byte for byte (UTF-8 or not), so that a save writes through a link at the
// last part of the path and to no other file. Such a link is followed only where the system's
// guard for shared folders would follow it: in a sticky folder others can
// write to (/tmp), only a link of this user's or of the folder's owner, each
// link of a chain checked alike, the link and its folder's owner read through
// one descriptor of the folder (the folders above are the system's to follow,
// under its own guard). Raises Platform::IOException with the reason, and
// touches nothing, when that is a folder, FIFO, socket or device, when the
// links do not end, with the system's reason and error number when the file
// or its folder cannot be read, or a link of the chain cannot be (its
// "readlinkat" asked of calls), and (with EACCES) for a link not followed.
QByteArray ReplacedFile(const QString& path, const FileSystemCalls& calls = {});
// Writes bytes to the ReplacedFile of path through a temporary file in the
// same folder, made after the folder's one sweep (RemoveLeftovers) under a
// hidden name of its own (BarcodeOutput::PartName) and locked while it lives,
// that is renamed into place only when complete; the new file
// takes the mode of the regular file it replaces there, never of a file a
// link put there meanwhile leads to. Raises Platform::IOException with the
// system's reason and its error number, the old file kept and the temporary
// one removed.
void WriteReplacing(const QString& path, const QByteArray& bytes, const FileSystemCalls& calls = {});
// Puts the complete file finished, on the same file system, in place of the
// ReplacedFile of path in one rename, with the mode of the file it replaces,
// as WriteReplacing does. Raises Platform::IOException.
//
// A mode is changed only where it differs, and a file system that refuses
// the change (EPERM) leaves the mode a file was made with. Where the file
// system renames no file (a FUSE file system without rename), both write a
// new file in place (BarcodeOutput::ReserveName and FillReserved), made with
// its mode, a buffer at a time, claimed meanwhile (see WorkFolderClaim) by
// the work folder of the finished file where that lies beside it, else by a
// work folder made beside it for the save (".tessaly-save-<process>-XXXXXX",
// whose making first removes what killed writers left there:
// RemoveLeftovers); WriteReplacing's temporary file goes first. A file there is not replaced: refused, naming what the
// file system lacks.
void MoveReplacing(const QString& finished, const QString& path, const FileSystemCalls& calls = {});
// Writes every byte to the descriptor, through short and interrupted writes:
// 0, or the error of the write that failed (nothingWritten for one that took
// no byte).
int WriteAll(int fd, const QByteArray& bytes, int nothingWritten = EIO);
} // namespace BarcodeOutput::Support
