#include "app/App.h"

#include "app/AboutWindow.h"
#include "app/AppVersion.h"
#include "app/ExceptionReport.h"
#include "app/FileTypes.h"
#include "app/NimbiVersionNumber.h"
#include "app/ProjectResources.h"
#include "app/StandInWindows.h"
#include "app/Updater.h"
#include "app/WebSite.h"

#include "catalogue/Generators.h"
#include "catalogue/Initialize.h"
#include "catalogue/OpenEditor.h"
#include "catalogue/Symbology.h"
#include "controls/MBSExtensions.h"
#include "editor/NewBarcodeWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuCommands.h"
#include "editor/menus/MenuItems.h"
#include "editor/menus/MenuWelcome.h"
#include "engine/OCRFonts.h"
#include "output/LocalApplication.h"
#include "platform/Picture.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopContainer.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "settings/Preferences.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <deque>

using Platform::DesktopWindow;

namespace {

App* sApp = nullptr;

bool IsYes(const BarcodeSettings& settings, const QString& key)
{
    return settings.Value(key).compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

const QString kUnsupported = QStringLiteral("Unsupported barcode type.");

// Shows the window the provider gave, with no parent; no window is NilObjectException.
DesktopWindow* ShowProvided(DesktopWindow* window)
{
    if (!window) {
        throw Platform::NilObjectException(QStringLiteral("No window to show."));
    }
    window->Show();
    return window;
}

void ShowText(const QString& message, const QString& explanation = QString())
{
    Platform::MessageDialogRequest request;
    request.Message = message;
    request.Explanation = explanation;
    request.Icon = Platform::MessageDialogRequest::IconTypes::None;
    Platform::Dialogs::Current().ShowMessage(request, nullptr);
}

} // namespace

// ---- editors -------------------------------------------------------------

DesktopWindow* App::ConstructEditor(const QString& className, const std::shared_ptr<BarcodeSettings>& settings,
                                    bool loadFromPrefs)
{
    Zephral::EditorRequest request;
    request.Settings = settings;
    request.LoadFromPrefs = loadFromPrefs;
    return Zephral::ConstructEditor(className, request);
}

QString App::EditorClassFor(const BarcodeSettings& settings)
{
    using Zephral::Generators;
    Generators generator = Generators::None;
    if (settings.HasKey(QStringLiteral("Library"))) {
        Zephral::StringValue(generator, settings.Value(QStringLiteral("Library")));
    }
    if (generator == Generators::None && settings.HasKey(QStringLiteral("Symbology"))) {
        Zephral::StringValue(generator, settings.Value(QStringLiteral("Symbology")));
    }
    switch (generator) {
    case Generators::Codabar: return QStringLiteral("BarcodeCodabarWin");
    case Generators::Code39: return QStringLiteral("BarcodeCode39Win");
    case Generators::Code93: return QStringLiteral("BarcodeCode93Win");
    case Generators::Code128: return QStringLiteral("BarcodeCode128Win");
    case Generators::EAN8: return QStringLiteral("BarcodeEAN8Win");
    case Generators::EAN13: return QStringLiteral("BarcodeEAN13Win");
    case Generators::GS1128:
        return IsYes(settings, QStringLiteral("SSCC-18")) ? QStringLiteral("BarcodeSSCC18Win")
                                                          : QStringLiteral("BarcodeGS1128Win");
    case Generators::UPCAPlusGS1128: return QStringLiteral("BarcodeGS1128CouponWin");
    case Generators::Interleaved2of5: return QStringLiteral("BarcodeInterleaved2of5Win");
    case Generators::ISBN: return QStringLiteral("BarcodeISBNWin");
    case Generators::ISMN: return QStringLiteral("BarcodeISMNWin");
    case Generators::ISSN: return QStringLiteral("BarcodeISSNWin");
    case Generators::ITF14: return QStringLiteral("BarcodeITF14Win");
    case Generators::QRCode: return QStringLiteral("BarcodeQRCodeWin");
    case Generators::UPCA:
        if (IsYes(settings, QStringLiteral("NDC"))) {
            return QStringLiteral("BarcodeUPCANDCWin");
        }
        return IsYes(settings, QStringLiteral("BIPAD")) ? QStringLiteral("BarcodeBIPADWin")
                                                        : QStringLiteral("BarcodeUPCAWin");
    case Generators::UPCE: return QStringLiteral("BarcodeUPCEWin");
    case Generators::DataBarExpanded: return QStringLiteral("BarcodeDataBarExpandedWin");
    case Generators::DataBarExpandedStacked: return QStringLiteral("BarcodeDataBarExpandedStackedWin");
    case Generators::DataBarLimited: return QStringLiteral("BarcodeDataBarLimitedWin");
    case Generators::DataBarOmnidirectional: return QStringLiteral("BarcodeDataBarOmnidirectionalWin");
    case Generators::DataBarStacked: return QStringLiteral("BarcodeDataBarStackedWin");
    case Generators::DataBarStackedOmnidirectional: return QStringLiteral("BarcodeDataBarStackedOmnidirectionalWin");
    case Generators::DataBarTruncated: return QStringLiteral("BarcodeDataBarTruncatedWin");
    case Generators::DataMatrix: return QStringLiteral("BarcodeDataMatrixWin");
    case Generators::PDF417: return QStringLiteral("BarcodePDF417Win");
    case Generators::None:
    case Generators::EAN13PlusGS1128:
    case Generators::Zint:
        break;
    }
    throw Platform::InvalidArgumentException(kUnsupported);
}

// ---- the object ----------------------------------------------------------

App::App()
{
    InstallMenuBar();
    sApp = this;
    MainMenu::SetWebLinkBaseSource([] { return WebSite::LinkBase(); });
    InstallDefaultWindows();
    Platform::SetApplicationMenuBarSelectedHandler([this] {
        try {
            Event_MenuBarSelected();
        } catch (const std::exception& error) {
            Event_UnhandledException(error);
        }
    });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        gui->setQuitOnLastWindowClosed(false);
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Event_Activated();
            } else if (state == Qt::ApplicationInactive) {
                Event_Deactivated();
            }
        });
        connect(gui, &QGuiApplication::lastWindowClosed, this, [this] {
            // Without a menu bar of its own the application ends with its last window.
            if (mGuideShown && !mClosed && DesktopWindow::Windows().empty()) {
                QuitApplication(0);
            }
        });
    }
}

App::~App()
{
    Platform::SetApplicationMenuBarSelectedHandler({});
    if (mOpened) {
        Zephral::SetLastAccessRecorder({});
        Zephral::SetSymbologyPreferenceStore({});
    }
    for (const QString& name : mHandlerNames) {
        Platform::RemoveApplicationMenuHandler(name);
    }
    MainMenu::SetWebLinkBaseSource({});
    MainMenu::SetUrlOpener({});
    if (sApp == this) {
        sApp = nullptr;
        // The bars go with the application object, before the widgets' application.
        MainMenu::MainMenuBar::ReleaseInstance();
        MainMenu::MenuWelcome::ReleaseInstance();
    }
}

App* App::Instance()
{
    return sApp;
}

void App::InstallDefaultWindows()
{
    auto shared = [](const char* kind, const char* title, const char* text) {
        return [kind, title, text]() -> DesktopWindow* {
            return StandInWindow::Shared(QString::fromLatin1(kind), QString::fromUtf8(title), QString::fromUtf8(text));
        };
    };
    mWindows.Guide = shared("SymbologyGuide", "Symbology Guide", "Choose a symbology from the Symbologies menu.");
    mWindows.IsGuide = [](DesktopWindow* window) {
        auto* standIn = qobject_cast<StandInWindow*>(window);
        return standIn && standIn->Kind() == QLatin1String("SymbologyGuide");
    };
    mWindows.SelectGuideSection = [](DesktopWindow*, const QString& section) {
        throw Platform::InvalidArgumentException(QStringLiteral("No section ") + section);
    };
    mWindows.WelcomePrompt = [] { return WelcomeStandIn::Prompt(); };
    mWindows.WhatsNewMajor = shared("WhatsNewMajor", "What’s New in Tessaly", "What’s new in Tessaly 26.");
    mWindows.WhatsNewMinor = shared("WhatsNewMinor", "What’s New in Tessaly", "What’s new in Tessaly 26.2.");
    mWindows.IsWhatsNew = [](DesktopWindow* window) {
        auto* standIn = qobject_cast<StandInWindow*>(window);
        return standIn && standIn->Kind().startsWith(QLatin1String("WhatsNew"));
    };
    mWindows.ShowAbout = [](DesktopWindow* parent) { AboutWindow::Show(parent); };
    mWindows.Subscribe = shared("Subscribe", "Subscribe", "The email newsletter.");
    mWindows.Settings = shared("Settings", "Settings", "Settings.");
    mWindows.EANPrefixes = shared("EANPrefixes", "EAN Country Prefixes", "EAN country prefixes.");
    mWindows.ISBNCheckDigit = shared("ISBNCheckDigit", "ISBN Check Digit Calculator", "ISBN check digits.");
    mWindows.PostScriptNames = shared("PostScriptNames", "PostScript Name List", "PostScript names.");
    mWindows.NewBarcode = []() -> DesktopWindow* { return NewBarcodeWindow::Instance(); };
    // An installed copy is placed by the package manager: there is nothing to move or trash.
    mWindows.MoveToApplicationsFolderIfNecessary = [] { return false; };
    mWindows.MoveOldVersionToTrashIfNecessary = [] {};
    mWindows.InitializeEngine = [] { Zephral::Initialize(); };
    mWindows.InitializeScenes = [] {};
}

// ---- start-up and shut-down ---------------------------------------------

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
    Zephral::SetLastAccessRecorder(
        [](const QString& name, const QDateTime&) { Preferences::LastAccessUpdate(name); });
    try {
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
    AboutWindow::SetLicenseAgreementURL(GetTessalyURL(QStringLiteral("about/license")));
}

void App::InstallMenuBar()
{
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
}

namespace {

struct SymbolRow {
    Platform::MenuItem* (*item)();
    const char* symbol;
    const char* description;
};

void SetSymbols(std::initializer_list<SymbolRow> rows)
{
    for (const SymbolRow& row : rows) {
        MBSExtensions::SetSystemSymbol(row.item(), QString::fromLatin1(row.symbol), QString::fromLatin1(row.description));
    }
}

} // namespace

void App::InitializeMenus()
{
    namespace M = MainMenu;
    using Types = BarcodeOutput::LocalApplication::ApplicationTypes;
    auto fetched = [](Platform::MenuItem* item, const char* name) {
        if (!item) {
            throw Platform::NilObjectException(QStringLiteral("No menu item ") + QLatin1String(name));
        }
        return item;
    };
    fetched(M::FileSaveAsBMP(), "FileSaveAsBMP")->Close();
    // The View menu the editor windows share stands right after Edit.
    CreateViewMenu();

    auto* about = fetched(M::AppleAbout(), "AppleAbout");
    MBSExtensions::SetSystemSymbol(about, QStringLiteral("info.circle"), QStringLiteral("Info"));
    MBSExtensions::SetSystemSymbol(fetched(M::HelpCheckForUpdates(), "HelpCheckForUpdates"),
                              QStringList{QStringLiteral("arrow.trianglehead.2.clockwise.rotate.90"),
                                          QStringLiteral("arrow.triangle.2.circlepath"),
                                          QStringLiteral("arrow.2.circlepath")},
                              QStringLiteral("Arrows"));
    MBSExtensions::SetSystemSymbol(fetched(M::EditSettings(), "EditSettings"), QStringLiteral("gear"), QStringLiteral("Gear"));
    SetSymbols({
        {M::FileNewBarcode, "plus", "Plus"},
        {M::FileOpenEPSBarcode, "arrow.up.right", "Up Arrow"},
        {M::FileSaveAsEPS, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsPNG, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsTIFF, "square.and.arrow.down", "Down Arrow"},
        {M::FileSaveAsPDF, "square.and.arrow.down", "Down Arrow"},
        {M::FileSendTo, "square.and.arrow.up", "Share Icon"},
    });

    // Every Send To item is fetched before any icon is set; an application
    // that cannot be found or read costs only its own item the icon.
    const std::pair<Platform::MenuItem*, Types> sendTo[] = {
        {fetched(M::FileSendToIllustrator(), "FileSendToIllustrator"), Types::Illustrator},
        {fetched(M::FileSendToPhotoshop(), "FileSendToPhotoshop"), Types::Photoshop},
        {fetched(M::FileSendToInDesign(), "FileSendToInDesign"), Types::InDesign},
        {fetched(M::FileSendToPreviewPaint(), "FileSendToPreviewPaint"), Types::Preview},
        {fetched(M::FileSendToAcrobat(), "FileSendToAcrobat"), Types::Acrobat},
        {fetched(M::FileSendToDistiller(), "FileSendToDistiller"), Types::Distiller},
    };
    for (const auto& [item, type] : sendTo) {
        try {
            const auto icon = BarcodeOutput::LocalApplication::Application(type)->IconSmall();
            item->SetIcon(icon ? QIcon(QPixmap::fromImage(icon->Image())) : QIcon());
        } catch (const std::exception&) {
            // This item goes without an icon.
        }
    }

    SetSymbols({
        {M::FilePageSetup, "text.page", "Page"},
        {M::FilePrint, "printer", "Printer"},
        {M::FilePrintBarcodeReport, "checkmark.seal.text.page", "Report"},
        {M::FileClose, "xmark", "X"},
        {M::EditUndo, "arrow.uturn.backward", "Back Arrow"},
        {M::EditCut, "scissors", "Scissors"},
        {M::EditCopy, "document.on.document", "Documents"},
        {M::EditCopyPicture, "photo.on.rectangle", "Photo"},
        {M::EditCopyVectorGraphics, "beziercurve", "Bezier Curve"},
        {M::EditPaste, "document.on.clipboard", "Document On Clipboard"},
        {M::EditClear, "trash", "Trash"},
        {M::EditSelectAll, "character.textbox", "Text Box"},
        {M::EditFind, "text.page.badge.magnifyingglass", "Magnifying Glass"},
        {M::EditResetSettings, "arrow.counterclockwise", "Counterclockwise Arrow"},
        {M::AdvancedBarcodeCamera, "barcode.viewfinder", "Barcode Camera"},
        {M::AdvancedEANPrefixes, "list.bullet", "List"},
        {M::AdvancedGTINImplementationGuide, "safari", "Compass"},
        {M::AdvancedPostScriptNameList, "list.bullet", "List"},
        {M::AdvancedDigitISBNInformation, "safari", "Compass"},
        {M::AdvancedDigitISBNConverter, "safari", "Compass"},
        {M::AdvancedISBNCheckDigitCalculator, "numbers.rectangle", "Numbers"},
        {M::WindowSymbologyGuide, "square.grid.3x2", "Window"},
        {M::HelpVideoTutorial, "play.rectangle.fill", "Play"},
        {M::HelpSubscribeToEmailNewsletter, "envelope.badge", "Envelope"},
        {M::HelpWhatsNew, "sparkles", "Sparkles"},
    });
    if (!MBSExtensions::SetSystemSymbol(fetched(M::HelpHelp(), "HelpHelp"), QStringLiteral("book.pages"),
                                   QStringLiteral("Book"))) {
        MBSExtensions::SetSystemSymbol(fetched(M::HelpHelp(), "HelpHelp"), QStringLiteral("questionmark.circle"),
                                  QStringLiteral("Question Mark"));
    }
}

void App::CreateViewMenu()
{
    // The editor windows fill the menu; until they exist it is the bare title.
    try {
        Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
        if (!bar || bar->Child(QStringLiteral("ViewMenu"))) {
            return;
        }
        // After the first menu that is the Edit menu by its name or caption.
        const auto isEdit = [](const Platform::MenuItem* menu) {
            for (const QString& text : {menu->Name(), menu->Text()}) {
                for (const char* edit : {"EditMenu", "Edit", "&Edit"}) {
                    if (text.compare(QLatin1String(edit), Qt::CaseInsensitive) == 0) {
                        return true;
                    }
                }
            }
            return false;
        };
        std::int64_t position = bar->Count();
        for (std::int64_t i = 0; i < bar->Count(); ++i) {
            if (isEdit(bar->MenuAt(i))) {
                position = i + 1;
                break;
            }
        }
        auto* view = new Platform::MenuItem;
        view->SetName(QStringLiteral("ViewMenu"));
        view->SetText(QStringLiteral("View"));
        bar->AddMenuAt(position, view);
    } catch (const std::exception&) {
        // The editors go without their View menu.
    }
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
    Preferences::Load();
    if (!Preferences::LicenseAgreement2023()) {
        if (mWindows.WelcomePrompt()) {
            Preferences::SetLicenseAgreement2023(true);
            Preferences::Save();
        } else {
            Quit(0);
        }
    }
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
    Preferences::Save();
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
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        window->Close();
    }
    if (!DesktopWindow::Windows().empty()) {
        return;
    }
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

// ---- documents -----------------------------------------------------------

void App::OpenDocuments(const QStringList& paths)
{
    // A launch without documents asks for the guide, as a new document would.
    if (paths.isEmpty()) {
        Event_DocumentCreated();
        return;
    }
    for (const QString& path : paths) {
        Event_DocumentOpened(path);
    }
}

void App::Event_DocumentOpened(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    const QFileInfo info(path);
    if (info.fileName().compare(QLatin1String("--quit"), Qt::CaseInsensitive) == 0) {
        return;
    }
    try {
        if (!info.exists()) {
            ShowText(QStringLiteral("File \"") + info.fileName() + QStringLiteral("\" not found."));
            return;
        }
        if (!OpenEditor(path)) {
            throw Platform::IOException();
        }
    } catch (const std::exception&) {
        ShowText(QStringLiteral("Unable to open EPS file."),
                 QStringLiteral("Tessaly can only open EPS files made with Tessaly."));
    }
}

void App::Event_DocumentCreated()
{
    if (!mQuittingDuringStartup) {
        ShowGuide();
    }
}

QByteArray App::ReadSettingsBlock(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Platform::IOException(file.errorString());
    }
    const QByteArray data = file.read(MaximumScanBytes + 1);
    if (data.isNull() && file.error() != QFileDevice::NoError) {
        throw Platform::IOException(file.errorString());
    }
    file.close();
    const bool truncated = data.size() > MaximumScanBytes;
    const qsizetype end = truncated ? MaximumScanBytes : data.size();

    QByteArray settings;
    bool inBlock = false;
    qsizetype position = 0;
    while (position < end) {
        qsizetype stop = position;
        while (stop < end && data[stop] != '\n' && data[stop] != '\r') {
            ++stop;
        }
        const bool lastLine = stop >= end;
        if (lastLine && truncated) {
            // The scan ran out inside a line: nothing complete is known past it.
            if (inBlock) {
                throw Platform::IOException(QStringLiteral("The settings block is too large."));
            }
            break;
        }
        const QByteArray line = data.mid(position, stop - position);
        if (line.contains('\0')) {
            throw Platform::IOException(QStringLiteral("Not a text file."));
        }
        position = stop;
        if (position < end && data[position] == '\r') {
            ++position;
            if (position < data.size() && data[position] == '\n') {
                ++position;
            }
        } else if (position < end) {
            ++position;
        }
        if (!inBlock) {
            if (line.left(9).toUpper() == "%SETTINGS") {
                inBlock = true;
            }
            continue;
        }
        if (!line.startsWith('%')) {
            return settings;
        }
        settings += line;
        settings += '\n';
    }
    if (inBlock && truncated) {
        throw Platform::IOException(QStringLiteral("The settings block is too large."));
    }
    return settings;
}

DesktopWindow* App::OpenEditor(const QString& epsPath)
{
    const QByteArray text = ReadSettingsBlock(epsPath);
    if (text.isEmpty()) {
        throw Platform::InvalidArgumentException(QStringLiteral("Cannot find barcode settings within file."));
    }
    return OpenEditor(BarcodeSettings::FromString(text));
}

DesktopWindow* App::OpenEditor(const std::shared_ptr<BarcodeSettings>& settings)
{
    if (!settings) {
        throw Platform::NilObjectException();
    }
    return ConstructEditor(EditorClassFor(*settings), settings, false);
}

// ---- application events -------------------------------------------------

void App::AddActivationHandler(ApplicationActivationHandler* handler)
{
    if (std::find(mActivationHandlers.begin(), mActivationHandlers.end(), handler) == mActivationHandlers.end()) {
        mActivationHandlers.push_back(handler);
    }
}

void App::RemoveActivationHandler(ApplicationActivationHandler* handler)
{
    mActivationHandlers.erase(std::remove(mActivationHandlers.begin(), mActivationHandlers.end(), handler),
                              mActivationHandlers.end());
}

void App::Event_Activated()
{
    for (std::size_t i = 0; i < mActivationHandlers.size(); ++i) {
        if (!mActivationHandlers[i]) {
            throw Platform::NilObjectException();
        }
        mActivationHandlers[i]->ApplicationActivated();
    }
}

void App::Event_Deactivated()
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        if (window->isVisible() && window->Type() == DesktopWindow::Types::MovableModal) {
            window->update();
        }
    }
    for (std::size_t i = 0; i < mActivationHandlers.size(); ++i) {
        if (!mActivationHandlers[i]) {
            throw Platform::NilObjectException();
        }
        mActivationHandlers[i]->ApplicationDeactivated();
    }
}

void App::Event_AppearanceChanged()
{
    try {
        std::deque<QObject*> work;
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            work.push_back(window);
        }
        while (!work.empty()) {
            QObject* entry = work.front();
            work.pop_front();
            if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(entry)) {
                handler->AppearanceChanged();
            }
            std::vector<QObject*> controls;
            if (auto* window = qobject_cast<DesktopWindow*>(entry)) {
                for (std::int64_t i = 0; i < window->ControlCount(); ++i) {
                    if (QObject* control = window->ControlAt(i)) {
                        controls.push_back(control);
                    }
                }
            } else if (auto* container = qobject_cast<Platform::DesktopContainer*>(entry)) {
                for (QObject* child : container->children()) {
                    if (dynamic_cast<Platform::DesktopControl*>(child)) {
                        controls.push_back(child);
                    }
                }
            }
            for (QObject* control : controls) {
                if (qobject_cast<Platform::DesktopContainer*>(control)) {
                    work.push_front(control);
                } else if (auto* handler = dynamic_cast<AppearanceChangedHandler*>(control)) {
                    handler->AppearanceChanged();
                }
            }
        }
    } catch (const Platform::RuntimeException&) {
        // The walk ends quietly; the windows behind keep their look.
    }
}

DesktopWindow* App::FrontmostNonFloatingWindow() const
{
    try {
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            const auto type = static_cast<std::int64_t>(window->Type());
            if (window->isVisible() && type != 3 && type != 7 && !window->isMinimized()) {
                return window;
            }
        }
    } catch (const Platform::RuntimeException&) {
    }
    return nullptr;
}

bool App::SymbologyGuideOpen() const
{
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        if (mWindows.IsGuide && mWindows.IsGuide(window)) {
            return true;
        }
    }
    return false;
}

void App::Event_MenuBarSelected()
{
    Platform::MenuItem* guide = MainMenu::WindowSymbologyGuide();
    if (!guide) {
        throw Platform::NilObjectException(QStringLiteral("No menu item WindowSymbologyGuide"));
    }
    guide->SetHasCheckMark(SymbologyGuideOpen());
    Platform::MenuItem* whatsNew = MainMenu::HelpWhatsNew();
    if (!whatsNew) {
        throw Platform::NilObjectException(QStringLiteral("No menu item HelpWhatsNew"));
    }
    DesktopWindow* front = FrontmostNonFloatingWindow();
    whatsNew->SetEnabled(!front || !(mWindows.IsWhatsNew && mWindows.IsWhatsNew(front)));
}

bool App::Event_UnhandledException(const std::exception& error)
{
    try {
        ShowText(ExceptionReport::Message(ExceptionReport::Code(error)));
        return true;
    } catch (...) {
        return false;
    }
}

// ---- data folders and command line ---------------------------------------

QString App::ApplicationDataLocal() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString App::ApplicationDataFolder(bool local) const
{
    const QString base =
        local ? ApplicationDataLocal() : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QFileInfo baseInfo(base);
    if (base.isEmpty() || !baseInfo.isDir()) {
        throw Platform::IOException();
    }
    const QString folder = QDir(base).filePath(QStringLiteral("Tessaly"));
    if (!QFileInfo::exists(folder)) {
        QDir().mkdir(folder);
    }
    if (!QFileInfo(folder).isDir()) {
        throw Platform::IOException();
    }
    return folder;
}

QString App::ApplicationDataSubfolder(const QString& name, bool local) const
{
    const QString folder = ApplicationDataFolder(local);
    if (name.isEmpty()) {
        return folder;
    }
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String(".")) {
        throw Platform::IOException();
    }
    const QString subfolder = QDir(folder).filePath(name);
    if (!QFileInfo::exists(subfolder)) {
        QDir().mkdir(subfolder);
    }
    if (!QFileInfo(subfolder).isDir()) {
        throw Platform::IOException();
    }
    return subfolder;
}

QStringList App::CommandLineArguments() const
{
    return QCoreApplication::arguments();
}

QStringList App::SplitCommandLine(const QString& commandLine)
{
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = commandLine.size();
    while (i < n) {
        const QChar c = commandLine[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            QString text;
            bool closed = false;
            while (j < n) {
                if (commandLine[j] == QLatin1Char('\\') && j + 1 < n) {
                    text += commandLine[j];
                    text += commandLine[j + 1];
                    j += 2;
                    continue;
                }
                if (commandLine[j] == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                text += commandLine[j];
                ++j;
            }
            if (!closed) {
                // An unmatched quote is skipped.
                ++i;
                continue;
            }
            parts << text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            i = j + 1;
        } else {
            qsizetype j = i;
            while (j < n && !commandLine[j].isSpace() && commandLine[j] != QLatin1Char('"')) {
                ++j;
            }
            parts << commandLine.mid(i, j - i);
            i = j;
        }
    }
    return parts;
}

// ---- web links -----------------------------------------------------------

QString App::GetTessalyURL(const QString& path) const
{
    return MainMenu::GetTessalyURL(path);
}

void App::GotoTessalyURL(const QString& path)
{
    MainMenu::GotoTessalyURL(path);
}

void App::SetURLOpener(std::function<void(const QString&)> opener)
{
    if (opener) {
        MainMenu::SetUrlOpener([opener](const QUrl& url) { opener(url.toString()); });
    } else {
        MainMenu::SetUrlOpener({});
    }
}

// ---- version history -----------------------------------------------------

void App::UpdateVersionHistory()
{
    const NimbiVersionNumber running = NimbiVersionNumber::FromApplication();
    const QString text = running.ToString();
    Preferences::SetVersionHistoryLast(text);
    auto keep = [&running](const QString& stored, bool keepWhenLower) {
        try {
            const NimbiVersionNumber value = NimbiVersionNumber::FromString(stored);
            return keepWhenLower ? value < running : value > running;
        } catch (const Platform::InvalidArgumentException&) {
            return false;
        }
    };
    if (!keep(Preferences::VersionHistoryMin(), true)) {
        Preferences::SetVersionHistoryMin(text);
    }
    if (!keep(Preferences::VersionHistoryMax(), false)) {
        Preferences::SetVersionHistoryMax(text);
    }
}

App::WhatsNewKinds App::WhatsNewFor(const QString& highestStored, bool force)
{
    const NimbiVersionNumber major = NimbiVersionNumber::FromString(AppVersion::CurrentMajorRelease);
    const NimbiVersionNumber release = NimbiVersionNumber::FromString(AppVersion::ThisRelease);
    try {
        const NimbiVersionNumber highest = NimbiVersionNumber::FromString(highestStored);
        if (major > highest) {
            return WhatsNewKinds::Major;
        }
        if (release > highest) {
            return WhatsNewKinds::Minor;
        }
    } catch (const Platform::InvalidArgumentException&) {
    }
    if (!force) {
        return WhatsNewKinds::None;
    }
    return major > release ? WhatsNewKinds::Major : WhatsNewKinds::Minor;
}

void App::ShowWhatsNew(bool force)
{
    switch (WhatsNewFor(Preferences::VersionHistoryMax(), force)) {
    case WhatsNewKinds::Major:
        ShowProvided(mWindows.WhatsNewMajor());
        break;
    case WhatsNewKinds::Minor:
        ShowProvided(mWindows.WhatsNewMinor());
        break;
    case WhatsNewKinds::None:
        break;
    }
}

// ---- menu commands -------------------------------------------------------

void App::RegisterMenuHandlers()
{
    auto add = [this](const char* name, std::function<bool()> handler) {
        const QString item = QString::fromLatin1(name);
        Platform::AddApplicationMenuHandler(item, std::move(handler));
        mHandlerNames << item;
    };
    add("AdvancedBarcodeCamera", [this] { return AdvancedBarcodeCamera(); });
    add("AdvancedEANPrefixes", [this] {
        ShowProvided(mWindows.EANPrefixes());
        return false;
    });
    add("AdvancedISBNCheckDigitCalculator", [this] {
        ShowProvided(mWindows.ISBNCheckDigit());
        return false;
    });
    add("AdvancedPostScriptNameList", [this] {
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
    add("HelpCheckForUpdates", [this] { return HelpCheckForUpdates(); });
    add("HelpSubscribeToEmailNewsletter", [this] { return HelpSubscribeToEmailNewsletter(); });
    add("HelpWhatsNew", [this] {
        ShowWhatsNew(true);
        return true;
    });
    add("WindowSymbologyGuide", [this] {
        if (!ShowGuide()) {
            throw Platform::NilObjectException(QStringLiteral("No window to show."));
        }
        return true;
    });
    // The Symbologies items and the web pages.
    MainMenu::AddSymbologyMenuHandlers();
    MainMenu::AddWebLinkMenuHandlers();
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
    request.Filters = FileTypes::NameFilters(FileTypes::ApplicationPostscript().ToString());
    const QString path = Platform::Dialogs::Current().ShowFileDialog(request, nullptr);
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
        mWindows.SelectGuideSection(guide, QStringLiteral("Barcode Camera"));
    } catch (const Platform::InvalidArgumentException&) {
        return false;
    }
    return true;
}

bool App::HelpCheckForUpdates()
{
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
    if (DesktopWindow* window = mWindows.Subscribe()) {
        window->ShowModal(guide);
    }
    return true;
}
