// Human-readable text, indicators and marks: what is drawn, in which face, and
// where its ink lands on the picture.
#include "EANUPCTestSupport.h"

#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/eanupc/ZephralEAN8.h"
#include "symbologies/eanupc/ZephralUPCA.h"
#include "symbologies/eanupc/ZephralUPCE.h"

#include <QRegularExpression>
#include <cmath>

namespace {

using namespace EANUPCTest;
using Text = Fixture;

// One line of text as drawn: the origin in mm with y pointing up, and the angle in degrees, 0 when
// the line has no rotation.
struct DrawnText {
    double x, y, angle;
    QString text;
};

// The OCR texts of a body: origin, angle and the characters of their glyphs.
std::vector<DrawnText> OCRTexts(const QByteArray& body)
{
    // A glyph name is A or B and the character code in two hex digits: B34 is code 0x34, the digit
    // 4.
    static const QRegularExpression glyph(QStringLiteral("^[AB]([0-9A-F]{2})$"));
    std::vector<DrawnText> out;
    for (const QByteArray& line : body.split('\n')) {
        const QList<QByteArray> t = line.split(' ');
        // A text line reads "x y t sx sy sc", then optionally "angle r", then the glyphs. The size
        // check comes first because t[7] is read below. Text set in an ordinary font has no such
        // glyph names and is not reported.
        if (t.size() < 8 || t[2] != "t" || t[5] != "sc") continue;
        DrawnText d{t[0].toDouble(), t[1].toDouble(), t[7] == "r" ? t[6].toDouble() : 0, QString()};
        for (const QByteArray& token : t) {
            const auto m = glyph.match(QString::fromLatin1(token));
            if (m.hasMatch()) d.text += QChar(m.captured(1).toInt(nullptr, 16));
        }
        if (!d.text.isEmpty()) out.push_back(d);
    }
    return out;
}

// Keeps the drawing order, so the expected strings below also fix the order in which the encoders
// draw their texts.
QString JoinedText(const std::vector<DrawnText>& texts)
{
    QString all;
    for (const auto& t : texts) all += t.text;
    return all;
}

// The alpha test is needed because a fully transparent pixel may hold black and would otherwise
// count as ink. The high grey limit lets softened glyph edges count as well.
bool Dark(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qGray(pixel) < 200;
}

// Columns of the first and last dark pixel in a band of columns (or all).
std::pair<int, int> InkColumns(const QImage& image, int from = 0, int to = -1)
{
    // A negative end means the last column of the image. When the band holds no ink, both results
    // stay -1.
    if (to < 0) to = image.width() - 1;
    int first = -1, last = -1;
    for (int x = from; x <= to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (Dark(image.pixel(x, y))) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Row of the last dark pixel in a column.
int InkRowIn(const QImage& image, int column)
{
    // Rows count downwards, so the result is the lowest ink in the column, or -1 without ink. The
    // column must lie inside the image, so a -1 from InkColumns must not be passed on.
    int row = -1;
    for (int y = 0; y < image.height(); ++y) {
        if (Dark(image.pixel(column, y))) row = y;
    }
    return row;
}

// Pixels per millimetre at 600 DPI, about 23.6. It fits only pictures taken at that resolution; a
// module of 0.33 mm is then about 7.8 pixels.
constexpr double Ppm = 600 / 25.4;
// Ink edges found on the picture agree with the measured ones to a fifth of a
// module at 600 DPI.
constexpr double InkTolerance = 2.5;

// Checks the texts in the PostScript body first and then where their ink lands in the picture.
// Adding an add-on moves the indicator from the bottom of the symbol to the top, behind the add-on
// digits.
TEST_F(Text, EAN13DigitsAndIndicatorInkAtTheirEdges)
{
    ZephralEAN13 ean;
    ean.SetValue(QStringLiteral("4006381333931"));
    ean.LightMarginIndicator = true;
    EXPECT_EQ(JoinedText(OCRTexts(Body(ean))), QStringLiteral("4006381333931>"));
    const QImage plain = PictureAt(ean, 600);
    const auto [first, last] = InkColumns(plain);
    EXPECT_NEAR(first, 2 * 0.33 * Ppm, InkTolerance) << "the leading digit's ink begins 2 modules in";
    // Columns count from 0, so ink touching the right edge ends at the width in pixels less one.
    EXPECT_NEAR(last, ean.MillimeterWidth() * Ppm - 1, InkTolerance) << "the indicator's ink ends at the right edge";
    EXPECT_GT(InkRowIn(plain, last), plain.height() * 2 / 3) << "beside the digits at the bottom";

    ean.SetAddOn(QStringLiteral("12"));
    EXPECT_EQ(JoinedText(OCRTexts(Body(ean))), QStringLiteral("400638133393112>"));
    const QImage withAddOn = PictureAt(ean, 600);
    const int right = InkColumns(withAddOn).second;
    EXPECT_NEAR(right, ean.MillimeterWidth() * Ppm - 1, InkTolerance);
    EXPECT_LT(InkRowIn(withAddOn, right), withAddOn.height() / 3) << "level with the add-on digits at the top";

    // Without human-readable text only the indicator is drawn; the bars stay.
    const auto bars = Rectangles(Body(ean));
    ean.SetHumanReadable(false);
    EXPECT_EQ(JoinedText(OCRTexts(Body(ean))), QStringLiteral(">"));
    EXPECT_EQ(Rectangles(Body(ean)), bars);
    ean.LightMarginIndicator = false;
    EXPECT_TRUE(OCRTexts(Body(ean)).empty());
}

// Neither symbol has empty space outside its texts: the EAN-8 indicators and the outer UPC-E
// digits define the edges of the picture. Values are given without a check digit, so the text also
// shows the computed one.
TEST_F(Text, EAN8AndUPCEDigitsInTheirMargins)
{
    ZephralEAN8 ean8;
    ean8.SetValue(QStringLiteral("1234567"));
    ean8.LightMarginIndicators = true;
    EXPECT_EQ(JoinedText(OCRTexts(Body(ean8))), QStringLiteral("<12345670>"));
    const auto [first, last] = InkColumns(PictureAt(ean8, 600));
    EXPECT_NEAR(first, 0, InkTolerance);
    EXPECT_NEAR(last, ean8.MillimeterWidth() * Ppm - 1, InkTolerance);

    ZephralUPCE upce;
    upce.SetValue(QStringLiteral("123456"));
    EXPECT_EQ(JoinedText(OCRTexts(Body(upce))), QStringLiteral("01234565"));
    const auto [l, r] = InkColumns(PictureAt(upce, 600));
    EXPECT_NEAR(l, 0, InkTolerance) << "the number system digit touches the left edge";
    EXPECT_NEAR(r, upce.MillimeterWidth() * Ppm - 1, InkTolerance) << "the check digit touches the right edge";
}

TEST_F(Text, UPCASmallDigitsAndDisplayValue)
{
    const double X = 0.33;
    ZephralUPCA upc;
    upc.SetValue(QStringLiteral("036000291452"));
    EXPECT_EQ(JoinedText(OCRTexts(Body(upc))), QStringLiteral("036000291452"));
    const auto [first, last] = InkColumns(PictureAt(upc, 600));
    EXPECT_NEAR(first, 0, InkTolerance);
    // The width is 9 margin modules, 95 modules of bars and 9 more margin modules, 113 in all.
    EXPECT_NEAR(last, 113 * X * Ppm - 1, InkTolerance);

    upc.SetAddOn(QStringLiteral("12"));
    const QImage withAddOn = PictureAt(upc, 600);
    // With an add-on the last ink of the whole picture belongs to the add-on, so the search is
    // limited to the right margin. The bars end at module 9 + 95 = 104; starting at 105 skips the
    // last guard bar, and the digit is expected at 104 + 2 = 106.
    const int lastDigit = InkColumns(withAddOn, static_cast<int>(105 * X * Ppm), static_cast<int>(113 * X * Ppm)).first;
    EXPECT_NEAR(lastDigit, 106 * X * Ppm, InkTolerance) << "the last digit begins 2 modules after the guard";

    // Display mode: the small digits and the display text; the plain digits are not printed.
    ZephralUPCA ndc;
    ndc.SetTransparent(true);
    ndc.SetValue(QStringLiteral("31234567890"));
    // Set after the value, because storing a valid value clears the display text.
    ndc.SetDisplayValue(QStringLiteral("3 12345-6789 0"));
    // 3+2+4+6+8+0 = 23, 3 x 23 + 1+3+5+7+9 = 94: check digit 6.
    EXPECT_EQ(JoinedText(OCRTexts(Body(ndc))), QStringLiteral("312345678906")) << "shown only under the guard bars";
    ndc.TextUnderGuardBars = true;
    const auto texts = OCRTexts(Body(ndc));
    // Three separate texts: the first digit, the middle part with its hyphen, and the last digit.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("3"));
    EXPECT_EQ(QString(texts[1].text).remove(QLatin1Char(0x20)), QStringLiteral("12345-6789"));
    EXPECT_EQ(texts[2].text, QStringLiteral("0"));
    // The middle text is measured with a space on both sides, as the encoder centres it with them.
    // The centre is half of 113 modules, 56.5.
    const double w = PictureFunctions::StringWidthAsMeasurement(QStringLiteral(" 12345-6789 "), ndc.TextFont(), 9, 600);
    EXPECT_NEAR(texts[1].x, 56.5 * X - w / 2, 1e-4) << "centred on the symbol";
    // The text band sits on the lower edge, the guard bars end one module above it.
    const auto bars = Rectangles(Body(ndc));
    const double t = PictureFunctions::TextHeightMeasurement(QStringLiteral("0123456789>"), ndc.TextFont(), 9, 600);
    double lowest = 1e9;
    for (const QRectF& r : bars) lowest = std::min(lowest, r.y());
    EXPECT_NEAR(lowest, t + X, 1e-4);
    // The display text must not affect the bars, which still carry the full value with its check
    // digit.
    EXPECT_EQ(TestSupport::DecodeOne(PictureAt(ndc, 300)).text, QStringLiteral("312345678906"));
}

TEST_F(Text, NationalDrugCodeMark)
{
    const double X = 0.33;
    ZephralUPCA upc;
    upc.SetValue(QStringLiteral("312345678901"));
    upc.NDC = true;
    // The built-in faces get a drawn N, exactly 4 modules wide, above the first digit.
    static const QRegularExpression polygon(QStringLiteral("^n (\\S+ \\S+ m(?: \\S+ \\S+ l){9}) c f$"),
                                            QRegularExpression::MultilineOption);
    const QString body = QString::fromLatin1(Body(upc));
    const auto m = polygon.match(body);
    ASSERT_TRUE(m.hasMatch());
    // Splits at the m and l operators and at plain spaces. The final "l" has no space behind it,
    // hence the optional one. Ten corners, one from m and nine from l, leave 20 numbers with x at
    // even and y at odd positions.
    const QStringList numbers =
        m.captured(1).split(QRegularExpression(QStringLiteral(" [ml] ?| ")), Qt::SkipEmptyParts);
    ASSERT_EQ(numbers.size(), 20);
    double minX = 1e9, maxX = -1e9, minY = 1e9;
    for (int i = 0; i < 20; i += 2) {
        minX = std::min(minX, numbers[i].toDouble());
        maxX = std::max(maxX, numbers[i].toDouble());
        minY = std::min(minY, numbers[i + 1].toDouble());
    }
    EXPECT_NEAR(minX, 0, 1e-5);
    EXPECT_NEAR(maxX, 4 * X, 1e-5);
    const auto texts = OCRTexts(Body(upc));
    ASSERT_FALSE(texts.empty());
    // y points up, so the lowest corner of the N must have a larger y than the digit's origin.
    EXPECT_GT(minY, texts.front().y) << "above the first small digit";

    // With the human-readable text off the mark stays.
    upc.SetHumanReadable(false);
    EXPECT_TRUE(polygon.match(QString::fromLatin1(Body(upc))).hasMatch());

    // A chosen font shows the letter N in that font.
    const auto faces = ZephralFont::Fonts();
    ZephralFont::Ptr chosen;
    // Any face whose PostScript name starts with DejaVuSans will do; if several match, the last
    // one is used.
    for (const auto& f : faces) {
        if (!f->IsOCRA() && !f->IsOCRB() && f->PostScriptName().startsWith(QLatin1String("DejaVuSans"))) chosen = f;
    }
    ASSERT_TRUE(chosen) << "the DejaVu faces are installed by the set-up";
    upc.SetHumanReadable(true);
    upc.SetTextFontAutomaticOption(0);
    upc.SetTextFont(chosen);
    const QByteArray chosenBody = Body(upc);
    // In an ordinary font the mark is real text, so the drawn outline must be gone and the body
    // must select the font and show an N.
    EXPECT_FALSE(polygon.match(QString::fromLatin1(chosenBody)).hasMatch());
    EXPECT_TRUE(chosenBody.contains("/" + chosen->PostScriptName().toLatin1() + " findfont"));
    EXPECT_TRUE(chosenBody.contains("(N) s")) << chosenBody.toStdString();
}

// Runs without an add-on and with both add-on lengths, since the triangle's place depends on what
// stands to its left. All positions are read from its stroked outline in the PostScript body.
TEST_F(Text, StrippableIndicatorAndItsWord)
{
    const double X = 0.33, line = 0.396875;
    // modules is where the triangle's outline starts, 7 modules after the last bar. The main bars
    // end at 104, so without an add-on this is 111. Two add-on digits take 20 modules: 104 + 9 +
    // 20 + 7 = 140. Five take 47: 104 + 10 + 47 + 7 = 168.
    const struct {
        const char* addOn;
        double spacing, modules;
    } cases[] = {{"", 9, 111}, {"12", 9, 140}, {"52495", 10, 168}};
    for (const auto& c : cases) {
        ZephralUPCA upc;
        upc.SetValue(QStringLiteral("036000291452"));
        upc.SetAddOn(QString::fromLatin1(c.addOn));
        upc.SetAddOnSpacing(c.spacing);
        upc.StrippableIndicator = true;
        upc.Strippable = true;
        upc.LightMarginIndicator = true;
        const QByteArray body = Body(upc);
        static const QRegularExpression triangle(
            QStringLiteral("^n (\\S+) (\\S+) m (\\S+) \\S+ l (\\S+) (\\S+) l c stroke$"),
            QRegularExpression::MultilineOption);
        const auto m = triangle.match(QString::fromLatin1(body));
        ASSERT_TRUE(m.hasMatch()) << c.addOn;
        const double x0 = m.captured(1).toDouble();
        // The path lies inside the visible outline. At a 60 degree corner the tip of the stroke
        // reaches one line width past the path's corner, at 30 degrees to the base, which is
        // sqrt(3)/2 line widths horizontally, about 0.34 mm.
        EXPECT_NEAR(x0, c.modules * X + std::sqrt(3.0) / 2 * line, 1e-4) << "the outline's corner at the start";
        EXPECT_NEAR(m.captured(3).toDouble() - x0, 7.62, 1e-4);
        // The triangle is equilateral, so its height is sqrt(3)/2 of the 7.62 mm side, about 6.6
        // mm.
        EXPECT_NEAR(m.captured(5).toDouble() - m.captured(2).toDouble(), std::sqrt(3.0) / 2 * 7.62, 1e-4);
        if (QByteArray(c.addOn) == "12") {
            EXPECT_NEAR(x0 + 7.62 + std::sqrt(3.0) / 2 * line, upc.MillimeterWidth(), 1e-4) << "ends at the edge";
        }
        // Its base is the lower end of the normal bars.
        double normalBottom = -1;
        // Guard bars reach further down, so the highest lower edge among the rectangles belongs to
        // the normal bars.
        for (const QRectF& r : Rectangles(body)) normalBottom = std::max(normalBottom, r.y());
        EXPECT_NEAR(m.captured(2).toDouble(), normalBottom, 1e-4);
        EXPECT_TRUE(body.contains("0.396875 setlinewidth") || body.contains(".396875 setlinewidth"));

        const auto texts = OCRTexts(body);
        QString upright, turned;
        // The word beside the triangle is turned by 90 degrees, which separates it from the
        // upright digits and the S.
        for (const auto& t : texts) (t.angle == 90 ? turned : upright) += t.text;
        EXPECT_EQ(turned, QStringLiteral("UPC"));
        EXPECT_TRUE(upright.endsWith(QLatin1Char('S'))) << "no light margin indicator with the triangle";
        EXPECT_FALSE(upright.contains(QLatin1Char('>')));

        upc.Strippable = false;
        upc.StrippableIndicatorLiteral = false;
        // Taken while the word is switched off and compared after switching it on, so hiding the
        // word must not change the symbol's height.
        const double height = upc.MillimeterHeight();
        QString left;
        for (const auto& t : OCRTexts(Body(upc))) left += t.text;
        EXPECT_FALSE(left.contains(QLatin1Char('S')) || left.contains(QStringLiteral("UPC"))) << left.toStdString();
        upc.StrippableIndicatorLiteral = true;
        EXPECT_EQ(upc.MillimeterHeight(), height) << "the word's room stays";
        // The reader appends the add-on to the text, so only the twelve digits of the main symbol
        // are compared.
        EXPECT_EQ(TestSupport::DecodeOne(PictureAt(upc, 300)).text.left(12), QStringLiteral("036000291452"));
    }

    // The light margin indicator needs an add-on.
    ZephralUPCA plain;
    plain.SetValue(QStringLiteral("036000291452"));
    plain.LightMarginIndicator = true;
    EXPECT_FALSE(JoinedText(OCRTexts(Body(plain))).contains(QLatin1Char('>')));
    plain.SetAddOn(QStringLiteral("05"));
    EXPECT_TRUE(JoinedText(OCRTexts(Body(plain))).endsWith(QLatin1Char('>')));
    const QImage picture = PictureAt(plain, 600);
    EXPECT_NEAR(InkColumns(picture).second, plain.MillimeterWidth() * Ppm - 1, InkTolerance);
}

// An encoder whose text face is the stand-in for a missing OCR-B face, or none at all.
class StandIn : public ZephralEAN13 {
public:
    explicit StandIn(ZephralFont::Ptr face) : mFace(std::move(face)) {}
    // The encoder obtains its text face through this virtual method, so the override can put any
    // face, or none, in place of the chosen one.
    std::shared_ptr<ZephralFont> TextFont() const override { return mFace; }

private:
    ZephralFont::Ptr mFace;
};

// An ordinary face yields text shown through findfont, which OCRTexts does not see, hence the
// empty string. A null face must yield the complete OCR text and no font selection at all. In both
// cases the bars must still decode.
TEST_F(Text, MissingFacesNeverLeaveStaleText)
{
    ZephralFont::Ptr standIn;
    for (const auto& f : ZephralFont::Fonts()) {
        if (!f->IsOCRA() && !f->IsOCRB() && f->PostScriptName() == QLatin1String("DejaVuSans")) standIn = f;
    }
    ASSERT_TRUE(standIn) << "the DejaVu faces are installed by the set-up";
    const struct {
        ZephralFont::Ptr face;
        bool text;
    } cases[] = {{standIn, true}, {nullptr, false}};
    for (const auto& c : cases) {
        StandIn ean(c.face);
        ean.SetValue(QStringLiteral("4006381333931"));
        ean.SetAddOn(QStringLiteral("52495"));
        ean.LightMarginIndicator = true;
        const QByteArray body = Body(ean);
        // Without a face of its own the text is drawn in the default OCR face, never left out.
        EXPECT_EQ(JoinedText(OCRTexts(body)), c.face ? QString() : QStringLiteral("400638133393152495>"));
        EXPECT_EQ(body.contains("findfont"), c.text);
        EXPECT_EQ(body.contains("(4) s"), c.text);
        EXPECT_FALSE(body.contains("scalefont setfont") && !c.text);
        const auto read = TestSupport::DecodeOne(PictureAt(ean, 300));
        EXPECT_EQ(read.text, QStringLiteral("4006381333931 52495"));
    }
}

// Covers two different reasons for no output: first no valid value, then a valid value with an
// unsupported surface or a DPI of 0.
TEST_F(Text, NothingIsDrawnWithoutAValue)
{
    ZephralEAN13 a;
    ZephralEAN8 b;
    ZephralUPCA u;
    ZephralUPCE e;
    a.SetValue(QStringLiteral("12"));
    u.SetValue(QStringLiteral("0360002914X"));
    // An add-on alone is not enough to draw anything while the main value is missing.
    a.SetAddOn(QStringLiteral("12"));
    for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
        EXPECT_EQ(encoder->Render(RenderSurface::Raster), nullptr);
        EXPECT_EQ(encoder->Render(RenderSurface::PostScriptText), nullptr);
        EXPECT_EQ(encoder->GeneratePicture(), nullptr);
        EXPECT_TRUE(encoder->GeneratePostScript().isEmpty());
        EXPECT_GT(encoder->MillimeterWidth(), 0) << "the size still answers";
        EXPECT_GT(encoder->MillimeterHeight(), 0);
    }
    a.SetValue(QStringLiteral("4006381333931"));
    b.SetValue(QStringLiteral("1234567"));
    u.SetValue(QStringLiteral("03600029145"));
    e.SetValue(QStringLiteral("123456"));
    for (BarcodeBase* encoder : std::initializer_list<BarcodeBase*>{&a, &b, &u, &e}) {
        EXPECT_EQ(encoder->Render(3), nullptr);
        encoder->SetDPI(0);
        EXPECT_EQ(encoder->Render(RenderSurface::Raster), nullptr);
        EXPECT_EQ(encoder->GeneratePicture(), nullptr);
        // A DPI of 0 stops the raster output only. The PostScript document is still written in
        // full, from its prolog to the end marker.
        const QByteArray document = encoder->GeneratePostScript();
        EXPECT_TRUE(document.startsWith("%%BeginProlog"));
        EXPECT_TRUE(document.endsWith("showpage\n%%EOF\n"));
    }
}

} // namespace
