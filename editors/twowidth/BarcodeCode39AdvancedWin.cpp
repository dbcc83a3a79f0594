/*
 * Builds the sheet that edits a ZephralCode39's light margins, bar ratio, start and stop display
 * and check character. CreateControls makes the controls section by section from top to bottom,
 * binds each to the encoder and then declares their keys. The rows of Declarations follow that
 * same order, so a new control needs a place in both methods.
 */
#include "editors/twowidth/BarcodeCode39AdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/LightMarginsSection.h"
#include "editor/sheets/RatioMenu.h"
#include "editor/sheets/SheetControls.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"

using namespace SheetControls;

std::vector<SheetKeys::Declared> BarcodeCode39AdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    for (SheetKeys::Declared& row : LightMarginsSection::Declarations()) rows.push_back(std::move(row));
    rows.push_back(RatioMenu::Declared());
    // The words carry a single ampersand, as the caption appears on screen, while the check box is
    // given it doubled.
    rows.push_back({QStringLiteral("ShowStartStopCharactersBox"),
                    {QStringLiteral("Show Start Stop Characters")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Show Start & Stop Characters"))});
    rows.push_back({QStringLiteral("SymbolCheckCharacterBox"),
                    {QStringLiteral("Symbol Check Character")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Symbol Check Character"))});
    return rows;
}

void BarcodeCode39AdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced Code 39 Options"), 793, 460);
    mLightMargins = LightMarginsSection::Add(this, 32);

    AddControl(SectionHeader("BarWidthsHeader", QStringLiteral("Bar Widths"),
                             QStringLiteral("Symbology_SettingsBar_Widths"), false, 20, 168, 200, 28, 5));
    // No design is passed, so the menu takes RatioMenu's default places, and the headers above and
    // below have to leave room for them.
    mRatio = new RatioMenu(this);

    AddControl(SectionHeader("ValueHeader", QStringLiteral("Value"), QStringLiteral("Symbology_SettingsValue"), false,
                             20, 258, 200, 28, 8));
    // The doubled ampersand shows as one.
    mShowStartStop =
        CheckBox("ShowStartStopCharactersBox", QStringLiteral("Show Start && Stop Characters"), 52, 298, 205, 20, 9);
    AddControl(mShowStartStop);
    mCheckCharacter =
        CheckBox("SymbolCheckCharacterBox", QStringLiteral("Symbol Check Character"), 52, 330, 182, 20, 10);
    AddControl(mCheckCharacter);
    AddControl(
        Note("StaticText5",
             QStringLiteral("This optional checksum should only be used for applications which require its use."), 52,
             362, 280, 32, 11));

    // The preview's measures depend on the frame's: 352 + 441 gives the width of 793, and 460 is
    // the full height. Resizing the frame means changing them too.
    AddPreviewAndButtons(this, {352, 0, 441, 460, 0}, 20, 176, 260, 420, 12, [this] { ResetBtnPressed(); });

    // The bindings take the control pointers, so they come after both check boxes and the ratio
    // menu have been made.
    mLightMargins.Bind(mBindings);
    mBindings.Bind(mRatio);
    mBindings.Bind(mShowStartStop, &ZephralCode39::ShowStartStopCharacters, &ZephralCode39::SetShowStartStopCharacters);
    mBindings.Bind(mCheckCharacter, &ZephralCode39::SymbolCheckCharacter, &ZephralCode39::SetSymbolCheckCharacter);
    SheetKeys::Declare(*this, Declarations());
}
