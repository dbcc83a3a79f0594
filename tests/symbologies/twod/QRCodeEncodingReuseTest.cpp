// One QR Code generator drawn again after its value or level changed: each
// picture holds the modules of what it holds now, never those of before.
#include "symbologies/twod/ZephralQRCode.h"

#include "TwoDChecks.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

namespace {

using Level = ZephralQRCode::QRecLevel;

// libqrencode's own modules, row by row.
QStringList LibraryModules(const QByteArray& text, Level level)
{
    return TwoDChecks::QRCodeLibraryModules(text, static_cast<int>(level));
}

} // namespace

TEST(ZephralQRCode, EachRenderDrawsTheValueAndLevelItHasNow)
{
    const struct {
        const char* value;
        Level level;
    } steps[] = {
        {"first value", Level::LevelM},
        {"first value", Level::LevelH}, // the level alone changes
        {"a second, longer value that needs a larger version", Level::LevelH},
        {"first value", Level::LevelM}, // back to the first
    };
    ZephralQRCode qr;
    qr.SetLightMargins(false);
    qr.SetDPI(300); // 9 pixels a module
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.value) + " " + std::to_string(static_cast<int>(step.level)));
        qr.SetValue(QString::fromLatin1(step.value));
        qr.SetErrorCorrection(step.level);
        const QStringList modules = LibraryModules(step.value, step.level);
        const int n = modules.size();
        ASSERT_GT(n, 0);
        EXPECT_DOUBLE_EQ(qr.MillimeterWidth(), n * 0.762);
        const auto picture = qr.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->Width(), 9 * n);
        EXPECT_EQ(TwoDChecks::SampleModules(picture->Image(), n, n, 9), modules);
    }
    qr.SetValue(QString());
    EXPECT_EQ(qr.MillimeterWidth(), 0);
    EXPECT_EQ(qr.GeneratePicture(), nullptr);
}
