// The result menu's picture read by pixel at scales 1, 1.5 and 2 in the light
// and dark appearance; the result row's size, picture and tint cache; the
// tinting of a picture and the whole-pixel rules of fractional scales.

#include "SearchTestSupport.h"

#include "../GuideTestSupport.h"
#include "guide/NimbiOverlayMenu.h"
#include "guide/NimbiSearchControlResultRow.h"
#include "guide/OverlayPictures.h"
#include "platform/Picture.h"
#include "platform/forms/SystemColors.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace SearchTests;

namespace {

// Takes x and y in points and cuts the scaled position down to a pixel: at scale 1.5 the point
// 150, 17 reads the pixel 225, 25. The tests can so name one place for all scales.
QColor PixelAt(const QImage& image, double x, double y, double scale)
{
    return image.pixelColor(int(x * scale), int(y * scale));
}

// Alpha is compared along with the three colours, so a transparent pixel does not pass for an
// opaque one of the same colour.
bool Near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TEST(OverlayDrawing, BackgroundHighlightRowsAndArrowsByPixel)
{
    // The menu's height depends on the display, so the test supplies its own; the 813 points
    // expected below hold for this one.
    const InjectedDisplays displays({TableDisplay()});
    for (bool dark : {false, true}) {
        const GuideTests::AppearancePalette palette(dark);
        const QColor background = OverlayPictures::windowBackgroundColor().Value();
        const QColor highlight = OverlayPictures::selectedContentBackgroundColor().Value();
        const QColor text = OverlayPictures::controlTextColor().Value();
        const QColor hoveredInk = OverlayPictures::selectedMenuItemTextColor().Value();
        // Checked before any pixel is read: the pixel checks compare with these colours, and a
        // wrong mapping from the palette would otherwise show up as faults in the drawing.
        ASSERT_EQ(background, QApplication::palette().color(QPalette::Window));
        ASSERT_EQ(highlight, QApplication::palette().color(QPalette::Highlight));
        ASSERT_EQ(hoveredInk, QColor(Qt::white)) << "the fallback of the hovered row's ink";
        for (double scale : {1.0, 1.5, 2.0}) {
            const std::string what = (dark ? "dark " : "light ") + std::to_string(scale);
            NimbiOverlayMenu menu;
            menu.TakeFocusWhenShown = false;
            // 60 rows of 22 at y 6: the down arrow shows.
            for (int i = 0; i < 60; ++i) {
                menu.AddRow(std::make_shared<FixedRow>(280, 22));
            }
            menu.Popup(100, 6, scale);
            menu.Event_MouseMoved(50, 30, 0); // row 1 (content 28..50) hovered
            ASSERT_EQ(menu.HoverRow(), 1) << what;
            // Fetched after the mouse move, because the hover changes the picture. The width is
            // the row's 280 plus a margin of 6 on each side. Fractions are rounded up: at scale
            // 1.5 the 813 points make 1219.5 and so 1220 pixels.
            const QImage& image = *menu.Image();
            ASSERT_EQ(image.size(), QSize(int(std::ceil(292 * scale)), int(std::ceil(813 * scale)))) << what;
            // The resolution is 72 times the scale, cut to a whole number and turned from inches
            // to metres: at 1.5 that is 108 / 0.0254, rounded to 4252.
            EXPECT_EQ(image.dotsPerMeterX(), int(std::round(std::trunc(72 * scale) / 0.0254))) << what;
            // Rounded corners are transparent; a hairline marks the edge; the margin shows the background.
            EXPECT_EQ(PixelAt(image, 0, 0, scale).alpha(), 0) << what;
            EXPECT_TRUE(Near(image.pixelColor(0, int(400 * scale)), OverlayPictures::separatorColor().Value(), 8))
                << what;
            EXPECT_TRUE(Near(PixelAt(image, 3, 400, scale), background)) << what;
            // Row 0 unhovered: its bar (rows 11..16 of it) in the text colour, its edges the background.
            EXPECT_TRUE(Near(PixelAt(image, 150, 6 + 11, scale), text)) << what;
            EXPECT_TRUE(Near(PixelAt(image, 150, 6 + 2, scale), background)) << what;
            // Row 1 hovered: highlight behind, its bar in the hovered ink.
            EXPECT_TRUE(Near(PixelAt(image, 150, 28 + 2, scale), highlight)) << what;
            EXPECT_TRUE(Near(PixelAt(image, 150, 28 + 11, scale), hoveredInk)) << what;
            EXPECT_TRUE(Near(PixelAt(image, 3, 28 + 11, scale), background)) << "the highlight covers the row only";
            // The down arrow's band: the chevron in the text colour at its centre
            // line, no row drawn in the band.
            const double band = 813 - 20;
            // One hit is enough. The steps of half a point are at most one pixel at scale 2, so no
            // pixel line in the range is skipped, and the wide tolerance of 40 allows for the
            // smoothed edges of a thin stroke. Column 146 is the middle of the 292 points.
            bool arrowInk = false;
            for (double y = band + 8; y <= band + 12.5; y += 0.5) {
                arrowInk = arrowInk || Near(PixelAt(image, 146, y, scale), text, 40);
            }
            EXPECT_TRUE(arrowInk) << what;
            EXPECT_TRUE(Near(PixelAt(image, 40, band + 3, scale), background)) << what;
            // The window shows the picture and takes its shape from it.
            EXPECT_EQ(menu.Picture().size(), image.size()) << what;
            EXPECT_FALSE(menu.Shape().contains(QPoint(0, 0))) << what;
            EXPECT_TRUE(menu.Shape().contains(QPoint(146, 400))) << what;
        }
    }
}

TEST(OverlayDrawing, ResultRowSizeAndPicture)
{
    NimbiSearchControlResultRow row(QStringLiteral("EAN-13"));
    EXPECT_EQ(row.Type(), OverlayMenuRows::RowTypes::Normal);
    // 99 is the least width, which covers text up to 75 points. Longer text adds what it has
    // beyond 75: a text of 500 needs 99 + 500 - 75 = 524.
    EXPECT_EQ(row.WidthToFit(), 99);
    EXPECT_EQ(row.RowSize().width(), 99) << "a width of 0 uses the fitting width";
    EXPECT_EQ(row.Width(), 0);
    const double line = NimbiSearchControlResultRow::TextHeight();
    // The line gets 6 points of room, but the row is never lower than 22: a line of 14 gives 22,
    // one of 17.2 gives 23.2 and so 24.
    EXPECT_EQ(row.HeightToFit(), std::int64_t(std::ceil(std::max(line + 6, 22.0))));
    NimbiSearchControlResultRow wide(QString(60, QLatin1Char('W')));
    const auto c = std::int64_t(std::ceil(NimbiSearchControlResultRow::TextWidth(wide.Name())));
    // The formula below holds only for text wider than 75, so the sample text must be long enough
    // in whatever font is present.
    ASSERT_GT(c, 75);
    EXPECT_EQ(wide.WidthToFit(), 99 + c - 75);

    row.SetWidth(300);
    row.SetHeight(24);
    row.SetScaleFactor(0.5);
    EXPECT_EQ(row.ScaleFactor(), 1.0) << "below 1 is ignored";
    row.SetScaleFactor(2.0);
    // The picture is 24 points narrower and 6 lower than the row of 300 x 24, and starts at 9, 3.
    // At scale 2 its 276 x 18 points become 552 x 36 pixels at 144 dots per inch. The text starts
    // another 9 points in, which leaves it 267.
    EXPECT_EQ(row.MenuRowPictureRect(), QRectF(9, 3, 276, 18));
    const auto picture = row.MenuRowAsPicture(false, false);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 552);
    EXPECT_EQ(picture->Height(), 36);
    EXPECT_EQ(picture->HorizontalResolution(), 144);
    EXPECT_EQ(NimbiSearchControlResultRow::TextRect(QSizeF(276, 18)).left(), 9);
    EXPECT_EQ(NimbiSearchControlResultRow::TextRect(QSizeF(276, 18)).width(), 267);
    // Black ink on transparency: some opaque black pixels, the corners clear.
    bool ink = false;
    for (int y = 0; y < picture->Height(); ++y) {
        for (int x = 0; x < picture->Width(); ++x) {
            const QColor p = picture->Image().pixelColor(x, y);
            // Red alone would not do: a fully clear pixel can read as black as well, so the alpha
            // has to be high too.
            ink = ink || (p.alpha() > 200 && p.red() < 50);
        }
    }
    EXPECT_TRUE(ink);
    EXPECT_EQ(picture->Image().pixelColor(0, 0).alpha(), 0);

    // An empty name is no failure: a picture comes back with nothing drawn on it. The row of width
    // 20 below is different, for 20 - 24 leaves no room, and the caller gets null.
    NimbiSearchControlResultRow empty(QString{});
    empty.SetWidth(300);
    empty.SetHeight(24);
    const auto blank = empty.MenuRowAsPicture(false, false);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Image().pixelColor(100, 9).alpha(), 0);
    NimbiSearchControlResultRow tiny(QStringLiteral("x"));
    tiny.SetWidth(20);
    tiny.SetHeight(24);
    EXPECT_EQ(tiny.MenuRowAsPicture(false, false), nullptr) << "narrower than 24 points";

    row.Tag = QVariant(QStringLiteral("payload"));
    // Clone hands back the type of the base row, hence the cast. Size, scale and Tag must all come
    // along, not just the name.
    const auto copy = std::dynamic_pointer_cast<NimbiSearchControlResultRow>(row.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name(), row.Name());
    EXPECT_EQ(copy->Width(), 300);
    EXPECT_EQ(copy->Height(), 24);
    EXPECT_EQ(copy->ScaleFactor(), 2.0);
    EXPECT_EQ(copy->Tag, row.Tag);
}

TEST(OverlayDrawing, TheTintCacheOfARow)
{
    auto row = std::make_shared<FixedRow>(100, 20);
    // One picture is kept for each value of the first flag, the plain and the hovered one,
    // together with the opaque flag and tint it was made with.
    NimbiOverlayMenuRowAttributes attributes(row);
    const QColor white(Qt::white), black(Qt::black), red(Qt::red);
    const auto normal = attributes.MenuRowAsPicture(false, false, white, black);
    const auto selected = attributes.MenuRowAsPicture(true, true, white, red);
    EXPECT_EQ(row->renders, 2);
    // Hovering back and forth renders nothing new; another background is not compared.
    EXPECT_EQ(attributes.MenuRowAsPicture(false, false, red, black), normal);
    EXPECT_EQ(attributes.MenuRowAsPicture(true, true, white, red), selected);
    EXPECT_EQ(row->renders, 2);
    // Another tint or opaque flag renders that entry again.
    attributes.MenuRowAsPicture(false, true, white, black);
    EXPECT_EQ(row->renders, 3);
    // Drops both entries: the hovered picture, unchanged since its first request, has to be
    // rendered again.
    attributes.CacheClear();
    attributes.MenuRowAsPicture(true, true, white, red);
    EXPECT_EQ(row->renders, 4);
    // A row without a picture is asked again at every request.
    row->givesPicture = false;
    // Null is not stored, so the two requests that follow both reach the row and the count goes
    // from 4 to 6.
    attributes.CacheClear();
    EXPECT_EQ(attributes.MenuRowAsPicture(false, false, white, black), nullptr);
    EXPECT_EQ(attributes.MenuRowAsPicture(false, false, white, black), nullptr);
    EXPECT_EQ(row->renders, 6);
}

TEST(OverlayDrawing, TintingAPicture)
{
    Platform::Picture source(40, 20);
    source.SetHorizontalResolution(144);
    source.SetVerticalResolution(144);
    {
        // The inner block ends the painter before the picture is read; an image should not be used
        // while a painter is still active on it.
        QPainter painter(&source.Image());
        painter.fillRect(QRect(0, 0, 20, 20), Qt::black);
        painter.fillRect(QRect(20, 0, 10, 20), Qt::white);
        painter.fillRect(QRect(30, 0, 10, 20), QColor(0, 0, 0, 128));
    }
    // The darkness of a pixel times its opacity becomes the opacity of the tint: black gives 255,
    // white 0, and black at alpha 128 gives 128. Size and resolution are carried over, so the
    // drawing scale is 144 / 72 = 2.
    const auto tinted = OverlayPictures::ImageWithTintColor(&source, Qt::white, Qt::red);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(tinted->Width(), 40);
    EXPECT_EQ(tinted->HorizontalResolution(), 144);
    EXPECT_EQ(OverlayPictures::DrawingScale(*tinted), 2);
    EXPECT_EQ(tinted->Image().pixelColor(5, 5), QColor(255, 0, 0, 255)) << "black ink in the tint";
    EXPECT_EQ(tinted->Image().pixelColor(25, 5).alpha(), 0) << "white vanishes";
    EXPECT_EQ(tinted->Image().pixelColor(39, 19).alpha(), 255 - 127) << "half ink, half opacity";
    // A translucent tint blends with the background.
    const auto blended = OverlayPictures::ImageWithTintColor(&source, Qt::blue, QColor(255, 0, 0, 128));
    // Red at alpha 128 over blue gives 128 parts red and 127 parts blue of 255. The tolerance of 2
    // takes up the rounding.
    const QColor b = blended->Image().pixelColor(5, 5);
    EXPECT_NEAR(b.red(), 128, 2);
    EXPECT_NEAR(b.blue(), 127, 2);
    EXPECT_EQ(OverlayPictures::ImageWithTintColor(nullptr, Qt::white, Qt::red), nullptr);
}

TEST(OverlayDrawing, WholePixelRulesOfFractionalScales)
{
    // The result is the smallest number of pixels that also makes whole points, the numerator of
    // the reduced fraction: 1.5 is 3/2 and gives 3, 3.75 is 15/4 and gives 15. Whole scales give
    // 1, and so do 1.2 and 4.5, for which no multiple is applied.
    const struct {
        double scale;
        std::int64_t multiple;
    } multiples[] = {{1, 1},         {2, 1},   {3, 1},           {4, 1},     {1.5, 3}, {4.0 / 3.0, 4}, {1.25, 5},
                     {7.0 / 3.0, 7}, {2.5, 5}, {11.0 / 3.0, 11}, {3.75, 15}, {1.2, 1}, {4.5, 1}};
    for (const auto& m : multiples) {
        EXPECT_EQ(OverlayPictures::PixelMultipleForScaleFactor(m.scale), m.multiple) << m.scale;
    }
    // Both functions round up, each in its own unit. At 1.5, 3 pixels are 2 points: 7 pixels go up
    // to 9, and 7 points to 8. At 4/3, 4 pixels are 3 points, so 7 becomes 8 pixels or 9 points. A
    // value already on a multiple stays, as 9 pixels do at 1.5.
    const struct {
        double scale;
        std::int64_t in, pixels, points;
    } rules[] = {{1.5, 7, 9, 8}, {1.5, 9, 9, 10}, {1.5, 0, 0, 0},      {1.5, 5, 6, 6},
                 {2, 7, 7, 7},   {1.1, 5, 5, 5},  {4.0 / 3.0, 7, 8, 9}};
    for (const auto& r : rules) {
        EXPECT_EQ(OverlayPictures::ScaleIntegerInPixels(r.in, r.scale), r.pixels) << r.scale << " " << r.in;
        EXPECT_EQ(OverlayPictures::ScaleIntegerInPoints(r.in, r.scale), r.points) << r.scale << " " << r.in;
    }
    // Up means towards the larger number, also below zero: -4 becomes -3 and not -6. The rectangle
    // is treated the same way, with each of its four numbers rounded by itself.
    EXPECT_EQ(OverlayPictures::ScaleIntegerInPixels(-4, 1.5), -3);
    EXPECT_EQ(OverlayPictures::ScaleRectInPixels(QRectF(7, 9, 0, -4), 1.5), QRectF(9, 9, 0, -3));
    EXPECT_EQ(OverlayPictures::ScaleSizeInPoints(QSizeF(5, 7), 4.0 / 3.0), QSizeF(6, 9));
}

} // namespace
