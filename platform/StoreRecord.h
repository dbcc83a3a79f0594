#pragma once
// What Tessaly knows a user-defaults store held: a record, in the user's
// state folder, of the content it last wrote to the store or read from it
// whole (its bytes, and their digest), one for each store, so that a store
// damaged since is given back as that content, not guessed from what the
// damaged bytes still show.

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform {

struct StoreRecord {
    QString store;      // the store's file, as UserDefaultsBacking::RecordedStore names it
    QByteArray digest;  // DigestOf the content
    QByteArray content; // the store's bytes, as written or read
    // BLAKE2b-256: the content's change is told, in a third of SHA-256's time.
    static QByteArray DigestOf(const QByteArray& bytes);
};

// The user's state folder: $XDG_STATE_HOME where it names an absolute path,
// else ~/.local/state; empty without a home.
QString StateFolder();

namespace StoreRecords {

// The store's record file: Tessaly/UserDefaults-<digest of the store's
// name>.record in the state folder; empty without one.
QString Path(const QString& store);
// The record kept of the store: nullopt where none stands, it cannot be read,
// it is damaged (a digest of its own or of the content does not hold, or it
// is not a record), it is a link, or it is of another store; why, when given.
std::optional<StoreRecord> Read(const QString& store, QString* why = nullptr);
// Whether a record of the store stands: a regular file at its name, read
// or not (Read tells whether it is one).
bool Stands(const QString& store);
// Whether the record kept is of the store's content of that digest, read
// from its head alone, so that a start over the content saved last keeps it
// as it is (a damaged record that says so is told at Read).
bool Holds(const QString& store, const QByteArray& digest);
// Keeps the record with mode 0600, through a temporary file renamed into
// place (ReplacingFiles.h), in a folder of this user's that is no link.
// Empty when kept; otherwise why not, the record before emptied where that
// can be done, so that it is not taken for a record of the content now
// written.
QString Write(const StoreRecord& record);

// For the tests of a state folder that takes no record: while set (0:
// none), every change of the record's file fails with that errno, as a
// read-only folder (EROFS) or a full one (ENOSPC) fails it.
void SetFailureForTests(int error);

} // namespace StoreRecords

} // namespace Platform
