/*
 * Checks the Interleaved 2 of 5 and ITF-14 encoders from the value they accept to the symbol they
 * draw. Element strings are compared with worked examples and with those of the zint library, then
 * sizes, PostScript coordinates and finally pictures read back by a decoder. The two random tests
 * use fixed seeds, so a failing value comes up again on the next run. Setters are called before
 * anything is measured or rendered, and most cases start from a fresh encoder so that no value or
 * display text carries over.
 */
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/RenderSurface.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <zint.h>

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

using Interleaved = TestSupport::ApplicationFontsSuite;

// Expands an element string, where 1 is wide and 0 narrow, into zint's row of modules, where 1 is
// dark. Elements alternate from a dark one at index 0, and a wide one takes three modules:
// "0000100" becomes "101011101".
QString ModulesAtRatio3(const QString& elements)
{
    QString row;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        row += QString(elements[i] == QLatin1Char('1') ? 3 : 1, i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return row;
}

// Takes the generator by reference, so each call moves it on; adding or reordering calls changes
// all values drawn after them.
QString Digits(QRandomGenerator& random, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i) digits += QChar('0' + random.bounded(10));
    return digits;
}

} // namespace

TEST_F(Interleaved, ElementStringsOfTheWorkedExamples)
{
    ZephralInterleaved2of5 itf;
    // Without a value the string is the start 0000 and the stop 100 alone.
    EXPECT_EQ(itf.BinaryBarValues(), "0000100");
    itf.SetValue("12");
    // The first digit of a pair sets the bars and the second the spaces: 1 is 10001, 2 is 01001,
    // and taken in turn they give 1001000011 between start and stop.
    EXPECT_EQ(itf.BinaryBarValues(), "00001001000011100");
    itf.SetValue("00");
    EXPECT_EQ(itf.BinaryBarValues(), "00000000111100100");
    for (const char* refused : {"123", "12a4", "1", ""}) {
        // An accepted value comes first, so the checks below show that a refused one clears
        // Value() but leaves the display text of the last accepted one.
        itf.SetValue("12");
        itf.SetValue(refused);
        EXPECT_EQ(itf.Value(), "") << refused;
        EXPECT_EQ(itf.DisplayValue(), "12") << refused;
    }
    ZephralITF14 itf14;
    itf14.SetValue("15400141288763");
    // One line for the start, one for each of the seven digit pairs and one for the stop: 4 + 7 *
    // 10 + 3 = 77 elements.
    EXPECT_EQ(itf14.BinaryBarValues(), "0000"
                                       "1100010010"
                                       "0000110110"
                                       "0100101001"
                                       "0100100011"
                                       "0110000110"
                                       "1000001101"
                                       "0111100000"
                                       "100");
}

TEST_F(Interleaved, RefusedValueLeavesNothingToDraw)
{
    // An odd count, a letter, a single digit and no value at all draw nothing:
    // no surface of either kind, no picture and no PostScript.
    for (const char* refused : {"12345", "12a4", "1", ""}) {
        ZephralInterleaved2of5 itf;
        itf.SetDPI(300);
        itf.SetValue(refused);
        // The element string of an encoder without a value still holds start and stop, so these
        // nulls must come from the missing value, not from an empty element string.
        EXPECT_EQ(itf.Render(1), nullptr) << refused;
        EXPECT_EQ(itf.Render(2), nullptr) << refused;
        EXPECT_EQ(itf.GeneratePicture(), nullptr) << refused;
        EXPECT_TRUE(itf.GeneratePostScript().isEmpty()) << refused;
    }
    // The same digits with the leading 0 an odd count is given are drawn.
    ZephralInterleaved2of5 itf;
    itf.SetDPI(300);
    itf.SetValue("012345");
    EXPECT_NE(itf.Render(1), nullptr);
    EXPECT_FALSE(itf.GeneratePostScript().isEmpty());
}

TEST_F(Interleaved, PatternsEqualZint)
{
    QRandomGenerator random(25);
    for (int round = 0; round < 200; ++round) {
        // An even count from 2 to 24, since an odd one would be refused.
        const QString value = Digits(random, 2 * (1 + random.bounded(12)));
        ZephralInterleaved2of5 itf;
        itf.SetValue(value);
        const QStringList rows = TestSupport::ZintModules(BARCODE_C25INTER, value.toLatin1());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(ModulesAtRatio3(itf.BinaryBarValues()), rows[0]) << value.toStdString();

        // Both sides get thirteen digits without the check digit, so the comparison also covers
        // the one each of them works out.
        const QString thirteen = Digits(random, 13);
        ZephralITF14 itf14;
        itf14.SetValue(thirteen);
        const QStringList rows14 = TestSupport::ZintModules(BARCODE_ITF14, thirteen.toLatin1());
        ASSERT_EQ(rows14.size(), 1);
        EXPECT_EQ(ModulesAtRatio3(itf14.BinaryBarValues()), rows14[0]) << thirteen.toStdString();
    }
}

TEST_F(Interleaved, ITF14ValueAndDisplayText)
{
    // The check digit is always computed: in 1540014128876 the weighted sum is 97, which gives 3,
    // and a fourteenth character, be it a wrong digit or an X, is replaced by it.
    const struct {
        const char* in;
        const char* value;
        const char* display;
    } cases[] = {
        {"1540014128876", "15400141288763", "1 54 00141 28876 3"},
        {"15400141288760", "15400141288763", "1 54 00141 28876 3"},
        {"1540014128876X", "15400141288763", "1 54 00141 28876 3"},
        {"0000000000000", "00000000000000", "0 00 00000 00000 0"},
        {"123456789012", "", "kept"},
        {"154001412887630", "", "kept"},
        {"15400 4128876", "", "kept"},
        {"", "", "kept"},
    };
    for (const auto& c : cases) {
        ZephralITF14 encoder;
        encoder.SetDisplayValue("kept");
        encoder.SetValue(QString::fromLatin1(c.in));
        EXPECT_EQ(encoder.Value(), c.value) << c.in;
        // Removing "kept" makes the expected text of the refused rows empty: that word, set
        // before, does not show up in DisplayValue(). The grouped texts do not contain it and are
        // compared whole.
        EXPECT_EQ(encoder.DisplayValue(), QString::fromLatin1(c.display).remove("kept")) << c.in;
        if (QString::fromLatin1(c.value).isEmpty()) {
            EXPECT_EQ(encoder.Render(2), nullptr);
            // Unlike Interleaved 2 of 5, ITF-14 without a value gives no start and stop either.
            EXPECT_EQ(encoder.BinaryBarValues(), "");
        }
    }
}

TEST_F(Interleaved, ITF14ValueOfGeneratedTexts)
{
    // Thirteen or fourteen characters, now and then one not a digit: the
    // value is the first thirteen digits and their check digit (weights 3
    // and 1 from the first), the printed text them grouped 1 2 5 5 1; a
    // text of another length or with another character in the first
    // thirteen gives no value and leaves the printed text.
    QRandomGenerator random(14);
    for (int round = 0; round < 2000; ++round) {
        QString text = Digits(random, 13 + random.bounded(2));
        const bool other = random.bounded(8) == 0;
        // About one text in eight gets a letter, space, hyphen or non-ASCII letter. At index 13 it
        // does no harm, because that character is replaced by the check digit, so the expectation
        // below depends on the first thirteen and not on this flag.
        if (other) text[random.bounded(text.size())] = QChar(u"a -\u00E9"[random.bounded(4)]);
        ZephralITF14 encoder;
        encoder.SetDisplayValue(QStringLiteral("1 11 11111 11111 1"));
        encoder.SetValue(text);
        bool digits = true;
        int sum = 0;
        for (int i = 0; i < 13; ++i) {
            // isDigit() also accepts digits of other scripts; the bound limits the test to ASCII.
            digits = digits && text[i].isDigit() && text[i].unicode() < 0x80;
            // The sum is meaningless once a character is not a digit, but that path continues
            // before using it.
            sum += (text[i].unicode() - '0') * (i % 2 == 0 ? 3 : 1);
        }
        if (!digits) {
            EXPECT_EQ(encoder.Value(), "") << text.toStdString();
            EXPECT_EQ(encoder.DisplayValue(), "1 11 11111 11111 1") << text.toStdString();
            continue;
        }
        // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
        const QString value = text.left(13) + QString::number((10 - sum % 10) % 10);
        EXPECT_EQ(encoder.Value(), value) << text.toStdString();
        const QString shown = value.left(1) + ' ' + value.mid(1, 2) + ' ' + value.mid(3, 5) + ' ' + value.mid(8, 5) +
                              ' ' + value.right(1);
        EXPECT_EQ(encoder.DisplayValue(), shown) << text.toStdString();
    }
    for (const char* refused : {"", "1", "123456789012", "154001412887630"}) {
        ZephralITF14 encoder;
        encoder.SetValue(QString::fromLatin1(refused));
        EXPECT_EQ(encoder.Value(), "") << refused;
    }
}

TEST_F(Interleaved, Sizes)
{
    ZephralInterleaved2of5 itf;
    itf.SetHumanReadable(false);
    itf.SetValue("12");
    // "12" has 12 narrow and 5 wide elements: 12 + 5 * 3 = 27 X of 0.254 mm is 6.858 mm, and light
    // margins of 10 X on both sides add 5.08 mm.
    EXPECT_NEAR(itf.MillimeterWidth(), 11.938, 1e-9);
    EXPECT_NEAR(itf.MillimeterHeight(), 5, 1e-9);
    itf.SetQuietZones(false);
    EXPECT_NEAR(itf.MillimeterWidth(), 6.858, 1e-9);
    itf.SetValue("12345678901234567890");
    EXPECT_NEAR(itf.MillimeterWidth(), 48.006, 1e-9);
    // The height is 15 percent of the width, 0.15 * 48.006, once that exceeds the 5 mm seen above
    // for the short symbol.
    EXPECT_NEAR(itf.MillimeterHeight(), 7.2009, 1e-9);

    ZephralITF14 itf14;
    itf14.SetHumanReadable(false);
    itf14.SetValue("1540014128876");
    // At ratio 2.5 the bars take 120.5 X and the margins 20 X, so 140.5 * 1.016 = 142.748 mm. The
    // frame adds 4.8 mm on each side, kind 1 adds it above and below only, and 5 measures the same
    // as 2.
    const struct {
        std::int64_t bearer;
        double width, height;
    } cases[] = {{0, 152.348, 41.6}, {1, 142.748, 41.6}, {2, 142.748, 32}, {5, 142.748, 32}};
    for (const auto& c : cases) {
        itf14.BearerBar = c.bearer;
        EXPECT_NEAR(itf14.MillimeterWidth(), c.width, 1e-9) << c.bearer;
        EXPECT_NEAR(itf14.MillimeterHeight(), c.height, 1e-9) << c.bearer;
    }
    itf14.BearerBar = 0;
    itf14.SetWNRatio(2.25);
    // Seven pairs of 6 + 4 * 2.25 = 15 X, 8.25 X for start and stop and 20 X of margins make
    // 133.25 X; 9.6 mm is the frame's two sides.
    EXPECT_NEAR(itf14.MillimeterWidth(), 133.25 * 1.016 + 9.6, 1e-9);
    itf14.SetWNRatio(2.2);
    EXPECT_DOUBLE_EQ(itf14.WNRatio(), 2.25);
    itf14.SetBarHeight(12.69);
    // 12.69 leaves the height at 0 while 12.7 is stored, so the limit itself is allowed.
    EXPECT_DOUBLE_EQ(itf14.BarHeight(), 0);
    itf14.SetBarHeight(12.7);
    EXPECT_DOUBLE_EQ(itf14.BarHeight(), 12.7);
    itf14.SetXDimension(1.1);
    EXPECT_DOUBLE_EQ(itf14.XDimension(), 1.016);
}

TEST_F(Interleaved, FirstBarAndBearerBarsInPostScript)
{
    ZephralITF14 encoder;
    encoder.SetHumanReadable(false);
    encoder.SetValue("1540014128876");
    // BearerBar is not set yet, so this is the default, the full frame.
    const QByteArray framed = encoder.Render(2)->PostScript(true);
    // The first bar starts after the frame and the light margin: 4.8 + 10.16 mm.
    EXPECT_TRUE(framed.contains("n 14.9600 4.8000 m")) << framed.toStdString();
    // The end bars come last, the right one after the left.
    EXPECT_TRUE(framed.trimmed().endsWith("l 152.3480 0.0000 l c f")) << framed.right(200).toStdString();
    // Without side bars the first bar moves left by 4.8 mm but still starts below the top bearer;
    // with kind 2 it starts at the top edge too.
    encoder.BearerBar = 1;
    EXPECT_TRUE(encoder.Render(2)->PostScript(true).contains("n 10.1600 4.8000 m"));
    encoder.BearerBar = 2;
    const QByteArray bare = encoder.Render(2)->PostScript(true);
    EXPECT_TRUE(bare.contains("n 10.1600 0.0000 m")) << bare.left(300).toStdString();
}

TEST_F(Interleaved, SymbolsDecodeAtTheOfferedResolutions)
{
    for (std::int64_t dpi : {200, 300, 600, 1200}) {
        for (const char* value : {"123456", "0012345678905", "98765432109876543210"}) {
            ZephralInterleaved2of5 itf;
            QString digits = QString::fromLatin1(value);
            // The thirteen-digit value needs a leading 0, or SetValue would refuse it and there
            // would be no picture.
            if (digits.size() % 2) digits.prepend('0');
            itf.SetValue(digits);
            itf.SetDPI(dpi);
            const auto picture = itf.GeneratePicture();
            ASSERT_TRUE(picture);
            const auto decoded = TestSupport::DecodeOneWith(picture->Image(), {});
            EXPECT_EQ(decoded.text, digits) << dpi;
            EXPECT_EQ(decoded.format, "ITF");
        }
        for (std::int64_t bearer : {0, 1, 2}) {
            ZephralITF14 itf14;
            itf14.SetValue("1540014128876");
            itf14.BearerBar = bearer;
            itf14.SetXDimension(0.495);
            itf14.SetDPI(dpi);
            const auto picture = itf14.GeneratePicture();
            ASSERT_TRUE(picture);
            TestSupport::DecodeOptions options;
            // Has the reader take the check digit into account; the expected text still includes
            // it, as the final 3.
            options.itfCheckDigit = true;
            const auto decoded = TestSupport::DecodeOneWith(picture->Image(), options);
            EXPECT_EQ(decoded.text, "15400141288763") << dpi << " bearer " << bearer;
        }
    }
}
