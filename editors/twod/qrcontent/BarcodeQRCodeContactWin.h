#pragma once
// The vCard Contact dialog of the QR Code editor: a person's names, two
// telephone numbers and a fax number with their kinds, e-mail address, web
// site, company, title and a work and a home address. Every field keeps to
// the characters 32 to 126; OK needs a first and a last name and builds the
// contact card text, which Prompt hands back (empty text after Cancel). The
// fields and menus are remembered for the next opening while the process runs.

#include "platform/forms/DesktopWindow.h"

#include <QMap>
#include <QString>
#include <optional>

namespace Platform {
class DesktopButton;
class DesktopLabel;
class DesktopPopupMenu;
class DesktopSeparator;
class DesktopTextField;
} // namespace Platform

// The text fields, in the order the dialog makes them.
#define TESSALY_CONTACT_FIELDS(X) \
    X(FirstName) \
    X(LastName) \
    X(Company) \
    X(CompanyTitle) \
    X(Phone1) \
    X(Phone2) \
    X(Fax) \
    X(Email) \
    X(Website) \
    X(WorkAddress) \
    X(WorkCity) \
    X(WorkDistrict) \
    X(WorkZip) \
    X(WorkCountry) \
    X(HomeAddress) \
    X(HomeCity) \
    X(HomeDistrict) \
    X(HomeZip) \
    X(HomeCountry)
#define TESSALY_CONTACT_LABELS(X) \
    X(Label1) \
    X(Label2) \
    X(Label3) \
    X(Label4) \
    X(Label5) \
    X(Label6) \
    X(Label7) \
    X(Label8) \
    X(Label9) \
    X(Label10) \
    X(Label11) \
    X(Label12) \
    X(Label13) \
    X(Label14) \
    X(Label15) \
    X(Label16) \
    X(Label17) \
    X(Label18) \
    X(Label19) \
    X(Label20)
#define TESSALY_CONTACT_MENUS(X) \
    X(PhoneMenu1) \
    X(PhoneMenu2) \
    X(FaxMenu)

class BarcodeQRCodeContactWin : public Platform::DesktopWindow {
    Q_OBJECT
public:
    // What a closing remembers: each text field's text and each menu's
    // selected row, by control name.
    using Snapshot = QMap<QString, QString>;

    // The open dialog, else a new one (built, not yet shown).
    static BarcodeQRCodeContactWin* Instance();

    // Shows the dialog modal over the whole application and returns once it
    // has closed; the window is deleted afterwards.
    QString Prompt();

    // The remembered snapshot: none until a dialog first closes.
    static std::optional<Snapshot> State();
    static void SetState(std::optional<Snapshot> state);

    // The key rule: true refuses a key whose first character's code is above
    // 126; a key without text passes.
    static bool KeyDownCheck(const QString& key);
    // The text with every ";" written as "\;".
    static QString Escape(const QString& text);

#define TESSALY_CONTACT_ACCESSOR(Name) Platform::DesktopTextField* Name() const;
    TESSALY_CONTACT_FIELDS(TESSALY_CONTACT_ACCESSOR)
#undef TESSALY_CONTACT_ACCESSOR
#define TESSALY_CONTACT_ACCESSOR(Name) Platform::DesktopLabel* Name() const;
    TESSALY_CONTACT_LABELS(TESSALY_CONTACT_ACCESSOR)
#undef TESSALY_CONTACT_ACCESSOR
#define TESSALY_CONTACT_ACCESSOR(Name) Platform::DesktopPopupMenu* Name() const;
    TESSALY_CONTACT_MENUS(TESSALY_CONTACT_ACCESSOR)
#undef TESSALY_CONTACT_ACCESSOR
    Platform::DesktopSeparator* Separator1() const;
    Platform::DesktopButton* CancelBtn() const;
    Platform::DesktopButton* OKBtn() const;

protected:
    void CreateControls() override;
    bool CancelClosing(bool appQuitting) override;

private:
    // The text rule: drops from the field's text every character outside 32
    // to 126 and writes the field only when something was dropped.
    static void FilterField(Platform::DesktopTextField* field);
    void Field_TextChanged(Platform::DesktopTextField* field, bool namesField);
    void OKBtn_Pressed();
    void CancelBtn_Pressed();
    void Event_Opening();
    void StateLoad();
    void StateSave();
    // The contact card text of the fields and menus as they stand.
    QString ContactCard() const;

    QString mVCard;
};
