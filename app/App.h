#pragma once
// The application object: start-up and shut-down order, documents, menu
// commands of the application, web links, activation and appearance events
// and the report of failures that nothing caught.

#include "engine/BarcodeSettings.h"
#include "engine/SettingsBlock.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/ApplicationActivation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class DesktopWindow;
}
class SingleInstance;

// Implemented by objects told when the application activates or deactivates.
using ApplicationActivationHandler = Platform::ApplicationActivationHandler;

using AppearanceChangedHandler = Platform::AppearanceChangedHandler;

// Thrown by App::Quit: ends the code that asked to quit. It is no failure
// and no report is made of it.
class EndOfApplication {
public:
    explicit EndOfApplication(int exitCode) : ExitCode(exitCode) {}
    int ExitCode;
};

class App : public QObject {
    Q_OBJECT
public:
    // Windows and editors that other parts of the program provide. Each has a
    // small stand-in until its own window is installed.
    struct Windows {
        // The symbology guide: the open one, else a new one (not yet shown).
        std::function<Platform::DesktopWindow*()> Guide;
        // Whether a window is the symbology guide, or a What's New window.
        std::function<bool(Platform::DesktopWindow*)> IsGuide;
        std::function<bool(Platform::DesktopWindow*)> IsWhatsNew;
        // Selects a guide section by title; InvalidArgumentException when none has it.
        std::function<void(Platform::DesktopWindow* guide, const QString& section)> SelectGuideSection;
        // Shows the licence agreement; true when the user agreed.
        std::function<bool()> WelcomePrompt;
        std::function<Platform::DesktopWindow*()> WhatsNewMajor;
        std::function<Platform::DesktopWindow*()> WhatsNewMinor;
        std::function<void(Platform::DesktopWindow* parent)> ShowAbout;
        std::function<Platform::DesktopWindow*()> Subscribe;
        std::function<Platform::DesktopWindow*()> Settings;
        std::function<Platform::DesktopWindow*()> EANPrefixes;
        std::function<Platform::DesktopWindow*()> ISBNCheckDigit;
        std::function<Platform::DesktopWindow*()> PostScriptNames;
        std::function<Platform::DesktopWindow*()> NewBarcode;
        // True when the application moved itself and must quit.
        std::function<bool()> MoveToApplicationsFolderIfNecessary;
        std::function<void()> MoveOldVersionToTrashIfNecessary;
        // Engine and mock-up scene start-up.
        std::function<void()> InitializeEngine;
        std::function<void()> InitializeScenes;
    };

    // A new editor window of the class ("BarcodeEAN13Win"), from settings to
    // restore (or none) and whether to start from the stored defaults; null
    // when no editor of that class is registered.
    static Platform::DesktopWindow* ConstructEditor(const QString& className,
                                                    const std::shared_ptr<BarcodeSettings>& settings,
                                                    bool loadFromPrefs);

    // The editor window class that settings select ("Library", else
    // "Symbology"; "SSCC-18", "NDC" and "BIPAD" pick among variants).
    // InvalidArgumentException "Unsupported barcode type." when none does.
    static QString EditorClassFor(const BarcodeSettings& settings);

    enum class WhatsNewKinds { None, Major, Minor };
    // The window the highest stored version calls for; with force, the
    // window of this release when the history calls for none.
    static WhatsNewKinds WhatsNewFor(const QString& highestStored, bool force);

    App();
    ~App() override;

    // The application object; null before one exists. Never creates one.
    static App* Instance();

    Windows& WindowProviders() { return mWindows; }

    // Runs Opening, then opens the documents (or asks for a new one); an
    // uncaught failure is reported, a quit during start-up ends quietly.
    void Start(const QStringList& documents);
    // Closes every window, then ends the event loop with the exit code
    // unless a window stayed open.
    void QuitApplication(int exitCode);

    // Start-up and shut-down, each run once by the event loop.
    void Event_Opening();
    void Event_Closing();

    void Event_Activated();
    void Event_Deactivated();
    void Event_AppearanceChanged();
    void Event_MenuBarSelected();
    bool Event_UnhandledException(const std::exception& error);
    void Event_DocumentOpened(const QString& path);
    void Event_DocumentCreated();
    // A request to quit from outside (session manager, SIGTERM); false when dropped.
    bool Event_QuitRequested();
    // A quit signal (SIGTERM, SIGINT, SIGHUP): ends any modal loop and quits as
    // the Quit command does.
    void Event_QuitSignal();

    // Documents given on the command line or handed over by a later launch,
    // each opened in its turn: after every document given before it, across
    // calls; an empty list asks for the guide in its turn. The first waiting
    // opens at once, each of the others in a turn of the event loop of its
    // own. Documents given while others are being opened (a message box's own
    // event loop runs) wait until those are done; those still waiting when a
    // quit begins are not opened.
    void OpenDocuments(const QStringList& paths);
    // The documents each later launch hands over to instance, in the order
    // received: they join the same waiting documents, every one of them
    // opened in a turn of the event loop of its own, so that the windows, a
    // quit signal and further launches are answered between any two. From a
    // quit signal on, and while a quit closes the windows, no launch is
    // answered until the outcome is known; once no window stayed open, every
    // later launch is told that nothing was handed over.
    void ReceiveLaterLaunches(SingleInstance& instance);
    // Documents given from now on wait until Start has opened the launch's
    // own (a later launch answered while the application starts).
    void HoldDocumentsUntilStart();
    // The instance given to ReceiveLaterLaunches was held before it listened:
    // the start releases it once the application can open documents, before
    // the start's first prompt.
    void ReleaseLaterLaunchesAtStart();

    // The editor for settings (settings form) or for an EPS file (file form).
    Platform::DesktopWindow* OpenEditor(const std::shared_ptr<BarcodeSettings>& settings);
    Platform::DesktopWindow* OpenEditor(const QString& epsPath);
    // The settings block of an EPS file as text (the lines after the opener
    // that begin with "%", each ended by LF). Reads at most MaximumScanBytes,
    // the limit every writer of a document keeps to.
    static QByteArray ReadSettingsBlock(const QString& path);
    static constexpr qint64 MaximumScanBytes = SettingsBlock::MaximumScanBytes;

    void AddActivationHandler(ApplicationActivationHandler* handler);
    void RemoveActivationHandler(ApplicationActivationHandler* handler);
    const std::vector<ApplicationActivationHandler*>& ActivationHandlers() const { return mActivationHandlers; }
    Platform::DesktopWindow* FrontmostNonFloatingWindow() const;
    bool SymbologyGuideOpen() const;

    // The "Tessaly" folder in the user's data folder, and folders in it; each
    // made when missing. Failures are IOException.
    QString ApplicationDataFolder(bool local) const;
    QString ApplicationDataLocal() const;
    QString ApplicationDataSubfolder(const QString& name, bool local) const;
    QStringList CommandLineArguments() const;
    static QStringList SplitCommandLine(const QString& commandLine);

    QString GetTessalyURL(const QString& path) const;
    void GotoTessalyURL(const QString& path);
    // Where GotoTessalyURL sends addresses (tests); the browser by default.
    void SetURLOpener(std::function<void(const QString&)> opener);
    // The licence agreement: the maker's page of that path while a site is
    // configured, else the licence shipped with the application.
    void ShowLicenseAgreement(const QString& path);
    // The licence and the third-party notices shipped in the resources.
    static QString LocalLicenseFile();
    static QString LocalNoticesFile();

    void ShowWhatsNew(bool force);
    void UpdateVersionHistory();

    // Ends the application with an exit code: closes the windows, stops the
    // event loop and throws EndOfApplication.
    [[noreturn]] void Quit(int exitCode);
    bool QuittingDuringStartup() const { return mQuittingDuringStartup; }
    bool GuideShown() const { return mGuideShown; }

    // The application's menu handlers, by item name.
    void RegisterMenuHandlers();

private:
    static void EndEventLoop(int exitCode);
    void InitializeAboutWindow();
    // Makes the shared main menu bar the application's bar; building it fails the construction.
    static void InstallMenuBar();
    void InitializeMenus();
    void CreateViewMenu();
    void InitializePreferences();
    void InstallSymbologyPreferences();
    void InstallOutputHooks();
    void PromptMoveMe();
    void PromptEmailSubscription(Platform::DesktopWindow* parent);
    void InstallDefaultWindows();
    Platform::DesktopWindow* ShowGuide();
    // Opens the first document waiting unless they are held or being opened,
    // and posts the opening of the next.
    void OpenWaitingDocuments();
    void PostWaitingDocuments();
    void AddWaitingDocuments(const QStringList& paths);

    bool FileNewBarcode();
    bool FileOpenEPSBarcode();
    bool AdvancedBarcodeCamera();
    bool HelpCheckForUpdates();
    bool HelpSubscribeToEmailNewsletter();

    Windows mWindows;
    std::vector<ApplicationActivationHandler*> mActivationHandlers;
    bool mQuittingDuringStartup = false;
    bool mOpened = false;
    // Qt's own quit rule before this object put its own in its place.
    bool mQuitOnLastWindowClosed = true;
    bool mClosed = false;
    // The quit under way came from a signal.
    bool mQuitBySignal = false;
    bool mGuideShown = false;
    // Documents given and not yet opened, in order; none asks for the guide.
    std::deque<std::optional<QString>> mWaitingDocuments;
    bool mOpeningDocuments = false;
    // The opening of the next document waiting is posted to the event loop.
    bool mWaitingPosted = false;
    // While the start runs, documents handed over wait behind the launch's own.
    bool mHoldingDocuments = false;
    bool mReleaseLaunchesAtStart = false;
    void ReleaseStartHold();
    // The instance later launches are received from, held while a quit may
    // still be cancelled and closed once it is not.
    QPointer<SingleInstance> mInstance;
    // For each window being asked to close, innermost last: the instance
    // held until its answer, where closing it would leave no window shown.
    std::vector<QPointer<SingleInstance>> mLastWindowHolds;
    QPointer<SingleInstance> HoldForLastWindow(Platform::DesktopWindow* window);
    static bool AnyWindowShown();
    // Quits once no window is shown (the last one closed or hidden), after
    // the documents handed over have opened.
    void LastWindowGone();
    // The quit closed every window and ended the event loop.
    bool mEnded = false;
    // The What's New window the start showed, kept in front of what it opens after.
    QPointer<Platform::DesktopWindow> mWhatsNewAtStart;
    QStringList mHandlerNames;
};
