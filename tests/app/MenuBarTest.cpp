#include "AppTestSupport.h"

#include "app/FileTypes.h"
#include "platform/forms/DesktopWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

QString Ellipsis(const char* text)
{
    return QString::fromLatin1(text) + QChar(0x2026);
}

TEST(MenuBar, FileMenuAfterStartUp)
{
    AppTest::TemporaryProfile profile;
    App app;
    app.RegisterMenuHandlers();
    MainMenuBar& bar = MainMenuBar::Instance();
    app.WindowProviders().WelcomePrompt = [] { return true; };
    app.WindowProviders().Subscribe = []() -> Platform::DesktopWindow* { return nullptr; };
    app.Event_Opening();

    QStringList titles;
    for (QAction* title : bar.TopLevelItems()) {
        titles << title->text();
    }
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Symbologies", "Advanced", "Window", "Help"}));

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
    const QList<QAction*> items = bar.Menu(QStringLiteral("FileMenu"))->actions();
    ASSERT_EQ(static_cast<std::size_t>(items.size()), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        QAction* item = items[static_cast<qsizetype>(i)];
        EXPECT_EQ(item->isSeparator() ? QStringLiteral("-") : item->text(), expected[i].caption);
        EXPECT_EQ(item->shortcut().toString(), expected[i].keys);
    }
    EXPECT_EQ(bar.Item(QStringLiteral("FileSaveAsBMP")), nullptr);

    QStringList sendTo;
    for (QAction* item : bar.Menu(QStringLiteral("FileSendTo"))->actions()) {
        sendTo << item->text() + QLatin1Char(' ') + item->shortcut().toString();
    }
    // Photoshop gives Cmd+Shift+P up to Page Setup.
    EXPECT_EQ(sendTo, (QStringList{"Illustrator Ctrl+Shift+I", "Photoshop ", "InDesign Ctrl+Shift+N",
                                   "Preview Ctrl+Shift+V", "Acrobat Ctrl+Shift+A", "Distiller Ctrl+Shift+D"}));
    app.Event_Closing();
}

TEST(MenuBar, ItemsAreEnabledByHandlersAndReachTheFrontWindow)
{
    App app;
    app.RegisterMenuHandlers();
    MainMenuBar& bar = MainMenuBar::Instance();
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        window->Close();
    }
    bar.UpdateEnabled();
    EXPECT_TRUE(bar.Item(QStringLiteral("FileNewBarcode"))->isEnabled());
    EXPECT_TRUE(bar.Item(QStringLiteral("FileOpenEPSBarcode"))->isEnabled());
    EXPECT_FALSE(bar.Item(QStringLiteral("FileSaveAsEPS"))->isEnabled());
    EXPECT_FALSE(bar.Item(QStringLiteral("FilePrint"))->isEnabled());

    auto* editor = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    int saved = 0;
    MenuHandlers::Register(editor, QStringLiteral("FileSaveAsEPS"), [&] {
        ++saved;
        return true;
    });
    editor->Show();
    bar.UpdateEnabled();
    EXPECT_TRUE(bar.Item(QStringLiteral("FileSaveAsEPS"))->isEnabled());
    bar.Item(QStringLiteral("FileSaveAsEPS"))->trigger();
    EXPECT_EQ(saved, 1);
    editor->Close();
    bar.UpdateEnabled();
    EXPECT_FALSE(bar.Item(QStringLiteral("FileSaveAsEPS"))->isEnabled());
}

TEST(MenuBar, WebLinksAndMenuCommands)
{
    App app;
    app.RegisterMenuHandlers();
    QStringList opened;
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
        opened.clear();
        EXPECT_TRUE(MenuHandlers::Run(nullptr, QString::fromLatin1(c.item)));
        EXPECT_EQ(opened, QStringList{QStringLiteral("https://tessaly.example/app/links/desktop/") +
                                      QString::fromLatin1(c.path)});
    }
    EXPECT_EQ(app.GetTessalyURL(QString()), QStringLiteral("https://tessaly.example/app/links/desktop/"));
    EXPECT_EQ(app.GetTessalyURL(QStringLiteral("a b")), QStringLiteral("https://tessaly.example/app/links/desktop/a b"));

    // A Symbologies item makes a new editor from the stored defaults every time.
    std::vector<bool> fromPrefs;
    App::RegisterEditorClass(QStringLiteral("BarcodeEAN13Win"),
                             [&](const std::shared_ptr<BarcodeSettings>& settings, bool loadFromPrefs) {
                                 EXPECT_FALSE(settings);
                                 fromPrefs.push_back(loadFromPrefs);
                                 return Platform::DesktopWindow::Create<Platform::DesktopWindow>();
                             });
    EXPECT_TRUE(MenuHandlers::Run(nullptr, QStringLiteral("SymbologiesEAN13")));
    EXPECT_TRUE(MenuHandlers::Run(nullptr, QStringLiteral("SymbologiesEAN13")));
    EXPECT_EQ(fromPrefs, (std::vector<bool>{true, true}));
    App::UnregisterEditorClass(QStringLiteral("BarcodeEAN13Win"));
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        window->Close();
    }

    // The guide has no camera section yet: the command says so by its result.
    EXPECT_FALSE(MenuHandlers::Run(nullptr, QStringLiteral("AdvancedBarcodeCamera")));
    EXPECT_TRUE(app.SymbologyGuideOpen());
    app.Event_MenuBarSelected();
    EXPECT_TRUE(MainMenuBar::Instance().Item(QStringLiteral("WindowSymbologyGuide"))->isChecked());
    EXPECT_TRUE(MainMenuBar::Instance().Item(QStringLiteral("HelpWhatsNew"))->isEnabled());
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        window->Close();
    }
    EXPECT_FALSE(app.SymbologyGuideOpen());

    // Open EPS Barcode cancelled does nothing and asks with the EPS filter.
    auto dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride use(dialogs);
    EXPECT_TRUE(MenuHandlers::Run(nullptr, QStringLiteral("FileOpenEPSBarcode")));
    ASSERT_EQ(dialogs->FileDialogs().size(), 1u);
    EXPECT_EQ(dialogs->FileDialogs()[0].PromptText, QStringLiteral("Select an EPS barcode generated with Tessaly"));
    EXPECT_EQ(dialogs->FileDialogs()[0].Filters, QStringList{QStringLiteral("application/postscript (*.eps *.epsf)")});
    EXPECT_TRUE(dialogs->Messages().empty());
}

TEST(FileTypes, RegistryAndFilters)
{
    FileTypes::Initialize();
    QStringList names;
    for (const auto& type : FileTypes::AllFileTypes()) {
        names << type->Name;
        EXPECT_TRUE(type->Imported);
        EXPECT_TRUE(type->MIMEType.isEmpty());
        EXPECT_TRUE(type->Registered());
    }
    EXPECT_EQ(names, (QStringList{"application/postscript", "image/bmp", "image/tiff", "application/pdf",
                                  "text/plain", "Windows TrueType font", "vCard", "image/png",
                                  "text/tab-separated-values"}));
    EXPECT_EQ(FileTypes::ImageBmp().MacType, QStringLiteral("BMP "));
    EXPECT_EQ(FileTypes::ImageTiff().Extensions.split(';').at(2), QStringLiteral(".jfx"));
    EXPECT_TRUE(FileTypes::vCard().UTI.isEmpty());
    EXPECT_TRUE(FileTypes::ImagePng().MacCreator.isEmpty());
    const QString filter = FileTypes::TextPlain() + FileTypes::TSV();
    EXPECT_EQ(filter, QStringLiteral("text/plain;text/tab-separated-values"));
    const QStringList patterns = FileTypes::NameFilters(filter);
    ASSERT_EQ(patterns.size(), 2);
    EXPECT_TRUE(patterns[0].startsWith(QStringLiteral("text/plain (*.asc *.ascii *.bas")));
    EXPECT_EQ(patterns[1], QStringLiteral("text/tab-separated-values (*.tsv *.tab)"));
}

} // namespace
