/*
 * Checks the Code 39 encoder from single characters up to decoded pictures and PostScript. A value
 * that fits the plain character set is encoded as it stands; any other is first turned into Full
 * ASCII pairs, and the check character is computed over the result. The tests follow that path:
 * patterns and symbol numbers, the pair conversion both ways, the setters' bounds, whole element
 * strings against worked examples and zint, then sizes. The drawing tests use a fixture that
 * supplies the application's fonts.
 */
#include "symbologies/twowidth/ZephralCode39.h"

#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QDir>
#include <cmath>

#include <zint.h>

#include <QRandomGenerator>
#include <gtest/gtest.h>

using TestSupport::RunLengths;
using TestSupport::ZintModules;

namespace {

// Our widths string as a module row at zint's wide-to-narrow ratio of 2.
QString ModulesOf(const QString& widths)
{
    QString row;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // Even positions are bars and odd ones spaces, as a string starts with a bar. For the
        // star, 010010100 becomes 100101101101.
        const int n = widths[i] == QLatin1Char('1') ? 2 : 1;
        row += QString(n, i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return row;
}

} // namespace

TEST(Code39, ElementPatternsAndSymbolNumbers)
{
    EXPECT_EQ(ZephralCode39::ElementWidths("0"), "000110100");
    EXPECT_EQ(ZephralCode39::ElementWidths("A"), "100001001");
    EXPECT_EQ(ZephralCode39::ElementWidths(" "), "011000100");
    EXPECT_EQ(ZephralCode39::ElementWidths("%"), "000101010");
    EXPECT_EQ(ZephralCode39::ElementWidths("*"), "010010100");
    EXPECT_EQ(ZephralCode39::ElementWidths("a"), "");
    EXPECT_EQ(ZephralCode39::ElementWidths("#"), "");
    EXPECT_EQ(ZephralCode39::SymbolNumber("a"), -1);
    // Only the first character counts, so "AB" gives the 10 of A.
    EXPECT_EQ(ZephralCode39::SymbolNumber("AB"), 10);
    EXPECT_EQ(ZephralCode39::SymbolNumber("*"), 43);
    EXPECT_EQ(ZephralCode39::SymbolCheckChar(""), "0");
    EXPECT_EQ(ZephralCode39::SymbolCheckChar("*"), "0");
    // The check character is the sum of the symbol numbers modulo 43: 12 + 24 + 13 + 14 + 3 + 9 =
    // 75, and 75 - 43 = 32 is W. An empty value sums to 0 and gives "0".
    EXPECT_EQ(ZephralCode39::SymbolCheckChar("CODE39"), "W");
    EXPECT_EQ(ZephralCode39::SymbolCheckChar("A1"), "B");
    EXPECT_EQ(ZephralCode39::SymbolCheckChar("HELLO WORLD"), ".");
}

TEST(Code39, FullASCIIEncodingAndDecoding)
{
    const struct {
        QString plain;
        QString full;
    } cases[] = {
        {"", ""},
        {"*", "/J"},
        {"%", "/E"},
        {"$", "/D"},
        {"+", "/K"},
        {"/", "/O"},
        {" -.0A", " -.0A"},
        {QString(QChar(0)), "%U"},
        {QString(QChar(127)), "%T"},
        {"a", "+A"},
        {"@", "%V"},
        {"`", "%W"},
        {":", "/Z"},
        {"{", "%P"},
        {QString(QChar(27)), "%A"},
        {QString(QChar(1)), "$A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZephralCode39::EncodeFullASCII(c.plain), c.full) << c.plain.toStdString();
        EXPECT_EQ(ZephralCode39::DecodeFullASCII(c.full), c.plain) << c.full.toStdString();
    }
    for (int code = 0; code < 128; ++code) {
        const QString one{QChar(code)};
        const QString full = ZephralCode39::EncodeFullASCII(one);
        EXPECT_TRUE(full.size() == 1 || full.size() == 2) << code;
        // The encoded form must itself fit the plain set, or the encoder could not draw it.
        EXPECT_FALSE(ZephralCode39::ValueRequiresFullASCII(full)) << code;
        EXPECT_EQ(ZephralCode39::DecodeFullASCII(full), one) << code;
    }
    // DEL has four pairs, %T, %X, %Y and %Z. Encoding produces only %T, so the other three can be
    // tested in the decoding direction alone.
    for (const char* del : {"%X", "%Y", "%Z"}) EXPECT_EQ(ZephralCode39::DecodeFullASCII(del), QString(QChar(127)));
    // A NUL in the middle must not cut the string short.
    EXPECT_EQ(ZephralCode39::DecodeFullASCII("A%UB"), QString("A") + QChar(0) + "B");
    EXPECT_THROW(ZephralCode39::EncodeFullASCII(QStringLiteral("a\u00e9")), Platform::InvalidArgumentException);
    // A shift character needs a partner that forms a defined pair, so one at the end or before a
    // wrong partner is refused. A bare star is refused too, since it is the start and stop
    // character and not data.
    for (const char* bad : {"%", "A/", "/1", "%%", "/M", "/P", "*", "A*B"}) {
        EXPECT_THROW(ZephralCode39::DecodeFullASCII(bad), Platform::InvalidArgumentException) << bad;
    }
    EXPECT_FALSE(ZephralCode39::ValueRequiresFullASCII("AZ09-. $/+%"));
    EXPECT_TRUE(ZephralCode39::ValueRequiresFullASCII("A*"));
    EXPECT_TRUE(ZephralCode39::ValueRequiresFullASCII("a"));
}

TEST(Code39, ValueFilterAndBounds)
{
    ZephralCode39 encoder;
    encoder.SetValue(QStringLiteral("abc\u00e9\t\u20ac"));
    EXPECT_EQ(encoder.Value(), "abc\t");
    // NaN compares false with everything, so a bounds check written as "below the minimum or above
    // the maximum" would let it through. It is listed to keep the check from being turned round.
    for (double x : {0.2, 1.1, std::nan("")}) {
        encoder.SetXDimension(x);
        EXPECT_DOUBLE_EQ(encoder.XDimension(), 0.254);
    }
    encoder.SetXDimension(1.016);
    EXPECT_DOUBLE_EQ(encoder.XDimension(), 1.016);
    encoder.SetWNRatio(2.5);
    encoder.SetWNRatio(1.9);
    encoder.SetWNRatio(3.5);
    EXPECT_DOUBLE_EQ(encoder.WNRatio(), 2.5);
    const struct {
        double in, out;
    } heights[] = {{4.99, 0}, {5, 5}, {0, 0}, {-3, 0}, {std::nan(""), 0}, {1000, 1000}};
    // The encoder is reused from row to row: the 0 that follows the 5 shows that a height once set
    // can be taken back.
    for (const auto& h : heights) {
        encoder.SetBarHeight(h.in);
        EXPECT_DOUBLE_EQ(encoder.BarHeight(), h.out) << h.in;
    }
}

TEST(Code39, WidthsStringsOfTheWorkedExamples)
{
    // A value of n encoded characters gives 10 x (n + 2) - 1 elements: nine for each, the two
    // stars included, and a gap between neighbours. One character that needs Full ASCII changes
    // the whole value, so "$" alone stays one character (29), but "$a" becomes /D+A (59).
    const struct {
        const char* value;
        bool check;
        int length;
        const char* widths;
    } cases[] = {
        {"", false, 19, "0100101000010010100"},
        {"", true, 29, "01001010000001101000010010100"},
        {"A", false, 29, "01001010001000010010010010100"},
        {"A", true, 39, nullptr},
        {"39", true, 49, nullptr},
        {"a", false, 39, "010010100001000101001000010010010010100"},
        {"a", true, 49, nullptr},
        {"$", false, 29, nullptr},
        {"$a", false, 59, nullptr},
        {"A*B", false, 59, nullptr},
    };
    for (const auto& c : cases) {
        ZephralCode39 encoder;
        encoder.SetValue(QString::fromLatin1(c.value));
        encoder.SetSymbolCheckCharacter(c.check);
        const QString widths = encoder.BarWidths();
        EXPECT_EQ(widths.size(), c.length) << c.value << " " << c.check;
        // Rows without a string check the length alone.
        if (c.widths) {
            EXPECT_EQ(widths, QString::fromLatin1(c.widths)) << c.value;
        }
    }
    ZephralCode39 encoder;
    encoder.SetSymbolCheckCharacter(true);
    encoder.SetValue("a");
    // The check runs over the encoded characters, not over the value: + is 41 and A is 10, and 51
    // modulo 43 is 8.
    EXPECT_EQ(encoder.EncodedCharacters() + encoder.CheckCharacter(), "+A8");
    encoder.SetValue("39");
    EXPECT_EQ(encoder.CheckCharacter(), "C");
}

TEST(Code39, PatternsEqualZint)
{
    // Normal values against Code 39, every other ASCII value against Extended Code 39.
    QRandomGenerator random(39);
    const QString data = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    for (int round = 0; round < 300; ++round) {
        // Every second round is extended and every third has a check character, so all four
        // combinations come up.
        const bool extended = round % 2 == 1;
        const bool check = round % 3 == 0;
        QString value;
        const int length = 1 + random.bounded(20);
        for (int i = 0; i < length; ++i) {
            value += extended ? QChar(1 + random.bounded(127)) : data.at(random.bounded(data.size()));
        }
        // Extended Code 39 writes $, /, + and % as pairs, while our encoder leaves them single
        // when the value needs no Full ASCII. The added "a" makes both sides use pairs.
        if (extended && !ZephralCode39::ValueRequiresFullASCII(value)) value += QLatin1Char('a');
        ZephralCode39 encoder;
        encoder.SetValue(value);
        encoder.SetSymbolCheckCharacter(check);
        QString error;
        const QStringList rows = ZintModules(extended ? BARCODE_EXCODE39 : BARCODE_CODE39, value.toLatin1(), -1,
                                             check ? 1 : 0, -1, 0, &error);
        ASSERT_EQ(rows.size(), 1) << error.toStdString();
        EXPECT_EQ(ModulesOf(encoder.BarWidths()), rows[0]) << value.toStdString() << " check " << check;
    }
}

TEST(Code39, Sizes)
{
    ZephralCode39 encoder;
    encoder.SetHumanReadable(false);
    encoder.SetValue("A");
    // The ratio is 3 by default, so a character is 6 + 3 x 3 = 15 modules. Three characters and 2
    // gaps make 47, the quiet zones add 20, and 67 x 0.254 mm = 17.018 mm.
    EXPECT_NEAR(encoder.MillimeterWidth(), 17.018, 1e-9);
    EXPECT_NEAR(encoder.MillimeterHeight(), 5, 1e-9);
    encoder.SetQuietZones(false);
    EXPECT_NEAR(encoder.MillimeterWidth(), 11.938, 1e-9);
    encoder.SetWNRatio(2);
    EXPECT_NEAR(encoder.MillimeterWidth(), 38 * 0.254, 1e-9);
    encoder.SetWNRatio(3);
    encoder.SetValue("0123456789");
    EXPECT_NEAR(encoder.MillimeterWidth(), 48.514, 1e-9);
    // 15 % of the 48.514 mm without quiet zones. Turning the zones on again widens the symbol
    // below but leaves the height as it is.
    EXPECT_NEAR(encoder.MillimeterHeight(), 7.2771, 1e-9);
    encoder.SetQuietZones(true);
    EXPECT_NEAR(encoder.MillimeterWidth(), 53.594, 1e-9);
    EXPECT_NEAR(encoder.MillimeterHeight(), 7.2771, 1e-9);
    // Render answers null and does not throw, both for the argument 3 and, at 0 DPI, for 1.
    EXPECT_EQ(encoder.Render(3), nullptr);
    encoder.SetDPI(0);
    EXPECT_EQ(encoder.Render(1), nullptr);
}

namespace {

using Code39Drawing = TestSupport::ApplicationFontsSuite;

} // namespace

TEST_F(Code39Drawing, EverySymbolDecodesAtTheOfferedResolutions)
{
    const struct {
        const char* value;
        bool check;
    } cases[] = {{"CODE39", false}, {"CODE39", true}, {"Tessaly 2026!", false},
                 {"a+b", true},     {"12345", false}, {"$/+% Tessaly", true}};
    for (const auto& c : cases) {
        for (std::int64_t dpi : {200, 300, 600, 1200}) {
            ZephralCode39 encoder;
            encoder.SetValue(QString::fromLatin1(c.value));
            encoder.SetSymbolCheckCharacter(c.check);
            encoder.SetDPI(dpi);
            const auto picture = encoder.GeneratePicture();
            ASSERT_TRUE(picture) << c.value;
            EXPECT_EQ(picture->Width(), encoder.PixelWidth());
            TestSupport::DecodeOptions options;
            // The decoder cannot tell from the bars whether +A means two characters or an "a", so
            // it is told by the same test the encoder uses to choose.
            options.code39Extended = ZephralCode39::ValueRequiresFullASCII(encoder.Value());
            options.code39CheckDigit = c.check;
            const auto decoded = TestSupport::DecodeOneWith(picture->Image(), options);
            EXPECT_TRUE(decoded.valid) << c.value << " at " << dpi;
            EXPECT_EQ(decoded.text, QString::fromLatin1(c.value)) << c.value << " at " << dpi;
        }
    }
}

TEST_F(Code39Drawing, PostScriptBarsAndTextRenderInGhostscript)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    ZephralCode39 encoder;
    encoder.SetValue("TESSALY-39");
    encoder.SetLightMarginIndicators(true);
    encoder.SetShowStartStopCharacters(true);
    const QByteArray ps = encoder.GeneratePostScript();
    ASSERT_FALSE(ps.isEmpty());
    // The width adjustment moves and widens every bar by whole dots at the DPI.
    encoder.SetDPI(300);
    encoder.SetWidthAdjustment(-2);
    const QByteArray adjusted = encoder.Render(2)->PostScript(true);
    // Expects the first position after the quiet zone plus one dot: 10 x 0.254 = 2.54 mm and 25.4
    // / 300 = 0.0847 mm make 2.6247 mm.
    EXPECT_TRUE(
        adjusted.contains("n " + ValueCalculations::FormatPS(10 * 0.254 + 1 / 300.0 * 25.4, 4).toLatin1() + " "))
        << adjusted.left(400).toStdString();

    TestSupport::EpsFrame frame;
    frame.hiResBox = true;
    // Decodes the PostScript made before the width adjustment was set; the adjusted one is checked
    // only by its text.
    const auto decoded = TestSupport::DecodeThroughGhostscript(ps, encoder.MillimeterWidth(),
                                                               encoder.MillimeterHeight(), 300, {}, frame);
    EXPECT_EQ(decoded.text, QStringLiteral("TESSALY-39"));
    EXPECT_EQ(encoder.Render(3), nullptr);
}
