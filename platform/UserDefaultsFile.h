#pragma once
// Where the user-defaults store keeps its content between runs, and the file
// that keeps it on this platform.

#include <QByteArray>
#include <QString>

namespace Platform {

// Where the store's content is kept between runs.
class UserDefaultsBacking {
public:
    // Failed: content was read that the store cannot take (a file past its
    // size), to be moved aside.
    // Unreadable: it could not be opened or read, or it is no regular file
    // (a folder, a FIFO, a socket or a device); error gives the system's
    // reason or what it is. Nothing is known of its content, so it is left
    // as it is.
    enum class ReadStatus { Missing, Read, Failed, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        QByteArray bytes;
        QString error;
    };

    virtual ~UserDefaultsBacking() = default;
    // Human-readable place, for log lines.
    virtual QString Location() const = 0;
    virtual ReadResult Read() = 0;
    // Replaces the whole content: empty when it is durably in place, else
    // why it is not (the old content kept).
    virtual QString Write(const QByteArray& bytes) = 0;
    // Moves unusable content out of the way, keeping it; gives its new place,
    // or the empty text when it could not be moved.
    virtual QString MoveAside() = 0;
    // Keeps a copy of the content beside it, leaving it in place; gives the
    // copy's place (one already kept of the same content, if any), or the
    // empty text when no copy could be made.
    virtual QString CopyAside() { return {}; }
    // Why the last MoveAside or CopyAside kept nothing, in the system's
    // words; empty where it kept the content or cannot tell.
    virtual QString AsideFailure() const { return {}; }
    // The name under which the record of what the store last wrote or read
    // whole is kept (StoreRecord.h); empty where none is kept.
    virtual QString RecordedStore() const { return {}; }
};

// A backing file, written through the one writer of the files that replace
// a user's (ReplacingFiles.h): a temporary file beside it, renamed into place
// once whole. Only a regular file is read, opened without waiting and
// judged by its descriptor. A path the system does not show (a folder on the
// way that cannot be entered), a link that leads nowhere, a file that cannot
// be opened or read and what is no regular file (at the name or through a
// link) are Unreadable, never Missing.
class UserDefaultsFile : public UserDefaultsBacking {
public:
    // The store's one limit, on the bytes a save writes: no save writes more,
    // and a store whose values a save would write within it is read whole.
    static constexpr qint64 MaxBytes = 16 * 1024 * 1024;
    // A file past MaxBytes (as earlier versions wrote) is still read up to
    // this, to keep the values that fit; a larger one is set aside whole.
    static constexpr qint64 MaxSalvagedBytes = 4 * MaxBytes;
    // Why a file form of that many bytes is not written, naming the limit;
    // empty within it.
    static QString SizeRefusal(qint64 bytes);

    // Removes the temporary copies that earlier versions' saves, killed
    // before their rename, left beside the file.
    explicit UserDefaultsFile(QString path);
    // $XDG_CONFIG_HOME/Tessaly/UserDefaults.json
    static QString DefaultPath();

    QString Location() const override { return mPath; }
    ReadResult Read() override;
    QString Write(const QByteArray& bytes) override;
    QString MoveAside() override;
    QString CopyAside() override;
    QString AsideFailure() const override { return mAsideFailure; }
    // The file's path, its folder's canonical where it stands, where it is
    // the user's store (DefaultPath): no record is kept of another.
    QString RecordedStore() const override;

private:
    QString AsideName() const;
    void RemoveStaleCopies() const;

    QString mPath;
    QString mAsideFailure;
};

} // namespace Platform
