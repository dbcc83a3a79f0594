/*
 * Keeps preference values in memory in front of a backing file and decides, while a store is being
 * made, how much of the file's content can be used. The load ends in one of these ways: content
 * taken whole, given back from a record, taken in part, left unread, or moved out of the way. The
 * flags it leaves (mUnread, mBlocked, mUncopied, mDirty) later govern what Synchronize may write.
 * Setters change the map in memory and mDirty, and the file follows at the next Synchronize. Reads
 * go through Object, which looks at the stored values before the registered defaults, and the
 * typed reads convert what it returns.
 */
#include "platform/UserDefaultsStore.h"

#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/StoreRecord.h"
#include "platform/UserDefaultsJson.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

Q_LOGGING_CATEGORY(lcUserDefaults, "tessaly.userdefaults")

namespace Platform {

namespace {

// One function shared by every store in the process, made at the first call and empty until
// SetWorthOfKeys assigns to it through the returned reference. While it is empty,
// SetAsideUntilWithinLimit ranks each key as Foreign.
UserDefaultsStore::WorthOfKey& KeyWorth()
{
    static UserDefaultsStore::WorthOfKey worth;
    return worth;
}

// The first few keys quoted and the others counted, so that a line stays
// readable however many there are.
QString KeysInMessage(const QStringList& keys, qsizetype most)
{
    // With five keys and most at 3, three are quoted and the other 2 counted; with three keys or
    // fewer, all are quoted and the count is left off.
    const qsizetype named = std::min(keys.size(), most);
    QStringList quoted;
    quoted.reserve(named);
    for (qsizetype i = 0; i < named; ++i) {
        quoted << QuotedInMessage(keys[i]);
    }
    QString list = quoted.join(QStringLiteral(", "));
    if (const qsizetype others = keys.size() - named; others > 0) {
        list += QStringLiteral(" and %1 other %2")
                    .arg(CountInMessage(others), others == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    }
    return list;
}

} // namespace

// Has to run before a store is made to matter for it: the worth of keys is asked while the content
// loads, when values past the size limit are set aside.
void UserDefaultsStore::SetWorthOfKeys(WorthOfKey worth)
{
    KeyWorth() = std::move(worth);
}

// The backing must not be null, as the load reads from it at once. When the constructor returns,
// mValues and mProblem already tell the outcome.
UserDefaultsStore::UserDefaultsStore(std::shared_ptr<UserDefaultsBacking> backing) : mBacking(std::move(backing))
{
    LoadFromBacking();
}

std::shared_ptr<UserDefaultsStore> UserDefaultsStore::OpenDefault()
{
    // One store per file while any user holds it, so that two users never keep
    // separate copies and save over each other's keys.
    static QHash<QString, std::weak_ptr<UserDefaultsStore>> open;
    const QString path = UserDefaultsFile::DefaultPath();
    // lock gives null both for a path not seen yet and for a store whose last holder has let go;
    // either way a new store reads the file afresh and its entry replaces the old one. The weak
    // pointer is what lets a store end while its path stays in the map.
    if (auto store = open.value(path).lock()) {
        return store;
    }
    auto store = std::make_shared<UserDefaultsStore>(std::make_shared<UserDefaultsFile>(path));
    open.insert(path, store);
    return store;
}

// The warnings show the paths and reasons whole, so that the file can be
// found, and inert on the terminal (MessageText).
void UserDefaultsStore::LoadFromBacking()
{
    const auto read = mBacking->Read();
    // A missing file is no problem to report: no record is looked up for it, and the store starts
    // with no values of its own.
    if (read.status == UserDefaultsBacking::ReadStatus::Missing) {
        return;
    }
    if (read.status == UserDefaultsBacking::ReadStatus::Unreadable) {
        // Nothing is known of the content: it is neither moved nor written
        // over, and read again by the next store made over it.
        mUnread = true;
        // The place that elsewhere names the copy kept names the file itself here, since it stays
        // where it is.
        mProblem = LoadProblem{true, {}, {}, mBacking->Location(), read.error};
        qCWarning(lcUserDefaults,
                  "User defaults in %s could not be read (%s); starting empty, the file left as it is and "
                  "not written over",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(read.error)));
        return;
    }
    // Begins as the backing's own reason: a status other than the three tested here skips the
    // parsing and reaches the move aside at the end with it.
    QString error = read.error;
    if (read.status == UserDefaultsBacking::ReadStatus::Read) {
        const QString recorded = mBacking->RecordedStore();
        // Where a record stands, it tells what damage cost: the reading does
        // not look for what the bytes no entry was read from still show.
        const bool recordStands = !recorded.isEmpty() && StoreRecords::Stands(recorded);
        auto reading = UserDefaultsFromJsonKeeping(read.bytes, &error, !recordStands);
        // The record is turned to when the content is damaged as JSON. Content that is JSON whole
        // is taken even where it differs from the record, as when another program rewrote the
        // file.
        if (recordStands && (!reading || !reading->jsonWhole)) {
            if (GiveBackRecorded(recorded, reading)) {
                return;
            }
            // The record proved unusable, so the content is read again, this time with the census:
            // without it, values lost with their keys would go uncounted in lostWithoutKey.
            reading = UserDefaultsFromJsonKeeping(read.bytes, &error);
        }
        if (reading) {
            // Moves the values alone; the lists, counts and flags of the reading are still needed
            // below.
            mValues = std::move(reading->values);
            // The limit is judged on the bytes a save would write of what was
            // read, whatever the file's form: past it, values are set aside,
            // those the application needs last, until the rest fits with room.
            const SetAside aside = SetAsideUntilWithinLimit();
            // Complete asks more than that every value was read: another version, or a mere fault
            // between the entries, also takes the longer path, so that a copy of the old bytes is
            // kept before the file is written in this store's form.
            if (reading->Complete() && aside.keys.isEmpty()) {
                // Nothing lost; a file past the limit is written again within it.
                mDirty = read.bytes.size() > UserDefaultsFile::MaxBytes;
                // Content read whole is what the store is known to hold.
                KeepRecord(read.bytes);
                return;
            }
            // The values set aside named (the old content kept beside the
            // file holds them all).
            QStringList why;
            if (!error.isEmpty()) {
                why << error;
            }
            if (reading->droppedNotUtf8 > 0) {
                // dropped holds the keys with bytes that are not UTF-8 first, so two cuts part the
                // list: of five keys, two of them such, first(2) is named here and last(3) below.
                why << QStringLiteral("set aside for bytes that are not UTF-8: %1")
                           .arg(KeysInMessage(reading->dropped.first(reading->droppedNotUtf8), SetAsideLogged));
            }
            // A single one gets no list of its own: error already tells the first fault, and the
            // faults of values not read come before the others.
            if (const qsizetype others = reading->dropped.size() - reading->droppedNotUtf8; others > 1) {
                why << QStringLiteral("set aside as unreadable: %1")
                           .arg(KeysInMessage(reading->dropped.last(others), SetAsideLogged));
            }
            if (reading->bytesLeftOut) {
                why << QStringLiteral("bytes that are not UTF-8 outside the values left out");
            }
            if (!aside.keys.isEmpty()) {
                why << QStringLiteral("the %1 bytes its values take pass the limit of %2 bytes; set aside: %3")
                           .arg(CountInMessage(aside.bytes), CountInMessage(UserDefaultsFile::MaxBytes),
                                KeysInMessage(aside.keys, SetAsideLogged));
            }
            error = why.join(QStringLiteral("; "));
            // Some values lost: a copy of the old content is kept, and the
            // store is written again without them (only once it is kept).
            mProblem = LoadProblem{false, reading->dropped, aside.keys, mBacking->CopyAside(), {}};
            mProblem->lostWithoutKey = reading->lostWithoutKey;
            // The reason is asked right after the attempt it belongs to, before another call on
            // the backing.
            if (mProblem->keptAt.isEmpty()) {
                mProblem->keptFailure = mBacking->AsideFailure();
            }
            mProblem->jsonWhole = reading->jsonWhole;
            // The two flags are opposites. With a copy kept, the next Synchronize rewrites the
            // file without the lost values. Without one, nothing is due until a value changes, and
            // that save must first get its copy.
            mDirty = !mProblem->keptAt.isEmpty();
            mUncopied = mProblem->keptAt.isEmpty();
            if (mProblem->keptAt.isEmpty()) {
                qCWarning(lcUserDefaults, "User defaults in %s partly unreadable (%s); no copy could be kept (%s)",
                          qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(error)),
                          qUtf8Printable(MessageText(mProblem->keptFailure)));
            } else {
                qCWarning(lcUserDefaults, "User defaults in %s partly unreadable (%s); kept as %s",
                          qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(error)),
                          qUtf8Printable(NameInMessage(mProblem->keptAt)));
            }
            return;
        }
    }
    // Unusable content: keep it, out of the way, and start empty.
    const QString kept = mBacking->MoveAside();
    mProblem = LoadProblem{true, {}, {}, kept, {}};
    // When the move fails, the unusable content still stands at the store's location, and mBlocked
    // makes Synchronize try the move again before any write. When it succeeds, no file is written
    // until a value is changed.
    if (kept.isEmpty()) {
        mBlocked = true;
        mProblem->keptFailure = mBacking->AsideFailure();
        qCWarning(lcUserDefaults,
                  "User defaults in %s cannot be used (%s) and could not be moved aside (%s); "
                  "they will not be overwritten",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(error)),
                  qUtf8Printable(MessageText(mProblem->keptFailure)));
    } else {
        qCWarning(lcUserDefaults, "User defaults in %s cannot be used (%s); kept as %s, starting empty",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(error)),
                  qUtf8Printable(NameInMessage(kept)));
    }
}

// Passes a row of gates, each of which can stop the write: writes held or content unread, content
// still to be moved aside, nothing changed, no copy of partly read content, refused values, size.
// True means that nothing failed, not that bytes were written. False leaves mDirty as it was, so a
// later call tries again, with the reason in mWriteFailure.
bool UserDefaultsStore::Synchronize()
{
    mWriteFailure.clear();
    if (mWritesHeld || mUnread) {
        return true;
    }
    // Stands before the test of mDirty, so the move is tried again at each call, even when there
    // is nothing to save.
    if (mBlocked) {
        const QString kept = mBacking->MoveAside();
        if (kept.isEmpty()) {
            mWriteFailure = QStringLiteral("%1 holds content that cannot be used, and it could not be moved aside")
                                .arg(NameInMessage(mBacking->Location()));
            if (const QString why = mBacking->AsideFailure(); !why.isEmpty()) {
                mWriteFailure += QStringLiteral(" (%1)").arg(why);
            }
            return false;
        }
        qCWarning(lcUserDefaults, "Unusable user defaults kept as %s", qUtf8Printable(NameInMessage(kept)));
        mBlocked = false;
    }
    if (!mDirty) {
        return true;
    }
    // Content partly read is written over only once a copy of it is kept
    // (or it is gone): a copy that failed at the start is tried again.
    if (mUncopied) {
        // A file that is there but cannot be read counts as present and needs its copy too. A
        // failure leaves mUncopied set, so the next save comes back here.
        if (mBacking->Read().status != UserDefaultsBacking::ReadStatus::Missing && mBacking->CopyAside().isEmpty()) {
            mWriteFailure = QStringLiteral("no copy of %1 could be kept to hold the values it could not read")
                                .arg(NameInMessage(mBacking->Location()));
            if (const QString why = mBacking->AsideFailure(); !why.isEmpty()) {
                mWriteFailure += QStringLiteral(" (%1)").arg(why);
            }
            qCWarning(lcUserDefaults, "User defaults are not written: %s", qUtf8Printable(MessageText(mWriteFailure)));
            return false;
        }
        mUncopied = false;
    }
    // Values given back whole (RestoreValues) are asked again: nothing is
    // written that the reader refuses. Those refused are left out, each named
    // in the log, and the others written; the file before is kept in a copy
    // (with its own value under each such key, where it had one).
    QStringList refused;
    for (auto it = mValues.cbegin(); it != mValues.cend(); ++it) {
        if (const QString refusal = UserDefaultsJsonRefusal(it.key(), it.value()); !refusal.isEmpty()) {
            refused << QStringLiteral("under %1, %2").arg(QuotedInMessage(it.key()), refusal);
        }
    }
    // The refused values are taken out of a copy. mValues still holds them until the write has
    // succeeded, so a save that fails costs nothing in memory.
    QMap<QString, UserDefaultsValue> written = mValues;
    QString kept;
    if (!refused.isEmpty()) {
        for (auto it = written.begin(); it != written.end();) {
            // erase returns the entry after the one removed, so each turn moves on exactly once
            // and the loop header has no step of its own.
            it = UserDefaultsJsonRefusal(it.key(), it.value()).isEmpty() ? std::next(it) : written.erase(it);
        }
        if (mBacking->Read().status != UserDefaultsBacking::ReadStatus::Missing) {
            kept = mBacking->CopyAside();
            if (kept.isEmpty()) {
                qCWarning(lcUserDefaults,
                          "User defaults are not written to %s, which is kept as it was, since no copy of it could "
                          "be kept to hold what the save leaves out: %s",
                          qUtf8Printable(NameInMessage(mBacking->Location())),
                          qUtf8Printable(refused.join(QStringLiteral("; "))));
                mWriteFailure = QStringLiteral("no copy of %1 could be kept to hold the values the save leaves out")
                                    .arg(NameInMessage(mBacking->Location()));
                if (const QString why = mBacking->AsideFailure(); !why.isEmpty()) {
                    mWriteFailure += QStringLiteral(" (%1)").arg(why);
                }
                return false;
            }
        }
    }
    const QByteArray bytes = Serialize(written);
    // Needed although SetObjectWithinLimit checks the size, because SetObject and RestoreValues
    // take values without measuring them. The size is that of the very bytes about to be written.
    if (const QString refusal = UserDefaultsFile::SizeRefusal(bytes.size()); !refusal.isEmpty()) {
        qCWarning(lcUserDefaults, "User defaults are not written to %s, which is kept as it was: %s",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(refusal));
        mWriteFailure = refusal;
        return false;
    }
    if (const QString failure = mBacking->Write(bytes); !failure.isEmpty()) {
        qCWarning(lcUserDefaults, "User defaults could not be written to %s: %s",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(failure)));
        mWriteFailure = failure;
        return false;
    }
    // Follows a successful write, so that the record does not describe content the file was not
    // given.
    KeepRecord(bytes);
    if (!refused.isEmpty()) {
        // Memory now agrees with the file: the values left out are gone from the store as well.
        mValues = std::move(written);
        qCWarning(lcUserDefaults, "User defaults are written to %s without the values it cannot hold (%s)%s",
                  qUtf8Printable(NameInMessage(mBacking->Location())),
                  qUtf8Printable(refused.join(QStringLiteral("; "))),
                  qUtf8Printable(kept.isEmpty()
                                     ? QString()
                                     : QStringLiteral("; the file before is kept as %1").arg(NameInMessage(kept))));
    }
    mDirty = false;
    return true;
}

// Takes the values from the record in place of a damaged file's content. Returns false before it
// touches mValues or mProblem, so that the load can go on with what the damaged content shows;
// true means the load is settled. An empty reading (content that is no store document) makes every
// recorded key count as given back.
bool UserDefaultsStore::GiveBackRecorded(const QString& recorded, const std::optional<UserDefaultsReading>& reading)
{
    QString why;
    const auto record = StoreRecords::Read(recorded, &why);
    // A record of content that no longer reads whole is of none.
    auto values = record ? UserDefaultsFromJson(record->content, &why) : std::nullopt;
    if (!values) {
        qCWarning(lcUserDefaults, "The record of what %s held is not used (%s)",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(why)));
        return false;
    }
    mValues = std::move(*values);
    mProblem = LoadProblem{false, {}, {}, mBacking->CopyAside(), {}};
    mProblem->fromRecord = true;
    // With A=1 and B=2 recorded, and a damaged file that reads as A=1, B=3 and C=4 with D dropped,
    // A is passed over, B is given back as 2, and C and D end in unrecordedKeys: the record wins
    // even over a value that could still be read.
    for (auto it = mValues.cbegin(); it != mValues.cend(); ++it) {
        if (!reading || !reading->values.contains(it.key()) || !(reading->values.value(it.key()) == *it)) {
            mProblem->givenBack << it.key();
        }
    }
    if (reading) {
        // Keeps a key that stands more than once in these lists from being told twice.
        QSet<QString> named;
        for (const QStringList& keys : {reading->values.keys(), reading->dropped}) {
            for (const QString& key : keys) {
                if (!mValues.contains(key) && !named.contains(key)) {
                    named.insert(key);
                    mProblem->unrecordedKeys << key;
                }
            }
        }
    }
    QStringList told;
    if (!mProblem->givenBack.isEmpty()) {
        told << QStringLiteral("given back as last saved: %1").arg(KeysInMessage(mProblem->givenBack, SetAsideLogged));
    }
    if (!mProblem->unrecordedKeys.isEmpty()) {
        told << QStringLiteral("set aside, held by the damaged file alone: %1")
                    .arg(KeysInMessage(mProblem->unrecordedKeys, SetAsideLogged));
    }
    // Both lists are empty when each recorded value was still found unchanged and no other key was
    // named: the damage lay around the values.
    if (told.isEmpty()) {
        told << QStringLiteral("every value as last saved");
    }
    if (mProblem->keptAt.isEmpty()) {
        mProblem->keptFailure = mBacking->AsideFailure();
        qCWarning(lcUserDefaults,
                  "User defaults in %s damaged, given back from their record (%s); no copy could be "
                  "kept (%s)",
                  qUtf8Printable(NameInMessage(mBacking->Location())),
                  qUtf8Printable(MessageText(told.join(QStringLiteral("; ")))),
                  qUtf8Printable(MessageText(mProblem->keptFailure)));
    } else {
        qCWarning(lcUserDefaults, "User defaults in %s damaged, given back from their record (%s); kept as %s",
                  qUtf8Printable(NameInMessage(mBacking->Location())),
                  qUtf8Printable(MessageText(told.join(QStringLiteral("; ")))),
                  qUtf8Printable(NameInMessage(mProblem->keptAt)));
    }
    // Written back at once, once the damaged file is kept.
    mDirty = true;
    mUncopied = mProblem->keptAt.isEmpty();
    if (!mUncopied) {
        // The result is not needed: a save that fails leaves mDirty set for the next one. The
        // flags are set first because Synchronize goes by them.
        Synchronize();
    }
    return true;
}

// Called with bytes just read complete or just written, so that a record stands for content the
// file really had. A failure here does not fail the load or the save; the store merely goes
// without a fresh record. A backing that names no recorded store gets none.
void UserDefaultsStore::KeepRecord(const QByteArray& bytes)
{
    const QString store = mBacking->RecordedStore();
    if (store.isEmpty()) {
        return;
    }
    // A record of these bytes stands already (a save of the content it gave back).
    const QByteArray digest = StoreRecord::DigestOf(bytes);
    if (StoreRecords::Holds(store, digest)) {
        return;
    }
    const QString failure = StoreRecords::Write({store, digest, bytes});
    // Every save may meet the same failure, so it is told once in the life of the store.
    if (!failure.isEmpty() && !mRecordFailureLogged) {
        mRecordFailureLogged = true;
        qCWarning(lcUserDefaults,
                  "The record of what %s holds could not be kept (%s); damage to it is judged by what it shows",
                  qUtf8Printable(NameInMessage(mBacking->Location())), qUtf8Printable(MessageText(failure)));
    }
}

// Defaults live beside the stored values and do not mark the store dirty, so a save does not write
// them. A key registered again takes the later value.
void UserDefaultsStore::RegisterDefaults(const UserDefaultsValue::Entries& defaults)
{
    for (const auto& [key, value] : defaults) {
        mRegistered.insert(key, value);
    }
}

// A stored value hides the default registered under the same key. Nullopt means that neither holds
// the key, which the typed reads that return 0, false or an empty text do not tell apart from a
// value of another kind.
std::optional<UserDefaultsValue> UserDefaultsStore::Object(const QString& key) const
{
    auto it = mValues.constFind(key);
    if (it != mValues.cend()) {
        return *it;
    }
    it = mRegistered.constFind(key);
    if (it != mRegistered.cend()) {
        return *it;
    }
    return std::nullopt;
}

// Throws before anything is changed, so a refused value leaves the old one in place. Setting an
// equal value does not make the store dirty. The comparison is with stored values alone: a value
// equal to the registered default is still stored, and outlasts a change of that default. The size
// is not checked until the save.
void UserDefaultsStore::SetObject(const QString& key, const UserDefaultsValue& value)
{
    auto it = mValues.find(key);
    if (it != mValues.end() && *it == value) {
        return;
    }
    if (const QString refusal = UserDefaultsJsonRefusal(key, value); !refusal.isEmpty()) {
        throw UserDefaultsException(
            QStringLiteral("The value under %1 is not set: %2.").arg(QuotedInMessage(key), refusal),
            UserDefaultsException::UnsupportedValue);
    }
    mValues.insert(key, value);
    mDirty = true;
}

// Like SetObject, but answers with a refusal instead of throwing, and also measures the whole
// store as a save would write it. An empty refusal means the value is set or was already there.
// The flag is true when the other values alone pass the limit, so that a smaller value would not
// help.
UserDefaultsRefusal UserDefaultsStore::SetObjectWithinLimit(const QString& key, const UserDefaultsValue& value)
{
    auto it = mValues.constFind(key);
    if (it != mValues.cend() && *it == value) {
        return {};
    }
    if (QString refusal = UserDefaultsJsonRefusal(key, value); !refusal.isEmpty()) {
        return {std::move(refusal), false};
    }
    // The change is tried on a copy, which becomes mValues once it fits; a refusal leaves the
    // store untouched.
    QMap<QString, UserDefaultsValue> with = mValues;
    with.insert(key, value);
    const qint64 bytes = Serialize(with).size();
    if (bytes > UserDefaultsFile::MaxBytes) {
        // Told apart: a value too large for the room the others leave, and a
        // store the file cannot hold without it either.
        with.remove(key);
        // Were the limit 100 bytes, a store of 120 with the value and 70 without it is refused for
        // the value's size, while one of 130 with it and 110 without it is refused on account of
        // the others.
        const qint64 others = Serialize(with).size();
        if (others > UserDefaultsFile::MaxBytes) {
            return {QStringLiteral("without it the preferences take %1 bytes, more than the %2 bytes the "
                                   "preferences file holds")
                        .arg(CountInMessage(others), CountInMessage(UserDefaultsFile::MaxBytes)),
                    true};
        }
        return {UserDefaultsFile::SizeRefusal(bytes), false};
    }
    mValues = std::move(with);
    mDirty = true;
    return {};
}

// Empty when the current values fit the file. Writes the whole store out in memory to measure it,
// so the cost grows with its content.
QString UserDefaultsStore::SizeRefusal() const
{
    return UserDefaultsFile::SizeRefusal(Serialize(mValues).size());
}

// Replaces every stored value at once, and the dirty mark with them, so that going back to an
// earlier state also brings back whether it was still to be saved. Nothing is checked here;
// Synchronize asks about each value before it writes.
void UserDefaultsStore::RestoreValues(const Values& values)
{
    mValues = values.values;
    mDirty = values.dirty;
}

// Takes values out of mValues until the rest fits, and returns their keys, the least worth first,
// with the size before anything was removed. A store at the limit or under it is left alone; one
// past it is brought down further, to the limit less RoomAfterSetAside, so that later changes have
// room.
UserDefaultsStore::SetAside UserDefaultsStore::SetAsideUntilWithinLimit()
{
    // The store written once, as a save writes it, with each value's share of
    // those bytes (its entry, indentation and separator).
    auto written = UserDefaultsToJsonWithShares(mValues);
    SetAside aside;
    aside.bytes = written.json.size();
    if (aside.bytes <= UserDefaultsFile::MaxBytes) {
        return aside;
    }
    // The size is already noted and the shares are all that is needed from here, so the bytes of
    // an oversized document are let go early.
    written.json.clear();
    const auto& shares = written.shares;
    // The order of setting aside: the least worth first, then the largest
    // share, then the document's order; in one sort, whatever the count.
    struct Candidate {
        UserDefaultsWorth worth;
        qint64 share;
        // The place in shares, which stays unsorted: it leads back to the key after the sort, and
        // settles ties so that no two candidates compare as equal and the order is the same on
        // each run.
        std::size_t index;
    };
    const WorthOfKey& worthOf = KeyWorth();
    std::vector<Candidate> order;
    order.reserve(shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) {
        order.push_back({worthOf ? worthOf(shares[i].first) : UserDefaultsWorth::Foreign, shares[i].second, i});
    }
    std::sort(order.begin(), order.end(), [](const Candidate& a, const Candidate& b) {
        if (a.worth != b.worth) {
            return a.worth < b.worth;
        }
        return a.share != b.share ? a.share > b.share : a.index < b.index;
    });
    // Each value, the most worth first, is kept when the store still fits
    // with it and the room, and set aside otherwise: a value too large goes
    // alone, and every value that fits beside those kept stays.
    const qint64 target = UserDefaultsFile::MaxBytes - RoomAfterSetAside;
    qint64 allShares = 0;
    for (const auto& share : shares) {
        allShares += share.second;
    }
    // The store with no value; the first value kept ends its line without
    // the separator its share counts.
    qint64 bytes = aside.bytes - allShares + 1;
    bool anyKept = false;
    std::vector<bool> setAside(order.size(), false);
    // Walks from the end of the order, so the most worth comes first and, among equals, the
    // smallest share. Testing before the decrement ends the loop at rank 0 without the unsigned
    // count wrapping, and skips it for an empty order.
    for (std::size_t rank = order.size(); rank-- > 0;) {
        // For a document of 200 bytes with shares of 60, 50 and 80, the empty store is 200 - 190 +
        // 1 = 11 bytes. Keeping 60 gives 11 + 60 - 1 = 70, and 50 more gives 120, which is just
        // 200 less the share of 80. With a target of 130, the last would make 200 and is set
        // aside.
        const qint64 with = bytes + order[rank].share - (anyKept ? 0 : 1);
        if (with <= target) {
            bytes = with;
            anyKept = true;
        } else {
            setAside[rank] = true;
        }
    }
    // A second walk, forwards, so that the keys are listed in the order of setting aside, though
    // they were judged from the other end.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        if (setAside[rank]) {
            const QString& key = shares[order[rank].index].first;
            mValues.remove(key);
            aside.keys << key;
        }
    }
    return aside;
}

// Removes the stored value alone: a default registered under the key shows again in Object. A key
// that was not stored leaves the store as it was, with nothing to save.
void UserDefaultsStore::RemoveObject(const QString& key)
{
    if (mValues.remove(key) > 0) {
        mDirty = true;
    }
}

bool UserDefaultsStore::IsForced(const QString&) const
{
    return false;
}

// Stored values are laid over the defaults, the same precedence as in Object, so each key comes
// once. The entries are in the order of their keys, as QMap keeps them.
UserDefaultsValue::Entries UserDefaultsStore::Representation() const
{
    QMap<QString, UserDefaultsValue> all = mRegistered;
    for (auto it = mValues.cbegin(); it != mValues.cend(); ++it) {
        all.insert(it.key(), it.value());
    }
    UserDefaultsValue::Entries entries;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        entries.emplace_back(it.key(), it.value());
    }
    return entries;
}

// The one form used both for measuring and for saving, so that a size found to fit is the size
// written.
QByteArray UserDefaultsStore::Serialize(const QMap<QString, UserDefaultsValue>& values)
{
    return UserDefaultsToJson(values);
}

// The strict reading: one value that cannot be read fails the whole document, where the load keeps
// the others.
std::optional<QMap<QString, UserDefaultsValue>> UserDefaultsStore::Deserialize(const QByteArray& bytes, QString* error)
{
    return UserDefaultsFromJson(bytes, error);
}

// ---------------------------------------------------------------- typed reads

namespace {

using K = UserDefaultsValue::Kind;

// The number a value stands for, or nullopt for kinds that have none and for text that is no
// number. Integers beyond 2^53 may be rounded on the way to double, which is why IntegerForKey
// reads them itself first.
std::optional<double> NumberOf(const UserDefaultsValue& v)
{
    switch (v.ValueKind()) {
    case K::Boolean: return v.BooleanValue() ? 1.0 : 0.0;
    case K::Integer: return static_cast<double>(v.IntegerValue());
    case K::Unsigned: return static_cast<double>(v.UnsignedValue());
    case K::Real: return v.RealValue();
    case K::String: {
        bool ok = false;
        // The whole text must be a number once the blanks around it are gone: " 12.5 " gives 12.5,
        // "12px" gives nothing. The decimal sign is a point whatever the user's locale.
        const double d = v.Text().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

} // namespace

bool UserDefaultsStore::BoolForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return false;
    }
    if (v->ValueKind() == K::String) {
        const QString t = v->Text().trimmed();
        // These words are tested first because they are no numbers. Other text goes by its number:
        // "2" is true, "0" is false, and "no" or "false" has none and so is false.
        if (t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    const auto n = NumberOf(*v);
    return n && *n != 0;
}

std::int64_t UserDefaultsStore::IntegerForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return 0;
    }
    switch (v->ValueKind()) {
    case K::Integer:
    case K::Unsigned: return v->IntegerValue();
    case K::String: {
        bool ok = false;
        // Read as an integer first, so that long digits stay exact: "9007199254740993" would come
        // back ending in 2 by way of a double. Text such as "3.7" fails here and goes on to
        // NumberOf, which gives 3 in the end.
        const qlonglong n = v->Text().trimmed().toLongLong(&ok);
        if (ok) {
            return n;
        }
        break;
    }
    default: break;
    }
    const auto d = NumberOf(*v);
    // Casting NaN, or a double out of range, to an integer is undefined in C++, so both are dealt
    // with before the cast.
    if (!d || std::isnan(*d)) {
        return 0;
    }
    // As a double this constant is 2^63, one more than the largest integer, so the test must
    // include equality. The next double below it fits.
    if (*d >= 9223372036854775807.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (*d <= -9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // The cast drops the fraction toward zero: 3.7 gives 3 and -3.7 gives -3.
    return static_cast<std::int64_t>(*d);
}

double UserDefaultsStore::DoubleForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return 0;
    }
    return NumberOf(*v).value_or(0.0);
}

float UserDefaultsStore::FloatForKey(const QString& key) const
{
    return static_cast<float>(DoubleForKey(key));
}

QString UserDefaultsStore::StringForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v) {
        return {};
    }
    switch (v->ValueKind()) {
    case K::String:
    case K::URL: return v->Text();
    case K::Integer: return QString::number(v->IntegerValue());
    case K::Unsigned: return QString::number(v->UnsignedValue());
    // The fewest digits that read back as the same double: 0.1 gives "0.1", not a long tail of
    // digits.
    case K::Real: return QString::number(v->RealValue(), 'g', QLocale::FloatingPointShortest);
    // Booleans, data and the containers among others have no text form here, and read as empty,
    // just as a missing key does.
    default: return {};
    }
}

// Takes the Data kind alone, with no conversion from text. Nullopt keeps a missing key or another
// kind apart from data that is empty.
std::optional<QByteArray> UserDefaultsStore::DataForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Data) {
        return std::nullopt;
    }
    return v->Bytes();
}

// Plain text is accepted as well and returned as it stands, with no test that it forms a URL.
std::optional<QString> UserDefaultsStore::URLForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || (v->ValueKind() != K::URL && v->ValueKind() != K::String)) {
        return std::nullopt;
    }
    return v->Text();
}

// Stricter than URLForKey: a text or URL under the key is not taken for a file.
std::optional<QString> UserDefaultsStore::FileForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::File) {
        return std::nullopt;
    }
    return v->Text();
}

std::optional<std::vector<UserDefaultsValue>> UserDefaultsStore::ArrayForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Array) {
        return std::nullopt;
    }
    return v->Elements();
}

// All or nothing: one element that is neither text nor URL, such as the 1 in ["a", 1], gives
// nullopt for the whole array. An empty array gives an empty list.
std::optional<std::vector<QString>> UserDefaultsStore::StringArrayForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Array) {
        return std::nullopt;
    }
    std::vector<QString> texts;
    for (const auto& e : v->Elements()) {
        if (e.ValueKind() != K::String && e.ValueKind() != K::URL) {
            return std::nullopt;
        }
        texts.push_back(e.Text());
    }
    return texts;
}

// Nullopt for a missing key or another kind; an empty dictionary gives empty entries.
std::optional<UserDefaultsValue::Entries> UserDefaultsStore::DictionaryForKey(const QString& key) const
{
    const auto v = Object(key);
    if (!v || v->ValueKind() != K::Dictionary) {
        return std::nullopt;
    }
    return v->DictionaryEntries();
}

} // namespace Platform
