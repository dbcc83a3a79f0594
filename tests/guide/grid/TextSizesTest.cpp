// Every text of the tiles and of the details pages, for every symbology of the
// catalogue, is drawn at the size its layout gives, in the unit of the places,
// and fits its box at that size: no text is made to fit by a smaller font.

#include "GridTestSupport.h"
#include "catalogue/Symbology.h"
#include "controls/DesktopColorButton.h"
#include "guide/grid/SymbologyDetails.h"
#include "guide/grid/SymbologyTile.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>

namespace {

const QString kBullet = QStringLiteral("\u25AA");

class TextSizes : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile file(TestSupport::SourceDir() + QStringLiteral("/resources/data/catalogue/Symbologies.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(Zephral::Symbology::Count(), QJsonDocument::fromJson(file.readAll()).array().size())
            << "every symbology of the source is in the catalogue";
    }
};

// The desktop's font at a size of the layout (pixels; 0 keeps the desktop's).
QFont FontAt(int pixels, bool bold)
{
    QFont font = QApplication::font();
    if (pixels > 0) {
        font.setPixelSize(pixels);
    }
    font.setBold(bold);
    return font;
}

// The lines of a text wrapped at a width as a word-wrapping label breaks them.
QStringList WrappedLines(const QFont& font, const QString& text, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
    }
    return lines;
}

// Whether the label's text needs no more room than the label's box at the font.
bool FitsAt(const Platform::DesktopLabel& label, const QFont& font)
{
    const QRect room = label.contentsRect();
    const QRect needed =
        QFontMetrics(font).boundingRect(QRect(0, 0, label.wordWrap() ? room.width() : INT_MAX / 2, INT_MAX / 2),
                                        label.wordWrap() ? Qt::TextWordWrap : 0, label.text());
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The label shows its text in the desktop's font at the size given, and the
// text fits the label's box at that size.
void ExpectAtSizeInItsBox(const Platform::DesktopLabel& label, int pixels, bool bold)
{
    SCOPED_TRACE(label.objectName().toStdString() + ": " + label.text().toStdString());
    const QFont font = FontAt(pixels, bold);
    EXPECT_EQ(QFontInfo(label.font()).pixelSize(), QFontInfo(font).pixelSize()) << "drawn at its size";
    EXPECT_EQ(label.font().bold(), bold);
    EXPECT_TRUE(FitsAt(label, font)) << "the text fits its box at its size";
}

TEST_F(TextSizes, EveryTileShowsItsTextsAtTheirSizesAndItsDescription)
{
    for (const auto& record : Zephral::Symbology::Symbologies()) {
        SCOPED_TRACE(record->DisplayName().toStdString());
        SymbologyTile* tile = SymbologyTile::FromSymbology(record, 0);
        ASSERT_NE(tile, nullptr);
        GridTest::HostWindow host(tile, 300, 300);
        tile->SetBounds(0, 0, 235, 255); // the grid's tile size
        ExpectAtSizeInItsBox(*tile->TitleLabel(), 16, true);
        if (tile->AlternateNamesLabel()->isVisibleTo(tile)) {
            ExpectAtSizeInItsBox(*tile->AlternateNamesLabel(), 0, false);
        }
        ExpectAtSizeInItsBox(*tile->DescriptionLabel(), 0, false);
        if (!record->ShortDescription().isEmpty()) {
            EXPECT_FALSE(tile->DescriptionLabel()->Text().isEmpty()) << "at least the description's first line";
        }
    }
}

// One page shows every symbology in turn, as the guide's page does, and each
// in both orders: a page laid out for a shorter text measures the next at its
// own size.
TEST_F(TextSizes, EveryDetailsPageShowsItsTextsAtTheirSizesWithinTheirBoxes)
{
    auto* page = new SymbologyDetails;
    GridTest::HostWindow host(page);
    auto records = Zephral::Symbology::Symbologies();
    const auto forward = records;
    std::reverse(records.begin(), records.end());
    for (const auto& record : forward + records) {
        SCOPED_TRACE(record->DisplayName().toStdString());
        page->SetValue(record);
        const struct {
            Platform::DesktopLabel* label;
            int pixels;
            bool bold;
        } labels[] = {
            {page->DescriptionLabel(), 14, false},     {page->ApplicationsHeading(), 16, true},
            {page->AlternateNamesHeading(), 16, true}, {page->ApplicationsLabel(), 14, false},
            {page->AlternateNamesLabel(), 14, false},  {page->PreviewCaption(), 0, false},
        };
        for (const auto& l : labels) {
            if (!l.label->isVisibleTo(page)) {
                continue;
            }
            ExpectAtSizeInItsBox(*l.label, l.pixels, l.bold);
        }
        // The title's box holds one line: a name that takes one line at 36 is
        // drawn at 36; one too long for that ("GS1 DataBar Stacked
        // Omnidirectional") is shown whole, one line in a smaller size.
        Platform::DesktopLabel* title = page->TitleLabel();
        const bool oneLine = WrappedLines(FontAt(36, true), title->text(), title->contentsRect().width()).size() == 1;
        if (oneLine) {
            ExpectAtSizeInItsBox(*title, 36, true);
        } else {
            EXPECT_LT(QFontInfo(title->font()).pixelSize(), 36);
            EXPECT_TRUE(FitsAt(*title, title->font()));
        }
        // No list entry leaves its bullet alone on a line.
        for (Platform::DesktopLabel* list : {page->ApplicationsLabel(), page->AlternateNamesLabel()}) {
            for (const QString& line : WrappedLines(FontAt(14, false), list->text(), list->contentsRect().width())) {
                EXPECT_NE(line.trimmed(), kBullet) << list->text().toStdString();
            }
        }
    }
}

// "Make This Barcode" at 18 leaves room at both ends of its 200 by 42 button,
// as the push button and as the program's colour button.
TEST_F(TextSizes, TheMakeButtonsCaptionAtItsSizeLeavesRoomAtBothEnds)
{
    auto* page = new SymbologyDetails(Zephral::Symbology::Lookup(QStringLiteral("UPC-A National Drug Code")));
    GridTest::HostWindow host(page);
    const QString caption = QStringLiteral("Make This Barcode");
    const int advance = QFontMetrics(FontAt(18, false)).horizontalAdvance(caption);

    Platform::DesktopButton* push = page->MakeButtonMac();
    EXPECT_EQ(QFontInfo(push->font()).pixelSize(), 18);
    QStyleOptionButton option;
    option.initFrom(push);
    const QRect contents = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
    EXPECT_LE(advance + 2 * 8, contents.width()) << "room at both ends of the push button";

    Controls::DesktopColorButton* color = page->MakeButtonWin();
    EXPECT_EQ(QFontInfo(color->CaptionFont()).pixelSize(), 18);
    EXPECT_LE(advance + 2 * 8, color->width()) << "room at both ends of the colour button";

    EXPECT_EQ(QFontInfo(page->BackButton()->font()).pixelSize(), QFontInfo(QApplication::font()).pixelSize())
        << "a button that names no size keeps the desktop's font";
}

} // namespace
