// A tile made from a catalogue record: its texts, sample, colours, box and clone.

#include "GridTestSupport.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopCanvas.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopRectangle.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using GridTest::Record;
using States = SymbologyTile::MouseStates;

// Takes ownership of the bare pointer FromSymbology returns, for tiles that a test holds itself
// instead of putting them in a window. A null result becomes an empty pointer, which ASSERT_TRUE
// can test.
std::unique_ptr<SymbologyTile> Tile(const std::shared_ptr<Zephral::Symbology>& record, std::int64_t popularity = 0)
{
    return std::unique_ptr<SymbologyTile>(SymbologyTile::FromSymbology(record, popularity));
}

TEST(SymbologyTile, FromSymbologyTakesTheRecordsTexts)
{
    // Alternate names are joined with a comma and a space, so three names give two separators and
    // an empty list gives an empty text, not a null or a stray comma. Popularity is passed through
    // unchanged, a negative number included.
    const struct {
        QStringList alternates;
        QString joined;
        std::int64_t popularity;
    } cases[] = {
        {{"A", "B"}, "A, B", 0},
        {{"EAN", "European Article Number", "JAN"}, "EAN, European Article Number, JAN", 7},
        {{}, "", -3},
    };
    for (const auto& c : cases) {
        const auto record = Record("EAN-13", c.alternates, "Retail products worldwide.");
        const auto tile = Tile(record, c.popularity);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->Title(), "EAN-13");
        EXPECT_EQ(tile->AlternateNames(), c.joined);
        EXPECT_EQ(tile->Description(), "Retail products worldwide.");
        EXPECT_EQ(tile->Popularity(), c.popularity);
        EXPECT_EQ(tile->Symbology(), record);
        EXPECT_EQ(tile->Preview(), record->Preview()) << "the record's own picture, shared";
        // The labels stay empty until the tile is laid out.
        EXPECT_EQ(tile->TitleLabel()->Text(), "");
        // The flag is up from the start, so the first paint lays the tile out and fills the
        // labels.
        EXPECT_TRUE(tile->AutoLayoutBeforePainting());
    }
}

TEST(SymbologyTile, AfterOpeningTheLabelsShowTheTextsAndEmptyAlternateNamesAreHidden)
{
    const struct {
        QStringList alternates;
        bool shown;
    } cases[] = {{{"A", "B"}, true}, {{}, false}};
    for (const auto& c : cases) {
        SymbologyTile* tile = SymbologyTile::FromSymbology(Record("EAN-13", c.alternates, "Retail."), 0);
        GridTest::HostWindow host(tile, 300, 300);
        EXPECT_EQ(tile->TitleLabel()->Text(), "EAN-13");
        EXPECT_EQ(tile->AlternateNamesLabel()->Text(), c.alternates.join(", "));
        // isVisible is true only when the widget and all its parents are shown, so this check
        // needs the open host window. On a tile without a window it would be false for both cases.
        EXPECT_EQ(tile->AlternateNamesLabel()->isVisible(), c.shown);
        EXPECT_EQ(tile->DescriptionLabel()->Text(), "Retail.");
        EXPECT_EQ(tile->MouseState(), States::Normal);
    }
}

TEST(SymbologyTile, NoRecordGivesNoTileAndAnUndrawableSampleNoPreviewSaidWhenDrawn)
{
    GridTest::LogCatcher log;
    EXPECT_EQ(SymbologyTile::FromSymbology(nullptr, 0), nullptr);
    // The null record has logged message 0, so the broken sample's message must be number 1.
    // Asserting the count here and again below keeps the index into messages within range.
    ASSERT_EQ(log.messages.size(), 1);

    // The sample is drawn when first needed: the broken one says so then, once.
    const auto broken = Tile(Record("Broken EAN-13", {}, "", "EAN-13", "ABC"));
    // "ABC" cannot be encoded, as EAN-13 takes digits only. The tile is made all the same: a
    // sample that fails costs the tile its preview, not its existence.
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->SamplePending());
    EXPECT_EQ(log.messages.size(), 1);
    // Asking for the preview or the representations draws a pending sample. A failed attempt
    // clears the pending flag as a successful one does, so the messages go from 1 to 2 here and
    // stay at 2 when DrawSample is called again. Were the flag left up, every later request would
    // try and log once more.
    EXPECT_EQ(broken->Preview(), nullptr);
    EXPECT_EQ(broken->Representations(), nullptr);
    EXPECT_FALSE(broken->SamplePending());
    ASSERT_EQ(log.messages.size(), 2);
    EXPECT_TRUE(log.messages[1].contains("Broken EAN-13")) << log.messages[1].toStdString();
    broken->DrawSample();
    EXPECT_EQ(log.messages.size(), 2);

    // A record without sample settings has a tile without a preview.
    const auto plain = Tile(GridTest::RecordWithoutSample("Plain"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Preview(), nullptr);
    EXPECT_EQ(plain->Representations(), nullptr);
    EXPECT_EQ(log.messages.size(), 2);
}

TEST(SymbologyTile, TextSettersIgnoreCaseAndAskForOneLayout)
{
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record("Code 128", {"X"}, "D"), 0);
    GridTest::HostWindow host(tile, 300, 300);
    // The first paint has to be over before the setters are tried. It lays the tile out and takes
    // the flag down, so a flag seen later can only have been raised by a setter.
    QApplication::processEvents();
    ASSERT_FALSE(tile->AutoLayoutBeforePainting());

    tile->SetTitle("CODE 128");
    EXPECT_EQ(tile->Title(), "Code 128") << "other letter case is no change";
    EXPECT_FALSE(tile->AutoLayoutBeforePainting());

    // Three changes raise one and the same flag. The setters store the text but leave the labels
    // alone, and the single layout in the next paint brings all three labels up to date.
    tile->SetTitle("Code 39");
    tile->SetAlternateNames("Code 3 of 9");
    tile->SetDescription("Industry.");
    EXPECT_TRUE(tile->AutoLayoutBeforePainting());
    EXPECT_EQ(tile->TitleLabel()->Text(), "Code 128") << "labels wait for the paint";
    // Grabbing a widget paints it at once, without the event loop, and the paint runs the waiting
    // layout before it draws.
    tile->grab();
    EXPECT_FALSE(tile->AutoLayoutBeforePainting());
    EXPECT_EQ(tile->TitleLabel()->Text(), "Code 39");
    EXPECT_EQ(tile->AlternateNamesLabel()->Text(), "Code 3 of 9");
    EXPECT_EQ(tile->DescriptionLabel()->Text(), "Industry.");

    // Shown before it is embedded, a tile keeps the flag and opens no window.
    std::unique_ptr<SymbologyTile> loose(SymbologyTile::FromSymbology(Record("Loose"), 0));
    loose->SetVisible(true);
    // Visible() is the flag the tile keeps for itself, isVisible() is Qt's account of what is on
    // the screen. The two differ until the tile has a parent that is shown.
    EXPECT_TRUE(loose->Visible());
    EXPECT_FALSE(loose->isVisible());

    // Popularity is a plain value.
    tile->SetPopularity(12);
    EXPECT_FALSE(tile->AutoLayoutBeforePainting());
}

TEST(SymbologyTile, BoxFillsTheTileLessItsBottomRowAndKeepsToWholePixels)
{
    // The tile is 235 by 235, and the box leaves out the bottom row: 234 high. At scale 1.5 a
    // width of 235 would be 352.5 pixels, so it goes down to 234, which is 351 pixels; the height
    // of 234 is whole already. At scale 2 both sides come out whole and stay. The corner is 8
    // times the scale: 8, 12 and 16.
    const struct {
        double scale;
        QSize box;
        double corner;
    } cases[] = {{1.0, {235, 234}, 8}, {1.5, {234, 234}, 12}, {2.0, {235, 234}, 16}};
    for (const auto& c : cases) {
        auto* tile = new SymbologyTile;
        tile->SetBounds(0, 0, 235, 235);
        // Set before the window opens, so the layout made on opening already works with the scale
        // of the case and not with that of the display.
        tile->SetScaleFactorOverride(c.scale);
        GridTest::HostWindow host(tile, 300, 300);
        EXPECT_EQ(tile->Box()->Left(), 0);
        EXPECT_EQ(tile->Box()->Top(), 0);
        EXPECT_EQ(QSize(int(tile->Box()->Width()), int(tile->Box()->Height())), c.box) << c.scale;
        EXPECT_DOUBLE_EQ(tile->Box()->CornerSize(), c.corner);
    }
}

TEST(SymbologyTile, PreviewIsFittedOnceIntoTwoBitmaps)
{
    // The area is 195 by 80 and the factor s is the smaller of 195 / width and 80 / height. For
    // 400 x 100 that is min(0.4875, 0.8), giving 195 x 49, and the free height of 31 is halved to
    // 15.5 and rounded to 16. For 1 x 1000 the width would be 0.08 and is raised to 1, which
    // leaves 194 / 2 = 97 at the left. For 50 x 20 s is 3.9.
    const struct {
        int width, height;
        QSize fitted;
        QPoint drawnAt;
    } cases[] = {
        {400, 100, {195, 49}, {0, 16}}, // s = 0.4875; 48.75 rounds to 49
        {100, 400, {20, 80}, {88, 0}},  // s = 0.2
        {1, 1000, {1, 80}, {97, 0}},    // neither side below 1
        {50, 20, {195, 78}, {0, 1}},    // a small sample is enlarged
    };
    for (const auto& c : cases) {
        auto picture = std::make_shared<Platform::Picture>(c.width, c.height);
        picture->Image().fill(Qt::black);
        auto* tile = new SymbologyTile;
        tile->SetPreview(picture);
        const auto set = tile->Representations();
        ASSERT_TRUE(set);
        EXPECT_EQ(QSize(set->width, set->height), c.fitted);
        ASSERT_EQ(set->bitmaps.size(), 2u);
        // Both bitmaps cover the same size in points: the second has twice the pixels at twice the
        // resolution, 144 against 72. Set width and height are therefore those of the first
        // bitmap.
        EXPECT_EQ(set->bitmaps[0]->Image().size(), c.fitted);
        EXPECT_EQ(set->bitmaps[0]->HorizontalResolution(), 72);
        EXPECT_EQ(set->bitmaps[1]->Image().size(), c.fitted * 2);
        EXPECT_EQ(set->bitmaps[1]->HorizontalResolution(), 144);

        // Drawn at scale 1, centred: the black ink starts at the expected place.
        GridTest::HostWindow host(tile, 300, 300);
        const QImage shot = tile->PreviewCanvas()->grab().toImage();
        // Grows to the bounding box of the dark pixels, since uniting a null rectangle with
        // another gives the other. If nothing was drawn it stays null, and both checks below fail,
        // because no case expects ink at 0, 0.
        QRect ink;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 64) ink |= QRect(x, y, 1, 1);
        EXPECT_EQ(ink.topLeft(), c.drawnAt) << c.width << "x" << c.height;
        EXPECT_EQ(ink.size(), c.fitted);

        // The very picture again changes nothing; another object with the same pixels rebuilds.
        tile->SetPreview(picture);
        EXPECT_EQ(tile->Representations(), set);
        auto copy = std::make_shared<Platform::Picture>(c.width, c.height);
        tile->SetPreview(copy);
        EXPECT_NE(tile->Representations(), set);
    }
}

TEST(SymbologyTile, TilesOfOneRecordShareTheirFittedSample)
{
    const auto record = Record("EAN-13");
    const auto first = Tile(record);
    const auto second = Tile(record); // a second guide's tile
    ASSERT_TRUE(first->Representations());
    EXPECT_EQ(second->Representations(), first->Representations());
    // Made with the same arguments but a record of its own, hence a picture of its own. Sharing
    // goes by the picture object and not by equal names or equal pixels.
    const auto other = Tile(Record("EAN-13"));
    EXPECT_NE(other->Representations(), first->Representations()) << "another record's picture";
}

TEST(SymbologyTile, ColourArithmetic)
{
    // Transparency runs the other way from Qt's alpha: 0 opaque, 255 clear.
    EXPECT_EQ(SymbologyTile::SetColorAlpha(QColor(255, 255, 255), 187), QColor(255, 255, 255, 68));
    // The new alpha is 255 - 0 = 255. The colour's own alpha of 128 is replaced, not multiplied
    // in.
    EXPECT_EQ(SymbologyTile::SetColorAlpha(QColor(10, 20, 30, 128), 0), QColor(10, 20, 30, 255));

    // Both cases start from a highlight of hue 0.6, saturation 0.5 and value 1.0 at half opacity;
    // only the window colour differs, and it decides between light and dark. In light the value
    // falls to 0.8 and the saturation stays, in dark the saturation falls to 0.4 and the value
    // stays. The result is opaque in both.
    const struct {
        bool dark;
        double h, s, v;
    } cases[] = {{false, 0.6, 0.5, 0.8}, {true, 0.6, 0.4, 1.0}};
    for (const auto& c : cases) {
        QPalette palette;
        palette.setColor(QPalette::Window, c.dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        palette.setColor(QPalette::Highlight, QColor::fromHsvF(0.6f, 0.5f, 1.0f, 0.5f));
        GridTest::ScopedPalette scoped(palette);
        const QColor pressed = SymbologyTile::controlAccentColor_Pressed().toHsv();
        EXPECT_NEAR(pressed.hsvHueF(), c.h, 0.01);
        EXPECT_NEAR(pressed.hsvSaturationF(), c.s, 0.01);
        EXPECT_NEAR(pressed.valueF(), c.v, 0.01);
        EXPECT_EQ(pressed.alpha(), 255);
    }
}

TEST(SymbologyTile, ColoursComeFromThePaletteAndFollowAnAppearanceChange)
{
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record("EAN-8", {"Short"}, "Small packs."), 0);
    tile->SetBounds(50, 50, 235, 235); // away from the pointer's resting place
    GridTest::HostWindow host(tile, 300, 300);
    const struct {
        QColor window, text, base;
    } cases[] = {{QColor(236, 236, 236), QColor(0, 0, 0), QColor(255, 255, 255)},
                 {QColor(40, 40, 40), QColor(250, 250, 250), QColor(30, 30, 30)}};
    for (const auto& c : cases) {
        QPalette palette;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        palette.setColor(QPalette::Base, c.base);
        // The window hands a switch between light and dark on to the tile.
        GridTest::ScopedPalette scoped(palette);
        QApplication::processEvents();
        // Read back from the application because the case sets three roles only. PlaceholderText
        // and Mid come from whatever Qt resolves for them, so the expected values are taken from
        // there and not written out. The assertion on the label colour makes sure the new palette
        // is in force before the tile is compared with it.
        const QPalette now = QApplication::palette();
        const QColor label = now.color(QPalette::WindowText);
        const QColor secondary = now.color(QPalette::PlaceholderText);
        const QColor separator = now.color(QPalette::Mid);
        ASSERT_EQ(label, c.text);
        EXPECT_EQ(tile->TitleLabel()->TextColor().Value(), label);
        EXPECT_EQ(tile->DescriptionLabel()->TextColor().Value(), label);
        EXPECT_EQ(tile->AlternateNamesLabel()->TextColor().Value(), secondary);
        EXPECT_EQ(tile->Box()->BorderColor().Value(), separator);
        EXPECT_EQ(tile->Box()->FillColor().Value(), c.base);
        ASSERT_TRUE(tile->SeparatorDrawingColor());
        EXPECT_EQ(tile->SeparatorDrawingColor()->Value(), separator);
    }
}

TEST(SymbologyTile, DesignColoursBeforeOpening)
{
    // No window has been opened, so no colour has been taken from the palette yet. The labels hold
    // fixed translucent blacks, and the separator colour is still unset: whoever reads it has to
    // allow for that before the tile opens.
    SymbologyTile tile;
    EXPECT_EQ(tile.TitleLabel()->TextColor().Value(), QColor(0, 0, 0, 216));
    EXPECT_EQ(tile.AlternateNamesLabel()->TextColor().Value(), QColor(0, 0, 0, 127));
    EXPECT_EQ(tile.DescriptionLabel()->TextColor().Value(), QColor(0, 0, 0, 216));
    EXPECT_FALSE(tile.SeparatorDrawingColor());
}

TEST(SymbologyTile, ShadowShowsAtRestAndWhenDraggedOut)
{
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record("UPC-A"), 0);
    GridTest::HostWindow host(tile, 300, 300);
    // The shadow shows in the tile's bottom row, below the box.
    const auto bottomRowDarkened = [&] {
        // The grab paints the tile afresh, so the state set just before shows without waiting for
        // events. Column 117 is the middle of a tile 235 wide, and row 234 its last; the box ends
        // at row 233, which leaves this row to the shadow.
        const QImage shot = tile->grab().toImage();
        return qGray(shot.pixel(117, 234)) < 220;
    };
    // The shadow goes only while the pointer is over the tile, pressed or not. With the button
    // held and the pointer outside, the tile looks as it does at rest.
    const struct {
        States state;
        bool shadow;
    } cases[] = {
        {States::Normal, true}, {States::Hover, false}, {States::PressedInside, false}, {States::PressedOutside, true}};
    for (const auto& c : cases) {
        tile->SetMouseState(c.state);
        EXPECT_EQ(bottomRowDarkened(), c.shadow) << int(c.state);
    }
}

TEST(SymbologyTile, CloneSharesPicturesAndRecord)
{
    const auto original = Tile(Record("ISBN", {"Bookland"}, "Books."), 4);
    std::unique_ptr<SymbologyTile> neverLaidOut(original->Clone());
    // The bounds are optional values that stay empty until a layout has run, and a clone takes
    // them over as they are. This original has had no layout, so there is nothing to take.
    EXPECT_FALSE(neverLaidOut->BoundsTitle());
    // Nothing in this test had asked the original for its sample when it was cloned, and still
    // both hand out one picture object.
    EXPECT_EQ(neverLaidOut->Preview(), original->Preview());
    EXPECT_EQ(neverLaidOut->Representations(), original->Representations());
    EXPECT_EQ(neverLaidOut->Symbology(), original->Symbology());
    EXPECT_EQ(neverLaidOut->Popularity(), 4);
    EXPECT_EQ(neverLaidOut->Title(), "ISBN");
    EXPECT_EQ(neverLaidOut->AlternateNames(), "Bookland");
    // The same picture assigned to the clone changes nothing.
    const auto set = neverLaidOut->Representations();
    neverLaidOut->SetPreview(original->Preview());
    EXPECT_EQ(neverLaidOut->Representations(), set);

    // Layout can be run directly, without window or paint. It fills in the bounds that the next
    // clone is to receive.
    original->AutoLayout(false);
    std::unique_ptr<SymbologyTile> laidOut(original->Clone());
    ASSERT_TRUE(laidOut->BoundsDescription());
    EXPECT_EQ(*laidOut->BoundsDescription(), *original->BoundsDescription());
    EXPECT_EQ(laidOut->TitleLabel()->Text(), "") << "controls wait for the clone's own layout";
}

} // namespace

namespace {

TEST(SymbologyTile, TheSecondBitmapIsDrawnOnlyForScalesThatShowIt)
{
    const auto first = std::make_shared<Platform::Picture>(10, 4);
    const auto second = std::make_shared<Platform::Picture>(20, 8);
    for (const bool drawable : {true, false}) {
        SCOPED_TRACE(drawable);
        SymbologyTile::PreviewRepresentations set;
        set.bitmaps.push_back(first);
        int drawn = 0;
        // Stands in for the costly drawing of the double-sized bitmap and counts the calls.
        // Returning null plays the case where the drawing fails.
        set.drawSecond = [&] {
            ++drawn;
            return drawable ? second : nullptr;
        };
        // The border lies at 1.5: 1.49 is still served by the first bitmap and must not call
        // drawSecond, while 1.5 itself asks for the second.
        EXPECT_EQ(set.Best(1.0), first);
        EXPECT_EQ(set.Best(1.49), first);
        EXPECT_EQ(drawn, 0);
        // The first request at a large scale calls drawSecond. A picture is added to bitmaps as
        // the second entry; after null the list keeps its one entry and the first bitmap is used
        // for every scale.
        EXPECT_EQ(set.Best(2.0), drawable ? second : first);
        EXPECT_EQ(set.Best(1.5), drawable ? second : first);
        // Complete draws the second bitmap if that has not been tried yet. Here Best has tried
        // already, so the count stays at 1, also after null.
        set.Complete();
        EXPECT_EQ(drawn, 1) << "drawn once, also when it cannot be";
        EXPECT_EQ(set.bitmaps.size(), drawable ? 2u : 1u);
    }
}

} // namespace
