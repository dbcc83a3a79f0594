/*
 * Builds the PDF417 Advanced sheet and binds its check box and codewords menu to the encoder. The
 * menu needs its own LevelBinding, since a stored level may have no row and Reset must not move
 * the selection. ResetBtnPressed raises mResetting around the base class's reset, and
 * LevelBinding's Load reads that flag to stand aside.
 */
#include "editors/twod/BarcodePDF417AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

using namespace SheetControls;

// The codewords row is the encoder's error-correction level: a level no row
// carries shows "Automatic"; no row selected, or a row without a level,
// writes nothing. Reset leaves the row alone.
class BarcodePDF417AdvancedWin::LevelBinding : public SheetBindings::Binding<ZephralPDF417> {
public:
    explicit LevelBinding(BarcodePDF417AdvancedWin* sheet) : mSheet(sheet) {}
    void Load(const ZephralPDF417& encoder) override
    {
        // Returning before the menu is touched is what keeps the selected level through a reset.
        if (mSheet->mResetting) return;
        Platform::DesktopPopupMenu* menu = mSheet->CodewordsMenu();
        // The level is wrapped as qint64, the type the rows are tagged with, so that equal levels
        // compare equal. Level 3 is found at row 4, because the rows start at -1.
        const QVariant level = QVariant::fromValue<qint64>(encoder.ErrorCorrectionLevel());
        for (std::int64_t row = 0; row < menu->RowCount(); ++row) {
            if (menu->RowTagAt(row) == level) {
                menu->SetSelectedRowIndex(row);
                return;
            }
        }
        // Row 0 carries level -1, the "Automatic" row.
        if (menu->RowCount() > 0) menu->SetSelectedRowIndex(0);
    }
    void Apply(ZephralPDF417& encoder) const override
    {
        Platform::DesktopPopupMenu* menu = mSheet->CodewordsMenu();
        const std::int64_t row = menu->SelectedRowIndex();
        if (row < 0) return;
        bool ok = false;
        // The tag is the level itself, so "Automatic" writes -1 rather than being skipped; ok is
        // false only for a tag that does not convert to a number.
        const qint64 level = menu->RowTagAt(row).toLongLong(&ok);
        if (ok) encoder.SetErrorCorrectionLevel(level);
    }
    // The option as stored, a level outside the rows (refused, shown as written) included.
    void Keep(const ZephralPDF417& encoder) override { mKept = encoder.Option1(); }
    // Goes back through the raw option, not the level setter, so a value that the menu could only
    // show as "Automatic" is not replaced by -1.
    void Restore(ZephralPDF417& encoder) const override { encoder.SetOption1(mKept); }

private:
    BarcodePDF417AdvancedWin* mSheet;
    std::int64_t mKept = 0;
};

void BarcodePDF417AdvancedWin::ResetBtnPressed()
{
    mResetting = true;
    try {
        BoundSheet<ZephralPDF417>::ResetBtnPressed();
    } catch (...) {
        // The flag must fall on failure too: left up, it would make every later Load return early
        // and the menu would stop following the encoder. The exception still reaches the caller.
        mResetting = false;
        throw;
    }
    mResetting = false;
}

std::vector<SheetKeys::Declared> BarcodePDF417AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back({QStringLiteral("QuietZonesBox"),
                    {QStringLiteral("Light Margins")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Include Light Margins"))});
    rows.push_back({QStringLiteral("CodewordsMenu"),
                    {QStringLiteral("Option 1")},
                    SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Error Correction Level"))});
    return rows;
}

void BarcodePDF417AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced PDF417 Options"), 745, 280);

    mQuietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    AddControl(mQuietZones);
    AddPreviewAndButtons(this, {304, 0, 441, 280, 0}, 20, 128, 212, 240, 6, [this] { ResetBtnPressed(); });
    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1));
    AddControl(SectionHeader("ErrorCorrectionHeader", QStringLiteral("Error Correction"),
                             QStringLiteral("Symbology_SettingsError_CorrectionColor"), false, 20, 92, 200, 28, 3));

    mCodewords = Placed(new Platform::DesktopPopupMenu, "CodewordsMenu", 52, 150, 140, 20, 5);
    // Ten rows, with the level one less than the row index: -1 is "Automatic", 0 is 2 codewords,
    // and each further level doubles the count up to 512 at level 8. Load's fallback relies on -1
    // coming first.
    for (std::int64_t level = -1; level <= 8; ++level) {
        mCodewords->AddRow(ZephralPDF417::ErrorCorrectionLevelText(level), QVariant::fromValue<qint64>(level));
    }
    AddControl(mCodewords);
    AddControl(Caption("Label1", QStringLiteral("Error Correction Level"), 52, 132, 168, 16, 4));

    // Both controls must exist by now, as the bindings take their pointers.
    mBindings.Bind(mQuietZones, &ZephralPDF417::LightMargins, &ZephralPDF417::SetLightMargins);
    mBindings.Add(std::make_unique<LevelBinding>(this), mCodewords, &Platform::DesktopPopupMenu::SelectionChanged);
    SheetKeys::Declare(*this, Declarations());
}
