// Every value kind and array kind, written and read back on both back ends:
// the user-defaults store after a save and a reload (once in another process),
// the dictionary store in memory.
#include "SettingsTestSupport.h"

#include "platform/UserDefaultsJson.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <limits>

using namespace Defaults;
using SettingsTest::TemporaryConfig;

namespace {

// Write and check are separate steps because a save, a reload or a change of process may come
// between them, so each pair has to agree on its literals by itself. The keys must stay distinct:
// all cases go into one store before the first check runs, and a repeated key would overwrite the
// earlier value.
struct KindCase {
    const char* key;
    std::function<void(IDefaults&, const QString&)> write;
    std::function<void(IDefaults&, const QString&)> check;
};

// Always in February 2024, a leap year, so day 29 is valid. Minutes and seconds are fixed:
// Moment(29, 13) is 2024-02-29 13:14:15, the text the checks spell out.
QDateTime Moment(int day, int hour)
{
    return QDateTime(QDate(2024, 2, day), QTime(hour, 14, 15));
}

// A folder that exists in this process and in a child started with the same
// configuration folder.
QString ExistingFolder()
{
    // Worked out from the user-defaults path on each call, so the writer and the checker reach the
    // same folder only while the configuration folder stays the same between them.
    const QString folder = QFileInfo(Platform::UserDefaultsFile::DefaultPath()).absolutePath();
    // mkpath creates missing parents and also succeeds when the folder is already there, so
    // writers and checkers can both call this.
    QDir().mkpath(folder);
    return folder;
}

// T is named at the call so that a braced list of plain literals converts to the element type, as
// in A<QString>({"a", "", "ü"}). The result is the reference the array setters take, while the
// checks compare against a plain Array<T>.
template <class T>
ArrayRef<T> A(std::initializer_list<T> elements)
{
    return MakeArray<T>(elements);
}

// Builds the whole table anew on each call. The lambdas capture nothing, since L and U are only
// type aliases, so a checker compares with values it makes itself and works just as well in a
// process that never ran the writers.
std::vector<KindCase> Cases()
{
    using L = std::numeric_limits<std::int64_t>;
    using U = std::numeric_limits<std::uint64_t>;
    // To add a kind, give it an unused key and let its checker ask for the exact value written.
    // Values at the ends of a range or beyond what a double can hold are preferred, as they show
    // up a detour through a narrower type.
    return {
        {"Binary",
         [](IDefaults& s, const QString& k) {
             // The length 5 is needed because the data starts with a zero byte, where a plain C
             // string would end. The literal is split after \xff since a, b and c are hex digits
             // too and would be read as part of the escape. The bytes are 00 ff 61 62 63.
             s.SetBinaryValue(k, std::make_shared<MemoryBlock>(QByteArray("\0\xff"
                                                                          "abc",
                                                                          5)));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(s.BinaryValue(k)->Bytes(), QByteArray("\0\xff"
                                                             "abc",
                                                             5));
         }},
        {"Boolean", [](IDefaults& s, const QString& k) { s.SetBooleanValue(k, true); },
         [](IDefaults& s, const QString& k) { EXPECT_TRUE(s.BooleanValue(k)); }},
        {"Collection",
         [](IDefaults& s, const QString& k) {
             // Mixes an integer and a text, so the store has to keep the kind of each element as
             // well as the order.
             auto c = std::make_shared<Collection>();
             c->Add(Variant(std::int64_t{7}), QStringLiteral("first"));
             c->Add(Variant("x"), QStringLiteral("second"));
             s.SetCollectionValue(k, c);
         },
         [](IDefaults& s, const QString& k) {
             auto c = s.CollectionValue(k);
             // A failed ASSERT returns from this lambda only: the items below are then not
             // touched, and CheckAll goes on with the next kind.
             ASSERT_EQ(c->Count(), 2);
             // Items count from 1, so Item(1) is the 7 added first.
             EXPECT_EQ(c->Item(1).ToInt64(), 7);
             EXPECT_EQ(c->Item(2).ToString(), QStringLiteral("x"));
         }},
        {"Color", [](IDefaults& s, const QString& k) { s.SetColorValue(k, Color::RGB(10, 20, 30, 40)); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.ColorValue(k), Color::RGB(10, 20, 30, 40)); }},
        {"Currency", [](IDefaults& s, const QString& k) { s.SetCurrencyValue(k, Currency::FromString("-1234.5678")); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.CurrencyValue(k).tenThousandths, -12345678); }},
        {"DateTime",
         [](IDefaults& s, const QString& k) { s.SetDateTimeValue(k, std::make_shared<DateTime>(Moment(29, 13))); },
         [](IDefaults& s, const QString& k) {
             auto d = s.DateTimeValue(k);
             ASSERT_TRUE(d);
             // Also shows that the leap day comes back as 29 February and is not moved to 1 March.
             EXPECT_EQ(d->SQLDateTime(), QStringLiteral("2024-02-29 13:14:15"));
         }},
        {"Date", [](IDefaults& s, const QString& k) { s.SetDateValue(k, std::make_shared<Date>(Moment(28, 23))); },
         [](IDefaults& s, const QString& k) {
             auto d = s.DateValue(k);
             ASSERT_TRUE(d);
             // A Date keeps its time of day as well: 23:14:15 has to come back, not midnight.
             EXPECT_EQ(d->SQLDateTime(), QStringLiteral("2024-02-28 23:14:15"));
         }},
        {"Dictionary",
         [](IDefaults& s, const QString& k) {
             auto d = std::make_shared<Dictionary>();
             // The smallest Int64 inside a container, so nested values are held to the same range
             // as top-level ones.
             d->SetValue(QStringLiteral("n"), Variant(L::min()));
             d->SetValue(QStringLiteral("s"), Variant("text"));
             s.SetDictionaryValue(k, d);
         },
         [](IDefaults& s, const QString& k) {
             auto d = s.DictionaryValue(k);
             ASSERT_TRUE(d);
             EXPECT_EQ(d->Value(QStringLiteral("n")).ToInt64(), L::min());
             EXPECT_EQ(d->Value(QStringLiteral("s")).ToString(), QStringLiteral("text"));
         }},
        {"Double", [](IDefaults& s, const QString& k) { s.SetDoubleValue(k, 0.1); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.DoubleValue(k), 0.1); }},
        {"File",
         [](IDefaults& s, const QString& k) { s.SetFileValue(k, std::make_shared<FolderItem>(ExistingFolder())); },
         [](IDefaults& s, const QString& k) {
             auto f = s.FileValue(k);
             ASSERT_TRUE(f);
             EXPECT_EQ(f->NativePath(), ExistingFolder());
             // Holds because ExistingFolder, called in the line before, makes sure the folder is
             // on disk.
             EXPECT_TRUE(f->IsFolder());
         }},
        {"Int32", [](IDefaults& s, const QString& k) { s.SetInt32Value(k, std::numeric_limits<std::int32_t>::min()); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.Int32Value(k), std::numeric_limits<std::int32_t>::min()); }},
        {"Int64", [](IDefaults& s, const QString& k) { s.SetInt64Value(k, L::min()); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.Int64Value(k), L::min()); }},
        {"Integer", [](IDefaults& s, const QString& k) { s.SetIntegerValue(k, 9007199254740993); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.IntegerValue(k), 9007199254740993); }},
        {"Single", [](IDefaults& s, const QString& k) { s.SetSingleValue(k, 1.1f); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.SingleValue(k), 1.1f); }},
        {"String", [](IDefaults& s, const QString& k) { s.SetStringValue(k, QStringLiteral("Grüße \"quoted\"")); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.StringValue(k), QStringLiteral("Grüße \"quoted\"")); }},
        {"UInt32", [](IDefaults& s, const QString& k) { s.SetUInt32Value(k, 4294967295u); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.UInt32Value(k), 4294967295u); }},
        {"UInt64", [](IDefaults& s, const QString& k) { s.SetUInt64Value(k, U::max()); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.UInt64Value(k), U::max()); }},
        {"UInteger", [](IDefaults& s, const QString& k) { s.SetUIntegerValue(k, U::max() - 1); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.UIntegerValue(k), U::max() - 1); }},
        {"URL", [](IDefaults& s, const QString& k) { s.SetURLValue(k, QStringLiteral("https://example.org/a?b=c")); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.URLValue(k), QStringLiteral("https://example.org/a?b=c")); }},
        {"Variant", [](IDefaults& s, const QString& k) { s.SetVariantValue(k, Variant(2.5)); },
         [](IDefaults& s, const QString& k) { EXPECT_EQ(s.VariantValue(k).ToDouble(), 2.5); }},

        {"BooleanArray",
         [](IDefaults& s, const QString& k) {
             s.SetBooleanArrayValue(k, A<bool>({true, false, true}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.BooleanArrayValue(k), (Array<bool>{true, false, true}));
         }},
        {"ColorArray",
         [](IDefaults& s, const QString& k) {
             // One colour is built from three components and one from four, so the fourth has to
             // survive both when given and when left to its default.
             s.SetColorArrayValue(k, A<Color>({Color::RGB(1, 2, 3), Color::RGB(255, 0, 0, 127)}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.ColorArrayValue(k), (Array<Color>{Color::RGB(1, 2, 3), Color::RGB(255, 0, 0, 127)}));
         }},
        {"CurrencyArray",
         [](IDefaults& s, const QString& k) {
             // Currency counts ten-thousandths: Currency{1} is 0.0001, the smallest step, and
             // Currency{-5000} is -0.5.
             s.SetCurrencyArrayValue(k, A<Currency>({Currency{1}, Currency{-5000}}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.CurrencyArrayValue(k), (Array<Currency>{Currency{1}, Currency{-5000}}));
         }},
        {"DateArray",
         [](IDefaults& s, const QString& k) {
             // Midnight and noon, the two hours that a twelve-hour notation would confuse.
             s.SetDateArrayValue(
                 k, A<DateRef>({std::make_shared<Date>(Moment(1, 0)), std::make_shared<Date>(Moment(2, 12))}));
         },
         [](IDefaults& s, const QString& k) {
             auto a = s.DateArrayValue(k);
             // The size is asserted first because the lines below index the array directly.
             ASSERT_EQ(a->size(), 2u);
             EXPECT_EQ((*a)[0]->SQLDateTime(), QStringLiteral("2024-02-01 00:14:15"));
             EXPECT_EQ((*a)[1]->SQLDateTime(), QStringLiteral("2024-02-02 12:14:15"));
         }},
        {"DateTimeArray",
         [](IDefaults& s, const QString& k) {
             s.SetDateTimeArrayValue(k, A<DateTimeRef>({std::make_shared<DateTime>(Moment(3, 4))}));
         },
         [](IDefaults& s, const QString& k) {
             auto a = s.DateTimeArrayValue(k);
             ASSERT_EQ(a->size(), 1u);
             EXPECT_EQ((*a)[0]->SQLDateTime(), QStringLiteral("2024-02-03 04:14:15"));
         }},
        {"DoubleArray",
         [](IDefaults& s, const QString& k) {
             // The second number is far below the range of a float and would turn into zero on a
             // detour through one. The check compares exactly, so any text form needs enough
             // digits to give back the same double.
             s.SetDoubleArrayValue(k, A<double>({0.1, -2.5e-300}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.DoubleArrayValue(k), (Array<double>{0.1, -2.5e-300}));
         }},
        {"FileArray",
         [](IDefaults& s, const QString& k) {
             s.SetFileArrayValue(k, A<FolderItemRef>({std::make_shared<FolderItem>(ExistingFolder())}));
         },
         [](IDefaults& s, const QString& k) {
             auto a = s.FileArrayValue(k);
             ASSERT_EQ(a->size(), 1u);
             // An element is itself a reference and can be nil even when the array has the right
             // size, so it is tested before use.
             ASSERT_TRUE((*a)[0]);
             EXPECT_EQ((*a)[0]->NativePath(), ExistingFolder());
         }},
        {"Int32Array",
         [](IDefaults& s, const QString& k) {
             s.SetInt32ArrayValue(k, A<std::int32_t>({std::numeric_limits<std::int32_t>::min(), 7}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.Int32ArrayValue(k), (Array<std::int32_t>{std::numeric_limits<std::int32_t>::min(), 7}));
         }},
        {"Int64Array",
         [](IDefaults& s, const QString& k) {
             // A double holds 9007199254740992 (2^53) exactly but not L::max(), which would round
             // up to 2^63, outside the range of an Int64.
             s.SetInt64ArrayValue(k, A<std::int64_t>({L::min(), L::max(), 9007199254740992}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.Int64ArrayValue(k), (Array<std::int64_t>{L::min(), L::max(), 9007199254740992}));
         }},
        {"IntegerArray",
         [](IDefaults& s, const QString& k) {
             // 9007199254740991 is 2^53 - 1, the last value before whole numbers in a double begin
             // to have gaps.
             s.SetIntegerArrayValue(k, A<std::int64_t>({-1, 9007199254740991}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.IntegerArrayValue(k), (Array<std::int64_t>{-1, 9007199254740991}));
         }},
        {"SingleArray",
         [](IDefaults& s, const QString& k) {
             // Close to the largest finite float, about 3.4e38, and negative.
             s.SetSingleArrayValue(k, A<float>({1.1f, -3.0e38f}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.SingleArrayValue(k), (Array<float>{1.1f, -3.0e38f}));
         }},
        {"StringArray",
         [](IDefaults& s, const QString& k) {
             // The empty text stands in the middle, so dropping it would change the size and move
             // the last element.
             s.SetStringArrayValue(k, A<QString>({"a", "", "ü"}));
         },
         [](IDefaults& s, const QString& k) {
             auto a = s.StringArrayValue(k);
             ASSERT_TRUE(a);
             // QString treats null and empty as equal, so the middle element may come back as
             // either.
             EXPECT_EQ(*a, (Array<QString>{"a", "", "ü"}));
         }},
        {"UInt32Array",
         [](IDefaults& s, const QString& k) {
             s.SetUInt32ArrayValue(k, A<std::uint32_t>({0u, 4294967295u}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.UInt32ArrayValue(k), (Array<std::uint32_t>{0u, 4294967295u}));
         }},
        {"UInt64Array",
         [](IDefaults& s, const QString& k) {
             // U::max() does not fit an Int64, so a store that went through the signed type would
             // lose it.
             s.SetUInt64ArrayValue(k, A<std::uint64_t>({U::max(), 1}));
         },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.UInt64ArrayValue(k), (Array<std::uint64_t>{U::max(), 1}));
         }},
        {"UIntegerArray",
         [](IDefaults& s, const QString& k) { s.SetUIntegerArrayValue(k, A<std::uint64_t>({9007199254740992u})); },
         [](IDefaults& s, const QString& k) {
             EXPECT_EQ(*s.UIntegerArrayValue(k), (Array<std::uint64_t>{9007199254740992u}));
         }},
        {"URLArray", [](IDefaults& s, const QString& k) { s.SetURLArrayValue(k, A<QString>({"https://a.example/x"})); },
         [](IDefaults& s, const QString& k) {
             auto a = s.URLArrayValue(k);
             ASSERT_TRUE(a);
             EXPECT_EQ(*a, (Array<QString>{"https://a.example/x"}));
         }},
        {"VariantArray",
         [](IDefaults& s, const QString& k) {
             // Three different kinds in one array: each element must carry its own kind, as the
             // array has no common one.
             s.SetVariantArrayValue(k, A<Variant>({Variant(std::int64_t{1}), Variant("two"), Variant(true)}));
         },
         [](IDefaults& s, const QString& k) {
             auto a = s.VariantArrayValue(k);
             ASSERT_TRUE(a);
             ASSERT_EQ(a->size(), 3u);
             EXPECT_EQ((*a)[0].ToInt64(), 1);
             EXPECT_EQ((*a)[1].ToString(), QStringLiteral("two"));
             EXPECT_TRUE((*a)[2].ToBoolean());
         }},
    };
}

// Only sets the values. With the user-defaults store the caller must still call Save before
// another store or process can read them from the file.
void WriteAll(IDefaults& store)
{
    for (const auto& c : Cases()) {
        c.write(store, QString::fromLatin1(c.key));
    }
}

void CheckAll(IDefaults& store)
{
    for (const auto& c : Cases()) {
        // Puts the key into every failure message from the checker, as the assertions in the
        // lambdas do not name their kind.
        SCOPED_TRACE(c.key);
        c.check(store, QString::fromLatin1(c.key));
    }
}

} // namespace

TEST(StoreKinds, UserDefaultsKeepEveryKindThroughASaveAndAReload)
{
    // Declared before the stores so that it is destroyed after them and the configuration folder
    // outlasts their use.
    TemporaryConfig config;
    {
        // The block ends this store before the next one is made, so the values reach the second
        // store by way of the save and not from a live first one.
        NSUserDefaults store;
        WriteAll(store);
        store.Save();
    }
    NSUserDefaults reloaded;
    CheckAll(reloaded);
}

// The file a save writes is, byte for byte, the document QJsonDocument
// indents, for every kind and for texts and keys that need escaping; and each
// value takes its share of it: the file without any one value is that share
// shorter.
TEST(StoreKinds, TheSavedFileIsTheIndentedDocumentAndEachValueTakesItsShare)
{
    TemporaryConfig config;
    // Covers the empty text, characters JSON must escape, control characters, text beyond Latin-1,
    // surrogate pairs as first and last characters (D83D DE00 is U+1F600, DBFF DFFF is U+10FFFF),
    // and the code units D7FF and E000 that border the surrogate range.
    const QString hard[] = {
        QString(),
        QStringLiteral("quote \" backslash \\ slash /"),
        QString::fromLatin1("\x01\x1f\x7f\b\f\n\r\t"),
        QStringLiteral("Grüße 漢字 😀"),
        QString(QChar(0xD83D)) + QChar(0xDE00) + QStringLiteral(" pairs at both ends ") + QChar(0xDBFF) + QChar(0xDFFF),
        QString(QChar(0xD7FF)) + QChar(0xE000) + QChar(0xFFFD) + QChar(0xFFFF),
    };
    // The values as the store that saved them holds them.
    QMap<QString, Platform::UserDefaultsValue> values;
    {
        NSUserDefaults store;
        WriteAll(store);
        for (std::size_t i = 0; i < std::size(hard); ++i) {
            store.SetStringValue(QStringLiteral("Text %1").arg(i), hard[i]);
            // The text goes into a key here, since keys are escaped too. The prefix keeps the key
            // non-empty for the empty text and apart from the other keys.
            store.SetBooleanValue(QStringLiteral("Key ") + hard[i], true);
        }
        // Empty containers have no first or last element, so they are laid out without the
        // separators the other cases exercise.
        store.SetStringArrayValue(QStringLiteral("Empty array"), A<QString>({}));
        store.SetDictionaryValue(QStringLiteral("Empty dictionary"), std::make_shared<Dictionary>());
        store.Save();
        // Copied out before the block ends, as the store is gone when the comparisons below need
        // the values.
        values = store.Store()->CurrentValues().values;
    }
    QFile file(config.StoreFile());
    // Opened without QIODevice::Text, so line ends are not converted and the bytes can be
    // compared.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(saved, &error);
    // fromJson gives a null document on a parse error, and everything below builds on this
    // document, so the test stops here with the parser's message.
    ASSERT_FALSE(document.isNull()) << error.errorString().toStdString();
    // Compared as std::string so that a mismatch is printed as readable text.
    EXPECT_EQ(document.toJson(QJsonDocument::Indented).toStdString(), saved.toStdString());

    // What the save wrote reads back whole.
    const Platform::UserDefaultsStore reloaded(std::make_shared<Platform::UserDefaultsFile>(config.StoreFile()));
    EXPECT_FALSE(reloaded.Problem());
    EXPECT_TRUE(reloaded.CurrentValues().values == values);

    // The same values are serialised directly, without a store. The result must equal the saved
    // file before its shares can be measured against the size of that file.
    const auto written = Platform::UserDefaultsToJsonWithShares(values);
    EXPECT_TRUE(written.json == saved);
    ASSERT_EQ(qsizetype(written.shares.size()), values.size());
    // For each key the document is rebuilt without that one value and its size is compared. A
    // share therefore has to cover key, indentation and separators too: in the indented form, a
    // member "a": true takes 8 spaces, 9 characters, a comma and a line end, 19 bytes, as long as
    // other members remain.
    for (const auto& [key, share] : written.shares) {
        SCOPED_TRACE(key.toStdString());
        // Taken afresh from the parsed document each round, so only one value is missing at a
        // time.
        QJsonObject root = document.object();
        QJsonObject content = root.value(QStringLiteral("values")).toObject();
        ASSERT_TRUE(content.contains(key));
        content.remove(key);
        // content is a copy, so removing the key has no effect on root until the object is put
        // back.
        root.insert(QStringLiteral("values"), content);
        EXPECT_EQ(QJsonDocument(root).toJson(QJsonDocument::Indented).size(), saved.size() - share);
    }
}

TEST(StoreKinds, DictionaryStoreKeepsEveryKind)
{
    // Nothing is saved here, but the File cases still create a folder beside the user-defaults
    // path, which should lie in the temporary configuration.
    TemporaryConfig config;
    SettingsTest::TestDictDefaults store;
    WriteAll(store);
    CheckAll(store);
}

// Runs in a child process started by the test below; skipped otherwise.
TEST(StoreKinds, ChildProcessReadsEveryKind)
{
    // The variable is set by the parent test. In an ordinary run nothing has been written for this
    // process to read, so the test skips itself.
    if (!qEnvironmentVariableIsSet("TESSALY_SETTINGS_CHILD")) {
        GTEST_SKIP() << "runs only as the child of UserDefaultsReadBackInAnotherProcess";
    }
    // No TemporaryConfig here: the store has to open the parent's file through the inherited
    // configuration folder, and a new folder would be empty.
    NSUserDefaults store;
    CheckAll(store);
}

TEST(StoreKinds, UserDefaultsReadBackInAnotherProcess)
{
    // Must live until the child has finished, since the child reads its file from this folder.
    TemporaryConfig config;
    {
        NSUserDefaults store;
        WriteAll(store);
        store.Save();
    }
    QProcess child;
    QProcessEnvironment env = TestSupport::ChildTestEnvironment();
    // Points the child at the folder the parent saved into, which also makes ExistingFolder give
    // the same path in both processes.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.Path());
    env.insert(QStringLiteral("TESSALY_SETTINGS_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Joins error output to standard output, so the messages below show everything the child
    // printed.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again, with a filter that leaves only the reading test and so
    // keeps the child from starting children of its own.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StoreKinds.ChildProcessReadsEveryKind")});
    // False when the child could not start or ran longer than 60 seconds.
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not proof enough: a skipped test or a filter that matches nothing also ends
    // with 0, but then the summary counts 0 passed tests.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

namespace {

// Turns an array into text for the table below and keeps a missing array, "nil", apart from an
// empty one, "[]". An array holding 1 and 2 gives "[1,2]".
template <class T>
QString Describe(const ArrayRef<T>& array)
{
    if (!array) {
        return QStringLiteral("nil");
    }
    QStringList parts;
    for (const auto& e : *array) {
        parts << Variant(e).ToString();
    }
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

TEST(StoreKinds, ReadingAKeyWrittenAsAnotherKind)
{
    // Each read returns text, so numbers, nil and exceptions can all be compared in the same way.
    // The two expected texts are separate because the back ends convert some kinds differently.
    struct Case {
        const char* name;
        std::function<void(IDefaults&)> write;
        std::function<QString(IDefaults&)> read;
        const char* userDefaults;
        const char* dictionary;
    };
    const QString k = QStringLiteral("k");
    // All cases use the one key k, so each write must fully replace the kind left by the case
    // before. The value 9007199254740993 is 2^53 + 1, which a double would turn into
    // 9007199254740992.
    const Case cases[] = {
        {"text as integer", [&](IDefaults& s) { s.SetStringValue(k, "abc"); },
         [&](IDefaults& s) { return QString::number(s.IntegerValue(k)); }, "0", "0"},
        {"digits as integer", [&](IDefaults& s) { s.SetStringValue(k, "42"); },
         [&](IDefaults& s) { return QString::number(s.IntegerValue(k)); }, "42", "42"},
        {"text as date", [&](IDefaults& s) { s.SetStringValue(k, "abc"); },
         [&](IDefaults& s) {
             // The back ends part here: the dictionary store returns nil, while the user-defaults
             // store throws before the nil test is reached.
             auto d = s.DateValue(k);
             return d ? d->SQLDateTime() : QStringLiteral("nil");
         },
         "throws TypeMismatchException", "nil"},
        {"text as colour", [&](IDefaults& s) { s.SetStringValue(k, "abc"); },
         [&](IDefaults& s) { return s.ColorValue(k).ToString(); }, "&h00000000", "&h00000000"},
        {"integer as text", [&](IDefaults& s) { s.SetIntegerValue(k, 7); },
         [&](IDefaults& s) { return s.StringValue(k); }, "7", "7"},
        {"truth as integer", [&](IDefaults& s) { s.SetBooleanValue(k, true); },
         [&](IDefaults& s) { return QString::number(s.Int32Value(k)); }, "1", "1"},
        {"unsafe Int64 as text", [&](IDefaults& s) { s.SetInt64Value(k, 9007199254740993); },
         [&](IDefaults& s) { return s.StringValue(k); }, "9007199254740993", "9007199254740993"},
        {"real as integer", [&](IDefaults& s) { s.SetDoubleValue(k, -2.5); },
         [&](IDefaults& s) { return QString::number(s.Int64Value(k)); }, "-2", "-2"},
        {"text as bytes", [&](IDefaults& s) { s.SetStringValue(k, "abc"); },
         [&](IDefaults& s) {
             // The dictionary store gives 2 bytes for a text of 3 characters, so the text is
             // converted and not taken over byte by byte. The user-defaults store gives nil.
             auto b = s.BinaryValue(k);
             return b ? QString::number(b->Size()) : QStringLiteral("nil");
         },
         "nil", "2"},
        {"integer as array", [&](IDefaults& s) { s.SetIntegerValue(k, 1); },
         [&](IDefaults& s) { return Describe(s.BooleanArrayValue(k)); }, "[]", "[]"},
        {"texts as Int64s",
         [&](IDefaults& s) {
             // Both stores give "[1]": reading ends at "x", which neither becomes 0 nor is skipped
             // to reach the "3".
             s.SetStringArrayValue(k, MakeArray<QString>({"1", "x", "3"}));
         },
         [&](IDefaults& s) { return Describe(s.Int64ArrayValue(k)); }, "[1]", "[1]"},
        {"texts as Int32s", [&](IDefaults& s) { s.SetStringArrayValue(k, MakeArray<QString>({"1"})); },
         [&](IDefaults& s) { return Describe(s.Int32ArrayValue(k)); }, "[1]", "[]"},
        {"Int32s as texts", [&](IDefaults& s) { s.SetInt32ArrayValue(k, MakeArray<std::int32_t>({1})); },
         [&](IDefaults& s) { return Describe(s.StringArrayValue(k)); }, "nil", "[]"},
        {"date-time as text", [&](IDefaults& s) { s.SetDateTimeValue(k, DateTime::FromString("2001-02-03 04:05:06")); },
         [&](IDefaults& s) { return s.StringValue(k); }, "", "2001-02-03 04:05:06"},
        {"colours as texts", [&](IDefaults& s) { s.SetColorArrayValue(k, MakeArray<Color>({Color{0x10203}})); },
         [&](IDefaults& s) { return Describe(s.StringArrayValue(k)); }, "[&h00010203]", "[&h00010203]"},
    };
    TemporaryConfig config;
    // Nothing is saved or reloaded in this test; each read goes to the store object that took the
    // write.
    NSUserDefaults userDefaults;
    SettingsTest::TestDictDefaults dictionary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give both pointers the common type that the braced list needs.
        for (IDefaults* store : {static_cast<IDefaults*>(&userDefaults), static_cast<IDefaults*>(&dictionary)}) {
            c.write(*store);
            QString got;
            // Only the read may throw as an expected outcome. An exception from a write is not
            // caught here and fails the test.
            try {
                got = c.read(*store);
            } catch (const Platform::RuntimeException& e) {
                // Gives, for example, "throws TypeMismatchException", the form used in the table.
                got = QStringLiteral("throws ") + QString::fromLatin1(e.KindName());
            }
            // The address tells which back end this round is for, and with it which expected text
            // applies.
            EXPECT_EQ(got, QString::fromLatin1(store == &userDefaults ? c.userDefaults : c.dictionary))
                << (store == &userDefaults ? "user defaults" : "dictionary");
        }
    }
}
