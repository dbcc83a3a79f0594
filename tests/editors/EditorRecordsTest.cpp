// Every registered editor, from its record, on the harness: what its toolbar
// offers matches what it can do, its catalogue name and its Symbologies menu
// item open it, it opens with one preview, its Reset names only its own
// controls, closing stores its defaults for the next window, and its EPS
// opens again into it showing the same panel.
#include "editors/support/EditorHarness.h"

#include "catalogue/DocumentVerdict.h"
#include "gs1/GS1ElementString.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"

#include "catalogue/RenderToolRun.h"
#include "catalogue/Symbology.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorToolbar.h"
#include "editors/RegisterEditors.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/ResourceLocator.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class EditorRecordsTest : public EditorHarness::Harness {
protected:
    // Nothing the application writes is refused by the render tool: its EPS,
    // drawn again by the tool, carries the same settings byte for byte.
    static void ExpectToolRedrawsAlike(const QString& eps)
    {
        QTemporaryDir dir;
        const QString again = dir.filePath(QStringLiteral("again.eps"));
        const RenderToolRun::ToolRun tool = RenderToolRun::Start(
            RenderToolRun::Tool(), {QStringLiteral("--settings"), eps, QStringLiteral("--out"), again});
        EXPECT_EQ(tool.exitCode, 0) << tool.error.toStdString();
        ASSERT_TRUE(QFileInfo::exists(eps));
        ASSERT_TRUE(QFileInfo::exists(again));
        const QByteArray settings = SettingsBlock(eps);
        EXPECT_FALSE(settings.isEmpty());
        EXPECT_EQ(SettingsBlock(again).toStdString(), settings.toStdString());
    }
};

QString ToolbarFor(std::uint64_t flags)
{
    const bool advanced = (flags & SymbologyEditorWindow::HasAdvancedSheet) != 0;
    const bool batch = (flags & SymbologyEditorWindow::SupportsBatch) != 0;
    if (advanced && batch) return QStringLiteral("EditorToolbarMacAdvancedVantrel");
    if (advanced) return QStringLiteral("EditorToolbarMacAdvanced");
    if (batch) return QStringLiteral("EditorToolbarMacVantrel");
    return QStringLiteral("EditorToolbarMac");
}

TEST_F(EditorRecordsTest, EachRecordsFlagsMatchItsHandlersAndItsNamesOpenIt)
{
    ASSERT_FALSE(Editors::EditorRecords().empty());
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        EXPECT_EQ((d.toolbarFlags & SymbologyEditorWindow::HasAdvancedSheet) != 0, bool(d.sheet));
        EXPECT_EQ((d.toolbarFlags & SymbologyEditorWindow::SupportsBatch) != 0, bool(d.batchApply));
        EXPECT_FALSE(d.preferenceKey.isEmpty());

        const Zephral::EditorTableRow* row = Zephral::EditorTableRowFor(d.catalogueName);
        ASSERT_NE(row, nullptr) << "the catalogue names the editor";
        EXPECT_EQ(QString::fromLatin1(row->windowClass), d.windowClass);

        auto* opened =
            dynamic_cast<StandardEditorWindow*>(Zephral::OpenEditorWindow(Zephral::Symbology::Lookup(d.catalogueName)));
        ASSERT_NE(opened, nullptr);
        windows.emplace_back(opened);
        EXPECT_EQ(opened->PanelDescription().windowClass, d.windowClass);
        ASSERT_NE(opened->Toolbar(), nullptr);
        EXPECT_EQ(opened->Toolbar()->ClassName(), ToolbarFor(d.toolbarFlags));

        for (const Zephral::EditorClass& editorClass : Zephral::EditorClasses()) {
            if (editorClass.WindowClass == d.windowClass && !editorClass.MenuItem.isEmpty()) {
                EXPECT_EQ(Zephral::EditorClassForMenuItem(editorClass.MenuItem), d.windowClass);
                auto* fromMenu = Zephral::OpenEditorWindowOfClass(d.windowClass);
                ASSERT_NE(fromMenu, nullptr);
                windows.emplace_back(fromMenu);
            }
        }
    }
}

TEST_F(EditorRecordsTest, EachEditorOpensWithOnePreviewAndResetsOnItsOwnControls)
{
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        SCOPED_TRACE(record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(Renders(editor), 1) << "the first preview is drawn at once";
        clock.Advance(1000);
        EXPECT_EQ(Renders(editor), 1);
        EXPECT_NO_THROW(editor->EditResetSettingsAction());
        EXPECT_FALSE(editor->DoNotUpdateSettings());
        clock.Advance(100);
        EXPECT_EQ(Renders(editor), 2) << "Reset applies once and asks for one preview";
        editor->close();
    }
}

TEST_F(EditorRecordsTest, EachEditorStoresItsDefaultsAndItsEPSOpensAgainIntoIt)
{
    // The faces the application registers at start-up, which the render tool
    // has too, in place of any registered before: the files name and measure
    // them alike.
    Platform::ResourceLocator::SetResourcesFolder(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources")));
    OCRFonts::Unload();
    OCRFonts::LoadFonts();
    NimbiFont::Reload();
    ZephralFont::Reload();
    for (const EditorPanel::EditorRecord& record : Editors::EditorRecords()) {
        const EditorPanel::Description& d = record.description;
        SCOPED_TRACE(d.windowClass.toStdString());
        StandardEditorWindow* editor = Open(record);
        ASSERT_NE(editor, nullptr);
        // An empty ISMN re-opens as the eight zeros its encoder holds (as
        // designed, tested with the editor), so that one round trip starts from them.
        if (d.windowClass == QLatin1String("BarcodeISMNWin")) {
            editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
                ->SetText(QStringLiteral("00000000"));
            clock.Advance(50);
        }
        // An empty ITF-14 re-opens as the fourteen zeros its encoder holds (as
        // designed, tested with the editor). An empty Interleaved 2 of 5 has no
        // symbol to save, and zxing-cpp reads six digits or more.
        const std::pair<const char*, const char*> typed[] = {{"BarcodeITF14Win", "00000000000000"},
                                                             {"BarcodeInterleaved2of5Win", "123456"}};
        for (const auto& [windowClass, text] : typed) {
            if (d.windowClass == QLatin1String(windowClass)) {
                editor->Control<Platform::DesktopTextField>(QStringLiteral("ValueField"))
                    ->SetText(QString::fromLatin1(text));
                clock.Advance(50);
            }
        }
        // A GS1-128 without element strings has nothing to draw (and shows no
        // error): it gets one.
        for (const EditorPanel::Control& control : d.controls) {
            auto* list = editor->Control<GS1ElementStringListControl>(control.name);
            if (list && list->ElementCount() == 0 && editor->ErrorMessage().isEmpty()) {
                list->AddElement({std::make_shared<GS1ElementString>(QStringLiteral("01"),
                                                                     QStringLiteral("09501101530003"), QString())});
            }
        }
        // A symbol that cannot be drawn empty (a 2-D one) gets a text in its
        // content area, or an element in its list.
        if (!editor->ErrorMessage().isEmpty()) {
            for (const EditorPanel::Control& control : d.controls) {
                if (auto* area = editor->Control<GS1ElementStringTextAreaDesktopControl>(control.name)) {
                    area->SetText(QStringLiteral("Tessaly"));
                } else if (auto* text = editor->Control<Platform::DesktopTextArea>(control.name)) {
                    text->SetText(QStringLiteral("Tessaly"));
                }
                if (auto* list = editor->Control<GS1ElementStringListControl>(control.name)) {
                    list->AddAllElements(
                        {std::make_shared<GS1ElementString>(QStringLiteral("10"), QStringLiteral("ABC123"))});
                }
                if (auto* area = editor->Control<Platform::DesktopTextArea>(control.name)) {
                    area->SetText(QStringLiteral("Tessaly"));
                }
            }
            editor->ApplyPendingValue();
        }
        // A symbol without data (an empty Code 128) is refused by the tool,
        // so Save refuses it: it gets digits every such symbol carries.
        if (DocumentVerdict::Refusal(editor->GetFinishing()->Settings()) && editor->ValueField() &&
            editor->ValueField()->Text().isEmpty()) {
            editor->ValueField()->SetText(QStringLiteral("123456"));
            clock.Advance(50);
        }
        // A size off the layout's rows, so that loading has something to show.
        if (editor->ResolutionMenu()) {
            editor->ResolutionMenu()->SetSelectedRowIndex(editor->ResolutionMenu()->RowCount() > 2 ? 2 : 0);
        }
        const QByteArray settings = editor->GetFinishing()->Settings()->ToString();

        // The re-opened EPS and the stored defaults both give the encoder the
        // same settings, and show the same panel.
        const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("saved.eps"));
        ASSERT_FALSE(eps.isEmpty());
        ExpectToolRedrawsAlike(eps);
        StandardEditorWindow* reopened = Reopen(eps);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->PanelDescription().windowClass, d.windowClass);
        EXPECT_EQ(reopened->GetFinishing()->Settings()->ToString(), settings);
        const std::string state = EditorHarness::PanelState(*reopened).toStdString();
        reopened->close();

        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("saved.png"));
        ASSERT_FALSE(png.isEmpty());
        // A symbol without data (an empty Code 128: start, check and stop
        // characters only) is one that zxing-cpp does not report, nor is
        // DataBar Limited, which it does not read (its editor's test compares
        // the modules with libzint's).
        if (!editor->GetSuggestedFileName().isEmpty() && d.windowClass != QLatin1String("BarcodeDataBarLimitedWin")) {
            EXPECT_TRUE(DecodePNG(png).valid) << "the default symbol reads";
        }

        editor->close();
        EXPECT_FALSE(Preferences::Prefs()->StringValue(d.preferenceKey).isEmpty());
        StandardEditorWindow* next = Open(record);
        EXPECT_EQ(next->GetFinishing()->Settings()->ToString(), settings);
        EXPECT_EQ(EditorHarness::PanelState(*next).toStdString(), state);
        next->close();
    }
}

} // namespace

namespace {

std::int64_t gPresetKind = -1;

// A QR Code panel whose content kind the catalogue presets.
class KindEditor : public StandardEditorWindow {
public:
    KindEditor(std::shared_ptr<BarcodeSettings> settings, bool loadFromPrefs, std::int64_t contentKind)
        : StandardEditorWindow(MakeDescription(), std::move(settings), loadFromPrefs, contentKind)
    {
    }
    static EditorPanel::Description MakeDescription()
    {
        using namespace EditorPanel;
        EditorPanel::Description d = DescriptionOf<ZephralQRCode>();
        d.catalogueName = QStringLiteral("QR Code");
        d.windowClass = QStringLiteral("BarcodeQRCodeWin");
        d.preview = {305, 0, 595, 500};
        EditorPanel::Control kind = MenuControl(QStringLiteral("ApplicationMenu"), {20, 32, 130, 20},
                                                {QStringLiteral("Text"), QStringLiteral("URL"), QStringLiteral("vCard"),
                                                 QStringLiteral("Telephone #"), QStringLiteral("App Store")},
                                                {0, 1, 2, 3, 4});
        d.controls = {kind};
        d.contentKind = [](BarcodeBase&, std::int64_t kind) { gPresetKind = kind; };
        return d;
    }
};

TEST_F(EditorRecordsTest, TheCataloguesContentKindReachesTheEditor)
{
    struct Restore {
        ~Restore() { Zephral::UnregisterEditor(QStringLiteral("BarcodeQRCodeWin")); }
    } restore;
    std::int64_t seen = -2;
    EditorPanel::EditorRecord record = EditorPanel::RecordOf<KindEditor>();
    const Zephral::EditorFactory make = record.make;
    Zephral::RegisterEditor(QStringLiteral("BarcodeQRCodeWin"), [&seen, make](const Zephral::EditorRequest& request) {
        seen = request.ContentKind;
        return make(request);
    });
    auto* editor = dynamic_cast<KindEditor*>(
        Zephral::OpenEditorWindow(Zephral::Symbology::Lookup(QStringLiteral("QR Code: Telephone"))));
    ASSERT_NE(editor, nullptr);
    windows.emplace_back(editor);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(gPresetKind, 3) << "the window presets it after loading";
}

} // namespace
