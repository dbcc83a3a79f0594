#pragma once
// Reading a file whose path comes from outside (the user's folders, the
// command line): it is opened without waiting, so that a FIFO or a device in
// its place never blocks, only a regular file is read, and never more than a
// limit, whatever the file claims its size is.

#include <QByteArray>
#include <QString>

namespace Platform::RegularFile {

enum class Status {
    Read,       // bytes holds the content (or its beginning, for ReadBeginning)
    Missing,    // nothing at the path (a link that leads nowhere included)
    NotRegular, // a folder, FIFO, socket or device (also through a link)
    TooLarge,   // more than the limit; nothing was kept
    Failed,     // it could not be opened or read
};

struct Contents {
    Status status = Status::Missing;
    QByteArray bytes;
    // The system's words for Failed; a short reason for the other refusals.
    QString error;
    // The system's errno for Failed; 0 otherwise.
    int errorNumber = 0;
    // The refusal as a sentence for a message ("The file is a folder."); empty when read.
    QString explanation;
    // For NotRegular, what the descriptor opened is, as a clause ("it is a
    // folder", "it is a FIFO, not a regular file"); empty otherwise.
    QString kind;
    bool Ok() const { return status == Status::Read; }
};

// The whole content of a regular file of at most limit bytes.
Contents Read(const QString& path, qint64 limit);
// At most the first limit bytes of a regular file of any size.
Contents ReadBeginning(const QString& path, qint64 limit);

// For the tests of what reads through here: while set, each open and read
// first asks it, and fails with the errno it gives (0: none), as the system
// fails them on a failing disk.
enum class Step { Open, Read };
using FailureForTests = int (*)(const QByteArray& path, Step step);
void SetFailureForTests(FailureForTests failure);

} // namespace Platform::RegularFile
