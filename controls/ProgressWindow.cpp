#include "controls/ProgressWindow.h"

#include "platform/Sparkle.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/WindowFrame.h"

#include <QEvent>
#include <QMetaObject>

#include <cmath>

namespace ProgressWindow {

using namespace Platform;

ProgressWindow::ProgressWindow(std::int64_t maximum, bool cancelable, const QString& title)
    : mCancelable(cancelable), mMaximum(maximum), mTitle(title)
{
    // Its owner polls it after it has closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void ProgressWindow::CreateControls()
{
    Platform::WindowFrame(Types::Sheet, QStringLiteral("Progress"))
        .Limits(QSize(320, 92), Platform::kAnyMaximumSize)
        .Content(QSize(320, 92))
        .ApplyTo(*this);

    auto* bar = new DesktopProgressBar;
    bar->SetName(QStringLiteral("Bar"));
    bar->SetBounds(20, 20, 280, 20);
    bar->SetLocks(true, true, true, false);
    bar->SetMaximumValue(100);
    bar->SetValue(0);
    bar->SetTabIndex(0);
    AddControl(bar);

    auto* cancel = new DesktopButton;
    cancel->SetName(QStringLiteral("CancelButton"));
    cancel->SetBounds(232, 52, 68, 20);
    cancel->SetCaption(QStringLiteral("Cancel"));
    cancel->SetCancel(true);
    cancel->SetLocks(false, false, true, true);
    cancel->SetTabIndex(1);
    AddControl(cancel);
    connect(
        cancel, &DesktopButton::Pressed, this, [this] { Close(); }, Qt::DirectConnection);

    // Its words stand inside it too, beside Cancel: a window without a frame
    // shows no title.
    DesktopLabel* words = nullptr;
    if (!mTitle.isEmpty()) {
        words = new DesktopLabel;
        words->SetName(QStringLiteral("Words"));
        words->SetBounds(20, 52, 204, 20);
        words->SetLocks(true, false, true, true);
        words->SetText(mTitle);
        words->SetSelectable(false);
        AddControl(words);
    }

    connect(
        this, &DesktopWindow::Opening, this, [] { Sparkle::ModalOpened(); }, Qt::DirectConnection);
    // It shows no menu bar, and the window it stands over takes no keys while
    // it is open: the quit key of the application's bar acts here, as File >
    // Quit does, and that window made active hands the keys on to this one.
    connect(
        this, &DesktopWindow::Opening, this,
        [this] {
            if (DesktopMenuBar* bar = DesktopMenuBar::ApplicationMenuBar()) {
                if (MenuItem* quit = bar->Lookup(QStringLiteral("FileQuit"))) addAction(quit->Action());
            }
            if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
                over && windowModality() != Qt::NonModal) {
                over->installEventFilter(this);
            }
        },
        Qt::DirectConnection);
    connect(this, &DesktopWindow::Closing, this, &ProgressWindow::WindowClosing, Qt::DirectConnection);

    SetMaximumValue(mMaximum);
    if (!mCancelable) {
        delete cancel;
        const DesktopControl* last = words ? static_cast<DesktopControl*>(words) : bar;
        const std::int64_t height = last->Top() + last->Height() + bar->Top();
        SetHeight(height);
        SetMinimumSize(MinimumWidth(), height);
    }
    if (!mTitle.isEmpty()) {
        SetTitle(mTitle);
    }
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Without a window manager that keeps the keys with a modal window, the
    // window under it can be made active, and Qt gives a blocked window no
    // keys: the keys come here instead.
    if (event->type() == QEvent::WindowActivate && parentWidget() && watched == parentWidget()->window()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (isVisible() && Bar()) activateWindow();
            },
            Qt::QueuedConnection);
    }
    return DesktopWindow::eventFilter(watched, event);
}

void ProgressWindow::WindowClosing()
{
    if (QWidget* over = parentWidget() ? parentWidget()->window() : nullptr) over->removeEventFilter(this);
    Sparkle::ModalClosed();
    // A closed progress window holds no controls.
    delete Bar();
    delete CancelButton();
    delete Words();
}

DesktopProgressBar* ProgressWindow::Bar() const
{
    return Control<DesktopProgressBar>(QStringLiteral("Bar"));
}

DesktopButton* ProgressWindow::CancelButton() const
{
    return Control<DesktopButton>(QStringLiteral("CancelButton"));
}

DesktopLabel* ProgressWindow::Words() const
{
    return Control<DesktopLabel>(QStringLiteral("Words"));
}

std::int64_t ProgressWindow::MaximumValue() const
{
    const DesktopProgressBar* bar = Bar();
    return bar ? static_cast<std::int64_t>(bar->MaximumValue()) : 0;
}

void ProgressWindow::SetMaximumValue(std::int64_t v)
{
    if (DesktopProgressBar* bar = Bar()) {
        bar->SetMaximumValue(static_cast<double>(v));
        bar->SetIndeterminate(bar->MaximumValue() <= 0);
    }
}

std::int64_t ProgressWindow::Value() const
{
    const DesktopProgressBar* bar = Bar();
    return bar ? static_cast<std::int64_t>(std::trunc(bar->Value())) : 0;
}

void ProgressWindow::SetValue(std::int64_t v)
{
    if (DesktopProgressBar* bar = Bar()) {
        bar->SetValue(static_cast<double>(v));
    }
}

bool ProgressWindow::Canceled() const
{
    return !Bar() && !CancelButton();
}

} // namespace ProgressWindow
