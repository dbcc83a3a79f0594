/*
 * Lays out the advanced options of the ISBN sheet and binds them to a ZephralISBN. CreateControls
 * builds the controls, partly through shared groups for spacing, title font and strippable
 * indicator, and then registers a binding for each setting. AutoWidthBinding covers the one
 * setting that needs two controls, a check box and a menu. Declarations lists the keys the
 * controls answer for, and StrippableDesign feeds both it and CreateControls, so captions and key
 * words agree. SheetOpening adjusts the add-on notice before the base class goes on, and
 * OKBtnPressed confirms the spacing before accepting.
 */
#include "editors/books/BarcodeISBNAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/AddOnSpacingGroup.h"
#include "editor/sheets/BoundSheetButtons.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/StrippableIndicatorGroup.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

using namespace SheetControls;

// "Automatic Text Size" and what the size fits: ISBNTextAutoWidth is the
// menu row's tag while the box is checked, else 0.
class BarcodeISBNAdvancedWin::AutoWidthBinding : public SheetBindings::Binding<ZephralISBN> {
public:
    AutoWidthBinding(Platform::DesktopCheckBox* box, Platform::DesktopPopupMenu* menu) : mBox(box), mMenu(menu) {}

    // A value of 2 ticks the box and selects the row tagged 2, "Main Barcode". A value of 0
    // unticks the box, matches neither tag and leaves the menu's selection as it was.
    void Load(const ZephralISBN& isbn) override
    {
        mBox->SetValue(isbn.ISBNTextAutoWidth != 0);
        for (std::int64_t row = 0; row < mMenu->RowCount(); ++row) {
            if (mMenu->RowTagAt(row).toLongLong() == isbn.ISBNTextAutoWidth) {
                mMenu->SetSelectedRowIndex(row);
                return;
            }
        }
    }
    // The box unticked writes 0, whatever the menu shows; ticked or marked as
    // written, the menu's row showing the entry as written writes nothing.
    void Apply(ZephralISBN& isbn) const override
    {
        if (!mBox->Value() && !mBox->ShowsRefused()) {
            isbn.ISBNTextAutoWidth = 0;
            return;
        }
        if (SymbologySettingsWindow::ShowsWritten(mMenu)) return;
        const std::int64_t row = mMenu->SelectedRowIndex();
        // The tag is written, not the row index: row 0 writes 1 and row 1 writes 2. With no row
        // selected the result is 0, the same as an unticked box.
        isbn.ISBNTextAutoWidth = row >= 0 ? mMenu->RowTagAt(row).toLongLong() : 0;
    }
    // Keep has to run before Restore, which would otherwise write the starting value 1 over
    // whatever the encoder holds.
    void Keep(const ZephralISBN& isbn) override { mKept = isbn.ISBNTextAutoWidth; }
    void Restore(ZephralISBN& isbn) const override { isbn.ISBNTextAutoWidth = mKept; }

private:
    Platform::DesktopCheckBox* mBox;
    Platform::DesktopPopupMenu* mMenu;
    std::int64_t mKept = 1;
};

// Replaces every default place, which suit the UPC-A sheet, and the caption of the literal box.
StrippableIndicatorDesign BarcodeISBNAdvancedWin::StrippableDesign()
{
    StrippableIndicatorDesign strippable;
    strippable.header = {307, 169, 329, 28, 13};
    strippable.show = {339, 209, 115, 16, 15};
    strippable.strippable = {454, 209, 88, 16, 16};
    strippable.literal = {542, 209, 94, 16, 17};
    strippable.literalCaption = QStringLiteral("EAN Literal");
    return strippable;
}

std::vector<SheetKeys::Declared> BarcodeISBNAdvancedWin::Declarations()
{
    const QString sheet = QStringLiteral("Advanced");
    // The box writes the menu's key too, 0 unticked: a refusal of it names
    // the menu, where either ends it.
    const QString autoWidthWords = SheetKeys::MenuWords(sheet, QStringLiteral("Automatic Text Size"));
    // In creation order.
    std::vector<SheetKeys::Declared> rows{
        AddOnSpacingGroup::Declared(),
        {QStringLiteral("LightMarginIndicatorBox"),
         {QStringLiteral("Light Margin Indicator")},
         SheetKeys::BoxWords(sheet, QStringLiteral("Light Margin Indicator"))},
        TitleFontGroup::Declared(QStringLiteral("ISBN")),
        {QStringLiteral("TextAutoWidthBox"), {QStringLiteral("ISBN Text Auto Width")}, autoWidthWords},
        {QStringLiteral("TextAutoWidthMenu"), {QStringLiteral("ISBN Text Auto Width")}, autoWidthWords},
    };
    // The loop owns the returned vector, so its entries can be moved out instead of copied.
    for (SheetKeys::Declared& row : StrippableIndicatorGroup::Declarations(StrippableDesign())) {
        rows.push_back(std::move(row));
    }
    return rows;
}

// The order matters in two places: the light margin box must exist before the strippable group
// that switches it, and the bindings come after the controls they point to.
void BarcodeISBNAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced ISBN Options"), 656, 515);

    AddOnSpacingDesign spacing;
    spacing.minimum = MinimumSpacing;
    spacing.maximum = MaximumSpacing;
    spacing.warning.tab = 9;
    mSpacing = new AddOnSpacingGroup(this, spacing);
    mLightMarginIndicator =
        CheckBox("LightMarginIndicatorBox", QStringLiteral("Light Margin Indicator"), 52, 209, 160, 16, 14);
    AddControl(mLightMarginIndicator);

    mTitleFont = new TitleFontGroup(this, QStringLiteral("ISBN"));
    mAutoWidthBox = CheckBox("TextAutoWidthBox", QStringLiteral("Automatic Text Size"), 339, 111, 145, 20, 10);
    AddControl(mAutoWidthBox);
    mAutoWidthMenu = Placed(new Platform::DesktopPopupMenu, "TextAutoWidthMenu", 486, 111, 125, 20, 11);
    // Matches a box that starts unticked; from here on the box's handler decides.
    mAutoWidthMenu->SetEnabled(false);
    AddControl(mAutoWidthMenu);
    // The tags are the values ISBNTextAutoWidth takes, and AutoWidthBinding relies on them for
    // loading and writing. The first row is selected at once, so ticking the box without touching
    // the menu means 1.
    connect(mAutoWidthMenu, &Platform::DesktopPopupMenu::Opening, this, [this] {
        mAutoWidthMenu->AddRow(QStringLiteral("Full Barcode"), QVariant::fromValue<qint64>(1));
        mAutoWidthMenu->AddRow(QStringLiteral("Main Barcode"), QVariant::fromValue<qint64>(2));
        mAutoWidthMenu->SetSelectedRowIndex(0);
    });
    connect(mAutoWidthBox, &Platform::DesktopCheckBox::ValueChanged, this, [this] {
        // Marked as written, the box leaves the menu to choose; unticked, it
        // ends the menu's showing of its entry as written: OK writes 0.
        const bool on = mAutoWidthBox->Value() || mAutoWidthBox->ShowsRefused();
        // Selecting a real row replaces the display of the entry as written; the count test keeps
        // this from reaching into a menu that has no rows yet.
        if (!on && SymbologySettingsWindow::ShowsWritten(mAutoWidthMenu) && mAutoWidthMenu->RowCount() > 0) {
            mAutoWidthMenu->SetSelectedRowIndex(0);
        }
        mAutoWidthMenu->SetEnabled(on);
    });

    // The group runs its rule while being built, so the light margin box already gets its enabled
    // state here.
    mStrippable = new StrippableIndicatorGroup(this, mLightMarginIndicator, StrippableDesign());

    AddSettingsPreview(this, {0, 237, 656, 226, 18});
    AddBoundSheetButtons(this, MakeButtons(20, 480, 564, 475, 19, ButtonSide::Right),
                         &BarcodeISBNAdvancedWin::OKBtnPressed);

    // Headers are added late but hold tab indexes 0, 12 and 1, so the numbers, not the order of
    // these calls, place them among the other controls.
    AddControl(SectionHeader("AddOnBarcodeHeader", QStringLiteral("Add-On Barcode"),
                             QStringLiteral("Symbology_SettingsAdd_On_Barcode"), false, 20, 20, 200, 28, 0));
    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 169, 200, 28, 12));
    AddControl(SectionHeader("HumanReadableHeader", QStringLiteral("Human Readable ISBNs Above Barcode"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 307, 20, 329, 28,
                             1));

    // Written in this order: distance, light margin indicator, font, fitted size, indicator.
    mBindings.Bind(mSpacing);
    mBindings.Bind(mLightMarginIndicator, &ZephralISBN::LightMarginIndicator);
    mBindings.Bind(mTitleFont);
    // The list takes ownership of the binding. This call names just the box's signal, so the menu,
    // the binding's other control, is watched separately below.
    mBindings.Add(std::make_unique<AutoWidthBinding>(mAutoWidthBox, mAutoWidthMenu), mAutoWidthBox,
                  &Platform::DesktopCheckBox::ValueChanged);
    mBindings.Watch(mAutoWidthMenu, &Platform::DesktopPopupMenu::SelectionChanged);
    mBindings.Bind(mStrippable);
    SheetKeys::Declare(*this, Declarations());
}

void BarcodeISBNAdvancedWin::SheetOpening()
{
    // The notice only matters without an add-on; the sheet keeps its size.
    if (const std::shared_ptr<ZephralISBN> isbn = mBindings.Target()) {
        // An add-on of two or five characters hides the notice; any other length, such as 0 for no
        // add-on, shows it. Without a target the notice stays as it was.
        const qsizetype digits = isbn->AddOn().size();
        mSpacing->Warning()->SetVisible(digits != 2 && digits != 5);
    }
    BoundSheet::SheetOpening();
}

void BarcodeISBNAdvancedWin::OKBtnPressed()
{
    // Comes before Accept so the spacing is confirmed while the sheet is still open. Its outcome
    // is not tested here.
    mSpacing->ConfirmRange();
    Accept();
}
