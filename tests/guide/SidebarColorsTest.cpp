// The sidebar's colour arithmetic and its system colours with their fallbacks.
// Expected values are worked out from the luminance and contrast formulas.

#include "guide/SidebarColors.h"

#include "GuideTestSupport.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace SidebarColors;
using Platform::MakeColorValue;

namespace {

constexpr ColorValue kBlack = 0x000000;
constexpr ColorValue kWhite = 0xFFFFFF;

ColorValue Grey(std::uint8_t v)
{
    return MakeColorValue(v, v, v);
}

TEST(SidebarColors, LuminanceAndContrast)
{
    EXPECT_DOUBLE_EQ(Luminance(kWhite), 1.0);
    EXPECT_DOUBLE_EQ(Luminance(kBlack), 0.0);
    // 10 / 255 lies below 0.03928 and is divided by 12.92; 11 / 255 takes the power formula.
    EXPECT_NEAR(Luminance(Grey(10)), 10 / 255.0 / 12.92, 1e-12);
    EXPECT_NEAR(Luminance(Grey(11)), std::pow((11 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
    EXPECT_NEAR(Luminance(MakeColorValue(255, 0, 0)), 0.2126, 1e-12);
    EXPECT_NEAR(Luminance(MakeColorValue(0, 255, 0)), 0.7152, 1e-12);

    EXPECT_DOUBLE_EQ(Contrast(kBlack, kWhite), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(kWhite, kBlack), 21.0);
    EXPECT_DOUBLE_EQ(Contrast(Grey(77), Grey(77)), 1.0);
    EXPECT_DOUBLE_EQ(Contrast(MakeColorValue(0, 0, 0, 200), MakeColorValue(255, 255, 255, 40)), 21.0)
        << "transparency plays no part";
}

TEST(SidebarColors, Blending)
{
    const struct {
        ColorValue first, second;
        double fraction;
        ColorValue expected;
    } cases[] = {
        {kBlack, kWhite, 0.5, 0x7F7F7F},
        {kBlack, kWhite, -0.5, kBlack},
        {kBlack, kWhite, 1.5, kWhite},
        {MakeColorValue(0, 0, 0, 0), MakeColorValue(0, 0, 0, 255), 0.5, MakeColorValue(0, 0, 0, 127)},
        {MakeColorValue(10, 200, 30), MakeColorValue(20, 100, 31), 0.25, MakeColorValue(12, 175, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterpolateColors(c.first, c.second, c.fraction), c.expected) << c.fraction;
    }
    EXPECT_EQ(SetColorAlpha(MakeColorValue(1, 2, 3, 9), 100), MakeColorValue(1, 2, 3, 100));
    EXPECT_EQ(SetColorAlpha(MakeColorValue(1, 2, 3, 9), 0), MakeColorValue(1, 2, 3));
}

TEST(SidebarColors, FindContrastingColor)
{
    const struct {
        const char* what;
        ColorValue reference, start, end;
        std::uint64_t steps;
        bool found;
        ColorValue expected;
    } cases[] = {
        // Candidates 128, 140, 153: 153 is the first at 7:1 (about 7.37).
        {"toward white", kBlack, Grey(128), kWhite, 10, true, Grey(153)},
        // Candidates 128, 115, 102, 89: 102 reaches only 5.74, 89 about 7.005.
        {"toward black", kWhite, Grey(128), kBlack, 10, true, Grey(89)},
        // No steps tries the start and the end: the end is the first at 7:1.
        {"no steps", kBlack, Grey(128), kWhite, 0, true, kWhite},
        {"none reaches the ratio", kBlack, Grey(10), Grey(40), 10, false, 0x123456},
    };
    for (const auto& c : cases) {
        ColorValue result = 0x123456;
        EXPECT_EQ(FindContrastingColor(c.reference, c.start, c.end, 7.0, c.steps, result), c.found) << c.what;
        EXPECT_EQ(result, c.expected) << c.what;
    }
}

TEST(SidebarColors, NamedColoursFollowTheAppearanceAndFallBack)
{
    GuideTests::AppearancePalette light(false);
    // The desktop's accent, and one of our list colours: each group follows a switch to dark.
    const ColorGroup accent = controlAccentColor(SystemEffects::EffectNone);
    const ColorGroup text = controlTextColor(SystemEffects::EffectNone);
    ASSERT_TRUE(accent.IsValid() && text.IsValid());
    EXPECT_EQ(accent.Value(), QColor(0x00, 0x7A, 0xFF));
    EXPECT_EQ(text.Value(), QColor(0x26, 0x26, 0x26));
    const ColorGroup pressed = controlAccentColor(SystemEffects::EffectPressed);
    {
        GuideTests::AppearancePalette dark(true);
        EXPECT_EQ(accent.Value(), QColor(0x0A, 0x84, 0xFF)) << "the same group follows the switch to dark";
        EXPECT_EQ(text.Value(), QColor(0xE5, 0xE5, 0xE5));
        EXPECT_EQ(pressed.Value(), QColor(0x00, 0x7A, 0xFF)) << "an effect gives the colour of the moment";
    }

    // A system that knows none of the names: each function gives its fallback of the moment.
    SetSystemColorLookup([](const QString&) { return std::nullopt; });
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Active, QPalette::Text, QColor(0, 0, 0));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(250, 251, 252));
    QApplication::setPalette(palette);
    const struct {
        const char* what;
        ColorGroup group;
        QColor expected;
    } fallbacks[] = {
        {"alternateSelectedControlTextColor", alternateSelectedControlTextColor(SystemEffects::EffectNone),
         QColor(0, 0, 0)},
        {"controlAccentColor", controlAccentColor(SystemEffects::EffectNone), QColor(10, 20, 30)},
        {"controlBackgroundColor", controlBackgroundColor(SystemEffects::EffectNone), QColor(250, 251, 252)},
        {"controlTextColor", controlTextColor(SystemEffects::EffectNone), QColor(0, 0, 0)},
        {"disabledControlTextColor", disabledControlTextColor(SystemEffects::EffectRollover), QColor(128, 128, 128)},
        {"selectedContentBackgroundColor", selectedContentBackgroundColor(SystemEffects::EffectNone),
         QColor(10, 20, 30)},
        // Derived: the blend from grey 128 toward white that contrasts 7:1 with black text.
        {"unemphasizedSelectedContentBackgroundColor",
         unemphasizedSelectedContentBackgroundColor(SystemEffects::EffectNone), QColor(153, 153, 153)},
    };
    for (const auto& c : fallbacks) {
        EXPECT_EQ(c.group.Light(), c.expected) << c.what;
        EXPECT_EQ(c.group.Dark(), c.expected) << c.what;
    }

    // The unemphasised selection takes the second name when the first is missing.
    SetSystemColorLookup([](const QString& name) -> std::optional<ColorGroup> {
        if (name == QLatin1String("secondarySelectedControlColor")) {
            return ColorGroup(QColor(1, 2, 3), QColor(4, 5, 6));
        }
        return std::nullopt;
    });
    EXPECT_EQ(unemphasizedSelectedContentBackgroundColor(SystemEffects::EffectNone),
              ColorGroup(QColor(1, 2, 3), QColor(4, 5, 6)));
    SetSystemColorLookup({});
}

} // namespace
