/*
 * Asks for a telephone number in a small dialog made of the shared QRContentForm parts.
 * CreateControls lays out the controls and hands the field and both buttons to the base class
 * through BindField. On acceptance, Accepting turns the field's text into the bare number.
 */
#include "editors/twod/qrcontent/BarcodeQRCodeTelephoneWin.h"

#include "editors/twod/qrcontent/QRContentForm.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/SingleWindow.h"

using namespace QRContentForm;
using Platform::ControlByName;

namespace {

// Compared without regard to ASCII letter case, and its length is the number of characters cut
// off.
const QString kPrefix = QStringLiteral("tel:");

} // namespace

void BarcodeQRCodeTelephoneWin::CreateControls()
{
    ApplyFrame(*this, QStringLiteral("Telephone #"), 300, 172);
    AddLabel(*this, "Label1", QStringLiteral("Phone"), {20, 62, 100, 16, 2}, LabelStyles::Caption);
    Platform::DesktopTextField* field =
        AddField(*this, new Platform::DesktopTextField, "PhoneField", {20, 80, 260, 22, 3});
    AddLabel(*this, "Label10", QStringLiteral("Telephone #"), {20, 14, 205, 20, 0}, LabelStyles::Heading);
    AddSeparator(*this, "Separator1", {20, 46, 260, 4, 1});
    Platform::DesktopButton* cancel =
        AddButton(*this, "CancelBtn", QStringLiteral("Cancel"), {132, 132, 68, 20, 5}, ButtonRoles::Cancel);
    Platform::DesktopButton* ok =
        AddButton(*this, "OKBtn", QStringLiteral("OK"), {212, 132, 68, 20, 6}, ButtonRoles::Default);
    AddLabel(*this, "Label11", QStringLiteral("Example: +12125551212"), {20, 104, 260, 16, 4}, LabelStyles::Example);

    // Comes last, because the field and both buttons must exist by now.
    BindField(field->Name(), ok, cancel);
}

// Gives a text in every case, even an empty one, so it never refuses the input. "TEL:+1212" with a
// line break at its end becomes "+1212".
std::optional<QString> BarcodeQRCodeTelephoneWin::Accepting(const QString& text)
{
    QString phone = text;
    // The number itself is neither trimmed nor checked; a dial link carries
    // no line breaks (a pasted one stays in the field).
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(u'\u0085'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator)}) {
        phone.remove(lineBreak);
    }
    // Tested after the line breaks are gone, so one in front of or inside the prefix does not hide
    // it. Only one prefix is cut: "tel:tel:5" becomes "tel:5". A space before the prefix keeps it
    // in place.
    if (StartsWithIgnoringAsciiCase(phone, kPrefix)) {
        phone = phone.mid(kPrefix.size());
    }
    return phone;
}

// This and the accessors below find their control by the name given in CreateControls, so both
// places must change together.
Platform::DesktopLabel* BarcodeQRCodeTelephoneWin::Label1() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label1"));
}

Platform::DesktopTextField* BarcodeQRCodeTelephoneWin::PhoneField() const
{
    return ControlByName<Platform::DesktopTextField>(*this, QStringLiteral("PhoneField"));
}

Platform::DesktopLabel* BarcodeQRCodeTelephoneWin::Label10() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label10"));
}

Platform::DesktopSeparator* BarcodeQRCodeTelephoneWin::Separator1() const
{
    return ControlByName<Platform::DesktopSeparator>(*this, QStringLiteral("Separator1"));
}

Platform::DesktopButton* BarcodeQRCodeTelephoneWin::CancelBtn() const
{
    return ControlByName<Platform::DesktopButton>(*this, QStringLiteral("CancelBtn"));
}

Platform::DesktopButton* BarcodeQRCodeTelephoneWin::OKBtn() const
{
    return ControlByName<Platform::DesktopButton>(*this, QStringLiteral("OKBtn"));
}

Platform::DesktopLabel* BarcodeQRCodeTelephoneWin::Label11() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label11"));
}
