// Shut-down: closing work, quitting and requests to quit from outside.

#include "app/App.h"

#include "app/AppPrivate.h"
#include "app/SingleInstance.h"
#include "app/Updater.h"

#include "engine/OCRFonts.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QThread>

#include <utility>

using Platform::DesktopWindow;

void App::Event_Closing()
{
    if (mClosed) {
        return;
    }
    mClosed = true;
    if (mQuittingDuringStartup || !mOpened) {
        return;
    }
    // The preferences are saved and the fonts unloaded even when recording
    // the version history failed; that failure is reported afterwards.
    std::exception_ptr failure;
    try {
        UpdateVersionHistory();
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // A save that still fails is told before the changes go with the
    // application; on a quit signal nobody may be there to answer, and the
    // log has said it.
    if (const auto notice = Preferences::SaveAtQuit(); notice && !mQuitBySignal) {
        AppPrivate::ShowText(notice->message, notice->explanation);
    }
    Sparkle::Cleanup();
    OCRFonts::Unload();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            Event_UnhandledException(error);
        }
    }
}

void App::EndEventLoop(int exitCode)
{
    // Without a running loop there is nothing to end, and telling the
    // application to exit would make every later loop return at once.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode);
    }
}

void App::QuitApplication(int exitCode)
{
    // Quitting: the documents still waiting to open are not opened, and those
    // handed over before the quit and received while the windows close (a
    // window's prompt runs its own loop) wait for the outcome. A later launch
    // is not answered until the outcome is known: answered when a window
    // stays open, told that nothing was handed over when none does.
    const QPointer<SingleInstance> instance = mInstance;
    if (instance) instance->Hold();
    const auto release = qScopeGuard([instance] {
        if (instance) instance->Release();
    });
    mWaitingDocuments.clear();
    {
        const bool held = std::exchange(mHoldingDocuments, true);
        const auto release = qScopeGuard([this, held] { mHoldingDocuments = held; });
        // Windows that only hide when closed close for good.
        struct Quitting {
            Quitting() { DesktopWindow::SetApplicationQuitting(true); }
            ~Quitting() { DesktopWindow::SetApplicationQuitting(false); }
        } quitting;
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            window->Close();
        }
    }
    if (!DesktopWindow::Windows().empty()) {
        // A window stayed open: the application goes on.
        if (!mWaitingDocuments.empty()) PostWaitingDocuments();
        return;
    }
    if (instance) instance->Close();
    mWaitingDocuments.clear();
    mEnded = true;
    EndEventLoop(exitCode);
}

void App::Quit(int exitCode)
{
    QuitApplication(exitCode);
    EndEventLoop(exitCode);
    throw EndOfApplication(exitCode);
}

bool App::Event_QuitRequested()
{
    const std::vector<DesktopWindow*> windows = DesktopWindow::Windows();
    if (!windows.empty()) {
        const DesktopWindow::Types type = windows.front()->Type();
        if (type == DesktopWindow::Types::ModalDialog || type == DesktopWindow::Types::MovableModal) {
            return false;
        }
    }
    // A message box or file dialog waits for its answer first.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && qobject_cast<QDialog*>(modal)) {
        return false;
    }
    QuitApplication(0);
    return true;
}

void App::Event_QuitSignal()
{
    // Later launches held since the signal came are answered again once the
    // quit's outcome is known, unless it closed the instance or another
    // signal came meanwhile.
    const quint64 caught = SingleInstance::QuitSignalsCaught();
    const auto handled = qScopeGuard([this, caught] { SingleInstance::EndQuitSignalHold(mInstance.data(), caught); });
    // A message box or file dialog in front is answered with its cancel, so its
    // loop ends and the code that asked goes on as if the user had cancelled.
    QWidget* last = nullptr;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == last) {
            break;
        }
        last = modal;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else if (!qobject_cast<DesktopWindow*>(modal)) {
            modal->close();
        } else {
            break;
        }
    }
    // Every window is asked to close, the modal ones ending their loops; one that
    // refuses (work to keep) keeps the application running.
    mQuitBySignal = true;
    QuitApplication(0);
    mQuitBySignal = mEnded;
}
