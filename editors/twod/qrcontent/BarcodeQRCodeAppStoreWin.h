#pragma once
// The App Store dialog of the QR Code editor: three steps lead the user to
// copy an app's link from the link-making web page and paste it into the URL
// field. OK checks the link (scheme, forbidden characters, App Store domain)
// and Prompt hands it back unchanged, or empty text after Cancel. The field's
// text is remembered for the next opening while the process runs.

#include "editors/twod/qrcontent/RememberedFieldDialog.h"

#include <QString>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopSeparator;
class DesktopTextField;
} // namespace Platform

class BarcodeQRCodeAppStoreWin : public RememberedFieldDialogOf<BarcodeQRCodeAppStoreWin> {
    Q_OBJECT
public:
    // The text every App Store link holds in its host name; a setting, with
    // DefaultAppStoreDomain when it is not set.
    static QString AppStoreDomain();
    static inline const QString AppStoreDomainKey = QStringLiteral("App Store Domain");
    static inline const QString DefaultAppStoreDomain = QStringLiteral("apple.");
    // The web link page that the link-maker button opens.
    static inline const QString LinkMakerPath = QStringLiteral("qrcode/apple/linkmaker");

    Platform::DesktopLabel* Label10() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;
    Platform::DesktopLabel* Label1() const;
    Platform::DesktopButton* PushButton1() const;
    Platform::DesktopLabel* Label2() const;
    Platform::DesktopLabel* Label3() const;
    Platform::DesktopTextField* URLField() const;
    Platform::DesktopLabel* Label11() const;
    Platform::DesktopLabel* Label4() const;

protected:
    void CreateControls() override;
    // The link check: the text unchanged, or none after a message box that
    // leaves the dialog open.
    std::optional<QString> Accepting(const QString& text) override;

private:
    void PushButton1_Pressed();
};
