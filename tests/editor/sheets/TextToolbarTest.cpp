/*
 * Drives the text sheet from the toolbar of a real EAN-13 editor, from the button press to the
 * saved picture. Each test queues what it will do on the sheet, then presses the toolbar button,
 * and looks at the editor's finishing layer once the press returns. One test compares OK with
 * Cancel and times the redraw. The other saves a PNG before and after adding a line, so that the
 * extra rows at the top hold only the new text and can be measured in pixels.
 */
#include "ToolbarTestSupport.h"

#include "editor/EditorToolbar.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "engine/ArtisticTextObject.h"
#include "engine/SystemFonts.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopTextField.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTimer>

using namespace EAN13Tests;
using namespace SheetTests;

namespace {

constexpr int kDpi = 300;
// 300 / 25.4 is about 11.81 pixels, so the 3 mm offset used below comes to about 35.4 pixels.
constexpr double kPixelsPerMm = kDpi / 25.4;

class TextToolbarTest : public ToolbarTest {
protected:
    // The second test picks DejaVu Sans by name, so the fonts must be the installed ones before an
    // editor opens.
    static void SetUpTestSuite() { UseSystemFonts(); }
};

TEST_F(TextToolbarTest, TheTextItemOpensTheSheetOnTheEditorsLayerAndTheEditorRedraws100msAfter)
{
    for (const bool ok : {true, false}) {
        TestEAN13Win* editor = OpenEditor(kDpi);
        const std::size_t before = editor->preview->renders.size();
        // Queued before the button is pressed, because the press returns only when the modal sheet
        // has closed.
        WhenShown<BarcodeTextWin>([&](BarcodeTextWin* sheet) {
            EXPECT_EQ(sheet->Finishing(), editor->GetFinishing());
            sheet->CustomNewBtn()->Press();
            emit(ok ? sheet->OKBtn() : sheet->CancelBtn())->Pressed();
        });
        EXPECT_TRUE(editor->Toolbar()->Press("TextButton"));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(editor->GetFinishing()->TextObjects().size(), ok ? 1u : 0u);
        // The count was taken before the sheet opened, so a redraw while it was open would fail
        // this too.
        ExpectOneRedraw100msAfter(editor, before);
        editor->close();
    }
}

// A line above the symbol, saved by the editor: its PostScript string is
// escaped, and in the picture its capitals end on the baseline 3 mm above the
// bars, centred across the artwork.
TEST_F(TextToolbarTest, ACustomLineIsSavedToEPSAndPNGWhereTheSheetPutsIt)
{
    TestEAN13Win* editor = OpenEditor(kDpi);
    const QImage without = SavePNG(editor, "plain.png");
    ASSERT_FALSE(without.isNull());
    WhenShown<BarcodeTextWin>([](BarcodeTextWin* sheet) {
        sheet->CustomNewBtn()->Press();
        // An installed face, which the PostScript shows as a string (OCR-B goes as outlines).
        QTimer::singleShot(0, [] {
            // The font button hands back no pointer to its chooser, so the queued call searches
            // the open windows and skips a chooser that has already closed.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* chooser = qobject_cast<FontSelectorWindow*>(widget); chooser && !chooser->IsClosed()) {
                    chooser->SetTypeface(QStringLiteral("DejaVu Sans"));
                    chooser->SetStyle(QStringLiteral("Book"));
                    chooser->SetFontSize(9);
                    chooser->OKButton()->Press();
                }
            }
        });
        sheet->CustomFontBtn()->Press();
        sheet->CustomTextField()->SetText(QStringLiteral("H(H)\\H"));
        sheet->OffsetField()->SetText(QStringLiteral("3"));
        emit sheet->OKBtn()->Pressed();
    });
    ASSERT_TRUE(editor->Toolbar()->Press("TextButton"));
    ASSERT_EQ(editor->GetFinishing()->TextObjects().size(), 1u);
    ASSERT_EQ(editor->GetFinishing()->TextObjects()[0]->TextFont()->PostScriptName(), "DejaVuSans");

    const QByteArray eps = SaveEPS(editor, "line.eps");
    EXPECT_TRUE(eps.contains("(H\\(H\\)\\\\H)")) << "parentheses and backslash escaped";
    EXPECT_TRUE(eps.contains("% Text Object Text: H(H)\\H")) << "and the settings block keeps the text";

    const QImage with = SavePNG(editor, "line.png");
    ASSERT_EQ(with.width(), without.width()) << "a Top line widens nothing";
    // The text adds its rows at the top, so row y of the plain picture is row y + grown here.
    const int grown = with.height() - without.height();
    ASSERT_GT(grown, 0);
    const double baseline = grown - 3.0 * kPixelsPerMm;
    // The limits start outside the picture, so the first dark pixel replaces all four, and bottom
    // stays -1 when there is none.
    int top = with.height(), bottom = -1, left = with.width(), right = -1;
    // The rows the text added, less the pixel that rounding may give the bars.
    for (int y = 0; y < grown - 1; ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (qGray(with.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "ink above the bars";
    // The first H's left stem ends on the baseline; the brackets reach below it.
    int stemBottom = -1;
    // Rows run downwards, so the last dark one found in the three leftmost inked columns wins.
    for (int y = 0; y < grown - 1; ++y) {
        for (int x = left; x < left + 3; ++x) {
            if (qGray(with.pixel(x, y)) < 128) {
                stemBottom = y;
            }
        }
    }
    // stemBottom is the index of a row, and its lower edge is one further down.
    EXPECT_NEAR(stemBottom + 1, baseline, 2.0) << "the capitals end on the baseline";
    EXPECT_GT(bottom, stemBottom) << "the brackets descend";
    EXPECT_NEAR((left + right + 1) / 2.0, with.width() / 2.0, 2.0) << "centred";
    // 9 pt is 37.5 pixels at 300 dpi, so the ink must be taller than 18.75.
    EXPECT_GT(bottom - top, 0.5 * 9 / 72.0 * 25.4 * kPixelsPerMm) << "9 pt capitals";
    editor->close();
}

} // namespace
