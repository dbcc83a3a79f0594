/*
 * Builds the subscription sheet and runs the request from the Subscribe button's handler. The
 * handler tests the address, asks for the request's URL, swaps the field for the progress wheel
 * and calls Newsletter::Send, which blocks in an event loop of its own. While that loop runs,
 * mSending turns away a second press and makes CancelClosing hold the window open. Controls are
 * looked up by name, so the accessors work only once CreateControls has added them.
 */
#include "app/windows/SubscribeWin.h"

#include "app/App.h"
#include "app/ProjectResources.h"
#include "app/WebSite.h"
#include "app/windows/AboutLayout.h"
#include "app/windows/FormRows.h"
#include "app/windows/NewsletterRequest.h"
#include "platform/MessageText.h"
#include "platform/Sparkle.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopProgressWheel.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/WindowFrame.h"

#include <QPainter>
#include <QPointer>

using Platform::ColorGroup;
using Platform::DesktopButton;
using Platform::DesktopCanvas;
using Platform::DesktopLabel;
using Platform::DesktopProgressWheel;
using Platform::DesktopTextField;
using StartupWindows::ButtonRow;
using StartupWindows::LabelRow;
using StartupWindows::Required;
using Align = Platform::DesktopLabel::TextAlignments;

namespace {

constexpr LabelRow kInvitation{
    "StaticText1",
    "Subscribe to the free Tessaly email newsletter for barcoding news and updates — unsubscribe anytime.",
    20,
    51,
    400,
    45,
    0,
    false,
    Align::Default,
    true,
    false,
    1};
constexpr LabelRow kEmailLabel{"EmailTxt", "Email:", 84, 98, 60, 20, 0, false, Align::Default, false, false, 3};
// The last number is the tab index. Over the whole window these run from 0 for this logo to 7 for
// Subscribe, whatever order CreateControls makes the controls in.
constexpr StartupWindows::CanvasRow kLogo{"Canvas1", 106, 20, 228, 19, 0};

// Subscribe ends at 333 + 87 = 420, which leaves 20 of the 440 wide content, the margin the
// privacy button has on the left. No Thanks ends at 229 + 92 = 321, 12 short of Subscribe, so a
// wider button means moving its neighbour.
constexpr ButtonRow kSubscribe{"SubscribeBtn", "Subscribe", 333, 139, 87, 20, true, true, false, false, 7};
constexpr ButtonRow kCancel{"CancelBtn", "No Thanks", 229, 139, 92, 20, true, true, false, false, 6};
constexpr ButtonRow kPrivacy{"PrivacyBtn", "View Privacy Policy", 20, 139, 146, 20, true, true, false, false, 5};

} // namespace

SubscribeWin* SubscribeWin::Instance()
{
    return Platform::SingleWindow<SubscribeWin>();
}

void SubscribeWin::CreateControls()
{
    SetBackgroundColor(ColorGroup());
    Platform::WindowFrame(Types::Sheet, QStringLiteral("Subscribe"))
        .Buttons(Platform::WindowFrame::Close)
        .Content(QSize(440, 179))
        .ApplyTo(*this);

    const ColorGroup black = ColorGroup::LightOr(QColor(0, 0, 0), QPalette::WindowText);
    StartupWindows::AddLabel(*this, kInvitation, black);

    DesktopButton* subscribe = StartupWindows::AddButton(*this, kSubscribe);
    // The field starts empty, so the button starts disabled; EmailFld_TextChanged decides from the
    // first edit on.
    subscribe->SetEnabled(false);
    subscribe->SetDefault(true);
    connect(subscribe, &DesktopButton::Pressed, this, [this] { SubscribeBtn_Pressed(); });
    DesktopButton* cancel = StartupWindows::AddButton(*this, kCancel);
    cancel->SetCancel(true);
    connect(cancel, &DesktopButton::Pressed, this, [this] { Close(); });

    StartupWindows::AddLabel(*this, kEmailLabel, black);

    // FormRows has no row for a text field or a wheel, so both are set up by hand in the same
    // order: name, add, bounds, locks, tab index.
    auto* field = new DesktopTextField;
    field->SetName(QStringLiteral("EmailFld"));
    AddControl(field);
    field->SetBackgroundColor(ColorGroup::LightOr(QColor(255, 255, 255), QPalette::Base));
    field->SetTextColor(ColorGroup::LightOr(QColor(0, 0, 0), QPalette::Text));
    field->SetBounds(156, 97, 200, 22);
    field->SetLocks(true, true, false, false);
    field->SetTabIndex(4);
    field->SetHasBorder(true);
    connect(field, &DesktopTextField::TextChanged, this, [this] { EmailFld_TextChanged(); });

    auto* wheel = new DesktopProgressWheel;
    wheel->SetName(QStringLiteral("ProgressWheel1"));
    AddControl(wheel);
    // The wheel's centre is at 204 + 16 = 220 across, half of 440, and 92 + 16 = 108 down, level
    // with the field's centre at 97 + 11. It lies over the field, so one is hidden when the other
    // is shown.
    wheel->SetBounds(204, 92, 32, 32);
    wheel->SetLocks(true, true, false, false);
    wheel->SetTabIndex(2);
    wheel->SetVisible(false);

    // The logo, fitted whole into its strip and centred.
    StartupWindows::PaintedCanvas* logo = StartupWindows::AddPaintedCanvas(*this, kLogo);
    logo->PaintWith = [](QPainter& painter, const QSizeF& size) {
        const QImage picture = ProjectResources::logohorizontalblue();
        // Without a picture there is no size to fit, and the strip stays blank.
        if (picture.isNull()) {
            return;
        }
        const QSizeF own = picture.deviceIndependentSize();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(AboutLayout::FitIcon(size.width(), size.height(), own.width(), own.height()), picture);
    };

    DesktopButton* privacy = StartupWindows::AddButton(*this, kPrivacy);
    connect(privacy, &DesktopButton::Pressed, this, [this] { PrivacyBtn_Pressed(); });

    // ModalOpened and ModalClosed are called as a pair, one on Opening and one on Closing; keep
    // both connections together.
    connect(this, &DesktopWindow::Opening, this, [this] { Event_Opening(); });
    connect(this, &DesktopWindow::Closing, this, [] { Sparkle::ModalClosed(); });
}

void SubscribeWin::Event_Opening()
{
    Sparkle::ModalOpened();
    // Beside the sheet the application's Quit stays at work, with its key.
    if (Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar()) {
        // Adding the action to this window lets its shortcut work here. The window does not take
        // ownership of it.
        if (Platform::MenuItem* quit = bar->Lookup(QStringLiteral("FileQuit"))) addAction(quit->Action());
    }
    EmailFld()->SetFocus();
}

void SubscribeWin::EmailFld_TextChanged()
{
    // Only emptiness counts here: "abc" enables the button and is refused when it is pressed.
    SubscribeBtn()->SetEnabled(!EmailFld()->Text().isEmpty());
}

void SubscribeWin::PrivacyBtn_Pressed()
{
    // Without an application object the button does nothing.
    if (App* app = App::Instance()) {
        app->GotoTessalyURL(QStringLiteral("subscribe/privacy"));
    }
}

void SubscribeWin::SubscribeBtn_Pressed()
{
    // Send runs an event loop inside this handler, so a second call could arrive before the first
    // has returned. The test for an empty field covers a call made while the button is disabled.
    if (mSending || EmailFld()->Text().isEmpty()) {
        return;
    }
    if (!Newsletter::AddressAccepted(EmailFld()->Text())) {
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Invalid email address");
        request.Explanation = QStringLiteral("Please check the email address and try again.");
        request.Icon = Platform::MessageDialogRequest::IconTypes::None;
        Platform::Dialogs::Current().ShowMessage(request, this);
        // The sheet stays open with the typed text in place, ready to be corrected.
        return;
    }
    // A base that is not https, or no site configured, makes no request at all.
    const std::optional<QUrl> address = Newsletter::SubscriptionAddress(WebSite::BaseAddress(), EmailFld()->Text());
    if (!address) {
        Platform::MessageDialogRequest request;
        request.Message = QStringLiteral("Your address was not sent.");
        request.Explanation = QStringLiteral("No newsletter address is configured (the web site setting is %1), so "
                                             "nothing was sent and you are not subscribed.")
                                  .arg(Platform::QuotedInMessage(WebSite::BaseAddress()));
        request.Icon = Platform::MessageDialogRequest::IconTypes::Caution;
        // The window may be closed or deleted while the message is up. The QPointer turns null on
        // deletion, and IsClosed covers a window that is closed but still exists.
        QPointer<SubscribeWin> self(this);
        Platform::Dialogs::Current().ShowMessage(request, this);
        if (self && !self->IsClosed()) self->Close();
        return;
    }
    // Must be set before Send starts its loop, because CancelClosing reads it while the loop runs.
    mSending = true;
    EmailTxt()->SetVisible(false);
    EmailFld()->SetVisible(false);
    ProgressWheel1()->SetVisible(true);
    QPointer<SubscribeWin> self(this);
    // Closed by a quit while the request runs, the window must not be deleted
    // inside the request's event loop, under this handler.
    setAttribute(Qt::WA_DeleteOnClose, false);
    Newsletter::Send(*address, mRequestTimeLimit);
    // From here on members are reached through the guarded pointer alone, since the window may
    // have been destroyed during the wait.
    if (!self) {
        return;
    }
    // Must come before Close() below: with the flag still set, CancelClosing would refuse and the
    // window would stay open showing the wheel.
    self->mSending = false;
    // Restored before Close(), so that an ordinary close deletes the window again.
    self->setAttribute(Qt::WA_DeleteOnClose, true);
    if (self->IsClosed()) {
        // This window was closed while deletion on close was switched off, so it has to be deleted
        // here. deleteLater waits until control is back in the event loop, after this handler has
        // ended.
        self->deleteLater();
    } else {
        self->Close();
    }
}

bool SubscribeWin::CancelClosing(bool appQuitting)
{
    // True refuses the close. A quit gets false even in mid-request, which is why
    // SubscribeBtn_Pressed must expect a closed window after Send.
    return mSending && !appQuitting;
}

DesktopLabel* SubscribeWin::StaticText1() const
{
    // This and the accessors below search on every call and throw instead of returning null, so
    // callers use the result without a test.
    return Required<DesktopLabel>(*this, QStringLiteral("StaticText1"));
}

DesktopButton* SubscribeWin::SubscribeBtn() const
{
    return Required<DesktopButton>(*this, QStringLiteral("SubscribeBtn"));
}

DesktopButton* SubscribeWin::CancelBtn() const
{
    return Required<DesktopButton>(*this, QStringLiteral("CancelBtn"));
}

DesktopLabel* SubscribeWin::EmailTxt() const
{
    return Required<DesktopLabel>(*this, QStringLiteral("EmailTxt"));
}

DesktopTextField* SubscribeWin::EmailFld() const
{
    return Required<DesktopTextField>(*this, QStringLiteral("EmailFld"));
}

DesktopProgressWheel* SubscribeWin::ProgressWheel1() const
{
    return Required<DesktopProgressWheel>(*this, QStringLiteral("ProgressWheel1"));
}

DesktopCanvas* SubscribeWin::Canvas1() const
{
    // The logo is made as a PaintedCanvas; the cast to its base class DesktopCanvas succeeds.
    return Required<DesktopCanvas>(*this, QStringLiteral("Canvas1"));
}

DesktopButton* SubscribeWin::PrivacyBtn() const
{
    return Required<DesktopButton>(*this, QStringLiteral("PrivacyBtn"));
}
