/*
 * Drives the application's menu bar from start-up to quit and checks the file type registry at the
 * end. The menu tests build a temporary profile before the application object, so the application
 * is destroyed while its profile still exists. Commands are mostly run by handler name, and the
 * results are read back from the shared bar, the list of open windows, or lambdas that record what
 * they were given. The bar, window list, handler table and web address are shared by the whole
 * process, so a test that changes one has to undo it before the next test runs.
 */
#include "AppTestSupport.h"
#include "support/TestSupport.h"

#include "app/FileTypes.h"
#include "app/WebSite.h"
#include "app/reference/PostScriptNamesWindow.h"
#include "app/windows/AboutExtendedWindow.h"
#include "app/windows/WelcomeWindow.h"
#include "catalogue/forms/OpenEditor.h"
#include "controls/MBSExtensions.h"
#include "editor/menus/MenuCommands.h"
#include "editor/menus/MenuWelcome.h"
#include "guide/SymbologyGuideWindow.h"
#include "guide/SymbologySections.h"
#include "platform/forms/DesktopRadioGroup.h"
#include "platform/forms/DesktopWindow.h"
#include "preferences/SettingsWindow.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <functional>
#include <map>

namespace {

using Platform::MenuItem;

// Latin-1 has no code for U+2026, so the character is appended separately. The result ends in one
// character, not three dots: a caption of 11 characters becomes 12.
QString Ellipsis(const char* text)
{
    return QString::fromLatin1(text) + QChar(0x2026);
}

// Close may only hide a window: Settings and the PostScript list stay in existence after it. They
// go for good only while the application-quitting flag is set, as in the destructor of StartedApp.
void CloseAllWindows()
{
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        window->Close();
    }
}

// Sets an environment variable for the life of the object.
class EnvironmentScope {
public:
    // The old state is read in the initialiser list, before the body overwrites the variable. Only
    // the pointer to the name is kept, so the name must outlive the object; a string literal does.
    EnvironmentScope(const char* name, const QByteArray& value)
        : mName(name), mWasSet(qEnvironmentVariableIsSet(name)), mSaved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentScope()
    {
        // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
        // the flag is what tells the two apart when restoring.
        if (mWasSet) {
            qputenv(mName, mSaved);
        } else {
            qunsetenv(mName);
        }
    }

private:
    const char* mName;
    bool mWasSet;
    QByteArray mSaved;
};

// Symbol images off for the life of the object.
struct NoSymbolImages {
    NoSymbolImages() { MBSExtensions::SetSystemSymbolsAvailable(false); }
    // Turns images on whatever the setting was before, so two of these must not be nested: the
    // inner one would end the effect of the outer one early.
    ~NoSymbolImages() { MBSExtensions::SetSystemSymbolsAvailable(true); }
};

// An application and its start-up, with the prompts answered and nothing shown modally.
struct StartedApp {
    // With open set to false the handlers and providers are in place but the opening event never
    // runs, which suits tests that want no start-up windows.
    explicit StartedApp(bool open = true)
    {
        app.RegisterMenuHandlers();
        // The providers are replaced before Event_Opening, so the opening already finds these
        // answers instead of putting up a prompt that nobody would answer.
        app.WindowProviders().WelcomePrompt = [] { return true; };
        app.WindowProviders().Subscribe = []() -> Platform::DesktopWindow* { return nullptr; };
        if (open) {
            app.Event_Opening();
        }
    }
    // The order matters: the closing event first, then the windows with the quitting flag set, and
    // only after this body the app member itself. Windows are therefore closed while the
    // application object still exists.
    ~StartedApp()
    {
        app.Event_Closing();
        // As the quit closes them: those that only hide when closed (Settings) too.
        Platform::DesktopWindow::SetApplicationQuitting(true);
        CloseAllWindows();
        // The flag is static. Left on, it would make hide-on-close windows close for good in the
        // next test.
        Platform::DesktopWindow::SetApplicationQuitting(false);
    }
    App app;
};

// Everything the start-up looks up, that is the desktop entry, its icon and the data directories,
// has to be in place before StartedApp is constructed. The checks then compare the finished bar
// with fixed expectations.
TEST(MenuBar, StartUpFinishesTheFileMenu)
{
    AppTest::TemporaryProfile profile;
    // An installed Illustrator with an icon; the other Send To targets are not installed.
    QDir(profile.DataHome()).mkpath(QStringLiteral("applications"));
    // One solid colour, so the middle pixel is still red after the icon has been scaled down from
    // 64 to 16 pixels.
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString iconPath = profile.Path() + QStringLiteral("/icon.png");
    ASSERT_TRUE(picture.save(iconPath));
    QFile entry(profile.DataHome() + QStringLiteral("/applications/com.adobe.illustrator.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // encodeName turns the path into the bytes used for file names, so a profile path with
    // non-ASCII letters still leads to the icon. The %F in Exec is the desktop entry field for a
    // list of files.
    entry.write("[Desktop Entry]\nType=Application\nName=Illustrator\nExec=/bin/true %F\nIcon=" +
                QFile::encodeName(iconPath) + "\n");
    // Closing flushes the buffered text to disk; otherwise the start-up below could read an empty
    // or partial entry.
    entry.close();
    // Points the system-wide data directories at a path this test never creates, so applications
    // installed on the test machine cannot add icons to Send To. It is declared before the
    // application and so outlives it.
    EnvironmentScope dataDirs("XDG_DATA_DIRS", QFile::encodeName(profile.Path() + QStringLiteral("/none")));

    StartedApp started;
    Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
    // Compares pointers: it must be the very same bar object, not one with equal contents.
    ASSERT_EQ(bar, MainMenu::MainMenuBar::Instance()) << "the application shows the shared bar";

    QStringList titles;
    for (std::int64_t i = 0; i < bar->Count(); ++i) {
        titles << bar->MenuAt(i)->Text();
    }
    // These are the items' own texts, without mnemonics. The check on the window's bar at the end
    // of the test expects the same titles with an ampersand.
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Symbologies", "Advanced", "Window", "Help"}));

    // A caption of "-" stands for a separator, and empty keys mean that the item has no shortcut.
    struct Row {
        QString caption;
        QString keys;
    };
    const std::vector<Row> expected = {
        {Ellipsis("New Barcode"), "Ctrl+N"},
        {Ellipsis("Open EPS Barcode"), "Ctrl+O"},
        {"-", ""},
        {Ellipsis("Save As EPS"), "Ctrl+S"},
        {Ellipsis("Save As PNG"), "Ctrl+Shift+S"},
        {Ellipsis("Save As TIFF"), "Ctrl+Alt+S"},
        {Ellipsis("Save As PDF"), "Ctrl+Alt+Shift+S"},
        {"-", ""},
        {"Send To", ""},
        {"-", ""},
        {Ellipsis("Page Setup"), "Ctrl+Shift+P"},
        {Ellipsis("Print"), "Ctrl+P"},
        {Ellipsis("Print Barcode Report"), "Ctrl+Alt+P"},
        {"-", ""},
        {"Close", "Ctrl+W"},
        {"-", ""},
        {"&Quit", "Ctrl+Q"},
    };
    const MenuItem* file = bar->Child(QStringLiteral("FileMenu"));
    // An assertion rather than an expectation, because the loop indexes the menu by the expected
    // positions and would run past the end of a shorter menu.
    ASSERT_EQ(file->Count(), static_cast<std::int64_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        const MenuItem* item = file->MenuAt(static_cast<std::int64_t>(i));
        EXPECT_EQ(item->Text(), expected[i].caption);
        // The shortcut is turned into a QKeySequence and back, so the comparison uses Qt's
        // portable spelling and not whatever spelling the item stores. An item without a shortcut
        // gives an empty string, which matches the separator rows.
        EXPECT_EQ(Platform::MenuShortcutKeys(item->Shortcut()).toString(), expected[i].keys);
    }
    // The accessor returns null once the item has been taken out of the bar, so a caller must
    // check it before use.
    EXPECT_EQ(MainMenu::FileSaveAsBMP(), nullptr);

    // With "Save As BMP…" gone the PDF keys belong to "Save As PDF…" only;
    // "Page Setup…" alone holds its keys.
    std::function<QStringList(const MenuItem*, const QKeySequence&)> holders = [&](const MenuItem* item,
                                                                                   const QKeySequence& keys) {
        // Searches depth first: the item's own name if its action holds the keys, then the names
        // found in its children. It looks at the QAction, which is what Qt reacts to, while the
        // walk below reads the shortcut stored in the item.
        QStringList names;
        if (item->Action()->shortcut() == keys) {
            names << item->Name();
        }
        for (std::int64_t i = 0; i < item->Count(); ++i) {
            names << holders(item->MenuAt(i), keys);
        }
        return names;
    };
    // The whole list is compared, so a second holder anywhere in the bar fails the check just as a
    // missing one does.
    EXPECT_EQ(holders(bar, QKeySequence(QStringLiteral("Ctrl+Alt+Shift+S"))), QStringList{"FileSaveAsPDF"});
    EXPECT_EQ(holders(bar, QKeySequence(QStringLiteral("Ctrl+Shift+P"))), QStringList{"FilePageSetup"});

    // Every command of the bar, in every menu and submenu: no two shown ones
    // name the same keys.
    std::map<QString, QStringList> commandsByKeys;
    // Held in a std::function because the lambda calls itself, and a lambda stored with auto
    // cannot name itself in its own body.
    std::function<void(const MenuItem*)> walk = [&](const MenuItem* item) {
        for (std::int64_t i = 0; i < item->Count(); ++i) {
            const MenuItem* child = item->MenuAt(i);
            // Skipping comes before the recursion, so a hidden submenu drops out together with
            // everything inside it.
            if (!child->Visible()) continue;
            const QKeySequence keys = Platform::MenuShortcutKeys(child->Shortcut());
            // The map key is the normalised text, so two items that spell the same shortcut
            // differently still land in one list.
            if (!keys.isEmpty()) commandsByKeys[keys.toString()] << child->Name();
            walk(child);
        }
    };
    walk(bar);
    // Without this lower bound, an empty map would let the loop below pass without checking
    // anything.
    EXPECT_GT(commandsByKeys.size(), 30u) << "the walk reached the menus";
    for (const auto& [keys, names] : commandsByKeys) {
        // Had two shown items both claimed Ctrl+P, the list under that key would hold two names,
        // and the message would print both.
        EXPECT_EQ(names.size(), 1) << keys.toStdString() << ": " << names.join(QStringLiteral(", ")).toStdString();
    }

    // Every item the set-up names has its symbol image (the theme's or our own
    // drawing); the Symbologies items, the Send To holder's children and Quit have none.
    for (const char* name : {"AppleAbout",
                             "HelpCheckForUpdates",
                             "EditSettings",
                             "FileNewBarcode",
                             "FileOpenEPSBarcode",
                             "FileSaveAsEPS",
                             "FileSaveAsPNG",
                             "FileSaveAsTIFF",
                             "FileSaveAsPDF",
                             "FileSendTo",
                             "FilePageSetup",
                             "FilePrint",
                             "FilePrintBarcodeReport",
                             "FileClose",
                             "EditUndo",
                             "EditCut",
                             "EditCopy",
                             "EditCopyPicture",
                             "EditCopyVectorGraphics",
                             "EditPaste",
                             "EditClear",
                             "EditSelectAll",
                             "EditFind",
                             "EditResetSettings",
                             "AdvancedBarcodeCamera",
                             "AdvancedEANPrefixes",
                             "AdvancedGTINImplementationGuide",
                             "AdvancedPostScriptNameList",
                             "AdvancedDigitISBNInformation",
                             "AdvancedDigitISBNConverter",
                             "AdvancedISBNCheckDigitCalculator",
                             "WindowSymbologyGuide",
                             "HelpVideoTutorial",
                             "HelpSubscribeToEmailNewsletter",
                             "HelpWhatsNew",
                             "HelpHelp"}) {
        // Lookup finds items nested inside the menus by name. Its result is used unchecked, so
        // renaming an item means changing this list as well.
        EXPECT_FALSE(bar->Lookup(QString::fromLatin1(name))->Icon().isNull()) << name;
    }
    const MenuItem* symbologies = bar->Child(QStringLiteral("SymbologiesMenu"));
    for (std::int64_t i = 0; i < symbologies->Count(); ++i) {
        EXPECT_TRUE(symbologies->MenuAt(i)->Icon().isNull()) << symbologies->MenuAt(i)->Name().toStdString();
    }
    EXPECT_TRUE(bar->Lookup(QStringLiteral("FileQuit"))->Icon().isNull());

    // Send To: the installed application's icon; the missing ones go without.
    const QIcon illustrator = MainMenu::FileSendToIllustrator()->Icon();
    ASSERT_FALSE(illustrator.isNull());
    // Pixel (8, 8) lies in the middle of the 16 by 16 rendering, away from edges that scaling
    // could blend. It shows that the icon comes from the desktop entry and not from a general
    // symbol.
    EXPECT_EQ(QColor(illustrator.pixmap(16, 16).toImage().pixel(8, 8)), QColor(Qt::red));
    for (MenuItem* item :
         {MainMenu::FileSendToPhotoshop(), MainMenu::FileSendToInDesign(), MainMenu::FileSendToPreviewPaint(),
          MainMenu::FileSendToAcrobat(), MainMenu::FileSendToDistiller()}) {
        EXPECT_TRUE(item->Icon().isNull()) << item->Name().toStdString();
    }

    // A window shows the bar with the View menu after Edit, each title with its mnemonic.
    auto* window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    window->Show();
    QStringList shown;
    for (QAction* action : window->menuBar()->actions()) {
        shown << action->text();
    }
    // Qt marks the mnemonic letter with an ampersand, so "&View" answers to Alt+V. The order is
    // checked along with the texts.
    EXPECT_EQ(shown, (QStringList{"&File", "&Edit", "&View", "&Symbologies", "&Advanced", "&Window", "&Help"}));
}

TEST(MenuBar, WithoutSymbolImagesTheSetUpStillEnds)
{
    AppTest::TemporaryProfile profile;
    // Declared before the application, so the images are already off while the start-up sets up
    // the menus and stay off until it has been destroyed.
    NoSymbolImages off;
    {
        StartedApp started;
        EXPECT_EQ(MainMenu::FileSaveAsBMP(), nullptr);
        // A braced list in a range-for needs one element type; the cast brings the first item to
        // MenuItem* like the others.
        for (MenuItem* item : {static_cast<MenuItem*>(MainMenu::AppleAbout()), MainMenu::HelpHelp(),
                               MainMenu::EditClear(), MainMenu::FileNewBarcode()}) {
            EXPECT_TRUE(item->Icon().isNull()) << item->Name().toStdString();
        }
        // Together with the missing BMP item, this shows that the set-up ran through even though
        // no image could be had.
        EXPECT_NE(Platform::DesktopMenuBar::ApplicationMenuBar()->Child(QStringLiteral("ViewMenu")), nullptr);
    }
}

TEST(MenuBar, ItemsAreEnabledByHandlersAndReachTheFrontWindow)
{
    AppTest::TemporaryProfile profile;
    StartedApp started(false);
    CloseAllWindows();
    Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
    // Enabled states are worked out again by Refresh, so each change of windows or handlers below
    // is followed by one before the states are read.
    bar->Refresh();
    // These three have handlers in the application itself and so need no window. Saving and
    // printing have none there, and stay disabled until a front window offers one.
    EXPECT_TRUE(MainMenu::FileNewBarcode()->Enabled());
    EXPECT_TRUE(MainMenu::FileOpenEPSBarcode()->Enabled());
    EXPECT_TRUE(MainMenu::HelpHelp()->Enabled());
    EXPECT_FALSE(MainMenu::FileSaveAsEPS()->Enabled());
    EXPECT_FALSE(MainMenu::FilePrint()->Enabled());

    auto* editor = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    int saved = 0;
    // The lambda holds a reference to a local counter, so the window must be closed before the
    // counter goes out of scope.
    editor->AddMenuHandler(QStringLiteral("FileSaveAsEPS"), [&] {
        ++saved;
        return true;
    });
    editor->Show();
    bar->Refresh();
    EXPECT_TRUE(MainMenu::FileSaveAsEPS()->Enabled());
    // Triggering the action takes the same path as a click in the menu, so this covers the routing
    // from the bar to the front window's handler and not just the handler.
    MainMenu::FileSaveAsEPS()->Action()->trigger();
    EXPECT_EQ(saved, 1);
    editor->Close();
    bar->Refresh();
    EXPECT_FALSE(MainMenu::FileSaveAsEPS()->Enabled());
}

TEST(MenuBar, WebLinksAndMenuCommands)
{
    AppTest::TemporaryProfile profile;
    StartedApp started(false);
    App& app = started.app;
    QStringList opened;
    // Collects the addresses instead of handing them to a browser.
    app.SetURLOpener([&](const QString& address) { opened << address; });
    struct Case {
        const char* item;
        const char* path;
    };
    const Case cases[] = {
        {"HelpHelp", "menu/help/7"},
        {"HelpVideoTutorial", "menu/help/tutorial"},
        {"AdvancedGTINImplementationGuide", "menu/advanced/gtin/guide"},
        {"AdvancedDigitISBNConverter", "menu/advanced/isbn/converter"},
        {"AdvancedDigitISBNInformation", "menu/advanced/isbn/information"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also fails when a command opens two addresses.
        opened.clear();
        EXPECT_TRUE(Platform::RunApplicationMenuHandler(QString::fromLatin1(c.item)));
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://tessaly.invalid/app/links/desktop/") +
                                      QString::fromLatin1(c.path)});
    }
    EXPECT_EQ(app.GetTessalyURL(QString()), QStringLiteral("https://tessaly.invalid/app/links/desktop/"));
    // The path is appended as it stands: the space in "a b" is not percent-encoded.
    EXPECT_EQ(app.GetTessalyURL(QStringLiteral("a b")),
              QStringLiteral("https://tessaly.invalid/app/links/desktop/a b"));
    // The base follows the web site setting.
    WebSite::SetBaseAddress(QStringLiteral("https://mirror.test/"));
    opened.clear();
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("HelpHelp")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://mirror.test/app/links/desktop/menu/help/7")});
    // The address is a static setting, so the mirror is removed here before it can reach later
    // tests.
    WebSite::SetBaseAddress(QString());

    // A Symbologies item makes a new editor from the stored defaults every
    // time and records no access.
    std::vector<bool> fromPrefs;
    // Registers a factory that notes how it was asked and returns a plain window. It refers to
    // locals of this test, so it has to be unregistered before they go.
    Zephral::RegisterEditor(QStringLiteral("BarcodeEAN13Win"), [&](const Zephral::EditorRequest& request) {
        EXPECT_FALSE(request.Settings);
        fromPrefs.push_back(request.LoadFromPrefs);
        return Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    });
    bool recorded = false;
    Zephral::SetLastAccessRecorder([&](const QString&, const QDateTime&) { recorded = true; });
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("SymbologiesEAN13")));
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("SymbologiesEAN13")));
    // Two entries mean that the factory ran for each command: the second run did not bring the
    // first window forward again.
    EXPECT_EQ(fromPrefs, (std::vector<bool>{true, true}));
    EXPECT_FALSE(recorded);
    Zephral::UnregisterEditor(QStringLiteral("BarcodeEAN13Win"));
    CloseAllWindows();

    // Barcode Camera shows the guide on its camera section.
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("AdvancedBarcodeCamera")));
    EXPECT_TRUE(app.SymbologyGuideOpen());
    EXPECT_EQ(SymbologyGuideWindow::Instance()->State(), SymbologyGuideWindow::States::CameraPage);
    EXPECT_EQ(SymbologyGuideWindow::Instance()->Sections()->SelectedRowText(), QStringLiteral("Barcode Camera"));
    // Check marks are brought up to date by this event, not by the opening or closing of a window,
    // which is why it is called again after the windows are closed.
    app.Event_MenuBarSelected();
    EXPECT_TRUE(MainMenu::WindowSymbologyGuide()->HasCheckMark());
    EXPECT_TRUE(MainMenu::HelpWhatsNew()->Enabled());
    CloseAllWindows();
    app.Event_MenuBarSelected();
    EXPECT_FALSE(MainMenu::WindowSymbologyGuide()->HasCheckMark());

    // Open EPS Barcode cancelled does nothing and asks with the EPS filter.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("FileOpenEPSBarcode")));
    // Must hold before the next lines read element 0.
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs()[0].PromptText, QStringLiteral("Select an EPS barcode generated with Tessaly"));
    EXPECT_EQ(dialogs->FileDialogs()[0].Filters, QStringList{QStringLiteral("EPS files (*.eps *.epsf)")});
    EXPECT_TRUE(dialogs->Messages().empty());
    // The recorder refers to a local flag that is destroyed before the application shuts down, so
    // it is detached first.
    Zephral::SetLastAccessRecorder({});
}

TEST(MenuBar, PageAddressesFollowTheWebSiteSettingFromTheStart)
{
    AppTest::TemporaryProfile profile;
    // A bare App, with neither handlers nor opening event: the address must already follow a
    // setting made right after construction.
    App app;
    WebSite::SetBaseAddress(QStringLiteral("https://mirror.test"));
    EXPECT_EQ(app.GetTessalyURL(QStringLiteral("about/license")),
              QStringLiteral("https://mirror.test/app/links/desktop/about/license"));
    WebSite::SetBaseAddress(QString());
}

TEST(MenuBar, TheApplicationTakesItsHandlersAndBarAlong)
{
    AppTest::TemporaryProfile profile;
    {
        StartedApp started;
        EXPECT_TRUE(Platform::HasApplicationMenuHandler(QStringLiteral("FileNewBarcode")));
        EXPECT_TRUE(Platform::HasApplicationMenuHandler(QStringLiteral("SymbologiesQRCode")));
        EXPECT_TRUE(Platform::HasApplicationMenuHandler(QStringLiteral("HelpHelp")));
    }
    EXPECT_FALSE(Platform::HasApplicationMenuHandler(QStringLiteral("FileNewBarcode")));
    EXPECT_FALSE(Platform::HasApplicationMenuHandler(QStringLiteral("SymbologiesQRCode")));
    EXPECT_FALSE(Platform::HasApplicationMenuHandler(QStringLiteral("HelpHelp")));
    EXPECT_EQ(Platform::DesktopMenuBar::ApplicationMenuBar(), nullptr);

    // A second application starts on a whole new bar.
    StartedApp again;
    // The BMP item is gone again and the PDF item is present, so the second start-up has done its
    // own set-up on a new bar.
    EXPECT_EQ(MainMenu::FileSaveAsBMP(), nullptr);
    EXPECT_NE(MainMenu::FileSaveAsPDF(), nullptr);
}

TEST(MenuBar, QuitGoesThroughTheApplicationAndMissingWindowsAreErrors)
{
    AppTest::TemporaryProfile profile;
    StartedApp started(false);
    EXPECT_TRUE(Platform::HasApplicationMenuHandler(QStringLiteral("FileQuit"))) << "the application's one quit";
    Platform::DesktopMenuBar::ApplicationMenuBar()->Refresh();
    EXPECT_TRUE(Platform::DesktopMenuBar::ApplicationMenuBar()->Lookup(QStringLiteral("FileQuit"))->Enabled());

    // A provider that gives no window: an error for the command, except the
    // PostScript name list, which then shows nothing and says nothing.
    auto none = []() -> Platform::DesktopWindow* { return nullptr; };
    // Taken by reference; with a plain auto the assignments below would change a copy and the
    // application would keep its own providers.
    auto& windows = started.app.WindowProviders();
    windows.EANPrefixes = none;
    windows.ISBNCheckDigit = none;
    windows.Settings = none;
    windows.Guide = none;
    windows.PostScriptNames = none;
    for (const char* item :
         {"AdvancedEANPrefixes", "AdvancedISBNCheckDigitCalculator", "EditSettings", "WindowSymbologyGuide"}) {
        EXPECT_THROW(Platform::RunApplicationMenuHandler(QString::fromLatin1(item)), Platform::NilObjectException)
            << item;
    }
    // False is also what this command returns when the list does appear, as the next test shows,
    // so the return value alone does not tell whether a window opened.
    EXPECT_FALSE(Platform::RunApplicationMenuHandler(QStringLiteral("AdvancedPostScriptNameList")));
    EXPECT_FALSE(started.app.GuideShown());
}

TEST(MenuBar, AHiddenPostScriptListNeitherKeepsTheApplicationRunningNorHoldsUpItsQuit)
{
    AppTest::TemporaryProfile profile;
    StartedApp started;
    EXPECT_FALSE(Platform::RunApplicationMenuHandler(QStringLiteral("AdvancedPostScriptNameList")));
    QPointer<PostScriptNamesWindow> list = PostScriptNamesWindow::Instance();
    ASSERT_TRUE(list->isVisible());
    // For this window Close only hides it: it becomes invisible but is not closed, which the two
    // assertions check separately.
    list->Close();
    ASSERT_FALSE(list->isVisible()) << "hidden while the guide is shown";
    ASSERT_FALSE(list->IsClosed());

    // The guide, the last window shown, closes; Qt reports it from a running loop only.
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        // The hidden list is left out, so that only the quit that follows can be what closes it.
        if (window != list) {
            window->Close();
        }
    }
    emit qGuiApp->lastWindowClosed();
    EXPECT_TRUE(list->IsClosed()) << "the application quit and closed it";
    EXPECT_TRUE(Platform::DesktopWindow::Windows().empty());
}

// The small tool windows carry no menu bar; the close and quit keys of the
// application's bar still act in them, and close closes the window.
TEST(MenuBar, ToolWindowsShowNoMenuBarAndKeepTheirCloseAndQuitKeys)
{
    // Declared first and therefore destroyed last, after the windows that received the key presses
    // are gone.
    const TestSupport::KeysLetGo keys;
    AppTest::TemporaryProfile profile;
    StartedApp started;
    Platform::DesktopMenuBar* bar = Platform::DesktopMenuBar::ApplicationMenuBar();
    // The tool windows carry these same QAction objects. Qt honours the shortcut of an action
    // attached to the active window, even where no menu bar shows it.
    QAction* close = bar->Lookup(QStringLiteral("FileClose"))->Action();
    QAction* quit = bar->Lookup(QStringLiteral("FileQuit"))->Action();
    for (const char* command : {"AdvancedISBNCheckDigitCalculator", "AdvancedEANPrefixes", "AdvancedPostScriptNameList",
                                "EditSettings", "AppleAbout"}) {
        SCOPED_TRACE(command);
        Platform::RunApplicationMenuHandler(QString::fromLatin1(command));
        // The window the command has just shown is expected at the front of the list. A QPointer
        // is used because the key press below may delete the window.
        QPointer<Platform::DesktopWindow> window = Platform::DesktopWindow::Windows().front();
        ASSERT_TRUE(window && window->isVisible());
        // Asks for menuWidget because QMainWindow::menuBar would create an empty bar where there
        // is none, and so spoil the check.
        EXPECT_EQ(window->menuWidget(), nullptr);
        EXPECT_TRUE(window->actions().contains(close));
        EXPECT_TRUE(window->actions().contains(quit));
        EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Q));
        window->activateWindow();
        // Activation is asynchronous, and Qt delivers window shortcuts only to the active window,
        // so the key press has to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Brings the close item up to date for the window now in front; a disabled action would
        // ignore its keys.
        bar->Refresh();
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        // Both outcomes count as closed: a window that was deleted, which leaves the pointer null,
        // and one that only hides.
        EXPECT_TRUE(!window || !window->isVisible()) << "Ctrl+W closes the tool window";
    }
}

TEST(MenuBar, TheSettingsCommandShowsTheOneSettingsWindowWhichHoldsUpNoQuit)
{
    AppTest::TemporaryProfile profile;
    StartedApp started;
    EXPECT_FALSE(Platform::RunApplicationMenuHandler(QStringLiteral("EditSettings")));
    QPointer<SettingsWindow> settings = SettingsWindow::Instance();
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(Platform::DesktopWindow::FrontmostWindow(), settings.data());
    // The started updater checks by itself and only tells of updates.
    EXPECT_EQ(settings->GeneralCheckForUpdatesMac()->SelectedIndex(), 1);
    settings->Close();
    ASSERT_FALSE(settings->isVisible());
    ASSERT_FALSE(settings->IsClosed());
    Platform::RunApplicationMenuHandler(QStringLiteral("EditSettings"));
    // The same object comes back after being hidden, so what the window holds survives closing and
    // reopening.
    EXPECT_EQ(SettingsWindow::Instance(), settings.data());
    EXPECT_TRUE(settings->isVisible());
    // Hidden again, so that the guide is the last visible window when the loop below closes it.
    settings->Close();

    // The guide, the last window shown, closes: the application quits and closes the hidden window too.
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        if (window != settings) {
            window->Close();
        }
    }
    emit qGuiApp->lastWindowClosed();
    EXPECT_TRUE(settings->IsClosed());
    EXPECT_TRUE(Platform::DesktopWindow::Windows().empty());
}

// Start-up and every command that shows the guide reach the one guide; a
// closed guide is replaced by a new one on "All Symbologies".
TEST(MenuBar, EveryWayToTheGuideReachesTheOneGuide)
{
    AppTest::TemporaryProfile profile;
    StartedApp started;
    QPointer<SymbologyGuideWindow> guide = SymbologyGuideWindow::Instance();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->isVisible()) << "shown at start-up";
    EXPECT_TRUE(started.app.SymbologyGuideOpen());
    const struct {
        const char* command;
        SymbologyGuideWindow::States state;
    } commands[] = {
        {"WindowSymbologyGuide", SymbologyGuideWindow::States::GridPage},
        {"AdvancedBarcodeCamera", SymbologyGuideWindow::States::CameraPage},
        {"HelpSubscribeToEmailNewsletter", SymbologyGuideWindow::States::CameraPage},
    };
    // The rows run in order on one guide, so each starts from the page the row before it left. The
    // third expects CameraPage, the page the second has already shown.
    for (const auto& c : commands) {
        EXPECT_TRUE(Platform::RunApplicationMenuHandler(QString::fromLatin1(c.command))) << c.command;
        EXPECT_EQ(SymbologyGuideWindow::Instance(), guide.data()) << c.command;
        EXPECT_EQ(guide->State(), c.state) << c.command;
        EXPECT_TRUE(guide->isVisible()) << c.command;
    }
    guide->Close();
    // Deletion is posted as an event, and no event loop runs here, so the deferred deletes are
    // delivered by hand. Only then does the QPointer turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guide.isNull());
    EXPECT_TRUE(Platform::RunApplicationMenuHandler(QStringLiteral("WindowSymbologyGuide")));
    SymbologyGuideWindow* next = SymbologyGuideWindow::Instance();
    EXPECT_EQ(next->State(), SymbologyGuideWindow::States::GridPage);
    EXPECT_EQ(next->Sections()->SelectedRowText(), QStringLiteral("All Symbologies"));
}

TEST(MenuBar, TheGuideAndTheAboutBoxStayOutOfTheWindowList)
{
    AppTest::TemporaryProfile profile;
    StartedApp started;
    Platform::RunApplicationMenuHandler(QStringLiteral("AppleAbout"));
    QStringList shownTitles;
    bool aboutShown = false;
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        // Hidden windows are passed over: being absent from the Window menu says something only
        // for windows that are on screen.
        if (window->isVisible()) {
            shownTitles << window->Title();
            aboutShown = aboutShown || qobject_cast<AboutExtendedWindow*>(window);
        }
    }
    // Both windows must really be shown, or their absence from the list further down would prove
    // nothing.
    ASSERT_TRUE(shownTitles.contains(QStringLiteral("Tessaly"))) << shownTitles.join(", ").toStdString();
    ASSERT_TRUE(aboutShown) << "the About box has no title of its own";
    // An ordinary window that must be listed, so the test cannot pass merely because the list is
    // empty.
    auto* document = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    document->SetTitle(QStringLiteral("Untitled EAN-13"));
    document->Show();
    QMenu* menu = MainMenu::WindowSymbologyGuide()->Parent()->Menu();
    // The window list is filled in when the menu is about to show; emitting the signal does that
    // without popping up the menu.
    emit menu->aboutToShow();
    QStringList listed;
    bool below = false;
    for (QAction* action : menu->actions()) {
        if (below && !action->isSeparator()) {
            listed << action->text();
        }
        // Set at the end of the pass, so the guide's own item is not collected. For guide item,
        // separator, document, only the document's title is listed.
        below = below || action == MainMenu::WindowSymbologyGuide()->Action();
    }
    EXPECT_EQ(listed, QStringList{"Untitled EAN-13"});
}

TEST(MenuBar, TheWelcomeWindowShowsOnlyQuit)
{
    AppTest::TemporaryProfile profile;
    StartedApp started(false);
    auto* welcome = Platform::DesktopWindow::Create<WelcomeWindow>();
    welcome->Show();
    ASSERT_EQ(welcome->MenuBar(), MainMenu::MenuWelcome::Instance());
    QStringList shown;
    for (QAction* title : welcome->menuBar()->actions()) {
        shown << title->text();
        // Each title is followed by its items in one flat list, so an extra menu or an extra item
        // would both show up in the comparison.
        for (QAction* item : title->menu()->actions()) {
            shown << item->text();
        }
    }
    EXPECT_EQ(shown, (QStringList{"&File", "&Quit"}));
    EXPECT_EQ(welcome->menuBar()->actions().at(0)->menu()->actions().at(0)->shortcut(), QKeySequence("Ctrl+Q"));
    EXPECT_EQ(Platform::DesktopMenuBar::ApplicationMenuBar(), MainMenu::MainMenuBar::Instance())
        << "the application keeps its own bar";
    // Quit is refused while the modal welcome window is in front: the window hides the menu and its bar.
    EXPECT_FALSE(MainMenu::MenuWelcome::Instance()->Child(QStringLiteral("FileMenu"))->Visible());
    EXPECT_FALSE(welcome->menuBar()->isVisible());
    EXPECT_EQ(welcome->Width(), 800);
    EXPECT_EQ(welcome->Height(), 600);
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    dialogs->AnswerMessage(Platform::MessageDialogButton::Alternate);
    // Must be in force before Close, so that a question raised by closing gets the scripted
    // Alternate answer instead of waiting for a user.
    Platform::DialogsOverride answers(dialogs);
    welcome->Close();
}

TEST(FileTypes, RegistryAndFilters)
{
    // No application is started here, so the registry is filled directly before it is read.
    FileTypes::Initialize();
    QStringList names;
    for (const auto& type : FileTypes::AllFileTypes()) {
        names << type->Name;
        EXPECT_TRUE(type->Imported);
        EXPECT_TRUE(type->MIMEType.isEmpty());
        EXPECT_TRUE(type->Registered());
    }
    EXPECT_EQ(names, (QStringList{"application/postscript", "image/bmp", "image/tiff", "application/pdf", "text/plain",
                                  "Windows TrueType font", "vCard", "image/png", "text/tab-separated-values"}));
    // The type code has four characters, and the trailing space is one of them.
    EXPECT_EQ(FileTypes::Of(FileTypes::Kind::ImageBmp).MacType, QStringLiteral("BMP "));
    // Extensions are kept in one string separated by semicolons, each with its dot; index 2 is the
    // third entry.
    EXPECT_EQ(FileTypes::Of(FileTypes::Kind::ImageTiff).Extensions.split(';').at(2), QStringLiteral(".jfx"));
    EXPECT_TRUE(FileTypes::Of(FileTypes::Kind::vCard).UTI.isEmpty());
    EXPECT_TRUE(FileTypes::Of(FileTypes::Kind::ImagePng).MacCreator.isEmpty());
    // Adding two types joins their names with a semicolon. NameFilters takes that string and
    // returns one dialog pattern for each name, in the same order.
    const QString filter = FileTypes::Of(FileTypes::Kind::TextPlain) + FileTypes::Of(FileTypes::Kind::TSV);
    EXPECT_EQ(filter, QStringLiteral("text/plain;text/tab-separated-values"));
    const QStringList patterns = FileTypes::NameFilters(filter);
    ASSERT_EQ(patterns.size(), 2);
    EXPECT_TRUE(patterns[0].startsWith(QStringLiteral("Text files (*.asc *.ascii *.bas")));
    EXPECT_EQ(patterns[1], QStringLiteral("Tab-separated text (*.tsv *.tab)"));
}

} // namespace
