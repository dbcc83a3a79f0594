// Sizes, bar places and the title lines of the ISBN, ISMN and ISSN symbols as
// they stand in the PostScript body.
#include "BooksTestSupport.h"
#include "symbologies/eanupc/EANUPCTestSupport.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "support/Oracles.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

using namespace EANUPCTest;
using BooksTest::OCRTexts;
using BooksTest::TextStarting;
using BookLayout = Fixture;

constexpr double X = 0.33;

// Takes the text by value, so the blanks are removed from a copy and the caller's text stays as it
// was.
QString NoBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// PostScript's y grows upwards, so the smallest y is the lowest foot of a bar, and y plus height
// is its top. The list must not be empty: min_element would then return end(), which may not be
// dereferenced.
double Lowest(const std::vector<QRectF>& bars)
{
    return std::min_element(bars.begin(), bars.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y();
}

TEST_F(BookLayout, ISBNWidthsWithAddOnsIndicatorAndTitle)
{
    const struct {
        const char* addOn;
        double spacing;
        bool strippable;
        // In modules: the add-on starts at 11 + 95 + 7 = 113, takes 20 for two digits or 47 for
        // five, and 7 follow, giving 140 (46.2 mm) and 167 (55.11 mm). A spacing of 12 instead of
        // 7 adds 5 modules, 1.65 mm. The strippable indicator adds 8.3074 mm with or without an
        // add-on.
        double width;
    } cases[] = {{"", 7, false, 37.29},       {"12", 7, false, 46.2}, {"52495", 7, false, 55.11},
                 {"52495", 12, false, 56.76}, {"", 7, true, 45.5974}, {"12", 7, true, 54.5074}};
    for (const auto& c : cases) {
        ZephralISBN isbn;
        isbn.SetValue(QStringLiteral("9780306406157"));
        isbn.SetAddOn(QString::fromLatin1(c.addOn));
        isbn.SetAddOnSpacing(c.spacing);
        isbn.StrippableIndicator = c.strippable;
        EXPECT_NEAR(isbn.MillimeterWidth(), c.width, 1e-4) << c.addOn << " " << c.spacing;
    }

    // A line wider than the bars widens the symbol to the right only when it
    // is not fitted.
    ZephralISBN isbn;
    isbn.SetTransparent(true);
    isbn.SetValue(QStringLiteral("9780306406157"));
    isbn.ISBNLine1 = QStringLiteral("ISBN 978-0-306-40615-7 AND A LONG TITLE LINE");
    isbn.ISBNTextAutoWidth = 0;
    const double line = PictureFunctions::StringWidthAsMeasurement(isbn.ISBNLine1, isbn.ISBNTextFont(), 7, 600);
    // From the left guard bar to the right edge there are 113 - 11 = 102 modules. The line has to
    // be wider than that, or the next check would not show any widening.
    ASSERT_GT(line, 102 * X);
    EXPECT_NEAR(isbn.MillimeterWidth(), 11 * X + line, 1e-9);
    const auto bars = Rectangles(Body(isbn));
    EXPECT_NEAR(bars.front().x(), 11 * X, 1e-4) << "the bars keep their place";
    // Both fitted modes bring the width back to 113 modules, though the line's text is the same.
    for (const std::int64_t fit : {1, 2}) {
        isbn.ISBNTextAutoWidth = fit;
        EXPECT_NEAR(isbn.MillimeterWidth(), 37.29, 1e-9);
    }
}

TEST_F(BookLayout, ISBNTitleLinesFitAndStackAtTheTop)
{
    ZephralISBN isbn;
    isbn.SetTransparent(true);
    isbn.SetValue(QStringLiteral("9780306406157"));
    isbn.SetAddOn(QStringLiteral("52495"));
    isbn.ISBNLine1 = QStringLiteral("ISBN 978-0-306-40615-7");
    isbn.ISBNLine2 = QStringLiteral("PRICE 24.95");

    // Fitted to the whole symbol with its add-on (49.17 mm), the longer line
    // decides; fitted to the 95 modules, 31.35 mm.
    const auto fittedWidth = [&] {
        // Reads the encoder anew at each call, so the same lambda measures the line again after
        // the fitting mode has changed. The 49.17 mm are 149 modules: 95 of bars, 7 of spacing and
        // 47 of add-on.
        return PictureFunctions::StringWidthAsMeasurement(isbn.ISBNLine1, isbn.ISBNTextFont(), isbn.ISBNTextSize(),
                                                          4800);
    };
    EXPECT_NEAR(fittedWidth(), 49.17, 0.05);
    isbn.ISBNTextAutoWidth = 2;
    EXPECT_NEAR(fittedWidth(), 31.35, 0.05);

    // Height and text size are read only after the mode is set to 2, because the fitted size
    // decides the ascent and line height that the places below are worked out from.
    const double H = isbn.MillimeterHeight();
    const double size = isbn.ISBNTextSize();
    const double ascent = PictureFunctions::TextAscentAsMeasurement(isbn.ISBNTextFont(), size, 4800);
    const double line = PictureFunctions::TextHeightAsMeasurement(isbn.ISBNTextFont(), size, 4800);
    const QByteArray body = Body(isbn);
    const auto first = TextStarting(body, QStringLiteral("ISBN"));
    const auto second = TextStarting(body, QStringLiteral("PRICE"));
    EXPECT_EQ(first.face, 'A') << "the automatic title face is OCR-A";
    EXPECT_EQ(NoBlanks(first.text), QStringLiteral("ISBN978-0-306-40615-7"));
    EXPECT_NEAR(first.x, 11 * X, 1e-6) << "left-aligned with the left guard bar";
    EXPECT_NEAR(first.y, H - ascent, 1e-6) << "its ascent touches the top edge";
    EXPECT_NEAR(second.x, 11 * X, 1e-6);
    EXPECT_NEAR(first.y - second.y, line, 1e-6) << "one line height lower";

    // The main bars stop under the title band of two lines and one module.
    for (const QRectF& r : Rectangles(body)) {
        // The main bars end at module 11 + 95 = 106 and the add-on starts at 113, so this leaves
        // the add-on's bars out of the check.
        if (r.x() < 106 * X) {
            EXPECT_NEAR(r.y() + r.height(), H - 2 * line - X, 1e-4);
        }
    }

    // Only the second line: it takes the top position.
    isbn.ISBNLine1.clear();
    // The height is read again because the title band now holds one line instead of two; the
    // earlier H would put the expected baseline too high.
    const double oneLine = isbn.MillimeterHeight();
    const auto only = TextStarting(Body(isbn), QStringLiteral("PRICE"));
    EXPECT_NEAR(only.y,
                oneLine - PictureFunctions::TextAscentAsMeasurement(isbn.ISBNTextFont(), isbn.ISBNTextSize(), 4800),
                1e-6);
}

TEST_F(BookLayout, GuardBarsAndDataBarsOfEverySymbol)
{
    ZephralISBN isbn;
    isbn.SetValue(QStringLiteral("9780306406157"));
    ZephralISMN ismn;
    ismn.SetValue(QStringLiteral("M230671187"));
    ZephralISSN issn;
    issn.SetValue(QStringLiteral("03178471"));
    // A title would take a band at the top, and the check below that the bars reach the full
    // height would fail.
    issn.ShowISSN = false;
    for (const double x : {0.33, 0.66}) {
        // The list's type is spelled out because three pointers to different classes give no
        // common type to deduce.
        for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
            e->SetTransparent(true);
            e->SetXDimension(x);
            const auto bars = Rectangles(Body(*e));
            // Three guards of two bars each, and twelve drawn digits of two bars each, make 30
            // rectangles. A background rectangle would upset the count, so the symbols are made
            // transparent first.
            ASSERT_EQ(bars.size(), 6u + 12 * 2);
            const double lowest = Lowest(bars);
            const auto guards = BarsFrom(bars, lowest);
            ASSERT_EQ(guards.size(), 6u);
            // Module places of the guard bars: the left guard starts at 11; six digits of 7
            // modules follow it, so the centre guard starts at 11 + 3 + 42 = 56 with a space and
            // has its bars at 57 and 59; the right guard starts at 56 + 5 + 42 = 103.
            const double places[] = {11, 13, 57, 59, 103, 105};
            for (std::size_t i = 0; i < guards.size(); ++i) {
                EXPECT_NEAR(guards[i].x(), places[i] * x, 1e-4);
                // Heights grow with the module width: at 0.66 the guard bars are 49 mm high and
                // the data bars 45.7. At 0.33 they differ by 24.5 - 22.85 = 1.65 mm, the 5 modules
                // by which the guards reach lower.
                EXPECT_NEAR(guards[i].height(), 24.5 * x / 0.33, 1e-4);
            }
            for (const QRectF& r : bars) {
                if (std::abs(r.y() - lowest) > 1e-6) {
                    EXPECT_NEAR(r.height(), 22.85 * x / 0.33, 1e-4);
                }
                EXPECT_NEAR((r.y() + r.height()), e->MillimeterHeight(), 1e-4) << "no title: bars reach the top";
            }
            EXPECT_NEAR(e->MillimeterWidth(), 113 * x, 1e-9);
        }
    }
}

TEST_F(BookLayout, ISMNTitleCentredOverTheBars)
{
    ZephralISMN ismn;
    ismn.SetTransparent(true);
    ismn.SetValue(QStringLiteral("M230671187"));
    ismn.ISMNValue = QStringLiteral("ISMN M-2306-7118-7");
    const auto font = ismn.ISMNTextFont();
    const double tw = PictureFunctions::StringWidthAsMeasurement(ismn.ISMNValue, font, 7, 600);
    // The title is centred on the bars, so the narrower right quiet zone sets the bound: 95 + 2 *
    // 7 = 109 modules. Up to there the width stays at 113.
    ASSERT_LT(tw, 109 * X) << "fits within the quiet zones";
    EXPECT_NEAR(ismn.MillimeterWidth(), 113 * X, 1e-9);
    const double H = ismn.MillimeterHeight();
    const QByteArray body = Body(ismn);
    const auto title = TextStarting(body, QStringLiteral("ISMN"));
    EXPECT_EQ(title.face, 'B') << "the automatic title face is OCR-B";
    EXPECT_EQ(NoBlanks(title.text), QStringLiteral("ISMNM-2306-7118-7"));
    // The middle of the 95 modules, counted from the left edge: 11 + 47.5 = 58.5.
    EXPECT_NEAR(title.x + tw / 2, 58.5 * X, 1e-6);
    EXPECT_NEAR(title.y, H - PictureFunctions::TextAscentAsMeasurement(font, 7, 4800), 1e-6);
    // The title band is one line height and one module of clearance, and the bars end under it.
    const double band = PictureFunctions::TextHeightAsMeasurement(font, 7, 4800) + X;
    for (const QRectF& r : Rectangles(body)) EXPECT_NEAR((r.y() + r.height()), H - band, 1e-4);

    // A title wider than 117 modules: both sides grow alike and the bars move
    // to the middle.
    ismn.ISMNTextSizeAutomatic = false;
    ismn.SetISMNTextSize(14);
    const double wide = PictureFunctions::StringWidthAsMeasurement(ismn.ISMNValue, font, 14, 600);
    // 117 is 95 + 2 * 11, the width at which a centred title has used up the left quiet zone too.
    // Beyond it the title alone sets the symbol's width, so it starts at 0 and the bars stand in
    // its middle.
    ASSERT_GT(wide, 117 * X);
    const double W = ismn.MillimeterWidth();
    EXPECT_NEAR(W, wide, 1e-9);
    const auto bars = Rectangles(Body(ismn));
    EXPECT_NEAR(bars.front().x(), (W - 95 * X) / 2, 1e-4);
    EXPECT_NEAR(TextStarting(Body(ismn), QStringLiteral("ISMN")).x, 0, 1e-4);
}

TEST_F(BookLayout, ISSNTitleAddOnAndIndicator)
{
    const struct {
        const char* issue;
        bool show;
        double modules;
    } cases[] = {{"", true, 113}, {"12", true, 140}, {"12345", true, 167}, {"12", false, 140}, {"", false, 113}};
    for (const auto& c : cases) {
        ZephralISSN issn;
        issn.SetTransparent(true);
        issn.SetValue(QStringLiteral("1234567"));
        issn.SetIssue(QString::fromLatin1(c.issue));
        issn.ShowISSN = c.show;
        issn.LightMarginIndicator = true;
        EXPECT_NEAR(issn.MillimeterWidth(), c.modules * X, 1e-9) << c.issue;
        const QByteArray body = Body(issn);
        const auto bars = Rectangles(body);
        EXPECT_NEAR(bars.front().x(), 11 * X, 1e-4) << c.issue;
        const auto title = TextStarting(body, QStringLiteral("ISSN"));
        // A face of 0 means that no text with this beginning was found in the body.
        EXPECT_EQ(title.face != 0, c.show) << c.issue;
        if (c.show) {
            EXPECT_EQ(title.face, 'A');
            EXPECT_EQ(NoBlanks(title.text), QStringLiteral("ISSN1234-5679"));
            const double w = PictureFunctions::StringWidthAsMeasurement(QStringLiteral("ISSN 1234-5679"),
                                                                        issn.ISSNTextFont(), 7, 600);
            EXPECT_NEAR(title.x + w / 2, 58.5 * X, 1e-6) << "centred on the 95 modules";
        }
        const auto indicator = TextStarting(body, QStringLiteral(">"));
        ASSERT_NE(indicator.face, 0) << c.issue;
        // Its ink ends 7 modules right of the symbol or of the add-on.
        const auto digitFont = issn.TextFont();
        const double w = PictureFunctions::StringWidthAsMeasurement(QStringLiteral(">"), digitFont, 9, 600);
        // The measured width of ">" includes empty space to the right of its ink. That padding is
        // taken off, so that the ink and not the character's box is compared with the edge.
        const double pad = PictureFunctions::TextPaddingMeasurement(QStringLiteral(">"), digitFont, 9,
                                                                    PictureFunctions::PaddingSides::Right, 600);
        EXPECT_NEAR(indicator.x + w - pad, c.modules * X, 1e-6) << c.issue;
        // The first bar belongs to the left guard, whose foot lies 5 modules below the data bars,
        // so the comparison is with the foot of the data bars.
        EXPECT_EQ(indicator.y > bars.front().y() + 5 * X, QByteArray(c.issue).size() > 0)
            << "above the add-on bars, else on the digit line";
    }

    // The 5-digit issue's digits sit on 8-module cells from 2 modules after
    // the add-on guard.
    ZephralISSN issn;
    issn.SetTransparent(true);
    issn.SetValue(QStringLiteral("1234567"));
    issn.SetIssue(QStringLiteral("00123"));
    const auto digitFont = issn.TextFont();
    const auto texts = OCRTexts(Body(issn));
    // Needed before the loop: with fewer than five texts, size() - 5 would wrap round to a huge
    // index.
    ASSERT_GE(texts.size(), 5u);
    const double xA = 113 * X;
    for (int m = 0; m < 5; ++m) {
        // The add-on's digits are the last five texts in the body. For m = 2 the middle of the
        // cell is at 113 + 2 + 16 + 4 = 135 modules, 44.55 mm.
        const auto& t = texts[texts.size() - 5 + static_cast<std::size_t>(m)];
        const double w = PictureFunctions::StringWidthAsMeasurement(t.text, digitFont, 9, 600);
        EXPECT_NEAR(t.x + w / 2, xA + 2 * X + 8 * X * m + 4 * X, 1e-6) << m;
    }

    // A wider title widens the symbol; it stays centred on the bars and
    // within the edges.
    issn.SetIssue(QString());
    issn.ISSNTextSizeAutomatic = false;
    issn.SetISSNTextSize(10.5);
    const double w =
        PictureFunctions::StringWidthAsMeasurement(QStringLiteral("ISSN 1234-5679"), issn.ISSNTextFont(), 10.5, 600);
    // The size of 10.5 is chosen to land between the two bounds: past 109 modules the right quiet
    // zone is too small, but up to 117 the left one still holds the title. A title of 113 modules
    // would give 11 + 95 + 9 = 115.
    ASSERT_GT(w, 109 * X);
    ASSERT_LT(w, 117 * X);
    const double W = issn.MillimeterWidth();
    EXPECT_NEAR(W, 11 * X + 95 * X + (w - 95 * X) / 2, 1e-9) << "only the right quiet zone grows";
    const QByteArray wideBody = Body(issn);
    const auto title = TextStarting(wideBody, QStringLiteral("ISSN"));
    const double left = Rectangles(wideBody).front().x();
    EXPECT_NEAR(title.x + w / 2, left + 47.5 * X, 1e-6);
    EXPECT_NEAR(title.x + w, W, 1e-6);
}

TEST_F(BookLayout, StrippableIndicatorReplacesTheLightMarginIndicator)
{
    ZephralISBN isbn;
    isbn.SetValue(QStringLiteral("9780306406157"));
    isbn.SetAddOn(QStringLiteral("12"));
    isbn.LightMarginIndicator = true;
    // Checked first with the light margin indicator alone, so that the missing ">" further down is
    // known to come from the strippable indicator. LightMarginIndicator itself stays true.
    EXPECT_TRUE(OCRTexts(Body(isbn)).back().text == QStringLiteral(">"));
    isbn.StrippableIndicator = true;
    isbn.Strippable = true;
    const QByteArray body = Body(isbn);
    // Matches a closed path of three points that is stroked. The first capture is the x of the
    // starting point and the third the x of the second point. The multiline option lets ^ and $
    // match at each line of the body.
    static const QRegularExpression triangle(
        QStringLiteral("^n (\\S+) (\\S+) m (\\S+) \\S+ l (\\S+) (\\S+) l c stroke$"),
        QRegularExpression::MultilineOption);
    const auto m = triangle.match(QString::fromLatin1(body));
    ASSERT_TRUE(m.hasMatch());
    const double x0 = m.captured(1).toDouble();
    // With the add-on "12" the symbol without the indicator is 140 modules, 46.2 mm, wide. The
    // triangle starts at 46.2 + 0.3437 = 46.5437, and 7.62 + 0.3437 more reach 54.5074, the width
    // in the table of the first test.
    EXPECT_NEAR(x0, 140 * X + std::sqrt(3.0) / 2 * 0.396875, 1e-4);
    EXPECT_NEAR(m.captured(3).toDouble() - x0, 7.62, 1e-4);
    EXPECT_NEAR(x0 + 7.62 + std::sqrt(3.0) / 2 * 0.396875, isbn.MillimeterWidth(), 1e-4) << "ends at the edge";
    QString upright, turned;
    // Sorts the texts by direction and joins them in drawing order, so endsWith below asks for the
    // last upright text.
    for (const auto& t : OCRTexts(body)) (t.angle == 90 ? turned : upright) += t.text;
    EXPECT_EQ(turned, QStringLiteral("EAN"));
    EXPECT_TRUE(upright.endsWith(QLatin1Char('S')));
    EXPECT_FALSE(upright.contains(QLatin1Char('>')));

    // The legend's room stays when it is not drawn; the bars still read.
    const double height = isbn.MillimeterHeight();
    isbn.StrippableIndicatorLiteral = false;
    isbn.Strippable = false;
    // Height is compared exactly: switching the legend off may change what is drawn but not the
    // layout.
    EXPECT_EQ(isbn.MillimeterHeight(), height);
    QString all;
    for (const auto& t : OCRTexts(Body(isbn))) all += t.text;
    EXPECT_FALSE(all.contains(QStringLiteral("EAN")) || all.endsWith(QLatin1Char('S')));
    EXPECT_EQ(TestSupport::DecodeOne(PictureAt(isbn, 300)).text, QStringLiteral("9780306406157 12"));

    // With the shortest bars the legend's room makes the symbol taller, and
    // every bar grows up to the top.
    isbn.SetTransparent(true);
    isbn.SetBarHeight(20 * X);
    const double tall = isbn.MillimeterHeight();
    const auto bars = Rectangles(Body(isbn));
    const double lowest = Lowest(bars);
    for (const QRectF& r : bars) {
        if (r.x() < 106 * X) {
            EXPECT_NEAR(r.y() + r.height(), tall, 1e-4);
        }
    }
    // The bar height asked for is 20 modules, 6.6 mm; the guard bars must come out more than 1 mm
    // higher than that.
    EXPECT_GT(BarsFrom(bars, lowest).front().height(), 20 * X + 1);

    // Without the indicator and without digits, ">" alone; the digit band stays.
    isbn.StrippableIndicator = false;
    isbn.SetBarHeight(0);
    const double withDigits = isbn.MillimeterHeight();
    isbn.SetHumanReadable(false);
    QString drawn;
    for (const auto& t : OCRTexts(Body(isbn))) drawn += t.text;
    EXPECT_EQ(drawn, QStringLiteral(">"));
    // Hiding the digits must not change the height, so a symbol keeps its place in a layout either
    // way.
    EXPECT_EQ(isbn.MillimeterHeight(), withDigits);
}

TEST_F(BookLayout, WidthAdjustmentMovesEveryBarAndNothingElse)
{
    const struct {
        std::int64_t adjustment, dpi;
        double gain, shift;
    } cases[] = {{3, 300, 0.254, -25.4 / 300}, {-3, 300, -0.254, 25.4 / 300}, {1, 300, 25.4 / 300, 0}, {5, 0, 0, 0}};
    for (const auto& c : cases) {
        ZephralISBN isbn;
        isbn.SetValue(QStringLiteral("9780306406157"));
        isbn.SetAddOn(QStringLiteral("12"));
        ZephralISMN ismn;
        ismn.SetValue(QStringLiteral("23067118"));
        ZephralISSN issn;
        issn.SetValue(QStringLiteral("1234567"));
        issn.SetIssue(QStringLiteral("52495"));
        for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
            e->SetTransparent(true);
            e->SetDPI(c.dpi);
            // Taken after the resolution is set and before the adjustment, so the adjustment is
            // the only difference between the two bodies.
            const QByteArray plainBody = Body(*e);
            const auto plain = Rectangles(plainBody);
            e->SetWidthAdjustment(c.adjustment);
            const QByteArray adjustedBody = Body(*e);
            const auto adjusted = Rectangles(adjustedBody);
            ASSERT_EQ(plain.size(), adjusted.size());
            for (std::size_t i = 0; i < plain.size(); ++i) {
                EXPECT_NEAR(adjusted[i].width() - plain[i].width(), c.gain, 2e-4);
                EXPECT_NEAR(adjusted[i].x() - plain[i].x(), c.shift, 2e-4);
            }
            const auto before = OCRTexts(plainBody), after = OCRTexts(adjustedBody);
            ASSERT_EQ(before.size(), after.size());
            for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].x, after[i].x) << "texts stay";
        }
    }
}

TEST_F(BookLayout, NothingIsDrawnForARefusedRequest)
{
    ZephralISBN isbn;
    ZephralISMN ismn;
    ZephralISSN issn;
    for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
        // No value has been set yet, so each way of drawing returns null or an empty text, while
        // width and height stay positive.
        EXPECT_EQ(e->Render(RenderSurface::PostScriptText), nullptr);
        EXPECT_EQ(e->GeneratePicture(), nullptr);
        EXPECT_TRUE(e->GeneratePostScript().isEmpty());
        EXPECT_GT(e->MillimeterWidth(), 0) << "the size still answers";
        EXPECT_GT(e->MillimeterHeight(), 0);
    }
    // These values come without their check digits, 12, 8 and 7 digits long, and are accepted so.
    // The refusals that follow are therefore due to the surface or the resolution and not to the
    // value.
    isbn.SetValue(QStringLiteral("978030640615"));
    ismn.SetValue(QStringLiteral("23067118"));
    issn.SetValue(QStringLiteral("1234567"));
    for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
        EXPECT_EQ(e->Render(3), nullptr);
        e->SetDPI(0);
        // A raster cannot be sized at 0 dpi and is refused, while the PostScript document,
        // measured in lengths, is still written to its end.
        EXPECT_EQ(e->Render(RenderSurface::Raster), nullptr);
        const QByteArray document = e->GeneratePostScript();
        EXPECT_TRUE(document.endsWith("showpage\n%%EOF\n"));
    }
}

} // namespace
