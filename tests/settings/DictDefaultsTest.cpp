// The dictionary store: key lookup over registered defaults, the stored forms
// of each kind, and the forgiving getters.
#include "SettingsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <limits>

using namespace Defaults;
using SettingsTest::TestDictDefaults;

TEST(DictDefaults, ConstructorAcceptsFilesAndRefusesFoldersAndNil)
{
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/existing.xml");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement.
    QFile(existing).open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(TestDictDefaults(std::make_shared<FolderItem>(existing)));
    // This path does not exist yet. A store may name a file that is still to be written.
    EXPECT_NO_THROW(TestDictDefaults(std::make_shared<FolderItem>(dir.path() + QStringLiteral("/new.xml"))));
    for (const FolderItemRef& bad : {FolderItemRef(), std::make_shared<FolderItem>(dir.path())}) {
        try {
            // The variable needs a name: the statement TestDictDefaults(bad); would declare a new
            // variable called bad instead of passing this one.
            TestDictDefaults store(bad);
            ADD_FAILURE() << "accepted";
        } catch (const Platform::IOException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid file reference for defaults."));
        }
    }
}

TEST(DictDefaults, OwnValuesHideRegisteredDefaultsUntilRemoved)
{
    TestDictDefaults store;
    EXPECT_EQ(store.DictionaryRepresentation()->Count(), 0);
    auto defaults = std::make_shared<Dictionary>();
    defaults->SetValue(QStringLiteral("both"), Variant("default"));
    defaults->SetValue(QStringLiteral("registered"), Variant(std::int64_t{1}));
    store.RegisterDefaults(defaults);
    auto later = std::make_shared<Dictionary>();
    later->SetValue(QStringLiteral("registered"), Variant(std::int64_t{2}));
    // A second registration adds to the first, key by key: "registered" changes from 1 to 2 while
    // "both" stays, which gives the count of 2 below. Registering nil changes nothing.
    store.RegisterDefaults(later);
    store.RegisterDefaults(nullptr);

    auto rep = store.DictionaryRepresentation();
    EXPECT_EQ(rep->Count(), 2);
    EXPECT_EQ(rep->Value(QStringLiteral("registered")).ToInt64(), 2);

    store.SetStringValue(QStringLiteral("both"), QStringLiteral("own"));
    EXPECT_EQ(store.DefaultsValue(QStringLiteral("both")).ToString(), QStringLiteral("own"));
    EXPECT_EQ(store.DictionaryRepresentation()->Value(QStringLiteral("both")).ToString(), QStringLiteral("own"));
    // Removes only the store's own value, so the registered default shows through again. Removing
    // a key that is not there does no harm.
    store.RemoveKey(QStringLiteral("both"));
    store.RemoveKey(QStringLiteral("nothing"));
    EXPECT_EQ(store.StringValue(QStringLiteral("both")), QStringLiteral("default"));
    EXPECT_TRUE(store.DefaultsHasKey(QStringLiteral("both")));
    EXPECT_FALSE(store.DefaultsHasKey(QStringLiteral("nothing")));
    EXPECT_TRUE(store.DefaultsValue(QStringLiteral("nothing")).IsNil());
    EXPECT_FALSE(store.IsReadOnlyKey(QStringLiteral("both")));

    // The representation is a dictionary built from own values and defaults; adding to it does not
    // reach the store.
    store.DictionaryRepresentation()->SetValue(QStringLiteral("added"), Variant(true));
    EXPECT_FALSE(store.DefaultsHasKey(QStringLiteral("added")));
}

// A stored key takes the spelling of a wanted name that differs from it only in case, and keeps
// its value.
TEST(DictDefaults, ChangeKeyCaseTakesTheFirstMatchingName)
{
    struct Case {
        const char* stored;
        std::vector<QString> wanted;
        const char* expected;
    };
    // With two candidates for "viewmode" the earlier one, "ViewMode", wins. A key that matches no
    // wanted name, or an empty list of names, leaves the spelling alone.
    const Case cases[] = {
        {"subscribe", {QStringLiteral("Subscribe")}, "Subscribe"},
        {"BARCODE VANTREL FORMAT",
         {QStringLiteral("Other"), QStringLiteral("Barcode Vantrel Format")},
         "Barcode Vantrel Format"},
        {"EAN-13 Settings", {QStringLiteral("Subscribe")}, "EAN-13 Settings"},
        {"tutorial", {}, "tutorial"},
        {"viewmode", {QStringLiteral("ViewMode"), QStringLiteral("VIEWMODE")}, "ViewMode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TestDictDefaults store;
        store.SetIntegerValue(QString::fromLatin1(c.stored), 7);
        store.ChangeKeyCase(std::make_shared<Array<QString>>(c.wanted));
        auto rep = store.DictionaryRepresentation();
        // Stops the test here on a wrong count, since front() below needs an entry. A count of 1
        // also shows that the old spelling is gone.
        ASSERT_EQ(rep->Count(), 1);
        EXPECT_EQ(rep->Entries().front().first, QString::fromLatin1(c.expected));
        EXPECT_EQ(rep->Entries().front().second.ToInt64(), 7);
    }
}

// The range ends at 2^53 - 1 on both sides. From 2^53 on, neighbouring integers share a double:
// 2^53 + 1 converts to the same double as 2^53.
TEST(DictDefaults, SafeIntegers)
{
    EXPECT_TRUE(DictDefaults::IsSafeInteger(std::int64_t{9007199254740991}));
    EXPECT_TRUE(DictDefaults::IsSafeInteger(std::int64_t{-9007199254740991}));
    EXPECT_FALSE(DictDefaults::IsSafeInteger(std::int64_t{9007199254740992}));
    EXPECT_FALSE(DictDefaults::IsSafeInteger(std::int64_t{-9007199254740992}));
    EXPECT_TRUE(DictDefaults::IsSafeInteger(std::uint64_t{0}));
    EXPECT_TRUE(DictDefaults::IsSafeInteger(std::uint64_t{9007199254740991}));
    EXPECT_FALSE(DictDefaults::IsSafeInteger(std::uint64_t{9007199254740992}));
    // Needs an unsigned comparison: taken as a signed number, this value would be -1 and seem to
    // be in range.
    EXPECT_FALSE(DictDefaults::IsSafeInteger(std::numeric_limits<std::uint64_t>::max()));
}

TEST(DictDefaults, SixtyFourBitIntegersOutsideTheSafeRangeAreStoredAsText)
{
    struct Case {
        const char* name;
        std::function<void(DictDefaults&)> write;
        // The type found under the key after the write, before a getter has converted anything.
        VariantType stored;
        std::function<void(DictDefaults&)> check;
    };
    const QString k = QStringLiteral("n");
    // The limit depends on the setter. SetInt64Value turns 2^53 and beyond into text, but
    // SetIntegerValue keeps 2^53 as an Int64; on the unsigned side SetUIntegerValue does write its
    // largest value as text. In each case the matching getter must give back the exact number.
    const Case cases[] = {
        {"Int64 safe", [&](DictDefaults& s) { s.SetInt64Value(k, 9007199254740991); }, VariantType::Int64,
         [&](DictDefaults& s) { EXPECT_EQ(s.Int64Value(k), 9007199254740991); }},
        {"Int64 -2^53", [&](DictDefaults& s) { s.SetInt64Value(k, -9007199254740992); }, VariantType::String,
         [&](DictDefaults& s) {
             EXPECT_EQ(s.Int64Value(k), -9007199254740992);
             // The same entry can be read as a number or as its decimal text.
             EXPECT_EQ(s.StringValue(k), QStringLiteral("-9007199254740992"));
         }},
        {"Int64 min", [&](DictDefaults& s) { s.SetInt64Value(k, std::numeric_limits<std::int64_t>::min()); },
         VariantType::String,
         [&](DictDefaults& s) { EXPECT_EQ(s.Int64Value(k), std::numeric_limits<std::int64_t>::min()); }},
        {"UInt64 safe", [&](DictDefaults& s) { s.SetUInt64Value(k, 9007199254740991u); }, VariantType::UInt64,
         [&](DictDefaults& s) { EXPECT_EQ(s.UInt64Value(k), 9007199254740991u); }},
        {"UInteger max", [&](DictDefaults& s) { s.SetUIntegerValue(k, std::numeric_limits<std::uint64_t>::max()); },
         VariantType::String,
         [&](DictDefaults& s) { EXPECT_EQ(s.UIntegerValue(k), std::numeric_limits<std::uint64_t>::max()); }},
        {"Integer 2^53", [&](DictDefaults& s) { s.SetIntegerValue(k, 9007199254740992); }, VariantType::Int64,
         [&](DictDefaults& s) { EXPECT_EQ(s.IntegerValue(k), 9007199254740992); }},
        {"Int64 array unsafe",
         [&](DictDefaults& s) {
             s.SetInt64ArrayValue(k, MakeArray<std::int64_t>({1, 9007199254740992}));
         },
         VariantType::Array,
         [&](DictDefaults& s) {
             EXPECT_EQ(*s.IntegerArrayValue(k), (Array<std::int64_t>{1, 9007199254740992}));
             // The stored type is Array whether the elements are numbers or text, so this read
             // tells them apart. One unsafe element turns the whole array into text, including the
             // 1 that would have been safe.
             EXPECT_EQ(*s.StringArrayValue(k), (Array<QString>{"1", "9007199254740992"}));
         }},
        {"UInt64 array unsafe",
         [&](DictDefaults& s) { s.SetUInt64ArrayValue(k, MakeArray<std::uint64_t>({18446744073709551615u})); },
         VariantType::Array,
         [&](DictDefaults& s) { EXPECT_EQ(*s.UIntegerArrayValue(k), (Array<std::uint64_t>{18446744073709551615u})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDictDefaults store;
        c.write(store);
        EXPECT_EQ(store.DefaultsValue(k).Type(), c.stored);
        c.check(store);
    }

    // Safe arrays are the caller's array itself, so later changes show.
    TestDictDefaults store;
    auto safe = MakeArray<std::int64_t>({1, 9007199254740991});
    store.SetInt64ArrayValue(k, safe);
    // Compares the pointers, not the contents: both getters used here hand out the stored array,
    // so the push_back below is seen through the store.
    EXPECT_EQ(store.Int64ArrayValue(k), safe);
    safe->push_back(3);
    EXPECT_EQ(store.IntegerArrayValue(k)->size(), 3u);
    // An array of numbers is not converted for the text getter. The unsafe array above could be
    // read as text only because it was stored that way.
    EXPECT_TRUE(store.StringArrayValue(k)->empty());
}

TEST(DictDefaults, GettersGiveTheEmptyValueForMissingOrUnreadableValues)
{
    TestDictDefaults store;
    store.SetStringValue(QStringLiteral("word"), QStringLiteral("blue"));
    for (const char* key : {"missing", "word"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        EXPECT_EQ(store.ColorValue(k).packed, 0u);
        EXPECT_EQ(store.CurrencyValue(k).tenThousandths, 0);
        EXPECT_FALSE(store.DateTimeValue(k));
        EXPECT_FALSE(store.DateValue(k));
        EXPECT_FALSE(store.FileValue(k));
        EXPECT_EQ(store.Int64Value(k), 0);
        EXPECT_EQ(store.DoubleValue(k), 0);
        // "blue" happens to be valid Base64: four characters of 6 bits make 24 bits, or 3 bytes.
        // It is the one getter here that finds something in the word.
        EXPECT_EQ(store.BinaryValue(k)->Size(), key == QLatin1String("missing") ? 0 : 3);
        EXPECT_EQ(store.CollectionValue(k)->Count(), 0);
        EXPECT_EQ(store.DictionaryValue(k)->Count(), 0);
    }
    // Each call makes a new empty collection, so a caller that fills one does not change what the
    // next caller gets.
    EXPECT_NE(store.CollectionValue(QStringLiteral("missing")), store.CollectionValue(QStringLiteral("missing")));
    EXPECT_TRUE(store.VariantValue(QStringLiteral("missing")).IsNil());
}

TEST(DictDefaults, SettersRefuseNilObjectsAndKeepTheOldValue)
{
    TestDictDefaults store;
    const QString k = QStringLiteral("k");
    store.SetStringValue(k, QStringLiteral("old"));
    EXPECT_THROW(store.SetBinaryValue(k, nullptr), Platform::NilObjectException);
    EXPECT_THROW(store.SetDateValue(k, nullptr), Platform::NilObjectException);
    EXPECT_THROW(store.SetDateTimeValue(k, nullptr), Platform::NilObjectException);
    EXPECT_THROW(store.SetFileValue(k, nullptr), Platform::NilObjectException);
    // A single nil element refuses the whole array; the valid date before it is not stored.
    EXPECT_THROW(store.SetDateArrayValue(k, MakeArray<DateRef>({std::make_shared<Date>(), nullptr})),
                 Platform::NilObjectException);
    // Still the old text after five refused writes, so the setters check their argument before
    // they touch the entry.
    EXPECT_EQ(store.StringValue(k), QStringLiteral("old"));

    // A nil collection or Variant is a nil entry: the key is there, reading gives the empty value.
    store.SetCollectionValue(k, nullptr);
    EXPECT_TRUE(store.DefaultsHasKey(k));
    EXPECT_EQ(store.CollectionValue(k)->Count(), 0);
    // An empty block is a value, unlike a nil one: it is accepted, stored as empty text and read
    // back with size 0.
    store.SetBinaryValue(k, std::make_shared<MemoryBlock>());
    EXPECT_EQ(store.DefaultsValue(k).ToString(), QString());
    EXPECT_EQ(store.BinaryValue(k)->Size(), 0);
}

TEST(DictDefaults, DateTimesKeepTheirWallClockTimeToTheSecond)
{
    TestDictDefaults store;
    // The 900 milliseconds are there to tell cutting from rounding, which would give 22:30:16.
    const QDateTime elsewhere(QDate(2023, 7, 1), QTime(22, 30, 15, 900), QTimeZone(QByteArrayLiteral("Asia/Tokyo")));
    store.SetDateTimeValue(QStringLiteral("t"), std::make_shared<DateTime>(elsewhere));
    EXPECT_EQ(store.DefaultsValue(QStringLiteral("t")).ToString(), QStringLiteral("2023-07-01 22:30:15"));
    auto back = store.DateTimeValue(QStringLiteral("t"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Moment().date(), QDate(2023, 7, 1));
    EXPECT_EQ(back->Moment().time(), QTime(22, 30, 15));
    // The zone is not in the stored text, so the clock reading returns as local time. Outside
    // Tokyo's offset that is another moment than the one stored.
    EXPECT_EQ(back->Moment().timeSpec(), Qt::LocalTime);
}

// Which stored arrays each array getter accepts, and what it gives for the others: an empty array,
// not null.
TEST(DictDefaults, ArraysByTheirStoredShape)
{
    TestDictDefaults store;
    store.SetBooleanValue(QStringLiteral("single"), true);
    store.SetDoubleArrayValue(QStringLiteral("doubles"), MakeArray<double>({1.0, 0.0}));
    store.SetStringArrayValue(QStringLiteral("texts"), MakeArray<QString>({"1", "2"}));
    store.SetVariantArrayValue(QStringLiteral("variants"),
                               MakeArray<Variant>({Variant(1), Variant("2"), Variant("x"), Variant(4)}));
    // A nil array still creates an entry, with nothing in it, and that entry takes part in the
    // lookup ahead of the default registered below.
    store.SetDoubleArrayValue(QStringLiteral("nil"), nullptr);
    auto registered = std::make_shared<Dictionary>();
    auto colours = MakeArray<Color>({Color::RGB(1, 2, 3)});
    registered->SetValue(QStringLiteral("nil"), Variant(MakeArray<bool>({true})));
    registered->SetValue(QStringLiteral("colours"), Variant(colours));
    store.RegisterDefaults(registered);

    // A single value is not wrapped into an array of one.
    EXPECT_TRUE(store.BooleanArrayValue(QStringLiteral("single"))->empty());
    EXPECT_TRUE(store.BooleanArrayValue(QStringLiteral("doubles"))->empty());
    // Text is parsed by the Int64 getter but not by the Int32 one. The Int64 setter itself writes
    // text for unsafe numbers, so its getter has to read that form.
    EXPECT_TRUE(store.Int32ArrayValue(QStringLiteral("texts"))->empty());
    EXPECT_EQ(*store.Int64ArrayValue(QStringLiteral("texts")), (Array<std::int64_t>{1, 2}));
    // Reading stops at the first element that is not a number: 1 and "2" are taken, "x" ends it,
    // and the 4 after it is lost.
    EXPECT_EQ(*store.Int32ArrayValue(QStringLiteral("variants")), (Array<std::int32_t>{1, 2}));
    EXPECT_TRUE(store.BooleanArrayValue(QStringLiteral("nil"))->empty()); // the nil entry hides the default
    // An array registered in its own type comes back as the same object, although
    // SetColorArrayValue would have stored text.
    EXPECT_EQ(store.ColorArrayValue(QStringLiteral("colours")), colours);
    // The pointer is tested first, so a null result fails the check instead of being dereferenced.
    EXPECT_TRUE(store.ColorArrayValue(QStringLiteral("missing")) &&
                store.ColorArrayValue(QStringLiteral("missing"))->empty());
}

TEST(DictDefaults, ColourDateAndFileArraysAreStoredAsText)
{
    TestDictDefaults store;
    QTemporaryDir dir;
    const QString existing = dir.path() + QStringLiteral("/file.txt");
    QFile(existing).open(QIODevice::WriteOnly);
    auto file = std::make_shared<FolderItem>(existing);
    const Color red = Color::RGB(255, 0, 0);

    store.SetColorArrayValue(QStringLiteral("c"), MakeArray<Color>({red, Color::RGB(0, 0, 255)}));
    ASSERT_TRUE(store.DefaultsValue(QStringLiteral("c")).ArrayValue<QString>());
    store.SetColorArrayValue(QStringLiteral("nil"), nullptr);
    // Unlike the nil array of doubles, which reads as a nil entry, a nil array of colours is
    // stored as an empty array of text.
    EXPECT_TRUE(store.DefaultsValue(QStringLiteral("nil")).ArrayValue<QString>()->empty());

    store.SetStringArrayValue(QStringLiteral("badColours"),
                              MakeArray<QString>({red.ToString(), "FF0000", red.ToString()}));
    // Two of the three texts are valid, yet one colour comes back: reading ends at the middle one,
    // which is not in the form that ToString gives.
    EXPECT_EQ(*store.ColorArrayValue(QStringLiteral("badColours")), (Array<Color>{red}));
    store.SetInt32ArrayValue(QStringLiteral("ints"), MakeArray<std::int32_t>({1}));
    EXPECT_TRUE(store.ColorArrayValue(QStringLiteral("ints"))->empty());
    store.SetVariantArrayValue(QStringLiteral("mixedColours"),
                               MakeArray<Variant>({Variant(red), Variant(Color::RGB(0, 1, 2).ToString())}));
    // Colour objects and their text form may be mixed within one array of Variants.
    EXPECT_EQ(*store.ColorArrayValue(QStringLiteral("mixedColours")), (Array<Color>{red, Color::RGB(0, 1, 2)}));

    auto day = std::make_shared<Date>(QDateTime(QDate(2022, 3, 4), QTime(5, 6, 7)));
    // SetVariantValue stores the Date objects themselves, so the getter is tested on an array of
    // objects and not on text.
    store.SetVariantValue(QStringLiteral("dates"), Variant(MakeArray<DateRef>({day})));
    auto moments = store.DateTimeArrayValue(QStringLiteral("dates"));
    ASSERT_EQ(moments->size(), 1u);
    // The time of day comes through, so a Date read as a DateTime is not cut to midnight.
    EXPECT_EQ((*moments)[0]->SQLDateTime(), QStringLiteral("2022-03-04 05:06:07"));
    store.SetVariantValue(QStringLiteral("moments"), Variant(MakeArray<DateTimeRef>({DateTime::Now()})));
    // The conversion goes one way only: dates can be read as date-times, but date-times give no
    // dates.
    EXPECT_TRUE(store.DateArrayValue(QStringLiteral("moments"))->empty());

    const QString saved = QString::fromLatin1(file->SaveInfo().toBase64());
    store.SetVariantArrayValue(QStringLiteral("files"),
                               MakeArray<Variant>({Variant(file), Variant(3), Variant(saved)}));
    auto files = store.FileArrayValue(QStringLiteral("files"));
    // Here an unreadable element is skipped and reading goes on: the 3 is dropped and the text
    // after it still counts. Number and colour arrays end at such an element instead.
    ASSERT_EQ(files->size(), 2u);
    // A stored file object comes back as itself, while the text form, the file's save information
    // in Base64, is resolved to an item with the same path.
    EXPECT_EQ((*files)[0], file);
    EXPECT_EQ((*files)[1]->NativePath(), existing);
}

// The store keeps the caller's dictionary, so a change made after the set is visible through the
// store without another set.
TEST(DictDefaults, ObjectsAreSharedNotCopied)
{
    TestDictDefaults store;
    auto dict = std::make_shared<Dictionary>();
    store.SetDictionaryValue(QStringLiteral("d"), dict);
    EXPECT_EQ(store.DictionaryValue(QStringLiteral("d")), dict);
    dict->SetValue(QStringLiteral("later"), Variant(1));
    EXPECT_TRUE(store.DictionaryValue(QStringLiteral("d"))->HasKey(QStringLiteral("later")));
    store.SetURLValue(QStringLiteral("u"), QStringLiteral("https://example.org"));
    // A URL is kept as plain text, so the text getter reads it unchanged.
    EXPECT_EQ(store.StringValue(QStringLiteral("u")), QStringLiteral("https://example.org"));
    store.SetStringArrayValue(QStringLiteral("ua"), MakeArray<QString>({"a"}));
    // The other direction holds too, and the getter does not check the form: "a" is returned as it
    // stands.
    EXPECT_EQ(*store.URLArrayValue(QStringLiteral("ua")), (Array<QString>{"a"}));
}
