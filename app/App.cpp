// The application object: its construction, the window providers it starts
// with, and its release.

#include "app/App.h"

#include "app/AboutWindow.h"
#include "app/ProjectResources.h"
#include "app/SingleInstance.h"
#include "app/Updater.h"
#include "app/WebSite.h"
#include "app/reference/EANPrefixes.h"
#include "app/reference/ISBNCheckDigitWin.h"
#include "app/reference/PostScriptNamesWindow.h"
#include "app/windows/SubscribeWin.h"
#include "app/windows/WelcomeWindow.h"
#include "app/windows/WhatsNewMajorWindow.h"
#include "app/windows/WhatsNewMinorWindow.h"

#include "catalogue/EditorTable.h"
#include "catalogue/Initialize.h"
#include "catalogue/Symbology.h"
#include "editor/NewBarcodeWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuCommands.h"
#include "editor/menus/MenuWelcome.h"
#include "guide/GuidePictures.h"
#include "guide/SymbologyGuideWindow.h"
#include "output/BarcodeOutput.h"
#include "output/forms/Printing.h"
#include "output/forms/WindowDialogs.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "preferences/SettingsWindow.h"
#include "preview3d/Scene.h"

#include "settings/Preferences.h"

#include <QGuiApplication>
#include <QThread>
#include <algorithm>

using Platform::DesktopWindow;

namespace {

App* sApp = nullptr;

} // namespace

App::App()
{
    InstallMenuBar();
    sApp = this;
    MainMenu::SetWebLinkBaseSource([] { return WebSite::LinkBase(); });
    InstallOutputHooks();
    InstallDefaultWindows();
    // Controls below the application shell (the camera page) join the list through the platform.
    Platform::SetApplicationActivationList([this](ApplicationActivationHandler* h) { AddActivationHandler(h); },
                                           [this](ApplicationActivationHandler* h) { RemoveActivationHandler(h); });
    Platform::SetApplicationMenuBarSelectedHandler([this] {
        try {
            Event_MenuBarSelected();
        } catch (const std::exception& error) {
            Event_UnhandledException(error);
        }
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        mQuitOnLastWindowClosed = gui->quitOnLastWindowClosed();
        gui->setQuitOnLastWindowClosed(false);
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Event_Activated();
            } else if (state == Qt::ApplicationInactive) {
                Event_Deactivated();
            }
        });
        // Closing the last window shown quits (LastWindowGone): later
        // launches wait from the moment it is asked to close until the
        // outcome is known, as they do while a quit closes the windows. A
        // window that hides itself instead of closing is gone as well.
        DesktopWindow::SetCloseObserver(
            {[this](DesktopWindow* window) { mLastWindowHolds.push_back(HoldForLastWindow(window)); },
             [this](DesktopWindow* window, bool closed) {
                 QPointer<SingleInstance> held;
                 if (!mLastWindowHolds.empty()) {
                     held = mLastWindowHolds.back();
                     mLastWindowHolds.pop_back();
                 }
                 const bool gone = closed || !window || !window->isVisible();
                 // Once the close is over (a window cannot be closed again
                 // within its own close), where an event loop runs for the quit to end.
                 if (gone) {
                     QMetaObject::invokeMethod(
                         this,
                         [this] {
                             if (QThread::currentThread()->loopLevel() > 0) LastWindowGone();
                         },
                         Qt::QueuedConnection);
                 }
                 if (!held) return;
                 if (!gone) {
                     held->Release();
                     return;
                 }
                 // The hold ends after the quit the close called for, doing
                 // nothing once the quit closed the instance.
                 QMetaObject::invokeMethod(
                     held.data(),
                     [held] {
                         if (held) held->Release();
                     },
                     Qt::QueuedConnection);
             }});
        // Windows other than the application's own (a message box) close as
        // the last one shown too.
        connect(gui, &QGuiApplication::lastWindowClosed, this, [this] { LastWindowGone(); });
    }
}

App::~App()
{
    Platform::SetApplicationMenuBarSelectedHandler({});
    if (sApp == this) {
        Platform::SetApplicationActivationList({}, {});
        DesktopWindow::SetCloseObserver({});
        QGuiApplication::setQuitOnLastWindowClosed(mQuitOnLastWindowClosed);
    }
    for (const QPointer<SingleInstance>& held : mLastWindowHolds) {
        if (held) held->Release();
    }
    Preferences::SetSaveFailureTeller({});
    if (mOpened) {
        Zephral::SetLastAccessRecorder({});
        Zephral::SetSymbologyPreferenceStore({});
    }
    for (const QString& name : mHandlerNames) {
        Platform::RemoveApplicationMenuHandler(name);
    }
    MainMenu::SetWebLinkBaseSource({});
    MainMenu::SetUrlOpener({});
    SettingsWindow::SetUpdateSwitches({});
    BarcodeOutput::SetInitialDirectoryStore({}, {});
    BarcodeOutput::SetHelpPageOpener({});
    BarcodeOutput::SetMakerWebAddressSource({});
    if (sApp == this) {
        sApp = nullptr;
        // The bars go with the application object, before the widgets' application.
        MainMenu::MainMenuBar::ReleaseInstance();
        MainMenu::MenuWelcome::ReleaseInstance();
    }
}

bool App::AnyWindowShown()
{
    const std::vector<DesktopWindow*> open = DesktopWindow::Windows();
    return std::any_of(open.begin(), open.end(), [](DesktopWindow* w) { return w->isVisible(); });
}

void App::LastWindowGone()
{
    // Without a menu bar of its own the application ends with its last
    // window shown; a hidden one has no menu left to bring it back.
    if (!mGuideShown || mClosed || mEnded || DesktopWindow::ApplicationQuitting() || AnyWindowShown()) {
        return;
    }
    // Documents whose launches were answered open first; the last of them
    // opened asks again.
    if (mOpeningDocuments || !mWaitingDocuments.empty()) {
        return;
    }
    QuitApplication(0);
}

QPointer<SingleInstance> App::HoldForLastWindow(DesktopWindow* window)
{
    // As the last window gone is seen above: no other window shown.
    if (!mInstance || !mGuideShown || mClosed || mEnded || DesktopWindow::ApplicationQuitting() ||
        !window->isVisible()) {
        return nullptr;
    }
    for (DesktopWindow* other : DesktopWindow::Windows()) {
        if (other != window && other->isVisible()) return nullptr;
    }
    mInstance->Hold();
    return mInstance;
}

App* App::Instance()
{
    return sApp;
}

void App::InstallDefaultWindows()
{
    GuidePictures::SetPictureSource([](const QString& name) { return ProjectResources::Picture(name); });
    mWindows.Guide = []() -> DesktopWindow* { return SymbologyGuideWindow::Instance(); };
    mWindows.IsGuide = [](DesktopWindow* window) { return qobject_cast<SymbologyGuideWindow*>(window) != nullptr; };
    mWindows.SelectGuideSection = [](DesktopWindow* guide, const QString& section) {
        auto* window = qobject_cast<SymbologyGuideWindow*>(guide);
        if (!window) {
            throw Platform::InvalidArgumentException(QStringLiteral("No section ") + section);
        }
        window->SelectSectionWithText(section);
    };
    mWindows.WelcomePrompt = [] { return WelcomeWindow::Prompt(); };
    mWindows.WhatsNewMajor = []() -> DesktopWindow* { return WhatsNewMajorWindow::Instance(); };
    mWindows.WhatsNewMinor = []() -> DesktopWindow* { return WhatsNewMinorWindow::Instance(); };
    mWindows.IsWhatsNew = [](DesktopWindow* window) { return IsWhatsNewWindow(window); };
    mWindows.ShowAbout = [](DesktopWindow* parent) { AboutWindow::Show(parent); };
    mWindows.Subscribe = []() -> DesktopWindow* { return SubscribeWin::Instance(); };
    mWindows.Settings = []() -> DesktopWindow* { return SettingsWindow::Instance(); };
    // The updater notifies; it installs nothing by itself.
    SettingsWindow::SetUpdateSwitches(
        {&Sparkle::AutomaticChecks, &Sparkle::SetAutomaticChecks, &Sparkle::AutomaticUpdatesMac, {}});
    mWindows.EANPrefixes = []() -> DesktopWindow* { return EANPrefixes::Instance(); };
    mWindows.ISBNCheckDigit = []() -> DesktopWindow* { return ISBNCheckDigitWin::Instance(); };
    mWindows.PostScriptNames = []() -> DesktopWindow* { return PostScriptNamesWindow::Instance(); };
    mWindows.NewBarcode = []() -> DesktopWindow* { return NewBarcodeWindow::Instance(); };
    // An installed copy is placed by the package manager: there is nothing to move or trash.
    mWindows.MoveToApplicationsFolderIfNecessary = [] { return false; };
    mWindows.MoveOldVersionToTrashIfNecessary = [] {};
    mWindows.InitializeEngine = [] { Zephral::Initialize(); };
    mWindows.InitializeScenes = [] { PhysicalPreview::Initialize(); };
}

void App::InstallOutputHooks()
{
    // The writers' save dialog and messages are the platform's dialogs over
    // the window in front, for the rest of the process.
    BarcodeOutput::UseWindowDialogs();
    // The save prompt's folder is remembered in the preferences, its help
    // button opens the web site's page, and reports print the web site's address.
    BarcodeOutput::SetInitialDirectoryStore(
        [] {
            const Defaults::FolderItemRef folder = Preferences::InitialDirectory();
            return folder ? folder->NativePath() : QString();
        },
        [](const QString& folder) {
            Preferences::SetInitialDirectory(folder.isEmpty() ? nullptr : Defaults::FolderItem::FromPath(folder));
        });
    BarcodeOutput::SetHelpPageOpener([](const QString& path) { MainMenu::GotoTessalyURL(path); });
    BarcodeOutput::SetMakerWebAddressSource([] { return WebSite::DisplayAddress(); });
}
