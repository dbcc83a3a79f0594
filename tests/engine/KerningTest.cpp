/*
 * Checks how kerning is derived from text widths and how a text is split into runs by it. Most
 * tests use a font whose widths come from a table, so each expected kerning is simple arithmetic
 * and each measurement can be counted. The last two use a real font for the width cache, the
 * sizing font and the picture template.
 */
#include "engine/Kerning.h"

#include "platform/Errors.h"
#include "platform/Picture.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace Kerning;

namespace {

// Widths from a table: each character 10, pairs listed explicitly.
class TableFont : public KerningFont {
public:
    explicit TableFont(QMap<QString, double> pairs)
        : KerningFont(QStringLiteral("Sans"), 12, false, false, false), mPairs(std::move(pairs))
    {
    }
    // Counting comes before the lookup, so listed and unlisted texts both count as a measurement.
    // An unlisted "AV" is 20 wide, which means no kerning; listing it as 18 gives a kerning of -2.
    double TextWidth(const QString& text) override
    {
        ++measured;
        if (mPairs.contains(text)) return mPairs.value(text);
        return 10.0 * static_cast<double>(text.size());
    }
    int measured = 0;

private:
    QMap<QString, double> mPairs;
};

QStringList RunTexts(const KerningString& runs)
{
    QStringList texts;
    // A run is written as its text and kerning, for example "V@-2", so a whole split compares as a
    // list of strings.
    for (const KerningSubString& run : runs) texts << run.Text() + QStringLiteral("@") + QString::number(run.Kerning());
    return texts;
}

} // namespace

TEST(Kerning, PairKerningThreshold)
{
    // Kerning is the joined width less the two single widths. A difference of one millionth or
    // less counts as 0, while two millionths and real values of either sign are kept unchanged.
    const struct {
        double joined;
        double expected;
    } cases[] = {{1e-6, 0}, {2e-6, 2e-6}, {-5e-7, 0}, {-1.5, -1.5}, {1, 1}};
    for (const auto& c : cases) {
        // Zero-width letters keep the difference exact.
        auto font = std::make_shared<TableFont>(QMap<QString, double>{
            {QStringLiteral("A"), 0}, {QStringLiteral("V"), 0}, {QStringLiteral("AV"), c.joined}});
        EXPECT_NEAR(font->KerningPair(QStringLiteral("A"), QStringLiteral("V")), c.expected, 1e-12) << c.joined;
    }
    auto font = std::make_shared<TableFont>(QMap<QString, double>{});
    // An empty neighbour, as at the start of a text, has no kerning.
    EXPECT_EQ(font->KerningPair(QString(), QStringLiteral("A")), 0);
}

TEST(Kerning, PairsAreMeasuredOnce)
{
    auto font = std::make_shared<TableFont>(QMap<QString, double>{{QStringLiteral("AV"), 18}});
    font->KerningPair(QStringLiteral("A"), QStringLiteral("V"));
    // The first call has measured what it needs, so an unchanged count after the second shows that
    // the pair came from a cache.
    const int after = font->measured;
    EXPECT_EQ(font->KerningPair(QStringLiteral("A"), QStringLiteral("V")), -2);
    EXPECT_EQ(font->measured, after);
}

TEST(Kerning, RunsBreakWhereKerningIsNotZero)
{
    const struct {
        const char* text;
        QMap<QString, double> pairs;
        // A run carries the kerning between its first letter and the letter before it. In "abc"
        // with "bc" 21 wide, 21 - 20 = 1 breaks the text before "c", giving "ab@0" and "c@1".
        // Empty text gives no runs and a last index of -1.
        QStringList runs;
    } cases[] = {
        {"", {}, {}},
        {"A", {}, {"A@0"}},
        {"ABC", {}, {"ABC@0"}},
        {"AV", {{"AV", 18}}, {"A@0", "V@-2"}},
        {"abc", {{"bc", 21}}, {"ab@0", "c@1"}},
        {"AVA", {{"AV", 18}, {"VA", 18}}, {"A@0", "V@-2", "A@-2"}},
    };
    for (const auto& c : cases) {
        auto font = std::make_shared<TableFont>(c.pairs);
        const KerningString runs = KerningString::MetricKerning(font, QString::fromLatin1(c.text));
        EXPECT_EQ(RunTexts(runs), c.runs) << c.text;
        EXPECT_EQ(runs.SubStringCount(), c.runs.size());
        EXPECT_EQ(runs.LastSubStringIndex(), c.runs.size() - 1);
    }
    auto font = std::make_shared<TableFont>(QMap<QString, double>{{QStringLiteral("bc"), 21}});
    const KerningString runs = KerningString::MetricKerning(font, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(runs.SubStringAt(0).Width(), 20); // sum of single widths
    // There are two runs, so index 2 is the first one out of range.
    EXPECT_THROW(runs.SubStringAt(2), Platform::OutOfBoundsException);
    // The iterator starts before the first run, so Value throws until MoveNext has succeeded once.
    // After the last run MoveNext keeps returning false.
    KerningStringIterator it(runs);
    EXPECT_THROW(it.Value(), Platform::OutOfBoundsException);
    QStringList walked;
    while (it.MoveNext()) walked << it.Value().Text();
    EXPECT_EQ(walked, (QStringList{"ab", "c"}));
    EXPECT_FALSE(it.MoveNext());
    // A missing font is accepted for empty text, where nothing has to be measured, and raises an
    // exception as soon as there is a letter.
    EXPECT_TRUE(KerningString::MetricKerning(nullptr, QString()).SubStringCount() == 0);
    EXPECT_THROW(KerningString::MetricKerning(nullptr, QStringLiteral("a")), Platform::NilObjectException);
}

TEST(Kerning, RealFontMeasuresAndCachesWidths)
{
    auto font = std::make_shared<KerningFont>(QStringLiteral("DejaVu Sans"), 12, false, false, false);
    const double width = font->TextWidth(QStringLiteral("Hello"));
    EXPECT_GT(width, 10);
    EXPECT_LT(width, 60);
    const auto measured = font->WidthsMeasured();
    EXPECT_DOUBLE_EQ(font->TextWidth(QStringLiteral("Hello")), width);
    EXPECT_EQ(font->WidthsMeasured(), measured);
    // The width cache holds 256 texts; the next new one empties it.
    for (int i = 0; i < 256; ++i) font->TextWidth(QString::number(i));
    // "Hello" and the numbers 0 to 254 fill the 256 places, so 255 empties the cache. "new" and
    // "Hello" are then both measured afresh, which accounts for the two extra measurements.
    const auto full = font->WidthsMeasured();
    font->TextWidth(QStringLiteral("new"));
    font->TextWidth(QStringLiteral("Hello"));
    EXPECT_EQ(font->WidthsMeasured(), full + 2);
    // Doubling the size doubles the width.
    auto twice = std::make_shared<KerningFont>(QStringLiteral("DejaVu Sans"), 24, false, false, false);
    EXPECT_NEAR(twice->TextWidth(QStringLiteral("Hello")), 2 * width, 1);
}

TEST(Kerning, SizingFontAndTemplates)
{
    // The sizing font has a whole size: 23.5 becomes 24 and 24 stays as it is. The bold setting
    // carries over to it.
    KerningFont small(QStringLiteral("DejaVu Sans"), 23.5f, true, false, false);
    EXPECT_FLOAT_EQ(small.TextToPictureFont()->FontSize(), 24);
    EXPECT_TRUE(small.TextToPictureFont()->Bold());
    KerningFont exact(QStringLiteral("DejaVu Sans"), 24, false, false, false);
    EXPECT_FLOAT_EQ(exact.TextToPictureFont()->FontSize(), 24);
    // Empty text still gives a picture one pixel wide, not a width of 0.
    EXPECT_EQ(exact.TextToPictureTemplate(QString())->Width(), 1);
    // SetBold returns a changed font and leaves the one it is called on as it was, which the next
    // line confirms.
    EXPECT_FALSE(small.SetBold(false)->Bold());
    EXPECT_TRUE(small.Bold());
    // Plain letters with no kerning draw the same in one run as in their runs.
    KerningFont font(QStringLiteral("DejaVu Sans"), 12, false, false, false);
    EXPECT_FALSE(font.LigaturePair(QStringLiteral("1"), QStringLiteral("1")));
}
