// The DataBar Expanded and Expanded Stacked encoder classes: their settings and
// ranges, input checks, sizes, rows and drawing; symbols read back by zxing-cpp
// from pictures and from Ghostscript renderings of the PostScript.
#include "DataBarTestUtil.h"
#include "ExpandedTestUtil.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "engine/ZephralColor.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/EncoderOracles.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

using namespace DataBar;
using namespace DataBarTest;
using namespace ExpandedTest;

namespace {

// Several tests measure or draw the display text, so the fonts have to be loaded before the first
// of them runs.
class DataBarExpandedEncoder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadFonts(); }
};

// Builds either encoder behind the common base type: 0 segments means the one-row class, any other
// number the stacked class with that many per row. The number goes through the setter's own range
// rule, so Make(22, ...) gives a stacked encoder with 6 per row.
std::unique_ptr<ExpandedEncoder> Make(int segments, const QString& elements)
{
    std::unique_ptr<ExpandedEncoder> e;
    if (segments == 0) {
        e = std::make_unique<ZephralDataBarExpanded>();
    } else {
        // The segments are set while the pointer still has the stacked type; after the move only
        // the base type is left.
        auto stacked = std::make_unique<ZephralDataBarExpandedStacked>();
        stacked->SetSegmentsPerRow(segments);
        e = std::move(stacked);
    }
    e->ElementStrings = ElementsOf(elements);
    return e;
}

// Entries of the list after the common ones, as "key=value".
QStringList OwnEntries(BarcodeSettings& settings, const BarcodeSettings& common)
{
    // Relies on the base entries coming first in the list: everything from index common.Count() on
    // was added by the encoder class itself. The common list must therefore come from an encoder
    // of the same class.
    QStringList out;
    for (std::int64_t i = common.Count(); i < settings.Count(); ++i) {
        out << settings.Key(i) + QLatin1Char('=') + settings.Value(i);
    }
    return out;
}

std::shared_ptr<BarcodeSettings> ListOf(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    // Entries are added one by one in the order given, and a key may be repeated, which the
    // element entries need. Values are read as UTF-8 so that a case can hold letters outside
    // ASCII.
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : entries) settings->Add(QLatin1String(key), QString::fromUtf8(value));
    return settings;
}

// Flattens the elements to "identifier|data|text", joined by semicolons, so that one string
// comparison covers their number, order and content. Each element is dereferenced, so the list
// must hold no null entry.
QString Shown(const ExpandedEncoder& e)
{
    QStringList out;
    for (const auto& element : e.ElementStrings) {
        out << element->ApplicationIdentifier() + QLatin1Char('|') + element->DataField() + QLatin1Char('|') +
                   element->DisplayText();
    }
    return out.join(QLatin1Char(';'));
}

} // namespace

// Covers the state of a new encoder, then each setter with values at, inside and outside its
// range. The two encoders are reused from loop to loop, so later checks start from what the last
// case left.
TEST_F(DataBarExpandedEncoder, DefaultsAndRanges)
{
    ZephralDataBarExpanded expanded;
    EXPECT_TRUE(expanded.ElementStrings.empty());
    EXPECT_FALSE(expanded.LinkageFlag());
    EXPECT_EQ(expanded.SymbolHeight(), 34);
    EXPECT_EQ(expanded.XDimension(), 0.254);
    // With no elements at all the input counts as too short, not as too long.
    EXPECT_TRUE(expanded.InputTooShort());
    EXPECT_FALSE(expanded.InputTooLong());
    EXPECT_EQ(expanded.TextSize(), 6);

    ZephralDataBarExpandedStacked stacked;
    EXPECT_TRUE(stacked.ElementStrings.empty());
    EXPECT_EQ(stacked.SegmentsPerRow(), 6);
    EXPECT_EQ(stacked.XDimension(), 0.254);
    EXPECT_EQ(stacked.RowHeight(), 0);
    EXPECT_FALSE(stacked.LinkageFlag());
    EXPECT_FALSE(stacked.Is2D());
    EXPECT_EQ(stacked.TextSize(), 6);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct X {
        double in, out;
    };
    // The range includes both ends. What lies outside, NaN among it, is replaced by the default
    // 0.254 and not moved to the nearer end: 1.0161 gives 0.254, not 1.016.
    for (const X& x : {X{0.25, 0.25}, X{1.016, 1.016}, X{0.33, 0.33}, X{0.2499, 0.254}, X{1.0161, 0.254}, X{0, 0.254},
                       X{-1, 0.254}, X{nan, 0.254}}) {
        expanded.SetXDimension(x.in);
        stacked.SetXDimension(x.in);
        EXPECT_EQ(expanded.XDimension(), x.out) << x.in;
        EXPECT_EQ(stacked.XDimension(), x.out) << x.in;
    }
    struct H {
        double in, symbolHeight, rowHeight;
    };
    // Below 34 the two classes differ: the one-row height becomes 34, while the stacked row height
    // becomes 0, which is still drawn as rows of 34 X. From 34 up both keep the value unchanged,
    // fractions included.
    for (const H& h : {H{0, 34, 0}, H{20, 34, 0}, H{33.9, 34, 0}, H{34, 34, 34}, H{34.5, 34.5, 34.5}, H{500, 500, 500},
                       H{nan, 34, 0}}) {
        expanded.SetSymbolHeight(h.in);
        stacked.SetRowHeight(h.in);
        EXPECT_EQ(expanded.SymbolHeight(), h.symbolHeight) << h.in;
        EXPECT_EQ(stacked.RowHeight(), h.rowHeight) << h.in;
    }
    // The bar height is not a setting of these symbols: setting it has no effect, it reads as 0,
    // and the symbol height stays at the 34 left by the NaN case above.
    expanded.SetBarHeight(12);
    stacked.SetBarHeight(12);
    EXPECT_EQ(expanded.BarHeight(), 0);
    EXPECT_EQ(stacked.BarHeight(), 0);
    EXPECT_EQ(expanded.SymbolHeight(), 34);

    // Segments per row: even, 2 to 20; at least 4 with the linkage flag.
    struct S {
        std::int64_t in;
        bool linkage;
        std::int64_t out;
    };
    // An odd or out-of-range number falls back to 6, so 3 gives 6 and not 2 or 4, and 22 gives 6
    // although it is even. With the flag set first, a valid 2 is raised to 4.
    for (const S& s : {S{4, false, 4}, S{1, false, 6}, S{3, false, 6}, S{21, false, 6}, S{22, false, 6}, S{0, false, 6},
                       S{2, false, 2}, S{20, false, 20}, S{2, true, 4}, S{8, true, 8}}) {
        ZephralDataBarExpandedStacked e;
        e.SetLinkageFlag(s.linkage);
        e.SetSegmentsPerRow(s.in);
        EXPECT_EQ(e.SegmentsPerRow(), s.out) << s.in << " " << s.linkage;
    }
    // The minimum of 4 also holds when the flag comes after the number. Raising is one way:
    // clearing the flag leaves 4 and does not bring back the earlier 2.
    stacked.SetLinkageFlag(false);
    stacked.SetSegmentsPerRow(2);
    stacked.SetLinkageFlag(true);
    EXPECT_EQ(stacked.SegmentsPerRow(), 4);
    stacked.SetLinkageFlag(false);
    EXPECT_EQ(stacked.SegmentsPerRow(), 4);
}

// Checks the exact entries written, then reads them back into new encoders, and last feeds
// hand-made lists to the reader to fix what it does with missing, repeated, reordered and
// malformed entries.
TEST_F(DataBarExpandedEncoder, SettingsWrittenAndRead)
{
    ZephralDataBarExpanded expanded;
    expanded.ElementStrings = ElementsOf(QStringLiteral("(01)12345678901231"));
    expanded.SetXDimension(1.016);
    // Taken from the same encoder just before the full list, so that both begin with the same
    // number of base entries.
    const auto common = expanded.BaseSettings();
    auto settings = expanded.SymbSettings();
    EXPECT_EQ(OwnEntries(*settings, *common),
              QStringList({"Symbology=DataBar Expanded", "Element Application Identifier=01",
                           "Element Data Field=12345678901231", "Element Display Text=(01)12345678901231",
                           "X-Dimension=1.01600000 mm", "Symbol Height=34.00000000X", "Linkage Flag=No"}));

    ZephralDataBarExpandedStacked stacked;
    stacked.ElementStrings = ElementsOf(QStringLiteral("(10)ABC1(21)XY7"));
    // A display text of its own replaces the generated "(21)XY7", and it has to survive both the
    // joined text and the settings.
    stacked.ElementStrings[1]->SetDisplayText(QStringLiteral("(21) XY7"));
    // A null entry in the list must be passed over by the text and by the settings; neither
    // expected result below shows a trace of it.
    stacked.ElementStrings.push_back(nullptr);
    stacked.SetLinkageFlag(true);
    stacked.SetSegmentsPerRow(8);
    stacked.SetRowHeight(40);
    EXPECT_EQ(stacked.ParseElementStringsToDisplayText(), QStringLiteral("(10)ABC1(21) XY7"));
    settings = stacked.SymbSettings();
    EXPECT_EQ(
        OwnEntries(*settings, *stacked.BaseSettings()),
        QStringList({"Symbology=DataBar Expanded Stacked", "Element Application Identifier=10",
                     "Element Data Field=ABC1", "Element Display Text=(10)ABC1", "Element Application Identifier=21",
                     "Element Data Field=XY7", "Element Display Text=(21) XY7", "X-Dimension=0.25400000 mm",
                     "Linkage Flag=Yes", "Segments Per Row=8", "Row Height=40.00000000X"}));
    // A new encoder has no elements, so what is shown after reading comes from the settings alone.
    ZephralDataBarExpandedStacked restored;
    restored.SetSymbSettings(settings);
    EXPECT_EQ(Shown(restored), QStringLiteral("10|ABC1|(10)ABC1;21|XY7|(21) XY7"));
    EXPECT_TRUE(restored.LinkageFlag());
    EXPECT_EQ(restored.SegmentsPerRow(), 8);
    EXPECT_EQ(restored.RowHeight(), 40) << "the row height is among the settings";
    ZephralDataBarExpandedStacked withoutHeight;
    withoutHeight.SetRowHeight(50);
    withoutHeight.SetSymbSettings(ListOf({{"Segments Per Row", "8"}}));
    EXPECT_EQ(withoutHeight.RowHeight(), 50) << "a list without the entry leaves the height";
    // Reading adds to the element list and does not clear it: 2 elements are there, 2 more arrive,
    // which makes 4. Code that wants a replacement has to start from an empty list.
    restored.SetSymbSettings(settings);
    EXPECT_EQ(restored.ElementStrings.size(), 4u) << "applying twice appends again";

    // 40.125 has an exact binary form and fits the eight decimals written, so the value read back
    // can be compared with plain equality.
    expanded.SetSymbolHeight(40.125);
    expanded.SetLinkageFlag(true);
    ZephralDataBarExpanded copy;
    copy.SetSymbSettings(expanded.SymbSettings());
    EXPECT_EQ(Shown(copy), Shown(expanded));
    EXPECT_EQ(copy.XDimension(), 1.016);
    EXPECT_EQ(copy.SymbolHeight(), 40.125);
    EXPECT_TRUE(copy.LinkageFlag());

    // Element entries in any order; incomplete elements are dropped.
    struct Case {
        std::shared_ptr<BarcodeSettings> settings;
        const char* elements;
    };
    // The identifier opens an element and the data field completes it. In the first list the text
    // comes between them, and the element is lost. In the second, 21 takes the place of 10, which
    // had no data yet. In the fifth, neither text fits the element, so it keeps the generated
    // "(10)A". Keys match in any letter case, and accented letters as data give no element.
    const Case cases[] = {
        {ListOf({{"Element Application Identifier", "10"},
                 {"Element Display Text", "(10)A"},
                 {"Element Data Field", "A"}}),
         ""},
        {ListOf({{"Element Application Identifier", "10"},
                 {"Element Application Identifier", "21"},
                 {"Element Data Field", "X"}}),
         "21|X|(21)X"},
        {ListOf({{"Element Application Identifier", "10"},
                 {"Element Data Field", "A"},
                 {"element application identifier", "21"},
                 {"ELEMENT DATA FIELD", "X"}}),
         "10|A|(10)A;21|X|(21)X"},
        {ListOf({{"Element Data Field", "A"}, {"Element Display Text", "(10)A"}}), ""},
        {ListOf({{"Element Application Identifier", "10"},
                 {"Element Data Field", "A"},
                 {"Element Display Text", "something else"},
                 {"Element Display Text", "(10)B"}}),
         "10|A|(10)A"},
        {ListOf({{"Element Application Identifier", "10"},
                 {"Element Data Field", "\xc3\xa9\xc3\xa8"},
                 {"Element Display Text", ""}}),
         ""},
    };
    // Both classes must read the element entries alike, so each list goes through one of each.
    for (const Case& c : cases) {
        ZephralDataBarExpanded e;
        e.SetSymbSettings(c.settings);
        EXPECT_EQ(Shown(e), QLatin1String(c.elements));
        ZephralDataBarExpandedStacked s;
        s.SetSymbSettings(c.settings);
        EXPECT_EQ(Shown(s), QLatin1String(c.elements));
    }

    // Numbers from the start of the value, switches by "Yes" in any case.
    ZephralDataBarExpanded e;
    // The number is taken from the start of the value and then goes through the usual range rule:
    // "20X" reads as 20, which is below 34 and so becomes 34.
    e.SetSymbSettings(ListOf({{"x-dimension", "0.3 mm"}, {"Symbol Height", "20X"}, {"Linkage Flag", "yes"}}));
    EXPECT_EQ(e.XDimension(), 0.3);
    EXPECT_EQ(e.SymbolHeight(), 34);
    EXPECT_TRUE(e.LinkageFlag());
    // "wide" holds no number and ends at the default 0.254, replacing the 0.3 read before. "True"
    // is not "Yes", so it clears the flag that the previous list had set.
    e.SetSymbSettings(ListOf({{"X-Dimension", "wide"}, {"Linkage Flag", "True"}}));
    EXPECT_EQ(e.XDimension(), 0.254);
    EXPECT_FALSE(e.LinkageFlag());
    e.SetSymbSettings(ListOf({{"Symbology", "DataBar Expanded"}}));
    EXPECT_FALSE(e.LinkageFlag()) << "a list without the flag leaves it";
    ZephralDataBarExpandedStacked s;
    // One encoder takes all four values in turn, so the order counts. 5 and 22 are not allowed and
    // give 6, 4.9 is cut to 4, and 1e30 is expected to give the same 4 that the value before it
    // left.
    for (const auto& [value, segments] :
         {std::pair{"5", 6}, std::pair{"22", 6}, std::pair{"4.9", 4}, std::pair{"1e30", 4}}) {
        s.SetSymbSettings(ListOf({{"Segments Per Row", value}}));
        EXPECT_EQ(s.SegmentsPerRow(), segments) << value;
    }
    EXPECT_THROW(e.SetSymbSettings(nullptr), Platform::NilObjectException);
    EXPECT_THROW(s.SetSymbSettings(nullptr), Platform::NilObjectException);
}

// The symbol carries a leading (01) as its 13 digits and their check digit:
// the settings and the display text hold what is encoded, so the settings give
// back the same symbol.
TEST_F(DataBarExpandedEncoder, SettingsHoldTheGTINAsEncoded)
{
    // Only a leading (01) is rewritten: 12345678901234 keeps its first 13 digits and gets check
    // digit 1, and a letter in the fourteenth place is replaced as well. In the last case (01)
    // comes second and is encoded as typed, with its final 4.
    const struct {
        const char* typed;
        const char* encoded; // GS1 check digit of 1234567890123 is 1
    } cases[] = {
        // Never the (01) alone: zxing-cpp 1.4 does not read such a symbol, libzint's neither.
        {"(01)12345678901234(10)AB", "(01)12345678901231(10)AB"},
        {"(01)1234567890123(10)AB", "(01)12345678901231(10)AB"},
        {"(01)1234567890123X(21)7", "(01)12345678901231(21)7"},
        {"(01)12345678901231(21)7", "(01)12345678901231(21)7"},
        {"(10)AB(01)12345678901234", "(10)AB(01)12345678901234"},
    };
    for (const auto& c : cases) {
        for (int segments : {0, 4}) {
            SCOPED_TRACE(std::string(c.typed) + " S=" + std::to_string(segments));
            auto e = Make(segments, QString::fromLatin1(c.typed));
            e->SetHumanReadable(true);
            e->SetDPI(300);
            const auto picture = e->GeneratePicture();
            ASSERT_TRUE(picture);
            // What the decoder reads from the drawn symbol is the reference; the display text and
            // the settings are then held against the same string.
            const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
            EXPECT_EQ(read.text, QLatin1String(c.encoded));
            EXPECT_EQ(e->ParseElementStringsToDisplayText(), QLatin1String(c.encoded));

            const auto settings = e->SymbSettings();
            // Rebuilds the "(AI)data" form from the raw entries. It works because each identifier
            // is written just before its data field.
            QString fromSettings;
            for (std::int64_t i = 0; i < settings->Count(); ++i) {
                if (settings->Key(i) == QLatin1String("Element Application Identifier")) {
                    fromSettings += QLatin1Char('(') + settings->Value(i) + QLatin1Char(')');
                } else if (settings->Key(i) == QLatin1String("Element Data Field")) {
                    fromSettings += settings->Value(i);
                }
            }
            EXPECT_EQ(fromSettings, QLatin1String(c.encoded));

            // The settings go through their text form, as they would when stored. The new encoder
            // must start without elements, since reading appends to what is there.
            auto reopened = Make(segments, QString());
            reopened->SetSymbSettings(BarcodeSettings::FromString(settings->ToString()));
            EXPECT_EQ(reopened->ParseElementStringsToDisplayText(), QLatin1String(c.encoded));
            EXPECT_EQ(reopened->GeneratePostScript(), e->GeneratePostScript());
            EXPECT_EQ(reopened->SymbSettings()->ToString(), settings->ToString());
        }
    }
}

// Too short and too long are two separate answers that are never both true here, and they must not
// depend on the class or on the row width.
TEST_F(DataBarExpandedEncoder, InputChecks)
{
    struct Case {
        const char* elements;
        bool tooShort;
        bool tooLong;
    };
    // An identifier without data, "(1)", is still too short; one character of data is enough. Too
    // long also stands for content that cannot be encoded at all: 900123456789A has a letter among
    // its 13 digits and is short, yet it is reported as too long.
    const Case cases[] = {
        {"", true, false},
        {"(1)", true, false},
        {"(1)2", false, false},
        {"(01)90012345678908(3103)001750", false, false},
        {"(01)900123456789A", false, true},
        {"(10)AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false, true},
        {"(01)12345678901231(21)12345678901234567890(10)A1B2C3D4(400)ORDER12345", false, true},
    };
    for (const Case& c : cases) {
        for (int segments : {0, 2, 6}) {
            auto e = Make(segments, QString::fromLatin1(c.elements));
            EXPECT_EQ(e->InputTooShort(), c.tooShort) << c.elements << " " << segments;
            EXPECT_EQ(e->InputTooLong(), c.tooLong) << c.elements << " " << segments;
        }
    }
    // 21 data characters and the check character never leave one alone in a
    // stacked last row, so what fits one row fits every row width.
    const QString full = QStringLiteral("(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij");
    // 21 + 1 = 22 characters leave 0, 2, 4, 2 and 2 in the last row for 2, 4, 6, 10 and 20 per
    // row, so none of these widths needs a padding character that would go over the limit.
    for (int segments : {0, 2, 4, 6, 10, 20}) {
        EXPECT_FALSE(Make(segments, full)->InputTooLong()) << segments;
    }
}

// A value far beyond what a symbol carries is refused without encoding all of
// it, and its text is not measured to find that out: the capacity is known
// after a few hundred characters.
TEST_F(DataBarExpandedEncoder, AMillionCharacterElementIsRefusedAtOnce)
{
    const QString huge = QStringLiteral("(10)") + QString(1000000, QLatin1Char('A'));
    for (int segments : {0, 2}) {
        SCOPED_TRACE(segments);
        auto e = Make(segments, huge);
        // Makes sure that the element was really accepted, as an empty list would also be refused
        // quickly and the timing would prove nothing.
        ASSERT_EQ(e->ElementStrings.size(), 1u);
        // With the text switched on, drawing would have to measure a million characters if the
        // capacity were not checked first.
        e->SetHumanReadable(true);
        // Processor time of this thread is measured instead of elapsed time, so that other work on
        // the machine does not count against the bound.
        const double start = TestSupport::ThreadCpuMilliseconds();
        EXPECT_TRUE(e->InputTooLong());
        EXPECT_EQ(e->Render(RenderSurface::PostScriptText), nullptr);
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - start, TestSupport::CpuBound(250));
    }
}

// Sizes follow from the number of symbol characters. A row of n characters has 17 modules for
// each, 15 for each finder, one finder to a pair or a single last character, and 4 for the two
// guards.
TEST_F(DataBarExpandedEncoder, SizesAndRows)
{
    // One row, text off: S modules by 34 X.
    auto one = Make(0, QStringLiteral("(01)90012345678908(3103)001750"));
    // The text can make a symbol wider and adds to its height, so it is off wherever exact bar
    // sizes are compared.
    one->SetHumanReadable(false);
    const std::optional<Widths> widths = one->ElementWidths();
    ASSERT_TRUE(widths);
    // Six characters of 8 elements, three finders of 5 and two guards of 2 make 48 + 15 + 4 = 67
    // widths. In modules that is 102 + 45 + 4 = 151, at 2 pixels each.
    EXPECT_EQ(widths->size(), 67u);
    EXPECT_DOUBLE_EQ(one->MillimeterWidth(), 151 * 0.254);
    EXPECT_DOUBLE_EQ(one->MillimeterHeight(), 8.636);
    EXPECT_EQ(one->PixelWidth(), 302);
    EXPECT_EQ(one->PixelHeight(), 68);

    struct Case {
        int segments;
        const char* elements;
        std::size_t entries;
        std::int64_t symbols;
        int rows;
        int widthModules;
    };
    // The entries add up over all rows. For 10 characters at 4 per row, two rows have 32 + 10 + 4
    // = 46 entries and the last, with two characters, 16 + 5 + 4 = 25, which makes 117. The width
    // is that of a full row, or of the only row when it is shorter, as with 5 characters: 85 + 45
    // + 4 = 134.
    const Case cases[] = {
        {4, "(01)00012345678905(10)AAAAAAA", 117, 10, 3, 102},     // third row: two characters
        {6, "(01)00012345678905", 59, 5, 1, 134},                  // one row, no separators
        {6, "(01)00012345678905(10)AAAAAAAAAAA", 134, 12, 2, 151}, // two full rows
        {6, "(01)00012345678905(10)AAAAAAA", 113, 10, 2, 151},
    };
    for (const Case& c : cases) {
        auto e = std::make_unique<ZephralDataBarExpandedStacked>();
        e->SetSegmentsPerRow(c.segments);
        e->ElementStrings = ElementsOf(QString::fromLatin1(c.elements));
        e->SetHumanReadable(false);
        const std::optional<Widths> w = e->ElementWidths();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->size(), c.entries) << c.elements;
        EXPECT_EQ(e->Segments(), c.symbols) << c.elements;
        EXPECT_NEAR(e->MillimeterWidth(), c.widthModules * 0.254, 1e-9) << c.elements;
        // Between two rows lie three separators of 1 X: three rows take 3 * 34 + 2 * 3 = 108 X.
        EXPECT_NEAR(e->MillimeterHeight(), (3 * (c.rows - 1) + 34 * c.rows) * 0.254, 1e-9) << c.elements;
        // The row height acts on the rows only; the separators keep their 1 X, so three rows now
        // take 126 X.
        e->SetRowHeight(40);
        EXPECT_NEAR(e->MillimeterHeight(), (3 * (c.rows - 1) + 40 * c.rows) * 0.254, 1e-9) << c.elements;
    }
    // Content that cannot be encoded: no rows, no height of its own; the text
    // still has its size.
    auto none = Make(6, QStringLiteral("(01)900123456789A"));
    none->SetHumanReadable(false);
    EXPECT_EQ(none->MillimeterWidth(), 0);
    EXPECT_EQ(none->MillimeterHeight(), 0);
    // Segments() is called through the stacked type, which is what Make returns for a number other
    // than 0.
    EXPECT_EQ(static_cast<ZephralDataBarExpandedStacked*>(none.get())->Segments(), 0);
    none->SetHumanReadable(true);
    EXPECT_GT(none->MillimeterWidth(), 0);
    EXPECT_GT(none->MillimeterHeight(), 0);
    auto noneOne = Make(0, QStringLiteral("(01)900123456789A"));
    noneOne->SetHumanReadable(false);
    EXPECT_EQ(noneOne->MillimeterWidth(), 0);
    EXPECT_DOUBLE_EQ(noneOne->MillimeterHeight(), 8.636) << "a value that cannot be encoded still has a height";
}

// Reads the rectangles back from the PostScript text. Its origin is at the bottom left and y grows
// upward, so the first row of a stacked symbol has the largest y.
TEST_F(DataBarExpandedEncoder, BarsInMillimetres)
{
    // One row: background, then every bar from the top down 34 X.
    auto one = Make(0, QStringLiteral("(01)90012345678908(3103)001750"));
    one->SetHumanReadable(false);
    std::vector<Rect> r = Rectangles(one->GeneratePostScript());
    // The 67 widths begin with a light one, which leaves 33 dark ones; the extra rectangle is the
    // background, drawn first.
    ASSERT_EQ(r.size(), 1u + 33u);
    EXPECT_NEAR(r[0].right, 151 * 0.254, 1e-4);
    EXPECT_DOUBLE_EQ(r[0].top, 8.636);
    // The guard starts with one light module, so the first bar begins at 1 X and not at the edge.
    EXPECT_DOUBLE_EQ(r[1].x, 0.254);
    for (std::size_t i = 1; i < r.size(); ++i) {
        EXPECT_DOUBLE_EQ(r[i].y, 0);
        EXPECT_DOUBLE_EQ(r[i].top, 8.636);
    }
    static_cast<ZephralDataBarExpanded*>(one.get())->SetSymbolHeight(34.5);
    r = Rectangles(one->GeneratePostScript());
    EXPECT_NEAR(r[1].top - r[1].y, 34.5 * 0.254, 1e-4);
    // A transparent symbol has no background rectangle, and index 0 is then the first bar.
    one->SetTransparent(true);
    EXPECT_EQ(Rectangles(one->GeneratePostScript()).size(), 33u);

    // Stacked, three rows of S = 4: rows 34 X tall with three 1 X separator
    // rows between them; even rows begin with a bar at the left edge.
    ZephralDataBarExpandedStacked stacked;
    stacked.SetSegmentsPerRow(4);
    stacked.SetHumanReadable(false);
    stacked.SetTransparent(true);
    stacked.ElementStrings = ElementsOf(QStringLiteral("(01)00012345678905(10)AAAAAAA"));
    r = Rectangles(stacked.GeneratePostScript());
    const double x = 0.254, h = stacked.MillimeterHeight();
    ASSERT_NEAR(h, 108 * x, 1e-9);
    // Lists the nine bands from the top down, in order: row, three separators, row, three
    // separators, row. Tops of rows are 34 + 3 = 37 X apart, so with a height of 108 X the second
    // row lies between 37 X and 71 X.
    std::vector<std::pair<double, double>> bands;
    for (int k = 0; k < 3; ++k) {
        const double top = h - (37 * k) * x;
        bands.push_back({top - 34 * x, top});
        for (int j = 1; j <= 3 && k < 2; ++j) bands.push_back({top - (34 + j) * x, top - (33 + j) * x});
    }
    std::vector<int> counts(bands.size(), 0);
    bool secondRowAtZero = false;
    for (const Rect& rect : r) {
        bool found = false;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            if (std::abs(rect.y - bands[b].first) < 1e-4 && std::abs(rect.top - bands[b].second) < 1e-4) {
                ++counts[b];
                found = true;
                // Band 4 is the second row, after one row and three separators. It starts dark, so
                // one of its bars has to begin exactly at the left edge.
                if (b == 4 && rect.x == 0) secondRowAtZero = true;
            }
        }
        // A rectangle outside all bands means a wrong row or separator height; the counts below
        // catch the opposite, a band with no bars in it.
        EXPECT_TRUE(found) << rect.y << " " << rect.top;
    }
    for (std::size_t b = 0; b < bands.size(); ++b) EXPECT_GT(counts[b], 0) << "band " << b;
    EXPECT_TRUE(secondRowAtZero);

    // Nothing to draw.
    for (int segments : {0, 6}) {
        auto e = Make(segments, QStringLiteral("(10)ABC"));
        // Surface 1 needs a resolution and fails at 0 DPI, just as GeneratePicture does, while
        // surface 2 works without one. Other numbers are refused.
        EXPECT_TRUE(e->Render(1));
        EXPECT_TRUE(e->Render(2));
        EXPECT_FALSE(e->Render(0));
        EXPECT_FALSE(e->Render(3));
        // The whole document, prolog to end of file.
        const QByteArray document = e->GeneratePostScript();
        EXPECT_TRUE(document.contains("%%BeginProlog"));
        EXPECT_TRUE(document.trimmed().endsWith("%%EOF"));
        e->SetDPI(0);
        EXPECT_FALSE(e->Render(1));
        EXPECT_FALSE(e->GeneratePicture());
        EXPECT_TRUE(e->Render(2));
        // The resolution is restored first, so that the failures that follow can only come from
        // the content.
        e->SetDPI(200);
        e->ElementStrings = ElementsOf(QStringLiteral("(01)900123456789A"));
        EXPECT_FALSE(e->Render(1)) << segments;
        EXPECT_FALSE(e->GeneratePicture());
        EXPECT_TRUE(e->GeneratePostScript().isEmpty());
        // Replacing the element strings changes the next drawing.
        e->ElementStrings = ElementsOf(QStringLiteral("(10)ABC"));
        EXPECT_TRUE(e->GeneratePicture());
    }
}

TEST_F(DataBarExpandedEncoder, WidthAdjustmentInDots)
{
    // The helper changes resolution and adjustment on the encoder it gets and asks for a new one
    // for each case, hence a factory and not an object. The background is left out because it does
    // not move or grow with the bars, and the helper compares every rectangle.
    for (int segments : {0, 4}) {
        SCOPED_TRACE(segments);
        ExpectBarsAdjustedInDots([segments]() -> std::unique_ptr<BarcodeBase> {
            auto e = Make(segments, QStringLiteral("(01)00012345678905(10)AAAAAAA"));
            e->SetHumanReadable(false);
            e->SetTransparent(true);
            return e;
        });
    }
}

// The display text is centred under the bars, its ink one X below them; a text
// wider than the symbol centres the bars over it.
TEST_F(DataBarExpandedEncoder, HumanReadableText)
{
    for (int segments : {0, 4}) {
        auto e = Make(segments, QStringLiteral("(01)00012345678905(10)AAAAAAA"));
        e->SetDPI(600);
        const QString text = e->ParseElementStringsToDisplayText();
        EXPECT_EQ(text, QStringLiteral("(01)00012345678905(10)AAAAAAA"));
        const double textWidth = PictureFunctions::StringWidthAsMeasurement(text, e->TextFont(), 6, 600);
        // For one row the bar width is not worked out: the check then compares with the larger of
        // text and symbol width, and so only shows that the symbol is at least as wide as the
        // text. For the stacked symbol a full row of 4 characters is 102 modules.
        const double barsWidth = segments == 0 ? 0 : 102 * 0.254;
        const double width = e->MillimeterWidth();
        EXPECT_NEAR(width, std::max(textWidth, segments == 0 ? width : barsWidth), 1e-9);

        const QImage image = e->GeneratePicture()->Image();
        // At 600 DPI one X of 0.254 mm is exactly 6 pixels, so the bars end at pixel row 204 for
        // 34 X and 648 for 108 X, and the ink is expected 6 rows further down.
        const double pxPerMm = 600 / 25.4;
        const double barsMm = (segments == 0 ? 34 : 108) * 0.254;
        const int barsEnd = static_cast<int>(std::lround(barsMm * pxPerMm));
        int firstInk = -1;
        // Searches downward from the end of the bars for the first pixel row with an opaque dark
        // pixel. The alpha test matters because a fully transparent pixel can also have a gray
        // value of 0.
        for (int y = barsEnd; y < image.height() && firstInk < 0; ++y) {
            for (int px = 0; px < image.width(); ++px) {
                const QRgb c = image.pixel(px, y);
                if (qAlpha(c) > 128 && qGray(c) < 128) firstInk = y;
            }
        }
        ASSERT_GE(firstInk, 0) << segments;
        EXPECT_NEAR(firstInk - barsEnd, 0.254 * pxPerMm, 1.5) << segments;
    }
    // A large text: the bars sit under its middle, a whole number of modules
    // from the left edge.
    auto e = Make(0, QStringLiteral("(10)ABC"));
    // Automatic sizing is switched off so that the 24 set next is the size used.
    e->SetTextSizeAutomatic(false);
    e->SetTextSize(24);
    e->SetTransparent(true);
    const double w = e->MillimeterWidth();
    ASSERT_GT(w, 46 * 0.254 + 1);
    const std::vector<Rect> r = Rectangles(e->GeneratePostScript());
    ASSERT_FALSE(r.empty());
    // The bars of "(10)ABC" are 102 modules wide. Rounding their centred position to whole modules
    // moves them by half a module at most, and the first bar follows one light module later.
    const double centred = (w - 102 * 0.254) / 2;
    const double left = std::round(centred / 0.254) * 0.254;
    EXPECT_LE(std::abs(left - centred), 0.254 / 2);
    EXPECT_NEAR(r.front().x, left + 0.254, 1e-4);
}

// zxing-cpp 1.4 reads GS1 DataBar Expanded with the symbology identifier "]e0"
// and gives the element strings in their "(AI)data" form. It cannot read a
// symbol that holds (01) alone; the worked examples cover that form.
TEST_F(DataBarExpandedEncoder, DecodesFromPicturesAndPostScript)
{
    // One part of the test runs Ghostscript, so without that program the test is skipped as a
    // whole.
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const char* contents[] = {
        "(01)90012345678908(3103)001750",
        "(01)90614141000015(3202)000150",
        "(01)90012345678908(3103)001750(15)251231",
        "(01)90012345678908(3922)1234(21)A1",
        "(01)90012345678908(3932)9781234",
        "(01)00012345678905(10)ABC123(21)XYZ",
        "(01)12345678901231(17)251231(10)ABC-123/x(21)abc def",
        "(8200)http://www.example.com/abc",
        "(11)251231(10)1234567",
        "(00)123456789012345675",
        "(400)A;B=C<D>E?F_G!H%I&J'K+L:M\"N",
        "(01)12345678901231(7003)1234567890(10)AB",
    };
    // Counts the symbols read so far and varies the drawing with them: 300 or 600 DPI in turn, no
    // text on every third, 0.33 mm on every fourth. Multiples of 4 are even, so 0.33 mm is drawn
    // at 300 DPI only. Adding a content changes the combinations of those after it.
    int n = 0;
    for (int segments : {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}) {
        for (const char* content : contents) {
            auto e = Make(segments, QString::fromLatin1(content));
            if (e->InputTooLong()) continue; // padded beyond 21 data characters
            e->SetDPI(n % 2 == 0 ? 300 : 600);
            e->SetHumanReadable(n % 3 != 0);
            if (n % 4 == 0) e->SetXDimension(0.33);
            const auto picture = e->GeneratePicture();
            ASSERT_TRUE(picture) << content << " " << segments;
            const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
            EXPECT_TRUE(read.valid) << content << " S=" << segments;
            // Comparing identifier and text as one string also proves that the symbol was read as
            // GS1 DataBar Expanded and not as some other kind.
            EXPECT_EQ(read.symbologyIdentifier + read.text, QStringLiteral("]e0") + QString::fromLatin1(content))
                << content << " S=" << segments;
            ++n;
        }
        // Ghostscript's rendering of the PostScript reads alike.
        const char* content = contents[n % std::size(contents)];
        // The running count picks one content for each row width. Its resolution, text and X
        // dimension stay at the defaults of a new encoder.
        auto e = Make(segments, QString::fromLatin1(content));
        const TestSupport::Decoded fromEps = TestSupport::DecodeThroughGhostscript(*e, 400, {}, EpsMargin);
        EXPECT_EQ(fromEps.text, QString::fromLatin1(content)) << "EPS S=" << segments;
    }
}

// Data whose tail does not pay back a latch fits as libzint fits it, in one
// row and stacked, and reads as typed: 21 data characters for the 26 small
// letters and the digit (a latch there made it too long), 13 for the 18 small
// letters and the capital.
TEST_F(DataBarExpandedEncoder, ShortTailsAfterSmallLettersFitAndRead)
{
    struct Case {
        QString content;
        std::int64_t symbols;
    };
    // The number is that of all symbol characters, the check character included: 21 + 1 = 22 and
    // 13 + 1 = 14.
    const Case cases[] = {
        {QStringLiteral("(01)90012345678908(90)") + QString(26, QLatin1Char('a')) + QStringLiteral("0"), 22},
        {QStringLiteral("(21)") + QString(18, QLatin1Char('a')) + QStringLiteral("B"), 14},
    };
    for (const Case& c : cases) {
        // 22 is not an allowed row width, so the last round draws with 6 per row.
        for (int segments : {0, 2, 4, 8, 22}) {
            auto e = Make(segments, c.content);
            ASSERT_FALSE(e->InputTooLong()) << c.content.toStdString() << " S=" << segments;
            if (segments == 0) {
                // Symbol characters of 17 modules, a finder of 15 for each pair, two guards of 2.
                const Widths widths = *e->ElementWidths();
                // The 64-bit start value sets the type in which the sum is kept. 22 characters
                // give 374 + 165 + 4 = 543 modules, 14 give 238 + 105 + 4 = 347.
                const std::int64_t modules = std::accumulate(widths.begin(), widths.end(), std::int64_t{0});
                EXPECT_EQ(modules, 17 * c.symbols + 15 * ((c.symbols + 1) / 2) + 4) << c.content.toStdString();
            }
            e->SetDPI(300);
            const auto picture = e->GeneratePicture();
            ASSERT_TRUE(picture) << c.content.toStdString() << " S=" << segments;
            const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
            EXPECT_EQ(read.symbologyIdentifier + read.text, QStringLiteral("]e0") + c.content)
                << c.content.toStdString() << " S=" << segments;
        }
    }
}

// At 3 pixels a module every row of the picture, separator rows included, is
// libzint's (for contents where both make the same symbol characters).
TEST_F(DataBarExpandedEncoder, PictureModulesMatchLibzint)
{
    struct Case {
        int segments;
        const char* elements;
    };
    const Case cases[] = {
        {0, "(01)90012345678908(3103)001750(15)251231"},
        {0, "(01)12345678901231(17)251231(10)ABC-123/x(21)abc def"},
        {2, "(01)90012345678908(3103)001750(15)251231"},
        {4, "(01)00012345678905(10)ABC123(21)XYZ"},
        {4, "(01)90012345678908(3103)001750"},
        {4, "(11)251231(10)1234567"},
        {8, "(01)00012345678905(21)ABCDEFGHIJKLMNOP"},
        {6, "(01)00012345678905(10)ABCDEFGHIJ1234567890(21)abcdefghij"},
    };
    for (const Case& c : cases) {
        auto e = Make(c.segments, QString::fromLatin1(c.elements));
        e->SetHumanReadable(false);
        // At 300 DPI the default X of 0.254 mm is exactly 3 pixels, which the sampling below
        // depends on.
        e->SetDPI(300);
        const auto picture = e->GeneratePicture();
        ASSERT_TRUE(picture) << c.elements;
        const QImage image = picture->Image();
        const QString input = QString::fromLatin1(c.elements);
        // libzint is given the row width in pairs of segments, so 4 per row becomes 2.
        const QStringList zint =
            c.segments == 0
                ? TestSupport::ZintModules(BARCODE_DBAR_EXP, ZintInput(input), -1, -1, -1, GS1_MODE)
                : TestSupport::ZintModules(BARCODE_DBAR_EXPSTK, ZintInput(input), -1, c.segments / 2, -1, GS1_MODE);
        ASSERT_FALSE(zint.isEmpty());
        // Checked before sampling, so that the pixel positions worked out from the libzint row
        // stay within the picture's width.
        ASSERT_EQ(image.width(), 3 * zint[0].size()) << c.elements;
        int top = 0;
        for (int line = 0; line < zint.size(); ++line) {
            const int height = line % 4 == 0 ? 34 : 1;
            // Samples the middle of the line and of each module, away from the edges: a separator
            // at module row 34 is 3 pixels high and is read at 34 * 3 + 1 = 103.
            const int y = top * 3 + height * 3 / 2;
            QString sampled;
            for (int m = 0; m < zint[line].size(); ++m) {
                const QRgb px = image.pixel(m * 3 + 1, y);
                sampled += qGray(px) < 128 ? QLatin1Char('1') : QLatin1Char('0');
            }
            EXPECT_EQ(sampled, zint[line]) << c.elements << " S=" << c.segments << " line " << line;
            top += height;
        }
        // The heights must add up to the whole picture, so nothing may follow the last row: three
        // rows make 108 modules, or 324 pixels.
        EXPECT_EQ(image.height(), top * 3);
    }
}
