/*
 * Builds the Data Matrix Advanced sheet and ties its controls to the encoder through mBindings.
 * The check box and the shape menu bind straight to a getter and setter pair, while the dot size
 * goes through DotSizeBinding, because a size read from the encoder may match no row.
 * CreateControls must fill the menus before it binds them, and the sheet's opening, apply, keep,
 * restore and reset all pass through the same bindings.
 */
#include "editors/twod/BarcodeDataMatrixAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "platform/Numbers.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <cmath>

using namespace SheetControls;

// The dot-size menu's row is the encoder's DotSize.
class BarcodeDataMatrixAdvancedWin::DotSizeBinding : public SheetBindings::Binding<ZephralDataMatrix> {
public:
    explicit DotSizeBinding(BarcodeDataMatrixAdvancedWin* sheet) : mSheet(sheet) {}
    void Load(const ZephralDataMatrix& encoder) override { mSheet->SelectDotSize(encoder.DotSize()); }
    void Apply(ZephralDataMatrix& encoder) const override
    {
        // A negative index means no row is selected, and the encoder then keeps its size.
        // Otherwise the number comes from the row's tag, not its caption, so row 3 writes 0.8.
        const std::int64_t row = mSheet->DotSizeMenu()->SelectedRowIndex();
        if (row >= 0) {
            encoder.SetDotSize(static_cast<float>(mSheet->DotSizeMenu()->RowTagAt(row).toDouble()));
        }
    }
    // Keeps the encoder's own number, not the menu's row: a size of 0.84 shows as ".8" but is
    // restored as 0.84.
    void Keep(const ZephralDataMatrix& encoder) override { mKept = encoder.DotSize(); }
    void Restore(ZephralDataMatrix& encoder) const override { encoder.SetDotSize(mKept); }

private:
    BarcodeDataMatrixAdvancedWin* mSheet;
    float mKept = 0;
};

QString BarcodeDataMatrixAdvancedWin::FormatDotSize(double value)
{
    return Platform::Format(value, QStringLiteral("#.0"));
}

void BarcodeDataMatrixAdvancedWin::SelectDotSize(double value)
{
    // Sizes are compared as row text because the encoder's float 0.8 widened to double is not
    // equal to the double 0.8. A size of 3.0 matches no row under the first two candidates, so the
    // third selects ".8".
    for (const double candidate : {value, std::round(value * 10) / 10, 0.8}) {
        const QString text = FormatDotSize(candidate);
        for (std::int64_t row = 0; row < mDotSize->RowCount(); ++row) {
            if (mDotSize->RowTextAt(row) == text) {
                mDotSize->SetSelectedRowIndex(row);
                return;
            }
        }
    }
    // Reached only when not even ".8" has a row; a selection already made is left alone, and an
    // empty menu stays without one.
    if (mDotSize->SelectedRowIndex() < 0 && mDotSize->RowCount() > 0) {
        mDotSize->SetSelectedRowIndex(0);
    }
}

void BarcodeDataMatrixAdvancedWin::ResetBtnPressed()
{
    mBindings.Reset();
}

std::vector<SheetKeys::Declared> BarcodeDataMatrixAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    // The names here must stay the same as those CreateControls gives the controls.
    rows.push_back({QStringLiteral("QuietZonesBox"),
                    {QStringLiteral("Light Margins")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Include Light Margins"))});
    rows.push_back({QStringLiteral("ShapeMenu"),
                    {QStringLiteral("Module Shape")},
                    SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Module Shape"))});
    return rows;
}

void BarcodeDataMatrixAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced Data Matrix Options"), 793, 280);

    mQuietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    AddControl(mQuietZones);
    AddControl(Caption("ShapeLabel", QStringLiteral("Module Shape"), 52, 132, 100, 16, 6));
    mShape = Placed(new Platform::DesktopPopupMenu, "ShapeMenu", 52, 150, 100, 20, 7);
    // The tags are the DottyMode values. The enabling rule below tests for row 1, so "Round" must
    // stay the second row.
    mShape->AddRow(QStringLiteral("Square"), false);
    mShape->AddRow(QStringLiteral("Round"), true);
    mShape->SetSelectedRowIndex(0);
    AddControl(mShape);

    AddPreviewAndButtons(this, {352, 0, 441, 280, 0}, 20, 176, 260, 240, 12, [this] { ResetBtnPressed(); });

    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1));
    AddControl(SectionHeader("BarWidthsHeader", QStringLiteral("Modules"),
                             QStringLiteral("Symbology_SettingsBar_Widths"), false, 20, 92, 200, 28, 5));

    mDotSizeLabel = Caption("DotSizeLabel", QStringLiteral("Dot Size"), 164, 132, 100, 16, 15);
    mDotSizeLabel->SetEnabled(false);
    AddControl(mDotSizeLabel);
    mDotSize = Placed(new Platform::DesktopPopupMenu, "DotSizeMenu", 164, 150, 100, 20, 16);
    // Counting in whole tenths keeps rounding errors from adding up: 5 to 20 gives 16 rows, ".5"
    // to "2.0". The tag holds the number that DotSizeBinding writes.
    for (int i = 5; i <= 20; ++i) {
        const double size = i / 10.0;
        mDotSize->AddRow(FormatDotSize(size), size);
    }
    // Needs the rows above. The menu starts disabled to agree with "Square", selected before the
    // rule below is connected.
    SelectDotSize(0.8);
    mDotSize->SetEnabled(false);
    AddControl(mDotSize);

    // Round modules have a dot size; the rule runs before the preview.
    connect(mShape, &Platform::DesktopPopupMenu::SelectionChanged, this, [this] {
        // Qt calls slots in the order they were connected, so this connection has to stay ahead of
        // the bindings.
        const bool round = mShape->SelectedRowIndex() == 1;
        mDotSizeLabel->SetEnabled(round);
        mDotSize->SetEnabled(round);
    });
    mBindings.Bind(mQuietZones, &ZephralDataMatrix::LightMargins, &ZephralDataMatrix::SetLightMargins);
    mBindings.Bind(mShape, &ZephralDataMatrix::DottyMode, &ZephralDataMatrix::SetDottyMode);
    mBindings.Add(std::make_unique<DotSizeBinding>(this), mDotSize, &Platform::DesktopPopupMenu::SelectionChanged);
    SheetKeys::Declare(*this, Declarations());
}
