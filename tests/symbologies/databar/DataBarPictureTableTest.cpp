// Pictures of every DataBar form at the menus' and typed resolutions, at the
// editors' X-dimensions, with the text on and off: every module is the same
// whole pixels, laid pixel for pixel as libzint's module row, inside the
// picture with light beside it; the picture is the size the symbol reports;
// and zxing-cpp reads every form it has a reader for (all but Limited).
#include "DataBarTestUtil.h"
#include "ExpandedTestUtil.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

using namespace DataBarTest;

namespace {

const std::int64_t Resolutions[] = {96, 100, 150, 180, 200, 203, 240, 250, 254, 300, 406, 600};
const double XDimensions[] = {0.25, 0.254, 0.33, 0.5};

// One row of the test's input: how to build the encoder, how to ask libzint for the same symbol,
// and what the reader should return. The positional initialisers in Forms() depend on the order of
// these fields.
struct Form {
    const char* name;
    int zint;
    int zintOption2; // segments per row, halved, for the stacked Expanded
    // 0 takes the whole libzint row, for the Expanded forms, whose length depends on their data.
    int modules;     // of libzint's row, which pads Limited with light
    bool read;       // zxing-cpp 1.4 has a reader
    std::function<std::unique_ptr<BarcodeBase>(const QString&)> make;
    QStringList values;
    // What zxing-cpp gives of a value.
    std::function<QString(const QString&)> readAs;
};

template <class E>
std::unique_ptr<BarcodeBase> Gtin(const QString& value)
{
    auto e = std::make_unique<E>();
    e->SetValue(value);
    return e;
}

// 0 segments makes the single-row symbol, any other number the stacked one with that many segments
// per row.
std::unique_ptr<BarcodeBase> Expanded(const QString& text, int segments)
{
    if (segments == 0) {
        auto e = std::make_unique<DataBar::ZephralDataBarExpanded>();
        e->ElementStrings = ExpandedTest::ElementsOf(text);
        return e;
    }
    auto e = std::make_unique<DataBar::ZephralDataBarExpandedStacked>();
    e->SetSegmentsPerRow(segments);
    e->ElementStrings = ExpandedTest::ElementsOf(text);
    return e;
}

// Whether libzint takes the form's values as GS1 element strings.
bool ElementStrings(const Form& form)
{
    return form.zint == BARCODE_DBAR_EXP || form.zint == BARCODE_DBAR_EXPSTK;
}

// Element strings are converted to libzint's input form; the 13 digits of the other forms go in as
// they are.
QByteArray ZintData(const Form& form, const QString& value)
{
    return ElementStrings(form) ? ExpandedTest::ZintInput(value) : value.toLatin1();
}

std::vector<Form> Forms()
{
    const QStringList gtins = {QStringLiteral("1234567890128"), QStringLiteral("0950110153000"),
                               QStringLiteral("9876543210982")};
    // Differs from the list above in its last value, because Limited refuses 13 digits that begin
    // with 9.
    const QStringList limited = {QStringLiteral("1234567890128"), QStringLiteral("0950110153000"),
                                 QStringLiteral("1500000000003")};
    const QStringList expanded = {QStringLiteral("(01)90012345678908(3103)001750"),
                                  QStringLiteral("(01)00012345678905(10)ABC123(21)XYZ"),
                                  QStringLiteral("(11)251231(10)1234567")};
    // The 13 digits are the body, so the reader returns a 14th: 1234567890128 has the sum 34 x 3 +
    // 22 = 124 and reads as 12345678901286.
    const auto digits = [](const QString& v) { return WithCheckDigit(v.left(13)); };
    const auto same = [](const QString& v) { return v; };
    return {
        {"Omnidirectional", BARCODE_DBAR_OMN, -1, 96, true, Gtin<DataBar::ZephralDataBarOmnidirectional>, gtins,
         digits},
        {"Truncated", BARCODE_DBAR_OMN, -1, 96, true, Gtin<DataBar::ZephralDataBarTruncated>, gtins, digits},
        {"Stacked", BARCODE_DBAR_STK, -1, 50, true, Gtin<DataBar::ZephralDataBarStacked>, gtins, digits},
        {"Stacked Omnidirectional", BARCODE_DBAR_OMNSTK, -1, 50, true,
         Gtin<DataBar::ZephralDataBarStackedOmnidirectional>, gtins, digits},
        {"Limited", BARCODE_DBAR_LTD, -1, 74, false, Gtin<DataBar::ZephralDataBarLimited>, limited, digits},
        {"Expanded", BARCODE_DBAR_EXP, -1, 0, true, [](const QString& v) { return Expanded(v, 0); }, expanded, same},
        {"Expanded Stacked", BARCODE_DBAR_EXPSTK, 2, 0, true, [](const QString& v) { return Expanded(v, 4); }, expanded,
         same},
    };
}

// A mostly transparent pixel counts as light, whatever its colour. x and y must lie inside the
// image.
bool DarkAt(const QImage& image, int x, int y)
{
    const QRgb c = image.pixel(x, y);
    return qAlpha(c) > 128 && qGray(c) < 128;
}

// Tallies for one line of the printed table: values tried, pictures with exact modules, and
// pictures read back. read stays 0 for a form without a reader.
struct Cells {
    int cells = 0, whole = 0, read = 0;
};

} // namespace

// Goes through 7 forms, 12 resolutions, 4 X-dimensions, text on and off, and 3 values, 2016
// pictures in all. Mismatches are EXPECTs, so the run goes on and the table stays complete; a
// picture or libzint row that cannot be had ends the test.
TEST(DataBarPictureTable, WholeModulesInsideThePictureAndRead)
{
    TestSupport::LoadApplicationFonts();
    std::map<std::string, Cells> table;
    for (const Form& form : Forms()) {
        for (const std::int64_t dpi : Resolutions) {
            for (const double x : XDimensions) {
                for (const bool text : {true, false}) {
                    for (const QString& value : form.values) {
                        const std::string cell = std::string(form.name) + " " + std::to_string(dpi) + " dpi " +
                                                 std::to_string(x) + " mm " + (text ? "text" : "no text") + " " +
                                                 value.toStdString();
                        auto e = form.make(value);
                        e->SetDPI(dpi);
                        e->SetXDimension(x);
                        e->SetHumanReadable(text);
                        const auto picture = e->GeneratePicture();
                        ASSERT_TRUE(picture) << cell;
                        const QImage image = picture->Image();
                        EXPECT_EQ(image.width(), e->PixelWidth()) << cell;
                        EXPECT_EQ(image.height(), e->PixelHeight()) << cell;

                        const QStringList zint =
                            TestSupport::ZintModules(form.zint, ZintData(form, value), -1, form.zintOption2, -1,
                                                     ElementStrings(form) ? GS1_MODE : DATA_MODE);
                        ASSERT_FALSE(zint.isEmpty()) << cell;
                        // The top row of bars, two modules down.
                        const QString modules = form.modules > 0 ? zint.front().left(form.modules) : zint.front();
                        const double p = static_cast<double>(dpi) / 25.4;
                        // The whole pixels a module should take, rounded to nearest and at least
                        // 1: 0.33 mm at 300 dpi is 3.9 pixels and gives 4, 0.25 mm at 96 dpi is
                        // 0.94 and gives 1.
                        const int m = std::max(1, static_cast<int>(std::floor(x * p + 0.5)));
                        // Uses the unrounded scale. Two modules down is still inside the upper row
                        // of the stacked symbol, the lowest top row here at 5 modules.
                        const int row = static_cast<int>(2 * x * p);
                        int firstDark = -1;
                        for (int c = 0; c < image.width() && firstDark < 0; ++c)
                            if (DarkAt(image, c, row)) firstDark = c;
                        // Works back from the first dark pixel over the light modules that
                        // libzint's row begins with: with the first bar at pixel 3, 3 pixels a
                        // module and one light module in front, the row starts at 0. A negative
                        // start means that the leading light does not fit in the picture.
                        const int start = firstDark - m * static_cast<int>(modules.indexOf(QLatin1Char('1')));
                        const int end = start + m * static_cast<int>(modules.size());
                        bool whole = firstDark >= 0 && start >= 0 && end <= image.width();
                        // Checks every pixel column, not module centres, so one bar a pixel too
                        // wide fails. Columns outside the row must be light; testing inside first
                        // keeps the module index in range. The loop ends at the first difference.
                        for (int c = 0; whole && c < image.width(); ++c) {
                            const bool inside = c >= start && c < end;
                            const bool want = inside && modules[(c - start) / m] == QLatin1Char('1');
                            whole = DarkAt(image, c, row) == want;
                        }
                        EXPECT_TRUE(whole) << cell << ": modules of " << m << " pixels from " << start << " to " << end
                                           << " across " << image.width();

                        // The value is left out of the key, so each line of the table sums the
                        // three values of one combination.
                        Cells& counts = table[std::string(form.name) + "\t" + std::to_string(dpi) + "\t" +
                                              QString::number(x).toStdString() + "\t" + (text ? "text" : "no text")];
                        ++counts.cells;
                        counts.whole += whole ? 1 : 0;
                        // Limited stops here, after its modules have been counted.
                        if (!form.read) continue;
                        const TestSupport::Decoded read =
                            TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
                        EXPECT_EQ(read.text, form.readAs(value)) << cell;
                        counts.read += read.text == form.readAs(value) ? 1 : 0;
                    }
                }
            }
        }
    }
    // Prints the table when the variable is set, whatever its value. The keys sort as text, so 100
    // dpi comes before 96.
    if (std::getenv("TESSALY_GRID_TABLE")) {
        for (const auto& [cell, counts] : table)
            std::cout << cell << '\t' << counts.cells << " cells\t" << counts.whole << " whole\t" << counts.read
                      << " read\n";
    }
}
