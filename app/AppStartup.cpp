// Start-up: the order of the opening steps, the licence agreement, the
// symbology preferences and the first windows.

#include "app/App.h"

#include "app/AboutWindow.h"
#include "app/AppPrivate.h"
#include "app/AppVersion.h"
#include "app/ProjectResources.h"
#include "app/Updater.h"

#include "app/WebSite.h"
#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "catalogue/EditorTable.h"
#include "catalogue/Symbology.h"
#include "editor/EditorToolbar.h"
#include "editor/sheets/RegisterSheets.h"
#include "editors/RegisterEditors.h"
#include "engine/OCRFonts.h"
#include "platform/MessageText.h"
#include "platform/ResourceLocator.h"
#include "platform/SystemVersion.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/Preferences.h"

#include <QDir>

using Platform::DesktopWindow;

namespace {

// "a", "a and b", "a, b and c".
QString Listed(const QStringList& items)
{
    if (items.size() < 2) {
        return items.join(QString());
    }
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// What is true of the resources folders found: that they lack files, or,
// where every file is there, that some cannot be used.
QString FoundFoldersTitle(const std::vector<Platform::ResourceLocator::IncompleteFolder>& folders)
{
    qsizetype unusable = 0;
    for (const auto& folder : folders) {
        for (const QString& item : folder.missing) {
            if (!folder.reasons.contains(item)) {
                return folders.size() == 1 ? QStringLiteral("Tessaly's resources folder is incomplete.")
                                           : QStringLiteral("Tessaly's resources folders are incomplete.");
            }
            ++unusable;
        }
    }
    if (folders.size() > 1) return QStringLiteral("Tessaly cannot use the fonts in its resources folders.");
    return unusable == 1 ? QStringLiteral("Tessaly cannot use a font in its resources folder.")
                         : QStringLiteral("Tessaly cannot use the fonts in its resources folder.");
}

// Told at start when there is no resources folder, or only folders that lack
// files the drawing needs or hold them unusable (each with its reason):
// without them the artwork's text in the OCR faces would change without a word.
void TellOfMissingResources()
{
    if (Platform::ResourceLocator::MissingFolderMessage().isEmpty()) {
        return;
    }
    const auto incomplete = Platform::ResourceLocator::IncompleteFolders();
    const QString title = incomplete.empty() ? QStringLiteral("Tessaly cannot find its resources folder.")
                                             : FoundFoldersTitle(incomplete);
    if (incomplete.empty()) {
        QStringList searched = Platform::ResourceLocator::SearchedFolders();
        for (QString& folder : searched) {
            folder = Platform::QuotedInMessage(folder);
        }
        AppPrivate::ShowText(title, QStringLiteral("It looked for %1. Until the folder is in place, text in the OCR "
                                                   "faces cannot be drawn as it should, and pictures and sounds are "
                                                   "missing.")
                                        .arg(searched.join(QStringLiteral(", "))));
        return;
    }
    QStringList lacking;
    for (const auto& folder : incomplete) {
        lacking << QStringLiteral("%1 lacks %2")
                       .arg(Platform::QuotedInMessage(folder.folder),
                            Listed(Platform::ResourceLocator::Lacking(folder)));
    }
    AppPrivate::ShowText(title, QStringLiteral("It found only %1: %2. Until the missing files are in place, text in "
                                               "the OCR faces cannot be drawn as it should.")
                                    .arg(incomplete.size() == 1 ? QStringLiteral("an incomplete one")
                                                                : QStringLiteral("incomplete ones"),
                                         lacking.join(QStringLiteral("; "))));
}

} // namespace

void App::Start(const QStringList& documents)
{
    try {
        Event_Opening();
        if (documents.isEmpty()) {
            Event_DocumentCreated();
        } else {
            OpenDocuments(documents);
        }
    } catch (const EndOfApplication&) {
        // The event loop has been told to end.
    } catch (const std::exception& error) {
        Event_UnhandledException(error);
    }
}

void App::Event_Opening()
{
    if (mOpened) {
        return;
    }
    mOpened = true;
    Zephral::SetLastAccessRecorder([](const QString& name, const QDateTime&) { Preferences::LastAccessUpdate(name); });
    try {
        Editors::RegisterBuiltInEditorWindows();
        EditorSheets::RegisterSettingsSheets();
        BarcodeVantrel::InstallWorkerFactory();
        BarcodeVantrelWindow::SetHeaderPictureSource(&ProjectResources::Symbology_SettingsVantrel);
        TellOfMissingResources();
        OCRFonts::Load();
        InitializeAboutWindow();
        InitializeMenus();
        InitializePreferences();
        InstallSymbologyPreferences();
        mWindows.InitializeEngine();
        mWindows.InitializeScenes();
        PromptMoveMe();
        ShowGuide();
        if (!Preferences::Subscribe()) {
            PromptEmailSubscription(mWindows.Guide());
        }
        Sparkle::Initialize();
        ShowWhatsNew(false);
    } catch (const EndOfApplication&) {
        mQuittingDuringStartup = true;
        throw;
    }
}

void App::InitializeAboutWindow()
{
    AboutWindow::SetAppName(QStringLiteral("Tessaly"));
    AboutWindow::SetCopyright(AppVersion::AboutCopyright);
    AboutWindow::SetIcon(ProjectResources::AppIcon512());
    if (Platform::SystemVersion::MacOSAtLeast(QStringLiteral("26"))) {
        AboutWindow::SetIcon(ProjectResources::AppIconLiquidGlass128());
    }
    EditorToolbar::SetPictureSource(&ProjectResources::Picture);
    EditorToolbar::SetSizedPictureSource(&ProjectResources::PictureSized);
    // The licence's page while a site is configured, else the copy shipped
    // with the application; the notices of what it uses are shipped alone.
    if (WebSite::IsConfigured()) {
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement,
                                    GetTessalyURL(QStringLiteral("about/license")));
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, {});
    } else {
        AboutWindow::SetDocumentURL(AboutWindow::Document::LicenseAgreement, {});
        AboutWindow::SetDocumentFile(AboutWindow::Document::LicenseAgreement, LocalLicenseFile());
    }
    AboutWindow::SetDocumentFile(AboutWindow::Document::Acknowledgments, LocalNoticesFile());
}

QString App::LocalLicenseFile()
{
    return Platform::ResourceLocator::Item(QStringLiteral("LICENSE.txt"));
}

QString App::LocalNoticesFile()
{
    return Platform::ResourceLocator::Item(QStringLiteral("THIRD-PARTY-NOTICES.txt"));
}

void App::InstallSymbologyPreferences()
{
    // Favourites and times of last use live in the preferences, so they outlast the process.
    Zephral::SetSymbologyPreferenceStore({
        [](const QString& name) { return Preferences::Favorite(name); },
        [](const QString& name, bool value) { Preferences::SetFavorite(name, value); },
        [](const QString& name) -> std::optional<QDateTime> {
            const Defaults::DateTimeRef when = Preferences::LastAccess(name);
            return when ? std::optional<QDateTime>(when->Moment()) : std::nullopt;
        },
        [](const QString& name, const std::optional<QDateTime>& when) {
            Preferences::SetLastAccess(name, when ? std::make_shared<Defaults::DateTime>(*when) : nullptr);
        },
    });
}

void App::InitializePreferences()
{
    // Until the licence is accepted nothing is stored: a first run that ends
    // at the welcome window leaves no preferences behind.
    Preferences::SetSavingHeld(true);
    Preferences::Load();
    if (const auto notice = Preferences::TakeLoadNotice()) {
        AppPrivate::ShowText(notice->message, notice->explanation);
    }
    if (!Preferences::LicenseAgreement2023()) {
        if (!mWindows.WelcomePrompt()) {
            Quit(0);
        }
        Preferences::SetLicenseAgreement2023(true);
    }
    Preferences::SetSavingHeld(false);
    Preferences::Save();
}

void App::PromptMoveMe()
{
    if (mWindows.MoveToApplicationsFolderIfNecessary()) {
        Quit(0);
    }
    mWindows.MoveOldVersionToTrashIfNecessary();
}

void App::PromptEmailSubscription(DesktopWindow* parent)
{
    Preferences::SetSubscribe(true);
    if (DesktopWindow* window = mWindows.Subscribe()) {
        window->ShowModal(parent);
    }
}

DesktopWindow* App::ShowGuide()
{
    DesktopWindow* guide = mWindows.Guide();
    if (guide) {
        guide->Show();
        mGuideShown = true;
    }
    return guide;
}
