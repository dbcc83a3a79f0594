// The panels of the three editors on the UPC-A encoder, from their records:
// the first open with an empty store, the value timer and the preview after
// it, and the size rows with the custom entries the encoder refuses.
#include "UPCAFamilySupport.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editors/eanupc/BarcodeBIPADWin.h"
#include "editors/eanupc/BarcodeUPCANDCWin.h"
#include "editors/eanupc/BarcodeUPCAWin.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"

#include <QTimer>

using namespace UPCAFamilyTests;

namespace {

// Opens the editors from their records, acts on their controls and reads the encoder and the
// render count back. Two tests take their rows from Panels(), which pairs a record with the panel
// text expected on an empty store, the encoder's first value and one typed sample. Time there
// moves by hand through the fixture's clock, so the 50 ms apply and the 100 ms preview are checked
// to the millisecond. The batch test goes through a Qt timer instead, as its dialog holds up the
// test until it is cancelled.
class UPCAFamilyPanelsTest : public UPCAFamilyTest {};

// The panel's named controls; the preview's own scene menu has no name.
std::string NamedState(const StandardEditorWindow& editor)
{
    QStringList lines = EditorHarness::PanelState(editor).split(QLatin1Char('\n'));
    // PanelState writes name=value lines, so a control without a name leaves a line that starts
    // with its equals sign. Dropping those keeps the expected texts to the named controls.
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1Char('=')); });
    return lines.join(QLatin1Char('\n')).toStdString();
}

struct Panel {
    EditorPanel::EditorRecord record;
    const char* state;      // the panel on an empty store
    const char* firstValue; // the encoder's after the first apply
    const char* typed;      // into the first field
    const char* typedValue;
};

// "(off)" marks a disabled field: the factor and bar height fields are off while their menus stand
// on 100% and Auto, but the resolution menu stands on Custom, so its field is on.
const char* const kSizes = "ResolutionMenu=Custom\nResolutionField=200\nFactorMenu=100%\nFactorField=.3300 (off)\n"
                           "BarHeightMenu=Auto\nBarHeightField= (off)";

std::vector<Panel> Panels()
{
    const QString sizes = QString::fromLatin1(kSizes);
    // Static, because the rows returned below keep bare pointers into these arrays. As plain
    // locals they would be gone before a test reads Panel::state.
    static const QByteArray upca = ("ValueField=\nAddOnField=\n" + sizes).toLatin1();
    static const QByteArray bipad = ("VendorField=\nBipadField=\nIssueField=\n" + sizes).toLatin1();
    // 4 weighs 12 (check 8); 3 4 weighs 13 (check 7); 4 weighs 12 as the first of 11 digits.
    return {{EditorPanel::RecordOf<BarcodeUPCAWin>(), upca.constData(), "000000000000", "4", "400000000008"},
            {EditorPanel::RecordOf<BarcodeUPCANDCWin>(), upca.constData(), "300000000001", "34", "340000000007"},
            {EditorPanel::RecordOf<BarcodeBIPADWin>(), bipad.constData(), "000000000000", "4", "400000000008"}};
}

TEST_F(UPCAFamilyPanelsTest, TheFirstOpenShowsTheFreshEncoderAndTypingAppliesAfter50ms)
{
    for (const Panel& p : Panels()) {
        SCOPED_TRACE(p.record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(p.record);
        EXPECT_EQ(NamedState(*editor), p.state);
        EXPECT_EQ(Renders(editor), 1) << "the first preview at once";
        EXPECT_EQ(Upc(editor)->Value(), p.firstValue);
        EXPECT_EQ(Upc(editor)->DPI(), 200);
        // The label indexes have a gap: 1 and 3 exist and 2 does not, so a lookup by index has to
        // allow for null.
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 2), nullptr);
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 1)->Text(),
                  "Output Device Resolution");
        EXPECT_EQ(editor->Control<Platform::DesktopLabel>(QStringLiteral("LabelTxt"), 3)->Text(), "Bar Height");

        Type(editor->ValueField(), QString::fromLatin1(p.typed));
        // One millisecond short of the apply, the encoder must still hold its first value; the
        // next step of 1 ms brings the typed one.
        clock.Advance(49);
        EXPECT_EQ(Upc(editor)->Value(), p.firstValue);
        clock.Advance(1);
        EXPECT_EQ(Upc(editor)->Value(), p.typedValue);
        // The preview's 100 ms count from the apply, not from the typing: 50 + 99 = 149 ms after
        // the key there is still one render, at 150 ms there are two.
        clock.Advance(99);
        EXPECT_EQ(Renders(editor), 1);
        clock.Advance(1);
        EXPECT_EQ(Renders(editor), 2) << "the preview 100 ms after the apply";
        editor->close();
    }
}

TEST_F(UPCAFamilyPanelsTest, TheSizeRowsAndTheCustomEntriesTheEncoderRefuses)
{
    const QColor black(Qt::black), darkRed(0xAA, 0x00, 0x00);
    for (const Panel& p : Panels()) {
        SCOPED_TRACE(p.record.description.windowClass.toStdString());
        StandardEditorWindow* editor = Open(p.record);
        Platform::DesktopPopupMenu* factor = editor->FactorMenu();
        // Indexes 0 to 24 are percentages and 25 is Custom. 80% of 0.33 mm is the 0.264 read
        // below, and 200% is 0.66, the two ends of the range in the label.
        EXPECT_EQ(factor->RowCount(), 26);
        EXPECT_EQ(factor->RowTextAt(0), "80%");
        EXPECT_EQ(factor->RowTextAt(24), "200%");
        EXPECT_EQ(factor->RowTextAt(25), "Custom");
        factor->SetSelectedRowIndex(0);
        EXPECT_EQ(editor->FactorField()->Text(), ".2640");
        EXPECT_DOUBLE_EQ(Upc(editor)->XDimension(), 0.264);
        factor->SetSelectedRowIndex(factor->LastRowIndex());
        EXPECT_EQ(editor->FactorTxt()->Text(), "Narrowest Bar Width (0.264 - 0.66)");
        struct X {
            const char* text;
            double x;
            QColor colour;
        };
        // The order matters. "0.2" follows the accepted 0.66 and still gives 0.33, so a refused
        // entry falls back to the 100% width and not to the last good one. The closing 0.5 sets
        // the width on which the bar height limit below depends.
        for (const X& c : {X{"0.7", 0.33, darkRed}, X{"0.66", 0.66, black}, X{"0.2", 0.33, darkRed},
                           X{"", 0.33, darkRed}, X{"0.5", 0.5, black}}) {
            editor->FactorField()->SetText(QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(Upc(editor)->XDimension(), c.x) << c.text;
            EXPECT_EQ(editor->FactorField()->TextColor().Light(), c.colour) << c.text;
        }
        // At 0.5 mm a custom bar height needs 20 X, 10 mm.
        editor->BarHeightMenu()->SetSelectedRowIndex(1);
        // A refused height and an empty one both leave 0 in the encoder; just the colour tells
        // them apart. 10 is the limit itself and is accepted.
        for (const X& c : {X{"9.9", 0, darkRed}, X{"10", 10, black}, X{"", 0, black}}) {
            editor->BarHeightField()->SetText(QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(Upc(editor)->BarHeight(), c.x) << c.text;
            EXPECT_EQ(editor->BarHeightField()->TextColor().Light(), c.colour) << c.text;
        }
        editor->ResolutionField()->SetText(QString());
        EXPECT_EQ(Upc(editor)->DPI(), 0);
        // Counted after the edits above, whose previews are still pending because the clock has
        // stood still. They and the empty resolution come out together as one render.
        const int renders = Renders(editor);
        clock.Advance(100);
        EXPECT_EQ(Renders(editor), renders + 1) << "an empty resolution still previews";
        editor->close();
    }
}

TEST_F(UPCAFamilyPanelsTest, TheBatchItemOpensADialogNamingTheSymbologyWithAnAddOnColumn)
{
    struct Case {
        EditorPanel::EditorRecord record;
        const char* symbology;
    };
    for (const Case& c : {Case{EditorPanel::RecordOf<BarcodeUPCAWin>(), "UPC-A"},
                          Case{EditorPanel::RecordOf<BarcodeUPCANDCWin>(), "UPC-A National Drug Code"}}) {
        SCOPED_TRACE(c.symbology);
        // The factory is shared state, so it is in place just while this editor is made and shown,
        // and is taken out again before the button is pressed.
        BarcodeVantrel::InstallWorkerFactory();
        auto* editor = dynamic_cast<StandardEditorWindow*>(c.record.make({nullptr, false}));
        ASSERT_NE(editor, nullptr);
        windows.emplace_back(editor);
        editor->Show();
        EditorBatch::SetWorkerFactory(nullptr);
        QString header;
        QStringList columns;
        // Queued before the press, because the press does not return while the dialog is open. The
        // timer fires inside the dialog's event loop, copies the texts and cancels it. If no
        // dialog appears, header and columns stay empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
                if (auto* dialog = dynamic_cast<BarcodeVantrelWindow*>(window)) {
                    header = dialog->Control<DesktopIconLabel::DesktopIconLabel>("BarcodeVantrelHeader")->Text();
                    columns = dialog->ColumnHeaders();
                    dialog->CancelButton_Pressed();
                }
            }
        });
        editor->Toolbar()->Press(QStringLiteral("VantrelButton"));
        BarcodeVantrel::SetValuePrompt(nullptr);
        EXPECT_TRUE(header.endsWith(QStringLiteral(" \u2014 ") + QString::fromLatin1(c.symbology)))
            << header.toStdString();
        EXPECT_EQ(columns.size(), 2) << "the barcode and its add-on";
        editor->close();
    }
    // BIPAD has no batch generator.
    StandardEditorWindow* bipad = Open(EditorPanel::RecordOf<BarcodeBIPADWin>());
    EXPECT_EQ(bipad->Toolbar()->Item(QStringLiteral("VantrelButton")), nullptr);
}

} // namespace
