#include "engine/TextMeasurement.h"

#include "SystemFonts.h"
#include "platform/Picture.h"

#include <QFontMetricsF>
#include <QImage>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace PictureFunctions;

// One pixel at 600 DPI, in millimetres.
constexpr double kPixel600 = 25.4 / 600;

// A size no earlier test in this process has asked for, so that the caches
// start empty for it.
double FreshSize(double size)
{
    static int runs = 0;
    return size + 0.0001 * ++runs;
}

class TextMeasurementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseSystemFonts();
        mOCRB = ZephralFont::OCRB();
        ASSERT_TRUE(mOCRB && mOCRB->IsOCRB());
        mSans = ZephralFont::FontWithPostScriptName("DejaVuSans");
    }

    ZephralFont::Ptr mOCRB;
    ZephralFont::Ptr mSans;
};

TEST_F(TextMeasurementTest, InkBoundsOfOCRBDigitsAt600DPI)
{
    const QString digits = "0123456789";
    const double size = 9;
    const double lineHeight = TextHeightAsMeasurement(mOCRB, size, 600);
    const double ascent = TextAscentAsMeasurement(mOCRB, size, 600);
    const double inkAscent = TextAscentMeasurement(digits, mOCRB, size, 600);
    const double inkHeight = TextHeightMeasurement(digits, mOCRB, size, 600);
    const double width = StringWidthAsMeasurement(digits, mOCRB, size, 600);

    // 9 pt is 3.175 mm; OCR-B digits are about two thirds of that.
    EXPECT_GT(lineHeight, 3.0);
    EXPECT_LT(lineHeight, 5.0);
    EXPECT_GT(inkHeight, 1.5);
    EXPECT_LT(inkHeight, lineHeight);
    EXPECT_GT(inkAscent, 1.5);
    EXPECT_LE(inkAscent, ascent);
    // Digits stand on the baseline: their ink above it is all their ink.
    EXPECT_NEAR(inkHeight, inkAscent, 3 * kPixel600);
    // Monospaced: ten advances of one digit, as wide as the PostScript text.
    EXPECT_NEAR(width, 10 * StringWidthAsMeasurement("8", mOCRB, size, 600), 1e-9);
    EXPECT_NEAR(width, 10 * OCRFonts::Advance(OCRFonts::Face::B) / 1000 * size * 25.4 / 72, 0.01);

    for (const PaddingSides side : {PaddingSides::Left, PaddingSides::Right, PaddingSides::Top, PaddingSides::Bottom}) {
        const double padding = TextPaddingMeasurement(digits, mOCRB, size, side, 600);
        EXPECT_GE(padding, 0) << int(side);
        EXPECT_LT(padding, lineHeight) << int(side);
    }
    // The ink of the digits lies inside the line box with the blank above it.
    EXPECT_NEAR(TextPaddingMeasurement(digits, mOCRB, size, PaddingSides::Top, 600) + inkAscent, ascent, 2 * kPixel600);
}

TEST_F(TextMeasurementTest, FittedSizesScaleWithTheTargetAndReachIt)
{
    struct Case {
        const char* Name;
        std::function<double(double)> Fit;
        std::function<double(double)> Measure; // the measurement at a size
        double Target, Tolerance;
    };
    const QString digits = "0123456789";
    const Case cases[] = {
        {"digit width", [&](double t) { return TextSizeForMaxCharWidth(digits, mOCRB, t); },
         [&](double s) {
             return StringWidthAsMeasurement("0", mOCRB, s, 4800) -
                    TextPaddingMeasurement("0", mOCRB, s, PaddingSides::Left, 4800) -
                    TextPaddingMeasurement("0", mOCRB, s, PaddingSides::Right, 4800);
         },
         4 * 0.33, 0.02},
        {"ink height", [&](double t) { return TextSizeForMaxHeight("UPC", mSans, t, 1200); },
         [&](double s) { return TextHeightMeasurement("UPC", mSans, s, 1200); }, 4.7625, 0.05},
        {"advance width", [&](double t) { return TextSizeForMaxWidth("ISBN 978-3-16", mSans, t); },
         [&](double s) { return StringWidthAsMeasurement("ISBN 978-3-16", mSans, s, 4800); }, 30.0, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const double size = c.Fit(c.Target);
        EXPECT_GT(size, 1);
        EXPECT_NEAR(c.Fit(2 * c.Target), 2 * size, 1e-9);
        EXPECT_EQ(c.Fit(0), 0);
        EXPECT_NEAR(c.Measure(size), c.Target, c.Tolerance);
    }
}

TEST_F(TextMeasurementTest, EachQuestionIsMeasuredOnce)
{
    // Every cache emptied first: whatever an earlier test or run asked, no
    // answer below is known until it is measured here.
    SetCacheLimit(CacheLimit());
    const double size = 10.25;
    const double width = 1.5;
    struct Case {
        const char* Name;
        std::function<double()> Ask;
    };
    const Case cases[] = {
        {"width", [&] { return StringWidthAsMeasurement("978", mSans, size, 600); }},
        {"ascent", [&] { return TextAscentAsMeasurement(mSans, size, 600); }},
        {"line height", [&] { return TextHeightAsMeasurement(mSans, size, 600); }},
        {"ink ascent", [&] { return TextAscentMeasurement("978", mSans, size, 600); }},
        {"ink height", [&] { return TextHeightMeasurement("978", mSans, size, 600); }},
        {"padding", [&] { return TextPaddingMeasurement("978", mSans, size, PaddingSides::Bottom, 600); }},
        {"char width fit", [&] { return TextSizeForMaxCharWidth(QString::number(size), mSans, 1.5); }},
        {"height fit", [&] { return TextSizeForMaxHeight(QString::number(size), mSans, 3.0, 300); }},
        {"width fit", [&] { return TextSizeForMaxWidth(QString::number(size), mSans, width); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::int64_t before = MeasurementsMade();
        const double first = c.Ask();
        EXPECT_GT(MeasurementsMade(), before);
        const std::int64_t after = MeasurementsMade();
        EXPECT_EQ(c.Ask(), first);
        EXPECT_EQ(MeasurementsMade(), after);
    }

    // One character set at two widths is measured once.
    const std::int64_t before = MeasurementsMade();
    TextSizeForMaxCharWidth(QString::number(size), mSans, 3.0);
    EXPECT_EQ(MeasurementsMade(), before);

    // Fonts with one face name share answers.
    const auto twin = std::make_shared<ZephralFont>(mSans->Font());
    EXPECT_EQ(TextAscentMeasurement("978", twin, size, 600), TextAscentMeasurement("978", mSans, size, 600));
    EXPECT_EQ(MeasurementsMade(), before);

    // A side padding measures one character but is kept per whole text.
    const double left = TextPaddingMeasurement("1ABC", mSans, size, PaddingSides::Left, 600);
    EXPECT_EQ(TextPaddingMeasurement("1XYZ", mSans, size, PaddingSides::Left, 600), left);
    EXPECT_EQ(MeasurementsMade(), before + 2);
}

TEST_F(TextMeasurementTest, AnswersWithoutMeasuringWhatCannotBeMeasured)
{
    const std::int64_t before = MeasurementsMade();
    EXPECT_EQ(StringWidthAsMeasurement("1", nullptr, 9, 600), 0);
    EXPECT_EQ(TextAscentAsMeasurement(nullptr, 9, 600), 0);
    EXPECT_EQ(TextHeightAsMeasurement(nullptr, 9, 600), 0);
    EXPECT_EQ(TextAscentMeasurement("", mSans, 9, 600), 0);
    EXPECT_EQ(TextHeightMeasurement("", mSans, 9, 600), 0);
    EXPECT_EQ(TextPaddingMeasurement("", mSans, 9, PaddingSides::Top, 600), 0);
    EXPECT_EQ(TextAscentMeasurement("1", mSans, 9, 0), 0);
    EXPECT_EQ(TextSizeForMaxCharWidth("12", nullptr, 2), 0);
    EXPECT_EQ(TextSizeForMaxWidth("12", nullptr, 2), 0);
    EXPECT_EQ(TextSizeForMaxHeight("12", nullptr, 2, 600), 0);
    EXPECT_EQ(MeasurementsMade(), before);

    EXPECT_EQ(TextSizeForMaxCharWidth("", mSans, 2), 11);
    EXPECT_EQ(TextSizeForMaxCharWidth("", mSans, 5), 11);
    EXPECT_EQ(TextSizeForMaxCharWidth("   ", mSans, 5), 11);
    EXPECT_EQ(TextSizeForMaxHeight("", mSans, 4, 600), 0);
    EXPECT_EQ(StringWidthAsMeasurement("", mSans, 9, 600), 0);

    // A line box beyond the largest picture is not drawn: no blank rows count.
    const double huge = TextHeightMeasurement("88888", mSans, 250, 4800);
    EXPECT_NEAR(huge, TextHeightAsMeasurement(mSans, 250, 4800), 1e-9);
}

TEST_F(TextMeasurementTest, OnlyFacesNamedOCRAHaveTheirAscentCorrected)
{
    // The ascent Qt reports at 12 pt and 600 DPI, a whole 100 pixels (within 1/64 pixel).
    const auto rawAscent = [](const ZephralFont::Ptr& font) {
        QFont qfont = font->DrawingFont();
        qfont.setPixelSize(100);
        return QFontMetricsF(qfont).ascent() / 600 * 25.4;
    };
    const auto vendorOCRA = ZephralFont::FontWithPostScriptName("OCRA");
    const bool inkAtTop = TextPaddingMeasurement("ISBN", vendorOCRA, 12, PaddingSides::Top, 600) == 0;
    struct Case {
        ZephralFont::Ptr Font;
        double Factor;
    };
    const Case cases[] = {
        {vendorOCRA, inkAtTop ? 1.1 : 1.0},
        {ZephralFont::OCRA(), 1.0},
        {mOCRB, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(TextAscentAsMeasurement(c.Font, 12, 600), rawAscent(c.Font) * c.Factor, 1e-3)
            << c.Font->PostScriptName().toStdString();
    }
}

TEST_F(TextMeasurementTest, CachesAreEmptiedWhenFull)
{
    const std::int64_t limit = CacheLimit();
    SetCacheLimit(3);
    const double size = FreshSize(7);
    for (const char* text : {"a", "b", "c"}) {
        StringWidthAsMeasurement(text, mSans, size, 300);
    }
    std::int64_t before = MeasurementsMade();
    StringWidthAsMeasurement("a", mSans, size, 300);
    EXPECT_EQ(MeasurementsMade(), before);

    StringWidthAsMeasurement("d", mSans, size, 300);
    before = MeasurementsMade();
    StringWidthAsMeasurement("a", mSans, size, 300);
    EXPECT_EQ(MeasurementsMade(), before + 1);
    SetCacheLimit(limit);
}

TEST_F(TextMeasurementTest, InkMeasurementsAgreeAloneAndTogether)
{
    // Every ink measurement of a text made with the caches empty equals the
    // same measurement made after the others of that text, size and resolution.
    using Measure = std::function<double(const QString&, const ZephralFont::Ptr&, double, std::int64_t)>;
    const std::vector<std::pair<const char*, Measure>> measures = {
        {"ascent", TextAscentMeasurement},
        {"height", TextHeightMeasurement},
        {"left", [](const QString& t, const ZephralFont::Ptr& f, double s,
                    std::int64_t d) { return TextPaddingMeasurement(t, f, s, PaddingSides::Left, d); }},
        {"right", [](const QString& t, const ZephralFont::Ptr& f, double s,
                     std::int64_t d) { return TextPaddingMeasurement(t, f, s, PaddingSides::Right, d); }},
        {"top", [](const QString& t, const ZephralFont::Ptr& f, double s,
                   std::int64_t d) { return TextPaddingMeasurement(t, f, s, PaddingSides::Top, d); }},
        {"bottom", [](const QString& t, const ZephralFont::Ptr& f, double s,
                      std::int64_t d) { return TextPaddingMeasurement(t, f, s, PaddingSides::Bottom, d); }},
    };
    const std::int64_t limit = CacheLimit();
    for (const char* text : {"0123456789", "g", "Ag|", " "}) {
        for (const ZephralFont::Ptr& font : {mOCRB, mSans}) {
            if (!font) continue;
            std::vector<double> alone;
            for (const auto& m : measures) {
                SetCacheLimit(limit); // empties every cache
                alone.push_back(m.second(text, font, 9, 600));
            }
            SetCacheLimit(limit);
            for (std::size_t i = measures.size(); i-- > 0;) {
                EXPECT_EQ(measures[i].second(text, font, 9, 600), alone[i]) << text << ' ' << measures[i].first;
            }
        }
    }
    // A blank text has no ink: its whole line box is blank at every side.
    const double lineHeight = TextHeightAsMeasurement(mOCRB, 9, 600);
    EXPECT_NEAR(TextPaddingMeasurement(" ", mOCRB, 9, PaddingSides::Top, 600), lineHeight, 2 * kPixel600);
    EXPECT_NEAR(TextPaddingMeasurement(" ", mOCRB, 9, PaddingSides::Bottom, 600), lineHeight, 2 * kPixel600);
    EXPECT_NEAR(TextPaddingMeasurement(" ", mOCRB, 9, PaddingSides::Left, 600),
                StringWidthAsMeasurement(" ", mOCRB, 9, 600), 2 * kPixel600);
}

TEST(WhitePaddingTest, CountsBlankColumnsAndRows)
{
    QImage picture(10, 6, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_EQ(WhitePadding(&picture, PaddingSides::Left), 10);
    EXPECT_EQ(WhitePadding(&picture, PaddingSides::Bottom), 6);
    picture.setPixel(3, 2, qRgb(254, 255, 255));
    picture.setPixel(5, 4, qRgb(0, 0, 0));
    const std::pair<PaddingSides, std::int64_t> cases[] = {
        {PaddingSides::Left, 3}, {PaddingSides::Right, 4}, {PaddingSides::Top, 2}, {PaddingSides::Bottom, 1}};
    for (const auto& [side, expected] : cases) {
        EXPECT_EQ(WhitePadding(&picture, side), expected) << int(side);
    }
    EXPECT_EQ(WhitePadding(&picture, PaddingSides(7)), 0);
    EXPECT_EQ(WhitePadding(static_cast<const QImage*>(nullptr), PaddingSides::Left), 0);
    const QImage empty;
    EXPECT_EQ(WhitePadding(&empty, PaddingSides::Top), 0);

    // A new picture is transparent, which is not white.
    Platform::Picture transparent(4, 3);
    EXPECT_EQ(WhitePadding(&transparent, PaddingSides::Left), 0);
    transparent.Image().fill(Qt::white);
    EXPECT_EQ(WhitePadding(&transparent, PaddingSides::Bottom), 3);
    EXPECT_EQ(WhitePadding(static_cast<const Platform::Picture*>(nullptr), PaddingSides::Top), 0);
}

TEST_F(TextMeasurementTest, QuestionsThatDifferInOneFieldGetTheirOwnAnswers)
{
    // The second question of each pair, asked after the first, is measured
    // again and answers as it does with the caches empty.
    const double size = 9;
    const double nextSize = std::nextafter(size, 10.0);
    using Ask = std::function<double()>;
    struct Case {
        const char* Field;
        Ask First;
        Ask Second;
    };
    const Case cases[] = {
        {"text", [&] { return StringWidthAsMeasurement("11", mSans, size, 600); },
         [&] { return StringWidthAsMeasurement("111", mSans, size, 600); }},
        {"text with a zero", [&] { return TextHeightMeasurement("A", mSans, size, 600); },
         [&] { return TextHeightMeasurement(QString::fromLatin1("A\0g", 3), mSans, size, 600); }},
        {"face", [&] { return TextHeightMeasurement("Ag", mSans, size, 600); },
         [&] { return TextHeightMeasurement("Ag", mOCRB, size, 600); }},
        {"size", [&] { return TextAscentAsMeasurement(mSans, size, 600); },
         [&] { return TextAscentAsMeasurement(mSans, 2 * size, 600); }},
        {"last bit of the size", [&] { return TextHeightAsMeasurement(mSans, size, 600); },
         [&] { return TextHeightAsMeasurement(mSans, nextSize, 600); }},
        {"resolution", [&] { return TextAscentMeasurement("Ag", mSans, size, 600); },
         [&] { return TextAscentMeasurement("Ag", mSans, size, 300); }},
        {"side", [&] { return TextPaddingMeasurement("Ag", mSans, size, PaddingSides::Top, 600); },
         [&] { return TextPaddingMeasurement("Ag", mSans, size, PaddingSides::Bottom, 600); }},
        {"fit resolution", [&] { return TextSizeForMaxHeight("12", mSans, 2, 600); },
         [&] { return TextSizeForMaxHeight("12", mSans, 2, 300); }},
    };
    const std::int64_t limit = CacheLimit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Field);
        SetCacheLimit(limit); // empties every cache
        const double alone = c.Second();
        SetCacheLimit(limit);
        c.First();
        const std::int64_t before = MeasurementsMade();
        EXPECT_EQ(c.Second(), alone);
        EXPECT_GT(MeasurementsMade(), before);
    }
}

} // namespace

TEST_F(TextMeasurementTest, ThreadsMeasuringAtOnceGetTheMainThreadsAnswers)
{
    // Every measurement of a table, asked by several threads at once with the
    // caches empty, each in its own order, equals the main thread's answer.
    struct Question {
        QString text;
        ZephralFont::Ptr font;
        double size;
        std::int64_t dpi;
    };
    std::vector<Question> questions;
    for (const char* text : {"0123456789", "Ag|", "5901234123457"}) {
        for (const ZephralFont::Ptr& font : {mOCRB, mSans}) {
            if (!font) continue;
            for (const double size : {7.5, 9.0, 11.25}) {
                for (const std::int64_t dpi : {86, 173, 300}) questions.push_back({text, font, size, dpi});
            }
        }
    }
    const auto answers = [](const Question& q) {
        std::vector<double> values = {StringWidthAsMeasurement(q.text, q.font, q.size, q.dpi),
                                      TextAscentAsMeasurement(q.font, q.size, q.dpi),
                                      TextHeightAsMeasurement(q.font, q.size, q.dpi),
                                      TextAscentMeasurement(q.text, q.font, q.size, q.dpi),
                                      TextHeightMeasurement(q.text, q.font, q.size, q.dpi),
                                      TextSizeForMaxHeight(q.text, q.font, q.size, q.dpi),
                                      TextSizeForMaxWidth(q.text, q.font, q.size)};
        for (const PaddingSides side :
             {PaddingSides::Left, PaddingSides::Right, PaddingSides::Top, PaddingSides::Bottom}) {
            values.push_back(TextPaddingMeasurement(q.text, q.font, q.size, side, q.dpi));
        }
        return values;
    };
    const std::int64_t limit = CacheLimit();
    SetCacheLimit(limit);
    std::vector<std::vector<double>> expected;
    for (const Question& q : questions) expected.push_back(answers(q));
    SetCacheLimit(limit);

    constexpr int kThreads = 4;
    std::vector<std::vector<std::vector<double>>> got(kThreads, std::vector<std::vector<double>>(questions.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Odd threads ask from the end: the same questions meet in the caches.
            for (std::size_t n = 0; n < questions.size(); ++n) {
                const std::size_t i = t % 2 ? questions.size() - 1 - n : (n + std::size_t(t) * 7) % questions.size();
                got[t][i] = answers(questions[i]);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < questions.size(); ++i) {
            EXPECT_EQ(got[t][i], expected[i]) << "thread " << t << ": " << questions[i].text.toStdString() << ' '
                                              << questions[i].font->FontName().toStdString() << ' ' << questions[i].size
                                              << " pt at " << questions[i].dpi;
        }
    }
}

// Large glyphs of the built-in faces are drawn one by one where no two reach
// into one pixel column: every ink measurement must be what Qt's drawing of
// the whole line gives.
TEST_F(TextMeasurementTest, GlyphByGlyphInkIsTheInkOfTheWholeLine)
{
    const ZephralFont::Ptr ocra = ZephralFont::OCRA();
    ASSERT_TRUE(ocra && ocra->IsOCRA());
    const QStringList texts = {"0123456789>", "<978030640615", "ISBN 978-0-306", "Ag1 j|W", "88"};
    const double sizes[] = {8, 8.37, 9, 9.53, 10.25, 11, 12.71, 15, 18.3, 24.6, 31};
    const std::int64_t resolutions[] = {600, 1200};
    const PaddingSides sides[] = {PaddingSides::Left, PaddingSides::Right, PaddingSides::Top, PaddingSides::Bottom};
    struct Answers {
        double height, ascent, padding[4];
    };
    const auto measure = [&](const ZephralFont::Ptr& font, const QString& text, double size, std::int64_t dpi) {
        Answers a{TextHeightMeasurement(text, font, size, dpi), TextAscentMeasurement(text, font, size, dpi), {}};
        for (const PaddingSides side : sides)
            a.padding[int(side)] = TextPaddingMeasurement(text, font, size, side, dpi);
        return a;
    };
    const std::int64_t before = GlyphByGlyphDrawings();
    int cases = 0;
    for (const ZephralFont::Ptr& font : {mOCRB, ocra}) {
        for (const QString& text : texts) {
            for (const double size : sizes) {
                for (const std::int64_t dpi : resolutions) {
                    SCOPED_TRACE(QString("%1 \"%2\" %3 pt at %4 dpi")
                                     .arg(font->PostScriptName(), text)
                                     .arg(size)
                                     .arg(dpi)
                                     .toStdString());
                    SetGlyphByGlyphDrawing(true);
                    const Answers fast = measure(font, text, size, dpi);
                    SetGlyphByGlyphDrawing(false);
                    const Answers whole = measure(font, text, size, dpi);
                    EXPECT_EQ(fast.height, whole.height);
                    EXPECT_EQ(fast.ascent, whole.ascent);
                    for (const PaddingSides side : sides) EXPECT_EQ(fast.padding[int(side)], whole.padding[int(side)]);
                    ++cases;
                }
            }
        }
    }
    SetGlyphByGlyphDrawing(true);
    // Most lines were drawn glyph by glyph: all but those below the outline
    // size (8 to 9.53 pt at 600 dpi).
    EXPECT_GT(GlyphByGlyphDrawings() - before, cases / 2);
}

// The ink of a line drawn glyph by glyph comes from each glyph's ink at its
// place, drawn once: generated lines over both built-in faces, sizes and
// resolutions, many sharing glyphs at the same places (serials of one length)
// and many not, measured in one run so that later ones reuse the glyphs of
// earlier ones, against Qt's drawing of each whole line.
TEST_F(TextMeasurementTest, InkFromPlacedGlyphsIsTheInkOfTheWholeLine)
{
    const ZephralFont::Ptr ocra = ZephralFont::OCRA();
    ASSERT_TRUE(ocra && ocra->IsOCRA());
    std::mt19937 random(183);
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*<>abgjpqy|");
    struct Question {
        ZephralFont::Ptr font;
        QString text;
        double size;
        std::int64_t dpi;
    };
    std::vector<Question> questions;
    for (int group = 0; group < 12; ++group) {
        const ZephralFont::Ptr font = group % 2 ? ocra : mOCRB;
        const double size = std::uniform_real_distribution<double>(8, 26)(random);
        const std::int64_t dpi = std::array<std::int64_t, 3>{600, 1200, 2400}[std::size_t(group % 3)];
        const int length = std::uniform_int_distribution<int>(2, 16)(random);
        const bool serials = group % 4 < 2;
        for (int n = 0; n < (serials ? 60 : 20); ++n) {
            QString text;
            const int count = serials ? length : std::uniform_int_distribution<int>(2, 16)(random);
            for (int i = 0; i < count; ++i) {
                const int pick = serials ? std::uniform_int_distribution<int>(0, 9)(random)
                                         : std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random);
                text += alphabet.at(pick);
            }
            questions.push_back({font, text, size, dpi});
        }
    }
    struct Answers {
        double height, ascent, top, bottom;
        bool operator==(const Answers&) const = default;
    };
    const auto measure = [](const Question& q) {
        return Answers{TextHeightMeasurement(q.text, q.font, q.size, q.dpi),
                       TextAscentMeasurement(q.text, q.font, q.size, q.dpi),
                       TextPaddingMeasurement(q.text, q.font, q.size, PaddingSides::Top, q.dpi),
                       TextPaddingMeasurement(q.text, q.font, q.size, PaddingSides::Bottom, q.dpi)};
    };
    SetGlyphByGlyphDrawing(true);
    const std::int64_t before = GlyphInkDrawings();
    std::vector<Answers> placed;
    for (const Question& q : questions) placed.push_back(measure(q));
    const std::int64_t drawn = GlyphInkDrawings() - before;
    SetGlyphByGlyphDrawing(false);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        const Answers whole = measure(q);
        EXPECT_EQ(placed[i], whole) << q.font->PostScriptName().toStdString() << " \"" << q.text.toStdString() << "\" "
                                    << q.size << " pt at " << q.dpi << " dpi: " << placed[i].height << ' '
                                    << whole.height << ' ' << placed[i].ascent << ' ' << whole.ascent;
    }
    SetGlyphByGlyphDrawing(true);
    // Glyphs were reused: fewer drawn than the lines hold.
    qsizetype glyphs = 0;
    for (const Question& q : questions) glyphs += q.text.size();
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, glyphs / 2);
    // Where the caches fill every few glyphs and are emptied, each line's ink
    // is still the whole line's.
    const std::int64_t limit = CacheLimit();
    SetCacheLimit(7);
    for (std::size_t i = 0; i < questions.size(); i += 5) {
        EXPECT_EQ(measure(questions[i]), placed[i]) << "with full caches: \"" << questions[i].text.toStdString() << '"';
    }
    SetCacheLimit(limit);
}

// A line whose every glyph stands where an earlier line of the face and size
// placed the same glyph is measured without drawing any; each glyph at a new
// place is drawn once.
TEST_F(TextMeasurementTest, GlyphsPlacedAsBeforeAreNotDrawnAgain)
{
    const double size = FreshSize(12);
    const auto measure = [&](const QString& text) {
        const std::int64_t before = GlyphInkDrawings();
        TextHeightMeasurement(text, mOCRB, size, 600);
        TextPaddingMeasurement(text, mOCRB, size, PaddingSides::Top, 600);
        return GlyphInkDrawings() - before;
    };
    EXPECT_EQ(measure("00000000"), 8);
    EXPECT_EQ(measure("11111111"), 8);
    EXPECT_EQ(measure("01101001"), 0);
    EXPECT_EQ(measure("10010110"), 0);
    EXPECT_EQ(measure("011010010"), 1);
    EXPECT_EQ(measure("0 1 0 1"), 0);
}

// A line of a built-in face is as wide as Qt lays the whole line out:
// generated lines of the faces' characters below 256, blanks, accents and
// characters the faces lack among them, against Qt's own width of each line
// at the reference size, scaled.
TEST_F(TextMeasurementTest, WidthsOfBuiltInFacesAreTheWidthsOfTheirWholeLines)
{
    const ZephralFont::Ptr ocra = ZephralFont::OCRA();
    ASSERT_TRUE(ocra && ocra->IsOCRA());
    std::mt19937 random(40);
    const QImage device(1, 1, QImage::Format_RGB32);
    int lines = 0;
    for (const ZephralFont::Ptr& font : {mOCRB, ocra}) {
        QFont reference = font->DrawingFont();
        reference.setPixelSize(2048);
        const QFontMetricsF qt(reference, &device);
        for (int n = 0; n < 300; ++n) {
            QString text;
            const int length = std::uniform_int_distribution<int>(1, 40)(random);
            for (int i = 0; i < length; ++i) {
                // Mostly printable ASCII, some Latin-1, now and then a combining accent or a letter beyond.
                const int kind = std::uniform_int_distribution<int>(0, 39)(random);
                const char16_t code = kind == 0   ? char16_t(0x0301)
                                      : kind == 1 ? char16_t(0x0416)
                                      : kind < 8  ? char16_t(std::uniform_int_distribution<int>(0xA0, 0xFF)(random))
                                                  : char16_t(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
                text += QChar(code);
            }
            const double size = std::uniform_real_distribution<double>(6, 30)(random);
            const std::int64_t dpi = n % 2 ? 600 : 4800;
            const double pixels = double(static_cast<float>(size * double(dpi) / 72.0));
            const double expected = qt.horizontalAdvance(text) * (pixels / 2048) / double(dpi) * 25.4;
            EXPECT_EQ(StringWidthAsMeasurement(text, font, size, dpi), expected)
                << font->PostScriptName().toStdString() << " \"" << text.toStdString() << "\" " << size << " pt";
            ++lines;
        }
    }
    EXPECT_EQ(lines, 600);
}

// A line's width is the sum of its characters' advances at every length, also
// where the sum of the advances at the measuring size passes 2^31 / 64 pixels:
// the monospaced built-in faces, their advance from their own tables.
TEST_F(TextMeasurementTest, LongLinesAreMeasuredWhole)
{
    const double size = 12;
    const std::int64_t dpi = 600;
    for (const OCRFonts::Face face : {OCRFonts::Face::A, OCRFonts::Face::B}) {
        const ZephralFont::Ptr font = face == OCRFonts::Face::A ? ZephralFont::OCRA() : ZephralFont::OCRB();
        ASSERT_TRUE(font);
        const double em = OCRFonts::Advance(face) / 1000;
        // The count whose advances at 2048 pixels pass 2^25 pixels, and counts
        // on both sides of it.
        const auto wraps = static_cast<qsizetype>(std::ceil(33554432 / (2048 * em)));
        const qsizetype counts[] = {1, 1000, 22000, 23000, 50000, 100000, wraps - 1, wraps, wraps + 1, 3 * wraps};
        for (const qsizetype count : counts) {
            SCOPED_TRACE(QString("%1 x %2").arg(font->PostScriptName()).arg(count).toStdString());
            const double width = StringWidthAsMeasurement(QString(count, u'A'), font, size, dpi);
            const double expected = double(count) * em * size * 25.4 / 72;
            EXPECT_NEAR(width, expected, expected * 1e-5);
        }
    }
}

// Kerning and shaping count across every piece a long line is measured in: a
// repeated unit of text grows by the same width for each repetition, the
// growth measured on short lines Qt measures whole.
TEST_F(TextMeasurementTest, LongLinesGrowByEachRepetitionOfTheirText)
{
    ASSERT_TRUE(mSans);
    const double size = 12;
    const std::int64_t dpi = 600;
    // The face kerns: two of a pair are not twice one.
    const double av = StringWidthAsMeasurement("AV", mSans, size, dpi);
    ASSERT_GT(std::abs(StringWidthAsMeasurement("AVAV", mSans, size, dpi) - 2 * av), 1e-3);
    // Units of odd lengths too, so that the pieces' ends fall everywhere in
    // them, inside a grapheme (a combining accent, a surrogate pair) too.
    const QString units[] = {"A", "AV", QString::fromUtf8("VAe\u0301"), QString::fromUtf8("T\U0001D400o")};
    for (const QString& unit : units) {
        SCOPED_TRACE(unit.toStdString());
        const double one = StringWidthAsMeasurement(unit, mSans, size, dpi);
        const double growth = StringWidthAsMeasurement(unit.repeated(2), mSans, size, dpi) - one;
        ASSERT_GT(growth, 0);
        for (const qsizetype count : {7, 5000, 23000, 40000}) {
            SCOPED_TRACE(count);
            const double width = StringWidthAsMeasurement(unit.repeated(count), mSans, size, dpi);
            EXPECT_NEAR(width, one + double(count - 1) * growth, (one + double(count) * growth) * 1e-9);
        }
    }
}
