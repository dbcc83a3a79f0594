// The Data Matrix Advanced sheet: its form, its opening state for a table of
// encoder states (dot sizes without a row of their own included), one
// preview per change and none while loading, the dot-size rows enabled only
// for round modules, Cancel leaving the settings byte for byte, Reset then
// OK, and a round-dot symbol that zxing-cpp reads.
#include "editors/support/EditorHarness.h"

#include "editors/twod/BarcodeDataMatrixAdvancedWin.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralDataMatrix.h"

#include <QTest>

namespace {

using Sheet = BarcodeDataMatrixAdvancedWin;

// Drives the sheet through the harness: OpenDataMatrix gives an editor whose encoder already holds
// "Hello", and WithSheet opens the sheet over it and runs the callback, which has to end by
// pressing Cancel or OK. What the sheet shows is checked inside the callback; what it leaves
// behind is checked afterwards on the encoder or on the finishing's serialized settings.
// SheetRenders counts previews, the one made on opening included.
class DataMatrixSheetTest : public EditorHarness::Harness {
protected:
    BarcodeDataMatrixWin* OpenDataMatrix()
    {
        auto* editor = dynamic_cast<BarcodeDataMatrixWin*>(Open(EditorPanel::RecordOf<BarcodeDataMatrixWin>()));
        Type(editor->ContentField()->ContentField(), QStringLiteral("Hello"));
        // The content area applies typed text after 200 ms, so the clock moves on before the
        // editor is handed out. Otherwise the settings a test records before opening a sheet would
        // still lack the value.
        clock.Advance(200);
        return editor;
    }
    static void Press(Sheet& sheet, const char* button)
    {
        sheet.Control<Platform::DesktopButton>(QString::fromLatin1(button))->Press();
    }
};

TEST_F(DataMatrixSheetTest, ItsFormAndTheDotSizeRows)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    // The expectations sit in a callback, which would fail nothing if the sheet did not open; the
    // flag turns that case into a failure.
    bool opened = false;
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Title(), "Advanced Data Matrix Options");
        EXPECT_EQ(sheet.Width(), 793);
        EXPECT_EQ(sheet.Height(), 280);
        EXPECT_EQ(sheet.MinimumWidth(), sheet.MaximumWidth());
        EXPECT_EQ(sheet.QuietZonesBox()->Caption(), "Include Light Margins");
        ASSERT_EQ(sheet.ShapeMenu()->RowCount(), 2);
        EXPECT_EQ(sheet.ShapeMenu()->RowTextAt(0), "Square");
        EXPECT_EQ(sheet.ShapeMenu()->RowTextAt(1), "Round");
        EXPECT_EQ(sheet.Control<Platform::DesktopLabel>(QStringLiteral("ShapeLabel"))->Text(), "Module Shape");
        EXPECT_EQ(sheet.DotSizeLabel()->Text(), "Dot Size");
        const QStringList rows = {".5",  ".6",  ".7",  ".8",  ".9",  "1.0", "1.1", "1.2",
                                  "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0"};
        ASSERT_EQ(sheet.DotSizeMenu()->RowCount(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(sheet.DotSizeMenu()->RowTextAt(k), rows[k]);
            // The tag holds the number the caption stands for: row 0 is (0 + 5) / 10 = 0.5, shown
            // as ".5", and row 15 is 2.0.
            EXPECT_DOUBLE_EQ(sheet.DotSizeMenu()->RowTagAt(k).toDouble(), (k + 5) / 10.0);
        }
        Press(sheet, "CancelBtn");
    });
    EXPECT_TRUE(opened);
}

TEST_F(DataMatrixSheetTest, OpeningShowsTheEncodersShapeAndDotSizeWithOnePreview)
{
    struct Case {
        bool margins;
        bool round;
        float dotSize;
        const char* shown;
        float okWrites; // the dot size OK writes unchanged
    };
    // 1.2 and 0.8 have rows of their own. 2.04 has none and shows the row beside it, "2.0"; 3.0
    // and 0.3 lie outside the rows and show ".8", a new encoder's size. The first and last cases
    // are square, so their size shows in a disabled menu.
    for (const Case& c : {Case{true, false, 1.2f, "1.2", 1.2f}, Case{false, true, 0.8f, ".8", 0.8f},
                          Case{false, true, 2.04f, "2.0", 2.0f}, Case{false, true, 3.0f, ".8", 0.8f},
                          Case{false, false, 0.3f, ".8", 0.8f}}) {
        SCOPED_TRACE(c.dotSize);
        BarcodeDataMatrixWin* editor = OpenDataMatrix();
        editor->Encoder()->SetLightMargins(c.margins);
        editor->Encoder()->SetDottyMode(c.round);
        editor->Encoder()->SetDotSize(c.dotSize);
        // Recorded after the three setters and before the sheet opens, so that a size such as 3.0
        // has to survive Cancel although the menu showed ".8" for it.
        const QByteArray before = editor->GetFinishing()->Settings()->ToString();
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            EXPECT_EQ(SheetRenders(), 1);
            EXPECT_EQ(sheet.QuietZonesBox()->Value(), c.margins);
            EXPECT_EQ(sheet.ShapeMenu()->SelectedRowIndex(), c.round ? 1 : 0);
            EXPECT_EQ(sheet.DotSizeMenu()->SelectedRowText(), c.shown);
            EXPECT_EQ(sheet.DotSizeMenu()->Enabled(), c.round);
            EXPECT_EQ(sheet.DotSizeLabel()->Enabled(), c.round);
            Press(sheet, "CancelBtn");
        });
        EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before) << "Cancel keeps the stored dot size";
        WithSheet<Sheet>(editor, [&](Sheet& sheet) { Press(sheet, "OKBtn"); });
        // OK writes the number of the selected row, so opening and confirming turns 2.04 into 2.0
        // and 3.0 into 0.8.
        EXPECT_FLOAT_EQ(editor->Encoder()->DotSize(), c.okWrites);
        editor->close();
    }
}

TEST_F(DataMatrixSheetTest, EachChangePreviewsOnceAndCancelLeavesEverySetting)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        EXPECT_EQ(SheetRenders(), 1);
        QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
        sheet.ShapeMenu()->SetSelectedRowIndex(1);
        EXPECT_TRUE(sheet.DotSizeMenu()->Enabled());
        EXPECT_TRUE(sheet.DotSizeLabel()->Enabled());
        sheet.DotSizeMenu()->SetSelectedRowIndex(10);
        // One preview on opening and one each for the check box, the shape and the dot size: 1 + 3
        // = 4. Enabling the two dot-size controls adds none.
        EXPECT_EQ(SheetRenders(), 4);
        sheet.ShapeMenu()->SetSelectedRowIndex(0);
        EXPECT_FALSE(sheet.DotSizeMenu()->Enabled());
        EXPECT_EQ(sheet.DotSizeMenu()->SelectedRowText(), "1.5") << "a disabled menu keeps its row";
        EXPECT_FALSE(editor->Encoder()->DottyMode()) << "each preview puts the encoder back";
        Press(sheet, "CancelBtn");
    });
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before);

    // The dot size is written whatever the shape.
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // The first sheet ticked this box too and was cancelled. Had that tick stayed, this key
        // would clear the box and LightMargins would be false below. Row 10 then stands for (10 +
        // 5) / 10 = 1.5.
        QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
        sheet.DotSizeMenu()->SetSelectedRowIndex(10);
        Press(sheet, "OKBtn");
    });
    EXPECT_TRUE(editor->Encoder()->LightMargins());
    EXPECT_FALSE(editor->Encoder()->DottyMode());
    EXPECT_FLOAT_EQ(editor->Encoder()->DotSize(), 1.5f);
}

TEST_F(DataMatrixSheetTest, ResetThenOKWritesANewEncodersValues)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    editor->Encoder()->SetLightMargins(true);
    editor->Encoder()->SetDottyMode(true);
    editor->Encoder()->SetDotSize(1.7f);
    // The expected values come from a newly constructed encoder, so the test follows a change of
    // its defaults, except for the ".8" compared below, which has to be changed with them.
    const ZephralDataMatrix defaults;
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // Counted after opening, so that the difference holds the previews of the reset alone,
        // though it sets three controls.
        const int renders = SheetRenders();
        Press(sheet, "ResetBtn");
        EXPECT_EQ(SheetRenders(), renders + 1) << "one preview for the whole reset";
        EXPECT_EQ(sheet.QuietZonesBox()->Value(), defaults.LightMargins());
        EXPECT_EQ(sheet.ShapeMenu()->SelectedRowIndex(), defaults.DottyMode() ? 1 : 0);
        EXPECT_EQ(sheet.DotSizeMenu()->SelectedRowText(), ".8");
        EXPECT_TRUE(editor->Encoder()->DottyMode()) << "the encoder waits for OK";
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->Encoder()->LightMargins(), defaults.LightMargins());
    EXPECT_EQ(editor->Encoder()->DottyMode(), defaults.DottyMode());
    EXPECT_FLOAT_EQ(editor->Encoder()->DotSize(), defaults.DotSize());
}

// zxing-cpp reads round modules that touch (dot size 1.0 and more).
TEST_F(DataMatrixSheetTest, RoundModulesReadBack)
{
    BarcodeDataMatrixWin* editor = OpenDataMatrix();
    struct Case {
        const char* dotSize;
        const char* factor;
    };
    for (const Case& c : {Case{"1.0", "3"}, Case{"1.2", "3"}, Case{"1.2", "6"}}) {
        SCOPED_TRACE(std::string(c.dotSize) + " " + c.factor);
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            sheet.ShapeMenu()->SetSelectedRowIndex(1);
            sheet.DotSizeMenu()->SelectRowWithText(QString::fromLatin1(c.dotSize));
            Press(sheet, "OKBtn");
        });
        // Square modules would decode to "Hello" as well, so the test first makes sure that OK has
        // written the round shape; without this the reading would say nothing about dots.
        ASSERT_TRUE(editor->Encoder()->DottyMode());
        editor->FactorMenu()->SelectRowWithText(QString::fromLatin1(c.factor));
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("dots.png"));
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(DecodePNG(png).text, "Hello");
    }
}

} // namespace
