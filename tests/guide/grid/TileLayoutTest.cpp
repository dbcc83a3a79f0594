// The tile's column of texts and the fitting of the alternate names and the
// description by whole words.

#include "GridTestSupport.h"
#include "engine/GraphicsExtensions.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopLabel.h"

#include <QFontMetricsF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using GridTest::Record;

// A single character (U+2026), not three full stops, so chopped(1) in a later test takes off the
// whole mark and leaves the words.
const QString kEllipsis = QString(QChar(0x2026));

// One line of the label's font as the layout counts it: the probe's line height
// rounded up, plus the 2-point padding.
double LineHeight(const Platform::DesktopLabel& label)
{
    auto picture = SymbologyTile::PictureForLabelCalculations(label);
    // The 2 goes on before rounding, which gives the same as rounding first: a measured 16.3
    // becomes ceil(18.3) = 19.
    return std::ceil(GraphicsExtensions::TextHeightWorkaround(picture->Graphics()) + 2.0);
}

// Calls TruncateTextForSize directly on a tile with no record and no window, so only the fitting
// is tested and not the layout that uses it.
TEST(TileLayout, TruncationKeepsWholeWordsAndDropsTrailingPunctuation)
{
    SymbologyTile tile;
    // Picture, metrics and line height all come from the description label, so the widths in the
    // table are measured in the font the fitting is given.
    auto picture = SymbologyTile::PictureForLabelCalculations(*tile.DescriptionLabel());
    const QFontMetricsF metrics(tile.DescriptionLabel()->font(), tile.DescriptionLabel());
    const double line = LineHeight(*tile.DescriptionLabel());
    // Room for one line as wide as "Alpha beta gamma…" and a little more.
    const double width = metrics.horizontalAdvance("Alpha beta gamma" + kEllipsis) + 4;
    // The first case drops the comma as well as the last word: the ellipsis follows "gamma"
    // directly. The second has 200 more to spare, so the text stays whole and keeps its closing
    // punctuation. In the fifth the words would fit across, but a height of 0 leaves no line to
    // put them on.
    const struct {
        QString text;
        QSizeF room;
        QString fitted;
    } cases[] = {
        {"Alpha beta gamma, deltaepsilonzeta", {width, line}, "Alpha beta gamma" + kEllipsis},
        {"Alpha beta gamma).", {width + 200, line}, "Alpha beta gamma)."}, // fits whole
        {"Supercalifragilistic expialidocious", {20, line}, ""},           // not even the first word
        {"Nospacesatallinthistextwhichislong", {width, line}, ""},         // no word to drop
        {"Alpha beta gamma", {width, 0}, ""},                              // no room at all
        {"", {width, 0}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tile.TruncateTextForSize(*picture, c.text, c.room), c.fitted) << c.text.toStdString();
    }
}

// With lines under 20 high, title and names take 20 each: the tops are 112, 132, 158 for the
// separator and 165 for the description. Without alternate names the last two move up to 138 and
// 145.
TEST(TileLayout, ColumnReadsTitleNamesSeparatorDescription)
{
    const struct {
        QStringList alternates;
        bool namesShown;
    } cases[] = {{{"EAN", "JAN"}, true}, {{}, false}};
    for (const auto& c : cases) {
        SymbologyTile* tile = SymbologyTile::FromSymbology(Record("EAN-13", c.alternates, "Retail."), 0);
        GridTest::HostWindow host(tile, 300, 300);
        tile->SetBounds(0, 0, 235, 255);
        // Line heights are measured from the live labels, so the expected places follow the
        // desktop's font; 20 is the least height of a row.
        const double titleLine = LineHeight(*tile->TitleLabel());
        const double namesLine = LineHeight(*tile->AlternateNamesLabel());
        const double title = std::max(20.0, titleLine);
        // A hidden names row takes no height at all, not the minimum of 20, so what stands below
        // it moves up by the full row.
        const double names = c.namesShown ? std::max(20.0, namesLine) : 0.0;
        // An assertion that ends the test, because the next lines dereference the bounds.
        ASSERT_TRUE(tile->BoundsTitle());
        EXPECT_EQ(tile->BoundsTitle()->top(), 112);
        EXPECT_EQ(tile->BoundsTitle()->height(), title);
        EXPECT_EQ(tile->BoundsAlternateNames()->top(), 112 + title);
        EXPECT_EQ(tile->BoundsAlternateNames()->height(), names);
        // The 13 down to the description is made up of 6 above the separator, its own 1 and 6
        // below it.
        EXPECT_EQ(tile->BoundsSeparator()->top(), 112 + title + names + 6);
        EXPECT_EQ(tile->BoundsSeparator()->height(), 1);
        EXPECT_EQ(tile->BoundsDescription()->top(), 112 + title + names + 13);
        // The conversion to int loses nothing: LineHeight is rounded up and the minimum is 20, so
        // the sum is whole.
        EXPECT_EQ(tile->DescriptionLabel()->Top(), int(112 + title + names + 13));
        // isVisible() is true only when the label's ancestors are shown as well, so this check
        // needs the host window.
        EXPECT_EQ(tile->AlternateNamesLabel()->isVisible(), c.namesShown);
        // A margin of 20 on both sides of the 235 wide tile leaves 195.
        for (const QRectF& r : {*tile->BoundsTitle(), *tile->BoundsSeparator(), *tile->BoundsDescription()}) {
            EXPECT_EQ(r.left(), 20);
            EXPECT_EQ(r.width(), 195);
        }
        // The same layout again gives the same rectangles and texts.
        const QRectF description = *tile->BoundsDescription();
        // The rectangle above is a copy, so it still holds the old value after this layout has set
        // the bounds anew.
        tile->AutoLayout(false);
        EXPECT_EQ(*tile->BoundsDescription(), description);

        // Whole description shown at the required height: 112 + title + names + 13 + description + 21.
        const std::int64_t required = tile->HeightRequired();
        // "Retail." takes one line, so a single row is expected. With rows of 20 the tile needs
        // 112 + 20 + 20 + 13 + 20 + 21 = 206, or 186 without names.
        const double descriptionHeight = std::max(20.0, LineHeight(*tile->DescriptionLabel()));
        EXPECT_EQ(required, std::int64_t(112 + title + names + 13 + descriptionHeight + 21));
    }
}

TEST(TileLayout, LongTitleWrapsWholeAndPushesTheRestDown)
{
    const QString title = "GS1 DataBar Expanded Stacked Omnidirectional Coupon";
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record(title, {"RSS"}, "Coupons."), 0);
    GridTest::HostWindow host(tile, 300, 300);
    // The 2 of padding comes off before doubling, so the bound below asks for two bare lines
    // however the padding is shared among them.
    const double line = LineHeight(*tile->TitleLabel()) - 2.0;
    EXPECT_EQ(tile->TitleLabel()->Text(), title) << "never shortened";
    // Only a lower bound, since the number of lines depends on the desktop's font.
    EXPECT_GE(tile->BoundsTitle()->height(), 2 * line) << "wraps to more lines";
    EXPECT_EQ(tile->BoundsAlternateNames()->top(), tile->BoundsTitle()->bottom());
}

// One tile goes through three heights, so its description must be fitted again after a resize,
// with SetBounds alone setting off the layout.
TEST(TileLayout, DescriptionFittedIntoTheRoomDownToTheBottomMargin)
{
    const QString text = "Encodes up to forty-eight alphanumeric characters of GS1 data in a stacked form that "
                         "reads well with omnidirectional scanners at retail points of sale and in logistics, "
                         "with room for a batch number, an expiry date and a weight beside the GTIN.";
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record("EAN-13", {}, text), 0);
    GridTest::HostWindow host(tile, 300, 300);
    const double line = LineHeight(*tile->DescriptionLabel()) - 2.0;
    const struct {
        int height;
        bool shortened;
    } cases[] = {{700, false}, {255, true}, {150, true}};
    for (const auto& c : cases) {
        tile->SetBounds(0, 0, 235, c.height);
        const double top = tile->BoundsDescription()->top();
        // With a title row of 20 and no names the description starts at 145: a height of 700
        // leaves 534, 255 leaves 89, and 150 leaves -16, which counts as 0.
        const double room = std::max(0.0, c.height - 21 - top);
        const QString shown = tile->DescriptionLabel()->Text();
        if (!c.shortened) {
            EXPECT_EQ(shown, text);
            continue;
        }
        // Adding the 2 back gives the padded height of one line, the least room in which any text
        // is shown.
        if (room < line + 2) {
            // Nothing fits: the description is left out rather than cut through its letters.
            EXPECT_EQ(shown, "");
            // The row keeps its minimum height of 20 even when there is no room for it.
            EXPECT_EQ(tile->BoundsDescription()->height(), 20);
            EXPECT_EQ(tile->DescriptionLabel()->font().pointSizeF(), QApplication::font().pointSizeF())
                << "clipped in its own font, never shrunk";
            continue;
        }
        EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown.chopped(1))) << "whole words from the start";
        EXPECT_LE(tile->BoundsDescription()->height(), room);
    }
}

// At the grid's tile size no text is cut: each label is as tall as the text
// it shows needs, and ends above the tile's bottom margin.
TEST(TileLayout, NoTextIsCutAtTheGridsTileSize)
{
    const struct {
        const char* title;
        const char* names;
        const char* description;
    } cases[] = {
        {"GS1 DataBar Expanded Stacked", "RSS Expanded Stacked",
         "GS1 DataBar Expanded in several rows for a narrower symbol that keeps all its data."},
        {"GS1 DataBar Stacked Omnidirectional", "RSS-14 Stacked Omnidirectional",
         "A two-row GS1 DataBar for a GTIN that scans from any direction at the point of sale."},
        {"EAN-13", "JAN, EAN", "The retail barcode of most of the world, for a GTIN-13 on consumer goods."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SymbologyTile* tile =
            SymbologyTile::FromSymbology(Record(c.title, {QString::fromLatin1(c.names)}, c.description), 0);
        GridTest::HostWindow host(tile, 300, 300);
        // A little smaller than the 235 by 255 of the other tests, so the texts wrap in a narrower
        // column.
        tile->SetBounds(0, 0, 230, 248);
        tile->AutoLayout(false);
        for (Platform::DesktopLabel* label :
             {tile->TitleLabel(), tile->AlternateNamesLabel(), tile->DescriptionLabel()}) {
            // A hidden names label or an emptied description shows nothing that could be cut.
            if (!label->isVisibleTo(tile) || label->Text().isEmpty()) {
                continue;
            }
            SCOPED_TRACE(label->Text().toStdString());
            // heightForWidth() is the label's own measure of its wrapped text, so the tile's
            // arithmetic is checked against a second source.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "the text is cut at the bottom";
            EXPECT_LE(label->geometry().bottom(), tile->height() - 21);
        }
    }
}

TEST(TileLayout, HeightRequiredIsCachedUntilTheNextLayout)
{
    SymbologyTile* tile = SymbologyTile::FromSymbology(Record("Code 93", {}, "Short."), 0);
    GridTest::HostWindow host(tile, 300, 300);
    const std::int64_t first = tile->HeightRequired();
    // A space after every nine letters gives 22 words of nine and a rest of two, so the text can
    // wrap over many lines; unbroken it would have no place to wrap between words.
    tile->SetDescription(QString(200, QLatin1Char('x')).replace(QRegularExpression("(x{9})"), "\\1 "));
    // Setting the text leaves the remembered height alone; it is the layout below that makes the
    // tile measure again.
    EXPECT_EQ(tile->HeightRequired(), first) << "no layout in between";
    tile->AutoLayout(false);
    EXPECT_GT(tile->HeightRequired(), first);
}

} // namespace
