// The coupons' GS1-128 text line, read off the pictures: whatever the element
// strings, their text stays whole inside the picture and apart from the bars,
// and both parts still read.
#include "LinearPictures.h"
#include "gs1/ApplicationIdentifierMetadata.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralEAN13PlusGS1128.h"
#include "symbologies/code128/ZephralUPCAPlusGS1128.h"
#include "symbologies/common/LinearLimits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

using Elements = GS1128CouponBase::Elements;

// GS1's character set 82, that of the alphanumeric AIs.
const QString Set82 =
    QStringLiteral("!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");

// Every AI the coupon takes: those of two to four digits it does not refuse as
// no AI of its own.
QStringList CouponAIs()
{
    QStringList ais;
    for (int digits = 2; digits <= 4; ++digits) {
        const int count = static_cast<int>(std::pow(10, digits));
        for (int n = 0; n < count; ++n) {
            const QString ai = QString::number(n).rightJustified(digits, QLatin1Char('0'));
            const auto fault = GS1128CouponBase::CouponElementFault(ai, QString());
            if (!fault || !fault->applicationIdentifier) ais << ai;
        }
    }
    return ais;
}

struct Field {
    QString ai;
    qsizetype shortest = 0, longest = 0;
    bool numeric = true;
};

Field FieldOf(const QString& ai)
{
    if (const qsizetype digits = GS1128CouponBase::OfferCodeDigits(ai)) return {ai, digits, digits, true};
    return {ai, std::max<qsizetype>(1, Zephral::ApplicationIdentifierMetadata::DataMinimumLength(ai)),
            Zephral::ApplicationIdentifierMetadata::DataMaximumLength(ai),
            Zephral::ApplicationIdentifierMetadata::DataMustBeNumeric(ai)};
}

// A data field of the length from the characters, drawn at random.
QString DataOf(std::mt19937& random, const QString& characters, qsizetype length)
{
    QString data;
    std::uniform_int_distribution<qsizetype> pick(0, characters.size() - 1);
    for (qsizetype i = 0; i < length; ++i) data += characters[pick(random)];
    return data;
}

// A case: the coupon's value, its element strings and how it is drawn.
struct Case {
    bool ean = false;
    Elements elements;
    std::int64_t dpi = 300;
    double x = 0.33;
    double textSize = 0; // 0: automatic
    bool indicator = false;
    QString Name() const
    {
        QString text;
        for (const auto& e : elements) text += e->DisplayText() + QLatin1Char(' ');
        return QStringLiteral("%1 %2 dpi X %3 size %4%5: %6")
            .arg(ean ? QStringLiteral("EAN-13") : QStringLiteral("UPC-A"))
            .arg(dpi)
            .arg(x)
            .arg(textSize)
            .arg(indicator ? QStringLiteral(" indicator") : QString(), text);
    }
};

std::unique_ptr<GS1128CouponBase> CouponOf(const Case& c)
{
    std::unique_ptr<GS1128CouponBase> coupon;
    if (c.ean) {
        auto ean = std::make_unique<ZephralEAN13PlusGS1128>();
        ean->SetEANValue(QStringLiteral("4006381333931"));
        coupon = std::move(ean);
    } else {
        auto upc = std::make_unique<ZephralUPCAPlusGS1128>();
        upc->SetUPCValue(QStringLiteral("036000291452"));
        coupon = std::move(upc);
    }
    coupon->SetXDimension(c.x);
    if (c.textSize > 0) {
        coupon->SetTextSizeAutomatic(false);
        coupon->SetTextSize(c.textSize);
    }
    coupon->LightMarginIndicator = c.indicator;
    coupon->SetGS1128Value(c.elements);
    coupon->SetDPI(c.dpi);
    return coupon;
}

// The element lists: each of the coupon's AIs at its shortest and longest data
// (within what the part carries), of digits and, where the AI takes them, of
// the widest characters and of those with the deepest ink; display texts
// spaced out; random lists of several elements.
std::vector<Elements> ElementLists(std::mt19937& random)
{
    const QString digits = QStringLiteral("0123456789");
    const QString widest = QStringLiteral("WMm%&");
    const QString deepest = QStringLiteral("_gjpqy;,Q");
    std::vector<Elements> lists;
    const auto element = [](const QString& ai, const QString& data, const QString& display = {}) {
        return std::make_shared<GS1ElementString>(ai, data, display);
    };
    std::vector<Field> fields;
    for (const QString& ai : CouponAIs()) fields.push_back(FieldOf(ai));
    for (const Field& f : fields) {
        const qsizetype longest = std::min<qsizetype>(f.longest, LinearLimits::GS1128DataCharacters - f.ai.size());
        for (const qsizetype length : {f.shortest, longest}) {
            lists.push_back({element(f.ai, DataOf(random, digits, length))});
            if (f.numeric) continue;
            lists.push_back({element(f.ai, DataOf(random, QStringLiteral("W%"), length))});
            lists.push_back({element(f.ai, DataOf(random, deepest, length))});
            lists.push_back({element(f.ai, DataOf(random, Set82, length))});
        }
    }
    // Spaces between every character, a display text the element keeps.
    for (const Field& f : fields) {
        const QString data = DataOf(random, f.numeric ? digits : widest, std::min<qsizetype>(f.longest, 20));
        QString spaced;
        for (const QChar ch : QStringLiteral("(") + f.ai + QStringLiteral(")") + data) {
            spaced += ch + QStringLiteral(" ");
        }
        lists.push_back({element(f.ai, data, spaced.trimmed())});
    }
    std::uniform_int_distribution<std::size_t> pickField(0, fields.size() - 1);
    for (int n = 0; n < 24; ++n) {
        Elements list;
        qsizetype carried = 0;
        const int count = 1 + n % 4;
        for (int i = 0; i < count; ++i) {
            const Field& f = fields[pickField(random)];
            const qsizetype room =
                std::min<qsizetype>(f.longest, LinearLimits::GS1128DataCharacters - carried - f.ai.size());
            if (room < f.shortest) break;
            std::uniform_int_distribution<qsizetype> length(f.shortest, room);
            const QString characters = f.numeric ? digits : (n % 2 ? widest + deepest : Set82);
            list.push_back(element(f.ai, DataOf(random, characters, length(random))));
            carried += f.ai.size() + list.back()->DataField().size();
        }
        if (!list.empty()) lists.push_back(list);
    }
    return lists;
}

const Elements& LongCouponCode()
{
    static const Elements elements{std::make_shared<GS1ElementString>(
        QStringLiteral("8110"), QStringLiteral("106141416543213500110000310123196000"), QString())};
    return elements;
}

std::vector<Case> Cases()
{
    std::mt19937 random(20270104);
    const std::int64_t resolutions[] = {72, 150, 300, 600, 1200, 97, 203, 457};
    const double xs[] = {0.264, 0.33, 0.4, 0.5, 0.66};
    std::vector<Case> cases;
    std::vector<Elements> lists = ElementLists(random);
    lists.push_back(LongCouponCode());
    for (const Elements& list : lists) {
        for (const bool ean : {false, true}) {
            Case c;
            c.ean = ean;
            c.elements = list;
            // Every list at 300 DPI and X = 0.33 mm, and again at another
            // resolution and X-dimension, at times at a text size of its own
            // or with the indicator.
            cases.push_back(c);
            c.dpi = resolutions[random() % std::size(resolutions)];
            c.x = xs[random() % std::size(xs)];
            c.textSize = random() % 3 == 0 ? 11 : 0;
            c.indicator = random() % 3 == 0;
            cases.push_back(c);
        }
    }
    // A long coupon code at every resolution, with and without the indicator.
    for (const std::int64_t dpi : resolutions) {
        for (const bool ean : {false, true}) {
            Case c;
            c.ean = ean;
            c.elements = LongCouponCode();
            c.dpi = dpi;
            c.indicator = dpi % 2 == 1;
            cases.push_back(c);
        }
    }
    return cases;
}

// Dark ink; transparent pixels are blank.
bool Ink(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) >= 128 && qGray(pixel) < 128;
}

// Where the parts stand, found on the picture's top row, which only bars
// reach: the left part's last bar ends at gapStart, the GS1-128 part spans
// couponStart to couponEnd; its bars end at row barBottom.
struct Layout {
    int gapStart = -1, couponStart = -1, couponEnd = -1, barBottom = -1;
};

Layout LayoutOf(const QImage& image, double pixelsPerModule)
{
    Layout layout;
    const int width = image.width();
    int x = 0;
    while (x < width && !Ink(image, x, 0)) ++x;
    // No blank run in the left part is half as wide as the 10-module gap.
    for (int start = x; x < width; ++x) {
        if (!Ink(image, x, 0)) continue;
        if (x - start > 6 * pixelsPerModule) {
            layout.gapStart = start;
            layout.couponStart = x;
            break;
        }
        start = x + 1;
    }
    for (int last = width - 1; last >= 0; --last) {
        if (Ink(image, last, 0)) {
            layout.couponEnd = last + 1;
            break;
        }
    }
    if (layout.couponStart >= 0) {
        int y = 0;
        while (y + 1 < image.height() && Ink(image, layout.couponStart, y + 1)) ++y;
        layout.barBottom = y;
    }
    return layout;
}

// Whether column x holds ink in rows first to last.
bool ColumnInk(const QImage& image, int x, int first, int last)
{
    for (int y = first; y <= last; ++y) {
        if (Ink(image, x, y)) return true;
    }
    return false;
}

// Each of the picture's marks apart, as the pixels show them: the text under
// the GS1-128 part clear of its bars, of the left part's guard, of the UPC-A
// check digit and of the indicator, and a blank column at each edge that has
// a light margin. Empty when all hold, else what does not.
std::string MarksApart(const Case& c, const QImage& image)
{
    const double pixelsPerModule = c.x / 25.4 * static_cast<double>(c.dpi);
    const Layout at = LayoutOf(image, pixelsPerModule);
    if (at.couponStart < 0 || at.barBottom < 0) return "no gap between the parts found";
    const int width = image.width(), bottom = image.height() - 1;
    const int band = at.barBottom + 1; // the first row under the GS1-128 part's bars
    if (band > bottom) return "no text band";
    // The one module between the bars and the text is a row of its own
    // where a module is a pixel or more (below, the bars' own spaces fade).
    for (int x = at.couponStart; x < width && pixelsPerModule >= 1; ++x) {
        if (Ink(image, x, band)) return "ink right under the GS1-128 bars at column " + std::to_string(x);
    }
    if (ColumnInk(image, at.gapStart, band, bottom)) {
        return "text touches the left part's guard (column " + std::to_string(at.gapStart) + ")";
    }
    if (!c.ean) {
        // The check digit stands in the gap, apart from the text.
        int x = at.gapStart;
        while (x < at.couponStart && !ColumnInk(image, x, band, bottom)) ++x;
        while (x < width && ColumnInk(image, x, band, bottom)) ++x;
        if (x >= at.couponStart) return "the check digit runs into the text up to column " + std::to_string(x);
    }
    if (c.indicator) {
        int x = width - 1;
        while (x >= 0 && !ColumnInk(image, x, band, bottom)) --x;
        while (x >= 0 && ColumnInk(image, x, band, bottom)) --x;
        if (x < at.couponEnd - 1) return "the indicator runs into the text down to column " + std::to_string(x);
    } else if (ColumnInk(image, width - 1, 0, bottom)) {
        return "ink in the last column";
    }
    if (c.ean && ColumnInk(image, 0, 0, bottom)) return "ink in the first column";
    return {};
}

// The GS1-128 part's data as a reader gives it: FNC1 (GS) after every element
// but the last.
QString CarriedText(const Elements& elements)
{
    QString text;
    for (const auto& e : elements) {
        if (!text.isEmpty()) text += QChar(29);
        text += e->ApplicationIdentifier() + e->DataField();
    }
    return text;
}

// Both parts read, each from its side of the gap, where a module is two
// pixels or more (narrower ones the reader does not always take).
std::string PartsRead(const Case& c, const QImage& image)
{
    const double pixelsPerModule = c.x / 25.4 * static_cast<double>(c.dpi);
    if (pixelsPerModule < 2) return {};
    const Layout at = LayoutOf(image, pixelsPerModule);
    const int split = (at.gapStart + at.couponStart) / 2;
    // A strip of rows through the bars reads as the whole does, and sooner.
    const int rows = std::min(at.barBottom / 2, 48), top = (at.barBottom - rows) / 2;
    const TestSupport::Decoded left = TestSupport::DecodeOne(image.copy(0, top, split, rows), false);
    const QString value = c.ean ? QStringLiteral("4006381333931") : QStringLiteral("036000291452");
    if (!left.valid || left.text != value) return "left part read \"" + left.text.toStdString() + "\"";
    const LinearPictures::Reading right =
        LinearPictures::ReadWithIdentifier(image.copy(split, top, image.width() - split, rows));
    if (!right.valid || right.symbologyIdentifier != QStringLiteral("]C1") || right.text != CarriedText(c.elements)) {
        return "GS1-128 part read " + right.symbologyIdentifier.toStdString() + " \"" + right.text.toStdString() + "\"";
    }
    return {};
}

} // namespace

TEST(CouponTextFit, EveryElementListsTextStaysInThePictureApartFromTheBarsAndBothPartsRead)
{
    const std::vector<Case> cases = Cases();
    int failed = 0;
    for (const Case& c : cases) {
        const auto coupon = CouponOf(c);
        const auto picture = coupon->GeneratePicture();
        ASSERT_TRUE(picture) << c.Name().toStdString();
        const QImage image = picture->Image();
        std::string fault = MarksApart(c, image);
        if (fault.empty()) fault = PartsRead(c, image);
        if (!fault.empty()) {
            ++failed;
            ADD_FAILURE() << c.Name().toStdString() << ": " << fault;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << cases.size();
}

// Ghostscript's rendering of the PostScript, with room around the drawing,
// shows ink that the picture's edges would cut.
TEST(CouponTextFit, EveryElementListsPostScriptInkStaysInsideTheDrawing)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    constexpr int Margin = 6, Dpi = 150;
    std::vector<Case> drawn;
    QStringList paths;
    std::vector<std::pair<double, double>> sizes;
    for (const Case& c : Cases()) {
        if (c.dpi != 300 || c.x != 0.33) continue;
        const auto coupon = CouponOf(c);
        const QByteArray body = coupon->GeneratePostScript();
        ASSERT_FALSE(body.isEmpty()) << c.Name().toStdString();
        const QString path = folder.filePath(QStringLiteral("coupon-%1.eps").arg(paths.size()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const double w = coupon->MillimeterWidth(), h = coupon->MillimeterHeight();
        file.write(TestSupport::EpsDocument(body, w, h, {Margin, false}));
        file.close();
        drawn.push_back(c);
        paths << path;
        sizes.emplace_back(w, h);
    }
    const std::vector<QImage> pictures = TestSupport::GhostscriptPictures(paths, Dpi);
    ASSERT_EQ(pictures.size(), drawn.size());
    int failed = 0;
    for (std::size_t n = 0; n < drawn.size(); ++n) {
        const QImage& image = pictures[n];
        // The drawing's box in pixels, widened by one for the rendering's own rounding.
        const double pixelsPerPoint = Dpi / 72.0;
        const int left = static_cast<int>(std::floor(Margin * pixelsPerPoint)) - 1;
        const int right = static_cast<int>(std::ceil((Margin + sizes[n].first * 72 / 25.4) * pixelsPerPoint)) + 1;
        const int bottom = image.height() - left;
        const int top = bottom - static_cast<int>(std::ceil(sizes[n].second * 72 / 25.4 * pixelsPerPoint)) - 2;
        std::string outside;
        for (int y = 0; y < image.height() && outside.empty(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((x < left || x >= right || y < top || y >= bottom) && Ink(image, x, y)) {
                    outside = "ink outside the drawing at " + std::to_string(x) + ", " + std::to_string(y);
                    break;
                }
            }
        }
        if (!outside.empty()) {
            ++failed;
            ADD_FAILURE() << drawn[n].Name().toStdString() << ": " << outside;
        }
    }
    EXPECT_EQ(failed, 0) << "of " << drawn.size();
}
