/*
 * Uses the finishing and colour sheets through a real editor's toolbar and checks what reaches the
 * encoder, the preview and the saved files. Work on a sheet is queued before the toolbar button is
 * pressed, as the press lasts until the modal sheet closes. The first two tests compare OK with
 * Cancel and time the redraw on the manual clock. The other two turn the finishing on through
 * Finish, then either measure the saved PNG pixel by pixel or read the colour operators in the
 * saved EPS.
 */
#include "SheetTestSupport.h"
#include "ToolbarTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/EditorToolbar.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/sheets/BarcodeColorWin.h"
#include "editor/sheets/BarcodeFinishingWin.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

using namespace EAN13Tests;
using namespace SheetTests;

namespace {

// 288 dpi: four pixels a point.
constexpr int kDpi = 288;
// A whole number of pixels a point lets the border and margin, given in points, fall on pixel
// edges.
constexpr double kPixelsPerPoint = kDpi / 72.0;
constexpr double kPixelsPerMm = kDpi / 25.4;

// Adds the common finishing to the toolbar fixture. Finish goes through the sheet and its OK
// button rather than setting the layer, so the saved files depend on the sheet's own writing.
class ToolbarSheetsTest : public ToolbarTest {
protected:
    // Margins, border and trim marks on at their default sizes, the offset
    // chosen so that the marks end on whole pixels, and a magenta border.
    void Finish(TestEAN13Win* editor)
    {
        WhenShown<BarcodeFinishingWin>([](BarcodeFinishingWin* sheet) {
            sheet->MarginsHeader()->SetValue(true);
            sheet->BorderHeader()->SetValue(true);
            sheet->TrimMarksHeader()->SetValue(true);
            // In points. At 4 pixels a point it is 24.284 pixels, and with the 107.717 of a 9.5 mm
            // mark it makes 132.001, so the border starts almost exactly on a pixel edge.
            sheet->TrimMarksOffsetField()->SetText("6.071");
            sheet->BorderColorPicker()->SetValue(Cmyk(0, 1, 0, 0));
            emit sheet->OKBtn()->Pressed();
        });
        ASSERT_TRUE(editor->Toolbar()->Press("FinishingButton"));
    }
};

// Any ink: the black bars and marks and the magenta border.
bool Dark(const QImage& image, int x, int y)
{
    // If the magenta is drawn as red 255, green 0, blue 255, qGray gives (255 * 11 + 255 * 5) / 32
    // = 127. A limit of 192 takes that as ink and still leaves white, at 255, well clear.
    return qGray(image.pixel(x, y)) < 192;
}

// The length of the run of pixels of one darkness from (x, y) stepping by (dx, dy).
int RunLength(const QImage& image, int x, int y, int dx, int dy)
{
    // The starting pixel is read before the bounds are tested, so it must lie inside the picture.
    // It always counts, so the result is at least 1.
    const bool dark = Dark(image, x, y);
    int n = 0;
    // The bounds come first in the condition, so a run that reaches the edge ends there without
    // reading a pixel outside.
    while (x >= 0 && y >= 0 && x < image.width() && y < image.height() && Dark(image, x, y) == dark) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// Both ranges leave out their upper end, so a single row y is passed as y, y + 1. The result is -1
// when the area has no ink.
int FirstDarkColumn(const QImage& image, int fromX, int toX, int fromY, int toY)
{
    // Columns are the outer loop, so the first hit is the leftmost ink whatever row it is in.
    for (int x = fromX; x < toX; ++x) {
        for (int y = fromY; y < toY; ++y) {
            if (Dark(image, x, y)) return x;
        }
    }
    return -1;
}

// Turns the margins on in the sheet and closes it with OK or Cancel. The layer must have them only
// after OK, while the redraw comes after both.
TEST_F(ToolbarSheetsTest, TheFinishingItemOpensTheSheetOnTheEditorsLayerAndTheEditorRedraws100msAfter)
{
    struct Case {
        // The control's name on the sheet, by which the button is looked up.
        const char* button;
        bool ok;
    };
    for (const Case& c : {Case{"OKBtn", true}, Case{"CancelBtn", false}}) {
        TestEAN13Win* editor = OpenEditor(kDpi);
        const std::size_t before = editor->preview->renders.size();
        WhenShown<BarcodeFinishingWin>([&](BarcodeFinishingWin* sheet) {
            EXPECT_EQ(sheet->Finishing(), editor->GetFinishing());
            sheet->MarginsHeader()->SetValue(true);
            emit sheet->Control<Platform::DesktopButton>(c.button)->Pressed();
        });
        EXPECT_TRUE(editor->Toolbar()->Press("FinishingButton"));
        ASSERT_FALSE(shown.isNull() && !shown->IsClosed()) << c.button;
        EXPECT_EQ(editor->GetFinishing()->Margins(), c.ok) << c.button;
        // The clock is manual and has not moved, so a redraw here could only have been made
        // directly by the sheet or its closing.
        EXPECT_EQ(editor->preview->renders.size(), before) << c.button;
        ExpectOneRedraw100msAfter(editor, before, c.button);
        editor->close();
    }
}

// Sets the bar colour to full cyan. OK must leave it in the encoder, and Cancel must leave the
// colour read before the sheet opened.
TEST_F(ToolbarSheetsTest, TheColorItemOpensTheSheetOnTheEditorsEncoderAndTheEditorRedraws100msAfter)
{
    for (const bool ok : {true, false}) {
        TestEAN13Win* editor = OpenEditor(kDpi);
        const auto encoder = editor->Encoder();
        const auto front = encoder->ColorFront();
        const std::size_t before = editor->preview->renders.size();
        WhenShown<BarcodeColorWin>([&](BarcodeColorWin* sheet) {
            EXPECT_EQ(sheet->Finishing(), editor->GetFinishing());
            sheet->BarcodeColorPicker()->SetValue(Cmyk(1, 0, 0, 0));
            emit(ok ? sheet->OKBtn() : sheet->CancelBtn())->Pressed();
        });
        EXPECT_TRUE(editor->Toolbar()->Press("ColorButton"));
        ASSERT_FALSE(shown.isNull() && !shown->IsClosed());
        if (ok) {
            EXPECT_DOUBLE_EQ(encoder->ColorFront()->Cyan(), 1.0);
        } else {
            EXPECT_EQ(encoder->ColorFront(), front);
        }
        ExpectOneRedraw100msAfter(editor, before);
        editor->close();
    }
}

// Distances are taken from the finished picture itself and compared with the sizes in points and
// millimetres, each allowed one pixel for rounding.
TEST_F(ToolbarSheetsTest, APNGSavedAfterFinishingShowsTheMarginsBorderAndTrimMarksAtTheirSizes)
{
    TestEAN13Win* editor = OpenEditor(kDpi);
    // Saved before Finish, as the growth of the picture and the place of the symbol are both
    // measured against it.
    const QImage plain = SavePNG(editor, "plain.png");
    ASSERT_FALSE(plain.isNull());
    Finish(editor);
    const QImage finished = SavePNG(editor, "finished.png");
    ASSERT_FALSE(finished.isNull());

    const double markLength = 9.5 * kPixelsPerMm;  // 107.7
    const double offset = 6.071 * kPixelsPerPoint; // 24.28
    const double band = markLength + offset;       // 132.0: the marks' band on every side
    const double border = 1 * kPixelsPerPoint;     // 4
    const double margin = 18 * kPixelsPerPoint;    // 72
    // 2 * (132 + 4) + 2 * 72 makes 416 pixels more in each direction.
    EXPECT_NEAR(finished.width() - plain.width(), 2 * (band + border) + 2 * margin, 1.0);
    EXPECT_NEAR(finished.height() - plain.height(), 2 * (band + border) + 2 * margin, 1.0);

    // Across the middle: blank band, then the border.
    const int middle = finished.height() / 2;
    const int borderLeft = FirstDarkColumn(finished, 0, finished.width(), middle, middle + 1);
    EXPECT_NEAR(borderLeft, band, 1.0);
    EXPECT_NEAR(RunLength(finished, borderLeft, middle, 1, 0), border, 1.0);
    // Down the middle: the top border as thick as the left one.
    const int column = finished.width() / 2;
    int borderTop = 0;
    while (!Dark(finished, column, borderTop)) ++borderTop;
    EXPECT_NEAR(borderTop, band, 1.0);
    EXPECT_NEAR(RunLength(finished, column, borderTop, 0, 1), border, 1.0);

    // The symbol sits the margin inside the border.
    const int inner = borderLeft + RunLength(finished, borderLeft, middle, 1, 0);
    const int plainFirst = FirstDarkColumn(plain, 0, plain.width(), 0, plain.height());
    // The rows start at 132 + 4 + 1 = 137 and stop as far from the bottom. This keeps out the top
    // and bottom borders, whose ink would otherwise be found in the very first column.
    const int finishedFirst = FirstDarkColumn(finished, inner, finished.width(), borderTop + int(border) + 1,
                                              finished.height() - int(band + border) - 1);
    // The plain picture may have blank columns of its own before the first bar, and these are kept
    // inside the margin.
    EXPECT_NEAR(finishedFirst - inner, margin + plainFirst, 1.0);

    // The top-left marks: a vertical one just left of the border from the top
    // edge, a horizontal one just above it from the left edge, each 9.5 mm
    // long, ending the offset away from the artwork, a quarter point thick.
    const int markColumn = borderLeft - 1;
    EXPECT_TRUE(Dark(finished, markColumn, 0));
    EXPECT_NEAR(RunLength(finished, markColumn, 0, 0, 1), markLength, 1.0);
    const int markRow = borderTop - 1;
    EXPECT_TRUE(Dark(finished, 0, markRow));
    // The run starts at column 0, so its length is also the first blank column after the mark.
    // With 108 the gap to the border at 132 is 24, against an offset of 24.28.
    const int markEnd = RunLength(finished, 0, markRow, 1, 0);
    EXPECT_NEAR(markEnd, markLength, 1.0);
    EXPECT_NEAR(borderLeft - markEnd, offset, 1.0);
    // Column 50 is well within the 108 pixels of the horizontal mark and far from the vertical one
    // near column 131, so going up counts only the thickness, 1 pixel.
    EXPECT_NEAR(RunLength(finished, 50, markRow, 0, -1), 0.25 * kPixelsPerPoint, 1.0);
    // This row is level with the top border, but column 50 is to the left of it. One row is left
    // between as room for rounding.
    EXPECT_FALSE(Dark(finished, 50, markRow + 2)) << "below the mark the band is blank";
}

// The same finishing is saved once in each colour model. Each file may use only its own colour
// operator, so a part of the artwork that ignored the choice would show up.
TEST_F(ToolbarSheetsTest, TheEPSStatesTheFinishingInTheColourModelChosen)
{
    struct Case {
        const char* row;
        bool cmyk;
    };
    for (const Case& c : {Case{"CMYK Color", true}, Case{"RGB Color", false}}) {
        TestEAN13Win* editor = OpenEditor(kDpi);
        Finish(editor);
        WhenShown<BarcodeColorWin>([&](BarcodeColorWin* sheet) {
            sheet->ColorModeMenu()->SelectRowWithText(c.row);
            emit sheet->OKBtn()->Pressed();
        });
        ASSERT_TRUE(editor->Toolbar()->Press("ColorButton"));
        const QByteArray eps = SaveEPS(editor, QStringLiteral("finished-%1.eps").arg(c.cmyk ? "cmyk" : "rgb"));
        ASSERT_FALSE(eps.isEmpty());
        const QString text = QString::fromLatin1(eps);
        static const QRegularExpression cmyk(R"((\S+) (\S+) (\S+) (\S+) setcmykcolor)");
        QList<QList<double>> colours;
        for (const auto& match : cmyk.globalMatch(text)) {
            colours.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                               match.captured(4).toDouble()});
        }
        // The comparison of doubles is exact, which works because the expected parts are all 0 or
        // 1.
        if (c.cmyk) {
            EXPECT_TRUE(colours.contains(QList<double>{0, 1, 0, 0})) << "the magenta border";
            EXPECT_TRUE(colours.contains(QList<double>{0, 0, 0, 1})) << "the black bars and trim marks";
            EXPECT_FALSE(text.contains("setrgbcolor"));
        } else {
            EXPECT_TRUE(colours.isEmpty());
            EXPECT_TRUE(text.contains("setrgbcolor"));
        }
        editor->close();
    }
}

} // namespace
