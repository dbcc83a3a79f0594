// Start-up: the order of the opening steps, the licence agreement, the
// symbology preferences and the first windows.

#include "app/App.h"
#include "app/SingleInstance.h"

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
#include "platform/NameBytes.h"
#include "platform/ResourceLocator.h"
#include "platform/SystemVersion.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/Preferences.h"

#include <QDir>
#include <QScopeGuard>
#include <utility>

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
QString FoundFoldersTitle(std::size_t folders, bool anyMissing, qsizetype unusable)
{
    if (anyMissing) {
        return folders == 1 ? QStringLiteral("Tessaly's resources folder is incomplete.")
                            : QStringLiteral("Tessaly's resources folders are incomplete.");
    }
    if (folders > 1) return QStringLiteral("Tessaly cannot use the fonts in its resources folders.");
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
    if (incomplete.empty()) {
        QStringList searched = Platform::ResourceLocator::SearchedFolders();
        for (QString& folder : searched) {
            folder = Platform::NameInMessage(folder);
        }
        AppPrivate::ShowText(QStringLiteral("Tessaly cannot find its resources folder."),
                             QStringLiteral("It looked for %1. Until the folder is in place, text in the OCR "
                                            "faces cannot be drawn as it should, and pictures and sounds are "
                                            "missing.")
                                 .arg(searched.join(QStringLiteral(", "))));
        return;
    }
    // Each folder as its title says: the files it lacks, and those it holds
    // but cannot use with their reasons ("Fonts/TessalyOCRB.ttf is empty").
    bool anyMissing = false;
    qsizetype unusable = 0;
    QStringList said;
    for (const auto& folder : incomplete) {
        QStringList missing, cannotUse;
        for (const QString& item : folder.missing) {
            const auto reason = folder.reasons.constFind(item);
            if (reason == folder.reasons.constEnd()) {
                missing << item;
            } else {
                cannotUse << QStringLiteral("%1 %2").arg(item, *reason);
            }
        }
        anyMissing = anyMissing || !missing.isEmpty();
        unusable += cannotUse.size();
        const QString quoted = Platform::NameInMessage(folder.folder);
        if (missing.isEmpty()) {
            said << QStringLiteral("in %1, %2").arg(quoted, Listed(cannotUse));
        } else if (cannotUse.isEmpty()) {
            said << QStringLiteral("%1 lacks %2").arg(quoted, Listed(missing));
        } else {
            said << QStringLiteral("%1 lacks %2, and its %3").arg(quoted, Listed(missing), Listed(cannotUse));
        }
    }
    const QString title = FoundFoldersTitle(incomplete.size(), anyMissing, unusable);
    if (anyMissing) {
        AppPrivate::ShowText(
            title,
            QStringLiteral("It found only %1: %2. Until the missing files are in place%3, text "
                           "in the OCR faces cannot be drawn as it should.")
                .arg(incomplete.size() == 1 ? QStringLiteral("an incomplete one") : QStringLiteral("incomplete ones"),
                     said.join(QStringLiteral("; ")), unusable > 0 ? QStringLiteral(" and usable") : QString()));
        return;
    }
    QString found = said.join(QStringLiteral("; "));
    found[0] = found[0].toUpper();
    AppPrivate::ShowText(title, QStringLiteral("%1. Until %2, text in the OCR faces cannot be drawn as it should.")
                                    .arg(found, unusable == 1 ? QStringLiteral("it is replaced by a usable font")
                                                              : QStringLiteral("they are replaced by usable fonts")));
}

} // namespace

void App::Start(const QStringList& documents)
{
    try {
        {
            // Documents a later launch hands over while the start shows its
            // windows wait behind the launch's own.
            mHoldingDocuments = true;
            const auto held = qScopeGuard([this] { mHoldingDocuments = false; });
            const auto released = qScopeGuard([this] { ReleaseStartHold(); });
            Event_Opening();
        }
        // Quit while a window of the start was shown: nothing more opens.
        if (mEnded) return;
        if (documents.isEmpty()) {
            mWaitingDocuments.emplace_front(std::nullopt);
        }
        for (auto path = documents.crbegin(); path != documents.crend(); ++path) {
            mWaitingDocuments.emplace_front(*path);
        }
        // The first now, the others each in a turn of the event loop; What's
        // New comes in front once they are open.
        OpenWaitingDocuments();
    } catch (const EndOfApplication&) {
        // The event loop has been told to end.
    } catch (const std::exception& error) {
        Event_UnhandledException(error);
    }
}

void App::ReleaseLaterLaunchesAtStart()
{
    mReleaseLaunchesAtStart = true;
}

void App::ReleaseStartHold()
{
    if (std::exchange(mReleaseLaunchesAtStart, false) && mInstance) mInstance->Release();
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
        // Later launches are answered from the first prompt on (their
        // documents wait behind the start's own).
        ReleaseStartHold();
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
            if (mEnded) return;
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
    // The updater's choices are kept, as the preferences are, when a store
    // past its limit sets values aside.
    Preferences::DeclareKeys({Sparkle::AutomaticChecksKey, Sparkle::LastCheckKey},
                             Platform::UserDefaultsWorth::Preference);
    // A save that fails is told once, until one writes again.
    // While the windows close for a quit, the quit's own notice tells.
    Preferences::SetSaveFailureTeller([this](const Preferences::LoadNotice& notice) {
        if (mQuitBySignal || DesktopWindow::ApplicationQuitting()) {
            return false;
        }
        AppPrivate::ShowText(notice.message, notice.explanation);
        return true;
    });
    // Until the licence is accepted nothing is stored: a first run that ends
    // at the welcome window leaves no preferences behind.
    Preferences::SetSavingHeld(true);
    Preferences::Load(Preferences::UserDefaultsStore());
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
