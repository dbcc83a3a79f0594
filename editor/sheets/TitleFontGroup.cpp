/*
 * Runs a font menu whose single selection stands for four settings: font choice, font, automatic
 * size and fixed size. The menu gets its rows in FillMenu when it opens. Show turns an encoder's
 * settings into a selected row, and Chosen turns the selected row back into settings. Both depend
 * on the row layout FillMenu makes: fixed rows first, then named rows tagged with their font, then
 * the custom row last. The custom font and size live in the group, set by Show or by the font
 * chooser.
 */
#include "editor/sheets/TitleFontGroup.h"

#include "editor/SheetKeys.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/NamedFonts.h"
#include "editor/sheets/SheetControls.h"
#include "editor/sheets/TextSheetTags.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopWindow.h"

using namespace NamedFonts;

namespace {

// Automatic, OCR-B and OCR-A fill rows 0 to 2, so the search for a named font starts at 3; a row
// there without a font tag is passed over.
constexpr std::int64_t kFirstNamedRow = 3;

// The custom row is known by being last in a menu that declared one, not by its text. A negative
// index never counts, so a missing selection cannot match.
bool IsCustomRow(const Platform::DesktopPopupMenu* menu, std::int64_t row)
{
    return row >= 0 && row == menu->LastRowIndex() && SheetKeys::EndsWithCustomRow(menu);
}

} // namespace

SheetKeys::Declared TitleFontGroup::Declared(const QString& keyPrefix)
{
    // One menu answers for four keys: the prefix "ISBN" gives "ISBN Text Font", "ISBN Text Font
    // Automatic Option", "ISBN Text Size" and "ISBN Text Size Automatic".
    return {QStringLiteral("HumanReadableFontMenu"),
            {keyPrefix + QStringLiteral(" Text Font"), keyPrefix + QStringLiteral(" Text Font Automatic Option"),
             keyPrefix + QStringLiteral(" Text Size"), keyPrefix + QStringLiteral(" Text Size Automatic")},
            SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Human Readable Font"))};
}

TitleFontGroup::TitleFontGroup(Platform::DesktopWindow* sheet, const QString& keyPrefix, Design design)
    : QObject(sheet), mSheet(sheet)
{
    const Design& d = design;
    mCaption = SheetControls::Caption("StaticText17", QStringLiteral("Human Readable Font"), d.caption.left,
                                      d.caption.top, d.caption.width, d.caption.height, d.caption.tab);
    sheet->AddControl(mCaption);

    mMenu = SheetControls::Placed(new Platform::DesktopPopupMenu, "HumanReadableFontMenu", d.menu.left, d.menu.top,
                                  d.menu.width, d.menu.height, d.menu.tab);
    SheetKeys::Declare(mMenu, Declared(keyPrefix));
    sheet->AddControl(mMenu);
    connect(mMenu, &Platform::DesktopPopupMenu::Opening, this, &TitleFontGroup::FillMenu);
    connect(mMenu, &Platform::DesktopPopupMenu::SelectionChanged, this, &TitleFontGroup::SelectionChanged);

    mButton = SheetControls::Placed(new Platform::DesktopButton, "FontBtn", d.button.left, d.button.top, d.button.width,
                                    d.button.height, d.button.tab);
    mButton->SetCaption(QStringLiteral("Select Font\u2026"));
    mButton->SetEnabled(false);
    sheet->AddControl(mButton);
    connect(mButton, &Platform::DesktopButton::Pressed, this, &TitleFontGroup::ChooseFont);
}

// Appends without clearing, so it expects an empty menu.
void TitleFontGroup::FillMenu()
{
    mMenu->AddRow(QStringLiteral("Automatic"));
    mMenu->SetSelectedRowIndex(kAutomaticRow);
    mMenu->AddRow(QStringLiteral("OCR-B"));
    mMenu->AddRow(QStringLiteral("OCR-A"));
    mMenu->AddSeparator();
    for (const NamedFont& named : kNamedFonts) {
        try {
            const ZephralFont::Ptr font =
                ZephralFont::FontWithPostScriptName(QString::fromLatin1(named.PostScriptName));
            // The tag is what tells a named row from the custom one: Chosen would take an untagged
            // row here for the custom font.
            mMenu->AddRow(QString::fromLatin1(named.Row), TextSheetTags::FontTag(font));
        } catch (const Platform::InvalidArgumentException&) {
            // Not installed: no row.
        }
    }
    mMenu->AddSeparator();
    mMenu->AddRow(QStringLiteral("Custom\u2026"));
    // Comes after the last AddRow, because IsCustomRow looks for the custom row at the end of the
    // menu.
    SheetKeys::DeclareCustomRow(mMenu);
}

void TitleFontGroup::SelectionChanged()
{
    mButton->SetEnabled(IsCustomRow(mMenu, mMenu->SelectedRowIndex()));
    emit Changed();
}

void TitleFontGroup::ChooseFont()
{
    if (FontSelectorWindow::Prompt(mCustomFont, mCustomSize, mSheet)) {
        emit Changed();
    }
}

void TitleFontGroup::Show(std::int64_t option, const ZephralFont::Ptr& font, bool sizeAutomatic, double size)
{
    // Option numbers are not row numbers: option 3 is OCR-B, which stands above OCR-A, option 2.
    switch (option) {
    case 1: mMenu->SetSelectedRowIndex(kAutomaticRow); return;
    case 3: mMenu->SetSelectedRowIndex(kOCRBRow); return;
    case 2: mMenu->SetSelectedRowIndex(kOCRARow); return;
    default: break;
    }
    if (!font) {
        mMenu->SetSelectedRowIndex(kAutomaticRow);
        return;
    }
    const std::int64_t last = mMenu->LastRowIndex();
    // A fixed size skips the named rows, since these write an automatic size: Arial fixed at 9
    // points goes to the custom row even where Arial has its own.
    if (sizeAutomatic) {
        // Leaves the custom row out of the search: with it at row 9, rows 3 to 8 are tried.
        const std::int64_t end = IsCustomRow(mMenu, last) ? last - 1 : last;
        for (std::int64_t row = kFirstNamedRow; row <= end; ++row) {
            const ZephralFont::Ptr named = TextSheetTags::FontOf(mMenu->RowTagAt(row));
            if (named && named->PostScriptName() == font->PostScriptName()) {
                mMenu->SetSelectedRowIndex(row);
                return;
            }
        }
    }
    if (!IsCustomRow(mMenu, last)) {
        mMenu->SetSelectedRowIndex(kAutomaticRow);
        return;
    }
    mMenu->SetSelectedRowIndex(last);
    mCustomFont = font;
    mCustomSize = size;
}

TitleFontGroup::Choice TitleFontGroup::Chosen() const
{
    const std::int64_t row = mMenu->SelectedRowIndex();
    // Also catches a negative index, so the later tests see real rows only.
    if (row <= kAutomaticRow) return {1, false, nullptr, true, false, 0};
    if (row == kOCRBRow) return {3, false, nullptr, true, false, 0};
    if (row == kOCRARow) return {2, false, nullptr, true, false, 0};
    if (const ZephralFont::Ptr named = TextSheetTags::FontOf(mMenu->RowTagAt(row))) {
        return {0, true, named, true, false, 0};
    }
    // A custom font at 12 points gives option 0, that font, automatic size off and size 12. The
    // font is null while none has been chosen.
    return {0, true, mCustomFont, false, true, mCustomSize};
}
