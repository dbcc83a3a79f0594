// Copying every entry of one store into another through the setter that fits
// the kind of each value.
#include "SettingsTestSupport.h"

#include "settings/CopyFrom.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <random>

using namespace Defaults;
using SettingsTest::TemporaryConfig;
using SettingsTest::TestDictDefaults;

namespace {

// Records which setter wrote each key.
class RecordingDefaults : public TestDictDefaults {
public:
// Overrides one setter, notes its name under the key and passes the value on, so the store still
// fills as usual. #Name turns the kind into text: for Int32 it overrides SetInt32Value and records
// "Int32".
#define TESSALY_RECORD_SINGLE(Name, Type) \
    void Set##Name##Value(const QString& key, const Type& value) override \
    { \
        calls[key] = QStringLiteral(#Name); \
        TestDictDefaults::Set##Name##Value(key, value); \
    }
// The same for setters that take an array by reference-counted handle. The kind's name already
// ends in Array, so SetInt32ArrayValue is recorded as "Int32Array".
#define TESSALY_RECORD_ARRAY(Name, Type) \
    void Set##Name##Value(const QString& key, const ArrayRef<Type>& value) override \
    { \
        calls[key] = QStringLiteral(#Name); \
        TestDictDefaults::Set##Name##Value(key, value); \
    }
    // Each list expands the macro once per kind. A setter outside the lists would still store its
    // value, but leave no trace in calls.
    TESSALY_DEFAULTS_SINGLE_KINDS(TESSALY_RECORD_SINGLE)
    TESSALY_DEFAULTS_ARRAY_KINDS(TESSALY_RECORD_ARRAY)
#undef TESSALY_RECORD_SINGLE
#undef TESSALY_RECORD_ARRAY

    std::map<QString, QString> calls;
};

} // namespace

// Copies one entry per case in a single call, then checks which entries the exception names, which
// setter wrote each of the others and what the destination holds afterwards.
TEST(CopyFrom, ChoosesTheSetterByTheKindOfEachValue)
{
    QTemporaryDir dir;
    auto file = std::make_shared<FolderItem>(dir.path());
    auto date = std::make_shared<Date>();
    struct Case {
        const char* key;
        Variant value;
        const char* setter; // nullptr: nothing is written
    };
    // Nil, unsigned integers and memory blocks go through the Variant setter, while an array of
    // uint64 is not written at all. An empty typed array is copied like a filled one. An array of
    // Variants becomes a file array when its elements are all files; a number is tried both before
    // and after a file, so looking at one end of the array would not be enough.
    const Case cases[] = {
        {"nil", Variant(), "Variant"},
        {"int32", Variant(std::int32_t{-5}), "Int32"},
        {"int64", Variant(std::int64_t{9007199254740993}), "Int64"},
        {"uint32", Variant(std::uint32_t{5}), "Variant"},
        {"uint64", Variant(std::uint64_t{5}), "Variant"},
        {"single", Variant(1.5f), "Single"},
        {"double", Variant(2.5), "Double"},
        {"currency", Variant(Currency{12345}), "Currency"},
        {"date", Variant(date), "Date"},
        {"datetime", Variant(DateTime::Now()), "DateTime"},
        {"string", Variant("text"), "String"},
        {"boolean", Variant(true), "Boolean"},
        {"color", Variant(Color::RGB(1, 2, 3)), "Color"},
        {"collection", Variant(std::make_shared<Collection>()), "Collection"},
        {"dictionary", Variant(std::make_shared<Dictionary>()), "Dictionary"},
        {"file", Variant(file), "File"},
        {"memoryblock", Variant(std::make_shared<MemoryBlock>(QByteArray("ab"))), "Variant"},
        {"int32s", Variant(MakeArray<std::int32_t>({1})), "Int32Array"},
        {"int64s", Variant(MakeArray<std::int64_t>({1})), "Int64Array"},
        {"singles", Variant(MakeArray<float>({1})), "SingleArray"},
        {"doubles", Variant(MakeArray<double>({1})), "DoubleArray"},
        {"currencies", Variant(MakeArray<Currency>({Currency{1}})), "CurrencyArray"},
        {"dates", Variant(MakeArray<DateRef>({date})), "DateArray"},
        {"datetimes", Variant(MakeArray<DateTimeRef>({DateTime::Now()})), "DateTimeArray"},
        {"strings", Variant(MakeArray<QString>({"a"})), "StringArray"},
        {"noStrings", Variant(MakeArray<QString>()), "StringArray"},
        {"booleans", Variant(MakeArray<bool>({true})), "BooleanArray"},
        {"colors", Variant(MakeArray<Color>({Color{}})), "ColorArray"},
        {"files", Variant(MakeArray<FolderItemRef>({file})), "FileArray"},
        {"variantFiles", Variant(MakeArray<Variant>({Variant(file), Variant(file)})), "FileArray"},
        {"noVariants", Variant(MakeArray<Variant>()), nullptr},
        {"variantsNotFiles", Variant(MakeArray<Variant>({Variant(1), Variant(file)})), nullptr},
        {"filesThenNumber", Variant(MakeArray<Variant>({Variant(file), Variant(1)})), nullptr},
        {"uint64s", Variant(MakeArray<std::uint64_t>({1})), nullptr},
    };
    TestDictDefaults source;
    for (const auto& c : cases) {
        // SetVariantValue keeps the kind given in the table. The setters by kind turn some values
        // into text, such as a date-time or an Int64 beyond 2^53, and the copy would then meet a
        // String instead.
        source.SetVariantValue(QString::fromLatin1(c.key), c.value);
    }
    RecordingDefaults destination;
    // These two writes are recorded as well, so for "string" it is the value compared at the end
    // that shows the copy took place. The second key is not in the source and must survive.
    destination.SetStringValue(QStringLiteral("string"), QStringLiteral("replaced"));
    destination.SetStringValue(QStringLiteral("onlyHere"), QStringLiteral("kept"));

    try {
        // Throws only after the whole source has been gone through; the checks after the catch
        // rely on the other entries having arrived.
        CopyFrom(&destination, &source);
        ADD_FAILURE() << "the failed entries were not reported";
    } catch (const Platform::UnsupportedFormatException& e) {
        // Each entry not copied is named.
        for (const auto& c : cases) {
            // An empty array of Variants is neither written nor reported, hence the exception for
            // "noVariants". The quotes are part of the search because names overlap: "uint64" is
            // copied and must not be found inside the reported "uint64s".
            EXPECT_EQ(e.Message().contains(QStringLiteral("under \"%1\"").arg(QString::fromLatin1(c.key))),
                      !c.setter && std::strcmp(c.key, "noVariants") != 0)
                << c.key << ": " << e.Message().toStdString();
        }
        EXPECT_EQ(e.ErrorNumber(), 0);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        if (c.setter) {
            // For a key that no setter wrote, the map gives an empty string, which matches none of
            // the expected names.
            EXPECT_EQ(destination.calls[key], QString::fromLatin1(c.setter));
        } else {
            EXPECT_FALSE(destination.DefaultsHasKey(key));
        }
    }
    EXPECT_EQ(destination.StringValue(QStringLiteral("string")), QStringLiteral("text"));
    EXPECT_EQ(destination.StringValue(QStringLiteral("onlyHere")), QStringLiteral("kept"));
    // This is 2^53 + 1, which a double cannot hold, so an exact match shows that the number did
    // not pass through one on its way.
    EXPECT_EQ(destination.Int64Value(QStringLiteral("int64")), 9007199254740993);
    EXPECT_EQ(destination.FileArrayValue(QStringLiteral("variantFiles"))->size(), 2u);
}

TEST(CopyFrom, EmptyNilAndFailingStores)
{
    TestDictDefaults empty;
    TestDictDefaults destination;
    EXPECT_NO_THROW(CopyFrom(&destination, &empty));
    EXPECT_EQ(destination.DictionaryRepresentation()->Count(), 0);
    // With no entries to write, a nil destination goes unnoticed. A nil source is refused at once,
    // as the next line expects.
    EXPECT_NO_THROW(CopyFrom(nullptr, &empty));
    EXPECT_THROW(CopyFrom(&destination, nullptr), Platform::NilObjectException);

    TestDictDefaults one;
    one.SetStringValue(QStringLiteral("a"), QStringLiteral("b"));
    // Now there is an entry to write, and the nil destination is reported as an entry that could
    // not be copied, not as a nil object.
    EXPECT_THROW(CopyFrom(nullptr, &one), Platform::UnsupportedFormatException);
    EXPECT_NO_THROW(CopyFrom(&destination, &one));
    EXPECT_EQ(destination.StringValue(QStringLiteral("a")), QStringLiteral("b"));
}

TEST(CopyFrom, IntoTheUserDefaultsStoreSkipsWhatItCannotHold)
{
    // Declared before the destination, so it is set up before that store is created and outlives
    // it.
    TemporaryConfig config;
    TestDictDefaults source;
    auto nested = std::make_shared<Collection>();
    // A collection inside a collection is the entry the user defaults store cannot take; it is
    // left out while the entries after it still arrive.
    nested->Add(Variant(std::make_shared<Collection>()));
    source.SetCollectionValue(QStringLiteral("nested"), nested);
    source.SetInt64Value(QStringLiteral("big"), 9007199254740993);
    source.SetStringValue(QStringLiteral("EAN-13 Settings"), QStringLiteral("JVNFVFRJTkdTCg=="));
    // The source never sets this key itself. Its arrival shows that the copy covers registered
    // defaults as well as the store's own values.
    auto registered = std::make_shared<Dictionary>();
    registered->SetValue(QStringLiteral("fromDefaults"), Variant(true));
    source.RegisterDefaults(registered);

    NSUserDefaults destination;
    EXPECT_THROW(CopyFrom(&destination, &source), Platform::UnsupportedFormatException);
    EXPECT_EQ(destination.CollectionValue(QStringLiteral("nested"))->Count(), 0);
    // The dictionary store keeps an unsafe Int64 as text; it arrives as that text.
    EXPECT_EQ(destination.Int64Value(QStringLiteral("big")), 9007199254740993);
    EXPECT_EQ(destination.StringValue(QStringLiteral("EAN-13 Settings")), QStringLiteral("JVNFVFRJTkdTCg=="));
    EXPECT_TRUE(destination.BooleanValue(QStringLiteral("fromDefaults")));
}

namespace {

// Takes a list of numbers of at most `most` elements, none negative.
class LimitedDefaults : public TestDictDefaults {
public:
    explicit LimitedDefaults(std::size_t most) : mMost(most) {}
    void SetInt64ArrayValue(const QString& key, const ArrayRef<std::int64_t>& value) override
    {
        // Size is checked before sign, and both before the base setter, so a refused list leaves
        // the old value in place. The limits used below are at least 2, so a list of one element
        // is refused only when that element is negative.
        if (value->size() > mMost) {
            throw Platform::UnsupportedFormatException(QStringLiteral("more elements than it holds"), 0);
        }
        if (std::any_of(value->cbegin(), value->cend(), [](std::int64_t e) { return e < 0; })) {
            throw Platform::UnsupportedFormatException(QStringLiteral("a negative number"), 0);
        }
        TestDictDefaults::SetInt64ArrayValue(key, value);
    }

private:
    std::size_t mMost;
};

} // namespace

// Lists around a destination's limit, some of their elements refused alone:
// the list is set without those, named each, where the others fit; where
// they do not, or none is taken, the list is set aside whole, named once,
// and the key keeps what it held.
TEST(CopyFrom, AListWhoseElementsTakenAloneDoNotFitTogetherIsSetAsideWhole)
{
    // A fixed seed gives the same 400 rounds on each run, so a failing round can be repeated.
    std::mt19937 random(20270103);
    int setAside = 0;
    int shortened = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t most = 2 + random() % 5;
        // Runs from one below the limit to two above it: with a limit of 3, lists have 2 to 5
        // elements.
        const std::size_t count = most - 1 + random() % 4;
        std::vector<std::int64_t> elements;
        for (std::size_t i = 0; i < count; ++i) {
            // About one element in three is negative, from -1 to -9, and so refused alone; the
            // others are 0 to 99.
            elements.push_back(random() % 3 == 0 ? -std::int64_t(1 + random() % 9) : std::int64_t(random() % 100));
        }
        const bool held = random() % 2 == 0;
        SCOPED_TRACE(::testing::Message() << "most " << most << ", " << count << " elements, held " << held);
        const QString key = QStringLiteral("List");
        TestDictDefaults source;
        source.SetInt64ArrayValue(key, std::make_shared<Array<std::int64_t>>(elements));
        LimitedDefaults destination(most);
        if (held) {
            destination.SetInt64ArrayValue(key, MakeArray<std::int64_t>({7}));
        }
        // The expected result, worked out apart from CopyFrom: the elements that would be accepted
        // alone, in their original order.
        std::vector<std::int64_t> taken;
        std::copy_if(elements.cbegin(), elements.cend(), std::back_inserter(taken),
                     [](std::int64_t e) { return e >= 0; });
        const auto refusedAlone = qsizetype(count - taken.size());
        // Stays empty when nothing is thrown, which is how the first branch below recognises a
        // complete copy.
        QString message;
        try {
            CopyFrom(&destination, &source);
        } catch (const Platform::UnsupportedFormatException& e) {
            message = e.Message();
        }
        const qsizetype named = message.count(QStringLiteral("under \"List\""));
        // With a limit of 3, {5, 8} is copied whole. {5, -2, 8, 1} is shortened to {5, 8, 1}, with
        // one element named. {5, 6, 8, 1} has nothing to drop yet is too long, so it is set aside,
        // and so is {-1, -2}, which leaves nothing.
        if (taken.size() == count && count <= most) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(*destination.Int64ArrayValue(key), elements);
        } else if (!taken.empty() && taken.size() <= most) {
            ++shortened;
            EXPECT_EQ(*destination.Int64ArrayValue(key), taken);
            EXPECT_EQ(named, refusedAlone) << message.toStdString();
            EXPECT_EQ(message.count(QStringLiteral("element ")), refusedAlone) << message.toStdString();
        } else {
            ++setAside;
            EXPECT_EQ(named, 1) << message.toStdString();
            EXPECT_FALSE(message.contains(QStringLiteral("element "))) << message.toStdString();
            // The key exists afterwards only if it did before, so a list set aside must not leave
            // an empty entry behind.
            EXPECT_EQ(destination.DefaultsHasKey(key), held);
            if (held) {
                EXPECT_EQ(*destination.Int64ArrayValue(key), std::vector<std::int64_t>{7});
            }
        }
    }
    // Guards the test itself: if the random lists seldom reached these two branches, their checks
    // would pass without having tested much.
    EXPECT_GE(setAside, 50);
    EXPECT_GE(shortened, 50);
}
