#include "editor/SheetKeys.h"

#include "engine/SettingsText.h"

#include <utility>

namespace SheetKeys {

const Control& TextFontMenu()
{
    static const Control menu{QStringLiteral("TextButton"),
                              QStringLiteral("HumanReadableFontMenu"),
                              {QStringLiteral("Text Font"), QStringLiteral("Text Font Automatic Option"),
                               QStringLiteral("Text Size"), QStringLiteral("Text Size Automatic")},
                              QStringLiteral("a row of the Text sheet's \"Human Readable Font\" menu")};
    return menu;
}

const std::vector<Control>& ToolbarSheetControls()
{
    const auto control = [](const char* sheet, const char* name, QStringList keys) {
        return Control{QString::fromLatin1(sheet), QString::fromLatin1(name), std::move(keys), {}};
    };
    static const std::vector<Control> controls{
        control("ColorButton", "BarcodeColorPicker", {QStringLiteral("Foreground")}),
        control("ColorButton", "BackgroundColorPicker", {QStringLiteral("Background")}),
        control("ColorButton", "ColorModeMenu", {QStringLiteral("Color")}),
        control("ColorButton", "TransparentBox", {QStringLiteral("Transparent")}),
        control("TextButton", "ShowHumanReadableTextBox", {QStringLiteral("Human Readable")}),
        TextFontMenu(),
        control("TextButton", "AutomaticPostScriptKerningBox", {QStringLiteral("Text Metric Kerning")}),
        control("FinishingButton", "BarWidthAdjustmentMenu", {QStringLiteral("Width Adjustment")}),
    };
    return controls;
}

const Control* Showing(const QString& key)
{
    for (const Control& control : ToolbarSheetControls()) {
        if (control.words.isEmpty()) continue;
        for (const QString& shown : control.keys) {
            if (SettingsText::SameKey(shown, key)) return &control;
        }
    }
    return nullptr;
}

Control Advanced(const char* control, QStringList keys)
{
    return Control{QStringLiteral("AdvancedButton"), QString::fromLatin1(control), std::move(keys), {}};
}

std::vector<Control> AdvancedLightMargins()
{
    return {Advanced("QuietZonesBox", {QStringLiteral("Light Margins")}),
            Advanced("LightMarginIndicatorBox", {QStringLiteral("Light Margin Indicators")})};
}

Control AdvancedAddOnSpacing()
{
    return Advanced("AddOnSpacingMenu", {QStringLiteral("Add-On Spacing")});
}

Control AdvancedRatio()
{
    return Advanced("WNRatioMenu", {QStringLiteral("W/N Ratio")});
}

std::vector<Control> AdvancedStrippableIndicator()
{
    return {Advanced("StrippableIndicatorBox", {QStringLiteral("Strippable Indicator")}),
            Advanced("StrippableBox", {QStringLiteral("Strippable")}),
            Advanced("StrippableIndicatorLiteralBox", {QStringLiteral("Strippable Indicator Literal")})};
}

Control AdvancedTitleFont(const QString& prefix)
{
    return Advanced("HumanReadableFontMenu",
                    {prefix + QStringLiteral(" Text Font"), prefix + QStringLiteral(" Text Font Automatic Option"),
                     prefix + QStringLiteral(" Text Size"), prefix + QStringLiteral(" Text Size Automatic")});
}

} // namespace SheetKeys
