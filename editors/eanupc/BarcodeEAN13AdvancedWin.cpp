#include "editors/eanupc/BarcodeEAN13AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "controls/WindowExtensions.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/SheetControls.h"
#include "engine/ArtisticLayer.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <algorithm>

using Platform::ColorGroup;

namespace {

template <class Control>
Control* Placed(Control* control, const char* name, int left, int top, int width, int height, int tab)
{
    control->SetName(QString::fromLatin1(name));
    control->SetBounds(left, top, width, height);
    control->SetTabIndex(tab);
    return control;
}

Platform::DesktopLabel* Label(const char* name, const QString& text, int left, int top, int width, int height,
                              int tab)
{
    auto* label = Placed(new Platform::DesktopLabel, name, left, top, width, height, tab);
    label->SetText(text);
    label->SetTextColor(ColorGroup(QColor(Qt::black)));
    return label;
}

} // namespace

BarcodeEAN13AdvancedWin::BarcodeEAN13AdvancedWin(std::shared_ptr<ArtisticLayer> finishing)
    : SymbologySettingsWindow(std::move(finishing))
{
}

std::shared_ptr<ZephralEAN13> BarcodeEAN13AdvancedWin::Encoder() const
{
    return Finishing() ? std::dynamic_pointer_cast<ZephralEAN13>(Finishing()->GetBarcode()) : nullptr;
}

void BarcodeEAN13AdvancedWin::CreateControls()
{
    SetTitle(QStringLiteral("Advanced EAN-13 Options"));
    SetType(Types::Sheet);
    SetContentSize(560, 447);
    SetMinimumSize(560, 447);
    SetMaximumSize(560, 447);
    SetResizeable(false);
    SetHasCloseButton(false);
    SetHasMinimizeButton(false);
    SetHasMaximizeButton(false);
    SetDefaultLocation(Locations::MainScreen);
    SetBackgroundColor(ColorGroup(QColor(Qt::white)));

    auto* caption = Label("StaticText2", QStringLiteral("Distance From Main Symbol"), 52, 60, 200, 16, 2);
    caption->SetFontName(QStringLiteral("SmallSystem"));
    caption->SetBold(true);
    AddControl(caption);

    mMenu = Placed(new Platform::DesktopPopupMenu, "AddOnSpacingMenu", 52, 79, 100, 20, 4);
    AddControl(mMenu);
    mField = Placed(new Platform::DesktopTextField, "AddOnSpacingField", 164, 78, 55, 22, 5);
    mField->SetValidationMask(QStringLiteral("99.999"));
    mField->SetBackgroundColor(ColorGroup(QColor(Qt::white)));
    mField->SetTextColor(ColorGroup(QColor(Qt::black)));
    mField->SetEnabled(false);
    AddControl(mField);
    mUnit = Label("AddOnSpacingUnitTxt", QStringLiteral("X"), 225, 79, 25, 20, 6);
    mUnit->SetEnabled(false);
    AddControl(mUnit);
    mWarning = Label("AddOnWarningLabel",
                     QStringLiteral("The distance option currently has no effect because the barcode does not "
                                    "include a 2 or 5 digit add-on value."),
                     52, 112, 204, 45, 7);
    mWarning->SetFontName(QStringLiteral("SmallSystem"));
    mWarning->SetMultiline(true);
    AddControl(mWarning);
    mBox = Placed(new Platform::DesktopCheckBox, "LightMarginIndicatorBox", 318, 60, 160, 20, 3);
    mBox->SetCaption(QStringLiteral("Light Margin Indicator"));
    mBox->SetTextColor(ColorGroup(QColor(Qt::black)));
    mBox->SetFontName(QStringLiteral("SmallSystem"));
    mBox->SetBold(true);
    AddControl(mBox);

    auto* preview = Placed(new ZephralPreview::ZephralPreviewSettings, "Preview", 0, 169, 560, 226, 8);
    preview->SetLocks(true, true, true, true);
    preview->SetAllowFocus(false);
    AddControl(preview);

    auto* reset = Placed(new Platform::DesktopButton, "ResetBtn", 20, 407, 72, 20, 9);
    reset->SetCaption(QStringLiteral("Reset"));
    reset->SetLocks(true, false, false, true);
    AddControl(reset);
    auto* cancel = Placed(new Platform::DesktopButton, "CancelBtn", 384, 407, 72, 20, 10);
    cancel->SetCaption(QStringLiteral("Cancel"));
    cancel->SetCancel(true);
    cancel->SetLocks(false, false, true, true);
    AddControl(cancel);
    auto* ok = Placed(new Platform::DesktopButton, "OKBtn", 468, 407, 72, 20, 11);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetDefault(true);
    ok->SetLocks(false, false, true, true);
    AddControl(ok);

    auto* addOnHeader = Placed(new DesktopIconLabel::DesktopIconLabel, "AddOnBarcodeHeader", 20, 20, 200, 28, 0);
    addOnHeader->SetIcon(SheetControls::SectionIcon(QStringLiteral("Symbology_SettingsAdd_On_Barcode"), 28));
    addOnHeader->SetText(QStringLiteral("Add-On Barcode"));
    addOnHeader->SetAllowFocus(false);
    AddControl(addOnHeader);
    auto* marginsHeader = Placed(new DesktopIconLabel::DesktopIconLabel, "LightMarginsHeader", 286, 20, 200, 28, 1);
    marginsHeader->SetIcon(SheetControls::SectionIcon(QStringLiteral("Symbology_SettingsLight_Margins"), 28));
    marginsHeader->SetText(QStringLiteral("Light Margins"));
    marginsHeader->SetAllowFocus(false);
    AddControl(marginsHeader);

    connect(mMenu, &Platform::DesktopPopupMenu::Opening, this, [this] {
        for (int k = 70; k <= 120; k += 5) {
            mMenu->AddRow(Platform::Format(k / 10.0, QStringLiteral("#.0")) + QLatin1Char('X'));
        }
        mMenu->AddRow(QStringLiteral("Custom"));
        mMenu->SetSelectedRowIndex(0);
    });
    connect(mMenu, &Platform::DesktopPopupMenu::SelectionChanged, this, [this] {
        const bool custom = mMenu->SelectedRowIndex() >= 0 && mMenu->SelectedRowIndex() == mMenu->LastRowIndex();
        mField->SetEnabled(custom);
        mUnit->SetEnabled(custom);
        UpdateSheetPreview();
    });
    connect(mField, &Platform::DesktopTextField::TextChanged, this, [this] { UpdateSheetPreview(); });
    connect(mBox, &Platform::DesktopCheckBox::ValueChanged, this, [this] { UpdateSheetPreview(); });
    connect(reset, &Platform::DesktopButton::Pressed, this, [this] { ResetBtnPressed(); });
    connect(cancel, &Platform::DesktopButton::Pressed, this, [this] { Cancel(); });
    connect(ok, &Platform::DesktopButton::Pressed, this, [this] { OKBtnPressed(); });
}

void BarcodeEAN13AdvancedWin::ShowSpacing(double spacing)
{
    for (std::int64_t row = 0; row < mMenu->LastRowIndex(); ++row) {
        if (Platform::Val(mMenu->RowTextAt(row)) == spacing) {
            mMenu->SetSelectedRowIndex(row);
            return;
        }
    }
    mMenu->SetSelectedRowIndex(mMenu->LastRowIndex());
    mField->SetText(Platform::Format(spacing, QStringLiteral("#.000")));
}

void BarcodeEAN13AdvancedWin::SheetOpening()
{
    try {
        const std::shared_ptr<ZephralEAN13> ean = Encoder();
        const qsizetype length = ean ? ean->AddOn().size() : 0;
        if (length == 5 || length == 2) {
            const std::int64_t top = mWarning->Top();
            const QRect area(0, int(top), int(Width()), int(Height() - top));
            mWarning->SetVisible(false);
            auto* preview = Control<Platform::DesktopControl>(QStringLiteral("Preview"));
            WindowExtensions::RepositionControls(this, area, 0, top - (preview ? preview->Top() : top));
        }
    } catch (const std::exception&) {
        // The notice stays and the sheet keeps its height.
    }
    if (const std::shared_ptr<ZephralEAN13> ean = Encoder()) {
        ShowSpacing(ean->AddOnSpacing());
        mBox->SetValue(ean->LightMarginIndicator);
    }
    mDoNotUpdatePreview = false;
    UpdateSheetPreview();
}

void BarcodeEAN13AdvancedWin::UpdateObject()
{
    const std::shared_ptr<ZephralEAN13> ean = Encoder();
    if (!ean) {
        return;
    }
    if (mMenu->SelectedRowIndex() == mMenu->LastRowIndex()) {
        ean->SetAddOnSpacing(std::min(MaximumSpacing, std::max(MinimumSpacing, Platform::Val(mField->Text()))));
    } else {
        ean->SetAddOnSpacing(Platform::Val(mMenu->SelectedRowText()));
    }
    ean->LightMarginIndicator = mBox->Value();
}

void BarcodeEAN13AdvancedWin::KeepValues()
{
    if (const std::shared_ptr<ZephralEAN13> ean = Encoder()) {
        mKeptSpacing = ean->AddOnSpacing();
        mKeptIndicator = ean->LightMarginIndicator;
    }
}

void BarcodeEAN13AdvancedWin::RestoreValues()
{
    if (const std::shared_ptr<ZephralEAN13> ean = Encoder()) {
        ean->SetAddOnSpacing(mKeptSpacing);
        ean->LightMarginIndicator = mKeptIndicator;
    }
}

void BarcodeEAN13AdvancedWin::UpdateSheetPreview()
{
    if (mDoNotUpdatePreview || !Encoder()) {
        return;
    }
    PreviewControls();
}

void BarcodeEAN13AdvancedWin::ResetBtnPressed()
{
    const ZephralEAN13 defaults;
    mDoNotUpdatePreview = true;
    ShowSpacing(defaults.AddOnSpacing());
    mBox->SetValue(defaults.LightMarginIndicator);
    mDoNotUpdatePreview = false;
    UpdateSheetPreview();
}

void BarcodeEAN13AdvancedWin::OKBtnPressed()
{
    if (mMenu->SelectedRowIndex() == mMenu->LastRowIndex()) {
        const double x = Platform::Val(mField->Text());
        if (x < MinimumSpacing || x > MaximumSpacing) {
            Platform::MessageDialogRequest request;
            request.Message = QStringLiteral("The value entered for add-on spacing is outside the acceptable range.\n\n"
                                             "It has been automatically adjusted to within the range.");
            Platform::Dialogs::Current().ShowMessage(request, this);
        }
    }
    Accept();
}
