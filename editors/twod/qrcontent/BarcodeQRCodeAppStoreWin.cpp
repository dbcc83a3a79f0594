/*
 * Asks for the web address of an App Store app and hands it back as content for a QR Code.
 * CreateControls lays out three written steps, a button that opens the link page and the URL
 * field, then binds the field to OK and Cancel. Accepting judges the entered text: a wrong scheme,
 * a double quote or a line break is refused, while a missing store domain only raises a question.
 * That domain comes from the preferences or a built-in default. The accessors look controls up by
 * the names given at creation, so the two must agree.
 */
#include "editors/twod/qrcontent/BarcodeQRCodeAppStoreWin.h"

#include "editor/menus/MenuCommands.h"
#include "editors/twod/qrcontent/QRContentForm.h"
#include "platform/Errors.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SingleWindow.h"
#include "settings/Preferences.h"

using namespace QRContentForm;
using Platform::ControlByName;
using Platform::MessageDialogButton;
using Platform::MessageDialogRequest;

namespace {

const QString kTitle = QStringLiteral("App Store QR Code");

// Shows one message box under the dialog's common title. Without offerContinue the box keeps the
// request's default buttons and the callers ignore the answer; only the question about the domain
// uses it.
MessageDialogButton Ask(const QString& message, const QString& explanation, bool offerContinue)
{
    MessageDialogRequest request;
    request.Title = kTitle;
    request.Message = message;
    request.Explanation = explanation;
    if (offerContinue) {
        request.ActionCaption = QStringLiteral("Continue");
        request.CancelCaption = QStringLiteral("Cancel");
        request.CancelVisible = true;
    }
    // A box of its own, modal over the whole application.
    return Platform::Dialogs::Current().ShowMessage(request, nullptr);
}

} // namespace

// Reads the preference at each call, so a changed setting counts from the next check on. No store,
// an empty entry or a failed read all lead to the default.
QString BarcodeQRCodeAppStoreWin::AppStoreDomain()
{
    QString domain;
    try {
        if (auto store = Preferences::Prefs()) {
            domain = store->StringValue(AppStoreDomainKey);
        }
    } catch (const Platform::RuntimeException&) {
        // Only the platform's runtime exception is handled here; any other type passes on to the
        // caller.
        domain.clear();
    }
    return domain.isEmpty() ? DefaultAppStoreDomain : domain;
}

// The last number in each place runs from 0 to 10 down the window, although the calls come in
// another order: the "URL" caption has 6, its field 7 and the example 8. A control added between
// them shifts the numbers after it.
void BarcodeQRCodeAppStoreWin::CreateControls()
{
    ApplyFrame(*this, QStringLiteral("App Store"), 540, 308);
    AddLabel(*this, "Label10", QStringLiteral("App Store"), {20, 14, 205, 20, 0}, LabelStyles::Heading);
    AddSeparator(*this, "Separator1", {20, 46, 500, 4, 1});
    Platform::DesktopButton* cancel =
        AddButton(*this, "CancelBtn", QStringLiteral("Cancel"), {372, 268, 68, 20, 9}, ButtonRoles::Cancel);
    Platform::DesktopButton* ok =
        AddButton(*this, "OKBtn", QStringLiteral("OK"), {452, 268, 68, 20, 10}, ButtonRoles::Default);
    AddLabel(*this, "Label1", QStringLiteral("Step 1: Use the iTunes Link Maker website to locate the desired app."),
             {20, 62, 500, 20, 2}, LabelStyles::Text);
    Platform::DesktopButton* linkMaker = AddButton(*this, "PushButton1", QStringLiteral("Open iTunes Link Maker"),
                                                   {179, 94, 183, 20, 3}, ButtonRoles::Plain);
    AddLabel(*this, "Label2", QStringLiteral("Step 2: Control-click the link to the app and choose to copy the link."),
             {20, 126, 500, 20, 4}, LabelStyles::Text);
    AddLabel(*this, "Label3", QStringLiteral("Step 3: Paste the URL into the field below."), {20, 158, 500, 20, 5},
             LabelStyles::Text);
    Platform::DesktopTextField* field =
        AddField(*this, new Platform::DesktopTextField, "URLField", {20, 208, 500, 22, 7});
    AddLabel(*this, "Label11", QStringLiteral("Example: https://apps.apple.com/us/app/example-notes/id1234567890"),
             {20, 232, 500, 16, 8}, LabelStyles::Example);
    AddLabel(*this, "Label4", QStringLiteral("URL"), {20, 190, 100, 16, 6}, LabelStyles::Caption);

    // With this window as the context object, Qt drops the connection when the window is
    // destroyed.
    connect(linkMaker, &Platform::DesktopButton::Pressed, this, [this] { PushButton1_Pressed(); });
    // Comes last because it needs the field's name and both buttons.
    BindField(field->Name(), ok, cancel);
}

// Returns the text to take over, or nothing to refuse it. The checks that refuse come first, so
// the question about the domain is put only for a text that has passed them.
std::optional<QString> BarcodeQRCodeAppStoreWin::Accepting(const QString& text)
{
    // Nothing is trimmed; letter case is ignored for the scheme and the domain.
    if (!StartsWithIgnoringAsciiCase(text, QStringLiteral("https://")) &&
        !StartsWithIgnoringAsciiCase(text, QStringLiteral("http://"))) {
        Ask(QStringLiteral("Invalid URL"),
            QStringLiteral("Please enter a valid URL beginning with \"https://\" or \"http://\"."), false);
        return std::nullopt;
    }
    // Such a character is refused rather than removed, so the address is never altered behind the
    // user's back.
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        Ask(QStringLiteral("Invalid URL"), QStringLiteral("Please check the URL and try again."), false);
        return std::nullopt;
    }
    // Other addresses can be meant as well, so a missing domain leaves the decision to the user.
    if (!ContainsIgnoringAsciiCase(text, AppStoreDomain())) {
        const MessageDialogButton answer = Ask(QStringLiteral("URL may be invalid"),
                                               QStringLiteral("The specified URL does not appear to be a link to an "
                                                              "App Store app. Are you sure you want to continue?"),
                                               true);
        // Only Cancel refuses; any other answer lets the text through.
        if (answer == MessageDialogButton::Cancel) {
            return std::nullopt;
        }
    }
    return text;
}

// Opens the link page in step 1 of the dialog; the URL field is not touched.
void BarcodeQRCodeAppStoreWin::PushButton1_Pressed()
{
    // The page is the web site's: without a site, nothing is opened.
    if (!MainMenu::WebSiteIsConfigured()) {
        Ask(QStringLiteral("No web site address is configured."),
            QStringLiteral("The iTunes Link Maker page opens from the Tessaly web site, whose address is not set."),
            false);
        return;
    }
    // Reached only with a configured site; the constant names the page within it.
    MainMenu::GotoCheckedTessalyURL(LinkMakerPath);
}

// Finds the heading by name, so there is nothing to find before CreateControls has run. The
// accessors below work the same way, each with the type its control was created as.
Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label10() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label10"));
}

Platform::DesktopSeparator* BarcodeQRCodeAppStoreWin::Separator1() const
{
    return ControlByName<Platform::DesktopSeparator>(*this, QStringLiteral("Separator1"));
}

Platform::DesktopButton* BarcodeQRCodeAppStoreWin::CancelBtn() const
{
    return ControlByName<Platform::DesktopButton>(*this, QStringLiteral("CancelBtn"));
}

Platform::DesktopButton* BarcodeQRCodeAppStoreWin::OKBtn() const
{
    return ControlByName<Platform::DesktopButton>(*this, QStringLiteral("OKBtn"));
}

Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label1() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label1"));
}

// This is the button whose press leads to PushButton1_Pressed.
Platform::DesktopButton* BarcodeQRCodeAppStoreWin::PushButton1() const
{
    return ControlByName<Platform::DesktopButton>(*this, QStringLiteral("PushButton1"));
}

Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label2() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label2"));
}

Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label3() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label3"));
}

// The field whose name CreateControls hands to BindField.
Platform::DesktopTextField* BarcodeQRCodeAppStoreWin::URLField() const
{
    return ControlByName<Platform::DesktopTextField>(*this, QStringLiteral("URLField"));
}

// The example address under the field, a label of its own that Accepting does not read.
Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label11() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label11"));
}

Platform::DesktopLabel* BarcodeQRCodeAppStoreWin::Label4() const
{
    return ControlByName<Platform::DesktopLabel>(*this, QStringLiteral("Label4"));
}
