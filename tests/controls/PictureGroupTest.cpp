/*
 * Checks how a picture group picks, tints, flattens and copies its pictures, using tiny images
 * made in memory and single pixels read back from them. Pictures are held by shared pointers, and
 * many checks compare the pointers themselves, to tell a cached or original picture from a new one
 * that looks the same. Light and dark mode are simulated through the application palette, which a
 * scope object puts back.
 */
#include "controls/PictureGroup.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace Controls;
using Platform::MakeColorValue;

namespace {

PicturePtr Solid(int w, int h, QColor color = Qt::transparent)
{
    auto p = std::make_shared<Platform::Picture>(w, h);
    p->Image().fill(color);
    return p;
}

// The conversion gives plain, non-premultiplied values, so the colour of a half-transparent pixel
// can be compared directly. The point has to lie inside the picture.
QRgb Pixel(const PicturePtr& p, int x, int y)
{
    return p->Image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Puts a light or dark application palette in force for its lifetime.
struct AppearanceScope {
    // Initialised before the constructor's body runs, so it holds the palette from before the
    // change.
    QPalette saved = QApplication::palette();
    explicit AppearanceScope(bool dark)
    {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        QApplication::setPalette(palette);
    }
    ~AppearanceScope() { QApplication::setPalette(saved); }
};

// Order matters when no size leads on both sides: of 80 x 60 and 100 x 50 the latter is met first,
// then gives way to the former, as 60 is taller than 50. With no representations, the picture's
// own 32 x 32 is the answer.
TEST(PictureGroup, BestRepresentationIsTheWidestThenTheTaller)
{
    struct Case {
        std::vector<QSize> sizes;
        QSize best;
    };
    const Case cases[] = {
        {{{32, 32}, {64, 64}, {16, 16}}, {64, 64}},
        {{{64, 64}, {16, 16}, {32, 32}}, {64, 64}},
        {{{16, 16}, {32, 32}, {64, 64}}, {64, 64}},
        {{{80, 60}, {100, 50}}, {80, 60}}, // visited last to first: taller though narrower
        {{}, {32, 32}},
        {{{32, 32}, {16, 16}}, {32, 32}},
    };
    for (const Case& c : cases) {
        std::vector<PicturePtr> representations;
        for (const QSize& s : c.sizes) {
            representations.push_back(Solid(s.width(), s.height()));
        }
        const MultiRepresentationPicture picture(32, 32, representations);
        EXPECT_EQ(PictureGroup::BestRepresentationSize(picture), c.best);
        EXPECT_EQ(PictureGroup::BestPicture(picture)->Width(), c.best.width());
    }
    const PicturePtr plain = Solid(10, 7);
    // A plain picture is its own best representation; the addresses show that it is returned by
    // reference and not copied.
    EXPECT_EQ(&PictureGroup::BestRepresentation(*plain), plain.get());
}

// Darkness becomes opacity, measured as if the source lay on white. Black gives alpha 255 and
// white 0. Black at alpha 128 over white is a grey of about 127, so its alpha is 255 - 127 = 128.
// The tint then supplies only the colour.
TEST(PictureGroup, TintAndTemplateByPixel)
{
    // Transparent, opaque black, opaque white, half-transparent black.
    const PicturePtr source = Solid(4, 1);
    source->Image().setPixelColor(1, 0, QColor(0, 0, 0));
    source->Image().setPixelColor(2, 0, QColor(255, 255, 255));
    source->Image().setPixelColor(3, 0, QColor(0, 0, 0, 128));
    const auto tint = MakeColorValue(200, 30, 10);
    const PicturePtr tinted = PictureGroup::ImageWithTintColor(source.get(), tint);
    const PicturePtr templ = PictureGroup::MakeTemplate(source.get());
    const PicturePtr flat = PictureGroup::FlattenAlpha(source.get());
    EXPECT_EQ(qAlpha(Pixel(tinted, 0, 0)), 0);
    EXPECT_EQ(Pixel(tinted, 1, 0), qRgba(200, 30, 10, 255));
    EXPECT_EQ(qAlpha(Pixel(tinted, 2, 0)), 0);
    EXPECT_NEAR(qAlpha(Pixel(tinted, 3, 0)), 128, 2);
    EXPECT_EQ(qAlpha(Pixel(templ, 0, 0)), 0);
    EXPECT_EQ(Pixel(templ, 1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(Pixel(templ, 2, 0)), 0);
    EXPECT_EQ(Pixel(flat, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(Pixel(flat, 3, 0)), 255);
}

TEST(PictureGroup, CurrentFollowsTheAppearanceAndTintsAreCached)
{
    const PicturePtr light = Solid(8, 8, Qt::black);
    const PicturePtr dark = Solid(8, 8, Qt::white);
    auto group = PictureGroup::Create(light, dark);
    {
        AppearanceScope scope(false);
        // The same group answers differently in the two scopes, so the choice is made at the call
        // and not when the group is created.
        EXPECT_EQ(group->Current(), light);
    }
    {
        AppearanceScope scope(true);
        EXPECT_EQ(group->Current(), dark);
    }
    EXPECT_TRUE(group->CreatedWithLightMode());
    EXPECT_TRUE(group->CreatedWithDarkMode());
    // The flag tells whether a template was handed in. Tinting below still works, from a template
    // derived from the pictures.
    EXPECT_FALSE(group->CreatedWithTemplate());

    const auto red = MakeColorValue(255, 0, 0);
    const PicturePtr first = group->WithTintColor(red);
    EXPECT_EQ(group->WithTintColor(red), first);
    EXPECT_EQ(Pixel(first, 3, 3), qRgba(255, 0, 0, 255)) << "the template of a black picture";
    // Blue takes the only cache entry, so the next request for red builds a new picture. The
    // variable still holds the old one, so its address can't be reused and the pointer comparison
    // is reliable.
    EXPECT_NE(group->WithTintColor(MakeColorValue(0, 0, 255)), first);
    EXPECT_NE(group->WithTintColor(red), first) << "one entry: the first is no longer cached";
    const PicturePtr twoColour = group->WithTintColor(MakeColorValue(0, 0, 0), red);
    EXPECT_EQ(group->WithTintColor(MakeColorValue(0, 0, 0), red), twoColour);
    // A one-colour request must not be answered with the cached two-colour result, although red is
    // part of both.
    EXPECT_NE(group->WithTintColor(red), twoColour);
}

TEST(PictureGroup, GrayTemplateBringsTheDarkestGreyTowardBlack)
{
    // A mid-grey disc on transparency: its template is opaque where the grey is.
    const PicturePtr grey = Solid(6, 6);
    // Four pixels of row 3 are grey; the probes at (2, 3) and (0, 0) take one grey and one empty
    // pixel.
    for (int x = 1; x < 5; ++x) {
        grey->Image().setPixelColor(x, 3, QColor(120, 120, 120));
    }
    auto group = PictureGroup::FromGrayTemplate(grey, 0);
    EXPECT_TRUE(group->CreatedWithLightMode() && group->CreatedWithDarkMode() && group->CreatedWithTemplate());
    EXPECT_EQ(qAlpha(Pixel(group->Template(), 0, 0)), 0);
    // Grey 120 is the darkest: levels a = 375/255, b = -120 give 120 * 120 / 255.
    EXPECT_NEAR(qAlpha(Pixel(group->Template(), 2, 3)), 255 - 120 * 120 / 255.0, 1.5);
    EXPECT_EQ(qRed(Pixel(group->Light(), 2, 3)), 0x20);
    EXPECT_EQ(qRed(Pixel(group->Dark(), 2, 3)), 0xEE);
}

// Pictures are checked in the order light, dark, template, so two missing ones are reported as the
// light one. The gray template path throws a different type.
TEST(PictureGroup, MissingPicturesAreReportedByName)
{
    struct Case {
        std::function<void()> make;
        QString message;
    };
    const PicturePtr p = Solid(4, 4, Qt::black);
    const Case cases[] = {
        {[] { PictureGroup::Create(nullptr, nullptr); }, "Light mode picture must be specified."},
        {[&] { PictureGroup::Create(p, nullptr); }, "Dark mode picture must be specified."},
        {[&] { PictureGroup::Create(p, p, nullptr); }, "Template picture must be specified."},
        {[] { PictureGroup::FromLightMode(nullptr); }, "Light mode picture must be specified."},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.message.toStdString();
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    EXPECT_THROW(PictureGroup::FromGrayTemplate(nullptr, 0), Platform::NilObjectException);
}

TEST(PictureGroup, ResolutionsReadTheSmallestAndSparesTheTemplate)
{
    auto group = PictureGroup::Create(Solid(4, 4, Qt::black), Solid(4, 4, Qt::black), Solid(4, 4, Qt::black));
    group->Light()->SetHorizontalResolution(144);
    // Light is at 144 and dark still at 72, and the smaller value is reported.
    EXPECT_EQ(group->HorizontalResolution(), 72);
    group->SetResolution(144);
    EXPECT_EQ(group->Resolution(), 144);
    EXPECT_EQ(group->HorizontalResolution(), 144);
    EXPECT_EQ(group->VerticalResolution(), 144);
    EXPECT_EQ(group->Template()->HorizontalResolution(), 72);
    const auto clone = group->Clone();
    // Whole dots per metre would lose precision: 144 per inch is 5669.3 per metre, and 5669
    // converts back to slightly less than 144.
    EXPECT_EQ(clone->Resolution(), 144) << "kept exactly, not through dots per metre";
    EXPECT_NE(clone->Light(), group->Light());
    EXPECT_TRUE(clone->CreatedWithTemplate());
}

} // namespace
