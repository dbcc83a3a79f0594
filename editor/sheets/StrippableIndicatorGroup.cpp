/*
 * Builds the section's controls from a design, attaches their settings keys and keeps their
 * enabled states in step. The constructor does all the wiring: it creates and declares the boxes,
 * adds them to the sheet, connects their signals and runs ApplyRule once for the starting state.
 * After that a change of the first box passes through ApplyRule and then out as Changed, while the
 * other two boxes go straight to Changed.
 */
#include "editor/sheets/StrippableIndicatorGroup.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopWindow.h"

using SheetControls::Place;

namespace {

Platform::DesktopCheckBox* Box(const char* name, const QString& caption, const Place& p)
{
    return SheetControls::CheckBox(name, caption, p.left, p.top, p.width, p.height, p.tab);
}

} // namespace

std::vector<SheetKeys::Declared> StrippableIndicatorGroup::Declarations(const Design& design)
{
    // The third entry takes its words from the design, so a sheet that renames the literal box is
    // described by the caption it really shows.
    const QString sheet = QStringLiteral("Advanced");
    return {
        {QStringLiteral("StrippableIndicatorBox"),
         {QStringLiteral("Strippable Indicator")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Show Indicator"))},
        {QStringLiteral("StrippableBox"),
         {QStringLiteral("Strippable")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Strippable"))},
        {QStringLiteral("StrippableIndicatorLiteralBox"),
         {QStringLiteral("Strippable Indicator Literal")},
         SheetKeys::BoxWords(sheet, design.literalCaption)},
    };
}

StrippableIndicatorGroup::StrippableIndicatorGroup(Platform::DesktopWindow* sheet,
                                                   Platform::DesktopControl* lightMarginIndicator, Design design)
    : QObject(sheet), mLightMarginIndicator(lightMarginIndicator)
{
    const Place& h = design.header;
    mHeader = SheetControls::SectionHeader("StrippableHeader", QStringLiteral("Strippable/Non-Strippable Indicator"),
                                           QStringLiteral("Symbology_SettingsStrippable_Indicator"), false, h.left,
                                           h.top, h.width, h.height, h.tab);
    sheet->AddControl(mHeader);
    mShow = Box("StrippableIndicatorBox", QStringLiteral("Show Indicator"), design.show);
    mStrippable = Box("StrippableBox", QStringLiteral("Strippable"), design.strippable);
    mLiteral = Box("StrippableIndicatorLiteralBox", design.literalCaption, design.literal);
    // Matched by position: entries 0, 1 and 2 belong to Show Indicator, Strippable and the literal
    // box, so Declarations must keep that order.
    const std::vector<SheetKeys::Declared> declared = Declarations(design);
    SheetKeys::Declare(mShow, declared[0]);
    SheetKeys::Declare(mStrippable, declared[1]);
    SheetKeys::Declare(mLiteral, declared[2]);
    for (Platform::DesktopCheckBox* box : {mShow, mStrippable, mLiteral}) {
        sheet->AddControl(box);
    }
    // The rule runs before the signal, so a listener to Changed already finds the new enabled
    // states.
    connect(mShow, &Platform::DesktopCheckBox::ValueChanged, this, [this] {
        ApplyRule();
        emit Changed();
    });
    connect(mStrippable, &Platform::DesktopCheckBox::ValueChanged, this, &StrippableIndicatorGroup::Changed);
    connect(mLiteral, &Platform::DesktopCheckBox::ValueChanged, this, &StrippableIndicatorGroup::Changed);
    ApplyRule();
}

void StrippableIndicatorGroup::ApplyRule()
{
    const bool shown = mShow->Value();
    // A sheet without a light margin indicator passes null, and the rule then covers just the two
    // options.
    if (mLightMarginIndicator) {
        mLightMarginIndicator->SetEnabled(!shown);
    }
    mStrippable->SetEnabled(shown);
    mLiteral->SetEnabled(shown);
}
