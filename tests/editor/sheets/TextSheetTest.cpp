/*
 * Drives the barcode text options sheet through its controls and checks what ends up in the layer
 * and its encoder. A test builds a layer, opens a spied sheet on it, edits, then presses OK or
 * Cancel and compares the layer with what it held before. The sheet works on copies of the lines
 * and lends its settings to the layer just while a preview is drawn, so the spy has to record them
 * inside the preview call. Font results depend on the installed faces, so the two fixtures each
 * set up their own font source.
 */
#include "SheetTestSupport.h"

#include "controls/DesktopIconLabel.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/fonts/FontSelectorWindow.h"
#include "editor/sheets/BarcodeTextWin.h"
#include "editor/sheets/TextSheetTags.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeSettings.h"
#include "engine/FakeFontSource.h"
#include "engine/SystemFonts.h"
#include "platform/Picture.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopUpDownArrows.h"
#include "platform/forms/Dialogs.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace SheetTests;
using Platform::DesktopListBox;
using Platform::DesktopPopupMenu;
using Platform::ManualTimerClock;

namespace {

// What the encoder and the layer held while one preview was drawn.
struct TextSeen {
    bool humanReadable = false;
    // 1 is Automatic, 2 OCR-A and 3 OCR-B; 0 means that the stored font and size decide. The
    // numbers differ from the menu's row indices, where OCR-B is row 1 and OCR-A row 2.
    std::int64_t option = 0;
    // PostScript name, left empty when there is no encoder or it returns no font.
    QString font;
    double size = 0;
    bool sizeAutomatic = false;
    bool kerning = false;
    // Texts of the layer's lines in layer order, which during a preview are the sheet's working
    // copies.
    QStringList lines;
};

// Stands in for the sheet's preview control: it notes the layer's state and then lets the real
// preview draw. The using-declaration keeps the other SetPreview overloads callable, which the
// override would otherwise hide by C++ name lookup.
class TextSpy : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        // Values are copied out here, not read later through the layer, because the sheet puts the
        // layer's own settings and lines back once the preview is drawn.
        TextSeen seen;
        // Both the layer and its encoder may be null; the record then keeps its defaults and has
        // no lines.
        if (const auto base = layer ? layer->GetBase() : nullptr) {
            seen.humanReadable = base->HumanReadable();
            seen.option = base->TextFontAutomaticOption();
            seen.font = base->TextFont() ? base->TextFont()->PostScriptName() : QString();
            seen.size = base->TextSize();
            seen.sizeAutomatic = base->TextSizeAutomatic();
            seen.kerning = base->TextMetricKerning();
            for (const auto& line : layer->TextObjects()) {
                seen.lines << line->Text();
            }
        }
        // Pushed before forwarding, so the newest preview is at the back, even when the layer is
        // null.
        renders.push_back(seen);
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    // Oldest first. A later preview can reallocate the vector, so a reference into it should not
    // be held across further edits.
    std::vector<TextSeen> renders;
};

using TextSheet = Spied<BarcodeTextWin, TextSpy>;

// Flattens a menu to one string per row, with "-" for a separator, so that a whole menu can be
// compared in one assertion and a missing or doubled separator shows up.
QStringList MenuRows(const DesktopPopupMenu* menu)
{
    QStringList rows;
    // LastRowIndex is itself a valid row, hence <=; with -1 the loop would not run at all.
    for (std::int64_t i = 0; i <= menu->LastRowIndex(); ++i) {
        rows << (menu->RowIsSeparator(i) ? QStringLiteral("-") : menu->RowTextAt(i));
    }
    return rows;
}

// Joins the placement and text columns of each row. A line without a placement name still gets the
// divider, as in " | Odd side".
QStringList ListRows(const DesktopListBox* list)
{
    QStringList rows;
    for (std::int64_t i = 0; i < list->RowCount(); ++i) {
        rows << list->CellTextAt(i, 0) + QStringLiteral(" | ") + list->CellTextAt(i, 1);
    }
    return rows;
}

// Builds a text line for a layer. Sides run 1 Top, 2 Bottom, 3 Left, 4 Right and justifications 1
// Left, 2 Center, 3 Right; other numbers are passed on unchecked, which some tests use. The offset
// is in millimetres and the size in points. Font and colour stay as the constructor leaves them.
std::shared_ptr<ArtisticTextObject> Line(const QString& text, std::int64_t side, std::int64_t justification,
                                         double offset, double size = 9, double position = 0)
{
    auto line = std::make_shared<ArtisticTextObject>();
    line->SetText(text);
    line->SetSide(side);
    line->SetJustification(justification);
    line->SetOffset(offset);
    line->SetTextSize(size);
    line->SetPositionAdjustment(position);
    return line;
}

// Serialises the layer so that before and after can be compared as bytes, which catches a change
// in any setting the text includes without listing them.
QByteArray SettingsText(ArtisticLayer& layer)
{
    return layer.Settings()->ToString();
}

// Runs action on the font chooser once it is shown, then makes sure it closes.
void WhenChooserOpens(std::function<void(FontSelectorWindow&)> action)
{
    // A zero timer fires on the next pass of an event loop, so this must be called before the
    // button press that opens the chooser. The press itself lets events run until the chooser is
    // gone: callers read the chosen font straight after it.
    QTimer::singleShot(0, [action] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hidden or already closed choosers from an earlier press can still be among the
            // top-level widgets and must not be taken for the new one.
            if (auto* w = qobject_cast<FontSelectorWindow*>(widget); w && w->isVisible() && !w->IsClosed()) {
                action(*w);
                // OK or Cancel inside the action may have closed it already. An action that
                // presses neither would leave the chooser open and the press that showed it
                // waiting.
                if (!w->IsClosed()) {
                    w->Close();
                }
                // Stops at the first open chooser and keeps a successful run from reaching the
                // failure below the loop.
                return;
            }
        }
        ADD_FAILURE() << "no font chooser opened";
    });
}

// Fills in the chooser and accepts it. The family goes first because the style is one of that
// family's faces; pressing OK closes the window, so nothing may be set after it.
void ChooseFont(FontSelectorWindow& w, const QString& family, const QString& style, double size)
{
    w.SetTypeface(family);
    w.SetStyle(style);
    w.SetFontSize(size);
    w.OKButton()->Press();
}

// The installed faces and the application's OCR faces, as at start-up. This
// machine has none of the four named fonts.
class TextSheetTest : public SheetTest {
protected:
    // Runs once before the suite's first test, not before each one; the tests here read the fonts
    // but do not replace them.
    static void SetUpTestSuite() { UseSystemFonts(); }

    // Creates and shows a sheet on the layer, which may be null. The sheet is entered in the
    // fixture's window list, and the returned pointer can still be used after the sheet closes:
    // tests read IsClosed and other state through it.
    TextSheet* OpenOn(std::shared_ptr<ArtisticLayer> on)
    {
        auto* sheet = Platform::DesktopWindow::Create<TextSheet>(std::move(on));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    // The layer shares the line objects with the caller, who can keep a pointer and later check
    // whether the layer still holds that same object or a copy.
    static std::shared_ptr<ArtisticLayer> LayerWithLines(std::vector<std::shared_ptr<ArtisticTextObject>> lines)
    {
        auto layer = EAN13Layer();
        for (auto& line : lines) {
            layer->TextObjects().push_back(std::move(line));
        }
        return layer;
    }
};

// Pins the form's fixed layout: size, default and cancel buttons, captions, tab order, and the
// state of the line controls while no line is selected.
TEST_F(TextSheetTest, TheFormHasItsControlsNamesAndTabOrder)
{
    TextSheet* sheet = OpenOn(EAN13Layer());
    EXPECT_EQ(sheet->Title(), "Text Options");
    EXPECT_EQ(sheet->Width(), 818);
    EXPECT_EQ(sheet->Height(), 648);
    EXPECT_EQ(sheet->Type(), Platform::DesktopWindow::Types::Sheet);
    EXPECT_FALSE(sheet->Resizeable());
    EXPECT_EQ(sheet->DefaultButton(), sheet->OKBtn());
    EXPECT_EQ(sheet->CancelButton(), sheet->CancelBtn());
    // An assertion that ends the test, since the counts below mean nothing with another number of
    // controls.
    ASSERT_EQ(sheet->ControlCount(), 37);
    QSet<QString> names;
    std::vector<std::int64_t> tabs;
    for (std::int64_t i = 0; i < sheet->ControlCount(); ++i) {
        names.insert(sheet->ControlAt(i)->objectName());
        // The timer is no visual control, so AsControl gives null for it and 36 of the 37 entries
        // yield a tab index.
        if (auto* control = Platform::AsControl(sheet->ControlAt(i))) {
            tabs.push_back(control->TabIndex());
        }
    }
    // Six names are repeats, which is what seven caption labels sharing one name would give: 37 -
    // 6 = 31.
    EXPECT_EQ(names.size(), 31);
    // Once sorted, 36 values that equal their own positions must be exactly 0 to 35, whatever
    // order the controls were created in.
    std::sort(tabs.begin(), tabs.end());
    ASSERT_EQ(tabs.size(), 36u) << "every control but the timer has a tab index";
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i], static_cast<std::int64_t>(i)) << "0 to 35, no gap, no repeat";
    }
    const char* captions[] = {"Text", "Font", "Side", "Justification", "Offset", "Position Adjustment", "Color"};
    for (std::int64_t i = 0; i < 7; ++i) {
        ASSERT_NE(sheet->CustomLabel(i), nullptr) << i;
        EXPECT_EQ(sheet->CustomLabel(i)->Text(), captions[i]);
        EXPECT_FALSE(sheet->CustomLabel(i)->Enabled()) << captions[i];
    }
    // Seven labels have indices 0 to 6; one past the end gives null, not a crash.
    EXPECT_EQ(sheet->CustomLabel(7), nullptr);
    // 50 milliseconds, and off until the line's text is changed.
    EXPECT_EQ(sheet->CustomTextUpdateDelay()->Period(), 50);
    EXPECT_EQ(sheet->CustomTextUpdateDelay()->RunMode(), Platform::Timer::RunModes::Off);
    EXPECT_EQ(sheet->DesktopIconLabel1()->Text(), "Human Readable Text");
    EXPECT_EQ(sheet->DesktopIconLabel2()->Text(), "Custom Additional Text");
    EXPECT_FALSE(sheet->DesktopIconLabel1()->HasCheckbox());
    EXPECT_EQ(sheet->FontBtn()->Caption(), QStringLiteral("Select Font\u2026"));
    EXPECT_EQ(sheet->CustomList()->ColumnCount(), 2);
    EXPECT_EQ(sheet->CustomList()->headerItem()->text(0), "Placement");
    EXPECT_EQ(sheet->CustomList()->headerItem()->text(1), "Text");
    EXPECT_EQ(sheet->Preview()->geometry(), QRect(417, 0, 401, 648));
    EXPECT_FALSE(sheet->CustomColor()->Enabled()) << "no line is selected: a colour picked now would be lost";
    // It looks so: the black swatch washed to mid grey (128 = (0 + 255 + 1) / 2) in a grey frame.
    const QImage off = sheet->CustomColor()->grab().toImage();
    // (42, 14) lies inside the swatch and (0, 14) on its left edge, so the two pixels check the
    // fill and the frame separately.
    EXPECT_EQ(QColor(off.pixel(42, 14)), QColor(128, 128, 128));
    EXPECT_EQ(QColor(off.pixel(0, 14)), QColor(160, 160, 160));
    // New adds a black line and selects it, which enables the swatch: the fill goes from 128 to 0
    // and the frame from 160 to 0.
    sheet->CustomNewBtn()->Press();
    const QImage on = sheet->CustomColor()->grab().toImage();
    EXPECT_EQ(QColor(on.pixel(42, 14)), QColor(0, 0, 0));
    EXPECT_EQ(QColor(on.pixel(0, 14)), QColor(0, 0, 0));
}

// The second separator belongs to the group of named fonts and is left out with it. Custom is then
// row 4, but it moves when named fonts are installed, so other tests reach it through
// LastRowIndex.
TEST_F(TextSheetTest, WithoutTheNamedFontsTheMenuHasOneSeparator)
{
    TextSheet* sheet = OpenOn(EAN13Layer());
    EXPECT_EQ(MenuRows(sheet->HumanReadableFontMenu()),
              QStringList({"Automatic", "OCR-B", "OCR-A", "-", QStringLiteral("Custom\u2026")}));
}

TEST_F(TextSheetTest, PlacementTextNamesEverySideAndJustification)
{
    // Indexed as [side][justification]. Sides 0 and 5 and justifications 0 and 4 lie just outside
    // the valid ranges and add nothing to the name, nor a stray space: (1, 2) is "Top Center", (1,
    // 4) is "Top" and (0, 2) is "Center".
    const char* expected[6][5] = {
        {"", "Left", "Center", "Right", ""},
        {"Top", "Top Left", "Top Center", "Top Right", "Top"},
        {"Bottom", "Bottom Left", "Bottom Center", "Bottom Right", "Bottom"},
        {"Left", "Left Left", "Left Center", "Left Right", "Left"},
        {"Right", "Right Left", "Right Center", "Right Right", "Right"},
        {"", "Left", "Center", "Right", ""},
    };
    for (std::int64_t side = 0; side <= 5; ++side) {
        for (std::int64_t justification = 0; justification <= 4; ++justification) {
            EXPECT_EQ(BarcodeTextWin::PlacementText(side, justification), expected[side][justification])
                << side << "," << justification;
        }
    }
    // With both numbers out of range the result is an empty string.
    EXPECT_EQ(BarcodeTextWin::PlacementText(5, 7), "");
}

// Checks that the longest placement names fit their column without being cut off, using the font
// the list really has.
TEST_F(TextSheetTest, ThePlacementColumnShowsEveryNameWhole)
{
    std::vector<std::shared_ptr<ArtisticTextObject>> lines;
    // All 4 sides times 3 justifications, 12 rows, so the widest name is certain to be present.
    for (std::int64_t side = 1; side <= 4; ++side) {
        for (std::int64_t justification = 1; justification <= 3; ++justification) {
            lines.push_back(Line("Line", side, justification, 1));
        }
    }
    TextSheet* sheet = OpenOn(LayerWithLines(lines));
    DesktopListBox* list = sheet->CustomList();
    ASSERT_EQ(list->RowCount(), 12);
    // Both widths are read before resizeColumnToContents below, which changes the column that is
    // being judged.
    const int column = list->header()->sectionSize(0);
    const int text = list->header()->sectionSize(1);
    EXPECT_GE(column, 90);
    const QFontMetrics metrics(list->font());
    for (const char* name : {"Bottom Center", "Bottom Right", "Right Center", "Right Right", "Left Center"}) {
        // Leaves 4 pixels of the column for the cell's margins.
        EXPECT_LT(metrics.horizontalAdvance(QString::fromLatin1(name)), column - 4) << name;
    }
    // The text column keeps the rest of the list's width.
    EXPECT_GE(text, 150);
    // The view's own measure of the width its cells and heading need, margins included.
    list->resizeColumnToContents(0);
    // After the resize the header reports the width the contents need, so this compares the
    // sheet's own width with the needed one.
    EXPECT_GE(column, list->header()->sectionSize(0));
}

// Loading sets many controls, yet the preview must be drawn a single time, after the last of them.
// The encoder's flags are set to false first, so that the check boxes can't pass by merely showing
// their defaults.
TEST_F(TextSheetTest, OpeningLoadsCopiesOfTheLinesAndDrawsOnce)
{
    auto top = Line("Batch 7", 1, 2, 2.5);
    // Neither side 0 nor justification 7 has a name, so the row has an empty placement but is
    // still listed and drawn.
    auto odd = Line("Odd side", 0, 7, 1);
    auto layer = LayerWithLines({top, odd});
    layer->GetBase()->SetHumanReadable(false);
    layer->GetBase()->SetTextMetricKerning(false);
    TextSheet* sheet = OpenOn(layer);
    EXPECT_EQ(sheet->Renders(), 1u);
    // The flag that holds back previews during loading has to be cleared at the end, or later
    // edits would draw nothing.
    EXPECT_FALSE(sheet->DoNotUpdatePreview());
    EXPECT_FALSE(sheet->ShowHumanReadableTextBox()->Value());
    EXPECT_FALSE(sheet->AutomaticPostScriptKerningBox()->Value());
    EXPECT_EQ(ListRows(sheet->CustomList()), QStringList({"Top Center | Batch 7", " | Odd side"}));
    EXPECT_EQ(sheet->CustomList()->SelectedRowIndex(), -1);
    // Each row carries its working line as a tag, and LineOf gets it back.
    const auto copy = TextSheetTags::LineOf(sheet->CustomList()->RowTagAt(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, top) << "the rows hold copies";
    // The colour is duplicated with the line, so editing it can't reach the original, whereas the
    // font object is shared.
    EXPECT_NE(copy->TextColor(), top->TextColor());
    EXPECT_EQ(copy->TextFont(), top->TextFont());
    EXPECT_FALSE(sheet->CustomTextField()->Enabled());
    EXPECT_FALSE(sheet->CustomDeleteBtn()->Enabled());
    EXPECT_EQ(sheet->spy->renders[0].lines, QStringList({"Batch 7", "Odd side"}));
    EXPECT_EQ(layer->TextObjects()[0], top) << "the preview put the layer's own objects back";
}

// An encoder state to load, followed by what the sheet should show for it.
struct LoadCase {
    const char* name;
    std::int64_t option;
    const char* font; // PostScript name of the stored font, or null
    bool sizeAutomatic;
    double size;
    QString row;
    bool fontButton;
    // Empty, with size 0 in the next field, when the selected row is not Custom and the sheet
    // therefore holds no font of its own.
    QString humanFont;
    double humanSize;
};

// A non-zero option picks the row and the stored font is ignored: option 1 with a 12 pt font still
// shows Automatic. With option 0 the font is looked up among the named rows, and here it falls to
// Custom since none are installed. Sizes stored as 0 come out as 9, the default.
TEST_F(TextSheetTest, TheFontMenuLoadsFromTheEncoder)
{
    const LoadCase cases[] = {
        {"automatic", 1, "DejaVuSans", false, 12, "Automatic", false, "", 0},
        {"option 3 is OCR-B", 3, nullptr, true, 0, "OCR-B", false, "", 0},
        {"option 2 is OCR-A", 2, nullptr, true, 0, "OCR-A", false, "", 0},
        {"a font of no named row at the automatic size", 0, "DejaVuSans", true, 0, QStringLiteral("Custom\u2026"), true,
         "DejaVuSans", 9},
        {"a font at a fixed size", 0, "DejaVuSans-Bold", false, 14.5, QStringLiteral("Custom\u2026"), true,
         "DejaVuSans-Bold", 14.5},
        {"option 0 with no stored font reads OCR-B", 0, nullptr, true, 0, QStringLiteral("Custom\u2026"), true,
         "TessalyOCRB", 9},
    };
    for (const LoadCase& c : cases) {
        auto layer = EAN13Layer();
        const auto base = layer->GetBase();
        base->SetTextFontAutomaticOption(c.option);
        // A null font is passed on purpose for the cases that have none.
        base->SetTextFont(c.font ? ZephralFont::FontWithPostScriptName(QString::fromLatin1(c.font)) : nullptr);
        base->SetTextSizeAutomatic(c.sizeAutomatic);
        base->SetTextSize(c.size);
        TextSheet* sheet = OpenOn(layer);
        EXPECT_EQ(sheet->HumanReadableFontMenu()->SelectedRowText(), c.row) << c.name;
        EXPECT_EQ(sheet->FontBtn()->Enabled(), c.fontButton) << c.name;
        EXPECT_EQ(sheet->HumanFont() ? sheet->HumanFont()->PostScriptName() : QString(), c.humanFont) << c.name;
        EXPECT_EQ(sheet->HumanFontSize(), c.humanSize) << c.name;
        EXPECT_EQ(sheet->Renders(), 1u) << c.name;
        // Closed within the loop so that sheets of earlier cases don't stay open beside the next
        // one.
        sheet->Close();
    }
}

// An edit made on a fresh sheet, followed by what the encoder should return after OK.
struct CommitCase {
    const char* name;
    std::function<void(TextSheet&)> edit;
    std::int64_t option;
    QString font;
    bool sizeAutomatic;
    double size;
};

// The fixed rows write an option number and an automatic size. Custom writes option 0 and a fixed
// size, and without a chosen font the encoder's getters answer with OCR-B at 9 for the missing
// font and the size 0.
TEST_F(TextSheetTest, OKWritesTheSelectedFontRowIntoTheEncoder)
{
    const CommitCase cases[] = {
        {"Automatic", [](TextSheet& s) { s.HumanReadableFontMenu()->SetSelectedRowIndex(0); }, 1, "TessalyOCRB", true,
         9},
        {"OCR-B", [](TextSheet& s) { s.HumanReadableFontMenu()->SetSelectedRowIndex(1); }, 3, "TessalyOCRB", true, 9},
        {"OCR-A", [](TextSheet& s) { s.HumanReadableFontMenu()->SetSelectedRowIndex(2); }, 2, "TessalyOCRA", true, 9},
        {"Custom without a chosen font: no font, size 0, fixed",
         [](TextSheet& s) {
             // Selecting Custom does not choose a font; that takes the font button.
             s.HumanReadableFontMenu()->SetSelectedRowIndex(s.HumanReadableFontMenu()->LastRowIndex());
         },
         0, "TessalyOCRB", false, 9},
        {"Custom with a font chosen in the chooser",
         [](TextSheet& s) {
             DesktopPopupMenu* menu = s.HumanReadableFontMenu();
             menu->SetSelectedRowIndex(menu->LastRowIndex());
             // Inside a lambda a failed ASSERT leaves just the lambda, so the checks after the
             // edit still run.
             ASSERT_TRUE(s.FontBtn()->Enabled());
             // Armed before the press, because the press does not return until the chooser is
             // closed.
             WhenChooserOpens([](FontSelectorWindow& w) { ChooseFont(w, "DejaVu Serif", "Bold", 13); });
             s.FontBtn()->Press();
             // Another row and back: the chosen font and size come back without the chooser.
             menu->SetSelectedRowIndex(1);
             EXPECT_FALSE(s.FontBtn()->Enabled());
             menu->SetSelectedRowIndex(menu->LastRowIndex());
         },
         0, "DejaVuSerif-Bold", false, 13},
    };
    for (const CommitCase& c : cases) {
        // A new layer for each case, since OK writes into it and the next case must start from the
        // defaults.
        auto layer = EAN13Layer();
        TextSheet* sheet = OpenOn(layer);
        c.edit(*sheet);
        sheet->OKBtn()->Press();
        const auto base = layer->GetBase();
        EXPECT_EQ(base->TextFontAutomaticOption(), c.option) << c.name;
        EXPECT_EQ(base->TextFont() ? base->TextFont()->PostScriptName() : QString(), c.font) << c.name;
        EXPECT_EQ(base->TextSizeAutomatic(), c.sizeAutomatic) << c.name;
        EXPECT_EQ(base->TextSize(), c.size) << c.name;
        EXPECT_TRUE(sheet->IsClosed()) << c.name;
    }
}

// Goes through edits of every kind, settings, a line's side, a new line and a deletion, and
// expects Cancel to leave both the settings and the identity of the line objects untouched.
TEST_F(TextSheetTest, CancelAfterPreviewsLeavesTheLayerAsItWas)
{
    auto first = Line("One", 1, 1, 2);
    auto second = Line("Two", 2, 3, 4);
    auto layer = LayerWithLines({first, second});
    // Differs from the default of 1, so a sheet that restored defaults instead of the old value
    // would be caught.
    layer->GetBase()->SetTextFontAutomaticOption(2);
    const QByteArray before = SettingsText(*layer);
    TextSheet* sheet = OpenOn(layer);
    sheet->ShowHumanReadableTextBox()->SetValue(false);
    sheet->AutomaticPostScriptKerningBox()->SetValue(false);
    sheet->HumanReadableFontMenu()->SetSelectedRowIndex(sheet->HumanReadableFontMenu()->LastRowIndex());
    sheet->CustomList()->SetSelectedRowIndex(1);
    // Menu rows count from 0 and sides from 1, so row 3 is side 4, Right.
    sheet->CustomSideMenu()->SetSelectedRowIndex(3);
    sheet->CustomNewBtn()->Press();
    sheet->CustomList()->SetSelectedRowIndex(0);
    // Row 0 is "One"; what remains is "Two" and the line that New appended.
    sheet->CustomDeleteBtn()->Press();
    // Read before Cancel is pressed, as a further preview could move the vector's elements and
    // leave this reference dangling.
    const TextSeen& last = sheet->spy->renders.back();
    EXPECT_FALSE(last.humanReadable) << "the previews showed the edits";
    EXPECT_EQ(last.lines, QStringList({"Two", "Sample Text"}));
    sheet->CancelBtn()->Press();
    EXPECT_TRUE(sheet->IsClosed());
    ASSERT_EQ(layer->TextObjects().size(), 2u);
    EXPECT_EQ(layer->TextObjects()[0], first);
    EXPECT_EQ(layer->TextObjects()[1], second);
    EXPECT_EQ(second->Side(), 2) << "the layer's own lines are never edited";
    EXPECT_EQ(SettingsText(*layer), before);
    EXPECT_EQ(layer->GetBase()->TextFontAutomaticOption(), 2);
}

// OK replaces the layer's line objects with the sheet's copies even when nothing was edited. No
// row is selected here, so no value passes through the text fields and the serialised layer must
// be identical.
TEST_F(TextSheetTest, OKWithoutChangesHandsOverEqualCopiesInOrder)
{
    auto first = Line("One", 1, 1, 2.125);
    auto second = Line("Two", 4, 3, 4, 12, -1.5);
    auto layer = LayerWithLines({first, second});
    const QByteArray before = SettingsText(*layer);
    TextSheet* sheet = OpenOn(layer);
    // Fetched while the sheet is open, to show below that OK hands over this very object and not
    // another copy.
    const auto rowCopy = TextSheetTags::LineOf(sheet->CustomList()->RowTagAt(1));
    sheet->OKBtn()->Press();
    ASSERT_EQ(layer->TextObjects().size(), 2u);
    EXPECT_NE(layer->TextObjects()[0], first);
    EXPECT_EQ(layer->TextObjects()[1], rowCopy) << "the working copies themselves";
    EXPECT_EQ(SettingsText(*layer), before);
}

// Reset changes the sheet alone; the layer follows on OK and keeps its old state on Cancel. Every
// value starts away from its default, so each assertion can tell a reset from no change.
TEST_F(TextSheetTest, ResetThenOKOrCancel)
{
    for (const bool ok : {true, false}) {
        auto layer = LayerWithLines({Line("One", 1, 1, 2)});
        const auto base = layer->GetBase();
        base->SetHumanReadable(false);
        base->SetTextMetricKerning(false);
        base->SetTextFontAutomaticOption(2);
        const QByteArray before = SettingsText(*layer);
        TextSheet* sheet = OpenOn(layer);
        const std::size_t renders = sheet->Renders();
        sheet->ResetBtn()->Press();
        // Reset touches several controls at once, and their changes must be gathered into one
        // preview.
        EXPECT_EQ(sheet->Renders(), renders + 1) << "Reset draws once";
        EXPECT_TRUE(sheet->ShowHumanReadableTextBox()->Value());
        EXPECT_EQ(sheet->HumanReadableFontMenu()->SelectedRowIndex(), 0);
        EXPECT_EQ(sheet->CustomList()->RowCount(), 0);
        (ok ? sheet->OKBtn() : sheet->CancelBtn())->Press();
        if (ok) {
            EXPECT_TRUE(layer->TextObjects().empty());
            EXPECT_TRUE(base->HumanReadable());
            EXPECT_TRUE(base->TextMetricKerning());
            EXPECT_EQ(base->TextFontAutomaticOption(), 1);
            // Back to the automatic size, which goes with the Automatic row.
            EXPECT_TRUE(base->TextSizeAutomatic());
        } else {
            EXPECT_EQ(SettingsText(*layer), before);
        }
    }
}

// For a QR code the box and the menu are disabled and loaded as off and Automatic, whatever the
// encoder says. OK still writes what they show, so the stored true and option 2 become false and
// 1.
TEST_F(TextSheetTest, ATwoDimensionalSymbolHasNoHumanReadableChoice)
{
    auto qr = std::make_shared<ZephralQRCode>();
    qr->SetValue(QStringLiteral("Tessaly")); // an empty one is not drawn
    qr->SetHumanReadable(true);
    qr->SetTextFontAutomaticOption(2);
    auto layer = std::make_shared<ArtisticLayer>(qr);
    TextSheet* sheet = OpenOn(layer);
    EXPECT_FALSE(sheet->ShowHumanReadableTextBox()->Value());
    EXPECT_FALSE(sheet->ShowHumanReadableTextBox()->Enabled());
    EXPECT_EQ(sheet->HumanReadableFontMenu()->SelectedRowIndex(), 0);
    EXPECT_FALSE(sheet->HumanReadableFontMenu()->Enabled());
    EXPECT_EQ(sheet->Renders(), 1u);
    sheet->OKBtn()->Press();
    EXPECT_FALSE(qr->HumanReadable());
    EXPECT_EQ(qr->TextFontAutomaticOption(), 1);
    EXPECT_TRUE(qr->TextSizeAutomatic());

    // Opened on the same layer, whose flag the first OK has turned off. A true at the end can thus
    // come from nothing but Reset's default, written by OK out of a disabled box.
    TextSheet* again = OpenOn(layer);
    again->ResetBtn()->Press();
    EXPECT_FALSE(again->ShowHumanReadableTextBox()->Enabled());
    EXPECT_TRUE(again->ShowHumanReadableTextBox()->Value()) << "Reset shows the default in the disabled box";
    again->OKBtn()->Press();
    EXPECT_TRUE(qr->HumanReadable());
}

// Opening, New and OK must all cope with a missing encoder: no preview, no write, and the sheet
// still closes.
TEST_F(TextSheetTest, WithoutAnEncoderTheSheetLoadsAndWritesNothing)
{
    struct Case {
        const char* name;
        std::shared_ptr<ArtisticLayer> layer;
        // Without a layer New does nothing. With a layer that has no encoder it adds a row to the
        // sheet, but OK does not carry that row over.
        std::size_t linesAfterNew;
    };
    const Case cases[] = {
        {"no layer", nullptr, 0},
        {"a layer whose generator is no barcode", std::make_shared<ForeignLayer>(), 1},
    };
    for (const Case& c : cases) {
        TextSheet* sheet = OpenOn(c.layer);
        // Loading ends early here, and the flag must be cleared on that path too.
        EXPECT_FALSE(sheet->DoNotUpdatePreview()) << c.name;
        EXPECT_EQ(sheet->Renders(), 0u) << c.name;
        EXPECT_EQ(sheet->CustomList()->RowCount(), 0) << c.name;
        sheet->CustomNewBtn()->Press();
        EXPECT_EQ(static_cast<std::size_t>(sheet->CustomList()->RowCount()), c.linesAfterNew) << c.name;
        EXPECT_EQ(sheet->Renders(), 0u) << c.name;
        sheet->OKBtn()->Press();
        EXPECT_TRUE(sheet->IsClosed()) << c.name;
        // The first case has no layer to look at.
        if (c.layer) {
            EXPECT_TRUE(c.layer->TextObjects().empty()) << c.name << ": OK wrote nothing";
        }
    }
}

// A new line goes to the top side, far enough out to clear the Top lines already there, and never
// closer than 2 mm. For 9 pt at 2 mm the height of 3.175 rounds up to 4, giving 6; for 12 pt at 6
// mm, 4.23 rounds up to 5, giving 11, and the larger wins. The 1 pt line at 0 gives just 1, so 2
// holds.
TEST_F(TextSheetTest, NewAddsASelectedSampleLineAboveTheTopLines)
{
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<ArtisticTextObject>> lines;
        double offset;
        const char* shown;
    };
    // ceil(size / 72 * 25.4) millimetres over each Top line's offset; other sides never count.
    const Case cases[] = {
        {"an empty list", {}, 2, "2.000"},
        {"Top lines of 9 and 12 pt", {Line("a", 1, 2, 2, 9), Line("b", 1, 1, 6, 12)}, 11, "11.000"},
        {"lines on the other sides", {Line("a", 2, 2, 20), Line("b", 3, 2, 20), Line("c", 4, 2, 20)}, 2, "2.000"},
        {"a Top line at 0 of 1 pt", {Line("a", 1, 2, 0, 1)}, 2, "2.000"},
    };
    for (const Case& c : cases) {
        TextSheet* sheet = OpenOn(LayerWithLines(c.lines));
        // Keyboard focus is reported for the active window only, and the focus check below would
        // fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        sheet->CustomNewBtn()->Press();
        DesktopListBox* list = sheet->CustomList();
        ASSERT_EQ(list->RowCount(), static_cast<std::int64_t>(c.lines.size()) + 1) << c.name;
        // New lines are appended, so the selected row must also be the last.
        EXPECT_EQ(list->SelectedRowIndex(), list->LastRowIndex()) << c.name;
        EXPECT_EQ(list->CellTextAt(list->LastRowIndex(), 0) + "|" + list->CellTextAt(list->LastRowIndex(), 1),
                  "Top Center|Sample Text")
            << c.name;
        const auto line = sheet->CustomTextObject();
        ASSERT_NE(line, nullptr);
        EXPECT_DOUBLE_EQ(line->Offset(), c.offset) << c.name;
        EXPECT_EQ(sheet->OffsetField()->Text(), c.shown) << c.name;
        // Numbers are shown with three decimals and no zero before the point.
        EXPECT_EQ(sheet->PositionField()->Text(), ".000");
        EXPECT_EQ(line->Side(), 1);
        EXPECT_EQ(line->Justification(), 2);
        EXPECT_EQ(line->TextSize(), 9);
        // The preferred font of a new line is missing, so OCR-B takes its place.
        EXPECT_EQ(line->TextFont(), ZephralFont::OCRB()) << "this machine has no ArialMT";
        EXPECT_EQ(line->TextColor()->ColorModel(), ZephralColor::ColorModels::RGB);
        EXPECT_EQ(line->TextColor()->Black(), 1);
        EXPECT_FALSE(line->Flip());
        // The focus goes to the text field with the sample text selected, so the first key typed
        // replaces it.
        EXPECT_EQ(QApplication::focusWidget(), sheet->CustomTextField()) << c.name;
        EXPECT_EQ(sheet->CustomTextField()->SelectedText(), "Sample Text");
        // The element type is spelled out because the pointers are of different classes and the
        // compiler could not deduce a common one.
        for (Platform::DesktopControl* control : std::initializer_list<Platform::DesktopControl*>{
                 sheet->CustomTextField(), sheet->CustomFontBtn(), sheet->CustomSideMenu(), sheet->OffsetArrows(),
                 sheet->PositionField(), sheet->CustomColor(), sheet->CustomLabel(6), sheet->CustomDeleteBtn()}) {
            EXPECT_TRUE(control->Enabled()) << c.name << " " << control->Name().toStdString();
        }
        sheet->Close();
    }
}

// Typing restarts a 50 ms delay, and the line, the list and the preview are brought up to date
// together once it runs out.
TEST_F(TextSheetTest, TypingIsAppliedFiftyMillisecondsAfterTheLastKey)
{
    // Timers follow this clock, so time passes just when Advance is called and the result doesn't
    // depend on the speed of the machine.
    ManualTimerClock clock;
    TextSheet* sheet = OpenOn(LayerWithLines({Line("Old", 1, 2, 2)}));
    sheet->CustomList()->SetSelectedRowIndex(0);
    const auto line = sheet->CustomTextObject();
    // Counted after the selection, so a preview drawn by selecting the row is not mistaken for one
    // drawn by typing.
    const std::size_t renders = sheet->Renders();
    Platform::DesktopTextField* field = sheet->CustomTextField();
    field->SetText("Ne");
    clock.Advance(30);
    field->SetText("New");
    // 79 ms after the first change but 49 after the second. Had the second change not restarted
    // the delay, the text would have been applied at 50.
    clock.Advance(49);
    EXPECT_EQ(line->Text(), "Old") << "each change restarts the delay";
    EXPECT_EQ(sheet->Renders(), renders);
    // This last millisecond completes the 50.
    clock.Advance(1);
    EXPECT_EQ(line->Text(), "New");
    EXPECT_EQ(sheet->CustomList()->CellTextAt(0, 1), "New");
    EXPECT_EQ(sheet->Renders(), renders + 1);
    EXPECT_EQ(sheet->spy->renders.back().lines, QStringList({"New"}));

    // Characters outside space to tilde stay in the field only.
    field->SetText(QStringLiteral("Caf\u00e9"));
    clock.Advance(50);
    EXPECT_EQ(line->Text(), "Caf");
    EXPECT_EQ(sheet->CustomList()->CellTextAt(0, 1), "Caf");
    EXPECT_EQ(field->Text(), QStringLiteral("Caf\u00e9"));
}

// A text whose delay is still running must not be lost when the sheet is accepted. Three ways of
// finishing are tried, with and without the focus in the field, since a commit tied to focus loss
// alone would miss the first one.
TEST_F(TextSheetTest, OKAndFocusLossApplyATextStillWaitingForItsDelay)
{
    struct Case {
        const char* name;
        bool fieldFocused;
        std::function<void(TextSheet&)> finish;
    };
    const Case cases[] = {
        {"OK pressed while the list has the focus", false, [](TextSheet& s) { s.OKBtn()->Press(); }},
        {"Return in the field", true, [](TextSheet& s) { QTest::keyClick(s.CustomTextField(), Qt::Key_Return); }},
        {"focus loss, then OK", true,
         [](TextSheet& s) {
             // Moving the focus away applies the text at once, with no further advance of the
             // clock.
             s.CustomList()->SetFocus();
             EXPECT_EQ(s.CustomTextObject()->Text(), "Typed") << "committed at once";
             s.OKBtn()->Press();
         }},
    };
    for (const Case& c : cases) {
        ManualTimerClock clock;
        auto layer = LayerWithLines({Line("Old", 1, 2, 2)});
        TextSheet* sheet = OpenOn(layer);
        // Moving the focus, and so the focus-loss case, needs an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        sheet->CustomList()->SetSelectedRowIndex(0);
        (c.fieldFocused ? static_cast<QWidget*>(sheet->CustomTextField()) : sheet->CustomList())->setFocus();
        sheet->CustomTextField()->SetText("Typed");
        // Well short of 50 ms, so the text is certain to be still waiting when the case finishes.
        clock.Advance(10);
        c.finish(*sheet);
        EXPECT_TRUE(sheet->IsClosed()) << c.name;
        ASSERT_EQ(layer->TextObjects().size(), 1u) << c.name;
        EXPECT_EQ(layer->TextObjects()[0]->Text(), "Typed") << c.name;
    }
}

// Leaving a line writes every control back into it, not just those that were edited. Numbers come
// back as they were displayed: 2.12345 is shown as 2.123 and stored as 2.123, while -0.25 survives
// unchanged.
TEST_F(TextSheetTest, SelectingAnotherLineCommitsTheFirstFromTheControls)
{
    auto first = Line("One", 1, 1, 2.12345, 9, -0.25);
    auto layer = LayerWithLines({first, Line("Two", 3, 2, 1)});
    TextSheet* sheet = OpenOn(layer);
    DesktopListBox* list = sheet->CustomList();
    list->SetSelectedRowIndex(0);
    // The working copy, kept here so that it can be examined after the selection has moved on.
    const auto copy = sheet->CustomTextObject();
    EXPECT_EQ(sheet->OffsetField()->Text(), "2.123");
    EXPECT_EQ(sheet->PositionField()->Text(), "-.250");
    EXPECT_EQ(sheet->CustomSideMenu()->SelectedRowIndex(), 0);
    EXPECT_EQ(sheet->CustomJustificationMenu()->SelectedRowIndex(), 0);
    const auto colour = copy->TextColor();
    // Changing the row is what triggers the commit; the controls are loaded with the second line
    // afterwards.
    list->SetSelectedRowIndex(1);
    EXPECT_DOUBLE_EQ(copy->Offset(), 2.123) << "the three-decimal text is stored back";
    EXPECT_DOUBLE_EQ(copy->PositionAdjustment(), -0.25);
    EXPECT_NE(copy->TextColor(), colour) << "a fresh copy of the swatch's colour";
    // Side 3 is row 2 and justification 2 is row 1, each one less than its number.
    EXPECT_EQ(sheet->CustomSideMenu()->SelectedRowIndex(), 2);
    EXPECT_EQ(sheet->CustomJustificationMenu()->SelectedRowIndex(), 1);

    // Deselecting clears the controls and turns them off.
    list->SetSelectedRowIndex(-1);
    EXPECT_EQ(sheet->CustomSideMenu()->SelectedRowText(), "Top");
    EXPECT_EQ(sheet->CustomJustificationMenu()->SelectedRowText(), "Center");
    EXPECT_EQ(sheet->OffsetField()->Text(), "");
    // With nothing selected the swatch goes back to a CMYK colour, whereas a line made by New has
    // an RGB one.
    EXPECT_EQ(sheet->CustomColor()->Value()->ColorModel(), ZephralColor::ColorModels::CMYK);
    EXPECT_FALSE(sheet->CustomColor()->Enabled());
    EXPECT_FALSE(sheet->CustomTextField()->Enabled());
    EXPECT_FALSE(sheet->CustomLabel(6)->Enabled());
}

// The offset field refuses a typed minus sign, yet a stored negative value must pass through the
// field and back without losing it.
TEST_F(TextSheetTest, ANegativeOffsetKeepsItsSign)
{
    auto layer = LayerWithLines({Line("Below", 1, 2, -3), Line("Other", 2, 2, 1)});
    TextSheet* sheet = OpenOn(layer);
    sheet->CustomList()->SetSelectedRowIndex(0);
    EXPECT_EQ(sheet->OffsetField()->Text(), "-3.000");
    sheet->CustomList()->SetSelectedRowIndex(1);
    // Selecting the other line stores the offset from the field's text, and returning loads it
    // again, so a sign dropped on either way would show.
    sheet->CustomList()->SetSelectedRowIndex(0);
    EXPECT_EQ(sheet->OffsetField()->Text(), "-3.000");
    // Calls the arrow handler directly. One step up from -3 is -2; the value is not lifted to the
    // lower bound of 0.
    sheet->OffsetArrows_UpPressed();
    EXPECT_EQ(sheet->OffsetField()->Text(), "-2.000");
    sheet->OKBtn()->Press();
    EXPECT_DOUBLE_EQ(layer->TextObjects()[0]->Offset(), -2);
}

// Deleting removes the sheet's copy and clears the line controls. The layer loses the line on OK
// and keeps all three on Cancel.
TEST_F(TextSheetTest, DeleteLeavesNoLineSelectedAndCancelKeepsIt)
{
    for (const bool ok : {true, false}) {
        auto keep = Line("Keep", 1, 2, 2);
        auto gone = Line("Gone", 2, 2, 2);
        auto layer = LayerWithLines({keep, gone, Line("Last", 3, 2, 2)});
        TextSheet* sheet = OpenOn(layer);
        sheet->CustomList()->SetSelectedRowIndex(1);
        const std::size_t renders = sheet->Renders();
        sheet->CustomDeleteBtn()->Press();
        EXPECT_EQ(ListRows(sheet->CustomList()), QStringList({"Top Center | Keep", "Left Center | Last"}));
        EXPECT_EQ(sheet->CustomList()->SelectedRowIndex(), -1);
        // Qt moves the current item to a neighbour when a row is removed, so the sheet has to
        // clear it as well as the selection.
        EXPECT_EQ(sheet->CustomList()->currentItem(), nullptr) << "no neighbour looks selected";
        EXPECT_EQ(sheet->CustomTextObject(), nullptr);
        EXPECT_FALSE(sheet->CustomDeleteBtn()->Enabled());
        EXPECT_FALSE(sheet->CustomTextField()->Enabled());
        EXPECT_FALSE(sheet->CustomColor()->Enabled());
        EXPECT_EQ(sheet->CustomTextField()->Text(), "");
        EXPECT_EQ(sheet->spy->renders.back().lines, QStringList({"Keep", "Last"}));
        // At least one more preview; the exact number is left open.
        EXPECT_GT(sheet->Renders(), renders);
        (ok ? sheet->OKBtn() : sheet->CancelBtn())->Press();
        QStringList texts;
        for (const auto& line : layer->TextObjects()) {
            texts << line->Text();
        }
        EXPECT_EQ(texts, ok ? QStringList({"Keep", "Last"}) : QStringList({"Keep", "Gone", "Last"}));
    }
}

// One click on the arrows of either field. The flag named offset picks the offset field when true
// and the position field when false.
struct ArrowCase {
    bool offset;
    // Field text before the click. An empty text counts as 0.
    const char* before;
    bool up;
    const char* after;
    // The number the line should hold after the click, which must agree with the text shown.
    double value;
};

// The offset stays within 0 to 99.999 and the position within -99.999 to 99.999. The step is taken
// first and the result then limited: .500 down is -.5, which becomes 0; 99.5 up is 100.5, which
// becomes 99.999; and 150 down is 149, again 99.999.
TEST_F(TextSheetTest, TheArrowsStepByOneMillimetreWithinTheirBounds)
{
    const ArrowCase cases[] = {
        {true, ".500", false, ".000", 0},
        {true, ".000", false, ".000", 0},
        {true, "98.999", true, "99.999", 99.999},
        {true, "99.5", true, "99.999", 99.999},
        {true, "99.999", true, "99.999", 99.999},
        {true, "", true, "1.000", 1},
        {true, "", false, ".000", 0},
        {false, "", true, "1.000", 1},
        {false, "", false, "-1.000", -1},
        {false, "-99.5", false, "-99.999", -99.999},
        {false, "99.5", true, "99.999", 99.999},
        {false, "150", true, "99.999", 99.999},
        {false, "150", false, "99.999", 99.999},
        {false, "+5", true, "6.000", 6},
    };
    // One sheet serves all the cases, because each sets the field's text before it clicks.
    TextSheet* sheet = OpenOn(LayerWithLines({Line("Line", 1, 2, 2)}));
    sheet->CustomList()->SetSelectedRowIndex(0);
    const auto line = sheet->CustomTextObject();
    for (const ArrowCase& c : cases) {
        Platform::DesktopTextField* field = c.offset ? sheet->OffsetField() : sheet->PositionField();
        Platform::DesktopUpDownArrows* arrows = c.offset ? sheet->OffsetArrows() : sheet->PositionArrows();
        field->SetText(QString::fromLatin1(c.before));
        // A click on the upper or lower half of the arrows.
        QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(6, c.up ? 3 : 19));
        EXPECT_EQ(field->Text(), c.after) << c.before << (c.up ? " up" : " down");
        // Read straight after the click: the arrows do not wait for the delay that typing has.
        EXPECT_DOUBLE_EQ(c.offset ? line->Offset() : line->PositionAdjustment(), c.value) << "applied at once";
    }
}

// Keys are sent one by one, since the filter works while the user types. A lone "-" may start a
// number, so it stays and counts as 0, while the "x" of "x5" is removed and the 5 is kept.
TEST_F(TextSheetTest, ThePositionFieldDropsALeadingCharacterThatStartsNoNumber)
{
    struct Case {
        const char* typed;
        const char* shown;
        double applied;
    };
    const Case cases[] = {{"150", "150", 150}, {"+5", "+5", 5}, {"-", "-", 0},
                          {"x5", "5", 5},      {"x", "", 0},    {"-2.5", "-2.5", -2.5}};
    TextSheet* sheet = OpenOn(LayerWithLines({Line("Line", 1, 2, 2)}));
    sheet->CustomList()->SetSelectedRowIndex(0);
    for (const Case& c : cases) {
        // Cleared first so that the keys of one case aren't added to the text of the last.
        sheet->PositionField()->SetText(QString());
        QTest::keyClicks(sheet->PositionField(), QString::fromLatin1(c.typed));
        EXPECT_EQ(sheet->PositionField()->Text(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(sheet->CustomTextObject()->PositionAdjustment(), c.applied) << c.typed;
    }
    // The offset field takes no sign and at most two digits before the point.
    sheet->OffsetField()->SetText(QString());
    QTest::keyClicks(sheet->OffsetField(), "-123.4567");
    // The minus is refused, 1 and 2 are taken, 3 would be a third digit before the point, .456 is
    // taken, and 7 would be a fourth decimal.
    EXPECT_EQ(sheet->OffsetField()->Text(), "12.456");
}

// The sheet remembers the font and size last chosen for a line, and New uses them instead of its
// usual OCR-B at 9 pt.
TEST_F(TextSheetTest, AChosenCustomFontBecomesTheDefaultOfNewLines)
{
    TextSheet* sheet = OpenOn(EAN13Layer());
    sheet->CustomNewBtn()->Press();
    WhenChooserOpens([](FontSelectorWindow& w) {
        EXPECT_EQ(w.Typeface(), ZephralFont::OCRB()->FamilyName()) << "the chooser starts from the line's font";
        EXPECT_EQ(w.FontSize(), 9);
        ChooseFont(w, "DejaVu Sans", "Bold", 14);
    });
    sheet->CustomFontBtn()->Press();
    const auto first = sheet->CustomTextObject();
    EXPECT_EQ(first->TextFont()->PostScriptName(), "DejaVuSans-Bold");
    EXPECT_EQ(first->TextSize(), 14);
    EXPECT_EQ(sheet->LastSetCustomFontSize(), 14);

    // A cancelled chooser changes nothing.
    WhenChooserOpens([](FontSelectorWindow& w) { w.CancelButton()->Press(); });
    sheet->CustomFontBtn()->Press();
    EXPECT_EQ(first->TextSize(), 14);

    sheet->CustomNewBtn()->Press();
    const auto second = sheet->CustomTextObject();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->TextFont()->PostScriptName(), "DejaVuSans-Bold");
    EXPECT_EQ(second->TextSize(), 14);
    // The first line still has the offset 2 that New gave it; its new 14 pt size, not the former
    // 9, sets the distance, so the result is 7.
    EXPECT_DOUBLE_EQ(second->Offset(), 2 + 5) << "over the first line: 14 pt is 4.94 mm, taken up to 5";
}

// Three of the four named fonts installed (no ArialMT), beside the OCR faces.
class NamedFontsTest : public TextSheetTest {
protected:
    // Hides the base fixture's version, so the system fonts are not loaded for this suite; SetUp
    // installs a font source for each test instead.
    static void SetUpTestSuite() {}
    void SetUp() override
    {
        TextSheetTest::SetUp();
        // The OCR faces are part of the list because the menu's fixed rows and the default font of
        // the encoder need them.
        NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(QList<FakeFace>{
            {"Courier", "Courier", "Regular"},
            {"Helvetica", "Helvetica", "Regular"},
            {"Helvetica", "Helvetica-Bold", "Bold", 9},
            {"Times", "Times-Roman", "Roman"},
            {"Tessaly OCR-A", "TessalyOCRA", "Regular"},
            {"Tessaly OCR-B", "TessalyOCRB", "Regular"},
        }));
        // Must follow SetFontSource, so that the font list is built again from the new source.
        ZephralFont::Reload();
    }
    void TearDown() override
    {
        TextSheetTest::TearDown();
        // The font source is shared by the whole program, and tests that run later expect the
        // system fonts.
        UseSystemFonts();
    }
};

// A named row is selected only if the PostScript name matches that row and the size is automatic.
// Helvetica at a fixed 11 pt and Helvetica-Bold both fall to Custom, where the sheet keeps the
// font and size itself.
TEST_F(NamedFontsTest, TheMenuListsTheInstalledNamedFontsAndLoadsTheirRows)
{
    struct Case {
        const char* name;
        const char* font;
        bool sizeAutomatic;
        double size;
        QString row;
        bool fontButton;
        QString humanFont;
        double humanSize;
    };
    const Case cases[] = {
        {"a named font at the automatic size", "Helvetica", true, 0, "Helvetica", false, "", 0},
        {"Times found by its PostScript name", "Times-Roman", true, 0, "Times", false, "", 0},
        {"a named font at a fixed size is a custom font", "Helvetica", false, 11, QStringLiteral("Custom\u2026"), true,
         "Helvetica", 11},
        {"a face of a named family that is no row", "Helvetica-Bold", true, 0, QStringLiteral("Custom\u2026"), true,
         "Helvetica-Bold", 9},
    };
    for (const Case& c : cases) {
        auto layer = EAN13Layer();
        const auto base = layer->GetBase();
        // With any other option the stored font would be ignored and no named row could be
        // selected.
        base->SetTextFontAutomaticOption(0);
        base->SetTextFont(ZephralFont::FontWithPostScriptName(QString::fromLatin1(c.font)));
        base->SetTextSizeAutomatic(c.sizeAutomatic);
        base->SetTextSize(c.size);
        TextSheet* sheet = OpenOn(layer);
        // The installed named fonts form a group of their own between two separators, and the one
        // that is missing simply has no row.
        EXPECT_EQ(MenuRows(sheet->HumanReadableFontMenu()),
                  QStringList({"Automatic", "OCR-B", "OCR-A", "-", "Courier", "Helvetica", "Times", "-",
                               QStringLiteral("Custom\u2026")}))
            << c.name;
        EXPECT_EQ(sheet->HumanReadableFontMenu()->SelectedRowText(), c.row) << c.name;
        EXPECT_EQ(sheet->FontBtn()->Enabled(), c.fontButton) << c.name;
        EXPECT_EQ(sheet->HumanFont() ? sheet->HumanFont()->PostScriptName() : QString(), c.humanFont) << c.name;
        EXPECT_EQ(sheet->HumanFontSize(), c.humanSize) << c.name;
        sheet->Close();
    }
}

// A named font is stored as option 0 with the font itself and an automatic size, which replaces
// the fixed 15 pt set at the start.
TEST_F(NamedFontsTest, ANamedRowWritesItsFontAtTheAutomaticSize)
{
    auto layer = EAN13Layer();
    layer->GetBase()->SetTextSizeAutomatic(false);
    layer->GetBase()->SetTextSize(15);
    TextSheet* sheet = OpenOn(layer);
    sheet->HumanReadableFontMenu()->SelectRowWithText(QStringLiteral("Courier"));
    // The font button belongs to the Custom row; a named row already says which font it is.
    EXPECT_FALSE(sheet->FontBtn()->Enabled());
    EXPECT_EQ(sheet->spy->renders.back().font, "Courier") << "previewed";
    // The layer still reports Automatic after the preview drew Courier, so the choice reaches it
    // for good only through OK.
    EXPECT_EQ(layer->GetBase()->TextFontAutomaticOption(), 1) << "and put back";
    sheet->OKBtn()->Press();
    const auto base = layer->GetBase();
    EXPECT_EQ(base->TextFontAutomaticOption(), 0);
    EXPECT_EQ(base->TextFont()->PostScriptName(), "Courier");
    EXPECT_TRUE(base->TextSizeAutomatic());
    // The automatic size reads as 9, so nothing is left of the 15.
    EXPECT_EQ(base->TextSize(), 9);
}

} // namespace
