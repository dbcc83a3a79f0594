/*
 * Builds the contact dialog from one table and turns its fields into vCard text. CreateControls
 * makes the controls by name, and the accessors and the snapshot find them again by those names.
 * Changed text goes through Field_TextChanged, which filters it and decides whether OK is enabled.
 * OK and Cancel set mVCard first and then close; the closing saves the snapshot, and Prompt reads
 * mVCard once the modal run is over. The snapshot belongs to the process, not to a window, so the
 * next dialog loads it when it opens.
 */
#include "editors/twod/qrcontent/BarcodeQRCodeContactWin.h"

#include "editors/twod/qrcontent/KeyCheckedTextField.h"
#include "editors/twod/qrcontent/QRContentForm.h"
#include "engine/StringParsing.h"
#include "platform/Sparkle.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/SingleWindow.h"

#include <QStringList>
#include <algorithm>
#include <array>

using namespace QRContentForm;
using Platform::ControlByName;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

namespace {

// Hands out a reference to the one process-wide snapshot, so SetState and StateSave change what
// State and StateLoad see. An empty optional means that nothing is remembered, which differs from
// a snapshot full of empty texts.
std::optional<BarcodeQRCodeContactWin::Snapshot>& StoredState()
{
    static std::optional<BarcodeQRCodeContactWin::Snapshot> state;
    return state;
}

// NameField is built like Field, but a change of its text also decides whether OK is enabled.
enum class Kinds { Caption, Heading, Field, NameField, Menu, Rule, Cancel, OK };

// One control of the form. The name must equal the accessor's name, since the accessors look
// controls up by it, and it is also the key in the snapshot. The place holds left, top, width,
// height and tab index.
struct Row {
    Kinds kind;
    const char* name;
    const char* text; // a caption, or a menu's rows separated by "|"
    Place place;
};

// The form in the order the controls are made; the tab indexes give the
// keyboard order (each kind menu before its number, the buttons last).
constexpr std::array<Row, 45> kForm = {{
    {Kinds::Caption, "Label1", "First Name", {20, 62, 100, 16, 2}},
    {Kinds::NameField, "FirstName", "", {20, 80, 150, 22, 3}},
    {Kinds::Caption, "Label2", "Last Name", {182, 62, 100, 16, 4}},
    {Kinds::NameField, "LastName", "", {182, 80, 150, 22, 5}},
    {Kinds::Caption, "Label3", "Company", {20, 350, 100, 16, 19}},
    {Kinds::Field, "Company", "", {20, 368, 312, 22, 20}},
    {Kinds::Caption, "Label4", "Title", {20, 398, 100, 16, 21}},
    {Kinds::Field, "CompanyTitle", "", {20, 416, 312, 22, 22}},
    {Kinds::Caption, "Label5", "Phone", {20, 110, 100, 16, 6}},
    {Kinds::Field, "Phone1", "", {112, 128, 220, 22, 8}},
    {Kinds::Menu, "PhoneMenu1", "Cell|Home|Work", {20, 128, 80, 20, 7}},
    {Kinds::Caption, "Label6", "Phone", {20, 158, 100, 16, 9}},
    {Kinds::Field, "Phone2", "", {112, 176, 220, 22, 11}},
    {Kinds::Menu, "PhoneMenu2", "Cell|Home|Work", {20, 176, 80, 20, 10}},
    {Kinds::Caption, "Label7", "Fax", {20, 206, 100, 16, 12}},
    {Kinds::Field, "Fax", "", {112, 224, 220, 22, 14}},
    {Kinds::Menu, "FaxMenu", "Home|Work", {20, 224, 80, 20, 13}},
    {Kinds::Caption, "Label8", "Email", {20, 254, 100, 16, 15}},
    {Kinds::Field, "Email", "", {20, 272, 312, 22, 16}},
    {Kinds::Caption, "Label9", "Website", {20, 302, 100, 16, 17}},
    {Kinds::Field, "Website", "", {20, 320, 312, 22, 18}},
    {Kinds::Heading, "Label10", "vCard Contact", {20, 14, 205, 20, 0}},
    {Kinds::Rule, "Separator1", "", {20, 46, 648, 4, 1}},
    {Kinds::Cancel, "CancelBtn", "Cancel", {520, 450, 68, 20, 43}},
    {Kinds::OK, "OKBtn", "OK", {600, 450, 68, 20, 44}},
    {Kinds::Caption, "Label11", "Work Address", {356, 62, 100, 16, 23}},
    {Kinds::Field, "WorkAddress", "", {356, 80, 312, 22, 24}},
    {Kinds::Caption, "Label12", "City", {356, 110, 100, 16, 25}},
    {Kinds::Field, "WorkCity", "", {356, 128, 200, 22, 26}},
    {Kinds::Caption, "Label13", "State/District", {568, 110, 100, 16, 27}},
    {Kinds::Field, "WorkDistrict", "", {568, 128, 100, 22, 28}},
    {Kinds::Caption, "Label14", "ZIP", {356, 158, 100, 16, 29}},
    {Kinds::Field, "WorkZip", "", {356, 176, 100, 22, 30}},
    {Kinds::Caption, "Label15", "Country", {468, 158, 100, 16, 31}},
    {Kinds::Field, "WorkCountry", "", {468, 176, 200, 22, 32}},
    {Kinds::Caption, "Label16", "Home Address", {356, 206, 100, 16, 33}},
    {Kinds::Field, "HomeAddress", "", {356, 224, 312, 22, 34}},
    {Kinds::Caption, "Label17", "City", {356, 254, 100, 16, 35}},
    {Kinds::Field, "HomeCity", "", {356, 272, 200, 22, 36}},
    {Kinds::Caption, "Label18", "State/District", {568, 254, 100, 16, 37}},
    {Kinds::Field, "HomeDistrict", "", {568, 272, 100, 22, 38}},
    {Kinds::Caption, "Label19", "ZIP", {356, 302, 100, 16, 39}},
    {Kinds::Field, "HomeZip", "", {356, 320, 100, 22, 40}},
    {Kinds::Caption, "Label20", "Country", {468, 302, 100, 16, 41}},
    {Kinds::Field, "HomeCountry", "", {468, 320, 200, 22, 42}},
}};

// Ends each line of the card except the last, END:VCARD.
const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

BarcodeQRCodeContactWin* BarcodeQRCodeContactWin::Instance()
{
    return Platform::SingleWindow<BarcodeQRCodeContactWin>();
}

std::optional<BarcodeQRCodeContactWin::Snapshot> BarcodeQRCodeContactWin::State()
{
    return StoredState();
}

// Passing no value forgets the snapshot, and the next dialog then opens with its controls as
// CreateControls left them.
void BarcodeQRCodeContactWin::SetState(std::optional<Snapshot> state)
{
    StoredState() = std::move(state);
}

// Looks at whole code points, so a character stored as a surrogate pair is judged by its real
// code. "~" (126) passes and "é" (233) is refused. Only the first character counts; pasted text is
// left to FilterField.
bool BarcodeQRCodeContactWin::KeyDownCheck(const QString& key)
{
    const QList<uint> codes = key.toUcs4();
    return !codes.isEmpty() && codes.first() > 126;
}

// The card uses ";" to separate the parts of a name or an address, so an unescaped one would split
// a value: "A;B" becomes "A\;B". The replacement works on a copy, and the field keeps what was
// typed.
QString BarcodeQRCodeContactWin::Escape(const QString& text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char(';'), QStringLiteral("\\;"));
}

void BarcodeQRCodeContactWin::FilterField(DesktopTextField* field)
{
    const QString text = field->Text();
    const QString kept = StringParsing::FilterCharset(text, 32, 126);
    // Leaving early keeps the caret and selection of text that needs no change. It also ends the
    // recursion if SetText raises TextChanged again, because filtered text passes unchanged.
    if (kept == text) {
        return;
    }
    // The caret stays after what was kept of the text before it.
    const int caret =
        static_cast<int>(StringParsing::FilterCharset(text.left(field->cursorPosition()), 32, 126).size());
    // The caret was worked out before this call, as it needs the old text and position. With
    // "abéc" and the caret after "é", the text before it filters to "ab", so the caret lands at 2
    // in "abc".
    field->SetText(kept);
    field->setCursorPosition(caret);
}

// Walks kForm once and wires each control as it is made. The two window connections at the end do
// not depend on a row of the table.
void BarcodeQRCodeContactWin::CreateControls()
{
    ApplyFrame(*this, QStringLiteral("vCard Contact"), 688, 490);
    for (const Row& row : kForm) {
        const QString text = QString::fromLatin1(row.text);
        switch (row.kind) {
        case Kinds::Caption: AddLabel(*this, row.name, text, row.place, LabelStyles::Caption); break;
        case Kinds::Heading: AddLabel(*this, row.name, text, row.place, LabelStyles::Heading); break;
        case Kinds::Rule: AddSeparator(*this, row.name, row.place); break;
        case Kinds::Field:
        case Kinds::NameField: {
            auto* field = new KeyCheckedTextField;
            AddField(*this, field, row.name, row.place);
            // The key check stops a refused character before it appears; the TextChanged
            // connection below catches what arrives without typing, such as a paste.
            field->KeyDown = [](const QString& key) { return KeyDownCheck(key); };
            const bool names = row.kind == Kinds::NameField;
            connect(field, &DesktopTextField::TextChanged, this,
                    [this, field, names] { Field_TextChanged(field, names); });
            break;
        }
        // The helpers of QRContentForm make no menus, so the placing steps are repeated here.
        case Kinds::Menu: {
            auto* menu = new DesktopPopupMenu;
            menu->SetName(QString::fromLatin1(row.name));
            AddControl(menu);
            menu->SetBounds(row.place.left, row.place.top, row.place.width, row.place.height);
            menu->SetLocks(true, true, false, false);
            menu->SetTabIndex(row.place.tab);
            menu->AddRows(text.split(QLatin1Char('|')));
            // Starts on the first row so that a kind is chosen from the outset: "Cell" for the
            // telephones and "Home" for the fax. ContactCard writes the selected row without
            // checking that there is one.
            menu->SetSelectedRowIndex(0);
            break;
        }
        case Kinds::Cancel:
            connect(AddButton(*this, row.name, text, row.place, ButtonRoles::Cancel), &Platform::DesktopButton::Pressed,
                    this, [this] { CancelBtn_Pressed(); });
            break;
        case Kinds::OK:
            connect(AddButton(*this, row.name, text, row.place, ButtonRoles::Default),
                    &Platform::DesktopButton::Pressed, this, [this] { OKBtn_Pressed(); });
            break;
        }
    }
    connect(this, &DesktopWindow::Opening, this, [this] { Event_Opening(); });
    // Balances the ModalOpened call of Event_Opening; the two must stay paired.
    connect(this, &DesktopWindow::Closing, this, [] { Sparkle::ModalClosed(); });
}

// The answer is read after the dialog has closed but before it is deleted. It is the card after
// OK, and empty if no button set it.
QString BarcodeQRCodeContactWin::Prompt()
{
    return PromptModal(*this, [this] { return mVCard; });
}

void BarcodeQRCodeContactWin::Field_TextChanged(DesktopTextField* field, bool namesField)
{
    // Filters first, so that the test below sees the text that stays: a first name pasted as "é"
    // is emptied and leaves OK disabled.
    FilterField(field);
    if (namesField) {
        OKBtn()->SetEnabled(!FirstName()->Text().isEmpty() && !LastName()->Text().isEmpty());
    }
}

void BarcodeQRCodeContactWin::Event_Opening()
{
    Sparkle::ModalOpened();
    StateLoad();
}

// Controls without an entry in the snapshot keep their present state, and entries without a
// control are ignored, so a partial snapshot given to SetState works too.
void BarcodeQRCodeContactWin::StateLoad()
{
    if (const std::optional<Snapshot>& state = StoredState()) {
        for (std::int64_t i = 0; i < ControlCount(); ++i) {
            QObject* control = ControlAt(i);
            const auto entry = control ? state->constFind(control->objectName()) : state->cend();
            if (entry == state->cend()) {
                continue;
            }
            if (auto* field = dynamic_cast<DesktopTextField*>(control)) {
                field->SetText(*entry);
            } else if (auto* menu = dynamic_cast<DesktopPopupMenu*>(control)) {
                // Menus are remembered by row text and not by index, so a changed order of rows
                // would still restore the same kind.
                menu->SelectRowWithText(*entry);
            }
        }
    }
    // Runs last, so that the selection covers the restored first name; it runs without a snapshot
    // as well.
    SelectAllAndFocus(FirstName());
}

void BarcodeQRCodeContactWin::StateSave()
{
    // Replaces the old snapshot with an empty one, so no entry of an earlier closing survives.
    // Empty fields are saved too.
    Snapshot& state = StoredState().emplace();
    for (std::int64_t i = 0; i < ControlCount(); ++i) {
        QObject* control = ControlAt(i);
        if (auto* field = dynamic_cast<DesktopTextField*>(control)) {
            state.insert(field->Name(), field->Text());
        } else if (auto* menu = dynamic_cast<DesktopPopupMenu*>(control)) {
            state.insert(menu->Name(), menu->SelectedRowText());
        }
    }
}

// Returning false lets the window close. Saving here covers OK and Cancel alike, since both go
// through Close.
bool BarcodeQRCodeContactWin::CancelClosing(bool)
{
    StateSave();
    return false;
}

// Lines for empty fields are left out, apart from the name line, which is written in any case; OK
// is enabled only when both names are filled. Emptiness is tested on the field's text, and the
// values are escaped on the way into the card.
QString BarcodeQRCodeContactWin::ContactCard() const
{
    const auto filled = [](const DesktopTextField* field) { return !field->Text().isEmpty(); };
    const auto value = [](const DesktopTextField* field) { return Escape(field->Text()); };
    const auto kind = [](const DesktopPopupMenu* menu) { return AsciiUpper(menu->SelectedRowText()); };
    // Gives no line when all five parts are empty. Otherwise empty parts keep their separators,
    // because a part is known by its position: a work address with only the city "Oslo" gives
    // "ADR;WORK:;;;Oslo;;;".
    const auto address = [&](const QString& start, const std::array<const DesktopTextField*, 5>& parts) {
        if (std::none_of(parts.begin(), parts.end(), filled)) {
            return QString();
        }
        QStringList components;
        for (const DesktopTextField* part : parts) {
            components << value(part);
        }
        return start + components.join(QLatin1Char(';')) + kLineEnd;
    };

    QString card = QStringLiteral("BEGIN:VCARD") + kLineEnd;
    // The vCard name puts the family name first: Ann Smith becomes "N:Smith;Ann".
    card += QStringLiteral("N:") + value(LastName()) + QLatin1Char(';') + value(FirstName()) + kLineEnd;
    if (filled(Phone1())) {
        card += QStringLiteral("TEL;") + kind(PhoneMenu1()) + QLatin1Char(':') + value(Phone1()) + kLineEnd;
    }
    if (filled(Phone2())) {
        card += QStringLiteral("TEL;") + kind(PhoneMenu2()) + QLatin1Char(':') + value(Phone2()) + kLineEnd;
    }
    if (filled(Fax())) {
        // A fax is a telephone line with a second type after its kind, as in "TEL;HOME;FAX:"
        // followed by the number.
        card += QStringLiteral("TEL;") + kind(FaxMenu()) + QStringLiteral(";FAX:") + value(Fax()) + kLineEnd;
    }
    const std::array<std::pair<const char*, const DesktopTextField*>, 4> single = {{
        {"EMAIL:", Email()},
        {"URL:", Website()},
        {"ORG:", Company()},
        {"TITLE:", CompanyTitle()},
    }};
    for (const auto& [start, field] : single) {
        if (filled(field)) {
            card += QString::fromLatin1(start) + value(field) + kLineEnd;
        }
    }
    // The two semicolons after the colon leave the post office box and the extended address empty,
    // since the form has no fields for them. The street is therefore the third part.
    card +=
        address(QStringLiteral("ADR;WORK:;;"), {WorkAddress(), WorkCity(), WorkDistrict(), WorkZip(), WorkCountry()});
    card +=
        address(QStringLiteral("ADR;HOME:;;"), {HomeAddress(), HomeCity(), HomeDistrict(), HomeZip(), HomeCountry()});
    card += QStringLiteral("END:VCARD");
    return card;
}

void BarcodeQRCodeContactWin::OKBtn_Pressed()
{
    // Built while the fields still hold the user's input, and stored before Close so that Prompt
    // finds it.
    mVCard = ContactCard();
    Close();
}

void BarcodeQRCodeContactWin::CancelBtn_Pressed()
{
    // An empty text is how the caller learns of Cancel; the fields themselves are still remembered
    // by the closing.
    mVCard.clear();
    Close();
}

// Defines one accessor that looks the control up at each call by its own name, turned into a
// string. Renaming an accessor therefore means renaming its row in kForm too. The header uses the
// same macro name for its declarations and undefines it before this point.
#define TESSALY_CONTACT_ACCESSOR(Name, Kind) \
    Kind* BarcodeQRCodeContactWin::Name() const \
    { \
        return ControlByName<Kind>(*this, QStringLiteral(#Name)); \
    }
// The lists in the header pass only a name, so these three wrappers add the control type.
#define TESSALY_CONTACT_FIELD_ACCESSOR(Name) TESSALY_CONTACT_ACCESSOR(Name, Platform::DesktopTextField)
#define TESSALY_CONTACT_LABEL_ACCESSOR(Name) TESSALY_CONTACT_ACCESSOR(Name, Platform::DesktopLabel)
#define TESSALY_CONTACT_MENU_ACCESSOR(Name) TESSALY_CONTACT_ACCESSOR(Name, Platform::DesktopPopupMenu)
TESSALY_CONTACT_FIELDS(TESSALY_CONTACT_FIELD_ACCESSOR)
TESSALY_CONTACT_LABELS(TESSALY_CONTACT_LABEL_ACCESSOR)
TESSALY_CONTACT_MENUS(TESSALY_CONTACT_MENU_ACCESSOR)
TESSALY_CONTACT_ACCESSOR(Separator1, Platform::DesktopSeparator)
TESSALY_CONTACT_ACCESSOR(CancelBtn, Platform::DesktopButton)
TESSALY_CONTACT_ACCESSOR(OKBtn, Platform::DesktopButton)
