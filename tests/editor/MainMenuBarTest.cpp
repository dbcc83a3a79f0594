/*
 * Builds the application's menu bar and checks it from several sides: what its menus hold, which
 * items are enabled for the window in front, and what choosing an item or pressing its key does.
 * The fixture gives a test a fresh bar, installs it as the application's bar and registers
 * handlers that only report success, so an item's state follows from which handlers can be
 * reached. Small window classes add handlers of their own, and opening one changes what is in
 * front. Tests then call Refresh before reading enabled states, and Choose, trigger or a key click
 * to run an item. Editors, dialogs and the URL opener are replaced by recorders, so outcomes are
 * read from lists and counters.
 */
#include "catalogue/forms/OpenEditor.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/menus/MenuBuilding.h"
#include "editor/menus/MenuCommands.h"
#include "editor/menus/MenuItems.h"
#include "editor/menus/MenuWelcome.h"
#include "editor/menus/WindowMenuItems.h"
#include "output/BarcodeOutput.h"
#include "output/forms/WindowDialogs.h"
#include "platform/Errors.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Keyboard.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace MainMenu;
using Platform::DesktopWindow;
using Platform::MenuItem;

namespace {

// The item classes the tables tell apart, as plain values, so that a row can state its class and
// be compared with EXPECT_EQ.
enum class Cls { Plain, Application, Preferences, Quit, Minimize, Zoom };

// Tries the special classes one after another and takes the first that matches, so a class derived
// from another in the list would have to be tested before its base. Whatever matches none of them
// is Plain, and so is a null pointer, because dynamic_cast of null gives null.
Cls ClassOf(const MenuItem* item)
{
    if (dynamic_cast<const Platform::DesktopApplicationMenuItem*>(item)) return Cls::Application;
    if (dynamic_cast<const Platform::DesktopPreferencesMenuItem*>(item)) return Cls::Preferences;
    if (dynamic_cast<const Platform::DesktopQuitMenuItem*>(item)) return Cls::Quit;
    if (dynamic_cast<const DesktopMinimizeMenuItem*>(item)) return Cls::Minimize;
    if (dynamic_cast<const DesktopZoomMenuItem*>(item)) return Cls::Zoom;
    return Cls::Plain;
}

// One row of the expected menus. The strings are UTF-8 and are converted with fromUtf8 when
// compared, which matters for captions with an ellipsis or a curly apostrophe. A separator is a
// row with the caption "-".
struct Expected {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool autoEnabled;
    // Rows for ordinary items leave this out; only those with a class of their own name it.
    Cls cls = Cls::Plain;
};

// Stand-ins for the windows whose handlers the menus reach.
class GuideWindow : public DesktopWindow {
public:
    GuideWindow()
    {
        SetTitle("Symbology Guide");
        // The one window class here that handles Find: EditFind is enabled with this window in
        // front and disabled with no window or with either of the other two.
        AddMenuHandler("EditFind", [] { return true; });
    }
};

class EditorWindow : public DesktopWindow {
public:
    // The title can be passed in so that tests can tell several editors apart; the symbology test
    // passes the window class name and reads it back from the front window.
    explicit EditorWindow(QString title = "EAN-13")
    {
        SetTitle(title);
        // These three commands have no application handler in the fixture, so they are enabled
        // only while a window that adds them is in front. EditFind is left out on purpose of the
        // "editor" case, which expects it disabled.
        for (const char* name : {"EditCopyPicture", "EditCopyVectorGraphics", "EditResetSettings"}) {
            AddMenuHandler(name, [] { return true; });
        }
    }
};

class WhatsNewWindow : public DesktopWindow {
public:
    WhatsNewWindow()
    {
        SetTitle("What’s New");
        // The item is not auto-enabled, so its state is whatever the handlers set last. The
        // application's handler enables it and this one has to win while this window is in front.
        // Passing the window as the context ends the connection when the window is destroyed.
        connect(this, &DesktopWindow::MenuBarSelected, this, [] { HelpWhatsNew()->SetEnabled(false); });
    }
};

// Owns the setting in which the menus run: the shared bar, the application handlers and the
// replaceable hooks. These are global to the process, so what SetUp installs and a test replaces
// has to be undone before the next test.
class MainMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests rename, close and add items on the shared bar, so any earlier instance is dropped
        // first and Instance() builds a new one.
        MainMenuBar::ReleaseInstance();
        bar = MainMenuBar::Instance();
        // The item accessors, such as HelpWhatsNew(), search the application's bar and throw
        // NilObjectException when there is none, so this comes before anything that uses them.
        Platform::DesktopMenuBar::SetApplicationMenuBar(bar);
        AddSymbologyMenuHandlers();
        AddWebLinkMenuHandlers();
        // Handlers on the application rather than on a window: their auto-enabled items stay
        // enabled with no window open, which the "none" case relies on. They return true, meaning
        // handled, and do nothing else.
        for (const char* name : {"EditSettings", "WindowSymbologyGuide", "AdvancedBarcodeCamera", "AdvancedEANPrefixes",
                                 "AdvancedPostScriptNameList", "AdvancedISBNCheckDigitCalculator", "AppleAbout",
                                 "HelpCheckForUpdates", "HelpSubscribeToEmailNewsletter", "HelpWhatsNew"}) {
            Platform::AddApplicationMenuHandler(name, [] { return true; });
        }
        // What's New is enabled by the application unless a What's New window is in front.
        Platform::SetApplicationMenuBarSelectedHandler([] { HelpWhatsNew()->SetEnabled(true); });
    }

    void TearDown() override
    {
        // Windows go first, while the bar they show and the handlers they reach are still in
        // place.
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            delete window;
        }
        // Empty functions take the place of the lambdas set by SetUp or by a test. The recorder
        // and URL opener lambdas hold references to a test's local variables, which are gone by
        // now.
        Platform::SetApplicationMenuBarSelectedHandler({});
        // The application lets go of the bar before the instance is released, so it is not left
        // referring to a released one.
        Platform::DesktopMenuBar::SetApplicationMenuBar(nullptr);
        MainMenuBar::ReleaseInstance();
        Zephral::SetLastAccessRecorder({});
        SetUrlOpener({});
    }

    // Creates a window of class T with the given constructor arguments and shows it, which also
    // brings it to the front. The caller may delete it; otherwise TearDown does.
    template <class T, class... Args>
    T* Open(Args&&... args)
    {
        T* window = DesktopWindow::Create<T>(std::forward<Args>(args)...);
        window->Show();
        return window;
    }

    MainMenuBar* bar = nullptr;
};

TEST_F(MainMenuBarTest, MenusHoldTheirItemsInOrder)
{
    // Each entry pairs a title with its items, and position in the list is part of the
    // expectation: row r is compared with MenuAt(r). Separators count as items, so adding one to a
    // menu needs a row here too.
    const std::vector<std::pair<Expected, std::vector<Expected>>> menus = {
        {{"FileMenu", "File", "", false},
         {
             {"FileNewBarcode", "New Barcode\u2026", "Cmd+N", true},
             {"FileOpenEPSBarcode", "Open EPS Barcode\u2026", "Cmd+O", true},
             {"FileOpenSaveSeparator", "-", "", false},
             {"FileSaveAsEPS", "Save As EPS\u2026", "Cmd+S", true},
             {"FileSaveAsPNG", "Save As PNG\u2026", "Cmd+Shift+S", true},
             {"FileSaveAsTIFF", "Save As TIFF\u2026", "Cmd+Option+S", true},
             {"FileSaveAsPDF", "Save As PDF\u2026", "Cmd+Shift+Option+S", true},
             {"FileSaveAsBMP", "Save As BMP\u2026", "Cmd+Shift+Option+S", true},
             {"FileSaveSendSeparator", "-", "", false},
             {"FileSendTo", "Send To", "", true},
             {"FileSendPrintSeparator", "-", "", false},
             {"FilePageSetup", "Page Setup\u2026", "Cmd+Shift+P", true},
             {"FilePrint", "Print\u2026", "Cmd+P", true},
             {"FilePrintBarcodeReport", "Print Barcode Report\u2026", "Cmd+Option+P", true},
             {"FilePrintCloseSeparator", "-", "", false},
             {"FileClose", "Close", "Cmd+W", true},
             {"UntitledMenu13", "-", "", false},
             {"FileQuit", "&Quit", "Cmd+Q", true, Cls::Quit},
         }},
        {{"EditMenu", "Edit", "", false},
         {
             {"EditUndo", "Undo", "Cmd+Z", false},
             {"UntitledMenu11", "-", "", false},
             {"EditCut", "Cut", "Cmd+X", false},
             {"EditCopy", "Copy", "Cmd+C", false},
             {"EditCopyPicture", "Copy Picture", "Cmd+Option+C", true},
             {"EditCopyVectorGraphics", "Copy Vector Graphics", "Cmd+Shift+C", true},
             {"EditPaste", "Paste", "Cmd+V", false},
             {"EditClear", "&Delete", "", true},
             {"UntitledSeparator0", "-", "", true},
             {"EditSelectAll", "Select &All", "Cmd+A", true},
             {"UntitledSeparator1", "-", "", true},
             {"EditFind", "Find\u2026", "Cmd+F", true},
             {"EditResetSettingsSeparator", "-", "", true},
             {"EditResetSettings", "Reset Settings", "", true},
             {"EditDropRefusedEntry", "Drop Refused Entry", "", true},
             {"UntitledMenu10", "-", "", false},
             {"EditSettings", "Settings\u2026", "Cmd+,", true, Cls::Preferences},
         }},
        {{"SymbologiesMenu", "Symbologies", "", false},
         {
             {"SymbologiesEAN8", "EAN-8", "Cmd+Shift+1", true},
             {"SymbologiesEAN13", "EAN-13", "Cmd+Shift+2", true},
             {"SymbologiesSeparator1", "-", "", false},
             {"SymbologiesISBN", "ISBN (Bookland EAN)", "Cmd+Shift+3", true},
             {"SymbologiesISMN", "ISMN", "", true},
             {"SymbologiesISSN", "ISSN", "Cmd+Shift+4", true},
             {"SymbologiesSeparator2", "-", "", false},
             {"SymbologiesUPCA", "UPC-A", "Cmd+Shift+5", true},
             {"SymbologiesUPCANDC", "UPC-A National Drug Code", "", true},
             {"SymbologiesUPCE", "UPC-E", "Cmd+Shift+6", true},
             {"SymbologiesBIPAD", "BIPAD", "", true},
             {"SymbologiesSeparator3", "-", "", false},
             {"SymbologiesI2of5", "I2of5 / ITF Variable", "Cmd+Shift+7", true},
             {"SymbologiesITF14", "ITF-14 / SCC-14", "Cmd+Shift+8", true},
             {"SymbologiesSeparator4", "-", "", false},
             {"SymbologiesCode39", "Code 39", "Cmd+Shift+9", true},
             {"SymbologiesCode93", "Code 93", "", true},
             {"SymbologiesCode128", "Code 128", "Cmd+Shift+0", true},
             {"SymbologiesGS1128", "GS1-128", "", true},
             {"SymbologiesSSCC18", "SSCC-18", "", true},
             {"SymbologiesCodabar", "Codabar", "", true},
             {"SymbologiesSeparator5", "-", "", true},
             {"SymbologiesDataBarOmnidirectional", "DataBar Omnidirectional", "", true},
             {"SymbologiesDataBarTruncated", "DataBar Truncated", "", true},
             {"SymbologiesDataBarStacked", "DataBar Stacked", "", true},
             {"SymbologiesDataBarStackedOmnidirectional", "DataBar Stacked Omnidirectional", "", true},
             {"SymbologiesDataBarLimited", "DataBar Limited", "", true},
             {"SymbologiesDataBarExpanded", "DataBar Expanded", "", true},
             {"SymbologiesDataBarExpandedStacked", "DataBar Expanded Stacked", "", true},
             {"SymbologiesSeparator6", "-", "", true},
             {"SymbologiesQRCode", "QR Code", "", true},
         }},
        {{"AdvancedMenu", "Advanced", "", false},
         {
             {"AdvancedBarcodeCamera", "Barcode Camera", "", true},
             {"UntitledSeparator2", "-", "", true},
             {"AdvancedEANPrefixes", "EAN Country Prefixes", "", true},
             {"AdvancedGTINImplementationGuide", "GTIN Implementation Guide", "", true},
             {"AdvancedPostScriptNameList", "PostScript Name List", "", true},
             {"UntitledSeparator4", "-", "", true},
             {"AdvancedDigitISBNInformation", "13-Digit ISBN Information", "", true},
             {"AdvancedDigitISBNConverter", "13-Digit ISBN Converter", "", true},
             {"AdvancedISBNCheckDigitCalculator", "ISBN Check Digit Calculator", "", true},
         }},
        {{"WindowMenu", "Window", "", true},
         {
             {"WindowMinimize", "Minimize", "Cmd+M", false, Cls::Minimize},
             {"WindowZoom", "Zoom", "", false, Cls::Zoom},
             {"WindowMenuSeparator1", "-", "", true},
             {"WindowBringAllToFront", "Bring All to Front", "", false},
             {"WindowMenuSeparator2", "-", "", true},
             {"WindowSymbologyGuide", "Symbology Guide", "Cmd+0", true},
         }},
        {{"HelpMenu", "Help", "", true},
         {
             {"AppleAbout", "About Tessaly", "", true, Cls::Application},
             {"HelpCheckForUpdates", "Check for Updates\u2026", "", true, Cls::Application},
             {"HelpVideoTutorial", "Video Tutorial", "", true},
             {"HelpSubscribeToEmailNewsletter", "Subscribe to Email Newsletter", "", true},
             {"UntitledSeparator3", "-", "", true},
             {"HelpWhatsNew", "What\u2019s New in Tessaly", "", false},
             {"UntitledSeparator", "-", "", true},
             {"HelpHelp", "Tessaly Help", "", true},
         }},
    };

    // Compares one item with its row. The ASSERT on null leaves only this lambda, not the test,
    // and the trace adds the item's name to a failure, since the same lines serve each row.
    auto expectItem = [](const MenuItem* item, const Expected& row) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), QString::fromUtf8(row.name));
        EXPECT_EQ(item->Text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(item->Shortcut(), QString::fromUtf8(row.shortcut));
        EXPECT_EQ(item->AutoEnabled(), row.autoEnabled);
        EXPECT_EQ(ClassOf(item), row.cls);
        EXPECT_TRUE(item->Visible());
        EXPECT_FALSE(item->HasCheckMark());
    };

    // The sizes are asserted before the loops so that the indexes passed to MenuAt stay within
    // range and an extra item at the end is noticed.
    ASSERT_EQ(bar->Count(), static_cast<std::int64_t>(menus.size()));
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const MenuItem* title = bar->MenuAt(static_cast<std::int64_t>(m));
        expectItem(title, menus[m].first);
        const auto& rows = menus[m].second;
        ASSERT_EQ(title->Count(), static_cast<std::int64_t>(rows.size())) << menus[m].first.name;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            expectItem(title->MenuAt(static_cast<std::int64_t>(r)), rows[r]);
        }
    }

    // The main table goes two levels deep, so the items below Send To have a table of their own.
    // In the main table Send To itself is an ordinary row.
    const std::vector<Expected> sendTo = {
        {"FileSendToIllustrator", "Illustrator", "Cmd+Shift+I", true},
        {"FileSendToPhotoshop", "Photoshop", "", true},
        {"FileSendToInDesign", "InDesign", "Cmd+Shift+N", true},
        {"FileSendToPreviewPaint", "Preview", "Cmd+Shift+V", true},
        {"FileSendToAcrobat", "Acrobat", "Cmd+Shift+A", true},
        {"FileSendToDistiller", "Distiller", "Cmd+Shift+D", true},
    };
    // Lookup finds an item by name at any depth below the bar, whereas Child, used elsewhere, is
    // asked for a direct child.
    const MenuItem* sendToMenu = bar->Lookup("FileSendTo");
    ASSERT_EQ(sendToMenu->Count(), static_cast<std::int64_t>(sendTo.size()));
    for (std::size_t r = 0; r < sendTo.size(); ++r) {
        expectItem(sendToMenu->MenuAt(static_cast<std::int64_t>(r)), sendTo[r]);
    }
    EXPECT_NE(sendToMenu->Menu(), nullptr) << "Send To holds a submenu";
    EXPECT_FALSE(sendToMenu->IsCommand());

    // A window shows the same menus, captions with their mnemonics and keys mapped.
    DesktopWindow* window = Open<GuideWindow>();
    QMenuBar* shown = window->menuBar();
    QStringList titles;
    for (QAction* action : shown->actions()) {
        titles << action->text();
    }
    // The captions in the table are plain "File" and "Edit"; the ampersands are added when the
    // menus are shown. A caption that brings its own, like "Select &All", keeps it where it is.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Symbologies", "&Advanced", "&Window", "&Help"}));
    EXPECT_EQ(EditSelectAll()->Action()->text(), "Select &All");
    // Cmd becomes Ctrl and Option becomes Alt, so "Cmd+Option+C" in the table is "Ctrl+Alt+C" on
    // the Qt action.
    EXPECT_EQ(EditCopyPicture()->Action()->shortcut(), QKeySequence("Ctrl+Alt+C"));
    EXPECT_EQ(WindowSymbologyGuide()->Action()->shortcut(), QKeySequence("Ctrl+0"));
    EXPECT_EQ(bar->Lookup("SymbologiesCode128")->Action()->shortcut(), QKeySequence("Ctrl+Shift+0"));
    EXPECT_TRUE(bar->Lookup("UntitledMenu10")->Action()->isSeparator());
}

TEST_F(MainMenuBarTest, SharedBarAndItemAccessors)
{
    EXPECT_EQ(MainMenuBar::Instance(), bar);
    EXPECT_EQ(FileSendToDistiller()->Text(), "Distiller") << "three levels below the bar";
    EXPECT_EQ(FileSendToDistiller()->Parent()->Name(), "FileSendTo");
    EXPECT_EQ(HelpHelp()->Text(), "Tessaly Help");
    EXPECT_EQ(EditSettings()->Text(), "Settings\u2026");
    EXPECT_EQ(AppleAbout()->Text(), "About Tessaly");
    // Closing takes the item off the bar. The accessor then returns null instead of throwing, so
    // code calling an accessor has to expect null for a closed item.
    FileSaveAsBMP()->Close();
    EXPECT_EQ(FileSaveAsBMP(), nullptr) << "a closed item is gone, without an error";

    // A window's own bar is never searched.
    auto* welcome = Open<DesktopWindow>();
    // The welcome bar has a File menu only, so an accessor that searched the front window's bar
    // would not find What's New. It has to come from the application's bar.
    welcome->SetMenuBar(MenuWelcome::Instance());
    EXPECT_EQ(HelpWhatsNew(), bar->Lookup("HelpWhatsNew"));

    // An item of another class under an accessor's name.
    bar->Lookup("HelpMenu")->Child("AppleAbout")->SetName("AppleAboutOld");
    AddItem(*bar, {"HelpMenu"}, "AppleAbout", true, "About Tessaly");
    EXPECT_THROW(AppleAbout(), Platform::IllegalCastException);

    bool threw = false;
    // The exception is caught inside the worker, because one that escaped a thread's function
    // would end the process. Only the flag crosses back to the main thread.
    QThread* worker = QThread::create([&threw] {
        try {
            HelpHelp();
        } catch (const Platform::ThreadAccessingUIException&) {
            threw = true;
        }
    });
    worker->start();
    // Waiting for the thread to finish makes it sound to read the plain bool afterwards and to
    // delete the thread object, which QThread::create leaves to the caller.
    worker->wait();
    delete worker;
    EXPECT_TRUE(threw) << "an accessor off the main thread";

    // Comes last, since accessors cannot be used once the application has no bar. TearDown clears
    // it again, which changes nothing.
    Platform::DesktopMenuBar::SetApplicationMenuBar(nullptr);
    EXPECT_THROW(HelpHelp(), Platform::NilObjectException) << "no application bar";
}

TEST_F(MainMenuBarTest, MissingParentEndsTheBuildStep)
{
    const std::int64_t before = bar->Lookup("FileMenu")->Count();
    // The first step of the path exists and the second does not. The build step must throw rather
    // than put the item under FileMenu, the last parent it did find; the lookup and the unchanged
    // count confirm that.
    EXPECT_THROW(AddItem(*bar, {"FileMenu", "NoSuchMenu"}, "FileSendToOther", true, "Other"),
                 Platform::NilObjectException);
    EXPECT_EQ(bar->Lookup("FileSendToOther"), nullptr);
    EXPECT_EQ(bar->Lookup("FileMenu")->Count(), before) << "nothing was appended";
}

TEST_F(MainMenuBarTest, ItemsEnableForTheWindowInFront)
{
    // The window to bring to the front, by a short name, with items that must be enabled and
    // disabled then. "none" opens no window.
    struct Case {
        const char* front;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    // An auto-enabled item needs a reachable handler: FilePageSetup is disabled with no window
    // because nothing handles it. EditCopy and WindowBringAllToFront are not auto-enabled and
    // nothing here turns them on. FileSendTo is enabled although the fixture adds no handler for
    // it; it holds a submenu.
    const std::vector<Case> cases = {
        {"none",
         {"EditSettings", "WindowSymbologyGuide", "HelpWhatsNew", "AdvancedBarcodeCamera", "SymbologiesEAN8",
          "FileSendTo"},
         {"EditCopyPicture", "EditCopyVectorGraphics", "EditResetSettings", "EditFind", "WindowMinimize", "WindowZoom",
          "FilePageSetup", "EditCopy", "WindowBringAllToFront"}},
        {"guide",
         {"EditFind", "EditSettings", "WindowSymbologyGuide", "HelpWhatsNew", "WindowMinimize", "WindowZoom",
          "SymbologiesQRCode", "AdvancedDigitISBNConverter", "HelpHelp"},
         {"EditCopyPicture", "EditCopyVectorGraphics", "EditResetSettings"}},
        {"editor",
         {"EditCopyPicture", "EditCopyVectorGraphics", "EditResetSettings", "EditSettings", "HelpWhatsNew",
          "WindowMinimize", "WindowZoom", "SymbologiesEAN8"},
         {"EditFind"}},
        {"whatsnew",
         {"EditSettings", "WindowSymbologyGuide", "AppleAbout", "WindowMinimize"},
         {"HelpWhatsNew", "EditFind", "EditCopyPicture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        DesktopWindow* window = nullptr;
        // The std::string makes these comparisons by content; two char pointers would be compared
        // by address.
        if (c.front == std::string("guide")) window = Open<GuideWindow>();
        if (c.front == std::string("editor")) window = Open<EditorWindow>();
        if (c.front == std::string("whatsnew")) window = Open<WhatsNewWindow>();
        // In the "none" case window is still null, so this also checks that no window is left over
        // from an earlier case.
        EXPECT_EQ(DesktopWindow::FrontmostWindow(), window);
        // Enabled states are worked out here, not when a window opens, so reading them without
        // this could show the state for the previous window.
        bar->Refresh();
        for (const char* name : c.enabled) {
            EXPECT_TRUE(bar->Lookup(name)->Enabled()) << name;
            // The menu item and the Qt action that shows it hold separate states, and both have to
            // agree.
            EXPECT_TRUE(bar->Lookup(name)->Action()->isEnabled()) << name;
        }
        for (const char* name : c.disabled) {
            EXPECT_FALSE(bar->Lookup(name)->Enabled()) << name;
        }
        // Each case starts with no window in front only if this one is gone. Deleting the null
        // pointer of "none" does nothing.
        delete window;
    }
}

TEST_F(MainMenuBarTest, SymbologyItemsOpenANewEditorFromDefaults)
{
    QStringList opened;
    std::vector<std::int64_t> kinds;
    // In the order of the menu's items, separators left out, because the recorded openings are
    // compared with this list as a whole.
    const QStringList classes = {"BarcodeEAN8Win",
                                 "BarcodeEAN13Win",
                                 "BarcodeISBNWin",
                                 "BarcodeISMNWin",
                                 "BarcodeISSNWin",
                                 "BarcodeUPCAWin",
                                 "BarcodeUPCANDCWin",
                                 "BarcodeUPCEWin",
                                 "BarcodeBIPADWin",
                                 "BarcodeInterleaved2of5Win",
                                 "BarcodeITF14Win",
                                 "BarcodeCode39Win",
                                 "BarcodeCode93Win",
                                 "BarcodeCode128Win",
                                 "BarcodeGS1128Win",
                                 "BarcodeSSCC18Win",
                                 "BarcodeCodabarWin",
                                 "BarcodeDataBarOmnidirectionalWin",
                                 "BarcodeDataBarTruncatedWin",
                                 "BarcodeDataBarStackedWin",
                                 "BarcodeDataBarStackedOmnidirectionalWin",
                                 "BarcodeDataBarLimitedWin",
                                 "BarcodeDataBarExpandedWin",
                                 "BarcodeDataBarExpandedStackedWin",
                                 "BarcodeQRCodeWin"};
    for (const QString& windowClass : classes) {
        // Stands in for the real editor: it checks that the request carries no settings and asks
        // for the defaults, records the call and returns a window that it does not show. The class
        // name is captured by value since the loop variable changes, and the lists by reference,
        // so the registrations must be removed before the test ends.
        Zephral::RegisterEditor(windowClass, [&opened, &kinds, windowClass](const Zephral::EditorRequest& request) {
            EXPECT_FALSE(request.Settings);
            EXPECT_TRUE(request.LoadFromPrefs);
            opened << windowClass;
            kinds.push_back(request.ContentKind);
            // The class name becomes the title, which is how the loop below recognises the window
            // that came to the front.
            auto* window = DesktopWindow::Create<EditorWindow>(windowClass);
            return window;
        });
    }
    bool accessRecorded = false;
    Zephral::SetLastAccessRecorder([&accessRecorded](const QString&, const QDateTime&) { accessRecorded = true; });

    QStringList expected;
    const MenuItem* menu = bar->Child("SymbologiesMenu");
    for (std::int64_t i = 0; i < menu->Count(); ++i) {
        MenuItem* item = menu->MenuAt(i);
        if (item->IsSeparator()) {
            continue;
        }
        // Built from the item names through EditorClassForItem, so the front window's title ties
        // the name mapping to the editor actually opened.
        expected << EditorClassForItem(item->Name());
        EXPECT_TRUE(item->Choose()) << item->Name().toStdString();
        EXPECT_EQ(DesktopWindow::FrontmostWindow()->Title(), expected.last()) << "shown in front";
    }
    EXPECT_EQ(opened, classes) << "each item opens its own editor, in menu order";
    // The right-hand side is as long as kinds itself, so this checks the values only. The length
    // is covered by the comparison of opened, as each factory call appends to both lists.
    EXPECT_EQ(kinds, std::vector<std::int64_t>(kinds.size(), -1)) << "no editor, QR Code included, gets a preset";
    EXPECT_EQ(kinds.front(), -1);
    EXPECT_FALSE(accessRecorded) << "opening from the menu records no access";

    // The windows opened by the loop are still there, so the count is taken relative to them.
    // Choosing the same item twice must not bring an existing editor forward instead.
    const std::size_t before = DesktopWindow::Windows().size();
    bar->Lookup("SymbologiesEAN13")->Choose();
    bar->Lookup("SymbologiesEAN13")->Choose();
    EXPECT_EQ(DesktopWindow::Windows().size(), before + 2) << "every choice opens a new window";

    // Besides dropping the references to this test's locals, this sets up the last check: with no
    // editor registered, Choose returns false.
    for (const QString& windowClass : classes) {
        Zephral::UnregisterEditor(windowClass);
    }
    EXPECT_FALSE(bar->Lookup("SymbologiesEAN8")->Choose()) << "no editor registered: not handled";
}

TEST_F(MainMenuBarTest, WebItemsOpenTheirPages)
{
    QList<QUrl> urls;
    // Addresses are collected instead of being opened. With an opener set, the default address is
    // passed on like any other.
    SetUrlOpener([&urls](const QUrl& url) { urls << url; });
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"AdvancedGTINImplementationGuide", "https://tessaly.invalid/app/links/desktop/menu/advanced/gtin/guide"},
        {"AdvancedDigitISBNInformation", "https://tessaly.invalid/app/links/desktop/menu/advanced/isbn/information"},
        {"AdvancedDigitISBNConverter", "https://tessaly.invalid/app/links/desktop/menu/advanced/isbn/converter"},
        {"HelpVideoTutorial", "https://tessaly.invalid/app/links/desktop/menu/help/tutorial"},
        {"HelpHelp", "https://tessaly.invalid/app/links/desktop/menu/help/7"},
    };
    for (const auto& [name, address] : cases) {
        urls.clear();
        EXPECT_TRUE(bar->Lookup(name)->Choose()) << name;
        EXPECT_EQ(urls, QList<QUrl>{QUrl(address)}) << name;
    }
    // Replaces the part of the address before "menu/", which shows that the base is read when the
    // item is chosen, not when its handler was added in SetUp.
    SetWebLinkBaseSource([] { return QStringLiteral("https://links.test/app/links/desktop/"); });
    urls.clear();
    HelpHelp()->Choose();
    EXPECT_EQ(urls, QList<QUrl>{QUrl("https://links.test/app/links/desktop/menu/help/7")});
    // TearDown does not reset the base source, so a test that sets it has to restore it itself.
    SetWebLinkBaseSource({});
}

// With no web site configured (the default address's host is reserved), a
// page item opens nothing and says that no site is configured, naming the
// setting, as the newsletter does; the same items open their pages once a
// site is configured.
TEST_F(MainMenuBarTest, APageOfNoConfiguredSiteSaysSoAndOpensNothing)
{
    // Messages are recorded here instead of being shown, which would hold up the test. The
    // override lasts as long as the object in the next line.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    // No opener of the test's own: with one set, the default address would go to it, as in the
    // test before, and no message would appear.
    SetUrlOpener({});
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"AdvancedDigitISBNConverter", "menu/advanced/isbn/converter"},
        {"AdvancedDigitISBNInformation", "menu/advanced/isbn/information"},
        {"HelpHelp", "menu/help/7"},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // The recorder keeps messages from earlier passes, so each pass looks for exactly one more
        // than before.
        const std::size_t before = dialogs->Messages().size();
        // The command counts as handled even though nothing was opened; the user has had an
        // answer.
        EXPECT_TRUE(bar->Lookup(name)->Choose());
        ASSERT_EQ(dialogs->Messages().size(), before + 1);
        EXPECT_EQ(dialogs->Messages().back().Message.toStdString(), "No web site address is configured.");
        EXPECT_EQ(dialogs->Messages().back().Explanation.toStdString(),
                  "This page is on the Tessaly web site, and no web site is configured (the web site setting is "
                  "\"https://tessaly.invalid\"), so nothing was opened.");
    }
    QList<QUrl> urls;
    SetUrlOpener([&urls](const QUrl& url) { urls << url; });
    SetWebLinkBaseSource([] { return QStringLiteral("https://links.test/app/links/desktop/"); });
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        urls.clear();
        const std::size_t before = dialogs->Messages().size();
        EXPECT_TRUE(bar->Lookup(name)->Choose());
        EXPECT_EQ(urls, QList<QUrl>{
                            QUrl(QStringLiteral("https://links.test/app/links/desktop/") + QString::fromLatin1(path))});
        // With a site configured the page opens without any message.
        EXPECT_EQ(dialogs->Messages().size(), before);
    }
    SetWebLinkBaseSource({});
}

TEST_F(MainMenuBarTest, PageSetupKeyReachesPageSetupWithSendToPhotoshopEnabled)
{
    const TestSupport::KeysLetGo keys;
    int photoshop = 0;
    int pageSetup = 0;
    auto* behind = Open<EditorWindow>("Behind");
    auto* front = Open<EditorWindow>("Front");
    // Both windows handle both commands, so the item on either key is enabled and a wrong or
    // doubled delivery shows in the counters.
    for (auto* window : {behind, front}) {
        // The comma expression counts the call and then returns true for handled.
        window->AddMenuHandler("FileSendToPhotoshop", [&photoshop] { return ++photoshop, true; });
        window->AddMenuHandler("FilePageSetup", [&pageSetup] { return ++pageSetup, true; });
    }
    front->activateWindow();
    // Activation is asynchronous, and Qt matches shortcuts against the active window, so a key
    // sent too early could miss.
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    // Qt does not fire the shortcut of a disabled action, so the items have to be enabled for the
    // front window before the key is sent.
    bar->Refresh();
    QTest::keyClick(front, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pageSetup, 1);
    EXPECT_EQ(photoshop, 0);
    EXPECT_EQ(bar->Lookup("FilePageSetup")->Action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+P")))
        << "the key Page Setup shows is the one that reaches it";
    EXPECT_TRUE(bar->Lookup("FileSendToPhotoshop")->Shortcut().isEmpty());
    EXPECT_TRUE(bar->Lookup("FileSendToPhotoshop")->Action()->shortcut().isEmpty());
    // Qt shows the part of an action's text after a tab as its key, so a key could appear in the
    // menu that way even with an empty shortcut.
    EXPECT_FALSE(bar->Lookup("FileSendToPhotoshop")->Action()->text().contains('\t'));
}

// The Option key sends a save to the Desktop only when the item is chosen with
// the pointer: the Alt of the Save As TIFF and PDF shortcuts opens the dialog.
TEST_F(MainMenuBarTest, SaveShortcutsWithAltAlwaysOpenTheirDialog)
{
    const TestSupport::KeysLetGo keys;
    BarcodeOutput::UseWindowDialogs();
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    // Option reads as held for the whole test, for the key presses and for the pointer choice
    // alike. What differs between the two halves is only how the item is chosen.
    Platform::Keyboard::SetModifiersOverride(Qt::AltModifier);
    QStringList saved;
    auto* front = Open<EditorWindow>("Front");
    for (const char* name : {"FileSaveAsTIFF", "FileSaveAsPDF"}) {
        // Keeps what the prompt returned: an empty string when the dialog gave no file, otherwise
        // the path to save to.
        front->AddMenuHandler(name, [&saved] {
            saved << BarcodeOutput::PromptToSave(QStringLiteral("TIFF picture (*.tif)"), QStringLiteral("tif"),
                                                 QStringLiteral("label"), QString());
            return true;
        });
    }
    front->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(front));
    bar->Refresh();

    // The answer has to be queued before the key is sent, because the dialog opens while the key
    // is being handled. An empty name stands for a dialog closed without a choice.
    dialogs->AnswerFile(QString());
    QTest::keyClick(front, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    dialogs->AnswerFile(QString());
    QTest::keyClick(front, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(dialogs->FileDialogs().size(), 2u) << "each shortcut opened its dialog";
    EXPECT_EQ(saved, (QStringList{QString(), QString()})) << "and nothing was saved without it";

    // Chosen with the pointer while Option is held: straight to the Desktop.
    bar->Lookup("FileSaveAsTIFF")->Action()->trigger();
    // Still two: the third save asked nothing.
    EXPECT_EQ(dialogs->FileDialogs().size(), 2u);
    // Asserted, not just expected, because the next check reads the third entry.
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(QFileInfo(saved[2]).absolutePath().toStdString(),
              QFileInfo(BarcodeOutput::DesktopFolder()).absoluteFilePath().toStdString());
    // The override is global and TearDown does not touch it, so later tests would otherwise see
    // Option held down.
    Platform::Keyboard::SetModifiersOverride(std::nullopt);
}

TEST_F(MainMenuBarTest, WindowMenuListsWindowsAndActsOnTheFrontOne)
{
    auto* first = Open<EditorWindow>("First");
    auto* second = Open<EditorWindow>("Second");
    // Tells the two items apart: with this window in front Minimize must be disabled while Zoom
    // stays enabled.
    second->SetHasMinimizeButton(false);
    // Shown last, yet it must neither appear in the Window menu's list nor become the window that
    // Minimize and Zoom act on.
    auto* floating = DesktopWindow::Create<DesktopWindow>();
    floating->SetType(DesktopWindow::Types::Floating);
    floating->SetTitle("Palette");
    floating->Show();

    MenuItem* minimize = bar->Lookup("WindowMinimize");
    MenuItem* zoom = bar->Lookup("WindowZoom");
    QMenu* menu = bar->Child("WindowMenu")->Menu();
    // The window entries are read while the menu is up, so the list is the one a user opening it
    // now would see.
    menu->popup(QPoint(0, 0));
    QStringList listed;
    for (QAction* action : menu->actions()) {
        // Window entries are the checkable ones, which sets them apart from the fixed commands. A
        // checked one gets a star, so "Second*" means that Second is listed and marked as the
        // front window.
        if (!action->isSeparator() && action->isCheckable()) {
            listed << action->text() + (action->isChecked() ? "*" : "");
        }
    }
    menu->hide();
    EXPECT_EQ(listed, (QStringList{"Second*", "First"})) << "document windows, the front one checked";
    EXPECT_FALSE(minimize->Enabled()) << "the front document window has no minimize button";
    EXPECT_TRUE(zoom->Enabled());

    EXPECT_TRUE(zoom->Choose());
    EXPECT_TRUE(second->isMaximized());
    second->SetHasMinimizeButton(true);
    // No Refresh comes between giving the button back and this call, so Choose has to go by the
    // window's present state and not by the disabled state read earlier.
    EXPECT_TRUE(minimize->Choose());
    EXPECT_TRUE(second->IsMinimized());
    // With Second minimised, First becomes the window the items act on, so the next Minimize
    // reaches it.
    bar->Refresh();
    EXPECT_TRUE(minimize->Enabled()) << "the window behind is next";
    EXPECT_TRUE(minimize->Choose());
    EXPECT_TRUE(first->IsMinimized());
    bar->Refresh();
    // The floating palette is still open, but it does not count as a window to minimise.
    EXPECT_FALSE(minimize->Enabled()) << "every document window is minimised";
    EXPECT_FALSE(zoom->Enabled());
    EXPECT_FALSE(minimize->Choose());
}

// Runs without the fixture, since the welcome bar needs no application bar or handlers to be read.
// It therefore releases the shared instance itself, before and after.
TEST(MenuWelcome, OneFileMenuWithQuit)
{
    MenuWelcome::ReleaseInstance();
    MenuWelcome* welcome = MenuWelcome::Instance();
    EXPECT_EQ(MenuWelcome::Instance(), welcome);
    ASSERT_EQ(welcome->Count(), 1);
    const MenuItem* file = welcome->MenuAt(0);
    EXPECT_EQ(file->Name(), "FileMenu");
    EXPECT_EQ(file->Text(), "File");
    EXPECT_EQ(file->Shortcut(), "");
    EXPECT_TRUE(file->AutoEnabled());
    ASSERT_EQ(file->Count(), 1);
    const MenuItem* quit = file->MenuAt(0);
    EXPECT_EQ(quit->Name(), "FileQuit");
    EXPECT_EQ(quit->Text(), "&Quit");
    EXPECT_EQ(quit->Shortcut(), "Cmd+Q");
    EXPECT_TRUE(quit->AutoEnabled());
    EXPECT_NE(dynamic_cast<const Platform::DesktopQuitMenuItem*>(quit), nullptr);
    // Changes the shared bar through one pointer and reads it back through Instance(). The release
    // that follows keeps the hidden menu from reaching whoever asks for the bar next.
    welcome->Child("FileMenu")->SetVisible(false);
    EXPECT_FALSE(MenuWelcome::Instance()->Child("FileMenu")->Visible()) << "the hiding stays on the shared bar";
    MenuWelcome::ReleaseInstance();
}

} // namespace
