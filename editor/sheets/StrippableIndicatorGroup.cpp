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
    const auto declare = [](Platform::DesktopCheckBox* box, const char* key) {
        SheetKeys::Declare(box, {QString::fromLatin1(key)},
                           SheetKeys::BoxWords(QStringLiteral("Advanced"), box->Caption()));
    };
    declare(mShow, "Strippable Indicator");
    declare(mStrippable, "Strippable");
    declare(mLiteral, "Strippable Indicator Literal");
    for (Platform::DesktopCheckBox* box : {mShow, mStrippable, mLiteral}) {
        sheet->AddControl(box);
    }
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
    if (mLightMarginIndicator) {
        mLightMarginIndicator->SetEnabled(!shown);
    }
    mStrippable->SetEnabled(shown);
    mLiteral->SetEnabled(shown);
}
