// The application's menu commands.

#include "app/App.h"
#include "app/AppPrivate.h"
#include "app/FileTypes.h"
#include "app/Updater.h"

#include "editor/menus/MenuCommands.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"

#include <QFileInfo>

using AppPrivate::ShowProvided;
using AppPrivate::ShowText;
using Platform::DesktopWindow;

void App::RegisterMenuHandlers()
{
    // Registers the handler and records its name in mHandlerNames in one step, so the two cannot
    // drift apart. The handlers capture this and must not run after the App is gone.
    auto add = [this](const char* name, std::function<bool()> handler) {
        const QString item = QString::fromLatin1(name);
        Platform::AddApplicationMenuHandler(item, std::move(handler));
        mHandlerNames << item;
    };
    add("AdvancedBarcodeCamera", [this] { return AdvancedBarcodeCamera(); });
    add("AdvancedEANPrefixes", [this] {
        // ShowProvided throws NilObjectException when the provider has no window, and nothing here
        // catches it.
        ShowProvided(mWindows.EANPrefixes());
        return false;
    });
    add("AdvancedISBNCheckDigitCalculator", [this] {
        ShowProvided(mWindows.ISBNCheckDigit());
        return false;
    });
    add("AdvancedPostScriptNameList", [this] {
        // The try covers the provider as well as the showing, so a NilObjectException from either
        // is dropped; other exceptions still pass through.
        try {
            ShowProvided(mWindows.PostScriptNames());
        } catch (const Platform::NilObjectException&) {
            // Nothing to show, and nothing to say.
        }
        return false;
    });
    add("AppleAbout", [this] {
        mWindows.ShowAbout(nullptr);
        return false;
    });
    add("EditSettings", [this] {
        ShowProvided(mWindows.Settings());
        return false;
    });
    add("FileNewBarcode", [this] { return FileNewBarcode(); });
    add("FileOpenEPSBarcode", [this] { return FileOpenEPSBarcode(); });
    // The Quit command of every window: later launches wait from its first step.
    add("FileQuit", [this] {
        // QuitApplication also returns when a window refused to close, so true does not mean that
        // the application is ending.
        QuitApplication(0);
        return true;
    });
    add("HelpCheckForUpdates", [this] { return HelpCheckForUpdates(); });
    add("HelpSubscribeToEmailNewsletter", [this] { return HelpSubscribeToEmailNewsletter(); });
    add("HelpWhatsNew", [this] {
        ShowWhatsNew(true);
        return true;
    });
    add("WindowSymbologyGuide", [this] {
        // ShowGuide answers null when there is no guide; this command turns that into an
        // exception, while AdvancedBarcodeCamera and HelpSubscribeToEmailNewsletter pass the null
        // on.
        if (!ShowGuide()) {
            throw Platform::NilObjectException(QStringLiteral("No window to show."));
        }
        return true;
    });
    // The Symbologies items and the web pages.
    MainMenu::AddSymbologyMenuHandlers();
    MainMenu::AddWebLinkMenuHandlers();
    // These handlers were registered without the add helper, so their names are recorded here to
    // keep mHandlerNames complete.
    for (const QString& name : MainMenu::SymbologyMenuItemNames() + MainMenu::WebLinkMenuItemNames()) {
        mHandlerNames << name;
    }
}

bool App::FileNewBarcode()
{
    if (DesktopWindow* window = mWindows.NewBarcode()) {
        window->ShowModal(nullptr);
    }
    return false;
}

bool App::FileOpenEPSBarcode()
{
    Platform::FileDialogRequest request;
    request.Kind = Platform::FileDialogRequest::Kinds::Open;
    request.PromptText = QStringLiteral("Select an EPS barcode generated with Tessaly");
    request.Filters = FileTypes::NameFilters(FileTypes::Of(FileTypes::Kind::ApplicationPostscript).ToString());
    const QString path = Platform::Dialogs::Current().ShowFileDialog(request, nullptr);
    // An empty path, or a file that no longer exists, ends the command without opening anything;
    // only an existing file reaches Event_DocumentOpened.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        return true;
    }
    Event_DocumentOpened(path);
    return false;
}

bool App::AdvancedBarcodeCamera()
{
    DesktopWindow* guide = ShowGuide();
    try {
        // The guide is already on screen by now, so it stays open even when the section is refused
        // and the command answers false.
        mWindows.SelectGuideSection(guide, QStringLiteral("Barcode Camera"));
    } catch (const Platform::InvalidArgumentException&) {
        return false;
    }
    return true;
}

bool App::HelpCheckForUpdates()
{
    // The message appears only when automatic updates are on, one is in progress and it will not
    // be installed on quit. With on, in progress and install on quit all true, the check still
    // runs.
    if (!Sparkle::AutomaticUpdatesMac() || !Sparkle::UpdateInProgressMac() || Sparkle::WillInstallUpdateOnQuitMac()) {
        Sparkle::CheckForUpdates();
    } else {
        ShowText(QStringLiteral("Automatic Update in Progress\n\nAn update is already being automatically downloaded "
                                "and installed."));
    }
    return true;
}

bool App::HelpSubscribeToEmailNewsletter()
{
    DesktopWindow* guide = ShowGuide();
    // The guide is shown first so that it can be the parent. Unlike PromptEmailSubscription at
    // start-up, this leaves the Subscribe preference alone.
    if (DesktopWindow* window = mWindows.Subscribe()) {
        window->ShowModal(guide);
    }
    return true;
}
