#include "editor/SheetKeys.h"

#include "engine/SettingsText.h"

namespace SheetKeys {

const Control& TextFontMenu()
{
    static const Control menu{QStringLiteral("a row of the Text sheet's \"Human Readable Font\" menu"),
                              {QStringLiteral("Text Font"), QStringLiteral("Text Font Automatic Option"),
                               QStringLiteral("Text Size"), QStringLiteral("Text Size Automatic")}};
    return menu;
}

const std::vector<Control>& ToolbarSheetControls()
{
    static const std::vector<Control> controls{TextFontMenu()};
    return controls;
}

const Control* Showing(const QString& key)
{
    for (const Control& control : ToolbarSheetControls()) {
        for (const QString& shown : control.keys) {
            if (SettingsText::SameKey(shown, key)) return &control;
        }
    }
    return nullptr;
}

} // namespace SheetKeys
