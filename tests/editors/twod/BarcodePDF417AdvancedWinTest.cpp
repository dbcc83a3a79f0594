// The PDF417 Advanced sheet: its form, its opening state for a table of
// encoder levels, one preview per change and none while loading, Cancel
// leaving the settings byte for byte, OK writing, Reset touching the check
// box only, a level outside the rows, and each level's symbol as zxing-cpp
// reads its error-correction level back.
#include "editors/support/EditorHarness.h"

#include "editors/twod/BarcodePDF417AdvancedWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralPDF417.h"

#include <QTest>

namespace {

using Sheet = BarcodePDF417AdvancedWin;

// The tests open an editor holding "Hello" and work on the sheet inside a WithSheet callback,
// which ends by pressing Cancel or OK. Expectations on the encoder after the callback show what
// that button left behind.
class PDF417SheetTest : public EditorHarness::Harness {
protected:
    // The 50 ms let the typed content apply before a sheet opens, so the encoder already has
    // something to preview.
    BarcodePDF417Win* OpenPDF417()
    {
        auto* editor = dynamic_cast<BarcodePDF417Win*>(Open(EditorPanel::RecordOf<BarcodePDF417Win>()));
        Type(editor->ContentField(), QStringLiteral("Hello"));
        clock.Advance(50);
        return editor;
    }
    static void Press(Sheet& sheet, const char* button)
    {
        sheet.Control<Platform::DesktopButton>(QString::fromLatin1(button))->Press();
    }
};

TEST_F(PDF417SheetTest, ItsFormAndTheCodewordsRows)
{
    BarcodePDF417Win* editor = OpenPDF417();
    bool opened = false;
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Title(), "Advanced PDF417 Options");
        EXPECT_EQ(sheet.Width(), 745);
        EXPECT_EQ(sheet.Height(), 280);
        // Equal bounds fix the sheet's width.
        EXPECT_EQ(sheet.MinimumWidth(), sheet.MaximumWidth());
        EXPECT_EQ(sheet.QuietZonesBox()->Caption(), "Include Light Margins");
        EXPECT_EQ(sheet.Control<Platform::DesktopLabel>(QStringLiteral("Label1"))->Text(), "Error Correction Level");
        const QStringList rows = {"Automatic",    "2 codewords",  "4 codewords",   "8 codewords",   "16 codewords",
                                  "32 codewords", "64 codewords", "128 codewords", "256 codewords", "512 codewords"};
        ASSERT_EQ(sheet.CodewordsMenu()->RowCount(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(sheet.CodewordsMenu()->RowTextAt(k), rows[k]);
            // The tag is the level and the text its codeword count, 2 to the power of level + 1.
            // Row 0 carries -1 for automatic; row 6 carries 5, and 2^6 gives its "64 codewords".
            EXPECT_EQ(sheet.CodewordsMenu()->RowTagAt(k).toLongLong(), k - 1);
        }
        struct Placed {
            const char* name;
            int left, top, width, height, tab;
        };
        // The preview fills the right side from top to bottom: 304 + 441 is the sheet's width of
        // 745, and its height is the full 280.
        for (const Placed& p :
             {Placed{"LightMarginsHeader", 20, 20, 200, 28, 1}, Placed{"QuietZonesBox", 52, 60, 160, 20, 2},
              Placed{"ErrorCorrectionHeader", 20, 92, 200, 28, 3}, Placed{"Label1", 52, 132, 168, 16, 4},
              Placed{"CodewordsMenu", 52, 150, 140, 20, 5}, Placed{"ResetBtn", 20, 240, 72, 20, 6},
              Placed{"CancelBtn", 128, 240, 72, 20, 7}, Placed{"OKBtn", 212, 240, 72, 20, 8},
              Placed{"Preview", 304, 0, 441, 280, 0}}) {
            SCOPED_TRACE(p.name);
            auto* control = Platform::AsControl(sheet.ControlObject(QString::fromLatin1(p.name)));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->Left(), p.left);
            EXPECT_EQ(control->Top(), p.top);
            EXPECT_EQ(control->Width(), p.width);
            EXPECT_EQ(control->Height(), p.height);
            EXPECT_EQ(control->TabIndex(), p.tab);
        }
        Press(sheet, "CancelBtn");
    });
    // Without this flag the test would pass with none of its expectations run if the sheet did not
    // open.
    EXPECT_TRUE(opened);
}

TEST_F(PDF417SheetTest, OpeningShowsTheEncodersLevelWithOnePreviewAndCancelKeepsIt)
{
    struct Case {
        bool margins;
        std::int64_t level;
        const char* shown;
    };
    for (const Case& c : {Case{false, -1, "Automatic"}, Case{true, 0, "2 codewords"}, Case{false, 5, "64 codewords"},
                          Case{true, 8, "512 codewords"}}) {
        SCOPED_TRACE(c.level);
        BarcodePDF417Win* editor = OpenPDF417();
        // Both values go straight to the encoder, because the sheet takes its opening state from
        // there and not from the editor's controls.
        editor->Encoder()->SetLightMargins(c.margins);
        editor->Encoder()->SetErrorCorrectionLevel(c.level);
        // The whole settings text is compared after Cancel, so a change to an option this test
        // does not name would show as well.
        const QByteArray before = editor->GetFinishing()->Settings()->ToString();
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            // Filling the check box and the menu must not count as changes, or the sheet would
            // open with more than one render.
            EXPECT_EQ(SheetRenders(), 1);
            EXPECT_EQ(sheet.QuietZonesBox()->Value(), c.margins);
            EXPECT_EQ(sheet.CodewordsMenu()->SelectedRowText(), c.shown);
            QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
            // No case opens on this row (level 6), so selecting it is a change each time: one
            // render at opening, one for the check box and one for the row make 3.
            sheet.CodewordsMenu()->SelectRowWithText(QStringLiteral("128 codewords"));
            EXPECT_EQ(SheetRenders(), 3) << "one preview per change";
            EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), c.level) << "each preview puts the encoder back";
            Press(sheet, "CancelBtn");
        });
        EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before);
        // Cancel left the encoder as the case set it, so the same two edits start again from
        // c.margins, and one press of Space must end at its opposite.
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
            sheet.CodewordsMenu()->SelectRowWithText(QStringLiteral("128 codewords"));
            Press(sheet, "OKBtn");
        });
        EXPECT_EQ(editor->Encoder()->LightMargins(), !c.margins);
        // "128 codewords" is 2^7, hence level 6.
        EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), 6);
        // Closing stores the editor's settings as the defaults for the next opening. A case is
        // independent of the one before because it sets both margins and level itself.
        editor->close();
    }
}

TEST_F(PDF417SheetTest, ResetSetsTheCheckBoxOnlyAndOneNoneOrUntaggedRowWritesNoLevel)
{
    BarcodePDF417Win* editor = OpenPDF417();
    editor->Encoder()->SetLightMargins(true);
    editor->Encoder()->SetErrorCorrectionLevel(7);
    // A fresh encoder supplies the expected value, so the test follows the class's own default
    // instead of repeating it.
    const ZephralPDF417 defaults;
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        sheet.CodewordsMenu()->SelectRowWithText(QStringLiteral("32 codewords"));
        // The row change has already rendered, so the reset is counted from here and not from the
        // opening.
        const int renders = SheetRenders();
        Press(sheet, "ResetBtn");
        EXPECT_EQ(SheetRenders(), renders + 1) << "one preview for the reset";
        EXPECT_EQ(sheet.QuietZonesBox()->Value(), defaults.LightMargins());
        EXPECT_EQ(sheet.CodewordsMenu()->SelectedRowText(), "32 codewords") << "the level's row stays";
        EXPECT_TRUE(editor->Encoder()->LightMargins()) << "the encoder waits for OK";
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->Encoder()->LightMargins(), defaults.LightMargins());
    // "32 codewords" is 2^5, level 4: OK writes the row chosen before Reset, and the 7 set at the
    // start is gone.
    EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), 4);

    // Neither no row nor a row without a level reads as level 0.
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // Index -1 clears the selection. The 4 written above is the witness: it is neither 0 nor
        // the automatic -1, so a wrongly written level of either kind would show.
        sheet.CodewordsMenu()->SetSelectedRowIndex(-1);
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), 4);
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // An empty variant converts to the number 0, which is a real level ("2 codewords"), so a
        // missing tag has to be told apart from a tag of 0.
        sheet.CodewordsMenu()->AddRow(QStringLiteral("untagged"));
        sheet.CodewordsMenu()->SelectRowWithText(QStringLiteral("untagged"));
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), 4);
}

// A file's level outside the rows is refused; the encoder reports it as 0 and
// holds it as written: the sheet shows it as written, in a row of its own,
// and Cancel leaves it as it stands; a row chosen and OK write the row's level.
TEST_F(PDF417SheetTest, ALevelOutsideTheRowsIsShownAsWrittenAndCancelKeepsIt)
{
    // The rows cover levels -1 to 8, so 12 has none. The level is loaded from settings text
    // because this is about what a file may hold.
    auto* editor = dynamic_cast<BarcodePDF417Win*>(
        Open(EditorPanel::RecordOf<BarcodePDF417Win>(),
             Settings("% Symbology: PDF417\n% Value: " + QByteArray("Hello").toBase64() + "\n% Option 1: 12\n")));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Encoder()->ErrorCorrectionLevel(), 0);
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        EXPECT_EQ(sheet.CodewordsMenu()->SelectedRowText(), "12 (refused)");
        Press(sheet, "CancelBtn");
    });
    // Read from the settings and not from the encoder, whose getter reports 0 here and would hide
    // whether the 12 survived.
    EXPECT_EQ(editor->GetFinishing()->Settings()->Value(QStringLiteral("Option 1")), "12");
    EXPECT_FALSE(editor->ErrorMessage().isEmpty());
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // Row 1 is level 0, the very value the encoder already reports. Comparing the new level
        // with the reported one would find no change and leave the 12 in place; the "0" below
        // shows that the write happens.
        sheet.CodewordsMenu()->SetSelectedRowIndex(1);
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->GetFinishing()->Settings()->Value(QStringLiteral("Option 1")), "0");
    EXPECT_EQ(editor->ErrorMessage().toStdString(), "");
}

TEST_F(PDF417SheetTest, EachLevelsSymbolReadsBackWithItsLevel)
{
    BarcodePDF417Win* editor = OpenPDF417();
    for (std::int64_t row = 0; row < 10; ++row) {
        QString chosen;
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            sheet.CodewordsMenu()->SetSelectedRowIndex(row);
            // The row's text is kept outside the callback so that the trace below can name the
            // level once the sheet is done.
            chosen = sheet.CodewordsMenu()->SelectedRowText();
            Press(sheet, "OKBtn");
        });
        SCOPED_TRACE(chosen.toStdString());
        const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("level.png"));
        ASSERT_FALSE(png.isEmpty());
        const TestSupport::Decoded read = DecodePNG(png);
        // Row 0 is automatic and expects 2; any other row expects its index less one, so row 9,
        // "512 codewords", must read back as level 8.
        EXPECT_EQ(read.text, "Hello");
        // "Automatic": 5 characters are under 41 data codewords, for which
        // libzint's recommended level is 2.
        EXPECT_EQ(read.ecLevel, QString::number(row == 0 ? 2 : row - 1));
    }
}

} // namespace
