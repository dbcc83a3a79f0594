/*
 * Exercises the Data Matrix generator from its properties through its content to the finished
 * symbol. Symbols are decoded by ZXing through TwoDChecks or compared module by module with what
 * libzint makes from the same value and options. Several properties share storage: the size mode
 * and the fixed size both live in options 2 and 3, and element strings travel as bracketed text in
 * the generic zint value, told from plain text by input mode 2. The settings tests write this
 * state out and read it into another generator, where the order of the element entries matters.
 */
#include "symbologies/twod/ZephralDataMatrix.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/twod/ZephralDataMatrixSize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Elements = ZephralDataMatrix::Elements_t;
using Modes = ZephralDataMatrix::SizeModes;

// With an empty display text the element makes its own from the other two parts, as "(21)X9" from
// 21 and X9.
std::shared_ptr<GS1ElementString> Element(const char* ai, const char* data, const char* display = "")
{
    return std::make_shared<GS1ElementString>(QString::fromLatin1(ai), QString::fromLatin1(data),
                                              QString::fromLatin1(display));
}

// Flattens each element to one string, so lists compare by content rather than by pointer and a
// mismatch prints readably.
QStringList Describe(const Elements& elements)
{
    QStringList out;
    for (const auto& e : elements)
        out << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField() + QLatin1Char('|') + e->DisplayText();
    return out;
}

// The group separator, which a reader returns where an FNC1 ends an element in the middle of the
// symbol.
const QChar GS(0x1D);

} // namespace

TEST(ZephralDataMatrix, NewGeneratorDefaults)
{
    ZephralDataMatrix dm;
    // zint's own number for Data Matrix; the tests pass the same 71 to the library.
    EXPECT_EQ(dm.Symbology(), 71);
    EXPECT_DOUBLE_EQ(dm.BarHeight(), 0);
    // A step is 0.254 mm, so factor 3 and the X dimension of 0.762 mm below are one setting seen
    // twice.
    EXPECT_EQ(dm.Factor(), 3);
    EXPECT_DOUBLE_EQ(dm.XDimension(), 0.762);
    EXPECT_FALSE(dm.HumanReadable());
    EXPECT_TRUE(dm.Elements().empty());
    EXPECT_TRUE(dm.Is2D());
    EXPECT_EQ(dm.SizeMode(), Modes::Automatic);
}

TEST(ZephralDataMatrix, FactorIsTheModuleSizeInSteps)
{
    struct Case {
        std::int64_t factor;
        double x;
        std::int64_t readBack;
    };
    // Factors are clamped to 1 to 9 before they become a width: 12 turns into 9, which gives 9 *
    // 0.254 = 2.286 mm and reads back as 9, while 0 and -3 turn into 1.
    for (const Case c :
         {Case{0, 0.254, 1}, {-3, 0.254, 1}, {1, 0.254, 1}, {5, 1.27, 5}, {9, 2.286, 9}, {12, 2.286, 9}}) {
        ZephralDataMatrix dm;
        dm.SetFactor(c.factor);
        EXPECT_NEAR(dm.XDimension(), c.x, 1e-12) << c.factor;
        EXPECT_EQ(dm.Factor(), c.readBack) << c.factor;
    }
    struct XCase {
        double x;
        std::int64_t factor;
    };
    // In this direction the factor is the nearest step: 0.5 / 0.254 is about 1.97 and gives 2, 0.3
    // gives 1 from 1.18, and 0.381, exactly one and a half steps, goes up to 2.
    for (const XCase c : {XCase{0.5, 2}, {0.3, 1}, {0.381, 2}, {2.2, 9}}) {
        ZephralDataMatrix dm;
        dm.SetXDimension(c.x);
        EXPECT_EQ(dm.Factor(), c.factor) << c.x;
    }
}

TEST(ZephralDataMatrix, SizeModeAndFixedSizeLiveInTheOptions)
{
    ZephralDataMatrix dm;
    // Fixed mode is not stored by itself. It is read from a valid size number in option 2, so
    // until one is set the mode still reads as Automatic.
    dm.SetSizeMode(Modes::Fixed);
    EXPECT_EQ(dm.SizeMode(), Modes::Automatic); // no fixed size chosen yet
    // The numbers just outside the table, and a negative one, leave option 2 at the 0 it had.
    for (const std::int64_t refused : {0, -1, 49}) {
        dm.SetFixedSize(refused);
        EXPECT_EQ(dm.Option2(), 0);
    }
    dm.SetFixedSize(25);
    EXPECT_EQ(dm.Option2(), 25);
    EXPECT_EQ(dm.FixedSize(), 25);
    // 100 is the value that stands for square sizes in option 3. It stays hidden as long as option
    // 2 names a size.
    dm.SetOption3(100);
    EXPECT_EQ(dm.SizeMode(), Modes::Fixed); // a valid fixed size wins over option 3

    // An automatic mode has to clear option 2, or the old size 25 would go on winning over option
    // 3.
    dm.SetSizeMode(Modes::AutomaticSquare);
    EXPECT_EQ(dm.Option2(), 0);
    EXPECT_EQ(dm.FixedSize(), 0);
    EXPECT_EQ(dm.Option3(), 100);
    EXPECT_EQ(dm.SizeMode(), Modes::AutomaticSquare);
    dm.SetSizeMode(Modes::AutomaticDMRE);
    EXPECT_EQ(dm.Option3(), 101);
    EXPECT_EQ(dm.SizeMode(), Modes::AutomaticDMRE);
    // Numbers outside the enumeration change neither option, so the mode set before stays in
    // force.
    for (const std::int64_t outside : {4, -1}) {
        dm.SetSizeMode(static_cast<Modes>(outside));
        EXPECT_EQ(dm.Option3(), 101);
        EXPECT_EQ(dm.SizeMode(), Modes::AutomaticDMRE);
    }
    // The generic setter accepts a number that SetFixedSize would refuse; FixedSize then reports 0
    // instead of passing it on.
    dm.SetOption2(60); // no size of the table
    EXPECT_EQ(dm.FixedSize(), 0);
    // Plain Automatic is the state with both options at 0, so it clears the DMRE choice as well as
    // the stray 60.
    dm.SetSizeMode(Modes::Automatic);
    EXPECT_EQ(dm.Option2(), 0);
    EXPECT_EQ(dm.Option3(), 0);
}

TEST(ZephralDataMatrix, ContentIsPlainTextOrElementStrings)
{
    EXPECT_EQ(ZephralDataMatrix::ElementStringsToZintArgument({}), QString());
    // Only identifier and data field enter the argument; the display text "(10) AB12" leaves no
    // trace in it.
    EXPECT_EQ(
        ZephralDataMatrix::ElementStringsToZintArgument({Element("10", "AB12", "(10) AB12"), Element("21", "X9")}),
        QStringLiteral("[10]AB12[21]X9"));
    // A null element makes the whole conversion throw, even after a valid one; it is not skipped.
    EXPECT_THROW(ZephralDataMatrix::ElementStringsToZintArgument({Element("10", "A"), nullptr}),
                 Platform::NilObjectException);

    ZephralDataMatrix dm;
    Elements given = {Element("10", "AB12", "(10) AB12"), Element("21", "X9")};
    dm.SetElements(given);
    // Input mode 2 is zint's GS1 mode, in which brackets mark application identifiers.
    EXPECT_EQ(dm.InputMode(), 2);
    EXPECT_TRUE(dm.Value().isEmpty());
    // The qualified call reaches the generic value, where the bracketed text is kept. The
    // generator's own Value answers for plain text only and is empty in this mode.
    EXPECT_EQ(dm.ZephralZint::Value(), QStringLiteral("[10]AB12[21]X9"));
    const QStringList expected = {QStringLiteral("10|AB12|(10) AB12"), QStringLiteral("21|X9|(21)X9")};
    EXPECT_EQ(Describe(dm.Elements()), expected);

    // The generator keeps copies: neither the given nor the returned elements reach it.
    given[0]->SetDataField(QStringLiteral("CHANGED"));
    // Changes an element of a returned list; the next call of Elements must not show it.
    dm.Elements()[1]->SetDataField(QStringLiteral("CHANGED"));
    EXPECT_EQ(Describe(dm.Elements()), expected);
    EXPECT_EQ(dm.ZephralZint::Value(), QStringLiteral("[10]AB12[21]X9"));

    // A nil element leaves the mode and the data as they were.
    ZephralDataMatrix plain;
    plain.SetValue(QStringLiteral("plain"));
    // The first element is valid, so this would catch a setter that switched the mode or stored
    // part of the list before meeting the null.
    EXPECT_THROW(plain.SetElements({Element("10", "A"), nullptr}), Platform::NilObjectException);
    EXPECT_EQ(plain.InputMode(), 0);
    EXPECT_EQ(plain.Value(), QStringLiteral("plain"));

    // Going back to text has to reset the mode together with the value, or zint would go on
    // treating the text as element strings.
    dm.SetValue(QStringLiteral("Back to text"));
    EXPECT_EQ(dm.InputMode(), 0);
    EXPECT_TRUE(dm.Elements().empty());
    EXPECT_EQ(dm.Value(), QStringLiteral("Back to text"));

    // An empty list still switches to element strings. The mode tells which kind of content is
    // held, not whether there is some.
    dm.SetElements({});
    EXPECT_EQ(dm.InputMode(), 2);
    EXPECT_TRUE(dm.Value().isEmpty());
    EXPECT_TRUE(dm.ZephralZint::Value().isEmpty());
}

TEST(ZephralDataMatrix, WordsTheErrorsOfItsContent)
{
    struct Case {
        const char* name;
        std::function<void(ZephralDataMatrix&)> setUp;
        std::int64_t code;
        QString text;
    };
    // Code 5 goes with content that is too long, code 6 with content that is missing or invalid,
    // and 0 with none of these. The digit counts in the words are twice the codewords, as one
    // codeword holds two digits: 3 give 6, and 1,558 give 3,116.
    const Case cases[] = {
        // The verdict's words, never zint's bare "Input is too short.".
        {"plain, empty", [](ZephralDataMatrix& dm) { dm.SetValue({}); }, 6,
         QStringLiteral("\"Value\": the Data Matrix symbol has no value to draw")},
        {"no elements", [](ZephralDataMatrix& dm) { dm.SetElements({}); }, 6,
         QStringLiteral("\"Value\": the Data Matrix symbol has no value to draw")},
        {"too long for 10 x 10",
         [](ZephralDataMatrix& dm) {
             // Ten letters need more than three codewords even when packed three letters to two
             // codewords, so the 10 x 10 size chosen below cannot hold them.
             dm.SetValue(QStringLiteral("ABCDEFGHIJ"));
             dm.SetSizeMode(Modes::Fixed);
             dm.SetFixedSize(1);
         },
         5,
         QStringLiteral(
             "A Data Matrix of 10 x 10 modules holds 3 codewords (6 digits at most); the value needs more.")},
        {"too long for any size", [](ZephralDataMatrix& dm) { dm.SetValue(QString(4000, QLatin1Char('x'))); }, 5,
         QStringLiteral("A Data Matrix of 144 x 144 modules holds 1,558 codewords (3,116 digits at most); the value "
                        "needs more.")},
        {"GTIN too short", [](ZephralDataMatrix& dm) { dm.SetElements({Element("01", "123")}); }, 6,
         QStringLiteral("Invalid value.")},
        {"fine", [](ZephralDataMatrix& dm) { dm.SetValue(QStringLiteral("OK")); }, 0, QString()},
    };
    // Each case starts from a new generator, so neither an error nor a size setting reaches the
    // next one.
    for (const Case& c : cases) {
        ZephralDataMatrix dm;
        c.setUp(dm);
        EXPECT_EQ(dm.LastError(), c.code) << c.name;
        EXPECT_EQ(dm.ErrorText(), c.text) << c.name;
    }
}

TEST(ZephralDataMatrix, DecodesAtBothResolutions)
{
    struct Case {
        const char* name;
        std::function<void(ZephralDataMatrix&)> setUp;
        QString text;
        // 0 means that the case names no size and takes the one zint chooses.
        std::int64_t rows, columns;
        QString identifier; // empty: not compared
    };
    const Case cases[] = {
        {"automatic square", [](ZephralDataMatrix& dm) { dm.SetValue(QStringLiteral("Tessaly Data Matrix 2026")); },
         QStringLiteral("Tessaly Data Matrix 2026"), 0, 0, QStringLiteral("]d1")},
        {"rectangular 12 x 36",
         [](ZephralDataMatrix& dm) {
             dm.SetValue(QStringLiteral("RECT-1236"));
             dm.SetSizeMode(Modes::Fixed);
             // Number 28 of the table is the 12 x 36 rectangle.
             dm.SetFixedSize(28);
         },
         QStringLiteral("RECT-1236"), 12, 36, QStringLiteral("]d1")},
        {"rectangular extension 8 x 64",
         [](ZephralDataMatrix& dm) {
             dm.SetValue(QStringLiteral("DMRE 8x64 size"));
             dm.SetSizeMode(Modes::Fixed);
             // Number 32 is the second DMRE size, 8 x 64.
             dm.SetFixedSize(32);
         },
         QStringLiteral("DMRE 8x64 size"), 8, 64, QString()},
        {"square only",
         [](ZephralDataMatrix& dm) {
             dm.SetValue(QStringLiteral("0123456789012345678901234567890123456789"));
             dm.SetSizeMode(Modes::AutomaticSquare);
         },
         QStringLiteral("0123456789012345678901234567890123456789"), 0, 0, QStringLiteral("]d1")},
        {"GS1 with FNC1",
         [](ZephralDataMatrix& dm) {
             // Identifier 01 has a predefined length and needs no separator. 10 varies in length,
             // so a GS is expected between "10ABC123" and "21XYZ"; 21 comes last and gets none.
             dm.SetElements({Element("01", "09501101020917"), Element("10", "ABC123"), Element("21", "XYZ")});
         },
         QStringLiteral("0109501101020917") + QStringLiteral("10ABC123") + GS + QStringLiteral("21XYZ"), 0, 0,
         QStringLiteral("]d2")},
    };
    for (const Case& c : cases) {
        for (const std::int64_t dpi : {300, 600}) {
            ZephralDataMatrix dm;
            c.setUp(dm);
            // The size zint chooses for these options (0 in the table), or the one asked for.
            const QStringList zint =
                TestSupport::ZintModules(71, dm.ZephralZint::Value().toUtf8(), -1, static_cast<int>(dm.Option2()),
                                         static_cast<int>(dm.Option3()), static_cast<int>(dm.InputMode()));
            ASSERT_FALSE(zint.isEmpty()) << c.name;
            // Where the case names no size, zint's own is used, so the two comparisons that follow
            // can only fail for the rectangular cases.
            const auto rows = c.rows ? c.rows : zint.size();
            const auto columns = c.columns ? c.columns : zint.first().size();
            EXPECT_EQ(zint.size(), rows) << c.name;
            EXPECT_EQ(zint.first().size(), columns) << c.name;
            if (dm.SizeMode() == Modes::AutomaticSquare) {
                EXPECT_EQ(rows, columns);
            }
            // Without light margins the width is the modules alone: 36 columns give 36 * 0.762 =
            // 27.432 mm. It is measured before ReadPicture sets the resolution, on which it does
            // not depend.
            EXPECT_NEAR(dm.MillimeterWidth(), static_cast<double>(columns) * 0.762, 1e-9) << c.name;
            EXPECT_NEAR(dm.MillimeterHeight(), static_cast<double>(rows) * 0.762, 1e-9) << c.name;
            const TwoDChecks::Reading read = TwoDChecks::ReadPicture(dm, dpi);
            EXPECT_TRUE(read.valid) << c.name << " at " << dpi;
            EXPECT_EQ(read.text, c.text) << c.name << " at " << dpi;
            EXPECT_EQ(read.format, QStringLiteral("DataMatrix"));
            // Without this guard the DMRE case, which names no identifier, would demand an empty
            // one.
            if (!c.identifier.isEmpty()) {
                EXPECT_EQ(read.symbologyIdentifier, c.identifier) << c.name;
            }
        }
    }
}

// A reader splits the element strings at their separators: one follows each
// element of variable length but the last, whatever its AI's first digits.
TEST(ZephralDataMatrix, SeparatesEveryElementOfVariableLengthButTheLast)
{
    struct Case {
        Elements elements;
        QString read; // "|" stands for the separator
    };
    // In the third case 01 has a predefined length and gets no separator, 235 varies and gets one,
    // and 10 varies too but comes last. The second case holds none, as its only variable element
    // is the last.
    const Case cases[] = {
        {{Element("235", "ABC"), Element("17", "991231")}, QStringLiteral("235ABC|17991231")},
        {{Element("17", "991231"), Element("235", "ABC")}, QStringLiteral("17991231235ABC")},
        {{Element("01", "09501101530003"), Element("235", "XYZ123"), Element("10", "LOT")},
         QStringLiteral("0109501101530003235XYZ123|10LOT")},
        {{Element("235", "A1"), Element("10", "B2"), Element("21", "C3")}, QStringLiteral("235A1|10B2|21C3")},
        {{Element("10", "ABC"), Element("17", "991231"), Element("21", "X")}, QStringLiteral("10ABC|1799123121X")},
        {{Element("00", "106141411234567897"), Element("235", "Q"), Element("01", "09501101530003")},
         QStringLiteral("00106141411234567897235Q|0109501101530003")},
        {{Element("10", "A"), Element("235", "B"), Element("21", "C")}, QStringLiteral("10A|235B|21C")},
    };
    for (const Case& c : cases) {
        ZephralDataMatrix dm;
        dm.SetElements(c.elements);
        dm.SetDPI(300);
        const QString described = Describe(c.elements).join(QLatin1Char(' '));
        // Stops here if zint refuses the elements, so a refusal is not mistaken for a symbol that
        // cannot be read.
        ASSERT_FALSE(dm.HasError()) << described.toStdString();
        const TwoDChecks::Reading read = TwoDChecks::ReadPicture(dm, 300);
        ASSERT_TRUE(read.valid) << described.toStdString();
        EXPECT_EQ(read.symbologyIdentifier, QStringLiteral("]d2")) << described.toStdString();
        // The reading is const, so the separators are replaced in a copy. The visible bar keeps a
        // failure message readable, which the control character would not.
        EXPECT_EQ(QString(read.text).replace(GS, QLatin1Char('|')).toStdString(), c.read.toStdString())
            << described.toStdString();
    }
}

TEST(ZephralDataMatrix, ModulesMatchZint)
{
    struct Case {
        std::int64_t fixedSize;
        QByteArray value;
    };
    // One size of each group: 25 is a plain rectangle, 31 a DMRE size and 10 a square of 32 x 32
    // modules.
    for (const Case& c : {Case{25, "8x18"}, Case{31, "DMRE 8x48 size"}, Case{10, "Thirty-two"}}) {
        ZephralDataMatrix dm;
        dm.SetValue(QString::fromLatin1(c.value));
        dm.SetSizeMode(Modes::Fixed);
        dm.SetFixedSize(c.fixedSize);
        dm.SetDPI(300); // 9 pixels a module
        // The size number goes to zint as option 2, the same place where SetFixedSize keeps it.
        const QStringList expected = TestSupport::ZintModules(71, c.value, -1, static_cast<int>(c.fixedSize));
        ASSERT_FALSE(expected.isEmpty());
        // Numbers start at 1 and indexes at 0, so size 25 is found at index 24.
        const auto size = ZephralDataMatrixSize::AllSizes()[static_cast<std::size_t>(c.fixedSize - 1)];
        ASSERT_EQ(expected.size(), size->Rows());
        ASSERT_EQ(expected.first().size(), size->Columns());
        const auto picture = dm.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        // 0.762 mm at 300 dpi is 0.762 / 25.4 * 300 = 9 pixels, so the 18 columns of size 25 make
        // 162. Whole-pixel modules keep the sampling below exact.
        EXPECT_EQ(picture->Width(), 9 * size->Columns());
        EXPECT_EQ(TwoDChecks::SampleModules(picture->Image(), expected.size(), expected.first().size(), 9), expected)
            << c.value.constData();
    }
}

TEST(ZephralDataMatrix, RoundDotsSitOnTheirModules)
{
    const QByteArray value = "Round dots";
    // Without and with margins, so that a shift of the dots by the quiet zone would show in both
    // kinds of output.
    for (const bool margins : {false, true}) {
        ZephralDataMatrix dm;
        dm.SetValue(QString::fromLatin1(value));
        dm.SetDottyMode(true);
        dm.SetLightMargins(margins);
        dm.SetDPI(300);
        const int q = margins ? 1 : 0; // zint's quiet zone of Data Matrix is one module
        const QStringList modules = TestSupport::ZintModules(71, value);
        const int n = modules.size();
        // The quiet zone counts on both sides: a symbol of 16 modules would measure 16 * 0.762 =
        // 12.192 mm without it and 18 * 0.762 = 13.716 mm with it.
        EXPECT_NEAR(dm.MillimeterWidth(), (n + 2 * q) * 0.762, 1e-6);

        // PostScript: every dot is a disc of 0.8 modules around a module centre.
        const QStringList discs = TwoDChecks::LinesWith(dm.GeneratePostScript(), " 0 360 arc c f");
        // Without a matching line the loop below would check nothing and pass.
        ASSERT_FALSE(discs.isEmpty());
        for (const QString& line : discs) {
            const QStringList parts = line.split(QLatin1Char(' '));
            // Undoes the drawing position: a centre at x = 2.667 mm is 3.5 modules from the left,
            // and less the half module and a margin of one it belongs to column 2.
            const double column = parts[1].toDouble() / 0.762 - 0.5 - q;
            // PostScript measures upward from the bottom while rows count downward from the top,
            // so the height comes first.
            const double row = (dm.MillimeterHeight() - parts[2].toDouble()) / 0.762 - 0.5 - q;
            EXPECT_NEAR(column, std::round(column), 1e-3) << line.toStdString();
            EXPECT_NEAR(row, std::round(row), 1e-3) << line.toStdString();
            // The radius is half the dot's width of 0.8 modules, 0.3048 mm here.
            EXPECT_NEAR(parts[3].toDouble(), 0.4 * 0.762, 1e-4);
            // This shows that each disc lies on a dark module, not that each dark module has a
            // disc; the sampling of the raster picture covers that.
            EXPECT_EQ(modules[static_cast<int>(std::round(row))][static_cast<int>(std::round(column))],
                      QLatin1Char('1'));
        }

        // Raster: dark at each dark module's centre, light at its corners.
        const auto picture = dm.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        // The offset skips the quiet zone, 9 pixels when there is one, so the first sample falls
        // in the symbol's first module.
        EXPECT_EQ(TwoDChecks::SampleModules(picture->Image(), n, n, 9, 9 * q), modules);
        const QImage& image = picture->Image();
        // The module at the top left is dark, being part of the solid left edge. This pixel's
        // centre lies 3 pixels across and 3 down from the dot's, about 4.2 away, beyond the radius
        // of 3.6, so a full square here would fail.
        const QColor corner = image.pixelColor(9 * q + 1, 9 * q + 1);
        EXPECT_GT(qGray(corner.rgb()), 128);

        // Dots of 0.8 modules leave 0.1 module (about one pixel) to close on each side.
        const TwoDChecks::Reading read = TwoDChecks::ReadPicture(dm, 300, 2);
        // The gap between two dots is 0.2 module, or 1.8 pixels. Growing each dot by 2 pixels
        // closes it, and without that ZXing finds no symbol.
        EXPECT_TRUE(read.valid) << margins;
        EXPECT_EQ(read.text, QString::fromLatin1(value));
    }
}

TEST(ZephralDataMatrix, WritesItsOwnSettings)
{
    ZephralDataMatrix dm;
    dm.SetElements({Element("10", "AB12")});
    const TwoDChecks::Pairs own = TwoDChecks::OwnSettings(dm);
    QStringList keys;
    for (const auto& [key, value] : own) keys << key;
    // The generator names its symbology in one entry of its own, so these generic ones must not
    // stand beside it.
    for (const char* absent : {"Library", "Symbology ID", "Library Settings"})
        EXPECT_FALSE(keys.contains(QString::fromLatin1(absent))) << absent;
    EXPECT_EQ(own.first(), (QPair<QString, QString>{QStringLiteral("Symbology"), QStringLiteral("Data Matrix")}));
    // With one element the list ends in the factor and that element's three entries. Their order
    // counts, because reading matches data and display text to the identifier before them.
    const TwoDChecks::Pairs tail = own.mid(own.size() - 4);
    const TwoDChecks::Pairs expectedTail = {
        {QStringLiteral("Factor"), QStringLiteral("3")},
        {QStringLiteral("Element Application Identifier"), QStringLiteral("10")},
        {QStringLiteral("Element Data Field"), QStringLiteral("AB12")},
        {QStringLiteral("Element Display Text"), QStringLiteral("(10)AB12")},
    };
    EXPECT_EQ(tail, expectedTail);

    ZephralDataMatrix plain;
    plain.SetValue(QStringLiteral("plain"));
    // In text mode no element entries follow, which leaves the factor as the last one.
    EXPECT_EQ(TwoDChecks::OwnSettings(plain).last(),
              (QPair<QString, QString>{QStringLiteral("Factor"), QStringLiteral("3")}));
}

TEST(ZephralDataMatrix, SettingsReadBackRestoreEveryProperty)
{
    ZephralDataMatrix source;
    source.SetElements({Element("01", "09501101020917"), Element("10", "ABC123", "(10) ABC123")});
    source.SetFactor(5);
    source.SetSizeMode(Modes::Fixed);
    source.SetFixedSize(12);
    source.SetDottyMode(true);
    source.SetDotSize(0.6f);
    source.SetLightMargins(true);
    source.SetDPI(600);

    ZephralDataMatrix copy;
    // Goes through the text form, so writing and parsing the settings are covered as well as
    // applying them.
    const auto text = BarcodeSettings::FromString(source.SymbSettings()->ToString());
    copy.SetSymbSettings(text);
    EXPECT_EQ(copy.InputMode(), 2);
    EXPECT_EQ(Describe(copy.Elements()), Describe(source.Elements()));
    EXPECT_EQ(copy.Factor(), 5);
    EXPECT_EQ(copy.SizeMode(), Modes::Fixed);
    EXPECT_EQ(copy.FixedSize(), 12);
    EXPECT_TRUE(copy.DottyMode());
    EXPECT_FLOAT_EQ(copy.DotSize(), 0.6f);
    EXPECT_TRUE(copy.LightMargins());
    EXPECT_EQ(copy.DPI(), 600);
    // Comparing the complete settings also catches a written property that is not checked by name
    // above.
    EXPECT_EQ(copy.SymbSettings()->ToString(), source.SymbSettings()->ToString());

    ZephralDataMatrix plain;
    // Letters beyond ASCII show that the value survives being written and read.
    plain.SetValue(QString::fromUtf8("Grüße"));
    plain.SetSizeMode(Modes::AutomaticDMRE);
    plain.SetXDimension(0.5);
    ZephralDataMatrix plainCopy;
    plainCopy.SetSymbSettings(plain.SymbSettings());
    EXPECT_EQ(plainCopy.Value(), QString::fromUtf8("Grüße"));
    EXPECT_EQ(plainCopy.InputMode(), 0);
    EXPECT_EQ(plainCopy.SizeMode(), Modes::AutomaticDMRE);
    // The "Factor" 2 written beside "X-Dimension" 0.5 mm only repeats it.
    EXPECT_DOUBLE_EQ(plainCopy.XDimension(), 0.5);

    // Null settings leave the generator as it was instead of clearing it.
    plainCopy.SetSymbSettings(nullptr);
    EXPECT_EQ(plainCopy.Value(), QString::fromUtf8("Grüße"));
}

TEST(ZephralDataMatrix, ReadsElementEntriesLeniently)
{
    using Pairs = TwoDChecks::Pairs;
    const QString ai = QStringLiteral("Element Application Identifier");
    const QString data = QStringLiteral("Element Data Field");
    const QString display = QStringLiteral("Element Display Text");
    struct Case {
        const char* name;
        Pairs pairs;
        QStringList elements;
    };
    // An identifier opens an element, a data field that is not empty completes it, and one display
    // text may follow. In the second case the identifier 21 is dropped because 10 arrives before
    // any data; in the third the empty data field discards 21 together with its display text.
    const Case cases[] = {
        {"data field before any identifier",
         {{data, QStringLiteral("LOST")}, {ai, QStringLiteral("10")}, {data, QStringLiteral("A1")}},
         {QStringLiteral("10|A1|(10)A1")}},
        {"identifier without data field",
         {{ai, QStringLiteral("21")}, {ai, QStringLiteral("10")}, {data, QStringLiteral("B2")}, {display, QString()}},
         {QStringLiteral("10|B2|(10)B2")}},
        {"empty data field",
         {{ai, QStringLiteral("21")},
          {data, QString()},
          {display, QStringLiteral("x")},
          {ai, QStringLiteral("10")},
          {data, QStringLiteral("C3")}},
         {QStringLiteral("10|C3|(10)C3")}},
        {"second display text ignored",
         {{ai, QStringLiteral("10")},
          {data, QStringLiteral("D4")},
          {display, QStringLiteral("(10) D4")},
          {display, QStringLiteral("10D4")},
          {data, QStringLiteral("IGNORED")}},
         {QStringLiteral("10|D4|(10) D4")}},
        {"keys in any case",
         {{ai.toLower(), QStringLiteral("10")}, {data.toUpper(), QStringLiteral("E5")}},
         {QStringLiteral("10|E5|(10)E5")}},
    };
    for (const Case& c : cases) {
        ZephralDataMatrix dm;
        // Set first so that the elements have something to replace. One complete element is enough
        // to move the generator to mode 2, although the pairs hold no "Input Mode".
        dm.SetValue(QStringLiteral("before"));
        dm.SetSymbSettings(TwoDChecks::SettingsOf(c.pairs));
        EXPECT_EQ(Describe(dm.Elements()), c.elements) << c.name;
        EXPECT_EQ(dm.InputMode(), 2) << c.name;
    }

    // Without any complete element the content stays as the generic entries leave it.
    ZephralDataMatrix dm;
    // The identifier lacks a data field and completes no element, so the "Value" entry counts.
    // Factor 12 goes through the same clamp as SetFactor and ends at 9.
    dm.SetSymbSettings(TwoDChecks::SettingsOf({{ai, QStringLiteral("10")},
                                               {QStringLiteral("Value"), QStringLiteral("UGxhaW4=")},
                                               {QStringLiteral("Factor"), QStringLiteral("12")}}));
    EXPECT_EQ(dm.Value(), QStringLiteral("Plain"));
    EXPECT_EQ(dm.Factor(), 9);
}

// What counting the data's bytes tells of a size agrees with libzint
// encoding the same data at that size: held, zint makes the symbol; not
// held, zint refuses it, and the words name the size. Values of each kind of
// byte at and beyond each size's capacity, and element strings. Beside an
// ECI too, which takes the ECI character and one codeword of its number up
// to 126, two up to 16382 and three beyond from the size's.
TEST(ZephralDataMatrix, CountingTellsWhatTheSizeHoldsAsLibzintDoes)
{
    // Cuts at UTF-16 units, not characters, so an odd count can split the last surrogate pair: 31
    // units of a four-byte character are 15 whole ones and a half.
    const auto repeated = [](const QString& unit, int count) {
        QString text;
        while (text.size() < count) text += unit;
        return text.left(count);
    };
    struct Size {
        int zint; // 24 the largest, which the automatic sizes reach
        bool fixed;
        int codewords;
        const char* words;
    };
    const Size sizes[] = {{1, true, 3, "10 x 10 modules holds 3 codewords (6 digits"},
                          {4, true, 12, "16 x 16 modules holds 12 codewords (24 digits"},
                          {10, true, 62, "32 x 32 modules holds 62 codewords (124 digits"},
                          {24, false, 1558, "144 x 144 modules holds 1,558 codewords (3,116 digits"}};
    // Announcing ECI 26 takes 1 + 1 codewords, 170 takes 1 + 2 and 16383 takes 1 + 3. ECI 0
    // announces nothing.
    struct ECI {
        int number;
        int codewords; // announcing it
    };
    int told = 0;
    for (const ECI eci : {ECI{0, 0}, ECI{26, 2}, ECI{170, 3}, ECI{16383, 4}}) {
        for (const Size& size : sizes) {
            const int n = size.codewords;
            // The counts sit on the edge of n codewords. Two digits share a codeword, so 2n digits
            // just fit and one more does not. Letters take one codeword each, or two for three
            // when packed, so 3n/2 + 3 of them overflow: for n = 12 that is 21 letters against 18.
            const QString values[] = {
                repeated("0123456789", 2 * n),
                repeated("0123456789", 2 * n + 1),
                repeated("ABCDEFGH", n),
                repeated("ABCDEFGH", n + 1),
                repeated("ABCDEFGH", 3 * n / 2 + 3),
                repeated("a!b?", n),
                repeated("a!b?", n + 2),
                repeated("\u00E9", n / 2),
                repeated("\u00E9", n),
                repeated("12AB", n),
                repeated("x1y22z333", 2 * n),
                // Three and four UTF-8 bytes a character, and a surrogate
                // without its pair, which the conversion replaces.
                repeated("\u20AC", n / 3),
                repeated("\u20AC", n),
                repeated("1\u20AC", n),
                repeated(QString::fromUtf8("\xF0\x9F\x98\x80"), n / 2),
                repeated(QString::fromUtf8("7\xF0\x9F\x98\x80"), n),
                repeated(QString(QChar(0xD83D)) + QStringLiteral("AB"), n),
            };
            for (const QString& value : values) {
                SCOPED_TRACE("ECI " + std::to_string(eci.number) + ", size " + std::to_string(size.zint) + ": " +
                             value.left(40).toStdString() + " (" + std::to_string(value.size()) + ")");
                ZephralDataMatrix dm;
                // The largest size is left to the automatic mode, where a value that does not fit
                // is measured against 144 x 144.
                if (size.fixed) {
                    dm.SetSizeMode(Modes::Fixed);
                    dm.SetFixedSize(size.zint);
                }
                dm.SetValue(value);
                dm.SetECI(eci.number);
                const std::optional<bool> held = dm.HeldByCount();
                // No verdict means that counting alone cannot decide, and there is nothing to
                // compare with zint.
                if (!held) continue;
                ++told;
                // zint gets the size number in each case, also where the generator chooses for
                // itself, so both answer for the same size.
                const bool made = TestSupport::ZintEncodes(ZephralZint::DataMatrixSymbology, value.toUtf8(),
                                                           {-1, size.zint, -1, 0, eci.number});
                EXPECT_EQ(*held, made);
                if (!*held && eci.number == 0) {
                    EXPECT_EQ(dm.OversizeText().toStdString(),
                              std::string("A Data Matrix of ") + size.words + " at most); the value needs more.");
                } else if (!*held) {
                    // The ECI's codewords come off the capacity before it is turned into digits:
                    // 62 - 3 = 59 codewords leave 118 digits for ECI 170. On the smallest size ECI
                    // 16383 would leave 3 - 4 = -1, which is held at 0.
                    const QString words =
                        QStringLiteral("(%1 digits at most beside ECI %2);")
                            .arg(Platform::CountInMessage(std::max(size.codewords - eci.codewords, 0) * 2))
                            .arg(eci.number);
                    EXPECT_TRUE(dm.OversizeText().contains(words)) << dm.OversizeText().toStdString();
                }
            }
        }
    }
    // Guards against passing with each value skipped: more than 120 verdicts have to come from
    // counting.
    EXPECT_GT(told, 4 * 30) << "most of the values are told by counting";
    // Element strings, their FNC1 counted, held at the largest size.
    ZephralDataMatrix gs1;
    gs1.SetElements({Element("01", "09501101530003"), Element("10", "ABC123")});
    EXPECT_EQ(gs1.HeldByCount(), std::optional<bool>(true));
}

namespace {

// Settings in element-string mode with zint's bracketed text as the value and
// no element entries read as its element strings, faulty ones too, and are
// written back so; a text that reads as no valid element strings is refused
// under "Value" in words that quote it. Element entries beside such a value
// replace it; in text mode it is the text.
TEST(ZephralDataMatrix, ABracketedValueWithoutElementEntriesReadsAsItsElementStrings)
{
    // Leaves out the display text, which the cases below do not state.
    const auto pairsOf = [](const Elements& elements) {
        QStringList out;
        for (const auto& e : elements) out << e->ApplicationIdentifier() + QLatin1Char('|') + e->DataField();
        return out;
    };
    // Shared by the texts that cannot be split into elements at all, where no single element can
    // be blamed.
    const QString form = QStringLiteral("it takes each application identifier's digits in brackets, then its data "
                                        "field, as \"[01]09501101530003\".");
    struct Case {
        const char* text;
        QStringList elements;
        QString fault; // after the quoted text and " does not read as element strings: "; empty: read
    };
    // The third and fourth texts split into elements that then fail a check, so their elements are
    // still listed beside the fault. The later ones give no elements, either because the form is
    // wrong or because a character cannot be held.
    const Case cases[] = {
        {"[01]09501101530003", {"01|09501101530003"}, {}},
        {"[10]ABC[17]991231", {"10|ABC", "17|991231"}, {}},
        {"[01]0950110153000", {"01|0950110153000"}, QStringLiteral("(01) Data field must be 14 characters.")},
        {"[01]09501101530003[10]", {"01|09501101530003", "10|"}, QStringLiteral("(10) has no data.")},
        // Neither the content area nor an element string holds it: the text as written.
        {"[10]A\u00E9",
         {},
         QStringLiteral("(10) data holds %1, a character outside the AI's character set.")
             .arg(Platform::CharacterInMessage(0xE9))},
        {"[99", {}, form},
        {"[]12", {}, form},
        {"[A1]12", {}, form},
        {"(01)09501101530003", {}, form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // A "Value" entry carries the base64 of the text's UTF-8 bytes.
        const QString value = QString::fromLatin1(text.toUtf8().toBase64());
        ZephralDataMatrix dm;
        dm.SetSymbSettings(
            TwoDChecks::SettingsOf({{QStringLiteral("Value"), value}, {QStringLiteral("Input Mode"), "2"}}));
        EXPECT_EQ(dm.InputMode(), 2);
        EXPECT_TRUE(dm.ElementsOfValue());
        // The text is kept as it came, even where it is faulty, so writing it back loses nothing.
        EXPECT_EQ(dm.ZephralZint::Value(), text);
        EXPECT_EQ(pairsOf(dm.Elements()), c.elements);
        // An empty result means that the value was taken up; otherwise it holds the reason,
        // beginning with the quoted text.
        const std::optional<QString> refused = dm.EntryNotHeld(QStringLiteral("Value"), value);
        if (c.fault.isEmpty()) {
            EXPECT_FALSE(refused) << refused.value_or(QString()).toStdString();
            EXPECT_EQ(dm.LastError(), 0) << "zint draws it";
        } else {
            EXPECT_EQ(
                refused.value_or(QString()).toStdString(),
                (Platform::QuotedInMessage(text) + QStringLiteral(" does not read as element strings: ") + c.fault)
                    .toStdString());
        }
        // Written back as read: the value, no element entries.
        const auto written = dm.SymbSettings();
        EXPECT_EQ(written->Value(QStringLiteral("Value")), value);
        EXPECT_FALSE(written->HasKey(QStringLiteral("Element Application Identifier")));
        // A second reading shows that the written form gives the same elements and is still taken
        // as a value, not as element entries.
        ZephralDataMatrix again;
        again.SetSymbSettings(written);
        EXPECT_TRUE(again.ElementsOfValue());
        EXPECT_EQ(pairsOf(again.Elements()), c.elements);
    }

    // Element entries beside the value replace it.
    ZephralDataMatrix entries;
    entries.SetSymbSettings(TwoDChecks::SettingsOf({{QStringLiteral("Value"), QStringLiteral("Wzk5")},
                                                    {QStringLiteral("Input Mode"), "2"},
                                                    {QStringLiteral("Element Application Identifier"), "10"},
                                                    {QStringLiteral("Element Data Field"), "AB"}}));
    EXPECT_FALSE(entries.ElementsOfValue());
    EXPECT_EQ(pairsOf(entries.Elements()), QStringList{"10|AB"});
    // Once the entries have replaced the value, its text is no longer judged and no refusal is
    // reported.
    EXPECT_FALSE(entries.EntryNotHeld(QStringLiteral("Value"), QStringLiteral("Wzk5")));
    EXPECT_TRUE(entries.SymbSettings()->HasKey(QStringLiteral("Element Application Identifier")));

    // In text mode the brackets are text.
    ZephralDataMatrix plain;
    // The same kind of bracketed text under input mode 0: the mode decides how it is read, not the
    // brackets.
    plain.SetSymbSettings(TwoDChecks::SettingsOf(
        {{QStringLiteral("Value"), QStringLiteral("WzAxXTA5NTAxMTAxNTMwMDAz")}, {QStringLiteral("Input Mode"), "0"}}));
    EXPECT_FALSE(plain.ElementsOfValue());
    EXPECT_EQ(plain.Value(), QStringLiteral("[01]09501101530003"));
    EXPECT_TRUE(plain.Elements().empty());

    // Element strings set are written as element entries again.
    ZephralDataMatrix set;
    // Hands over the bracketed text directly, so the elements are read from it as they are from a
    // "Value" entry.
    set.SetZintArgument(QStringLiteral("[10]AB"));
    EXPECT_EQ(pairsOf(set.Elements()), QStringList{"10|AB"});
    // Passing the elements just read back in looks like no change, but it makes them the
    // generator's own, so they are written as entries from here on.
    set.SetElements(set.Elements());
    EXPECT_FALSE(set.ElementsOfValue());
    EXPECT_TRUE(set.SymbSettings()->HasKey(QStringLiteral("Element Application Identifier")));
}

} // namespace
