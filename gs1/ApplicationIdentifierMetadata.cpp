/*
 * Answers questions about GS1 application identifiers (AIs) from two stored documents, one of
 * records and one of patterns. The static functions of the record class hand their work to one
 * process-wide table, and the table's queries load both documents on first need, under a lock. A
 * query about a data field then goes to the AI's record, which works out its lengths and kind of
 * content from its format text the first time one of them is read. Where there is no record, or
 * reading it throws, fixed answers take over, so a table that failed to load still gives replies.
 */
#include "gs1/ApplicationIdentifierMetadata.h"

#include "engine/StringParsing.h"
#include "gs1/DataFieldComponent.h"
#include "gs1/GS1Tables.h"
#include "platform/DataTable.h"
#include "platform/Errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QThreadPool>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace Zephral {

namespace {

// A key that is present with a JSON null passes; only an absent key throws.
QJsonValue Required(const QJsonObject& record, const QString& key)
{
    const auto it = record.constFind(key);
    if (it == record.constEnd()) {
        throw Platform::KeyNotFoundException(QStringLiteral("The record lacks the key \"%1\".").arg(key));
    }
    return *it;
}

QString Text(const QJsonValue& value)
{
    // QJsonValue::toString gives an empty text for anything but a string, so other values go
    // through QVariant: the number 400 becomes "400", while null and an absent value become empty.
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// A range "first" to "last" stands for every text of their number of digits between them.
struct LegacyRow {
    const char* first;
    const char* last;
    std::int64_t value;
};

bool InRow(const QString& ai, const LegacyRow& row)
{
    // The width comes from the first bound, so both bounds of a row must have the same number of
    // digits.
    const auto width = static_cast<qsizetype>(std::strlen(row.first));
    if (ai.size() != width || !StringParsing::IsDigits(ai)) {
        return false;
    }
    // Among digit texts of equal width, text order is numeric order, so no conversion is needed.
    // For the row "230" to "239", "235" lies inside, while "23" has already been turned away by
    // its width.
    return ai >= QLatin1String(row.first) && ai <= QLatin1String(row.last);
}

// Four digits whose first two lie from 31 to 36: the measure AIs.
bool IsMeasureAI(const QString& ai)
{
    if (ai.size() != 4 || !StringParsing::IsDigits(ai)) {
        return false;
    }
    // Two digits always convert, so toInt cannot fail here: "3102" gives 31 and passes, "3700"
    // gives 37 and does not.
    const int head = ai.left(2).toInt();
    return head >= 31 && head <= 36;
}

// Rows are tried in order and the first that holds the AI decides. Only when none does is the AI
// tested as a measure, so a row would override the measure value for the AIs it covers. N is
// deduced from the array, so rows can be added without keeping a count.
template <std::size_t N>
std::int64_t LegacyValue(const QString& ai, const LegacyRow (&rows)[N], std::int64_t measure, std::int64_t other)
{
    for (const LegacyRow& row : rows) {
        if (InRow(ai, row)) {
            return row.value;
        }
    }
    return IsMeasureAI(ai) ? measure : other;
}

// A member the table fills on loading, read once it is loaded.
QString Loaded(ApplicationIdentifierTable& table, const QString& member)
{
    // The member arrives by reference and is copied only at the return, after loading. Taken by
    // value, it would be copied before Load ran, and the first call would return an empty text.
    table.Load();
    return member;
}

// What the AI's record says, or the fallback's answer when there is no
// record or reading it fails.
template <typename Read, typename Fallback>
auto FromRecord(ApplicationIdentifierTable& table, const QString& ai, Read read, Fallback fallback)
    -> decltype(fallback())
{
    // Lookup loads the table if need be. The local shared pointer keeps the record alive during
    // the read, and std::invoke lets the read be either a member function or a lambda taking the
    // record.
    try {
        if (const auto record = table.Lookup(ai)) {
            return std::invoke(read, *record);
        }
    } catch (const std::exception&) {
    }
    // This stands outside the try block, so an exception from the fallback itself reaches the
    // caller. The fallback also sets the return type, to which the record's answer is converted.
    return fallback();
}

} // namespace

// ---------------------------------------------------------------------------
// Records

ApplicationIdentifierMetadata::ApplicationIdentifierMetadata(const QJsonObject& record)
{
    const QString ai = Text(Required(record, QStringLiteral("AI")));
    const QString description = Text(Required(record, QStringLiteral("Description")));
    const QString format = Text(Required(record, QStringLiteral("Format")));
    const QString dataTitle = Text(Required(record, QStringLiteral("Data Title")));
    // A JSON boolean is taken as it is. A string follows QVariant's rule: empty, "0" and "false"
    // in any letter case give false, and every other text gives true.
    const bool fnc1 = Required(record, QStringLiteral("FNC1")).toVariant().toBool();
    const QString regEx = Text(Required(record, QStringLiteral("RegEx")));
    const QString notes = Text(Required(record, QStringLiteral("Notes")));
    *this = ApplicationIdentifierMetadata(ai, description, format, dataTitle, fnc1, regEx, notes);
    // This has to follow the assignment above, which replaces the whole object and would clear
    // checks set earlier. A record without the key gets an empty text.
    mChecks = Text(record.value(QStringLiteral("Checks")));
}

ApplicationIdentifierMetadata::ApplicationIdentifierMetadata(QString ai, QString description, QString format,
                                                             QString dataTitle, bool fnc1Required, QString regEx,
                                                             QString notes)
    : mAI(std::move(ai)), mDataTitle(std::move(dataTitle)), mDescription(std::move(description)),
      mFNC1Required(fnc1Required), mFormat(std::move(format)), mNotes(std::move(notes)),
      mRegExExpression(std::move(regEx))
{
}

// Parses the format text once and keeps the results in mutable members, so that const getters can
// call it. Each getter calls this before it reads its member.
void ApplicationIdentifierMetadata::ComputeDerivedProperties() const
{
    // The built-in table's records are shared by every thread that draws a
    // GS1 symbol; their derived properties are made once, under one lock.
    static std::mutex computing;
    // The lock is static, so different records also wait for each other here. The getters read
    // their members after it is released, which works because nothing writes them again once the
    // flag is set.
    const std::lock_guard lock(computing);
    if (mComputedDerivedProperties) {
        return;
    }
    // If parsing throws, the flag stays false and the next read tries again; a question asked
    // through the table is then answered by its fallback.
    auto components = DataFieldComponent::ComponentsFromString(mFormat);
    if (!components.empty()) {
        components.erase(components.begin()); // the AI's own digits
    }
    // With no component left after the AI's own, these starting values stand: fixed length,
    // numeric, and both lengths 0.
    bool fixed = true;
    bool numeric = true;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    QStringList descriptions;
    // An optional component adds to the maximum but not to the minimum, and ends the fixed length.
    // A mandatory component of exactly 13 characters followed by an optional one of 1 to 17 gives
    // a minimum of 13, a maximum of 30 and no fixed length.
    for (const auto& component : components) {
        descriptions << component->DisplayDescription();
        if (fixed) {
            fixed = !component->IsOptional() && component->FixedLength();
        }
        // One component of another type makes the whole field non-numeric, even when that
        // component is optional.
        if (numeric) {
            numeric = component->Type() == DataFieldComponent::Types::Numeric;
        }
        if (!component->IsOptional()) {
            minimum += component->MinimumLength();
        }
        maximum += component->MaximumLength();
    }
    // Members are written only after the whole format has been read, and the flag last, so a
    // failure in the loop leaves no half-made result marked as computed.
    mDisplayFormatDescription = descriptions.join(QStringLiteral(", "));
    mFixedLength = fixed;
    mIsNumeric = numeric;
    mMinimumFieldLength = minimum;
    mMaximumFieldLength = maximum;
    mComputedDerivedProperties = true;
}

QString ApplicationIdentifierMetadata::DisplayFormatDescription() const
{
    ComputeDerivedProperties();
    return mDisplayFormatDescription;
}

bool ApplicationIdentifierMetadata::FixedLength() const
{
    ComputeDerivedProperties();
    return mFixedLength;
}

bool ApplicationIdentifierMetadata::IsNumeric() const
{
    ComputeDerivedProperties();
    return mIsNumeric;
}

std::int64_t ApplicationIdentifierMetadata::MaximumFieldLength() const
{
    ComputeDerivedProperties();
    return mMaximumFieldLength;
}

std::int64_t ApplicationIdentifierMetadata::MinimumFieldLength() const
{
    ComputeDerivedProperties();
    return mMinimumFieldLength;
}

bool ApplicationIdentifierMetadata::MatchesElementString(const QString& elementString) const
{
    try {
        // The group keeps alternatives inside the anchors: for AI "10" and the expression "A|B",
        // the ungrouped pattern would accept any text that ends in B. The end anchor \z, unlike $,
        // also refuses a trailing line break.
        const QRegularExpression expression(QStringLiteral("\\A") + mAI + QStringLiteral("(?:") + mRegExExpression +
                                                QStringLiteral(")\\z"),
                                            QRegularExpression::CaseInsensitiveOption);
        // QRegularExpression does not throw on a malformed pattern but reports it here.
        if (!expression.isValid()) {
            return false;
        }
        return expression.match(elementString).hasMatch();
    } catch (const std::exception&) {
        return false;
    }
}

bool ApplicationIdentifierMetadata::MatchesDataField(const QString& data) const
{
    // The AI is put in front because the pattern covers the whole element string: for AI "10", the
    // data "ABC" is tested as "10ABC".
    return MatchesElementString(mAI + data);
}

// ---------------------------------------------------------------------------
// The built-in table

void ApplicationIdentifierMetadata::Load()
{
    ApplicationIdentifierTable::BuiltIn().Load();
}

void ApplicationIdentifierMetadata::LoadInBackground()
{
    ApplicationIdentifierTable& table = ApplicationIdentifierTable::BuiltIn();
    // The task may outlive this call; the reference it captures stays valid because the table is a
    // static object. Nothing is reported back to the caller.
    QThreadPool::globalInstance()->start([&table] { table.Load(); });
}

std::shared_ptr<ApplicationIdentifierMetadata> ApplicationIdentifierMetadata::Lookup(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().Lookup(ai);
}

bool ApplicationIdentifierMetadata::HasMetadata(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().HasMetadata(ai);
}

QString ApplicationIdentifierMetadata::RegExApplicationIdentifierFormatted()
{
    return ApplicationIdentifierTable::BuiltIn().RegExApplicationIdentifierFormatted();
}

QString ApplicationIdentifierMetadata::RegExApplicationIdentifierRaw()
{
    return ApplicationIdentifierTable::BuiltIn().RegExApplicationIdentifierRaw();
}

QString ApplicationIdentifierMetadata::RegExElementStringFormatted()
{
    return ApplicationIdentifierTable::BuiltIn().RegExElementStringFormatted();
}

QString ApplicationIdentifierMetadata::RegExElementStringRaw()
{
    return ApplicationIdentifierTable::BuiltIn().RegExElementStringRaw();
}

bool ApplicationIdentifierMetadata::DataFixedLength(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().DataFixedLength(ai);
}

bool ApplicationIdentifierMetadata::DataMatchesFormat(const QString& ai, const QString& data)
{
    return ApplicationIdentifierTable::BuiltIn().DataMatchesFormat(ai, data);
}

std::int64_t ApplicationIdentifierMetadata::DataMaximumLength(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().DataMaximumLength(ai);
}

std::int64_t ApplicationIdentifierMetadata::DataMinimumLength(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().DataMinimumLength(ai);
}

bool ApplicationIdentifierMetadata::DataMustBeNumeric(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().DataMustBeNumeric(ai);
}

bool ApplicationIdentifierMetadata::DataRequiresFNC1Delimiter(const QString& ai)
{
    return ApplicationIdentifierTable::BuiltIn().DataRequiresFNC1Delimiter(ai);
}

// ---------------------------------------------------------------------------
// Tables

ApplicationIdentifierTable::ApplicationIdentifierTable(QByteArray storedTable, QByteArray storedPatterns,
                                                       QByteArray key)
    : mStoredTable(std::move(storedTable)), mStoredPatterns(std::move(storedPatterns)), mKey(std::move(key))
{
}

ApplicationIdentifierTable& ApplicationIdentifierTable::BuiltIn()
{
    // Constructed on the first call, once even if several threads arrive together. This only
    // stores the packed documents; they are unpacked by Load.
    static ApplicationIdentifierTable table(QByteArray(GS1Tables::ApplicationIdentifierTable),
                                            QByteArray(GS1Tables::PatternTable), Platform::DataTable::BuiltInKey());
    return table;
}

void ApplicationIdentifierTable::Load()
{
    // Held while both documents are read, so neither loader may call Lookup or another query:
    // these call Load, and locking this non-recursive mutex again on the same thread would
    // deadlock.
    const std::lock_guard lock(mLoading);
    if (mDictionary) {
        return;
    }
    // The empty dictionary also serves as the result when the records cannot be read, so queries
    // may dereference it after Load without a check.
    mDictionary.emplace(); // from here on every call returns at once
    // The two documents fail independently: when the records are not loaded, the patterns are
    // still read, and the other way round.
    LoadRecords();
    LoadPatterns();
}

void ApplicationIdentifierTable::LoadRecords()
{
    const QString name = QStringLiteral("\"application identifiers\"");
    QJsonDocument document;
    try {
        document = Platform::DataTable::UnpackJson(name, mStoredTable, kTableLimit, mKey);
    } catch (const std::exception&) {
        return; // logged by the unpacker
    }
    try {
        if (!document.isArray()) {
            // Thrown only to reach the handlers below, which log it in the same way as a faulty
            // record.
            throw Platform::UnsupportedFormatException(QStringLiteral("the document is not an array."));
        }
        // Records are gathered aside and moved in after the loop, so an exception from one of them
        // leaves the dictionary empty rather than partly filled.
        Dictionary records;
        const QJsonArray entries = document.array();
        for (const QJsonValue& entry : entries) {
            // An entry that is not an object is skipped without failing the table, unlike an
            // object that lacks a required key.
            if (!entry.isObject()) {
                continue;
            }
            auto record = std::make_shared<ApplicationIdentifierMetadata>(entry.toObject());
            // When two records carry the same AI, the later one replaces the earlier.
            records.insert(record->AI(), record);
        }
        mDictionary = std::move(records);
    } catch (const Platform::RuntimeException& e) {
        qCWarning(lcDataTable).noquote() << "Data table" << name << "not loaded:" << e.Message();
    } catch (const std::exception& e) {
        qCWarning(lcDataTable).noquote() << "Data table" << name << "not loaded:" << e.what();
    }
}

void ApplicationIdentifierTable::LoadPatterns()
{
    const QString name = QStringLiteral("\"application identifier patterns\"");
    QJsonDocument document;
    try {
        document = Platform::DataTable::UnpackJson(name, mStoredPatterns, kPatternLimit, mKey);
    } catch (const std::exception&) {
        return; // logged by the unpacker
    }
    // Without this test a document of another kind would go unnoticed, since object() would return
    // an empty object and all four patterns would be empty with nothing logged.
    if (!document.isObject()) {
        qCWarning(lcDataTable).noquote() << "Data table" << name << "not loaded: the document is not an object.";
        return;
    }
    const QJsonObject patterns = document.object();
    // A pattern whose key is absent becomes an empty text, without a log entry.
    mRegExApplicationIdentifierFormatted = Text(patterns.value(QStringLiteral("Application Identifier Formatted")));
    mRegExApplicationIdentifierRaw = Text(patterns.value(QStringLiteral("Application Identifier Raw")));
    mRegExElementStringFormatted = Text(patterns.value(QStringLiteral("Element String Formatted")));
    mRegExElementStringRaw = Text(patterns.value(QStringLiteral("Element String Raw")));
}

std::shared_ptr<ApplicationIdentifierMetadata> ApplicationIdentifierTable::Lookup(const QString& ai)
{
    Load();
    // Gives a null pointer for an unknown AI, which callers must test. The dictionary is read
    // without the lock because it no longer changes once Load has returned.
    return mDictionary->value(ai);
}

bool ApplicationIdentifierTable::HasMetadata(const QString& ai)
{
    Load();
    return mDictionary->contains(ai);
}

QString ApplicationIdentifierTable::RegExApplicationIdentifierFormatted()
{
    return Loaded(*this, mRegExApplicationIdentifierFormatted);
}

QString ApplicationIdentifierTable::RegExApplicationIdentifierRaw()
{
    return Loaded(*this, mRegExApplicationIdentifierRaw);
}

QString ApplicationIdentifierTable::RegExElementStringFormatted()
{
    return Loaded(*this, mRegExElementStringFormatted);
}

QString ApplicationIdentifierTable::RegExElementStringRaw()
{
    return Loaded(*this, mRegExElementStringRaw);
}

bool ApplicationIdentifierTable::DataFixedLength(const QString& ai)
{
    // An AI without a usable record counts as variable in length.
    return FromRecord(*this, ai, &ApplicationIdentifierMetadata::FixedLength, [] { return false; });
}

bool ApplicationIdentifierTable::DataMatchesFormat(const QString& ai, const QString& data)
{
    // The lambda is needed to join the AI and its data into one element string. Without a usable
    // record there is no pattern to test against, so the answer is false.
    return FromRecord(
        *this, ai, [&](const ApplicationIdentifierMetadata& record) { return record.MatchesElementString(ai + data); },
        [] { return false; });
}

std::int64_t ApplicationIdentifierTable::DataMaximumLength(const QString& ai)
{
    return FromRecord(*this, ai, &ApplicationIdentifierMetadata::MaximumFieldLength,
                      [&] { return DataMaximumLengthLegacy(ai); });
}

std::int64_t ApplicationIdentifierTable::DataMinimumLength(const QString& ai)
{
    return FromRecord(*this, ai, &ApplicationIdentifierMetadata::MinimumFieldLength,
                      [&] { return DataMinimumLengthLegacy(ai); });
}

bool ApplicationIdentifierTable::DataMustBeNumeric(const QString& ai)
{
    return FromRecord(*this, ai, &ApplicationIdentifierMetadata::IsNumeric,
                      [&] { return DataMustBeNumericLegacy(ai); });
}

bool ApplicationIdentifierTable::DataRequiresFNC1Delimiter(const QString& ai)
{
    // An AI without a usable record is taken to need the delimiter, in line with its length
    // counting as variable.
    return FromRecord(*this, ai, &ApplicationIdentifierMetadata::FNC1Required, [] { return true; });
}

std::int64_t ApplicationIdentifierTable::DataMaximumLengthLegacy(const QString& ai)
{
    static const LegacyRow rows[] = {
        {"00", "00", 18},     {"01", "02", 14},     {"10", "10", 20},     {"11", "19", 6},      {"20", "20", 2},
        {"21", "21", 20},     {"22", "22", 29},     {"230", "239", 19},   {"240", "241", 30},   {"242", "242", 6},
        {"250", "251", 30},   {"253", "253", 30},   {"254", "254", 20},   {"30", "30", 8},      {"37", "37", 8},
        {"3900", "3909", 15}, {"3910", "3919", 18}, {"3920", "3929", 15}, {"3930", "3939", 18}, {"400", "401", 30},
        {"403", "403", 30},   {"402", "402", 17},   {"410", "419", 13},   {"420", "420", 20},   {"421", "421", 12},
        {"422", "422", 3},    {"423", "423", 15},   {"424", "426", 3},    {"7001", "7001", 13}, {"7002", "7002", 30},
        {"7003", "7003", 10}, {"8001", "8001", 14}, {"8002", "8002", 20}, {"8003", "8004", 30}, {"8005", "8005", 6},
        {"8006", "8006", 18}, {"8007", "8007", 30}, {"8008", "8008", 12}, {"8018", "8018", 18}, {"8020", "8020", 25},
        {"8100", "8100", 6},  {"8101", "8101", 10}, {"8102", "8102", 2},  {"90", "99", 30},
    };
    // Measure AIs give 6 and other AIs outside the rows give 0. So "235" finds the row "230" to
    // "239" and gives 19, "3103" finds no row and gives 6, and "9000" gives 0, since the row "90"
    // to "99" holds two-digit AIs only.
    return LegacyValue(ai, rows, 6, 0);
}

std::int64_t ApplicationIdentifierTable::DataMinimumLengthLegacy(const QString& ai)
{
    static const LegacyRow rows[] = {
        {"00", "00", 18},     {"01", "02", 14},     {"11", "19", 6},      {"20", "20", 2},      {"253", "253", 14},
        {"3910", "3919", 4},  {"3930", "3939", 4},  {"402", "402", 17},   {"410", "419", 13},   {"421", "421", 4},
        {"422", "422", 3},    {"423", "423", 4},    {"424", "426", 3},    {"7001", "7001", 13}, {"7003", "7003", 10},
        {"8001", "8001", 14}, {"8003", "8003", 15}, {"8005", "8005", 6},  {"8006", "8006", 18}, {"8008", "8008", 9},
        {"8018", "8018", 18}, {"8100", "8100", 6},  {"8101", "8101", 10}, {"8102", "8102", 2},
    };
    // An AI outside the rows needs at least one character unless it is a measure: "10" gives 1,
    // "3103" gives 6, and "3912" gives 4 from its row.
    return LegacyValue(ai, rows, 6, 1);
}

bool ApplicationIdentifierTable::DataMustBeNumericLegacy(const QString& ai)
{
    // Built once, on the first call. AIs are compared as exact texts, so leading zeros count: "01"
    // is in the list, "1" is not.
    static const QStringList numeric = [] {
        QStringList list = {
            QStringLiteral("00"),   QStringLiteral("01"),   QStringLiteral("02"),   QStringLiteral("20"),
            QStringLiteral("242"),  QStringLiteral("253"),  QStringLiteral("30"),   QStringLiteral("37"),
            QStringLiteral("402"),  QStringLiteral("422"),  QStringLiteral("423"),  QStringLiteral("424"),
            QStringLiteral("425"),  QStringLiteral("426"),  QStringLiteral("7001"), QStringLiteral("7003"),
            QStringLiteral("8001"), QStringLiteral("8005"), QStringLiteral("8006"), QStringLiteral("8008"),
            QStringLiteral("8018"), QStringLiteral("8100"), QStringLiteral("8101"), QStringLiteral("8102")};
        for (int n = 11; n <= 19; ++n) list << QString::number(n);
        for (int n = 410; n <= 419; ++n) list << QString::number(n);
        // The same AIs that IsMeasureAI accepts, 3100 to 3699; a change to one range must be made
        // in the other too.
        for (int n = 3100; n <= 3699; ++n) list << QString::number(n);
        return list;
    }();
    return numeric.contains(ai);
}

} // namespace Zephral
