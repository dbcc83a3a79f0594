/*
 * Builds the QR Code Advanced sheet and ties its two settings, light margins and error correction,
 * to the encoder. CreateControls places the controls, binds each setting to a getter and setter of
 * the encoder and passes on what Declarations lists. ApplyControls sends the bound values to the
 * encoder and then shows what BarcodeQRCodeWin::SymbolError says of the result.
 */
#include "editors/twod/BarcodeQRCodeAdvancedWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/sheets/SheetControls.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

using namespace SheetControls;
using Level = ZephralQRCode::QRecLevel;

// The control names here must equal those given in CreateControls, "QuietZonesBox" and
// "ErrorMenu".
std::vector<SheetKeys::Declared> BarcodeQRCodeAdvancedWin::Declarations()
{
    // In creation order.
    std::vector<SheetKeys::Declared> rows;
    rows.push_back({QStringLiteral("QuietZonesBox"),
                    {QStringLiteral("Light Margins")},
                    SheetKeys::BoxWords(QStringLiteral("Advanced"), QStringLiteral("Include Light Margins"))});
    rows.push_back({QStringLiteral("ErrorMenu"),
                    {QStringLiteral("Error Correction")},
                    SheetKeys::MenuWords(QStringLiteral("Advanced"), QStringLiteral("Error Correction"))});
    return rows;
}

void BarcodeQRCodeAdvancedWin::CreateControls()
{
    ApplySheetFrame(this, QStringLiteral("Advanced QR Code Options"), 713, 296);

    AddPreviewAndButtons(this, {304, 0, 409, 296, 0}, 20, 128, 212, 256, 6, [this] { ResetBtnPressed(); });
    AddControl(SectionHeader("LightMarginsHeader", QStringLiteral("Light Margins"),
                             QStringLiteral("Symbology_SettingsLight_Margins"), false, 20, 20, 200, 28, 1));
    mQuietZones = CheckBox("QuietZonesBox", QStringLiteral("Include Light Margins"), 52, 60, 160, 20, 2);
    AddControl(mQuietZones);
    AddControl(SectionHeader("ErrorCorrectionCapacityHeader", QStringLiteral("Error Correction Capacity"),
                             QStringLiteral("Symbology_SettingsError_CorrectionColor"), false, 20, 92, 264, 28, 3));
    mErrorLabel = Caption("StaticText2", QStringLiteral("Error Correction"), 52, 132, 150, 16, 4);
    AddControl(mErrorLabel);
    mErrorMenu = Placed(new Platform::DesktopPopupMenu, "ErrorMenu", 52, 150, 130, 20, 5);
    struct Row {
        const char* text;
        Level level;
    };
    // Each row carries its level as a tag, so the level need not be read from the caption.
    for (const Row& row : {Row{"Level L (7%)", Level::LevelL}, Row{"Level M (15%)", Level::LevelM},
                           Row{"Level Q (25%)", Level::LevelQ}, Row{"Level H (30%)", Level::LevelH}}) {
        mErrorMenu->AddRow(QString::fromLatin1(row.text), SheetBindings::TagOf(row.level));
    }
    // Rows count from 0, so this selects "Level M (15%)".
    mErrorMenu->SetSelectedRowIndex(1);
    AddControl(mErrorMenu);

    // Binding takes the widget pointers, which are null until the controls above have been
    // created.
    mBindings.Bind(mQuietZones, &ZephralQRCode::LightMargins, &ZephralQRCode::SetLightMargins);
    mBindings.Bind(mErrorMenu, &ZephralQRCode::ErrorCorrection, &ZephralQRCode::SetErrorCorrection);
    SheetKeys::Declare(*this, Declarations());
}

void BarcodeQRCodeAdvancedWin::ApplyControls()
{
    // The values go in before the check, because SymbolError reads the level from the encoder:
    // content that fits at level L may be too long at level H.
    mBindings.Apply();
    const std::shared_ptr<ZephralQRCode> qr = mBindings.Target();
    // Without a target encoder the message is cleared.
    SetErrorMessage(qr ? BarcodeQRCodeWin::SymbolError(*qr) : QString());
}
