// The QR Code Advanced sheet: its form, its opening state for a table of
// encoder states, one preview per change and none while loading, Cancel and
// Reset then Cancel leaving the settings byte for byte, OK writing, the four
// levels read back by zxing-cpp at 300 and 600 dpi, the level kept in a
// re-opened EPS (M in one without it), and a level the content does not fit.
#include "editors/support/EditorHarness.h"

#include "controls/DesktopIconLabel.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/twod/BarcodeQRCodeAdvancedWin.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QFile>
#include <QTest>

namespace {

using Sheet = BarcodeQRCodeAdvancedWin;
using Level = ZephralQRCode::QRecLevel;

// Fixture for the sheet's tests: it opens an editor with content already applied and reaches the
// sheet's controls by name, so that each test can script what happens while the sheet is open.
class QRCodeSheetTest : public EditorHarness::Harness {
protected:
    // The clock step after SetText covers the 50 ms an edit waits before it reaches the encoder,
    // so the editor comes back with the content already encoded.
    BarcodeQRCodeWin* OpenQR(const QString& content = QStringLiteral("Tessaly"))
    {
        auto* editor = dynamic_cast<BarcodeQRCodeWin*>(Open(EditorPanel::RecordOf<BarcodeQRCodeWin>()));
        editor->ContentField()->SetText(content);
        clock.Advance(50);
        return editor;
    }
    // Finds the button by its control name, not its caption: "OKBtn", not "OK".
    static void Press(Sheet& sheet, const char* button)
    {
        sheet.Control<Platform::DesktopButton>(QString::fromLatin1(button))->Press();
    }
    // The preview carries an error message of its own, which the capacity test compares with the
    // sheet's.
    static ZephralPreview::ZephralPreview* PreviewOf(Sheet& sheet)
    {
        return sheet.Control<ZephralPreview::ZephralPreview>(QStringLiteral("Preview"));
    }
};

TEST_F(QRCodeSheetTest, ItsFormAndTheFourLevels)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // The checks live in a callback, so without this flag the test would pass even if the sheet
    // never opened and nothing was checked.
    bool opened = false;
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        opened = true;
        EXPECT_EQ(sheet.Title(), "Advanced QR Code Options");
        EXPECT_EQ(std::vector<std::int64_t>({sheet.Width(), sheet.Height()}), std::vector<std::int64_t>({713, 296}));
        // Equal minimum and maximum in both directions pin the size, which is a separate property
        // from the resizeable flag below.
        EXPECT_EQ(sheet.MinimumWidth(), sheet.MaximumWidth());
        EXPECT_EQ(sheet.MinimumHeight(), sheet.MaximumHeight());
        EXPECT_FALSE(sheet.Resizeable());
        // One row of the form. The tab index is compared along with the place, so moving a control
        // in the tab order fails here too.
        struct Placed {
            const char* name;
            const char* text; // null: no text to read
            int left, top, width, height, tab;
        };
        // The numbers fit together: the preview spans 304 + 409 = 713, the sheet's width, and its
        // full height of 296, while the OK button ends at 212 + 72 = 284, level with the wider
        // header's 20 + 264. Tab indexes follow the listed order from 0 to 8.
        for (const Placed& p :
             {Placed{"Preview", nullptr, 304, 0, 409, 296, 0},
              Placed{"LightMarginsHeader", "Light Margins", 20, 20, 200, 28, 1},
              Placed{"QuietZonesBox", "Include Light Margins", 52, 60, 160, 20, 2},
              Placed{"ErrorCorrectionCapacityHeader", "Error Correction Capacity", 20, 92, 264, 28, 3},
              Placed{"StaticText2", "Error Correction", 52, 132, 150, 16, 4},
              Placed{"ErrorMenu", nullptr, 52, 150, 130, 20, 5}, Placed{"ResetBtn", "Reset", 20, 256, 72, 20, 6},
              Placed{"CancelBtn", "Cancel", 128, 256, 72, 20, 7}, Placed{"OKBtn", "OK", 212, 256, 72, 20, 8}}) {
            SCOPED_TRACE(p.name);
            const QString name = QString::fromLatin1(p.name);
            auto* control = Platform::AsControl(sheet.ControlObject(name));
            // A missing control ends the callback here, because the next lines dereference it.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(std::vector<std::int64_t>(
                          {control->Left(), control->Top(), control->Width(), control->Height(), control->TabIndex()}),
                      std::vector<std::int64_t>({p.left, p.top, p.width, p.height, p.tab}));
            if (!p.text) continue;
            QString text;
            // Each control type has its own accessor for its text, so the types are tried in turn
            // until a lookup is not null. If none fits, the text stays empty and the comparison
            // below fails.
            if (auto* header = sheet.Control<DesktopIconLabel::DesktopIconLabel>(name)) {
                text = header->Text();
                EXPECT_FALSE(header->HasCheckbox());
            } else if (auto* box = sheet.Control<Platform::DesktopCheckBox>(name)) {
                text = box->Caption();
            } else if (auto* label = sheet.Control<Platform::DesktopLabel>(name)) {
                text = label->Text();
            } else if (auto* button = sheet.Control<Platform::DesktopButton>(name)) {
                text = button->Caption();
            }
            EXPECT_EQ(text, p.text);
        }
        Platform::DesktopPopupMenu* menu = sheet.ErrorMenu();
        const QStringList rows = {"Level L (7%)", "Level M (15%)", "Level Q (25%)", "Level H (30%)"};
        // The count is asserted first, so the loop does not read rows that are not there.
        ASSERT_EQ(menu->RowCount(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(menu->RowTextAt(k), rows[k]);
            // Tag and row index agree, 0 for L up to 3 for H; the other tests rely on these row
            // numbers when they select a level.
            EXPECT_EQ(menu->RowTagAt(k).toLongLong(), k);
        }
        Press(sheet, "CancelBtn");
    });
    EXPECT_TRUE(opened);
}

TEST_F(QRCodeSheetTest, OpeningShowsTheEncodersLevelAndMarginsWithOnePreview)
{
    struct Case {
        Level level;
        bool margins;
        const char* shown;
    };
    // The last case forces a level outside the four: the menu falls back to M, while the encoder
    // keeps the 7 it was given.
    for (const Case& c : {Case{Level::LevelH, false, "Level H (30%)"}, Case{Level::LevelL, true, "Level L (7%)"},
                          Case{Level::LevelQ, true, "Level Q (25%)"}, Case{Level::LevelM, false, "Level M (15%)"},
                          Case{static_cast<Level>(7), true, "Level M (15%)"}}) {
        SCOPED_TRACE(c.shown);
        BarcodeQRCodeWin* editor = OpenQR();
        // Set on the encoder after the editor has opened, so the sheet must read the live encoder
        // to show these values.
        editor->Encoder()->SetErrorCorrection(c.level);
        editor->Encoder()->SetLightMargins(c.margins);
        WithSheet<Sheet>(editor, [&](Sheet& sheet) {
            // Loading fills both the menu and the check box; a preview from either of them would
            // raise this count above one.
            EXPECT_EQ(SheetRenders(), 1);
            EXPECT_EQ(sheet.ErrorMenu()->SelectedRowText(), c.shown);
            EXPECT_EQ(sheet.QuietZonesBox()->Value(), c.margins);
            Press(sheet, "CancelBtn");
        });
        // For the level 7 case this shows that displaying M does not write M back.
        EXPECT_EQ(editor->Encoder()->ErrorCorrection(), c.level);
        editor->close();
    }
}

TEST_F(QRCodeSheetTest, EachChangePreviewsOnceAndCancelOrResetThenCancelLeavesEverySetting)
{
    BarcodeQRCodeWin* editor = OpenQR();
    // Level H without margins is the opposite of what Reset gives (M with margins), so a value
    // leaking from the sheet into the settings changes the text compared below.
    editor->Encoder()->SetErrorCorrection(Level::LevelH);
    editor->Encoder()->SetLightMargins(false);
    const QByteArray before = editor->GetFinishing()->Settings()->ToString();
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        QTest::keyClick(sheet.QuietZonesBox(), Qt::Key_Space);
        sheet.ErrorMenu()->SetSelectedRowIndex(0);
        // One preview from opening, one from the check box and one from the menu make three.
        EXPECT_EQ(SheetRenders(), 3);
        // Checked while the sheet is still open, so the restored values cannot be the work of
        // Cancel.
        EXPECT_EQ(editor->Encoder()->ErrorCorrection(), Level::LevelH) << "each preview puts the encoder back";
        EXPECT_FALSE(editor->Encoder()->LightMargins());
        Press(sheet, "CancelBtn");
    });
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before);

    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        // Counted from after the opening preview. Reset moves two controls here, the menu from H
        // to M and the box from off to on, yet may add only one preview.
        const int renders = SheetRenders();
        Press(sheet, "ResetBtn");
        EXPECT_EQ(SheetRenders(), renders + 1) << "one preview for the whole reset";
        EXPECT_EQ(sheet.ErrorMenu()->SelectedRowText(), "Level M (15%)");
        EXPECT_TRUE(sheet.QuietZonesBox()->Value());
        Press(sheet, "CancelBtn");
    });
    EXPECT_EQ(editor->GetFinishing()->Settings()->ToString(), before);

    // The same Reset as above, ended with OK: now the values do reach the encoder, and the
    // content, which is not the sheet's, stays.
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        Press(sheet, "ResetBtn");
        Press(sheet, "OKBtn");
    });
    EXPECT_EQ(editor->Encoder()->ErrorCorrection(), Level::LevelM);
    EXPECT_TRUE(editor->Encoder()->LightMargins());
    EXPECT_EQ(editor->ContentField()->Text(), "Tessaly");
}

TEST_F(QRCodeSheetTest, EachLevelReadsBackFromThePNGAt300And600Dpi)
{
    BarcodeQRCodeWin* editor = OpenQR(QStringLiteral("https://example.org/tessaly?level"));
    for (const auto& [row, letter] : {std::pair{0, "L"}, std::pair{1, "M"}, std::pair{2, "Q"}, std::pair{3, "H"}}) {
        // The copy "row = row" is needed because C++17 does not let a lambda capture a structured
        // binding by name.
        WithSheet<Sheet>(editor, [row = row](Sheet& sheet) {
            sheet.ErrorMenu()->SetSelectedRowIndex(row);
            Press(sheet, "OKBtn");
        });
        // The editor stays open throughout, so each level is set over the one before it, and each
        // is saved at both resolutions: eight images.
        for (const char* dpi : {"300 dpi", "600 dpi"}) {
            SCOPED_TRACE(std::string(letter) + " at " + dpi);
            editor->ResolutionMenu()->SelectRowWithText(QString::fromLatin1(dpi));
            const QString png = Save(editor, QStringLiteral("FileSaveAsPNG"), QStringLiteral("level.png"));
            ASSERT_FALSE(png.isEmpty());
            const TestSupport::Decoded read = DecodePNG(png);
            EXPECT_EQ(read.text, "https://example.org/tessaly?level");
            // The level comes from the decoded symbol and not from the editor, so it proves that
            // the choice reached the drawn modules.
            EXPECT_EQ(read.ecLevel, letter);
        }
    }
}

TEST_F(QRCodeSheetTest, AnEPSKeepsItsLevelAndOneWithoutTheEntryOpensAtM)
{
    BarcodeQRCodeWin* editor = OpenQR();
    WithSheet<Sheet>(editor, [](Sheet& sheet) {
        // Row 3 is H. Since M is what a missing entry gives, a level lost in saving or loading
        // would show up as M below.
        sheet.ErrorMenu()->SetSelectedRowIndex(3);
        Press(sheet, "OKBtn");
    });
    const QString eps = Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("level.eps"));
    ASSERT_FALSE(eps.isEmpty());
    auto* reopened = dynamic_cast<BarcodeQRCodeWin*>(Reopen(eps));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Encoder()->ErrorCorrection(), Level::LevelH);
    reopened->close();

    // The same file as one written before the level was stored.
    QFile file(eps);
    // Opened without the text flag, so the line ends arrive unchanged and the search for "\n"
    // below is exact.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // Without this check a different spelling of the entry would make the replace do nothing, and
    // the file would not be the one the test means to open.
    ASSERT_TRUE(text.contains("% Error Correction: H\n"));
    text.replace("% Error Correction: H\n", "");
    const QString old = dir.filePath(QStringLiteral("old.eps"));
    QFile out(old);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    auto* older = dynamic_cast<BarcodeQRCodeWin*>(Reopen(old));
    ASSERT_NE(older, nullptr);
    // Only the level falls back; the value from the same file still loads.
    EXPECT_EQ(older->Encoder()->ErrorCorrection(), Level::LevelM);
    EXPECT_EQ(older->Encoder()->Value(), "Tessaly");
}

TEST_F(QRCodeSheetTest, ALevelTheContentDoesNotFitSaysSo)
{
    // Beyond version 40 at Q (1,663 bytes) and H (1,273), within M (2,331).
    BarcodeQRCodeWin* editor = OpenQR(QString(1700, QLatin1Char('a')));
    // 1,700 bytes are within the 2,331 of level M, so the editor starts without an error and any
    // later one comes from the level.
    ASSERT_EQ(editor->ErrorMessage(), "");
    WithSheet<Sheet>(editor, [&](Sheet& sheet) {
        EXPECT_EQ(PreviewOf(sheet)->ErrorMessage(), "");
        // The order matters: L stands between the two failing levels, so its empty message shows
        // that an error is cleared again once the content fits.
        for (const auto& [row, error] :
             {std::pair{2, "A QR Code holds at most 1,663 bytes at level Q; the value has 1,700."}, std::pair{0, ""},
              std::pair{3, "A QR Code holds at most 1,273 bytes at level H; the value has 1,700."}}) {
            sheet.ErrorMenu()->SetSelectedRowIndex(row);
            EXPECT_EQ(sheet.ErrorMessage(), error) << row;
            EXPECT_EQ(PreviewOf(sheet)->ErrorMessage(), error) << row;
        }
        Press(sheet, "CancelBtn");
    });
    EXPECT_EQ(editor->ErrorMessage(), "") << "Cancel keeps the level that fits";

    WithSheet<Sheet>(editor, [](Sheet& sheet) {
        // OK accepts a level the content does not fit; the error then moves to the editor itself.
        sheet.ErrorMenu()->SetSelectedRowIndex(3);
        Press(sheet, "OKBtn");
    });
    const char* atH = "A QR Code holds at most 1,273 bytes at level H; the value has 1,700.";
    EXPECT_EQ(editor->ErrorMessage(), atH);
    // An empty path means that nothing was saved. The refusal shows the user the same text the
    // editor reports.
    EXPECT_EQ(Save(editor, QStringLiteral("FileSaveAsEPS"), QStringLiteral("long.eps")), "");
    ASSERT_FALSE(dialogs->Messages().empty());
    EXPECT_EQ(dialogs->Messages().back().Message, atH);
}

} // namespace
