/*
 * Tests the window that shows the PostScript name of a chosen font family and style. The fixture
 * puts a small made-up font catalogue in place of the system's before each test, and afterwards
 * closes the windows and removes the catalogue again. The tests select rows and read what follows
 * from them: a family fills the style list, and a style fills the name label. Others check layout
 * arithmetic, painted pixels and the rule by which closing hides the window or ends it. That rule
 * depends on an application-wide quitting flag, which must be set for a sure close and reset after
 * it.
 */
#include "app/reference/PostScriptNamesWindow.h"
#include "engine/FakeFontSource.h"
#include "engine/NimbiFont.h"
#include "engine/ZephralFont.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using Platform::DesktopListBox;
using Platform::DesktopWindow;

// The label's whole text when there is no name to show, be it that nothing is selected or that the
// chosen face has no PostScript name.
const QString kPrefix = QStringLiteral("PostScript Name: ");

// Weights on the 0 to 15 scale: 3 light, 5 regular, 9 bold, 11 black.
QList<FakeFace> Catalogue()
{
    // The order is mixed on purpose for the sorting checks: families are out of order and Bold
    // stands before Regular. The small a of "alpha Serif" would sort after "Zeta Sans" by
    // character code, but the tests expect it first, so case must not count.
    return {
        {"Zeta Sans", "ZetaSans-Bold", "Bold", 9},
        {"Zeta Sans", "ZetaSans-Regular", "Regular", 5},
        {"Tessaly OCR-A", "TessalyOCRA", "Regular", 5},
        {"Mid Mono", "MidMono-Bold", "Bold", 9},
        {"Mid Mono", "", "Regular", 5}, // listed by the system, no PostScript name
        {"alpha Serif", "AlphaSerif-Black", "Black", 11},
        {"alpha Serif", "AlphaSerif", "", 5},
        {"Tessaly OCR-B", "TessalyOCRB", "Regular", 5},
    };
}

// The source has to be set before Reload, which builds the families from whatever source is
// current. A test with the window already open then calls the window's own Reload as well.
void UseCatalogue(QList<FakeFace> faces)
{
    NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(std::move(faces)));
    ZephralFont::Reload();
}

QStringList Rows(const DesktopListBox* list)
{
    QStringList rows;
    for (std::int64_t row = 0; row < list->RowCount(); ++row) {
        rows << list->CellTextAt(row);
    }
    return rows;
}

// Selects the first row with this text. A failed ASSERT returns from this helper only and not from
// the calling test, which goes on with the old selection, so callers check the result themselves.
void Select(DesktopListBox* list, const QString& text)
{
    const qsizetype row = Rows(list).indexOf(text);
    ASSERT_GE(row, 0) << text.toStdString();
    list->SetSelectedRowIndex(row);
}

class PostScriptNamesWindowTest : public ::testing::Test {
protected:
    // Runs before the test body, so the window never fills its list from the system's fonts.
    void SetUp() override { UseCatalogue(Catalogue()); }
    void TearDown() override
    {
        // The window closes for good only when the application quits.
        DesktopWindow::SetApplicationQuitting(true);
        for (DesktopWindow* window : DesktopWindow::Windows()) {
            window->Close();
        }
        DesktopWindow::SetApplicationQuitting(false);
        // The closed windows are deleted here, while the made-up catalogue is still in place, and
        // not during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Takes the made-up source away. Reload is needed too, or its families would remain for
        // the tests after this one.
        NimbiFont::SetFontSource(nullptr);
        ZephralFont::Reload();
    }
    PostScriptNamesWindow* Open()
    {
        PostScriptNamesWindow* window = PostScriptNamesWindow::Instance();
        window->Show();
        return window;
    }
};

TEST_F(PostScriptNamesWindowTest, OpensWithTheSortedFamiliesAndNothingSelected)
{
    // Taken without Show, to prove that the list is filled by opening the window and not by
    // creating it.
    PostScriptNamesWindow* window = PostScriptNamesWindow::Instance();
    EXPECT_EQ(window->TypefaceList()->RowCount(), 0) << "filled when it opens";
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);
    window->Show();
    EXPECT_EQ(window->Title(), "PostScript Font Names");
    // Eight faces in five families become three rows: both OCR families are dropped, and each
    // remaining pair of faces shares one row.
    EXPECT_EQ(Rows(window->TypefaceList()), (QStringList{"alpha Serif", "Mid Mono", "Zeta Sans"}))
        << "OCR faces left out, families merged, sorted";
    EXPECT_EQ(window->TypefaceList()->SelectedRowCount(), 0);
    EXPECT_EQ(window->StyleList()->RowCount(), 0);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);
    EXPECT_TRUE(window->PostScriptLabel()->Selectable());
    EXPECT_FALSE(window->TypefaceLabel()->Selectable());
    EXPECT_EQ(window->TypefaceLabel()->Text(), "Family");
    EXPECT_EQ(window->StyleLabel()->Text(), "Style");
}

TEST_F(PostScriptNamesWindowTest, TheStyleIsKeptAcrossFamiliesOrRowZeroIsTaken)
{
    PostScriptNamesWindow* window = Open();
    DesktopListBox* typefaces = window->TypefaceList();
    DesktopListBox* styles = window->StyleList();
    struct Step {
        const char* Family; // null: select Style in the style list
        const char* Style;
        QStringList Styles;
        std::int64_t SelectedStyle;
        const char* Name;
    };
    // Each step starts from the selection the one before it left, so their order counts. The style
    // is kept by its name and not by its row: in the last step Black was row 1 and "Zeta Sans" has
    // a row 1 too, yet row 0 is taken because that row is Bold. Styles are listed light to heavy,
    // so Regular comes before Bold although the catalogue has them the other way round.
    const Step steps[] = {
        {"Zeta Sans", nullptr, {"Regular", "Bold"}, 0, "ZetaSans-Regular"}, // first time: row 0
        {nullptr, "Bold", {"Regular", "Bold"}, 1, "ZetaSans-Bold"},
        {"Mid Mono", nullptr, {"Regular", "Bold"}, 1, "MidMono-Bold"},   // Bold kept
        {nullptr, "Regular", {"Regular", "Bold"}, 0, ""},                // "Font not found.": the bare prefix
        {"alpha Serif", nullptr, {"Regular", "Black"}, 0, "AlphaSerif"}, // its unnamed style lists as "Regular"
        {nullptr, "Black", {"Regular", "Black"}, 1, "AlphaSerif-Black"},
        {"Zeta Sans", nullptr, {"Regular", "Bold"}, 0, "ZetaSans-Regular"}, // no Black here: row 0
    };
    for (const Step& step : steps) {
        // A step acts on one list only; a null Family means that the family stays and the style
        // changes.
        if (step.Family) {
            Select(typefaces, QString::fromLatin1(step.Family));
        } else {
            Select(styles, QString::fromLatin1(step.Style));
        }
        const char* what = step.Family ? step.Family : step.Style;
        EXPECT_EQ(Rows(styles), step.Styles) << what;
        EXPECT_EQ(styles->SelectedRowIndex(), step.SelectedStyle) << what;
        EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix + QLatin1String(step.Name)) << what;
    }

    // Losing the style's selection falls back to the bare prefix.
    styles->SetSelectedRowIndex(-1);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);
    // Losing the family's empties the styles.
    typefaces->SetSelectedRowIndex(-1);
    EXPECT_EQ(styles->RowCount(), 0);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);
}

TEST_F(PostScriptNamesWindowTest, ReloadKeepsTheFamilyWhereTheCatalogueStillHasIt)
{
    PostScriptNamesWindow* window = Open();
    Select(window->TypefaceList(), QStringLiteral("Zeta Sans"));
    Select(window->StyleList(), QStringLiteral("Bold"));

    // The family moves up a row and keeps its style.
    QList<FakeFace> fewer = Catalogue();
    // The list is cut down further in the next part, so the families removed here stay removed
    // there.
    fewer.removeIf([](const FakeFace& f) { return f.Family == QLatin1String("alpha Serif"); });
    UseCatalogue(fewer);
    window->Reload();
    EXPECT_EQ(Rows(window->TypefaceList()), (QStringList{"Mid Mono", "Zeta Sans"}));
    // "Zeta Sans" was row 2 and is now row 1, so the selection has followed the name. Keeping the
    // row number would have pointed past the end of the two rows.
    EXPECT_EQ(window->TypefaceList()->SelectedRowIndex(), 1);
    EXPECT_EQ(window->StyleList()->SelectedRowIndex(), 1);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix + "ZetaSans-Bold");

    // Gone: nothing is selected in its place.
    fewer.removeIf([](const FakeFace& f) { return f.Family == QLatin1String("Zeta Sans"); });
    UseCatalogue(fewer);
    window->Reload();
    EXPECT_EQ(Rows(window->TypefaceList()), QStringList{"Mid Mono"});
    // "Mid Mono" is the only row left, and it must not be selected in place of the lost family.
    EXPECT_EQ(window->TypefaceList()->SelectedRowCount(), 0);
    EXPECT_EQ(window->StyleList()->RowCount(), 0);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);

    // Only OCR faces: an empty list.
    UseCatalogue({{"Tessaly OCR-A", "TessalyOCRA", "Regular"}, {"Tessaly OCR-B", "TessalyOCRB", "Regular"}});
    window->Reload();
    EXPECT_EQ(window->TypefaceList()->RowCount(), 0);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix);
}

TEST_F(PostScriptNamesWindowTest, TheListsShareTheWidthAndFollowTheHeight)
{
    PostScriptNamesWindow* window = Open();
    struct Case {
        int Width;
        int TypefaceList, TypefaceLabel, StyleLeft, StyleList, StyleLabelLeft, StyleLabel;
    };
    // The style list starts at (width + 1) / 2 in whole numbers, so an odd pixel goes to the left
    // half: 401 gives 201. The family list runs from -1 to one pixel past that start, so the two
    // overlap by a pixel, and the style list ends one pixel beyond the window. The headings keep a
    // margin of 8 at the outer sides: at 402 the right one starts at 210, is 184 wide and ends at
    // 394.
    const Case cases[] = {
        {400, 202, 184, 200, 201, 209, 183},
        {401, 203, 185, 201, 201, 210, 183},
        {402, 203, 185, 201, 202, 210, 184},
        {1000, 502, 484, 500, 501, 509, 483},
    };
    for (const Case& c : cases) {
        window->SetContentSize(c.Width, 306);
        // If the window did not take the width, all the numbers below would be wrong for that
        // reason alone, so the test stops here.
        ASSERT_EQ(window->Width(), c.Width);
        EXPECT_EQ(window->TypefaceList()->Left(), -1);
        EXPECT_EQ(window->TypefaceList()->Width(), c.TypefaceList) << c.Width;
        EXPECT_EQ(window->TypefaceLabel()->Left(), 8);
        EXPECT_EQ(window->TypefaceLabel()->Width(), c.TypefaceLabel) << c.Width;
        EXPECT_EQ(window->StyleList()->Left(), c.StyleLeft) << c.Width;
        EXPECT_EQ(window->StyleList()->Width(), c.StyleList) << c.Width;
        EXPECT_EQ(window->StyleLabel()->Left(), c.StyleLabelLeft) << c.Width;
        EXPECT_EQ(window->StyleLabel()->Width(), c.StyleLabel) << c.Width;
        // The name's label takes the full width less 8 on either side: 384 at 400, and 984 at
        // 1000.
        EXPECT_EQ(window->PostScriptLabel()->Width(), 384 + c.Width - 400) << c.Width;
    }

    // Taller: the lists grow, the name's label moves down, the headings stay.
    window->SetContentSize(400, 406);
    // The heights add up to the window's: 22 for the headings, 354 for the lists and 30 for the
    // name's label make 406.
    EXPECT_EQ(window->TypefaceList()->Height(), 354);
    EXPECT_EQ(window->StyleList()->Height(), 354);
    EXPECT_EQ(window->PostScriptLabel()->geometry(), QRect(8, 376, 384, 30));
    EXPECT_EQ(window->TypefaceLabel()->geometry(), QRect(8, 0, 184, 22));
    EXPECT_EQ(window->StyleList()->Left(), 200);

    // Never below the design size.
    window->SetContentSize(100, 100);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 306);
}

TEST_F(PostScriptNamesWindowTest, TheHeadingBandAndItsSeparatorArePainted)
{
    PostScriptNamesWindow* window = Open();
    const QPalette palette = QGuiApplication::palette();
    const QRgb band = palette.color(QPalette::Active, QPalette::Base).rgb();
    const QRgb grid = palette.color(QPalette::Active, QPalette::Mid).rgb();
    // With equal colours the separator checks would pass even if no line were drawn.
    ASSERT_NE(band, grid);
    ASSERT_NE(band, palette.color(QPalette::Window).rgb()) << "the band must stand out from the window";
    struct Case {
        int Width;
        int Separator;
    };
    // The separator stands at the left edge of the style list, half the width for these even
    // sizes.
    for (const Case c : {Case{400, 200}, Case{1000, 500}}) {
        window->SetContentSize(c.Width, 306);
        // Renders the content into an image, with no need to read the screen.
        const QImage shot = window->ContentArea()->grab().toImage();
        // Also makes sure that one image pixel is one window pixel; on a scaled display the
        // coordinates below would hit other places.
        ASSERT_EQ(shot.width(), c.Width);
        // The separator runs from y 4 to y 17 of the 22-high band.
        for (int y = 0; y < 22; ++y) {
            const QRgb expected = y >= 4 && y < 18 ? grid : band;
            EXPECT_EQ(shot.pixel(c.Separator, y), expected) << c.Width << " y " << y;
            // The columns on both sides must keep the band's colour, which proves that the line is
            // one pixel wide.
            EXPECT_EQ(shot.pixel(c.Separator - 1, y), band) << c.Width << " y " << y;
            EXPECT_EQ(shot.pixel(c.Separator + 1, y), band) << c.Width << " y " << y;
        }
        EXPECT_EQ(shot.pixel(2, 2), band);
        EXPECT_EQ(shot.pixel(c.Width - 3, 2), band);
        EXPECT_NE(shot.pixel(c.Separator, 300), grid) << "nothing drawn below the band";
    }
}

// The heading's separator shows on its band in the light palette and in the
// dark one Qt's Fusion style makes: a thin line needs a contrast of 1.5:1 at
// least (relative luminance as WCAG measures it), on the pixels drawn.
TEST_F(PostScriptNamesWindowTest, TheHeadingSeparatorShowsOnItsBandInEveryAppearance)
{
    // Undoes the sRGB curve for each channel and weighs the three into one number, 0 for black and
    // 1 for white. The straight branch serves the darkest values, the power the rest.
    const auto luminance = [](QRgb pixel) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
    };
    const QPalette light = QGuiApplication::palette();
    // The loop below treats this palette as the light one, and that would not hold on a system
    // that starts up dark.
    ASSERT_GE(light.color(QPalette::Window).lightness(), 128);
    // Fusion's dark palette: its mid tone differs from its base by two levels.
    const QColor background(50, 50, 50);
    // QPalette takes these in the order window text, button, light, dark, mid, text, bright text,
    // base, window. Mid is 50 / 1.3 and Base 50 / 1.4, about 38 against 36, a contrast close to
    // 1:1. A separator drawn in Mid would therefore fail here, and the window has to use another
    // colour.
    QPalette dark(Qt::white, background, background.lighter(150), background.darker(160), background.darker(130),
                  Qt::white, Qt::white, background.darker(140), background);
    ASSERT_LT(std::abs(dark.color(QPalette::Mid).lightness() - dark.color(QPalette::Base).lightness()), 3);
    // A destructor resets the palette, so that an ASSERT that leaves the test early cannot leave
    // the dark one to later tests.
    struct Restore {
        QPalette palette;
        ~Restore() { QGuiApplication::setPalette(palette); }
    } restore{light};
    for (const auto& [name, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        SCOPED_TRACE(name);
        QGuiApplication::setPalette(palette);
        // The window is not closed between the rounds, so the second one checks that an open
        // window follows the change of palette.
        PostScriptNamesWindow* window = Open();
        window->SetContentSize(400, 306);
        const QImage shot = window->ContentArea()->grab().toImage();
        const QRgb band = shot.pixel(2, 2);
        EXPECT_EQ(band, palette.color(QPalette::Active, QPalette::Base).rgb());
        for (int y = 4; y < 18; ++y) {
            // Sorted by luminance, as the line may be lighter or darker than its band; the ratio
            // is then 1 or more in either case.
            const double lighter = std::max(luminance(shot.pixel(200, y)), luminance(band));
            const double darker = std::min(luminance(shot.pixel(200, y)), luminance(band));
            EXPECT_GE((lighter + 0.05) / (darker + 0.05), 1.5) << "y " << y;
        }
        EXPECT_EQ(shot.pixel(199, 10), band);
        EXPECT_EQ(shot.pixel(201, 10), band);
        // In the light palette Mid shows well enough, and the separator must be exactly that
        // colour.
        if (palette == light) {
            EXPECT_EQ(shot.pixel(200, 10), light.color(QPalette::Active, QPalette::Mid).rgb()) << "kept where it shows";
        }
    }
}

TEST_F(PostScriptNamesWindowTest, ClosingHidesItWhileAnotherWindowIsShown)
{
    // A second window that is shown is what makes closing hide the names window. Without one it
    // closes for good, as the next test checks.
    auto* other = DesktopWindow::Create<DesktopWindow>();
    other->Show();
    PostScriptNamesWindow* window = Open();
    Select(window->TypefaceList(), QStringLiteral("Mid Mono"));
    Select(window->StyleList(), QStringLiteral("Bold"));

    EXPECT_TRUE(window->RunMenuHandler(QStringLiteral("FileClose")));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsClosed());
    ASSERT_EQ(PostScriptNamesWindow::Instance(), window);
    window->Show();
    EXPECT_TRUE(window->isVisible());
    // Hiding and showing again must keep the selection, although showing is also what fills the
    // list the first time.
    EXPECT_EQ(window->TypefaceList()->SelectedRowIndex(), 1);
    EXPECT_EQ(window->PostScriptLabel()->Text(), kPrefix + "MidMono-Bold");

    // The close button does the same.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(PostScriptNamesWindow::Instance(), window);

    // Quitting closes it, shown or hidden.
    DesktopWindow::SetApplicationQuitting(true);
    window->Close();
    EXPECT_TRUE(window->IsClosed());
    PostScriptNamesWindow* next = PostScriptNamesWindow::Instance();
    EXPECT_NE(next, window);
    // This window was never shown. It has to be closed while the quitting flag is still set,
    // before the line below resets it.
    next->Close();
    DesktopWindow::SetApplicationQuitting(false);
}

TEST_F(PostScriptNamesWindowTest, ClosingItAsTheLastWindowShownClosesIt)
{
    auto* hiddenOther = DesktopWindow::Create<DesktopWindow>();
    hiddenOther->Show();
    // A window that exists but is hidden must not count as another window shown.
    hiddenOther->hide();
    PostScriptNamesWindow* window = Open();
    EXPECT_TRUE(window->RunMenuHandler(QStringLiteral("FileClose")));
    EXPECT_TRUE(window->IsClosed()) << "hidden, it would keep the application running with no menu";
}

TEST(PostScriptNamesWindowSystemFonts, DejaVuSansShowsItsPostScriptName)
{
    // A plain TEST without the fixture, so no made-up catalogue is set and the families are the
    // system's. DejaVu Sans has to be installed.
    ZephralFont::Reload();
    PostScriptNamesWindow* window = PostScriptNamesWindow::Instance();
    window->Show();
    Select(window->TypefaceList(), QStringLiteral("DejaVu Sans"));
    // Also stops the test when the family is missing: Select then fails without selecting
    // anything, and the style list stays empty.
    ASSERT_GT(window->StyleList()->RowCount(), 0);
    EXPECT_EQ(window->StyleList()->SelectedRowIndex(), 0);
    // Only the start is compared, as the first style may add a suffix of its own to the name.
    EXPECT_TRUE(window->PostScriptLabel()->Text().startsWith(kPrefix + "DejaVuSans"))
        << window->PostScriptLabel()->Text().toStdString();
    // The fixture's clean-up does not run for this test, so it sets the flag itself to close the
    // window for good.
    DesktopWindow::SetApplicationQuitting(true);
    window->Close();
    DesktopWindow::SetApplicationQuitting(false);
}

} // namespace
