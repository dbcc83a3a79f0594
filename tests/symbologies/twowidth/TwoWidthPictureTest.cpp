// Two-width symbols on a picture are drawn as a printer of that resolution
// prints them: the narrow element the whole pixels nearest the X-dimension,
// the wide one those nearest the ratio times it (within the symbology's
// range), and the picture laid out around the bars as drawn: light margins of
// 10 X of the X-dimension and of the narrow element drawn, whichever is more,
// the ITF-14 frame's four sides alike, nothing cut off, every picture read.
#include "symbologies/twowidth/ZephralCodabar.h"
#include "symbologies/twowidth/ZephralCode39.h"
#include "symbologies/twowidth/ZephralITF14.h"
#include "symbologies/twowidth/ZephralInterleaved2of5.h"

#include "../common/PixelRuns.h"
#include "engine/ArtisticLayer.h"
#include "platform/Picture.h"
#include "support/ApplicationFonts.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using PixelRuns::Dark;
using PixelRuns::Edges;
using PixelRuns::Runs;

// The menus' resolutions and resolutions typed into an editor or the tool.
const std::int64_t Resolutions[] = {72, 96, 100, 150, 157, 180, 200, 203, 240, 250, 254, 300, 400, 406, 600, 720, 1200};

bool PrintTable()
{
    return std::getenv("TESSALY_GRID_TABLE") != nullptr;
}

struct Form {
    const char* name;
    double smallestX, defaultX, leastRatio;
    std::function<std::unique_ptr<BarcodeBase>(double ratio)> make;
    QString read;
    TestSupport::DecodeOptions options;
    // 0 framed, 1 top and bottom, 2 no bearers; -1 not ITF-14.
    int bearers = -1;
};

TestSupport::DecodeOptions Options(bool itfCheck, bool codabarStartStop, bool extended, bool code39Check)
{
    TestSupport::DecodeOptions o;
    o.readAddOn = false;
    o.itfCheckDigit = itfCheck;
    o.codabarStartStop = codabarStartStop;
    o.code39Extended = extended;
    o.code39CheckDigit = code39Check;
    return o;
}

template <class E>
std::unique_ptr<E> WithRatio(double ratio)
{
    auto e = std::make_unique<E>();
    e->SetWNRatio(ratio);
    return e;
}

std::unique_ptr<BarcodeBase> Code39(const QString& value, bool check, double ratio)
{
    auto e = WithRatio<ZephralCode39>(ratio);
    e->SetValue(value);
    e->SetSymbolCheckCharacter(check);
    return e;
}

std::unique_ptr<BarcodeBase> ITF14(int bearers, double ratio)
{
    auto e = WithRatio<ZephralITF14>(ratio);
    e->SetValue(QStringLiteral("1540014128876"));
    e->BearerBar = bearers;
    return e;
}

const std::vector<Form>& Forms()
{
    static const std::vector<Form> forms = {
        {"Code39", 0.25, 0.254, 2, [](double r) { return Code39(QStringLiteral("TESSALY-39"), false, r); },
         QStringLiteral("TESSALY-39"), Options(false, false, false, false)},
        {"Code39FullASCII", 0.25, 0.254, 2, [](double r) { return Code39(QStringLiteral("Ab-12c"), false, r); },
         QStringLiteral("Ab-12c"), Options(false, false, true, false)},
        // With its mod 43 character, which the reader checks and leaves out.
        {"Code39Mod43", 0.25, 0.254, 2, [](double r) { return Code39(QStringLiteral("CODE 39"), true, r); },
         QStringLiteral("CODE 39"), Options(false, false, false, true)},
        {"Codabar", 0.191, 0.254, 2,
         [](double r) {
             auto e = WithRatio<ZephralCodabar>(r);
             e->SetValue(QStringLiteral("40156"));
             e->SetStartChar(QStringLiteral("A"));
             e->SetEndChar(QStringLiteral("B"));
             e->SetShowStartStop(true);
             return std::unique_ptr<BarcodeBase>(std::move(e));
         },
         QStringLiteral("A40156B"), Options(false, true, false, false)},
        {"Interleaved2of5", 0.25, 0.254, 2,
         [](double r) {
             auto e = WithRatio<ZephralInterleaved2of5>(r);
             e->SetValue(QStringLiteral("0123456789"));
             return std::unique_ptr<BarcodeBase>(std::move(e));
         },
         QStringLiteral("0123456789"), Options(false, false, false, false)},
        {"ITF14Plain", 0.25, 1.016, 2.25, [](double r) { return ITF14(2, r); }, QStringLiteral("15400141288763"),
         Options(true, false, false, false), 2},
        {"ITF14TopAndBottom", 0.25, 1.016, 2.25, [](double r) { return ITF14(1, r); }, QStringLiteral("15400141288763"),
         Options(true, false, false, false), 1},
        {"ITF14Framed", 0.25, 1.016, 2.25, [](double r) { return ITF14(0, r); }, QStringLiteral("15400141288763"),
         Options(true, false, false, false), 0},
    };
    return forms;
}

// The rule, from its own arithmetic: the narrow element the whole pixels
// nearest X (at least 1, a half up), the wide those nearest the ratio times it,
// within least ratio to 3 times it and at least a pixel wider.
struct Expected {
    int narrow, wide, quiet, bearer;
};
// Light margins of 10 X of the X-dimension and of the narrow bar as filled
// (widened by a positive adjustment), whichever is more.
Expected Rule(double x, double ratio, double leastRatio, std::int64_t dpi, std::int64_t adjustment = 0)
{
    const double p = double(dpi) / 25.4;
    const int narrow = std::max(1, int(std::floor(x * p + 0.5)));
    const int low = std::max(narrow + 1, int(std::ceil(leastRatio * narrow - 1e-9)));
    const int wide = std::clamp(int(std::floor(ratio * narrow + 0.5)), low, 3 * narrow);
    const int bar = narrow + int(std::max<std::int64_t>(0, adjustment));
    const int quiet = int(std::ceil(std::max(10 * x * p, 10.0 * bar) - 1e-6));
    return {narrow, wide, quiet, std::max(1, int(std::lround(4.8 * p)))};
}

// The rows through the bars: a third of the way down below the top bearer.
int BarRow(const QImage& image, const Form& form, const Expected& rule)
{
    return form.bearers == 0 || form.bearers == 1 ? rule.bearer + (image.height() - rule.bearer) / 4
                                                  : image.height() / 3;
}

// The dark run from the top along a column, and the one that ends the bars
// below it: the top and bottom bearers.
std::pair<int, int> Bearers(const QImage& image, int column)
{
    std::vector<int> runs;
    bool dark = false;
    int start = 0;
    for (int y = 0; y < image.height(); ++y) {
        const bool d = Dark(image.pixel(column, y));
        if (d && !dark) start = y;
        if (!d && dark) runs.push_back(y - start);
        dark = d;
    }
    if (dark) runs.push_back(image.height() - start);
    if (runs.size() < 2) return {runs.empty() ? 0 : runs[0], 0};
    return {runs[0], runs[1]};
}

// What one cell's picture shows.
struct Seen {
    bool read = false, rule = false;
    double size = 0;    // bars drawn over the typed width
    double quiet = 1e9; // the smaller light margin, in X
    int thinnest = 1e9; // the thinnest bearer, pixels
};

// Bands of rows around the bar row, full width: zxing-cpp reads the symbol with
// every column the picture has, and no more.
QImage Band(const QImage& image, int row)
{
    const int top = std::max(0, row - 10);
    return image.copy(0, top, image.width(), std::min(21, image.height() - top));
}

// The cell's picture checked; read unadjusted and widened by a dot (zxing-cpp
// reads some narrowed Full ASCII pictures at no resolution, their elements
// as even as ever).
Seen Check(const Form& form, double x, double ratio, std::int64_t dpi, std::int64_t adjustment,
           const std::string& where)
{
    Seen seen;
    auto e = form.make(ratio);
    e->SetXDimension(x);
    e->SetDPI(dpi);
    e->SetWidthAdjustment(adjustment);
    const auto picture = e->GeneratePicture();
    EXPECT_TRUE(picture) << where;
    if (!picture) return seen;
    const QImage image = picture->Image();
    // The picture the sizes promise.
    EXPECT_EQ(image.width(), e->PixelWidth()) << where;
    EXPECT_EQ(image.height(), e->PixelHeight()) << where;
    const Expected rule = Rule(x, ratio, form.leastRatio, dpi, adjustment);
    const int row = BarRow(image, form, rule);
    std::vector<int> edges = Edges(image, row);
    std::vector<int> runs = Runs(image, row);
    EXPECT_GE(runs.size(), 5u) << where;
    if (runs.size() < 5) return seen;
    int leftLight = edges.front(), rightLight = image.width() - edges.back();
    if (form.bearers == 0) {
        // Bearer, light, bars ..., light, bearer, each bearer from the edge.
        EXPECT_EQ(edges.front(), 0) << where;
        EXPECT_EQ(edges.back(), image.width()) << where;
        EXPECT_EQ(runs.front(), rule.bearer) << where;
        EXPECT_EQ(runs.back(), rule.bearer) << where;
        seen.thinnest = std::min(runs.front(), runs.back());
        leftLight = runs[1];
        rightLight = runs[runs.size() - 2];
        runs.erase(runs.begin(), runs.begin() + 2);
        runs.resize(runs.size() - 2);
    } else {
        // Light on both sides: nothing touches the picture's left or right edge.
        // Only the top and bottom bearers run from edge to edge.
        int touching = 0;
        for (int y = 0; y < image.height(); ++y) {
            if (form.bearers == 1 && Runs(image, y).size() == 1) continue;
            touching += Dark(image.pixel(0, y)) || Dark(image.pixel(image.width() - 1, y));
        }
        EXPECT_EQ(touching, 0) << where;
    }
    if (form.bearers == 0 || form.bearers == 1) {
        const auto [top, bottom] = Bearers(image, image.width() / 2);
        EXPECT_EQ(top, rule.bearer) << where;
        EXPECT_NEAR(bottom, rule.bearer, 1) << where;
        seen.thinnest = std::min({seen.thinnest, top, bottom});
    }
    EXPECT_GE(leftLight, rule.quiet) << where;
    EXPECT_GE(rightLight, rule.quiet) << where;
    seen.quiet = std::min(leftLight, rightLight) / (x * double(dpi) / 25.4);
    if (adjustment == 0) {
        const std::set<int> widths(runs.begin(), runs.end());
        seen.rule = widths == std::set<int>{rule.narrow, rule.wide};
        EXPECT_TRUE(seen.rule) << where << ": narrow " << rule.narrow << ", wide " << rule.wide << ", drawn "
                               << *widths.begin() << " to " << *widths.rbegin();
        int drawn = 0;
        for (const int run : runs) drawn += run;
        int narrow = 0, wide = 0;
        for (const int run : runs) (run == rule.narrow ? narrow : wide) += 1;
        seen.size = drawn / ((narrow + wide * ratio) * x * double(dpi) / 25.4);
    }
    seen.read = TestSupport::DecodeOneWith(Band(image, row), form.options).text == form.read;
    if (adjustment == 0 || adjustment == 1) {
        EXPECT_TRUE(seen.read) << where;
    }
    return seen;
}

struct Row {
    int cells = 0, read = 0, rule = 0;
    double smallest = 1e9, largest = 0, quiet = 1e9;
    int thinnest = 1e9;
};

class TwoWidthPicture : public ::testing::TestWithParam<std::size_t> {
protected:
    static void SetUpTestSuite() { TestSupport::LoadApplicationFonts(); }
};

TEST_P(TwoWidthPicture, DrawsTheRuleAndLaysThePictureOutAroundIt)
{
    const Form& form = Forms()[GetParam()];
    std::map<std::pair<std::int64_t, double>, Row> table;
    for (const std::int64_t dpi : Resolutions) {
        std::set<double> xs = {form.smallestX, form.defaultX, 0.3, 0.381, 0.5, 1.0};
        for (const double x : xs) {
            for (const double ratio : {form.leastRatio, 2.25, 2.5, 2.75, 3.0}) {
                if (ratio < form.leastRatio) continue;
                std::ostringstream where;
                where << form.name << " at " << dpi << " DPI, X " << x << " mm, ratio " << ratio;
                const Seen seen = Check(form, x, ratio, dpi, 0, where.str());
                Row& r = table[{dpi, x}];
                ++r.cells;
                r.read += seen.read;
                r.rule += seen.rule;
                r.smallest = std::min(r.smallest, seen.size);
                r.largest = std::max(r.largest, seen.size);
                r.quiet = std::min(r.quiet, seen.quiet);
                r.thinnest = std::min(r.thinnest, seen.thinnest);
            }
        }
    }
    if (!PrintTable()) return;
    for (const auto& [key, r] : table) {
        std::cout << form.name << '\t' << key.first << '\t' << std::fixed << std::setprecision(3) << key.second << '\t'
                  << r.cells << "\tread " << r.read << "\trule " << r.rule << "\tsize " << std::fixed
                  << std::setprecision(3) << r.smallest << ".." << r.largest << "\tquiet " << std::setprecision(1)
                  << r.quiet << " X\tbearer " << (r.thinnest == int(1e9) ? 0 : r.thinnest) << '\n';
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TwoWidthPicture, ::testing::Range<std::size_t>(0, Forms().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Forms()[info.param].name);
                         });

// A widened or narrowed bar keeps the light margins and the frame's inner
// light whole: they are measured from the bars as filled.
TEST(TwoWidthPictureAdjusted, LightMarginsAreMeasuredFromTheBarsAsFilled)
{
    TestSupport::LoadApplicationFonts();
    for (const Form& form : Forms()) {
        for (const std::int64_t dpi : {150, 200, 300, 600, 1200}) {
            for (const double x : {form.defaultX, 0.5}) {
                const std::int64_t most = BarcodeBase::WidthAdjustmentSteps(x, dpi);
                for (const std::int64_t a : {-most, std::int64_t(-1), std::int64_t(1), most}) {
                    if (a == 0 || std::abs(a) > most) continue;
                    std::ostringstream where;
                    where << form.name << " at " << dpi << " DPI, X " << x << " mm, ratio 3, " << a << " dots";
                    Check(form, x, 3, dpi, a, where.str());
                }
            }
        }
    }
}

// Margins, border and trim marks lie around the symbol's picture: the bar row
// inside the border is the symbol's own, its light margins grown by the
// margins', and the border is whole on both sides.
TEST(TwoWidthPictureArtwork, TheArtworkLiesAroundTheSymbolsPicture)
{
    TestSupport::LoadApplicationFonts();
    for (const std::int64_t dpi : {72, 150, 200, 300}) {
        for (const Form& form : Forms()) {
            std::shared_ptr<ZephralBarcodeGenerator> symbol = form.make(3);
            auto* base = dynamic_cast<BarcodeBase*>(symbol.get());
            base->SetXDimension(form.smallestX);
            base->SetDPI(dpi);
            const QImage alone = base->GeneratePicture()->Image();
            ArtisticLayer layer(symbol);
            layer.SetMargins(true);
            layer.SetMarginLeft(2);
            layer.SetMarginRight(2);
            layer.SetMarginTop(2);
            layer.SetMarginBottom(2);
            layer.SetBorder(true);
            layer.SetBorderWeight(0.5);
            layer.SetTrimMarks(true);
            const auto picture = layer.GeneratePicture();
            const std::string where = std::string(form.name) + " at " + std::to_string(dpi) + " DPI";
            ASSERT_TRUE(picture) << where;
            const QImage image = picture->Image();
            const Expected rule = Rule(form.smallestX, 3, form.leastRatio, dpi);
            const int row = BarRow(alone, form, rule);
            const std::vector<int> own = Runs(alone, row);
            // The same row of the artwork: find where the symbol's picture lies
            // by its own dark pixels, between the two border lines.
            bool found = false;
            for (int y = 0; y < image.height() && !found; ++y) {
                std::vector<int> runs = Runs(image, y);
                for (std::size_t start = 0; start + own.size() <= runs.size() && !found; ++start) {
                    found = std::equal(own.begin(), own.end(), runs.begin() + std::ptrdiff_t(start));
                }
            }
            EXPECT_TRUE(found) << where << ": the symbol's bar row is not in the artwork whole";
        }
    }
}

// Dark and light runs along a line of pixels from its start: their lengths,
// the first one dark (0 where the line begins light).
std::vector<int> RunsFrom(const std::function<bool(int)>& dark, int count)
{
    std::vector<int> runs{0};
    bool current = true;
    for (int i = 0; i < count; ++i) {
        const bool d = dark(i);
        if (d != current) {
            runs.push_back(0);
            current = d;
        }
        ++runs.back();
    }
    return runs;
}

// From a picture's edge in a border border pixels thick: the light between the
// border and the dark that follows it, and that dark run (the bearer, or the
// bar), in pixels.
struct Inside {
    int light = -1, dark = -1;
};
Inside InsideBorder(const std::vector<int>& runs, int border)
{
    if (runs.empty() || runs[0] < border) return {};
    if (runs[0] > border) return {0, runs[0] - border};
    if (runs.size() < 3) return {};
    return {runs[1], runs[2]};
}

// ITF-14 with each bearer kind, on a picture at resolutions of the menus and
// typed ones, in a border with and without margins, its text on and off: the
// frame is its whole pixels on every side and touches the border (or the
// margins' light, the same on every side) all round; bearers above and below
// alone or none at all meet the border above and below, with light margins
// alike on both sides; the symbol's own picture ends in the bottom bearer's
// (or the bars') last row; every picture reads.
TEST(TwoWidthPictureITF14, TheFrameIsEvenOnEverySideAtEveryResolution)
{
    TestSupport::LoadApplicationFonts();
    const std::int64_t resolutions[] = {71, 72, 96, 157, 203, 240, 300, 333, 600, 1199};
    for (const Form& form : Forms()) {
        if (form.bearers < 0) continue;
        for (const std::int64_t dpi : resolutions) {
            const double p = double(dpi) / 25.4;
            for (const double x : {form.smallestX, 0.495, form.defaultX}) {
                for (const bool text : {false, true}) {
                    for (const double margin : {0.0, 2.01}) {
                        std::ostringstream stream;
                        stream << form.name << " at " << dpi << " DPI, X " << x << " mm, text " << (text ? "on" : "off")
                               << ", margins " << margin << " mm";
                        const std::string where = stream.str();
                        std::shared_ptr<ZephralBarcodeGenerator> symbol = form.make(2.5);
                        auto* base = dynamic_cast<BarcodeBase*>(symbol.get());
                        base->SetXDimension(x);
                        base->SetDPI(dpi);
                        base->SetHumanReadable(text);
                        const Expected rule = Rule(x, 2.5, form.leastRatio, dpi);
                        const int bearer = form.bearers == 2 ? 0 : rule.bearer;

                        // The symbol alone: its last row is the bottom bearer's, or the bars'.
                        const QImage alone = base->GeneratePicture()->Image();
                        if (!text) {
                            const int row = alone.height() - 1;
                            const std::vector<int> runs = Runs(alone, row);
                            if (form.bearers == 2) {
                                EXPECT_EQ(Runs(alone, 0), runs) << where << ": the bars' last row";
                            } else {
                                EXPECT_EQ(runs.size(), 1u) << where << ": the bottom bearer's last row";
                                EXPECT_TRUE(Dark(alone.pixel(0, row)) || form.bearers == 1) << where;
                            }
                        }

                        ArtisticLayer layer(symbol);
                        layer.SetBorder(true);
                        layer.SetBorderWeight(0.5);
                        layer.SetMargins(margin > 0);
                        layer.SetMarginLeft(margin);
                        layer.SetMarginRight(margin);
                        layer.SetMarginTop(margin);
                        layer.SetMarginBottom(margin);
                        const auto picture = layer.GeneratePicture();
                        ASSERT_TRUE(picture) << where;
                        const QImage image = TestSupport::OnWhite(picture->Image(), 0);
                        const int w = image.width(), h = image.height();
                        const int border = std::max(1, int(std::floor(0.5 * p + 0.5)));
                        // The margins' light inside a border: their whole pixels, a
                        // fraction rounded up.
                        const int light = int(std::ceil(margin * p - 1e-6));
                        const auto at = [&](int px, int py) { return Dark(image.pixel(px, py)); };

                        // The bar row, a third of the way down the bars.
                        const int row = border + light + bearer + (alone.height() - 2 * bearer) / 3;
                        const std::vector<int> across = RunsFrom([&](int i) { return at(i, row); }, w);
                        const std::vector<int> back = RunsFrom([&](int i) { return at(w - 1 - i, row); }, w);
                        const Inside left = InsideBorder(across, border), right = InsideBorder(back, border);
                        // A column through the left light margin inside the frame,
                        // or through the first bar where no bearer runs above it.
                        int column = border + light + (form.bearers == 0 ? bearer : 0) + 2;
                        if (form.bearers == 2 && left.light >= 0) column = border + left.light;
                        const Inside top = InsideBorder(RunsFrom([&](int i) { return at(column, i); }, h), border);
                        const Inside bottom =
                            InsideBorder(RunsFrom([&](int i) { return at(column, h - 1 - i); }, h), border);

                        EXPECT_EQ(top.light, light) << where << ", light above";
                        if (form.bearers != 2) {
                            EXPECT_EQ(top.dark, bearer) << where << ", top bearer";
                        }
                        if (!text) {
                            EXPECT_EQ(bottom.light, light) << where << ", light below";
                            if (form.bearers != 2) {
                                EXPECT_EQ(bottom.dark, bearer) << where << ", bottom bearer";
                            }
                        }
                        if (form.bearers == 0) {
                            EXPECT_EQ(left.light, light) << where << ", light left";
                            EXPECT_EQ(right.light, light) << where << ", light right";
                            EXPECT_EQ(left.dark, bearer) << where << ", left bearer";
                            EXPECT_EQ(right.dark, bearer) << where << ", right bearer";
                        } else {
                            EXPECT_GE(left.light, light + rule.quiet) << where << ", light left";
                            EXPECT_EQ(right.light, left.light) << where << ", light right";
                        }
                        if (PrintTable()) {
                            std::cout << "ITF14FRAME\t" << form.name << '\t' << dpi << '\t' << x << '\t'
                                      << (text ? "text" : "no text") << '\t' << margin << "\tlight\t" << top.light
                                      << '\t' << bottom.light << '\t' << left.light << '\t' << right.light
                                      << "\tbearers\t" << top.dark << '\t' << bottom.dark << '\t' << left.dark << '\t'
                                      << right.dark << '\n';
                        }
                        EXPECT_EQ(TestSupport::DecodeOneWith(Band(image, row), form.options).text, form.read) << where;
                    }
                }
            }
        }
    }
}

} // namespace
