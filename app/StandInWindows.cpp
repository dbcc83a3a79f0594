#include "app/StandInWindows.h"

#include "editor/menus/MenuWelcome.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"

#include <QHash>
#include <QPointer>

using Platform::DesktopButton;
using Platform::DesktopLabel;

StandInWindow::StandInWindow(QString kind, QString title, QString text)
    : mKind(std::move(kind)), mText(std::move(text))
{
    SetTitle(title);
}

StandInWindow* StandInWindow::Shared(const QString& kind, const QString& title, const QString& text)
{
    static QHash<QString, QPointer<StandInWindow>> windows;
    QPointer<StandInWindow>& window = windows[kind];
    if (!window || window->IsClosed()) {
        window = DesktopWindow::Create<StandInWindow>(kind, title, text);
    }
    return window;
}

void StandInWindow::CreateControls()
{
    SetContentSize(480, 200);
    auto* label = new DesktopLabel;
    label->SetName(QStringLiteral("TextLabel"));
    label->SetText(mText);
    label->SetMultiline(true);
    AddControl(label);
    label->SetBounds(20, 20, 440, 160);
    label->SetLocks(true, true, true, true);
    // The About box stays out of the Window menu's list.
    SetExcludedFromWindowMenu(mKind == QLatin1String("About"));
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}

bool WelcomeStandIn::Prompt()
{
    QPointer<WelcomeStandIn> window = DesktopWindow::Create<WelcomeStandIn>();
    window->ShowModal();
    const bool agreed = window && window->UserAgreed();
    if (window) {
        window->deleteLater();
    }
    return agreed;
}

void WelcomeStandIn::CreateControls()
{
    SetTitle(QStringLiteral("Welcome to Tessaly"));
    SetContentSize(480, 220);
    SetResizeable(false);
    SetDefaultLocation(Locations::MainScreen);
    // Its own bar, File with Quit only: nothing else can be done before the agreement.
    SetMenuBar(MainMenu::MenuWelcome::Instance());
    auto* label = new DesktopLabel;
    label->SetName(QStringLiteral("DescriptionLabel"));
    label->SetText(QStringLiteral("To use Tessaly, please agree to the terms of the license agreement."));
    label->SetMultiline(true);
    AddControl(label);
    label->SetBounds(20, 20, 440, 120);

    auto* quit = new DesktopButton;
    quit->SetName(QStringLiteral("QuitButton"));
    quit->SetCaption(QStringLiteral("Quit"));
    quit->SetCancel(true);
    AddControl(quit);
    quit->SetBounds(280, 180, 80, 24);

    auto* agree = new DesktopButton;
    agree->SetName(QStringLiteral("ContinueButton"));
    agree->SetCaption(QStringLiteral("Continue"));
    agree->SetDefault(true);
    AddControl(agree);
    agree->SetBounds(380, 180, 80, 24);

    connect(agree, &DesktopButton::Pressed, this, [this] {
        mUserAgreed = true;
        Close();
    });
    connect(quit, &DesktopButton::Pressed, this, [this] { Close(); });
}
