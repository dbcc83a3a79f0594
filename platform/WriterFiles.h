#pragma once
// What every writer shares about the files it makes beside the user's: the
// limit of one name, the lock by which a live writer's file is told from one
// a gone writer left, the check of a file reserved under a user's name, and
// the write of a file in place where the file system renames nothing. The
// batch, the render tool, the application's saves and the settings files all
// go through these.
//
// A writer makes each file it must be able to leave behind (a batch's part
// or claim, a work folder's lock) with MakeLocked, so that it holds its lock
// from the file's first moment on; a sweep removes such a file, or the work
// folder it locks, only when JudgeWriter takes that lock. A sweep that takes
// the lock of a file still empty marks it before letting the lock go: a
// writer that locks its new file after such a sweep finds the mark and makes
// another, so that no sweep removes a file its writer goes on to use, on a
// file system without rename too.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>

namespace BarcodeOutput {

// The most bytes of one name in a folder.
inline constexpr qsizetype MostNameBytes = 255;
// The name cut at its end, so that it and more bytes beside it fit in one
// name (MostNameBytes): between bytes that begin a UTF-8 sequence (the text
// form, BarcodeOutput.h's FittedName, cuts between characters).
QByteArray FittedName(const QByteArray& name, qsizetype more = 0);

// The calls of the file system that the writers and the sweeps make where
// file systems answer otherwise: the lock call LockWriter makes (flock) and
// the removal of what a gone writer left (unlinkat in RemoveLeft). A test
// that makes them behave as another file system's gives its own where it
// makes the writer or the work folder; each is called in place of the
// system's and gives 0 or an error number; an empty one calls the system.
using WriterLockProbe = std::function<int(int fd)>;
using LeftRemovalProbe = std::function<int(int folder, const QByteArray& name)>;
// Asked before each call a sweep makes of the file system (see
// RemoveLeftovers), and each call of a write in place (ReserveName,
// FillReserved, the claim's records, CopyBytes, ChangeMode and the saves'
// write in place, whose every rename it is asked of too), by the call's name:
// "open", "openat", "fstat", "fstatat", "statx", "lstat", "stat", "fcntl" (a
// descriptor's copy, or a lock of its open file), "fdopendir", "readdir",
// "pread", "pwrite", "write", "fsync", "fchmod", "close", "flock", "readlinkat",
// "ftruncate", "rename" and "unlinkat". 0 makes the call; an error number
// fails it with that error, as the system would. A test fails each call of a
// sweep, or of a write, in turn so.
using SweepCallProbe = std::function<int(const char* call)>;
struct FileSystemCalls {
    WriterLockProbe lock;
    LeftRemovalProbe removeLeft;
    SweepCallProbe sweepCall = {};
};
// Whether the probe fails the sweep's call named: errno is then its error.
bool SweepCallFails(const FileSystemCalls& calls, const char* call);

// A claim names the file a writer writes in place while it writes it: the
// name and a NUL, written before the file is made, then, once it is made and
// after each buffer written into it, what the writer left it as and a NUL
// (RecordClaimed); once the file is whole, the claim is emptied (ClaimWhole).
// The file is made with the mode it is to have, so that it is never known as
// unfinished by its mode: only its claim tells.
QByteArray ClaimOf(const QByteArray& name);
// What the claim records of the file of that status: its identity, size and
// change and modification times to the nanosecond ("<device>:<inode>:
// <size>:<ctime>:<mtime>", each time "<seconds>.<nanoseconds>"), so that a
// file written, cut, copied onto or linked since, or another given its
// number, is no longer the one claimed (a writer killed within a write
// leaves one its claim does not record either: kept). A claim an older
// build left holds the identity alone ("<device>:<inode>"): it matches no
// file.
QByteArray ClaimIdentity(const struct stat& made);
// The part of a claim's record that names the file alone, whatever it holds
// ("<device>:<inode>").
QByteArray ClaimNumber(const struct stat& made);
struct Claimed {
    QByteArray name; // one part of a path, never "." or ".."
    QByteArray identity;
};
// The claim in bytes (up to MostClaimBytes); nothing for bytes of no claim.
std::optional<Claimed> ReadClaim(const QByteArray& bytes);
inline constexpr qsizetype MostClaimBytes = 512;
// Whether the file (of its lstat status) is the one the claim of a gone
// writer of owner's names, as that writer left it: a regular file of owner
// and of one name, with the claim's identity (ClaimIdentity). A claim that
// records no identity (its writer killed before it made the file, or before
// it recorded the one it made, or within that record) names no file so:
// whatever stands at the name may be one its writer never made.
bool IsClaimedFile(const struct stat& info, uid_t owner, const Claimed& claim);
// Records in the claim open at claim, after its name (ClaimOf(name)), what
// the file open at file is now (ClaimIdentity): 0, or the error.
int RecordClaimed(int claim, const QByteArray& name, int file, const FileSystemCalls& calls = {});
// Empties the claim open at fd once its file is whole: from then on a sweep
// after a kill keeps the file. 0, or the error.
int ClaimWhole(int fd, const FileSystemCalls& calls = {});

// Takes the writer's lock of a file: exclusive, without waiting, on a
// descriptor open for writing (a file system that emulates the lock with a
// byte-range lock takes it on no other). 0, or the error (EWOULDBLOCK when
// another holds it).
int LockWriter(int fd, const FileSystemCalls& calls = {});
// Removes the file name from the open folder: 0, or the error.
int RemoveLeft(int folder, const QByteArray& name, const FileSystemCalls& calls = {});

// Makes the new file name in the open folder, open for reading and writing
// and locked (LockWriter) as it is made: the descriptor, or -1 with errno
// set (EEXIST where the name is taken, or where a sweep reached the file
// first: its lock held by another, its mark in it, or the name no longer
// leading to it; the error of a status that cannot be read, never EEXIST). Where the file system takes no lock, the
// sweeps cannot take one either: they keep the file, and name it (JudgeWriter's untold).
int MakeLocked(int folder, const QByteArray& name, mode_t mode = 0666, const FileSystemCalls& calls = {});

// Closes a descriptor MakeLocked gave, which is closed only so (any other is
// closed alone): the file is let go in the record first, so that from then
// on this process's sweeps judge it by its lock, and no descriptor number is
// ever asked what it leads to. 0, or close's error.
int CloseLocked(int fd);

// What this process made and still has, told by the file itself, never by
// the process id in its name (a later process may have the same: in a PID
// namespace of its own, every run has). A file MakeLocked made is this
// process's until its descriptor is closed (CloseLocked); a work folder
// from its making (RecordMadeFolder) until ForgetMadeFolder, and only under
// the name it was made with in its parent, so that an identity a folder
// removed behind its object leaves is never taken for another folder's. The
// sweeps skip these and judge everything else by its lock: a lock emulated
// by a byte-range lock is no bar to its own process. info is the status of
// the thing name in the open folder parent.
bool MadeHere(int parent, const QByteArray& name, const struct stat& info);
// The same, parent the status of that folder.
bool MadeHere(const struct stat& parent, const QByteArray& name, const struct stat& info);
// Runs make, which makes a folder in the folder of status parent and gives
// its status (false where none was made), and records the folder as this
// process's: a sweep of this process that finds it meanwhile keeps what has
// the name (or, where stem, a name that begins so; make then gives the name
// it made). The record is entered before make runs and is never held while
// the file system is asked.
bool RecordMadeFolder(const struct stat& parent, const QByteArray& name, bool stem,
                      const std::function<bool(struct stat& made, QByteArray& madeName)>& make);
void ForgetMadeFolder(const struct stat& info);
// Whether the open folder (a descriptor of any kind) is a folder this
// process made and still has (RecordMadeFolder), under the name it was
// made with in the folder above it: asked by status alone, so that a
// process without a descriptor to spare is answered too.
bool MadeFolderHere(int folder);

// What a sweep tells of the writer of the file name in the open folder: the
// file, a regular one, opened for writing without following a link and
// never made (a sweep puts no file where it judges), is gone where it takes
// the writer's lock; kept where its lock is another's, or where there is no
// regular file to lock or open for writing, or where, once the lock is
// asked, the name no longer leads to the file opened (its writer gave it
// another name before it let go); untold where the lock call fails
// otherwise (ENOLCK, where the file system takes no lock), or where the lock
// taken excludes no one: a second lock of the file, through a descriptor of
// its own, is taken too (ENOLCK), so that the file can neither be removed
// nor known to be a live writer's. It is untold too where the system fails
// to judge it: no descriptor for it or for that second lock (EMFILE), its
// status or its bytes that cannot be read, an open that fails otherwise than
// by what the name leads to (nothing, or no regular file of this user's), a
// mark that cannot be made. What is told of a gone or untold
// file is read through the descriptor locked. Where asked, the file's
// status and its first bytes (up to MostClaimBytes) of a gone or untold one
// are given, and why an untold one is so. A file found empty and gone, of
// no other name, is marked (see above) before the lock is let go; one that
// cannot be marked is untold. The file is closed before the answer, so that
// the caller removes no open file.
struct LeftFile {
    struct stat info {};
    QByteArray bytes;
};
// Why a file is untold: the error, and whether the lock calls failed with it
// (locks fail there, or exclude no one) or the system failed to judge the
// file (no descriptor, a read that fails), whatever its lock.
// gone: the lock taken excludes others, so that the writer is gone, and
// the failure came after (its bytes that cannot be read).
struct UntoldReason {
    int error = 0;
    bool locksFail = false;
    bool gone = false;
};
enum class WriterState { Gone, Kept, Untold };
WriterState JudgeWriter(int folder, const QByteArray& name, LeftFile* left = nullptr, UntoldReason* why = nullptr,
                        const FileSystemCalls& calls = {});

// The hidden name of a file a writer makes beside the user's while it writes
// it, locked as it is made (MakeLocked): ".tessaly-<process>-<number>-
// <random>.part", the process this one, the number decimal, the random
// number in base 36 (the form LeftPartOwner reads, which the one sweep
// judges by its lock).
QByteArray PartName(unsigned number, quint32 random);
// A new one: numbered by a count of this process's names.
QByteArray NewPartName();

// Copies every byte of the file from onto the end of to, a buffer at a time,
// calling written (where given: 0, or the error) after each: 0, or the error.
int CopyBytes(int from, int to, const std::function<int()>& written = {}, const FileSystemCalls& calls = {});

// Gives the open file the mode, only where its own differs; a change the
// file system refuses (EPERM: one that keeps no modes, or keeps them and
// refuses to change one) leaves the mode the file was made with. 0, or the
// error.
int ChangeMode(int fd, mode_t mode, const FileSystemCalls& calls = {});

// Where the file system renames nothing, a file is written in place under
// its name: ReserveName makes it, by a create that refuses an existing file,
// with the mode it is to have (and its owner's read and write), so that a
// file system that refuses to change a mode leaves it readable; FillReserved
// has fill write its bytes into it (CopyBytes from the finished file, so
// that no file is read whole), syncs it and gives it its mode where the
// umask took from it. The writer's claim (ClaimOf) holds the name before the
// create, and what the file is (RecordClaimed) as soon as it is made and
// after each buffer written. On a failure the file is closed before it is
// removed, and removed only while the name still leads to it.
//
// fill writes every byte into the descriptor it is given, calling written
// after each buffer (0, or the error: the fill stops there): 0, or the error.
using InPlaceFill = std::function<int(int fd, const std::function<int()>& written)>;
// The file's descriptor, its status in own, or -1 with errno set (EEXIST
// where the name is taken, or another file took it at once; ENOENT where the
// file made was removed at once). A call that fails is told by its own
// error, never as a name taken: the file made then stays, whatever stands at
// the name (left, where given, is set).
int ReserveName(int folder, const QByteArray& name, mode_t mode, struct stat& own, const FileSystemCalls& calls = {},
                bool* left = nullptr);
// Fills the file made (ReserveName's, own its status) and closes it: 0, or
// the error (EEXIST where another file took the name meanwhile, ENOENT where
// it was removed). On a failure the file is removed only while the name is
// known to lead to it: where the call that would tell fails, or the removal
// does, it stays (left, where given, is set), and that call's failure is
// told where none came before. The claim
// open at claim (ClaimOf(name)) records the file after each buffer and once
// it is filled (RecordClaimed); once the file is whole and synced, before it
// takes its mode, the claim lets go of it (ClaimWhole), so that a sweep
// after a kill from then on keeps it.
int FillReserved(int folder, const QByteArray& name, int made, const struct stat& own, const InPlaceFill& fill,
                 mode_t mode, int claim, const FileSystemCalls& calls = {}, bool* left = nullptr);

} // namespace BarcodeOutput
