#pragma once
// The Telephone # dialog of the QR Code editor: one field for a telephone
// number, which Prompt hands back as typed, less its line breaks and one
// leading "tel:" in any letter case, or empty text after Cancel. The field's text is remembered
// for the next opening while the process runs, after OK and Cancel alike.

#include "editors/twod/qrcontent/RememberedFieldDialog.h"

#include <QString>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopSeparator;
class DesktopTextField;
} // namespace Platform

class BarcodeQRCodeTelephoneWin : public RememberedFieldDialogOf<BarcodeQRCodeTelephoneWin> {
    Q_OBJECT
public:
    Platform::DesktopLabel* Label1() const;
    Platform::DesktopTextField* PhoneField() const;
    Platform::DesktopLabel* Label10() const;
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;
    Platform::DesktopLabel* Label11() const;

protected:
    void CreateControls() override;
    // The field's text less its line breaks and one leading "tel:".
    std::optional<QString> Accepting(const QString& text) override;
};
