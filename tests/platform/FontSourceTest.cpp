/*
 * Checks the font listing of fontconfig and the table that maps a face's name to a family and
 * style. The listing tests go from family to members to a single face and need the DejaVu fonts to
 * be installed. The others register a name, ask for a font by it and look at what comes back. A
 * registration lasts as long as its handle is held, so the tests keep the handles in variables and
 * let them go in a chosen order.
 */
#include "platform/FontSource.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

using namespace Platform;

// DejaVu is installed with fontconfig on every Debian desktop.
TEST(FontSourceTest, ListsTheInstalledFacesWithTheirTraits)
{
    const auto source = FontconfigFontSource();
    const auto families = source->AvailableFontFamilies();
    ASSERT_TRUE(families.has_value());
    ASSERT_TRUE(families->contains("DejaVu Sans"));
    // An unknown family gives no value at all, rather than an empty list.
    EXPECT_FALSE(source->AvailableMembersOfFontFamily("No Such Family").has_value());

    const auto members = source->AvailableMembersOfFontFamily("DejaVu Sans");
    ASSERT_TRUE(members.has_value());
    struct Case {
        QString PostScriptName;
        std::int64_t Weight, Traits;
    };
    // The condensed face is expected under the plain family name, told apart by its trait and not
    // by a family of its own. Being bold shows twice, in the weight and in a trait.
    const Case cases[] = {
        {"DejaVuSans", 5, 0},
        {"DejaVuSans-Bold", 9, FontTraitBold},
        {"DejaVuSans-Oblique", 5, FontTraitItalic},
        {"DejaVuSansCondensed", 5, FontTraitCondensed},
        {"DejaVuSans-ExtraLight", 3, 0},
    };
    for (const Case& c : cases) {
        const auto it = std::find_if(members->begin(), members->end(),
                                     [&](const FontMember& m) { return m.PostScriptName == c.PostScriptName; });
        ASSERT_NE(it, members->end()) << c.PostScriptName.toStdString();
        EXPECT_EQ(it->Weight, c.Weight) << c.PostScriptName.toStdString();
        EXPECT_EQ(it->Traits, c.Traits) << c.PostScriptName.toStdString();
        // Finding a face is not enough: it may be listed only once.
        EXPECT_EQ(std::count_if(members->begin(), members->end(),
                                [&](const FontMember& m) { return m.PostScriptName == c.PostScriptName; }),
                  1);
    }

    const auto face = source->FontWithName("DejaVuSans-Bold");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->DisplayName, "DejaVu Sans Bold");
    ASSERT_TRUE(face->FilePath.has_value());
    EXPECT_TRUE(QFileInfo::exists(*face->FilePath));
    EXPECT_EQ(face->DrawingFamily, "DejaVu Sans");
    EXPECT_EQ(face->DrawingStyle, "Bold");
    EXPECT_FALSE(source->FontWithName("NoSuchFace-Regular"));
}

TEST(FontSourceTest, MapsFontconfigWeights)
{
    // The scale is made of steps, not a straight line: 75 and 80 both give 5, while 200, 205 and
    // 210 give 9, 10 and 11.
    const std::pair<double, std::int64_t> cases[] = {{0, 2},   {40, 3},  {50, 4},  {75, 5},   {80, 5},
                                                     {100, 6}, {180, 8}, {200, 9}, {205, 10}, {210, 11}};
    for (const auto& [weight, expected] : cases) {
        EXPECT_EQ(WeightFromFontconfig(weight), expected) << weight;
    }
}

TEST(FontSourceTest, SelectsARegisteredFaceByItsName)
{
    // The handle has to be kept in a variable; dropped at once, it would take the name away before
    // the next line asks for it.
    const FaceRegistration registered = RegisterFaceName("DejaVu Sans Bold Oblique", "DejaVu Sans", "Bold Oblique");
    const QFont font = FontForFaceName("DejaVu Sans Bold Oblique");
    EXPECT_TRUE(font.styleStrategy() & QFont::NoFontMerging);
    // QRawFont describes the face that was really loaded, whereas QFont would only repeat the
    // names asked for.
    const QRawFont raw = QRawFont::fromFont(font);
    EXPECT_EQ(raw.familyName(), "DejaVu Sans");
    EXPECT_EQ(raw.styleName(), "Bold Oblique");

    // An unregistered name is taken as a family.
    EXPECT_EQ(QRawFont::fromFont(FontForFaceName("DejaVu Serif")).familyName(), "DejaVu Serif");
}

// A name stands for its latest registration still held, whichever of them
// goes first, and for none once all have gone.
TEST(FontSourceTest, ANameStandsForItsLatestRegistrationStillHeld)
{
    // Reads the names asked for, not the loaded face, so a name without a registration shows up as
    // a family with an empty style.
    const auto drawn = [] {
        const QFont font = FontForFaceName("Registered Twice");
        return font.family() + '/' + font.styleName();
    };
    for (const bool latestFirst : {true, false}) {
        SCOPED_TRACE(latestFirst ? "the latest let go first" : "the earlier let go first");
        FaceRegistration earlier = RegisterFaceName("Registered Twice", "DejaVu Sans", "Bold");
        FaceRegistration latest = RegisterFaceName("Registered Twice", "DejaVu Serif", "Book");
        // Both handles now hold the same registration, which ends only when the last of them is
        // reset.
        FaceRegistration copy = latest;
        EXPECT_EQ(drawn(), "DejaVu Serif/Book");
        latest.reset();
        EXPECT_EQ(drawn(), "DejaVu Serif/Book") << "a copy still held";
        if (latestFirst) {
            copy.reset();
            EXPECT_EQ(drawn(), "DejaVu Sans/Bold");
            earlier.reset();
        } else {
            earlier.reset();
            EXPECT_EQ(drawn(), "DejaVu Serif/Book");
            copy.reset();
        }
        // With no registration left, the name is taken as a family again.
        EXPECT_EQ(drawn(), "Registered Twice/");
    }
    // An empty name cannot be registered, and the null handle says so.
    EXPECT_EQ(RegisterFaceName("", "DejaVu Sans", "Bold"), nullptr);
}

} // namespace
