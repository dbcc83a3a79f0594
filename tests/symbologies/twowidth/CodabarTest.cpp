/*
 * Checks the Codabar encoder's element strings, sizes, accepted input and drawn symbols. The
 * element strings are compared with written-out patterns and, for random values, with what zint
 * draws once its row is reduced to narrow and wide elements. Sizes are compared with worked
 * figures, and pictures are decoded again at several resolutions. Start and stop characters reach
 * the encoder either through their own setters or as the ends of a stored value, and the tests
 * cover both ways.
 */
#include "symbologies/twowidth/ZephralCodabar.h"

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

using Codabar = TestSupport::ApplicationFontsSuite;

// zint draws Codabar at its own ratio and ends the row with a space: compare
// the bars and spaces as narrow and wide.
QString NarrowWide(std::vector<int> runs)
{
    // Runs alternate from a first bar, so an even number of them means the row ends in a space,
    // which our string does not have. The runs must not be empty, as the smallest is read below.
    if (runs.size() % 2 == 0) runs.pop_back();
    const int narrow = *std::min_element(runs.begin(), runs.end());
    QString classes;
    // Anything wider than the narrowest run counts as wide, whatever the ratio: 1 1 1 1 2 2 1
    // becomes 0000110, the digit 1.
    for (int run : runs) classes += run > narrow ? QLatin1Char('1') : QLatin1Char('0');
    return classes;
}

} // namespace

TEST_F(Codabar, ElementStringsAndSizesOfTheWorkedExamples)
{
    ZephralCodabar encoder;
    encoder.SetHumanReadable(false);
    encoder.SetValue("123");
    // Start A, the digits 1, 2 and 3, and stop A, seven elements each, with a narrow gap between
    // neighbours: 5 x 7 + 4 = 39 elements.
    EXPECT_EQ(encoder.BarWidths(), "0011010"
                                   "0"
                                   "0000110"
                                   "0"
                                   "0001001"
                                   "0"
                                   "1100000"
                                   "0"
                                   "0011010");
    // At the ratio 2.5, A takes 11.5 modules and a digit 10, so 23 + 30 + 4 gaps = 57 modules. Two
    // quiet zones of 10 make 77, times 0.254 mm = 19.558 mm.
    EXPECT_NEAR(encoder.MillimeterWidth(), 19.558, 1e-9);
    EXPECT_NEAR(encoder.MillimeterHeight(), 5, 1e-9);
    encoder.SetQuietZones(false);
    EXPECT_NEAR(encoder.MillimeterWidth(), 14.478, 1e-9);
    encoder.SetWNRatio(2);
    EXPECT_NEAR(encoder.MillimeterWidth(), 51 * 0.254, 1e-9);
    encoder.SetWNRatio(3);
    EXPECT_NEAR(encoder.MillimeterWidth(), 63 * 0.254, 1e-9);
    encoder.SetWNRatio(2.5);
    encoder.SetQuietZones(true);
    encoder.SetValue("1234567890");
    EXPECT_EQ(encoder.BarWidths().size(), 95);
    EXPECT_NEAR(encoder.MillimeterWidth(), 39.116, 1e-9);
    // The height is 15 % of the width without quiet zones, but at least 5 mm: 134 modules are
    // 34.036 mm, which gives 5.1054 mm. For "123" the share would be 2.17 mm, so the 5 mm apply.
    EXPECT_NEAR(encoder.MillimeterHeight(), 5.1054, 1e-9);
    encoder.SetValue("");
    EXPECT_NEAR(encoder.MillimeterWidth(), 11.176, 1e-9);
    EXPECT_EQ(ZephralCodabar::ElementWidths("b"), ZephralCodabar::ElementWidths("B"));
    EXPECT_EQ(ZephralCodabar::ElementWidths("+"), "0010101");
    EXPECT_EQ(ZephralCodabar::ElementWidths("E"), "");
}

TEST_F(Codabar, ValuesAndStartStopCharacters)
{
    ZephralCodabar encoder;
    encoder.SetValue("12ab-3.4");
    EXPECT_EQ(encoder.Value(), "12-3.4");
    // SetValue drops the letters and does not take them as start and stop; only a value read from
    // settings is split that way.
    encoder.SetValue("A123B");
    EXPECT_EQ(encoder.Value(), "123");
    encoder.SetStartChar("B");
    EXPECT_EQ(encoder.StartChar(), "B");
    encoder.SetStartChar("b");
    EXPECT_EQ(encoder.StartChar(), "b");
    // A refused character leaves the last accepted one in place, here the lower case b.
    for (const char* refused : {"E", "AB", ""}) encoder.SetStartChar(refused);
    EXPECT_EQ(encoder.StartChar(), "b");
    encoder.SetXDimension(0.19);
    EXPECT_DOUBLE_EQ(encoder.XDimension(), 0.254);
    encoder.SetXDimension(0.191);
    EXPECT_DOUBLE_EQ(encoder.XDimension(), 0.191);
    encoder.SetWNRatio(3.01);
    EXPECT_DOUBLE_EQ(encoder.WNRatio(), 2.5);
}

TEST_F(Codabar, PatternsEqualZint)
{
    // The fixed seed gives the same 200 values on each run, so a failure can be repeated.
    QRandomGenerator random(18);
    const QString data = QStringLiteral("0123456789-$:/.+");
    for (int round = 0; round < 200; ++round) {
        QString value;
        for (int i = 0, n = 1 + random.bounded(16); i < n; ++i) value += data.at(random.bounded(data.size()));
        const QString start = QString(QChar('A' + random.bounded(4)));
        const QString stop = QString(QChar('A' + random.bounded(4)));
        ZephralCodabar encoder;
        encoder.SetValue(value);
        encoder.SetStartChar(start);
        encoder.SetEndChar(stop);
        const QStringList rows = TestSupport::ZintModules(BARCODE_CODABAR, (start + value + stop).toLatin1());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(NarrowWide(TestSupport::RunLengths(rows[0])).toStdString(), encoder.BarWidths().toStdString())
            << (start + value + stop).toStdString();
    }
}

TEST_F(Codabar, StoredValueSplitsIntoStartDataAndStop)
{
    const struct {
        const char* value;
        const char* start;
        const char* data;
        // T and N are not accepted as start or stop: they are dropped and both ends come out as A,
        // just as for the bare 7. "AB" is all start and stop, with no data between.
        const char* stop;
    } cases[] = {{"D12:34C", "D", "12:34", "C"}, {"AB", "A", "", "B"}, {"T123N", "A", "123", "A"}, {"7", "A", "", "A"}};
    for (const auto& c : cases) {
        ZephralCodabar encoder;
        encoder.SetSymbSettings(BarcodeSettings::FromString(QByteArray("%SETTINGS\n% Value: ") + c.value + "\n"));
        EXPECT_EQ(encoder.StartChar(), c.start) << c.value;
        EXPECT_EQ(encoder.Value(), c.data) << c.value;
        EXPECT_EQ(encoder.EndChar(), c.stop) << c.value;
    }
}

TEST_F(Codabar, SymbolsDecodeAtTheOfferedResolutions)
{
    // At these resolutions the default X dimension of 0.254 mm is a whole number of dots: 2, 3, 6
    // and 12.
    for (std::int64_t dpi : {200, 300, 600, 1200}) {
        for (const char* value : {"40156", "31117013206375", "1-2$3:4/5.6+7"}) {
            ZephralCodabar encoder;
            encoder.SetValue(value);
            encoder.SetStartChar("B");
            encoder.SetEndChar("D");
            encoder.SetShowStartStop(true);
            encoder.SetDPI(dpi);
            const auto picture = encoder.GeneratePicture();
            ASSERT_TRUE(picture);
            TestSupport::DecodeOptions options;
            // Without this option the decoded text need not carry the start and stop characters,
            // which are part of what is compared.
            options.codabarStartStop = true;
            const auto decoded = TestSupport::DecodeOneWith(picture->Image(), options);
            EXPECT_EQ(decoded.text, QStringLiteral("B%1D").arg(value)) << dpi;
        }
    }
}
