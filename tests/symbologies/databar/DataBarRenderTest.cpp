// Drawn DataBar symbols: read back by zxing-cpp from pictures and from
// Ghostscript renderings of the PostScript, compared module by module with
// libzint, and measured from the PostScript rectangles.
#include "DataBarTestUtil.h"
#include "engine/RenderSurface.h"
#include "engine/TextMeasurement.h"
#include "engine/ZephralColor.h"
#include "platform/Picture.h"
#include "support/EncoderOracles.h"
#include "support/Oracles.h"
#include "symbologies/databar/OmniEncoding.h"
#include "symbologies/databar/ZephralDataBarLimited.h"
#include "symbologies/databar/ZephralDataBarOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarStacked.h"
#include "symbologies/databar/ZephralDataBarStackedOmnidirectional.h"
#include "symbologies/databar/ZephralDataBarTruncated.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zint.h>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

using namespace DataBar;
using namespace DataBarTest;

namespace {

class DataBarRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadFonts(); }
};

enum class Kind { Omni, Truncated, Stacked, StackedOmni, Limited };

std::unique_ptr<DataBarEncoder> Make(Kind kind)
{
    switch (kind) {
    case Kind::Omni: return std::make_unique<ZephralDataBarOmnidirectional>();
    case Kind::Truncated: return std::make_unique<ZephralDataBarTruncated>();
    case Kind::Stacked: return std::make_unique<ZephralDataBarStacked>();
    case Kind::StackedOmni: return std::make_unique<ZephralDataBarStackedOmnidirectional>();
    case Kind::Limited: return std::make_unique<ZephralDataBarLimited>();
    }
    return nullptr;
}

const char* Name(Kind kind)
{
    const char* names[] = {"omnidirectional", "truncated", "stacked", "stacked omnidirectional", "limited"};
    return names[static_cast<int>(kind)];
}

// Module row (1 dark) sampled across a picture row at the centre of each of
// `modules` modules of `pixels` pixels, starting at pixel column left.
QString SampleRow(const QImage& image, int row, int left, int modules, int pixels)
{
    QString out;
    for (int m = 0; m < modules; ++m) {
        const QRgb c = image.pixel(left + m * pixels + pixels / 2, row);
        out += (qAlpha(c) > 128 && qGray(c) < 128) ? QLatin1Char('1') : QLatin1Char('0');
    }
    return out;
}

} // namespace

// Every symbol that zxing-cpp reads decodes to its 14 digits at 300 and 600 DPI,
// from the picture and from Ghostscript's rendering of the PostScript.
TEST_F(DataBarRender, DecodesFromPicturesAndPostScript)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QStringList bodies = RandomBodies(6, 31337);
    int n = 0;
    for (Kind kind : {Kind::Omni, Kind::Truncated, Kind::Stacked, Kind::StackedOmni}) {
        for (std::int64_t dpi : {300, 600}) {
            for (const QString& body : bodies) {
                auto e = Make(kind);
                e->SetValue(body);
                e->SetDPI(dpi);
                e->SetHumanReadable(n % 2 == 0);
                if (n % 3 == 0) e->SetXDimension(0.33);
                const auto picture = e->GeneratePicture();
                ASSERT_TRUE(picture) << Name(kind);
                const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(picture->Image(), 20));
                EXPECT_TRUE(read.valid) << Name(kind) << " " << dpi << " " << body.toStdString();
                EXPECT_EQ(read.text, WithCheckDigit(body)) << Name(kind) << " " << dpi;
                EXPECT_EQ(read.format, QStringLiteral("DataBar"));

                if (body == bodies.first()) {
                    const TestSupport::Decoded fromEps =
                        TestSupport::DecodeThroughGhostscript(*e, static_cast<int>(dpi), {}, EpsMargin);
                    EXPECT_TRUE(fromEps.valid) << Name(kind) << " EPS " << dpi;
                    EXPECT_EQ(fromEps.text, WithCheckDigit(body)) << Name(kind) << " EPS " << dpi;
                }
                ++n;
            }
        }
    }
}

// At 3 pixels a module every row of the picture is libzint's (the stacked
// separator row is the encoder's own rule).
TEST_F(DataBarRender, PictureModulesMatchLibzint)
{
    struct Case {
        Kind kind;
        int symbology;
        int modules;
    };
    const Case cases[] = {{Kind::Omni, BARCODE_DBAR_OMN, 96},
                          {Kind::Stacked, BARCODE_DBAR_STK, 50},
                          {Kind::StackedOmni, BARCODE_DBAR_OMNSTK, 50},
                          {Kind::Limited, BARCODE_DBAR_LTD, 74}};
    for (const Case& c : cases) {
        for (const QString& body : RandomBodies(10, 2718, c.kind == Kind::Limited ? 1 : 9)) {
            auto e = Make(c.kind);
            e->SetHumanReadable(false);
            e->SetDPI(300);
            e->SetValue(body);
            const auto picture = e->GeneratePicture();
            ASSERT_TRUE(picture);
            const QImage image = picture->Image();
            ASSERT_EQ(image.width(), 3 * c.modules);
            const QStringList zint = TestSupport::ZintModules(c.symbology, body.toLatin1());
            // Module rows from the top: height in modules of each zint row.
            std::vector<int> heights;
            if (c.kind == Kind::Stacked)
                heights = {5, 1, 7};
            else if (c.kind == Kind::StackedOmni)
                heights = {33, 1, 1, 1, 33};
            else
                heights = {image.height() / 3};
            ASSERT_EQ(static_cast<int>(heights.size()), zint.size());
            int top = 0;
            for (int r = 0; r < zint.size(); ++r) {
                const int centre = top * 3 + heights[r] * 3 / 2;
                const QString sampled = SampleRow(image, centre, 0, c.modules, 3);
                if (c.kind == Kind::Stacked && r == 1) {
                    const Widths two = OmniEncoding::TwoRowElementWidths(e->Value(), false);
                    EXPECT_EQ(sampled, Modules(OmniEncoding::StackedSeparatorWidths(two)));
                } else {
                    EXPECT_EQ(sampled, zint[r].left(c.modules)) << Name(c.kind) << " row " << r;
                }
                top += heights[r];
            }
        }
    }
}

// libzint's human-readable text of DataBar Limited data without its "(01)";
// empty where it refuses the data.
QString ZintLimitedText(const QString& data)
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DBAR_LTD;
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<int>(bytes.size()));
    const QString text = rc < ZINT_ERROR ? QString::fromLatin1(reinterpret_cast<const char*>(symbol->text)) : QString();
    ZBarcode_Delete(symbol);
    return text.startsWith(QLatin1String("(01)")) ? text.mid(4) : text;
}

// A written "Value" of DataBar Limited is read as libzint reads the same
// digits: 13 beginning with 0 or 1 are the first 13 of the GTIN-14 and take
// its check digit, 12 a GTIN-13 under indicator 0, 14 a GTIN-14 whose check
// digit is its own; 13 or 14 of another first digit and a GTIN-14 of another
// check digit are refused, by libzint too, and their neighbour (the same
// digits under indicator 0, or with their own check digit) draws libzint's
// modules and text. Fewer than 12 digits, which libzint pads with zeros in
// front, are refused. The cases: a table and seeded random digits.
TEST_F(DataBarRender, LimitedReadsAWrittenValueAsLibzintDoes)
{
    QStringList values = {
        QStringLiteral("1234567890128"),  QStringLiteral("0950110153000"),  QStringLiteral("1234567890123"),
        QStringLiteral("0000000000000"),  QStringLiteral("1999999999999"),  QStringLiteral("4006381333931"),
        QStringLiteral("2000000000000"),  QStringLiteral("950110153000"),   QStringLiteral("000000000000"),
        QStringLiteral("09501101530003"), QStringLiteral("09501101530007"), QStringLiteral("12345678901286"),
        QStringLiteral("24006381333937"), QStringLiteral("12345678901280")};
    for (const QString& body : RandomBodies(40, 20270104)) {
        values << body << body.left(12) << WithCheckDigit(body)
               << body + QString::number((CheckDigit(body) + 1 + body.back().digitValue() % 9) % 10);
    }
    const auto drawn = [](const QString& value, const std::string& cell) {
        ZephralDataBarLimited limited;
        BarcodeSettings settings;
        settings.Add(QStringLiteral("Value"), value);
        limited.SetSymbSettings(std::make_shared<BarcodeSettings>(settings));
        const QString zint = ZintLimitedText(value);
        ASSERT_FALSE(zint.isEmpty()) << cell << ": libzint draws it";
        EXPECT_EQ(limited.Value(), zint) << cell;
        EXPECT_EQ(limited.HumanReadableText(), QStringLiteral("(01)") + zint) << cell;
        limited.SetHumanReadable(false);
        limited.SetDPI(300);
        const auto picture = limited.GeneratePicture();
        ASSERT_TRUE(picture) << cell;
        const QImage image = picture->Image();
        ASSERT_EQ(image.width(), 3 * 74) << cell;
        const QStringList rows = TestSupport::ZintModules(BARCODE_DBAR_LTD, value.toLatin1());
        ASSERT_EQ(rows.size(), 1) << cell;
        EXPECT_EQ(SampleRow(image, image.height() / 2, 0, 74, 3), rows.front().left(74)) << cell;
    };
    int refused = 0;
    for (const QString& value : values) {
        const std::string cell = value.toStdString();
        SCOPED_TRACE(cell);
        const std::optional<QString> fault = ZephralDataBarLimited().WrittenValueRule()->fault(value);
        if (!fault) {
            drawn(value, cell);
            continue;
        }
        ++refused;
        EXPECT_EQ(ZintLimitedText(value), QString()) << "libzint refuses it too: " << fault->toStdString();
        const bool indicator = value.front() == u'0' || value.front() == u'1';
        const QString neighbour = indicator ? WithCheckDigit(value.left(13)) : value.left(12);
        EXPECT_FALSE(ZephralDataBarLimited::ValueFault(neighbour)) << neighbour.toStdString();
        drawn(neighbour, cell + " as " + neighbour.toStdString());
    }
    EXPECT_GT(refused, 40);
    for (const char* fewer : {"95011015300", "1", ""}) {
        EXPECT_TRUE(ZephralDataBarLimited::ValueFault(QString::fromLatin1(fewer))) << fewer;
    }
}

TEST_F(DataBarRender, BarGeometryInMillimetres)
{
    // Omnidirectional, defaults, text off: background, then 23 bars from the top.
    ZephralDataBarOmnidirectional omni;
    omni.SetHumanReadable(false);
    omni.SetValue(QStringLiteral("0001234567890"));
    std::vector<Rect> r = Rectangles(omni.GeneratePostScript());
    ASSERT_EQ(r.size(), 24u);
    EXPECT_DOUBLE_EQ(r[0].right, 24.384);
    EXPECT_DOUBLE_EQ(r[0].top, 8.382);
    EXPECT_DOUBLE_EQ(r[1].x, 0.254);
    for (std::size_t i = 1; i < r.size(); ++i) {
        EXPECT_DOUBLE_EQ(r[i].y, 0);
        EXPECT_DOUBLE_EQ(r[i].top, 8.382);
    }

    // Without a background to paint only the bars are filled.
    omni.SetTransparent(true);
    EXPECT_EQ(Rectangles(omni.GeneratePostScript()).size(), 23u);

    // Stacked: upper row 5 X, separator 1 X, lower row 7 X; the lower row starts
    // with a bar at x = 0.
    ZephralDataBarStacked stacked;
    stacked.SetHumanReadable(false);
    stacked.SetValue(QStringLiteral("0001234567890"));
    r = Rectangles(stacked.GeneratePostScript());
    ASSERT_GT(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].right, 12.7);
    EXPECT_DOUBLE_EQ(r[0].top, 3.302);
    EXPECT_DOUBLE_EQ(r[1].x, 0.254);
    bool lowerStartsAtZero = false;
    int upper = 0, separator = 0, lower = 0;
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (r[i].y == 2.032 && r[i].top == 3.302)
            ++upper;
        else if (r[i].y == 1.778 && r[i].top == 2.032)
            ++separator;
        else if (r[i].y == 0 && r[i].top == 1.778) {
            ++lower;
            lowerStartsAtZero |= r[i].x == 0;
        } else
            ADD_FAILURE() << "rectangle outside the bands at y " << r[i].y;
    }
    EXPECT_EQ(upper, 12);
    EXPECT_EQ(lower, 13);
    EXPECT_GT(separator, 0);
    EXPECT_TRUE(lowerStartsAtZero);

    // Stacked omnidirectional at H = 70: rows of 33.5 X around three 1 X separators.
    ZephralDataBarStackedOmnidirectional stackedOmni;
    stackedOmni.SetHumanReadable(false);
    stackedOmni.SetXDimension(0.5);
    stackedOmni.SetSymbolHeight(70);
    stackedOmni.SetValue(QStringLiteral("0001234567890"));
    r = Rectangles(stackedOmni.GeneratePostScript());
    ASSERT_GT(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].top, 35);
    const double bands[][2] = {{18.25, 35}, {17.75, 18.25}, {17.25, 17.75}, {16.75, 17.25}, {0, 16.75}};
    for (std::size_t i = 1; i < r.size(); ++i) {
        bool inBand = false;
        for (const auto& b : bands) inBand |= r[i].y == b[0] && r[i].top == b[1];
        EXPECT_TRUE(inBand) << r[i].y << " " << r[i].top;
    }

    // A text wider than the symbol: the bars sit under its middle, at the whole
    // number of modules from the left edge nearest to the centred place.
    ZephralDataBarLimited limited;
    limited.SetValue(QStringLiteral("0950110153001"));
    limited.SetTextSizeAutomatic(false);
    limited.SetTextSize(24);
    const double w = limited.MillimeterWidth();
    ASSERT_GT(w, 74 * 0.254);
    r = Rectangles(limited.GeneratePostScript());
    ASSERT_GT(r.size(), 1u);
    const double centred = (w - 74 * 0.254) / 2;
    const double left = std::round(centred / 0.254) * 0.254;
    EXPECT_LE(std::abs(left - centred), 0.254 / 2);
    EXPECT_NEAR(r[1].x, left + 0.254, 1e-4);
    EXPECT_NEAR(r.back().right, left + 74 * 0.254, 1e-4);
}

TEST_F(DataBarRender, WidthAdjustmentInDots)
{
    for (Kind kind : {Kind::Omni, Kind::StackedOmni}) {
        SCOPED_TRACE(Name(kind));
        ExpectBarsAdjustedInDots([kind]() -> std::unique_ptr<BarcodeBase> {
            auto e = Make(kind);
            e->SetHumanReadable(false);
            e->SetTransparent(true);
            e->SetValue(QStringLiteral("0001234567890"));
            return e;
        });
    }

    // At 300 DPI a 0.254 mm module is three pixels: the first two one-module
    // bars of a Limited symbol lie on pixels 3-5 and 9-11 and grow about them;
    // grown by 3 they would meet, and the space between keeps a pixel.
    ZephralDataBarLimited limited;
    limited.SetHumanReadable(false);
    limited.SetValue(QStringLiteral("0000000000000"));
    limited.SetDPI(300);
    const std::pair<int, const char*> rows[] = {
        {0, "000111000111"}, {3, "001111110111"}, {1, "000111100111"}, {-1, "000110000110"}, {-2, "000010000010"}};
    for (const auto& [adjustment, expected] : rows) {
        limited.SetWidthAdjustment(adjustment);
        const auto picture = limited.GeneratePicture();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width(), 222);
        EXPECT_EQ(picture->Height(), 30);
        EXPECT_EQ(SampleRow(picture->Image(), 15, 0, 12, 1).toStdString(), expected) << adjustment;
    }
}

TEST_F(DataBarRender, NothingToDraw)
{
    for (Kind kind : {Kind::Omni, Kind::Truncated, Kind::Stacked, Kind::StackedOmni, Kind::Limited}) {
        auto e = Make(kind);
        // No value, and values too short or too long, are stored empty.
        for (const char* text : {"", "000123456789", "000123456789050"}) {
            e->SetValue(QString::fromLatin1(text));
            EXPECT_FALSE(e->GeneratePicture()) << Name(kind) << " " << text;
            EXPECT_TRUE(e->GeneratePostScript().isEmpty()) << Name(kind);
            EXPECT_FALSE(e->Render(2));
            EXPECT_GT(e->MillimeterWidth(), 0) << "the size is still reported";
            EXPECT_GT(e->MillimeterHeight(), 0);
        }
        e->SetValue(QStringLiteral("0001234567890"));
        EXPECT_TRUE(e->Render(1));
        EXPECT_TRUE(e->Render(2));
        EXPECT_FALSE(e->Render(3)) << Name(kind);
        EXPECT_FALSE(e->Render(0));
        e->SetDPI(0);
        EXPECT_FALSE(e->Render(1)) << Name(kind);
        EXPECT_FALSE(e->GeneratePicture());
        EXPECT_TRUE(e->Render(2)) << Name(kind);
        EXPECT_FALSE(e->GeneratePostScript().isEmpty());
    }
}

// The same value and flag give the same bars in the omnidirectional and the
// truncated symbol, and in both stacked symbols.
TEST_F(DataBarRender, SiblingsShareTheirRows)
{
    for (bool linkage : {false, true}) {
        ZephralDataBarOmnidirectional omni;
        ZephralDataBarTruncated truncated;
        for (DataBarEncoder* e : {static_cast<DataBarEncoder*>(&omni), static_cast<DataBarEncoder*>(&truncated)}) {
            e->SetHumanReadable(false);
            e->SetDPI(300);
            e->SetLinkageFlag(linkage);
            e->SetValue(QStringLiteral("9876543210987"));
        }
        const QImage a = omni.GeneratePicture()->Image();
        const QImage b = truncated.GeneratePicture()->Image();
        EXPECT_EQ(SampleRow(a, 1, 0, 96, 3), SampleRow(b, 1, 0, 96, 3));
        EXPECT_EQ(b.height(), 39);

        ZephralDataBarStacked stacked;
        ZephralDataBarStackedOmnidirectional stackedOmni;
        for (DataBarEncoder* e : {static_cast<DataBarEncoder*>(&stacked), static_cast<DataBarEncoder*>(&stackedOmni)}) {
            e->SetHumanReadable(false);
            e->SetDPI(300);
            e->SetLinkageFlag(linkage);
            e->SetValue(QStringLiteral("9876543210987"));
        }
        const QImage s = stacked.GeneratePicture()->Image();
        const QImage so = stackedOmni.GeneratePicture()->Image();
        EXPECT_EQ(SampleRow(s, 1, 0, 50, 3), SampleRow(so, 1, 0, 50, 3));
        EXPECT_EQ(SampleRow(s, s.height() - 2, 0, 50, 3), SampleRow(so, so.height() - 2, 0, 50, 3));
    }
}

// The human-readable text is "(01)" and the value, its ink starting one X below
// the bars and centred on the surface; PostScript spells it in OCR-B glyphs.
TEST_F(DataBarRender, HumanReadableText)
{
    static const QRegularExpression glyph(QStringLiteral("\\bB([0-9A-F]{2})\\b"));
    for (Kind kind : {Kind::Omni, Kind::Truncated, Kind::Stacked, Kind::StackedOmni, Kind::Limited}) {
        auto e = Make(kind);
        e->SetValue(QStringLiteral("0950110153001"));
        e->SetDPI(600);
        EXPECT_EQ(e->HumanReadableText(), QStringLiteral("(01)09501101530010"));

        QString spelled;
        double originX = -1;
        for (const QByteArray& line : e->GeneratePostScript().split('\n')) {
            if (line.startsWith("n ") || line.startsWith("/")) continue;
            auto it = glyph.globalMatch(QString::fromLatin1(line));
            while (it.hasNext()) spelled += QChar(it.next().captured(1).toInt(nullptr, 16));
            if (line.contains(" sc B")) originX = line.split(' ').first().toDouble();
        }
        EXPECT_EQ(spelled, e->HumanReadableText()) << Name(kind);
        // Centred by its advance width, measured at 2400 DPI for the stacked symbols.
        const std::int64_t centringDpi = (kind == Kind::Stacked || kind == Kind::StackedOmni) ? 2400 : 600;
        const double textWidth =
            PictureFunctions::StringWidthAsMeasurement(e->HumanReadableText(), e->TextFont(), 6, centringDpi);
        EXPECT_NEAR(originX, (e->MillimeterWidth() - textWidth) / 2, 1e-6) << Name(kind);

        const QImage image = e->GeneratePicture()->Image();
        const double pxPerMm = 600 / 25.4;
        const double symbolMm = (kind == Kind::Stacked       ? 13
                                 : kind == Kind::StackedOmni ? 69
                                 : kind == Kind::Limited     ? 10
                                 : kind == Kind::Truncated   ? 13
                                                             : 33) *
                                0.254;
        const int barsEnd = static_cast<int>(std::lround(symbolMm * pxPerMm));
        int firstInk = -1;
        for (int y = barsEnd; y < image.height() && firstInk < 0; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) > 128 && qGray(c) < 128) firstInk = y;
            }
        }
        ASSERT_GE(firstInk, 0) << Name(kind);
        EXPECT_NEAR(firstInk - barsEnd, 0.254 * pxPerMm, 1.5) << Name(kind);

        e->SetHumanReadable(false);
        EXPECT_FALSE(e->GeneratePostScript().contains(" sc B")) << Name(kind);
    }
}

// The automatic text size is 6 points at X = 0.254 mm and grows with X.
TEST_F(DataBarRender, TextSizeFollowsTheXDimension)
{
    static const QRegularExpression scale(QStringLiteral("t (\\S+) \\S+ sc B"));
    for (const auto& [x, points] : {std::pair{0.254, 6.0}, std::pair{0.508, 12.0}, std::pair{0.381, 9.0}}) {
        ZephralDataBarLimited limited;
        limited.SetValue(QStringLiteral("0950110153001"));
        limited.SetXDimension(x);
        const QRegularExpressionMatch m = scale.match(QString::fromLatin1(limited.GeneratePostScript()));
        ASSERT_TRUE(m.hasMatch()) << x;
        // A glyph unit is a thousandth of the size, in millimetres.
        EXPECT_NEAR(m.captured(1).toDouble(), points * 25.4 / 72 / 1000, 1e-8) << x;
    }
}
