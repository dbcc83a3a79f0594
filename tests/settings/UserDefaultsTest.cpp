// The user-defaults store: conversions between kinds, forgiving getters,
// registered defaults, and how it reaches its file.
#include "SettingsTestSupport.h"

#include "platform/MessageText.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>

// Stored values in test failures, as the store writes them.
inline void PrintTo(const QMap<QString, Platform::UserDefaultsValue>& values, std::ostream* os)
{
    *os << Platform::UserDefaultsStore::Serialize(values).toStdString();
}

using namespace Defaults;
using SettingsTest::CountingBacking;
using SettingsTest::TemporaryConfig;

namespace {

class UserDefaults : public ::testing::Test {
protected:
    TemporaryConfig config{3 * Platform::UserDefaultsFile::MaxBytes};
    std::shared_ptr<CountingBacking> backing = std::make_shared<CountingBacking>(config.StoreFile());
    std::shared_ptr<Platform::UserDefaultsStore> kit = std::make_shared<Platform::UserDefaultsStore>(backing);
    std::unique_ptr<NSUserDefaults> store = std::make_unique<NSUserDefaults>(kit);

    QByteArray FileContent() const
    {
        QFile f(config.StoreFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(UserDefaults, IntegerKindsShareOneStoredIntegerAndKeepItsBits)
{
    enum Kind { Int32, UInt32, Int64, Integer, UInt64, UInteger };
    struct Case {
        Kind writeAs;
        std::uint64_t bits; // the written value's 64 bits
        Kind readAs;
        std::uint64_t expected; // the read value's 64 bits
    };
    const Case cases[] = {
        {Int64, (1ull << 32) + 5, Int32, 5},
        {Int64, (1ull << 32) + 5, UInt32, 5},
        {Int64, 1ull << 31, Int32, static_cast<std::uint64_t>(std::int64_t{-2147483648})},
        {Int32, static_cast<std::uint64_t>(-1), UInt32, 4294967295u},
        {Int32, static_cast<std::uint64_t>(-1), Int64, static_cast<std::uint64_t>(-1)},
        {UInt32, 4294967295u, Int64, 4294967295u},
        {UInt64, ~0ull, UInteger, ~0ull},
        {UInt64, ~0ull, Integer, static_cast<std::uint64_t>(-1)},
        {Integer, 9007199254740993u, Int64, 9007199254740993u},
        {Int64, static_cast<std::uint64_t>(-42), Integer, static_cast<std::uint64_t>(-42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.writeAs << " read " << c.readAs << " bits " << c.bits);
        const QString key = QStringLiteral("n");
        switch (c.writeAs) {
        case Int32: store->SetInt32Value(key, static_cast<std::int32_t>(c.bits)); break;
        case UInt32: store->SetUInt32Value(key, static_cast<std::uint32_t>(c.bits)); break;
        case Int64: store->SetInt64Value(key, static_cast<std::int64_t>(c.bits)); break;
        case Integer: store->SetIntegerValue(key, static_cast<std::int64_t>(c.bits)); break;
        case UInt64: store->SetUInt64Value(key, c.bits); break;
        case UInteger: store->SetUIntegerValue(key, c.bits); break;
        }
        std::uint64_t read = 0;
        switch (c.readAs) {
        case Int32: read = static_cast<std::uint64_t>(static_cast<std::int64_t>(store->Int32Value(key))); break;
        case UInt32: read = store->UInt32Value(key); break;
        case Int64: read = static_cast<std::uint64_t>(store->Int64Value(key)); break;
        case Integer: read = static_cast<std::uint64_t>(store->IntegerValue(key)); break;
        case UInt64: read = store->UInt64Value(key); break;
        case UInteger: read = store->UIntegerValue(key); break;
        }
        EXPECT_EQ(read, c.expected);
    }
}

TEST_F(UserDefaults, ColoursAndAmountsReadAsZeroWhenTheTextIsNoneOfThem)
{
    store->SetStringValue(QStringLiteral("text"), QStringLiteral("blue"));
    store->SetStringValue(QStringLiteral("hex"), QStringLiteral("&h00FF8000"));
    store->SetColorValue(QStringLiteral("colour"), Color::RGB(255, 128, 0));
    store->SetCurrencyValue(QStringLiteral("amount"), Currency::FromString(QStringLiteral("19.99")));

    for (const char* key : {"missing", "text"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->ColorValue(QString::fromLatin1(key)).packed, 0u);
        EXPECT_EQ(store->CurrencyValue(QString::fromLatin1(key)).tenThousandths, 0);
    }
    EXPECT_EQ(store->ColorValue(QStringLiteral("hex")), Color::RGB(255, 128, 0));
    EXPECT_EQ(store->StringValue(QStringLiteral("colour")), QStringLiteral("&h00FF8000"));
    EXPECT_EQ(store->StringValue(QStringLiteral("amount")), QStringLiteral("19.99"));
    EXPECT_EQ(store->CurrencyValue(QStringLiteral("amount")).tenThousandths, 199900);
}

TEST_F(UserDefaults, CollectionsAreStoredAsArraysOfTheirValues)
{
    EXPECT_TRUE(store->CollectionValue(QStringLiteral("missing")));
    EXPECT_EQ(store->CollectionValue(QStringLiteral("missing"))->Count(), 0);

    auto c = std::make_shared<Collection>();
    c->Add(Variant("a"), QStringLiteral("k1"));
    c->Add(Variant(std::int64_t{2}), QStringLiteral("k2"));
    store->SetCollectionValue(QStringLiteral("c"), c);
    auto back = store->CollectionValue(QStringLiteral("c"));
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Item(1).ToString(), QStringLiteral("a"));
    EXPECT_EQ(back->Key(1), QString());
    EXPECT_EQ(back->Key(2), QString());
    auto asArray = store->VariantArrayValue(QStringLiteral("c"));
    ASSERT_EQ(asArray->size(), 2u);
    EXPECT_EQ((*asArray)[1].ToInt64(), 2);

    EXPECT_THROW(store->SetCollectionValue(QStringLiteral("c"), nullptr), Platform::NilObjectException);
    EXPECT_EQ(store->CollectionValue(QStringLiteral("c"))->Count(), 2);
}

TEST_F(UserDefaults, AValueTheStoreCannotHoldIsAnUnsupportedFormat)
{
    auto collection = std::make_shared<Collection>();
    store->SetStringValue(QStringLiteral("v"), QStringLiteral("before"));
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        try {
            if (variant == 0) {
                store->SetVariantValue(QStringLiteral("v"), Variant(collection));
            } else {
                store->SetVariantArrayValue(QStringLiteral("v"), MakeArray<Variant>({Variant(1), Variant(collection)}));
            }
            ADD_FAILURE() << "no failure";
        } catch (const Platform::UnsupportedFormatException& e) {
            EXPECT_EQ(e.ErrorNumber(), Platform::UserDefaultsException::UnsupportedValue);
            EXPECT_FALSE(e.Message().isEmpty());
        }
        EXPECT_EQ(store->StringValue(QStringLiteral("v")), QStringLiteral("before"));
    }
}

TEST_F(UserDefaults, ArrayGettersOfMissingKeysAndRejectedElements)
{
    const QString missing = QStringLiteral("missing");
    EXPECT_TRUE(store->BooleanArrayValue(missing) && store->BooleanArrayValue(missing)->empty());
    EXPECT_TRUE(store->UInt64ArrayValue(missing) && store->UInt64ArrayValue(missing)->empty());
    EXPECT_TRUE(store->ColorArrayValue(missing) && store->ColorArrayValue(missing)->empty());
    EXPECT_TRUE(store->FileArrayValue(missing) && store->FileArrayValue(missing)->empty());
    EXPECT_FALSE(store->VariantArrayValue(missing));
    EXPECT_FALSE(store->StringArrayValue(missing));
    EXPECT_FALSE(store->URLArrayValue(missing));

    // The third element does not convert: the first two come back.
    store->SetVariantArrayValue(QStringLiteral("mixed"),
                                MakeArray<Variant>({Variant(1), Variant("2"), Variant("three"), Variant(4)}));
    EXPECT_EQ(*store->Int32ArrayValue(QStringLiteral("mixed")), (Array<std::int32_t>{1, 2}));
    EXPECT_EQ(*store->DoubleArrayValue(QStringLiteral("mixed")), (Array<double>{1, 2}));

    // Nil stores an empty array: the key remains.
    store->SetDoubleArrayValue(QStringLiteral("nil"), nullptr);
    EXPECT_TRUE(store->DictionaryRepresentation()->HasKey(QStringLiteral("nil")));
    EXPECT_TRUE(store->DoubleArrayValue(QStringLiteral("nil"))->empty());

    store->SetInt64ArrayValue(QStringLiteral("i"), MakeArray<std::int64_t>({-1, 5}));
    EXPECT_EQ(*store->IntegerArrayValue(QStringLiteral("i")), (Array<std::int64_t>{-1, 5}));
    store->SetUIntegerArrayValue(QStringLiteral("u"), MakeArray<std::uint64_t>({~0ull}));
    EXPECT_EQ(*store->UInt64ArrayValue(QStringLiteral("u")), (Array<std::uint64_t>{~0ull}));
    store->SetURLArrayValue(QStringLiteral("s"), MakeArray<QString>({QStringLiteral("x")}));
    EXPECT_EQ(*store->StringArrayValue(QStringLiteral("s")), (Array<QString>{QStringLiteral("x")}));
}

TEST_F(UserDefaults, ColourDateAndFileArraysSkipOrStopAtBadElements)
{
    const QString red = Color::RGB(255, 0, 0).ToString();
    store->SetVariantArrayValue(QStringLiteral("colours"),
                                MakeArray<Variant>({Variant(red), Variant("red"), Variant(red)}));
    EXPECT_EQ(*store->ColorArrayValue(QStringLiteral("colours")), (Array<Color>{Color::RGB(255, 0, 0)}));
    store->SetVariantArrayValue(QStringLiteral("numbers"), MakeArray<Variant>({Variant(1), Variant(2)}));
    EXPECT_TRUE(store->ColorArrayValue(QStringLiteral("numbers"))->empty());

    auto date = std::make_shared<Date>(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    store->SetVariantArrayValue(
        QStringLiteral("dates"),
        MakeArray<Variant>({Variant(date), Variant(""), Variant("not a date"), Variant("2021-01-02 03:04:05")}));
    auto dates = store->DateArrayValue(QStringLiteral("dates"));
    ASSERT_EQ(dates->size(), 2u);
    EXPECT_EQ((*dates)[0]->SQLDateTime(), QStringLiteral("2020-05-06 07:08:09"));
    EXPECT_EQ((*dates)[1]->SQLDateTime(), QStringLiteral("2021-01-02 03:04:05"));
    auto moments = store->DateTimeArrayValue(QStringLiteral("dates"));
    ASSERT_EQ(moments->size(), 2u);

    // A nil date goes to the store as a nil element.
    store->SetDateArrayValue(QStringLiteral("withNil"), MakeArray<DateRef>({date, nullptr}));
    auto raw = store->VariantArrayValue(QStringLiteral("withNil"));
    ASSERT_EQ(raw->size(), 2u);
    EXPECT_TRUE((*raw)[1].IsNil());

    const QString existing = config.Path() + QStringLiteral("/existing.txt");
    QFile(existing).open(QIODevice::WriteOnly);
    const QString saved = QString::fromLatin1(FolderItem(existing).SaveInfo().toBase64());
    const QString stale = QStringLiteral("bm90IHNhdmVkIGluZm8=");
    store->SetVariantArrayValue(QStringLiteral("files"),
                                MakeArray<Variant>({Variant(saved), Variant(3), Variant(true), Variant(stale),
                                                    Variant(std::make_shared<FolderItem>(existing))}));
    auto files = store->FileArrayValue(QStringLiteral("files"));
    ASSERT_EQ(files->size(), 3u);
    EXPECT_EQ((*files)[0]->NativePath(), existing);
    EXPECT_EQ((*files)[1]->Name(), stale); // tried again as a path
    EXPECT_EQ((*files)[2]->NativePath(), existing);

    EXPECT_THROW(store->SetFileArrayValue(QStringLiteral("files"), MakeArray<FolderItemRef>({nullptr})),
                 Platform::NilObjectException);
    EXPECT_EQ(store->FileArrayValue(QStringLiteral("files"))->size(), 3u);
}

TEST_F(UserDefaults, RegisteredDefaultsAnswerButAreNeverSaved)
{
    auto defaults = std::make_shared<Dictionary>();
    defaults->SetValue(QStringLiteral("ViewMode"), Variant(std::int64_t{2}));
    defaults->SetValue(QStringLiteral("Name"), Variant("registered"));
    store->RegisterDefaults(defaults);
    store->RegisterDefaults(nullptr);

    EXPECT_EQ(store->IntegerValue(QStringLiteral("ViewMode")), 2);
    store->SetIntegerValue(QStringLiteral("ViewMode"), 1);
    EXPECT_EQ(store->IntegerValue(QStringLiteral("ViewMode")), 1);
    store->RemoveKey(QStringLiteral("ViewMode"));
    store->RemoveKey(QStringLiteral("never set"));
    EXPECT_EQ(store->IntegerValue(QStringLiteral("ViewMode")), 2);

    auto all = store->DictionaryRepresentation();
    EXPECT_EQ(all->Value(QStringLiteral("Name")).ToString(), QStringLiteral("registered"));
    all->SetValue(QStringLiteral("Name"), Variant("changed"));
    EXPECT_EQ(store->StringValue(QStringLiteral("Name")), QStringLiteral("registered"));
    EXPECT_FALSE(store->IsReadOnlyKey(QStringLiteral("Name")));

    store->SetStringValue(QStringLiteral("Own"), QStringLiteral("value"));
    store->Save();
    EXPECT_TRUE(FileContent().contains("\"Own\""));
    EXPECT_FALSE(FileContent().contains("ViewMode"));
    EXPECT_FALSE(FileContent().contains("registered"));
    NSUserDefaults reloaded;
    EXPECT_EQ(reloaded.StringValue(QStringLiteral("Own")), QStringLiteral("value"));
    EXPECT_EQ(reloaded.IntegerValue(QStringLiteral("ViewMode")), 0);
}

TEST_F(UserDefaults, NothingIsWrittenWithoutASave)
{
    // Every timer armed from here on runs on this clock: a day passes at once.
    Platform::ManualTimerClock clock;
    store->SetStringValue(QStringLiteral("a"), QStringLiteral("1"));
    store->SetInt64Value(QStringLiteral("b"), 2);
    store->SetDateTimeArrayValue(QStringLiteral("c"), MakeArray<DateTimeRef>({DateTime::Now()}));
    store->RemoveKey(QStringLiteral("a"));
    QCoreApplication::sendPostedEvents();
    clock.Advance(24 * 60 * 60 * 1000); // no timer of its own writes behind our back
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(backing->writes, 0);
    EXPECT_FALSE(QFile::exists(config.StoreFile()));

    store->Load(); // a synchronisation: the unsaved changes go out once
    EXPECT_EQ(backing->writes, 1);
    store->Save();                                // nothing changed since
    store->SetInt64Value(QStringLiteral("b"), 2); // the same value again
    store->Save();
    EXPECT_EQ(backing->writes, 1);
    store->SetInt64Value(QStringLiteral("b"), 3);
    store->Save();
    EXPECT_EQ(backing->writes, 2);
}

TEST_F(UserDefaults, AFailedSaveIsReportedAndTheLastSavedFileStays)
{
    store->SetStringValue(QStringLiteral("k"), QStringLiteral("saved"));
    store->Save();
    const QByteArray saved = FileContent();

    backing->refuse = true;
    store->SetStringValue(QStringLiteral("k"), QStringLiteral("unsaved"));
    for (int call = 0; call < 2; ++call) {
        try {
            call == 0 ? store->Save() : store->Load();
            ADD_FAILURE() << "a failed save reported success";
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("NSUserDefaults synchronization failure."));
            EXPECT_EQ(e.ErrorNumber(), 0);
        }
    }
    EXPECT_EQ(FileContent(), saved);
    EXPECT_EQ(store->StringValue(QStringLiteral("k")), QStringLiteral("unsaved"));
    EXPECT_NO_THROW(store.reset()); // the last save on release fails quietly
    EXPECT_EQ(FileContent(), saved);

    // The changes stay pending and go out with the next save that succeeds.
    NSUserDefaults again(kit);
    backing->refuse = false;
    again.Save();
    EXPECT_EQ(NSUserDefaults().StringValue(QStringLiteral("k")), QStringLiteral("unsaved"));
}

// A save that would pass the file's limit of 16 MiB writes nothing and says
// so, naming the limit; the file stays as it was, the change waits, and a
// store brought back within the limit is saved again.
TEST_F(UserDefaults, ASavePastTheFilesLimitIsRefusedInWordsAndTheFileKept)
{
    constexpr qint64 limit = 16 * 1024 * 1024;
    store->SetStringValue(QStringLiteral("k"), QStringLiteral("saved"));
    store->Save();
    const QByteArray saved = FileContent();
    const int writes = backing->writes;

    store->SetStringValue(QStringLiteral("large"), QString(limit, QLatin1Char('x')));
    {
        SettingsTest::LogCapture log;
        EXPECT_THROW(store->Save(), Platform::IOException);
        ASSERT_EQ(log.warnings.size(), 1);
        EXPECT_TRUE(log.warnings[0].endsWith(QStringLiteral(", more than the 16,777,216 bytes the preferences "
                                                            "file holds")))
            << log.warnings[0].toStdString();
        EXPECT_TRUE(log.warnings[0].contains(SettingsTest::InMessage(config.StoreFile())))
            << log.warnings[0].toStdString();
    }
    EXPECT_EQ(backing->writes, writes);
    EXPECT_TRUE(FileContent() == saved);
    EXPECT_TRUE(kit->HasUnsavedChanges());

    store->RemoveKey(QStringLiteral("large"));
    store->SetStringValue(QStringLiteral("k"), QStringLiteral("after"));
    store->Save();
    EXPECT_EQ(NSUserDefaults().StringValue(QStringLiteral("k")), QStringLiteral("after"));
}

namespace {

// The deepest a document nests its objects and arrays, counted on its bytes.
int NestingOf(const QByteArray& json)
{
    int depth = 0;
    int most = 0;
    bool inText = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            most = std::max(most, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return most;
}

// An array, empty or holding one null, inside arrays - 1 arrays, each its
// outer array's one element, inside dictionaries of one pair, each its outer
// dictionary's value.
Platform::UserDefaultsValue Nested(int dictionaries, int arrays, bool holding)
{
    using V = Platform::UserDefaultsValue;
    V value = holding ? V::Array({V()}) : V::Array({});
    for (int i = 1; i < arrays; ++i) {
        value = V::Array({std::move(value)});
    }
    for (int i = 0; i < dictionaries; ++i) {
        value = V::Dictionary({{QStringLiteral("k"), std::move(value)}});
    }
    return value;
}

} // namespace

// A value whose file form the store's reader would refuse (half of a
// surrogate pair alone in a text or a key, nesting past 1,024 levels, a date
// outside the years 1 to 9999) is
// refused in words when it is set, the store as it was; every value taken is
// written so that the file reads back whole. The reader of a document with
// the value alone refuses exactly those values.
TEST_F(UserDefaults, AValueTheFileCouldNotGiveBackIsRefusedInWordsWhenSet)
{
    using V = Platform::UserDefaultsValue;
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const QString halfPair = QStringLiteral("half of a surrogate pair alone");
    const QString tooDeep = QStringLiteral("deeper than the 1,024 levels");
    const QString farDate = QStringLiteral("a date outside the years 1 to 9999");
    // The entry's object is the third level (the document, its values, the
    // entry). An array adds its list and its elements' objects, a dictionary
    // its list, its pairs and their values' objects: d dictionaries around n
    // arrays, the innermost empty, nest 3 + 3d + 2(n - 1) + 1 levels, 1,024
    // for 511 arrays or for 340 dictionaries around one array; one more with
    // a null in the innermost.
    const struct Case {
        const char* what;
        QString key;
        V value;
        int nesting;     // of the document with the value alone; 0: not asked
        QString refusal; // part of the words; empty: the value is set
    } cases[] = {
        {"a lone high half in a text", QStringLiteral("high"),
         V::String(QStringLiteral("a") + high + QStringLiteral("b")), 0, halfPair},
        {"a lone low half ending a text", QStringLiteral("low"), V::String(QStringLiteral("end") + low), 0, halfPair},
        {"a high half ending a text", QStringLiteral("high at the end"), V::URL(QStringLiteral("end") + high), 0,
         halfPair},
        {"a lone low half in the key", QStringLiteral("key ") + low, V::Boolean(true), 0,
         QStringLiteral("its key holds ") + halfPair},
        {"a lone high half in a nested dictionary's key", QStringLiteral("nested key"),
         V::Array({V::Integer(1), V::Dictionary({{QString(high), V::Integer(2)}})}), 0, halfPair},
        {"the halves swapped", QStringLiteral("swapped"), V::File(QStringLiteral("/tmp/") + low + high), 0, halfPair},
        {"a pair, in the key and the text",
         QStringLiteral("pair ") + high + low,
         V::String(QString(high) + low + QStringLiteral(" and ") + high + low),
         0,
         {}},
        {"a pair where the writer takes a new piece",
         QStringLiteral("pair at the piece's end"),
         V::String(QString(4095, QLatin1Char('x')) + high + low),
         0,
         {}},
        {"arrays 1,024 levels deep", QStringLiteral("arrays 1024"), Nested(0, 511, false), 1024, {}},
        {"arrays 1,025 levels deep", QStringLiteral("arrays 1025"), Nested(0, 511, true), 1025, tooDeep},
        {"dictionaries around an array 1,024 levels deep",
         QStringLiteral("dictionaries 1024"),
         Nested(340, 1, false),
         1024,
         {}},
        {"dictionaries around an array 1,025 levels deep", QStringLiteral("dictionaries 1025"), Nested(340, 1, true),
         1025, tooDeep},
        // Dates are written as their UTC time with four digits for the year.
        {"the last millisecond of 9999",
         QStringLiteral("last date"),
         V::Date(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)),
         0,
         {}},
        {"the first day of the year 1",
         QStringLiteral("first date"),
         V::Date(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)),
         0,
         {}},
        {"a date past 9999 over an earlier one", QStringLiteral("LastAccess_EAN-13"),
         V::Date(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)), 0, farDate},
        {"a date of 9999 past it in UTC", QStringLiteral("west"),
         V::Date(QDateTime(QDate(9999, 12, 31), QTime(23, 0), Qt::OffsetFromUTC, -7200)), 0, farDate},
        {"a date before the year 1 in an array", QStringLiteral("early"),
         V::Array({V::Date(QDateTime(QDate(-1, 6, 1), QTime(0, 0), Qt::UTC))}), 0, farDate},
        {"a date that is none", QStringLiteral("no date"), V::Date(QDateTime()), 0, farDate},
        // Zero keeps its sign.
        {"zero below zero", QStringLiteral("minus zero"), V::Real(-0.0), 0, {}},
        {"zeros of both signs in a list and a dictionary",
         QStringLiteral("zeros"),
         V::Array({V::Real(0.0), V::Real(-0.0), V::Dictionary({{QStringLiteral("z"), V::Real(-0.0)}})}),
         0,
         {}},
        // U+FEFF is a character like any other.
        {"U+FEFF beginning a text, after an escape and in a key",
         QStringLiteral("\uFEFFkey"),
         V::Dictionary({{QStringLiteral("\uFEFF"), V::String(QStringLiteral("\uFEFFa\n\uFEFF\uFEFFb"))}}),
         0,
         {}},
    };
    kit->SetObject(QStringLiteral("other"), V::String(QStringLiteral("kept")));
    kit->SetObject(QStringLiteral("LastAccess_EAN-13"), V::Date(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)));
    ASSERT_TRUE(kit->Synchronize());
    QMap<QString, V> kept = kit->CurrentValues().values;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool set = c.refusal.isEmpty();
        const QByteArray alone = Platform::UserDefaultsToJson({{c.key, c.value}});
        if (c.nesting > 0) {
            ASSERT_EQ(NestingOf(alone), c.nesting);
        }
        const auto read = Platform::UserDefaultsFromJsonKeeping(alone);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->values.contains(c.key) && SettingsTest::SameValue(read->values.value(c.key), c.value), set);

        const auto refusal = kit->SetObjectWithinLimit(c.key, c.value);
        EXPECT_FALSE(refusal.ofStore);
        if (set) {
            EXPECT_TRUE(refusal.words.isEmpty()) << refusal.words.toStdString();
            kept.insert(c.key, c.value);
            EXPECT_TRUE(kit->CurrentValues().values == kept);
            kit->RemoveObject(c.key);
            EXPECT_NO_THROW(kit->SetObject(c.key, c.value));
        } else {
            EXPECT_TRUE(refusal.words.contains(c.refusal)) << refusal.words.toStdString();
            try {
                kit->SetObject(c.key, c.value);
                ADD_FAILURE() << "set";
            } catch (const Platform::UserDefaultsException& e) {
                EXPECT_EQ(e.ErrorNumber(), Platform::UserDefaultsException::UnsupportedValue);
                EXPECT_TRUE(e.Message().contains(c.refusal)) << e.Message().toStdString();
            }
        }
        EXPECT_TRUE(kit->CurrentValues().values == kept);
    }
    ASSERT_TRUE(kit->Synchronize());
    const auto reading = Platform::UserDefaultsFromJsonKeeping(FileContent());
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->Complete()) << reading->faults.join(u'\n').toStdString();
    EXPECT_TRUE(SettingsTest::SameValues(reading->values, kept));
    const Platform::UserDefaultsStore reloaded(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
    EXPECT_FALSE(reloaded.Problem());
    EXPECT_TRUE(SettingsTest::SameValues(reloaded.CurrentValues().values, kept));

    // Such a value given back whole is left out of the save and named, the
    // others written, the file before kept in a copy; the next save is taken.
    const QByteArray saved = FileContent();
    auto given = kit->CurrentValues();
    given.values.insert(QStringLiteral("given"), V::String(QString(low)));
    given.values.insert(QStringLiteral("other"), V::String(QStringLiteral("changed")));
    given.dirty = true;
    kit->RestoreValues(given);
    {
        SettingsTest::LogCapture log;
        EXPECT_TRUE(kit->Synchronize());
        ASSERT_EQ(log.warnings.size(), 1);
        EXPECT_TRUE(log.warnings[0].contains(halfPair)) << log.warnings[0].toStdString();
        EXPECT_TRUE(log.warnings[0].contains(QStringLiteral("under \"given\""))) << log.warnings[0].toStdString();
    }
    kept.insert(QStringLiteral("other"), V::String(QStringLiteral("changed")));
    EXPECT_TRUE(kit->CurrentValues().values == kept);
    EXPECT_TRUE(Platform::UserDefaultsFromJson(FileContent()) == kept);
    const QStringList copies = QDir(QFileInfo(config.StoreFile()).absolutePath())
                                   .entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    QFile copy(QFileInfo(config.StoreFile()).absoluteDir().filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == saved);
    kit->SetObject(QStringLiteral("after"), V::Boolean(true));
    EXPECT_TRUE(kit->Synchronize());
}

// A save the file system refuses is logged with the reason, in the system's
// words where it gave one; the change waits, and goes out once the way is
// clear again.
TEST(UserDefaultsFile, ASaveTheFileSystemRefusesIsLoggedWithItsReason)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path)> spoil;
        QString reason;
        std::function<void(const QString& path)> mend;
    };
    const auto folderOf = [](const QString& path) { return QFileInfo(path).absolutePath(); };
    const Case cases[] = {
        {"a file in the place of its folder",
         [&](const QString& path) {
             QDir(folderOf(path)).removeRecursively();
             QFile file(folderOf(path));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         QString::fromLocal8Bit(std::strerror(ENOTDIR)), [&](const QString& path) { QFile::remove(folderOf(path)); }},
        {"a folder in its place",
         [](const QString& path) {
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/in")));
         },
         QStringLiteral("it is a folder, not a regular file."),
         [](const QString& path) { QDir(path).removeRecursively(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig config;
        const QString path = config.StoreFile();
        NSUserDefaults store(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(path)));
        store.SetStringValue(QStringLiteral("k"), QStringLiteral("kept"));
        store.Save();
        store.SetStringValue(QStringLiteral("k"), QStringLiteral("changed"));
        c.spoil(path);
        {
            SettingsTest::LogCapture log;
            EXPECT_THROW(store.Save(), Platform::IOException);
            ASSERT_EQ(log.warnings.size(), 1);
            const QString named =
                QStringLiteral("User defaults could not be written to %1: ").arg(SettingsTest::InMessage(path));
            EXPECT_TRUE(log.warnings[0].startsWith(named)) << log.warnings[0].toStdString();
            EXPECT_TRUE(log.warnings[0].endsWith(c.reason)) << log.warnings[0].toStdString();
        }
        c.mend(path);
        QDir().mkpath(folderOf(path));
        store.Save();
        EXPECT_EQ(NSUserDefaults().StringValue(QStringLiteral("k")), QStringLiteral("changed"));
    }
}

TEST_F(UserDefaults, ReleasingTheStoreSavesItOnce)
{
    store->SetBooleanValue(QStringLiteral("flag"), true);
    store.reset();
    EXPECT_EQ(backing->writes, 1);
    EXPECT_TRUE(NSUserDefaults().BooleanValue(QStringLiteral("flag")));
}

TEST(UserDefaultsFile, TheFileIsReadableJsonWithAKindPerValueAndExactIntegers)
{
    TemporaryConfig config;
    {
        NSUserDefaults store;
        store.SetInt64Value(QStringLiteral("big"), std::numeric_limits<std::int64_t>::min());
        store.SetBooleanValue(QStringLiteral("flag"), true);
        store.SetStringArrayValue(QStringLiteral("one"), MakeArray<QString>({QStringLiteral("only")}));
        store.Save();
    }
    QFile f(config.StoreFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\"value\": \"-9223372036854775808\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"kind\": \"boolean\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"kind\": \"array\""))) << text.toStdString();

    NSUserDefaults reloaded;
    EXPECT_TRUE(reloaded.BooleanValue(QStringLiteral("flag")));
    EXPECT_EQ(reloaded.StringArrayValue(QStringLiteral("one"))->size(), 1u);
}

TEST(UserDefaultsFile, UnusableContentIsMovedAsideNeverOverwritten)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> spoil;
    };
    const Case cases[] = {
        {"truncated JSON",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("{\"format\": \"Tess");
         }},
        {"not a store",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("[1, 2, 3]");
         }},
        // Bytes that are not UTF-8 where no value holds them, in a document
        // that is not a store or does not parse for another reason.
        {"a byte not UTF-8 in the format's name",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("{\"format\": \"Tessaly\xA0user defaults\", \"version\": 1, \"values\": {}}");
         }},
        // Past the limit, a file is still read to keep what fits, up to a cap.
        {"larger than the cap",
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::WriteOnly);
             f.write("{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {}}");
             f.write(QByteArray(Platform::UserDefaultsFile::MaxSalvagedBytes, ' '));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryConfig config(Platform::UserDefaultsFile::MaxSalvagedBytes + Platform::UserDefaultsFile::MaxBytes);
        if (!config.HasRoom()) GTEST_SKIP() << config.NoRoom();
        const QString path = config.StoreFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        c.spoil(path);
        QByteArray spoiled;
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            spoiled = f.readAll();
        }

        {
            SettingsTest::LogCapture log;
            NSUserDefaults store;
            ASSERT_EQ(log.warnings.size(), 1);
            EXPECT_TRUE(
                log.warnings.first().contains(QRegularExpression(QStringLiteral("cannot be used.*kept as .*damaged-"))))
                << log.warnings.first().toStdString();
            EXPECT_TRUE(store.DictionaryRepresentation()->Count() == 0);
            store.SetStringValue(QStringLiteral("fresh"), QStringLiteral("start"));
            store.Save();
        }

        const QStringList kept = QDir(QFileInfo(path).absolutePath())
                                     .entryList({QStringLiteral("UserDefaults.json.damaged-*")},
                                                QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_EQ(kept.size(), 1) << kept.join(QLatin1Char(' ')).toStdString();
        const QString keptPath = QFileInfo(path).absolutePath() + QLatin1Char('/') + kept.first();
        QFile f(keptPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), spoiled);
        EXPECT_EQ(NSUserDefaults().StringValue(QStringLiteral("fresh")), QStringLiteral("start"));
    }
}

// What is not a regular file, at the store's path or through a link there:
// nothing is read of it (a FIFO is not waited on, a device not read without
// end), so it is the user's, left where it is, with its target, and never
// written over; the store starts empty and tells why.
TEST(UserDefaultsFile, WhatIsNotAFileIsLeftInPlaceAndNotWrittenOver)
{
    struct Case {
        const char* name;
        std::function<void(const QString& target)> make; // empty: the target is the system's
        const char* target;                              // the system's target, else beside the folder
        bool linked = true;
    };
    const auto folderOf = [](const QString& t) { ASSERT_TRUE(QDir().mkpath(t + QStringLiteral("/inside"))); };
    const auto fifo = [](const QString& t) { ASSERT_EQ(::mkfifo(QFile::encodeName(t).constData(), 0600), 0); };
    const Case cases[] = {
        {"a folder", folderOf, nullptr, false},    {"a FIFO", fifo, nullptr, false},
        {"a link to a folder", folderOf, nullptr}, {"a link to a FIFO", fifo, nullptr},
        {"a link to /dev/zero", {}, "/dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryConfig config;
        const QString path = config.StoreFile();
        const QString folder = QFileInfo(path).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = c.target   ? QString::fromLatin1(c.target)
                               : c.linked ? config.Path() + QStringLiteral("/target")
                                          : path;
        if (c.make) {
            c.make(target);
        }
        if (c.linked) {
            ASSERT_TRUE(QFile::link(target, path));
        }
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &before), 0);

        {
            SettingsTest::LogCapture log;
            NSUserDefaults store;
            ASSERT_EQ(log.warnings.size(), 1);
            EXPECT_TRUE(log.warnings.first().contains(QStringLiteral("could not be read")) &&
                        log.warnings.first().contains(QStringLiteral("not written over")))
                << log.warnings.first().toStdString();
            EXPECT_EQ(store.DictionaryRepresentation()->Count(), 0);
            store.SetStringValue(QStringLiteral("fresh"), QStringLiteral("start"));
            store.Save();
        }

        EXPECT_EQ(QFile::symLinkTarget(path), c.linked ? target : QString());
        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (c.make && S_ISDIR(after.st_mode)) {
            EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("inside")});
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(path).fileName()});
    }
}

// A copy of the old content is made only of a regular file, through the
// descriptor it is read by: a FIFO or a folder put at the name since the
// store read it is neither waited on nor copied nor moved; a file is copied
// byte for byte with its mode, and the copy serves again for the same bytes.
TEST(UserDefaultsFile, ACopyAsideIsMadeOnlyOfARegularFile)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        bool copied;
    };
    const Case cases[] = {
        {"a file",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{\"format\": \"Tess");
             f.close();
             ASSERT_TRUE(QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
         },
         true},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, false},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/inside"))); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryConfig config;
        const QString path = config.StoreFile();
        const QString folder = QFileInfo(path).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        Platform::UserDefaultsFile file(path);
        c.make(path);
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        const QString kept = file.CopyAside();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        const QStringList names =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        if (!c.copied) {
            EXPECT_EQ(kept, QString());
            EXPECT_EQ(names, QStringList{QFileInfo(path).fileName()});
            continue;
        }
        ASSERT_EQ(names.size(), 2) << names.join(' ').toStdString();
        ASSERT_EQ(kept, folder + QLatin1Char('/') + names.filter(QStringLiteral(".damaged-")).value(0));
        struct stat copy {};
        ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &copy), 0);
        EXPECT_TRUE(S_ISREG(copy.st_mode));
        EXPECT_EQ(copy.st_mode & 07777, before.st_mode & 07777);
        QFile original(path);
        QFile copied(kept);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
        EXPECT_EQ(copied.readAll(), original.readAll());
        EXPECT_EQ(file.CopyAside(), kept) << "the copy of the same bytes serves again";
    }
}

namespace {

// Content that is unusable and cannot be moved out of the way.
class StuckBacking : public Platform::UserDefaultsBacking {
public:
    QString Location() const override { return QStringLiteral("stuck"); }
    ReadResult Read() override { return {ReadStatus::Read, QByteArrayLiteral("garbage"), {}}; }
    QString Write(const QByteArray&) override
    {
        ++writes;
        return {};
    }
    QString MoveAside() override { return movable ? QStringLiteral("stuck.damaged") : QString(); }
    int writes = 0;
    bool movable = false;
};

} // namespace

TEST(UserDefaultsFile, ContentThatCannotBeMovedAsideBlocksSaving)
{
    auto backing = std::make_shared<StuckBacking>();
    SettingsTest::LogCapture log;
    NSUserDefaults store(std::make_shared<Platform::UserDefaultsStore>(backing));
    ASSERT_EQ(log.warnings.size(), 1);
    EXPECT_TRUE(log.warnings.first().contains(QStringLiteral("could not be moved aside")));
    store.SetStringValue(QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_THROW(store.Save(), Platform::IOException);
    EXPECT_EQ(backing->writes, 0);

    backing->movable = true;
    store.Save();
    EXPECT_TRUE(log.warnings.last().contains(QStringLiteral("kept as \"stuck.damaged\"")));
    EXPECT_EQ(backing->writes, 1);
}

TEST(UserDefaultsFile, EveryUserOfTheDefaultStoreSharesOneStore)
{
    TemporaryConfig config;
    {
        auto preferences = std::make_unique<NSUserDefaults>();
        NSUserDefaults installer; // another part of the application, at the same time
        preferences->SetStringValue(QStringLiteral("ViewMode"), QStringLiteral("2"));
        installer.SetBooleanValue(QStringLiteral("moveToApplicationsFolderAlertSuppress"), true);
        EXPECT_EQ(installer.StringValue(QStringLiteral("ViewMode")), QStringLiteral("2"));
        installer.Save();
        preferences.reset(); // saves again: the installer's key must survive
    }
    NSUserDefaults reloaded;
    EXPECT_EQ(reloaded.StringValue(QStringLiteral("ViewMode")), QStringLiteral("2"));
    EXPECT_TRUE(reloaded.BooleanValue(QStringLiteral("moveToApplicationsFolderAlertSuppress")));
}

TEST(UserDefaultsFile, AValueThatCannotBeReadIsDroppedAloneAndTheOldFileKept)
{
    const QByteArray good = "\"kept\": {\"kind\": \"string\", \"value\": \"yes\"}, "
                            "\"count\": {\"kind\": \"integer\", \"value\": \"42\"}";
    struct Case {
        const char* what;
        QByteArray content;
        QStringList dropped;
    };
    const Case cases[] = {
        {"an integer of 20 digits",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {" + good +
             ", \"n\": {\"kind\": \"integer\", \"value\": \"12345678901234567890\"}}}",
         {"n"}},
        {"an integer with a letter",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {" + good +
             ", \"n\": {\"kind\": \"integer\", \"value\": \"12x\"}}}",
         {"n"}},
        {"an unknown kind and an array with one bad element",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {" + good +
             ", \"a\": {\"kind\": \"colour\", \"value\": \"red\"}, \"b\": {\"kind\": \"array\", \"value\": "
             "[{\"kind\": \"boolean\", \"value\": true}, {\"kind\": \"boolean\", \"value\": 3}]}}}",
         {"a", "b"}},
        // Named in the document's order, before the values unreadable for
        // another reason.
        {"bytes not UTF-8 in a key, in a value and between the entries, beside an unreadable integer",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {\"y\xE9s\": {\"kind\": "
         "\"boolean\", \"value\": true}, \"n\": {\"kind\": \"integer\", \"value\": \"12x\"}, \xA0" +
             good + ", \"b\": {\"kind\": \"string\", \"value\": \"caf\xE9\"}}}",
         {"y\uFFFDs", "b", "n"}},
        {"an unknown format version",
         "{\"format\": \"Tessaly user defaults\", \"version\": 7, \"values\": {" + good + "}}",
         {}},
        // Faults of JSON in a store on one line, as other tools write it.
        {"an escape JSON does not have, before a value that reads",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {\"n\": {\"kind\": \"string\", "
         "\"value\": \"a\\qb\"}, " +
             good + "}}",
         {"n"}},
        {"a key given twice around the others",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {\"n\": {\"kind\": \"null\"}, " + good +
             ", \"n\": {\"kind\": \"boolean\", \"value\": true}}}",
         {"n"}},
        {"a key given twice in a row, the keys in order",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {\"count\": {\"kind\": \"integer\", "
         "\"value\": \"42\"}, \"kept\": {\"kind\": \"string\", \"value\": \"yes\"}, \"n\": {\"kind\": \"null\"}, "
         "\"n\": {\"kind\": \"boolean\", \"value\": true}}}",
         {"n"}},
        {"a NUL and a comma too many between the values",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {" + good + QByteArray(",\0 ", 3) +
             "\"n\": {\"kind\": \"null\"},}}",
         {}},
        {"the content cut in the last value",
         "{\"format\": \"Tessaly user defaults\", \"version\": 1, \"values\": {" + good +
             ", \"n\": {\"kind\": \"integer\", \"value\": \"4",
         {"n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryConfig config;
        const QString path = config.StoreFile();
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QString folder = QFileInfo(path).absolutePath();
        {
            SettingsTest::LogCapture log;
            NSUserDefaults store;
            EXPECT_EQ(store.StringValue(QStringLiteral("kept")), QStringLiteral("yes"));
            EXPECT_EQ(store.IntegerValue(QStringLiteral("count")), 42);
            for (const QString& key : c.dropped) {
                EXPECT_FALSE(store.DictionaryRepresentation()->HasKey(key)) << key.toStdString();
            }
            const auto& problem = store.Store()->Problem();
            ASSERT_TRUE(problem.has_value());
            EXPECT_FALSE(problem->wholeContent);
            EXPECT_EQ(problem->droppedKeys, c.dropped);
            // The old content, byte for byte, beside the file, which stays in place until the save.
            QFile copy(problem->keptAt);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << problem->keptAt.toStdString();
            EXPECT_EQ(copy.readAll(), c.content);
            EXPECT_TRUE(QFileInfo(problem->keptAt).fileName().startsWith(QStringLiteral("UserDefaults.json.damaged-")));
            EXPECT_TRUE(QFileInfo::exists(path));
            ASSERT_EQ(log.warnings.size(), 1);
            EXPECT_TRUE(log.warnings.first().contains(SettingsTest::InMessage(problem->keptAt)))
                << log.warnings.first().toStdString();
            store.Save();
        }
        // Written again with what was read, and read whole from then on.
        NSUserDefaults again;
        EXPECT_FALSE(again.Store()->Problem().has_value());
        EXPECT_EQ(again.StringValue(QStringLiteral("kept")), QStringLiteral("yes"));
        EXPECT_EQ(again.IntegerValue(QStringLiteral("count")), 42);
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files).size(), 1);
    }
}

// Bytes that are not UTF-8 cost only the value whose entry holds them (in
// its key, its text, or a text deep in its dictionary or array), each named;
// between the entries and after the document they belong to no value and are
// left out. Every other value is kept, one copy of the old content is kept
// however often the store is opened before a save, and the store written
// back reads whole, those after a backslash too. The same places holding
// UTF-8 beyond ASCII read whole, but after a backslash, which makes no
// escape of JSON: that value is set aside and named too.
TEST(UserDefaultsFile, BytesThatAreNotUtf8CostOnlyTheValueThatHoldsThem)
{
    using V = Platform::UserDefaultsValue;
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray tail; // ASCII after them, in texts
        bool utf8;       // the neighbouring store that reads whole
    } sequences[] = {
        {"a byte of Latin-1", "\xFF", "", false},
        {"a lead byte before ASCII", "\xC3", "(", false},
        {"half of a surrogate pair", "\xED\xA0\x80", "", false},
        {"an overlong slash", "\xE0\x80\xAF", "", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "", false},
        {"a lone continuation byte", "\x80", "", false},
        {"a sequence cut short", "\xE2\x82", "", false},
        {"two bytes of UTF-8", "\xC3\xA9", "(", true},
        {"three bytes of UTF-8", "\xE2\x82\xAC", "", true},
        {"four bytes of UTF-8", "\xF0\x9F\x98\x80", "", true},
    };
    // Where the bytes stand: in an entry's key or in its value, or outside
    // every value (between the entries, between the document's parts, at
    // its end).
    enum class In { Key, Value, Entries, Parts, End };
    const struct {
        const char* what;
        In in;
        const char* before;
        const char* after;
        // The value under "Zz", or under the key "Z<text>z", its text given.
        std::function<V(const QString& text)> value;
    } places[] = {
        {"the text of a string", In::Value, R"("Zz": {"kind": "string", "value": "a)", R"(b"})",
         [](const QString& t) { return V::String(u'a' + t + u'b'); }},
        {"a key", In::Key, R"("Z)", R"(z": {"kind": "string", "value": "ab"})",
         [](const QString&) { return V::String(QStringLiteral("ab")); }},
        {"a text in a dictionary", In::Value,
         R"("Zz": {"kind": "dictionary", "value": [{"key": "k", "value": {"kind": "string", "value": ")", R"("}}]})",
         [](const QString& t) {
             return V::Dictionary({{QStringLiteral("k"), V::String(t)}});
         }},
        {"a key in a dictionary", In::Value, R"("Zz": {"kind": "dictionary", "value": [{"key": ")",
         R"(", "value": {"kind": "null"}}]})",
         [](const QString& t) {
             return V::Dictionary({{t, V()}});
         }},
        {"a text in an array", In::Value, R"("Zz": {"kind": "array", "value": [{"kind": "url", "value": "x:)",
         R"("}]})", [](const QString& t) { return V::Array({V::URL(QStringLiteral("x:") + t)}); }},
        // After a backslash, where the reader takes one byte as a character.
        {"the text of a string after a backslash", In::Value, R"("Zz": {"kind": "string", "value": "a\)", R"(b"})",
         nullptr},
        {"a text in an array after a backslash", In::Value,
         R"("Zz": {"kind": "array", "value": [{"kind": "url", "value": "x:\)", R"("}]})", nullptr},
        {"between two entries", In::Entries, "", R"("Zz": {"kind": "string", "value": "ab"})",
         [](const QString&) { return V::String(QStringLiteral("ab")); }},
        {"between the document's parts", In::Parts, "", "", nullptr},
        {"the last bytes of the file", In::End, "", "", nullptr},
    };
    const QByteArray head = R"({"format": "Tessaly user defaults",)";
    const QByteArray values = " \"version\": 1, \"values\": {\n"
                              "    \"License Agreement 2023\": {\"kind\": \"boolean\", \"value\": true},\n"
                              "    \"Subscribe\": {\"kind\": \"boolean\", \"value\": false},\n"
                              "    \"Count\": {\"kind\": \"integer\", \"value\": \"-42\"},\n"
                              "    \"Caf\xC3\xA9\": {\"kind\": \"string\", \"value\": \"cr\xC3\xA8me \\u00e9\"}";
    const QMap<QString, V> others = {
        {QStringLiteral("License Agreement 2023"), V::Boolean(true)},
        {QStringLiteral("Subscribe"), V::Boolean(false)},
        {QStringLiteral("Count"), V::Integer(-42)},
        {QStringLiteral("Caf\u00E9"), V::String(QStringLiteral("cr\u00E8me \u00E9"))},
    };
    for (const auto& sequence : sequences) {
        for (const auto& place : places) {
            const bool inEntry = place.in == In::Key || place.in == In::Value;
            if (sequence.utf8 && !inEntry) {
                continue; // no character stands there
            }
            // A backslash before a character of UTF-8 is no escape of JSON.
            const bool escaped = sequence.utf8 && !place.value;
            SCOPED_TRACE(std::string(sequence.what) + " in " + place.what);
            const QByteArray inText = sequence.bytes + sequence.tail;
            QByteArray content = head + (place.in == In::Parts ? sequence.bytes : QByteArray()) + values;
            if (*place.after) {
                content += ",\n    " + (place.in == In::Entries ? sequence.bytes : QByteArray()) + place.before +
                           (inEntry ? inText : QByteArray()) + place.after;
            }
            content += "\n}}\n" + (place.in == In::End ? sequence.bytes : QByteArray());
            // What reads, and what is named as set aside.
            QMap<QString, V> kept = others;
            QString named;
            const QString text = QString::fromUtf8(inText);
            const QString key = place.in == In::Key ? u'Z' + text + u'z' : QStringLiteral("Zz");
            if (escaped) {
                named = key;
            } else if (sequence.utf8 || !inEntry) {
                if (place.value) {
                    kept.insert(key, place.value(text));
                }
            } else {
                // Each run of such bytes read as one U+FFFD.
                named =
                    place.in == In::Key ? QStringLiteral("Z\uFFFD") + QString::fromLatin1(sequence.tail) + u'z' : key;
            }
            const bool whole = sequence.utf8 && !escaped;

            TemporaryConfig config;
            const QString path = config.StoreFile();
            const QString folder = QFileInfo(path).absolutePath();
            QDir().mkpath(folder);
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
            const auto copies = [&folder] {
                return QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files);
            };
            EXPECT_EQ(Platform::UserDefaultsStore::Deserialize(content).has_value(), whole);
            // Opened twice before a save, as two starts that could not save.
            for (int start = 1; start <= 2; ++start) {
                SCOPED_TRACE(start);
                SettingsTest::LogCapture log;
                Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(path));
                EXPECT_EQ(store.CurrentValues().values, kept);
                if (whole) {
                    EXPECT_FALSE(store.Problem().has_value());
                    EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'|').toStdString();
                    EXPECT_TRUE(copies().isEmpty());
                    continue;
                }
                ASSERT_TRUE(store.Problem().has_value());
                EXPECT_FALSE(store.Problem()->wholeContent);
                EXPECT_EQ(store.Problem()->droppedKeys, named.isEmpty() ? QStringList() : QStringList{named});
                ASSERT_EQ(copies().size(), 1);
                EXPECT_EQ(store.Problem()->keptAt, folder + u'/' + copies().first());
                QFile copy(store.Problem()->keptAt);
                ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
                EXPECT_EQ(copy.readAll(), content);
                ASSERT_EQ(log.warnings.size(), 1);
                EXPECT_TRUE(log.warnings.first().contains(
                    escaped ? QStringLiteral("an escape that JSON does not have at byte %1 under \"%2\"")
                                  .arg(content.indexOf("\\" + sequence.bytes))
                                  .arg(named)
                    : named.isEmpty() ? QStringLiteral("(bytes that are not UTF-8 outside the values left out)")
                                      : QStringLiteral("(set aside for bytes that are not UTF-8: \"%1\")").arg(named)))
                    << log.warnings.first().toStdString();
                if (start == 2) {
                    EXPECT_TRUE(store.Synchronize());
                }
            }
            // Written back as a store that reads whole, with every value kept.
            QFile saved(path);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            const QByteArray written = saved.readAll();
            EXPECT_EQ(written == content, whole);
            QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            const QString decoded = utf8.decode(written);
            EXPECT_FALSE(utf8.hasError() || decoded.isEmpty());
            EXPECT_FALSE(QJsonDocument::fromJson(written).isNull());
            SettingsTest::LogCapture log;
            Platform::UserDefaultsStore again(std::make_shared<Platform::UserDefaultsFile>(path));
            EXPECT_FALSE(again.Problem().has_value());
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'|').toStdString();
            EXPECT_EQ(again.CurrentValues().values, kept);
            EXPECT_EQ(copies().size(), whole ? 0 : 1);
        }
    }
}

// One fault in a store written as a save writes it costs only the entry it
// touches: that value is set aside and named, as the entry's key reads (a key
// that does not read as its bytes read), every other entry is kept (the
// licence too when its own entry holds no fault), every entry before a cut is
// kept, and the save writes the store whole again, which the next start reads
// without a fault. A fault between the entries costs no value. What is kept
// and named follows from which entry the fixture damages.
TEST(UserDefaultsFile, AFaultInTheContentCostsOnlyTheEntryItTouches)
{
    using V = Platform::UserDefaultsValue;
    const QString licence = QStringLiteral("License Agreement 2023");
    const QMap<QString, V> values = {
        {QStringLiteral("A First"), V::String(QStringLiteral("alpha"))},
        {QStringLiteral("Dict"), V::Dictionary({{QStringLiteral("inner"), V::String(QStringLiteral("xray"))},
                                                {QStringLiteral("n"), V::Integer(5)}})},
        {licence, V::Boolean(true)},
        {QStringLiteral("Middle"), V::Integer(-42)},
        {QStringLiteral("Z Last"), V::String(QStringLiteral("omega"))},
    };
    const QByteArray written = Platform::UserDefaultsStore::Serialize(values);
    // The place of the fault: the entry it stands in, a text of that entry
    // (its key, for a fault in a key) and a value of it, each found once.
    const struct Place {
        const char* what;
        QString key;
        QByteArray text;
        QByteArray value; // empty: a fault in the key
    } places[] = {
        {"a value of the first entry", QStringLiteral("A First"), "\"alpha\"", "\"alpha\""},
        {"a nested dictionary", QStringLiteral("Dict"), "\"xray\"", "\"xray\""},
        {"the licence's own entry", licence, "\"boolean\"", "true"},
        {"the key of a middle entry", QStringLiteral("Middle"), "\"Middle\"", ""},
        {"a value of the last entry", QStringLiteral("Z Last"), "\"omega\"", "\"omega\""},
    };
    enum class Shape {
        InText,         // bytes put before a text's closing quote
        Value,          // a value replaced
        NoComma,        // the comma before the value's member left out
        TrailingComma,  // a comma after the value, before its object's end
        Repeated,       // the value's member given twice
        Cut,            // the content ends in the text, after bytes
        KeyTwice,       // a second entry of the same key
        NulAfter,       // a NUL after the entry, before the next or the end
        NoCommaAfter,   // the comma after the entry left out
        CommaAfterLast, // a comma after the last entry
    };
    const struct {
        const char* what;
        Shape shape;
        QByteArray bytes;
    } shapes[] = {
        {"\\q", Shape::InText, "\\q"},
        {"a backslash before a character of UTF-8", Shape::InText, "\\\xC3\xA9"},
        {"\\u alone", Shape::InText, "\\u"},
        {"\\u12", Shape::InText, "\\u12"},
        {"\\uZZZZ", Shape::InText, "\\uZZZZ"},
        {"\\u12G4", Shape::InText, "\\u12G4"},
        {"a backslash at the end of a text", Shape::InText, "\\"},
        {"a lone high surrogate", Shape::InText, "\\uD800"},
        {"a lone low surrogate", Shape::InText, "\\udc00"},
        {"a raw control character", Shape::InText, "\x01"},
        {"a number out of range", Shape::Value, "1e999"},
        {"nesting past the reader's depth", Shape::Value, QByteArray(1100, '[') + QByteArray(1100, ']')},
        {"a comma missing in the entry", Shape::NoComma, {}},
        {"a comma before an object's end", Shape::TrailingComma, {}},
        {"a repeated member", Shape::Repeated, {}},
        {"a cut", Shape::Cut, {}},
        {"a backslash at the end of the file", Shape::Cut, "\\"},
        {"a key given twice", Shape::KeyTwice, {}},
        {"a NUL between the entries", Shape::NulAfter, {}},
        {"a comma missing between the entries", Shape::NoCommaAfter, {}},
        {"a comma after the last entry", Shape::CommaAfterLast, {}},
    };
    for (const auto& shape : shapes) {
        for (const Place& place : places) {
            const bool inKey = place.value.isEmpty();
            const bool last = place.key == values.lastKey();
            const bool inValue = shape.shape == Shape::Value || shape.shape == Shape::NoComma ||
                                 shape.shape == Shape::TrailingComma || shape.shape == Shape::Repeated;
            if ((inValue && inKey) || (shape.shape == Shape::NoCommaAfter && last) ||
                (shape.shape == Shape::CommaAfterLast && !last)) {
                continue;
            }
            SCOPED_TRACE(std::string(shape.what) + " in " + place.what);
            const qsizetype text = written.indexOf(place.text);
            const qsizetype value = inKey ? -1 : written.indexOf(place.value, text);
            const qsizetype entry = written.indexOf("\"" + place.key.toUtf8() + "\": {");
            const qsizetype entryEnd = written.indexOf("\n        }", entry) + 10;
            ASSERT_TRUE(text >= 0 && entry >= 0 && entryEnd > 10 && written.count(place.text) == 1);
            QByteArray content = written;
            QMap<QString, V> kept = values;
            QStringList named = {place.key};
            switch (shape.shape) {
            case Shape::InText:
                content.insert(text + place.text.size() - 1, shape.bytes);
                if (inKey) {
                    named = {QString::fromUtf8(place.key.toUtf8() + shape.bytes)};
                }
                break;
            case Shape::Value: content.replace(value, place.value.size(), shape.bytes); break;
            case Shape::NoComma: content.remove(content.lastIndexOf(',', value), 1); break;
            case Shape::TrailingComma: content.insert(value + place.value.size(), ','); break;
            case Shape::Repeated:
                content.insert(value + place.value.size(),
                               ", \"value\": " + (place.value == "true" ? QByteArray("false") : "\"other\""));
                break;
            case Shape::Cut:
                // The text's first three characters, then the content ends.
                content = content.left(text + 4) + shape.bytes;
                for (auto it = values.begin(); it != values.end(); ++it) {
                    if (it.key() >= place.key) {
                        kept.remove(it.key());
                    }
                }
                if (inKey) {
                    named = {QString::fromUtf8(place.text.mid(1, 3) + shape.bytes)};
                }
                break;
            case Shape::KeyTwice:
                content.insert(entryEnd, ",\n        \"" + place.key.toUtf8() +
                                             "\": {\n            \"kind\": \"null\"\n        }");
                break;
            case Shape::NulAfter: content.insert(entryEnd + (last ? 0 : 1), QByteArray(1, '\0')); break;
            case Shape::NoCommaAfter: content.remove(entryEnd, 1); break;
            case Shape::CommaAfterLast: content.insert(entryEnd, ','); break;
            }
            if (shape.shape == Shape::NulAfter || shape.shape == Shape::NoCommaAfter ||
                shape.shape == Shape::CommaAfterLast) {
                named.clear(); // between the entries: no value touched
            } else {
                kept.remove(place.key);
            }
            ASSERT_NE(content, written);

            TemporaryConfig config;
            const QString path = config.StoreFile();
            const QString folder = QFileInfo(path).absolutePath();
            QDir().mkpath(folder);
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(content), content.size());
            }
            EXPECT_FALSE(Platform::UserDefaultsStore::Deserialize(content).has_value());
            {
                SettingsTest::LogCapture log;
                Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(path));
                EXPECT_EQ(store.CurrentValues().values, kept);
                ASSERT_TRUE(store.Problem().has_value());
                EXPECT_FALSE(store.Problem()->wholeContent);
                EXPECT_EQ(store.Problem()->droppedKeys, named);
                QFile copy(store.Problem()->keptAt);
                ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << store.Problem()->keptAt.toStdString();
                EXPECT_EQ(copy.readAll(), content);
                ASSERT_EQ(log.warnings.size(), 1);
                for (const QString& key : named) {
                    EXPECT_TRUE(log.warnings.first().contains(Platform::QuotedInMessage(key)))
                        << log.warnings.first().toStdString();
                }
                EXPECT_TRUE(store.Synchronize());
            }
            // The second start reads the store whole, as a save writes it.
            QFile saved(path);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), Platform::UserDefaultsStore::Serialize(kept));
            SettingsTest::LogCapture log;
            Platform::UserDefaultsStore again(std::make_shared<Platform::UserDefaultsFile>(path));
            EXPECT_FALSE(again.Problem().has_value());
            EXPECT_TRUE(log.warnings.isEmpty()) << log.warnings.join(u'|').toStdString();
            EXPECT_EQ(again.CurrentValues().values, kept);
            EXPECT_EQ(again.CurrentValues().values.contains(licence), kept.contains(licence));
            EXPECT_EQ(QDir(folder).entryList({QStringLiteral("UserDefaults.json.damaged-*")}, QDir::Files).size(), 1);
        }
    }
}

// A store cut at any byte, as a full disk or a crash leaves it: every entry
// wholly before the cut is read, the one the cut falls in is set aside and
// named (by the part of its key before the cut, when the cut is in the key),
// none after it is; a cut before the values leaves no store. The entries'
// places are found in the document a save writes.
TEST(UserDefaultsFile, EveryCutKeepsEachEntryBeforeItAndNamesTheOneItFallsIn)
{
    using V = Platform::UserDefaultsValue;
    const QMap<QString, V> values = {
        {QStringLiteral("A First"), V::String(QStringLiteral("Gr\u00FC\u00DFe \U0001F600"))},
        {QStringLiteral("Dict"), V::Dictionary({{QStringLiteral("inner"), V::Array({V::Integer(-1), V()})}})},
        {QStringLiteral("License Agreement 2023"), V::Boolean(true)},
        {QStringLiteral("Z Last"), V::Data(QByteArray("\x00\x01\xFF", 3))},
    };
    const QByteArray written = Platform::UserDefaultsStore::Serialize(values);
    struct Span {
        QString key;
        qsizetype start; // the key's opening quote
        qsizetype end;   // past the entry's closing brace
    };
    std::vector<Span> spans;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype start = written.indexOf("\n        \"" + it.key().toUtf8() + "\": {") + 9;
        const qsizetype end = written.indexOf("\n        }", start) + 10;
        ASSERT_TRUE(start > 9 && end > start);
        spans.push_back({it.key(), start, end});
    }
    const qsizetype valuesOpen = written.indexOf("\"values\": {") + 10;
    const qsizetype documentEnd = written.lastIndexOf('}') + 1;
    for (qsizetype cut = 0; cut < written.size(); ++cut) {
        SCOPED_TRACE(cut);
        const auto reading = Platform::UserDefaultsFromJsonKeeping(written.left(cut));
        if (cut <= valuesOpen) {
            EXPECT_FALSE(reading.has_value());
            continue;
        }
        ASSERT_TRUE(reading.has_value());
        QMap<QString, V> kept;
        QStringList named;
        for (const Span& span : spans) {
            if (span.end <= cut) {
                kept.insert(span.key, values.value(span.key));
            } else if (span.start < cut) {
                const qsizetype keyEnd = span.start + 1 + span.key.toUtf8().size();
                named << (cut > keyEnd ? span.key
                                       : QString::fromUtf8(written.mid(span.start + 1, cut - span.start - 1)));
            }
        }
        EXPECT_EQ(reading->values, kept);
        EXPECT_EQ(reading->dropped, named);
        EXPECT_FALSE(reading->otherVersion);
        EXPECT_EQ(reading->Complete(), cut >= documentEnd);
    }
}

// A byte order mark before the store is no part of it; U+FEFF is a
// character like any other in texts and keys, however it is written; every
// number JSON has reads, one nearer zero than any double as zero. The
// values expected are given in UTF-16 as they are meant.
TEST(UserDefaultsFile, AByteOrderMarkIsSkippedAndUFEFFAndUnderflowsRead)
{
    using V = Platform::UserDefaultsValue;
    const QByteArray mark = "\xEF\xBB\xBF";
    const auto store = [](const QByteArray& entries, const QByteArray& version = "1") {
        return "{\"format\": \"Tessaly user defaults\", \"version\": " + version + ", \"values\": {" + entries + "}}";
    };
    const QString feff(QChar(0xFEFF));
    const struct {
        const char* what;
        QByteArray content;
        QMap<QString, V> values;
        bool otherVersion;
        QStringList named = {}; // members of the document it does not write again
    } cases[] = {
        {"a mark before the saved store",
         mark + Platform::UserDefaultsToJson({{"A", V::String("x")}}),
         {{"A", V::String("x")}},
         false},
        {"a mark beginning a text",
         store(R"("A": {"kind": "string", "value": ")" + mark + R"(x"})"),
         {{"A", V::String(feff + u'x')}},
         false},
        {"two marks as a text",
         store(R"("A": {"kind": "string", "value": ")" + mark + mark + R"("})"),
         {{"A", V::String(feff + feff)}},
         false},
        {"a mark after an escape",
         store(R"("A": {"kind": "string", "value": "a\n)" + mark + R"(b"})"),
         {{"A", V::String(QStringLiteral("a\n") + feff + u'b')}},
         false},
        {"the mark as an escape",
         store(R"("A": {"kind": "url", "value": "\ufeffx\uFEFF"})"),
         {{"A", V::URL(feff + u'x' + feff)}},
         false},
        {"a key and the same key after a mark",
         store(R"("Name": {"kind": "boolean", "value": true}, ")" + mark +
               R"(Name": {"kind": "boolean", "value": false}, "\uFEFF\uFEFFName": {"kind": "null"})"),
         {{"Name", V::Boolean(true)}, {feff + "Name", V::Boolean(false)}, {feff + feff + "Name", V()}},
         false},
        {"a mark beginning a key in a dictionary",
         store(R"("D": {"kind": "dictionary", "value": [{"key": ")" + mark + R"(k", "value": {"kind": "null"}}]})"),
         {{"D", V::Dictionary({{feff + u'k', V()}})}},
         false},
        {"numbers below every double beside the values",
         "{\"format\": \"Tessaly user defaults\", \"note\": [1e-400, -1e-330, 0.0000001e-320, -0.0e-99999, "
         "123456789e-999999999999], \"version\": 10e-1, \"values\": {\"A\": {\"kind\": \"null\"}}}",
         {{"A", V()}},
         false,
         {QStringLiteral("note")}},
        {"a version nearer zero than any double", store(R"("A": {"kind": "null"})", "1e-400"), {{"A", V()}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        const auto reading = Platform::UserDefaultsFromJsonKeeping(c.content, &error);
        ASSERT_TRUE(reading.has_value()) << error.toStdString();
        EXPECT_EQ(reading->values, c.values);
        EXPECT_EQ(reading->dropped, c.named);
        EXPECT_EQ(reading->faults.isEmpty(), c.named.isEmpty()) << reading->faults.join(u'|').toStdString();
        EXPECT_EQ(reading->otherVersion, c.otherVersion);
        // Written again, they read back the same.
        const auto again = Platform::UserDefaultsFromJsonKeeping(Platform::UserDefaultsToJson(reading->values));
        ASSERT_TRUE(again.has_value());
        EXPECT_TRUE(again->Complete());
        EXPECT_EQ(again->values, c.values);
    }
}

TEST(UserDefaultsFile, CopiesThatKilledSavesLeftAreRemovedAtOpening)
{
    TemporaryConfig config;
    const QString path = config.StoreFile();
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    const auto make = [&](const QString& name) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    };
    // A save's temporary copies: the file's name, "." and six letters or digits.
    const QStringList stale = {"UserDefaults.json.Ab3xYz", "UserDefaults.json.000000"};
    // Not ours to remove.
    const QStringList others = {"UserDefaults.json.damaged-20261219-101010", "UserDefaults.json.bak",
                                "UserDefaults.json.ab-cde", "UserDefaults.json.Ab3xYz7", "Other.json.Ab3xYz"};
    for (const QString& name : stale + others) {
        make(name);
    }
    NSUserDefaults store;
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}

// A store past its limit sets values aside by their worth first and their
// size second: a value the application does not write before a larger
// setting of its own, a setting before a larger preference, and a value it
// needs only when nothing else is left, the first of equals first; until the
// saved form is 64 KiB under the limit. Only what must go is set aside: one
// value too large for the limit under any worth goes alone, and every value
// that fits beside those of more worth stays, of less worth or more.
TEST(UserDefaultsFile, AStorePastItsLimitSetsAsideTheLeastWorthFirstAndLeavesRoom)
{
    using Platform::UserDefaultsWorth;
    constexpr qint64 limit = 16 * 1024 * 1024;
    constexpr qint64 room = 64 * 1024;
    // The worth by the key's first letter: Foreign, Setting, Preference, Required.
    Platform::UserDefaultsStore::SetWorthOfKeys([](const QString& key) {
        return key.startsWith(u'S')   ? UserDefaultsWorth::Setting
               : key.startsWith(u'P') ? UserDefaultsWorth::Preference
               : key.startsWith(u'R') ? UserDefaultsWorth::Required
                                      : UserDefaultsWorth::Foreign;
    });
    const auto release = qScopeGuard([] { Platform::UserDefaultsStore::SetWorthOfKeys(nullptr); });
    constexpr qsizetype MB = 1024 * 1024;
    const struct {
        const char* what;
        std::vector<std::pair<const char*, qsizetype>> values; // key, characters
        QStringList setAside;
    } cases[] = {
        {"a value not written, smaller than a setting", {{"F", 3 * MB}, {"S", 14 * MB}, {"R", 10}}, {"F"}},
        {"a setting, smaller than a preference", {{"S", 8 * MB}, {"P", 9 * MB}, {"R", 10}}, {"S"}},
        {"values needed and nothing else", {{"R1", 9 * MB}, {"R2", 9 * MB}}, {"R1"}},
        // The limit asks for one of the two, the room for both.
        {"room beside a large setting", {{"F1", 60000}, {"F2", 60000}, {"S", 16 * MB - 100000}}, {"F1", "F2"}},
        // One value past the limit alone, under each worth, beside one of
        // each worth: it goes alone.
        {"a large value not written",
         {{"F", 1 * MB}, {"F2", 17 * MB}, {"S", 1 * MB}, {"P", 1 * MB}, {"R", 10}},
         {"F2"}},
        {"a large setting", {{"F", 1 * MB}, {"S", 1 * MB}, {"S2", 17 * MB}, {"P", 1 * MB}, {"R", 10}}, {"S2"}},
        {"a large preference", {{"F", 1 * MB}, {"S", 1 * MB}, {"P", 1 * MB}, {"P2", 17 * MB}, {"R", 10}}, {"P2"}},
        {"a large value needed", {{"F", 1 * MB}, {"S", 1 * MB}, {"P", 1 * MB}, {"R", 10}, {"R2", 17 * MB}}, {"R2"}},
        // A value that fits beside those of more worth stays, though a
        // larger one of more worth does not.
        {"a value of less worth that fits", {{"F", 500000}, {"S", 15 * MB}, {"P", 15 * MB}}, {"S"}},
        {"values that fill the room beside a large value needed",
         {{"F", 3 * MB}, {"S", 3 * MB}, {"P", 3 * MB}, {"R1", 3 * MB}, {"R2", 17 * MB}},
         {"R2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMap<QString, Platform::UserDefaultsValue> values;
        for (const auto& [key, characters] : c.values) {
            values.insert(QLatin1String(key), Platform::UserDefaultsValue::String(QString(characters, u'x')));
        }
        const QByteArray written = Platform::UserDefaultsStore::Serialize(values);
        ASSERT_GT(written.size(), limit);
        TemporaryConfig config(3 * limit);
        if (!config.HasRoom()) GTEST_SKIP() << config.NoRoom();
        QDir().mkpath(QFileInfo(config.StoreFile()).absolutePath());
        {
            QFile f(config.StoreFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(written);
        }
        SettingsTest::LogCapture log;
        Platform::UserDefaultsStore store(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
        ASSERT_TRUE(store.Problem().has_value());
        EXPECT_EQ(store.Problem()->setAsideKeys, c.setAside);
        const auto kept = store.CurrentValues().values;
        for (const auto& [key, characters] : c.values) {
            EXPECT_EQ(kept.contains(QLatin1String(key)), !c.setAside.contains(QLatin1String(key))) << key;
        }
        EXPECT_LE(Platform::UserDefaultsStore::Serialize(kept).size(), limit - room);
        EXPECT_TRUE(store.Synchronize());
    }
}
