/*
 * Windows built here are reused by kind: Shared finds or creates one, and CreateControls fills it
 * from the text the constructor kept.
 */
#include "app/StandInWindows.h"

#include "platform/forms/DesktopLabel.h"

#include <QHash>
#include <QPointer>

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
    // A destroyed window leaves its entry null, and a closed one may still exist; in both cases a
    // new window takes over the same entry.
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
    // Leaves 20 on each side: 20 + 440 + 20 is the content width of 480.
    label->SetBounds(20, 20, 440, 160);
    label->SetLocks(true, true, true, true);
    // The About box stays out of the Window menu's list.
    SetExcludedFromWindowMenu(mKind == QLatin1String("About"));
    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
}
