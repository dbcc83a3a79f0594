#pragma once
// The per-user key/value store of the application ("user defaults").
//
// Values keep their kind in memory (truth values, signed and unsigned 64-bit
// integers, reals, text, bytes, dates, web addresses, file references, arrays
// and dictionaries). A second layer of registered defaults answers for keys
// without a value of their own; it lives in memory only and is never written.
// Nothing reaches the disk except through Synchronize(), which writes the
// whole store at once through a temporary file and a rename.

#include "platform/Errors.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsJson.h"
#include "platform/UserDefaultsValue.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {

// A failure reported by the user-defaults store itself (a value it cannot hold).
class UserDefaultsException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char* KindName() const override { return "UserDefaultsException"; }
    // Error number of a value that has no stored form.
    static constexpr std::int64_t UnsupportedValue = 4864;
};

// Why a value was not set in the store, when it was not.
struct UserDefaultsRefusal {
    QString words; // empty when the value was set
    // The store passes the limit without the value too: the store, not the
    // value, is too large.
    bool ofStore = false;
};

// What a value is to the application that reads the store, for the order in
// which a store past its limit sets values aside: those it does not write
// first, then its settings, then its other preferences; those it needs
// (Required) only when the others alone cannot bring the store within reach.
enum class UserDefaultsWorth : std::uint8_t { Foreign, Setting, Preference, Required };

class UserDefaultsStore {
public:
    // The worth of each key for the stores read from now on; without one,
    // every value is Foreign.
    using WorthOfKey = std::function<UserDefaultsWorth(const QString& key)>;
    static void SetWorthOfKeys(WorthOfKey worth);
    // A store read past its limit is brought this far under it, so that what
    // the start writes back fits and the next save is taken.
    static constexpr qint64 RoomAfterSetAside = UserDefaultsFile::MaxBytes / 256;
    // The most keys of one reason (past the limit, bytes that are not UTF-8)
    // that the log names; it counts the others.
    static constexpr qsizetype SetAsideLogged = 20;

    // Reads the backing at once. Content that is JSON whole is read as it
    // stands (the user's own edits): every value that reads is kept; when
    // some do not (or the content is of another version), a copy of the
    // content is kept beside it and the store is saved without them at the
    // next Synchronize. Damaged content (not JSON whole) of the user's store
    // whose record stands (StoreRecord.h: the content each save and each
    // whole reading keeps) is given back as the record holds it: a copy of
    // the damaged file kept beside it and the store written back at once,
    // each value the file held otherwise or not at all named, and each key
    // only the damaged file shows set aside and named. Without a record, a
    // fault in the content (bytes that are not UTF-8, a fault of JSON, a
    // cut) costs only the values whose entries hold it, every entry before
    // a cut kept, each value lost named (UserDefaultsFromJsonKeeping).
    // Content whose values would pass UserDefaultsFile::MaxBytes as a save
    // writes them (whatever form the file has) is read the same way, with only
    // the values set aside (and named) that must go for the rest to be
    // RoomAfterSetAside under it: the most worth first, the smallest first
    // among equals, each value kept when the rest still fits with it.
    // Content that was read and cannot be understood at all is moved aside
    // (never overwritten) and the store starts empty. A backing that cannot
    // be read (Unreadable: permissions, I/O, descriptors, a link that leads
    // nowhere) is left as it is: the store starts empty and writes nothing
    // over it, so that the next store made over it reads it again.
    explicit UserDefaultsStore(std::shared_ptr<UserDefaultsBacking> backing);
    // The current user's store, in its default file: the same object for every
    // caller while one holds it (main thread only).
    static std::shared_ptr<UserDefaultsStore> OpenDefault();

    // Writes the store when it has unsaved changes. A value that
    // UserDefaultsJsonRefusal refuses (given back whole by RestoreValues) is
    // left out and named in the log, the others written and the file before
    // kept in a copy beside it; the store holds it no more. False when the content could
    // not be written, would pass UserDefaultsFile::MaxBytes, or leaves out a
    // value when no copy of the file before could be kept (the changes stay
    // in memory, the file as it was, the reason logged, and the next call
    // tries again). Over a backing that could not be read, writes nothing
    // and answers true.
    bool Synchronize();
    // Why the last Synchronize answered false, in words that name the file
    // and give the system's reason; empty after one that answered true.
    const QString& WriteFailure() const { return mWriteFailure; }
    bool HasUnsavedChanges() const { return mDirty; }
    // While held, Synchronize writes nothing and keeps the changes in memory.
    void SetWritesHeld(bool held) { mWritesHeld = held; }
    bool WritesHeld() const { return mWritesHeld; }

    // What the reading of the backing lost, if anything.
    struct LoadProblem {
        bool wholeContent = false; // nothing could be used
        QStringList droppedKeys;   // the values that could not be read
        QStringList setAsideKeys;  // the values that made the file pass its limit, in the order set aside
        QString keptAt;            // where the old content is kept; empty when it could not be kept
        // Why the backing could not be read at all (the system's words);
        // then keptAt is its own place, left as it is. Empty when it was read.
        QString unreadable;
        // The values lost whose key the file no longer holds, counted
        // (UserDefaultsReading::lostWithoutKey).
        qsizetype lostWithoutKey = 0;
        // Whether the content was JSON whole: read as it stands, what it
        // holds known exactly.
        bool jsonWhole = false;
        // Whether the values were given back from the record of the store
        // (StoreRecord.h); then those the file held otherwise or not at all,
        // and the keys only the damaged file shows, set aside.
        bool fromRecord = false;
        QStringList givenBack{};
        QStringList unrecordedKeys{};
        // Where the old content could not be kept, why not in the system's
        // words, where known.
        QString keptFailure{};
    };
    const std::optional<LoadProblem>& Problem() const { return mProblem; }

    void RegisterDefaults(const UserDefaultsValue::Entries& defaults);
    // The key's own value, else its registered default.
    std::optional<UserDefaultsValue> Object(const QString& key) const;
    // Raises UserDefaultsException (UnsupportedValue), the store left as it
    // was, for a value the file form cannot give back (UserDefaultsJsonRefusal,
    // whose words it gives).
    void SetObject(const QString& key, const UserDefaultsValue& value);
    // Sets the value only when the file form gives it back and the store's
    // file form with it stays within UserDefaultsFile::MaxBytes; otherwise
    // leaves the store as it was and gives the refusal in words, naming the
    // limit.
    UserDefaultsRefusal SetObjectWithinLimit(const QString& key, const UserDefaultsValue& value);
    // Why the store as it is now could not be written (its file form past the
    // limit); empty when it can.
    QString SizeRefusal() const;
    // The values as they are, and a return to them (a change too large to keep
    // undone whole).
    struct Values {
        QMap<QString, UserDefaultsValue> values;
        bool dirty = false;
    };
    Values CurrentValues() const { return {mValues, mDirty}; }
    void RestoreValues(const Values& values);
    void RemoveObject(const QString& key);
    // No key is imposed from outside on this platform.
    bool IsForced(const QString& key) const;
    // Registered defaults overlaid by the store's own values.
    UserDefaultsValue::Entries Representation() const;

    // Typed reads. A value of another kind is converted where that makes sense;
    // otherwise the kind's empty answer is given.
    bool BoolForKey(const QString& key) const;
    std::int64_t IntegerForKey(const QString& key) const;
    double DoubleForKey(const QString& key) const;
    float FloatForKey(const QString& key) const;
    QString StringForKey(const QString& key) const;
    std::optional<QByteArray> DataForKey(const QString& key) const;
    std::optional<QString> URLForKey(const QString& key) const;
    std::optional<QString> FileForKey(const QString& key) const;
    std::optional<std::vector<UserDefaultsValue>> ArrayForKey(const QString& key) const;
    std::optional<std::vector<QString>> StringArrayForKey(const QString& key) const;
    std::optional<UserDefaultsValue::Entries> DictionaryForKey(const QString& key) const;

    // The file form of a whole store, and back (nullopt for content that is not one).
    static QByteArray Serialize(const QMap<QString, UserDefaultsValue>& values);
    static std::optional<QMap<QString, UserDefaultsValue>> Deserialize(const QByteArray& bytes,
                                                                       QString* error = nullptr);

private:
    void LoadFromBacking();
    // Gives the store back as its record holds it, over damaged content and
    // what could be read of it; false where no usable record stands.
    bool GiveBackRecorded(const QString& recorded, const std::optional<UserDefaultsReading>& reading);
    // Keeps the record of content written or read whole; a record that
    // cannot be kept is logged once, and changes nothing else.
    void KeepRecord(const QByteArray& bytes);
    // Sets aside the values the file form cannot keep RoomAfterSetAside under
    // the limit, each value taken by worth and kept when it still fits: their
    // keys (the least worth and the largest first), and the bytes of the file
    // form before.
    struct SetAside {
        QStringList keys;
        qint64 bytes = 0;
    };
    SetAside SetAsideUntilWithinLimit();

    std::shared_ptr<UserDefaultsBacking> mBacking;
    QMap<QString, UserDefaultsValue> mValues;
    QMap<QString, UserDefaultsValue> mRegistered;
    bool mDirty = false;
    bool mBlocked = false;  // unusable content is still in the way of a save
    bool mUnread = false;   // the backing could not be read: nothing is written over it
    bool mUncopied = false; // content partly read and not yet copied aside: not written over until it is
    bool mWritesHeld = false;
    bool mRecordFailureLogged = false;
    std::optional<LoadProblem> mProblem;
    QString mWriteFailure;
};

} // namespace Platform
