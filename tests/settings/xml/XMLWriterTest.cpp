// Writing XML dictionary documents, and reading what was written.
#include "settings/SettingsTestSupport.h"
#include "settings/xml/XMLTreeSupport.h"
#include "support/TestSupport.h"

#include "settings/xml/XMLDefaults.h"
#include "settings/xml/XMLDictionary.h"

#include <QFile>
#include <QScopeGuard>

#include <cmath>
#include <random>

using namespace Defaults;
using SettingsTest::Describe;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so callers check
// for that before they compare.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every kind the golden documents show, in this key order.
DictionaryRef GoldenTree()
{
    auto d = std::make_shared<Dictionary>();
    // Holds what a writer can easily spoil: markup characters, quotes, a carriage return with line
    // feed, a tab and a trailing blank.
    d->SetValue(QStringLiteral("Name"), Variant(QStringLiteral("Value <&> \"q\"\r\ntail\t end ")));
    d->SetValue(QStringLiteral("Count"), Variant(std::int32_t{5}));
    d->SetValue(QStringLiteral("Big"), Variant(std::numeric_limits<std::int64_t>::max()));
    d->SetValue(QStringLiteral("Negative"), Variant(std::int64_t{-12}));
    d->SetValue(QStringLiteral("Half"), Variant(0.5));
    d->SetValue(QStringLiteral("Whole"), Variant(100.0));
    // One third and two thirds differ at the last of 15 decimals: the first rounds down to a 3,
    // the second up to a 7.
    d->SetValue(QStringLiteral("Third"), Variant(1.0 / 3.0));
    d->SetValue(QStringLiteral("TwoThirds"), Variant(2.0 / 3.0));
    d->SetValue(QStringLiteral("Minus"), Variant(-2.25));
    d->SetValue(QStringLiteral("Yes"), Variant(true));
    d->SetValue(QStringLiteral("No"), Variant(false));
    d->SetValue(QStringLiteral("Nothing"), Variant());
    d->SetValue(QStringLiteral("Single"), Variant(1.5f));
    auto when = std::make_shared<Date>();
    when->SetSQLDateTime(QStringLiteral("2019-04-05 06:07:08"));
    d->SetValue(QStringLiteral("When"), Variant(when));
    d->SetValue(QStringLiteral("Colour"), Variant(Color::RGB(255, 128, 0)));
    QByteArray bytes;
    // 46 bytes make 64 Base64 digits with two padding signs, too many for one line of 45, so the
    // block shows the line break as well.
    for (int i = 0; i < 46; ++i) {
        bytes.append(static_cast<char>(i));
    }
    d->SetValue(QStringLiteral("Blob"), Variant(std::make_shared<MemoryBlock>(bytes)));
    auto sub = std::make_shared<Dictionary>();
    sub->SetValue(QStringLiteral("N"), Variant(std::int64_t{5}));
    // An empty dictionary here and an empty collection further down show how containers without
    // content are laid out at depth.
    sub->SetValue(QStringLiteral("Empty"), Variant(std::make_shared<Dictionary>()));
    d->SetValue(QStringLiteral("Sub"), Variant(sub));
    auto list = std::make_shared<Collection>();
    list->Add(Variant(std::int64_t{1}));
    list->Add(Variant(QStringLiteral("a")));
    list->Add(Variant(std::make_shared<Collection>()));
    d->SetValue(QStringLiteral("List"), Variant(list));
    return d;
}

} // namespace

TEST(XMLWriter, BothDialectsMatchTheirGoldenDocumentsByteForByte)
{
    const struct {
        bool propertyList;
        const char* golden;
    } cases[] = {{false, "xmldict.xml"}, {true, "plist.xml"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const QByteArray expected = ReadBytes(TestSupport::SourceDir() + QStringLiteral("/tests/settings/xml/golden/") +
                                              QLatin1String(c.golden));
        // A golden file that is missing or cannot be read fails here, not as a puzzling difference
        // in the comparison.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(XMLDictionary::ExportXMLString(GoldenTree(), c.propertyList).toUtf8(), expected);
    }
}

TEST(XMLWriter, DocumentLayoutAndTheOwnerNameFromSettings)
{
    // The document type is a setting of the class, shared by every export in the process. It is
    // put back directly after the one export that needs it and before the checks, so a failing
    // check cannot leave it changed for other tests.
    const auto saved = XMLDictionary::XMLDictDocumentType();
    XMLDictionary::SetXMLDictDocumentType({QStringLiteral("Owner & Co"), QStringLiteral("https://example.org/x.dtd")});
    const QString xmldict = XMLDictionary::ExportXMLString(std::make_shared<Dictionary>(), false);
    XMLDictionary::SetXMLDictDocumentType(saved);
    EXPECT_EQ(xmldict, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<!DOCTYPE xmldict PUBLIC \"-//Owner &amp; Co//DTD XMLDICT 1.1//EN\" "
                                      "\"https://example.org/x.dtd\">\n"
                                      "<xmldict version=\"1.1\">\n</xmldict>\n"));
    // The six lines are the XML declaration, the document type, and the opening and closing tags
    // of plist and dict.
    EXPECT_EQ(XMLDictionary::ExportXMLString(std::make_shared<Dictionary>(), true).count(QLatin1Char('\n')), 6);
    EXPECT_THROW(XMLDictionary::ExportXMLString(nullptr, false), Platform::NilObjectException);
}

TEST(XMLWriter, ValueElementsAndTheirText)
{
    auto self = std::make_shared<Dictionary>();
    self->SetValue(QStringLiteral("me"), Variant(self));
    // The dictionary holds itself; the cycle is broken when the test ends, however it ends.
    const auto unlink = qScopeGuard([&self] { self->Remove(QStringLiteral("me")); });
    // The same collection is stored under two keys without any cycle. The writer gives its content
    // at the first place only and an empty array at the second, just as the dictionary inside
    // itself comes out empty at its second appearance.
    auto shared = std::make_shared<Collection>();
    shared->Add(Variant(std::int64_t{1}));
    auto twice = std::make_shared<Dictionary>();
    twice->SetValue(QStringLiteral("a"), Variant(shared));
    twice->SetValue(QStringLiteral("b"), Variant(shared));
    struct Case {
        const char* name;
        Variant value;
        const char* xmldict; // the value's lines, entries at one tab
        // The lines expected in a property list where they differ; null means that both dialects
        // write the same.
        const char* plist;
    };
    // Reals have no zero before the point and at least one digit after it, so 0.0 is .0. Rounding
    // at 15 decimals turns .1234567890123456 into .123456789012346 and -1e-20 into zero, which is
    // written without its sign. The 34 zero bytes make 48 Base64 digits, split into 45 and 3. What
    // has no element is null in xmldict and false in a property list.
    const Case cases[] = {
        {"zero", Variant(0.0), "<real>.0</real>", nullptr},
        {"minus zero", Variant(-0.0), "<real>.0</real>", nullptr},
        {"tiny rounds to zero", Variant(-1e-20), "<real>.0</real>", nullptr},
        {"rounds at 15 decimals", Variant(0.1234567890123456), "<real>.123456789012346</real>", nullptr},
        {"large", Variant(1e20), "<real>100000000000000000000.0</real>", nullptr},
        {"int64 min", Variant(std::numeric_limits<std::int64_t>::min()), "<integer>-9223372036854775808</integer>",
         nullptr},
        {"unsigned", Variant(std::uint64_t{18446744073709551615ull}), "<integer>18446744073709551615</integer>",
         nullptr},
        {"colour zero", Variant(Color{0}), "<color>#0</color>", "<false/>"},
        {"colour with transparency", Variant(Color{0x80FF0001u}), "<color>#80FF0001</color>", "<false/>"},
        {"empty text", Variant(QString()), "<string></string>", nullptr},
        {"currency has no element", Variant(Currency{15000}), "<null/>", "<false/>"},
        {"an array value has no element", Variant(MakeArray<std::int32_t>({1})), "<null/>", "<false/>"},
        {"date-time has no element", Variant(DateTime::Now()), "<null/>", "<false/>"},
        {"empty block", Variant(std::make_shared<MemoryBlock>()), "<data>\n\t</data>", nullptr},
        {"34 bytes", Variant(std::make_shared<MemoryBlock>(QByteArray(34, '\0'))),
         "<data>\n\tAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n\tA==\n\t</data>", nullptr},
        {"itself", Variant(self), "<dict>\n\t\t<key>me</key>\n\t\t<dict>\n\t\t</dict>\n\t</dict>", nullptr},
        {"one collection twice", Variant(twice),
         "<dict>\n\t\t<key>a</key>\n\t\t<array>\n\t\t\t<integer>1</integer>\n\t\t</array>"
         "\n\t\t<key>b</key>\n\t\t<array>\n\t\t</array>\n\t</dict>",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = std::make_shared<Dictionary>();
        d->SetValue(QStringLiteral("k"), c.value);
        for (const bool plist : {false, true}) {
            const QString text = XMLDictionary::ExportXMLString(d, plist);
            // The tabs and the closing line feed are part of the search, so the indentation and
            // the end of the value are checked too.
            const QString expected = QStringLiteral("\t<key>k</key>\n\t") +
                                     QString::fromUtf8(plist && c.plist ? c.plist : c.xmldict) + QLatin1Char('\n');
            EXPECT_TRUE(text.contains(expected)) << text.toStdString();
        }
    }
}

// The numbers at the edges of what each kind holds come back as written, in
// both dialects: 64-bit integers digit for digit (not through a double), an
// unsigned one above the signed range as unsigned, and not-a-number and the
// infinities as the writer spells them.
TEST(XMLWriter, EdgeNumbersComeBackAsWritten)
{
    using L = std::numeric_limits<std::int64_t>;
    // A null element means that only the round trip is checked, as for the largest doubles, whose
    // written form has more than 300 digits.
    const struct {
        const char* name;
        Variant value;
        const char* element;
    } cases[] = {
        {"int64 max", Variant(L::max()), "<integer>9223372036854775807</integer>"},
        {"int64 min", Variant(L::min()), "<integer>-9223372036854775808</integer>"},
        {"2^53 + 1", Variant(std::int64_t{9007199254740993}), "<integer>9007199254740993</integer>"},
        {"-(2^53 + 1)", Variant(std::int64_t{-9007199254740993}), "<integer>-9007199254740993</integer>"},
        {"2^63", Variant(std::uint64_t{9223372036854775808ull}), "<integer>9223372036854775808</integer>"},
        {"uint64 max", Variant(std::uint64_t{18446744073709551615ull}), "<integer>18446744073709551615</integer>"},
        {"not a number", Variant(std::numeric_limits<double>::quiet_NaN()), "<real>NAN</real>"},
        {"infinity", Variant(std::numeric_limits<double>::infinity()), "<real>INF</real>"},
        {"minus infinity", Variant(-std::numeric_limits<double>::infinity()), "<real>-INF</real>"},
        {"largest double", Variant(std::numeric_limits<double>::max()), nullptr},
        {"lowest double", Variant(std::numeric_limits<double>::lowest()), nullptr},
        {"2^53 + 2 as a double", Variant(9007199254740994.0), "<real>9007199254740994.0</real>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = std::make_shared<Dictionary>();
        written->SetValue(QStringLiteral("k"), c.value);
        for (const bool plist : {false, true}) {
            const QString text = XMLDictionary::ExportXMLString(written, plist);
            if (c.element) {
                EXPECT_TRUE(text.contains(QString::fromLatin1(c.element))) << text.toStdString();
            }
            auto read = std::make_shared<Dictionary>();
            ASSERT_TRUE(XMLDictionary::LoadXML(read, text));
            // Comparing descriptions also works for not-a-number, which as a double is not equal
            // to itself but is described as nan on both sides. The prefix shows whether an integer
            // came back signed or unsigned.
            EXPECT_EQ(Describe(Variant(read)), Describe(Variant(written))) << text.toStdString();
        }
    }
}

TEST(XMLWriter, ATextThatXMLCannotCarryIsRefusedAndTheFileStaysAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/s.xml");
    auto store = XMLDefaults::Open(std::make_shared<FolderItem>(path));
    // A good file is saved first, so there is something that a failed save could damage.
    store->SetStringValue(QStringLiteral("k"), QStringLiteral("kept"));
    store->Save();
    const QByteArray before = ReadBytes(path);
    ASSERT_FALSE(before.isEmpty());
    // XML 1.0 has no way to write these, not even as a character reference: control characters
    // such as 0x01 and 0x1B, the noncharacters U+FFFE and U+FFFF, and half of a surrogate pair.
    const QString bad[] = {QString(QChar(0x0001)), QString(QChar(0xFFFF)), QString(QChar(0xFFFE)),
                           QString(QChar(0xD800)), QStringLiteral("a\x1b")};
    for (const QString& text : bad) {
        SCOPED_TRACE(text.toStdString());
        for (const bool asKey : {false, true}) {
            // Opened anew for each attempt, so a bad text refused before is no longer in the
            // store.
            auto s = XMLDefaults::Open(std::make_shared<FolderItem>(path));
            if (asKey) {
                s->SetStringValue(text, QStringLiteral("v"));
            } else {
                s->SetStringValue(QStringLiteral("k"), text);
            }
            EXPECT_THROW(s->Save(), Platform::IOException);
            EXPECT_EQ(ReadBytes(path), before);
            // Hidden files are listed too, so a failed save that left a temporary file beside the
            // document would be noticed.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("s.xml")});
        }
    }
}

// ---------------------------------------------------------------- round trip

namespace {

// Builds random trees from a seed. Dict and Value call each other with a growing depth until Value
// stops offering containers, and all draws come from the one generator, so adding or removing a
// draw changes every tree after it.
class TreeMaker {
public:
    explicit TreeMaker(unsigned seed) : mRandom(seed) {}

    DictionaryRef Dict(int depth)
    {
        auto d = std::make_shared<Dictionary>();
        // Up to 11 entries at the top and up to 6 in nested dictionaries. Keys can be empty or
        // repeat, in which case the dictionary ends up with fewer.
        const int n = Below(depth > 0 ? 7 : 12);
        for (int i = 0; i < n; ++i) {
            d->SetValue(Text(8), Value(depth));
        }
        return d;
    }

private:
    // Gives a number from 0 to n - 1; n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(mRandom); }

    // Any XML character, markup, blanks, CR, tabs and characters beyond the BMP weighted in.
    QString Text(int maxLength)
    {
        // Includes the characters just outside the surrogate range, U+D7FF and U+E000, and the
        // last code point, U+10FFFF.
        static const char32_t special[] = {'\r', '\n', '\t', ' ',    '<',     '>',      '&',    '"',
                                           '\'', ']',  0xE9, 0xFFFD, 0x1F600, 0x10FFFF, 0xD7FF, 0xE000};
        QString out;
        // The length counts code points; one beyond U+FFFF takes two QChars.
        const int n = Below(maxLength + 1);
        for (int i = 0; i < n; ++i) {
            char32_t c;
            switch (Below(3)) {
            case 0: c = special[Below(std::size(special))]; break;
            case 1: c = static_cast<char32_t>(0x20 + Below(0x5F)); break;
            // Draws again on surrogates, U+FFFE and U+FFFF, because the writer refuses them and
            // the save would throw.
            default: do { c = static_cast<char32_t>(std::uniform_int_distribution<int>(0x20, 0x10FFFF)(mRandom));
                } while ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF);
            }
            out += QString::fromUcs4(&c, 1);
        }
        return out;
    }

    Variant Value(int depth)
    {
        // From depth 4 on only the first nine cases can be drawn, which leaves out dictionaries
        // and collections and so ends the recursion.
        switch (Below(depth < 4 ? 11 : 9)) {
        case 0: return {};
        case 1: return Variant(Below(2) == 0);
        case 2: {
            const std::int64_t limit = std::int64_t{1} << 53;
            return Variant(std::uniform_int_distribution<std::int64_t>(-limit, limit)(mRandom));
        }
        case 3: {
            // A decimal of at most 15 places, as the nearest double.
            const std::int64_t k =
                std::uniform_int_distribution<std::int64_t>(-999999999999999, 999999999999999)(mRandom);
            // Dividing by at most 10^15 leaves no more than 15 decimals, which is what a real
            // element keeps. The smallest non-zero amount is 10^-15, so nothing rounds to zero on
            // the way.
            return Variant(static_cast<double>(k) / std::pow(10.0, Below(16)));
        }
        case 4: return Variant(Text(40));
        case 5: {
            // Whole seconds only, since a date element carries no fraction of a second.
            auto date = std::make_shared<Date>(QDateTime::fromSecsSinceEpoch(
                std::uniform_int_distribution<std::int64_t>(40000000, 2100000000)(mRandom)));
            return Variant(date);
        }
        case 6: {
            QByteArray bytes;
            // Up to 99 bytes give up to 132 Base64 digits, so blocks of none, one, two and three
            // lines all come up.
            const int n = Below(100);
            for (int i = 0; i < n; ++i) {
                bytes.append(static_cast<char>(Below(256)));
            }
            return Variant(std::make_shared<MemoryBlock>(bytes));
        }
        case 7: return Variant(Color{static_cast<std::uint32_t>(mRandom())});
        // A second text case with at most three characters, which makes empty and very short
        // strings frequent.
        case 8: return Variant(Text(3));
        case 9: return Variant(Dict(depth + 1));
        default: {
            auto list = std::make_shared<Collection>();
            const int n = Below(6);
            for (int i = 0; i < n; ++i) {
                list->Add(Value(depth + 1));
            }
            return Variant(list);
        }
        }
    }

    std::mt19937 mRandom;
};

} // namespace

// Losses the format documents, left out of the random trees and shown in
// ValueElementsAndTheirText and the reading table: 32-bit integers and
// unsigned ones within the signed range come back as 64-bit integers;
// single-precision numbers, currency amounts, date-times and arrays have no
// element (nil in xmldict); reals keep 15 decimals and zero loses its sign; a date keeps its wall-clock time to the
// second, not its zone; in a property list nil, colours and files come back as false.
TEST(XMLWriter, RandomTreesComeBackEqualAfterSaveAndOpen)
{
    QTemporaryDir dir;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The tree depends on the seed, and the trace above names it, so a failing tree can be
        // built again.
        const DictionaryRef tree = TreeMaker(seed).Dict(0);
        const QString path = dir.path() + QStringLiteral("/tree%1.xml").arg(seed);
        auto store = XMLDefaults::Open(std::make_shared<FolderItem>(path));
        // The file of this seed does not exist yet, so the store starts empty and holds exactly
        // the entries of the tree.
        for (const auto& [key, value] : tree->Entries()) {
            store->SetVariantValue(key, value);
        }
        store->Save();
        // Read through a second store opened from the path, so the values come from the file and
        // not from the memory of the store that wrote them.
        const auto read = XMLDefaults::Open(std::make_shared<FolderItem>(path))->DictionaryRepresentation();
        ASSERT_EQ(Describe(Variant(read)), Describe(Variant(tree)));
    }
}
