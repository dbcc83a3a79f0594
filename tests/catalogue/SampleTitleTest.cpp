// The catalogue's book samples, whose descriptions say the number is written
// above the bars, draw that line above them.

#include "catalogue/Symbology.h"
#include "engine/OCRFonts.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace Zephral;

namespace {

// The first row of the longest run of equal rows holding ink (the bars' top),
// and whether any ink lies above it.
struct Above {
    int barsTop = -1;
    bool ink = false;
};

Above InkAboveTheBars(const QImage& image)
{
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto inked = [&](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (dark(x, y)) return true;
        }
        return false;
    };
    const auto same = [&](int a, int b) {
        for (int x = 0; x < image.width(); ++x) {
            if (dark(x, a) != dark(x, b)) return false;
        }
        return true;
    };
    int best = 0, start = 0;
    Above above;
    for (int y = 0; y < image.height(); ++y) {
        if (!inked(y) || (y > start && !same(start, y))) start = y;
        if (inked(y) && y - start + 1 > best) {
            best = y - start + 1;
            above.barsTop = start;
        }
    }
    for (int y = 0; y < above.barsTop && !above.ink; ++y) above.ink = inked(y);
    return above;
}

struct BookSample {
    const char* name;
    const char* says;
};

class SampleTitle : public ::testing::TestWithParam<BookSample> {};

TEST_P(SampleTitle, DrawsItsNumberAboveTheBars)
{
    OCRFonts::Load(); // as at start-up, before any sample is drawn
    const auto record = Symbology::Lookup(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->Description().contains(QLatin1String(GetParam().says)));
    const auto picture = record->Preview();
    ASSERT_NE(picture, nullptr);
    const QImage image = picture->Image().convertToFormat(QImage::Format_ARGB32);
    const Above above = InkAboveTheBars(image);
    ASSERT_GE(above.barsTop, 0) << "no ink";
    EXPECT_TRUE(above.ink) << "no line above the bars, whose top is row " << above.barsTop;
    // The line takes nothing from the symbol.
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(image, 40)).text, record->PreviewValue());
}

INSTANTIATE_TEST_SUITE_P(Books, SampleTitle,
                         ::testing::Values(BookSample{"ISBN", "ISBN written out above the bars"},
                                           BookSample{"ISMN", "ISMN written above the bars"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
