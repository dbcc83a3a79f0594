// A Code 128 or Code 93 encoder given nothing it can encode still draws a
// symbol: the start, check and stop characters alone, in the drawn bars and in
// the picture. A GS1-128 without element strings carries nothing: no symbol.
#include "EncoderChecks.h"
#include "engine/BarcodeBase.h"
#include "engine/RenderSurface.h"
#include "platform/Picture.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/code128/ZephralCode93.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/eanupc/EANUPCTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The published module patterns of the characters involved.
namespace Code128 {
const QString StartB = QStringLiteral("11010010000"); // value 104
const QString Value1 = QStringLiteral("11001101100"); // value 1
const QString Stop = QStringLiteral("1100011101011"); // with its termination bar
} // namespace Code128

namespace Code93 {
const QString StartStop = QStringLiteral("101011110"); // "*"
const QString Zero = QStringLiteral("100010100");      // "0", value 0
const QString Termination = QStringLiteral("1");
} // namespace Code93

struct Empty {
    std::shared_ptr<BarcodeBase> encoder;
    QString shown; // the value the encoder kept, as it shows it
};

struct Case {
    const char* name;
    std::function<Empty()> make;
    QString modules; // the whole symbol, first bar to last
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case Cases[] = {
    // Start B, then the check character: 104 mod 103 = 1.
    {"Code128",
     [] {
         auto code = std::make_shared<ZephralCode128>();
         code->SetValue(QStringLiteral("\u00e9\u20ac"));
         return Empty{code, code->Value()};
     },
     Code128::StartB + Code128::Value1 + Code128::Stop},
    // Both check characters of no data are 0.
    {"Code93",
     [] {
         auto code = std::make_shared<ZephralCode93>();
         code->SetValue(QStringLiteral("\u00e9\u00f6\u20ac"));
         return Empty{code, code->Value()};
     },
     Code93::StartStop + Code93::Zero + Code93::Zero + Code93::StartStop + Code93::Termination},
};

// Modules sampled at their centres across the middle of the bars, from the first dark
// pixel on, as many as the expected row and ten more, which must be light.
QString PictureModules(const QImage& picture, int pixelsPerModule, qsizetype count)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int y = image.height() / 3;
    const auto dark = [&](int x) {
        const QRgb pixel = image.pixel(x, y);
        return qAlpha(pixel) > 127 && qGray(pixel) < 128;
    };
    int first = 0;
    while (first < image.width() && !dark(first)) ++first;
    QString row;
    for (qsizetype m = 0; m < count; ++m) {
        const int x = first + static_cast<int>(m) * pixelsPerModule + pixelsPerModule / 2;
        row += x < image.width() && dark(x) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return row;
}

class EmptyValue : public ::testing::TestWithParam<Case> {};

TEST_P(EmptyValue, IsTheStartCheckAndStopCharactersAlone)
{
    const Case& c = GetParam();
    const Empty empty = c.make();
    EXPECT_EQ(empty.shown, QString());

    BarcodeBase& encoder = *empty.encoder;
    // At 300 DPI the default X-dimension of 0.254 mm is three pixels.
    ASSERT_DOUBLE_EQ(encoder.XDimension(), 0.254);
    encoder.SetDPI(300);
    const auto picture = encoder.GeneratePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(PictureModules(picture->Image(), 3, c.modules.size() + 10).toStdString(),
              (c.modules + QString(10, QLatin1Char('0'))).toStdString());

    encoder.SetHumanReadable(false);
    encoder.SetTransparent(true); // no background rectangle among the bars
    EXPECT_EQ(
        EANUPCTest::ModuleRow(EANUPCTest::Rectangles(EANUPCTest::Body(encoder)), encoder.XDimension()).toStdString(),
        c.modules.toStdString());
}

TEST(EmptyValue, AGS1128WithoutElementStringsHasNothingToDraw)
{
    auto gs1 = std::make_shared<ZephralGS1128>();
    EXPECT_EQ(gs1->Render(RenderSurface::Raster), nullptr);
    EXPECT_EQ(gs1->Render(RenderSurface::PostScriptText), nullptr);
    EXPECT_EQ(gs1->GeneratePicture(), nullptr);
    gs1->SetSSCC18(true);
    EXPECT_EQ(gs1->Render(RenderSurface::Raster), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Encoders, EmptyValue, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
