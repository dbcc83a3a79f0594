/*
 * Feeds the font catalogue fixed lists of faces and checks the traits, sort ranks, names, lookups
 * and filters it derives from them. The catalogue is shared state behind static methods, so a test
 * that needs faces sets the source with Use and then loads it, through Reload or the first call of
 * Fonts. Lookups by family do not load anything themselves. The final test works on the system's
 * fonts instead and shows that newly registered faces appear after a reload.
 */
#include "engine/NimbiFont.h"
#include "platform/Errors.h"

#include "FakeFontSource.h"
#include "SystemFonts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Platform::FontTraitBold;
using Platform::FontTraitCondensed;
using Platform::FontTraitExpanded;
using Platform::FontTraitItalic;

class NimbiFontTest : public ::testing::Test {
protected:
    // This only swaps the source. The faces are not read until the test calls Reload or Fonts.
    void Use(QList<FakeFace> faces) { NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(std::move(faces))); }
    // The system's catalogue back, as the test found it.
    void TearDown() override
    {
        // The source must be reset before the reload; the other way round, the catalogue would be
        // filled from the fake faces again and later tests would start with them.
        NimbiFont::SetFontSource(nullptr);
        NimbiFont::Reload();
    }

    static QStringList FullNames(const QList<NimbiFont::Ptr>& fonts)
    {
        QStringList names;
        for (const auto& font : fonts) {
            names.append(font->FullName());
        }
        return names;
    }
};

TEST_F(NimbiFontTest, DerivesTraitsAndRanksFromStyleWeightAndTraitMask)
{
    struct Case {
        QString Style;
        std::int64_t Weight;
        std::int64_t Traits;
        bool Bold, Italic, Compressed, Condensed, Expanded;
        // These three are the ranks the catalogue sorts by; a lower rank comes first.
        std::int64_t Width, WeightRank, StyleRank;
    };
    // Bold comes from the bold trait or from weight 9, not from weights 8 or 15. Regular ranks 1
    // in style, Book 3, Default 9 and Book Oblique 13, in any letter case; other plain styles rank
    // 1000, bold 2000 and bold italic 3000. "Semi Condensed" has width rank 2 with the condensed
    // trait and 0 without it, while the one-word "ExtraCondensed" gets 7 from its name alone.
    const Case cases[] = {
        {"Regular", 5, FontTraitBold, true, false, false, false, false, 0, 400, 2000},
        {"Regular", 9, 0, true, false, false, false, false, 0, 700, 2000},
        {"Regular", 8, 0, false, false, false, false, false, 0, 600, 1},
        {"regular", 5, 0, false, false, false, false, false, 0, 400, 1},
        {"Book", 5, 0, false, false, false, false, false, 0, 400, 3},
        {"Default", 5, 0, false, false, false, false, false, 0, 400, 9},
        {"Light", 3, 0, false, false, false, false, false, 0, 300, 1000},
        {"Book Oblique", 5, 0, false, false, false, false, false, 0, 400, 13},
        {"Italic", 5, FontTraitItalic, false, true, false, false, false, 0, 400, 1000},
        {"Bold Italic", 9, FontTraitBold | FontTraitItalic, true, true, false, false, false, 0, 700, 3000},
        {"Extra compressed", 5, FontTraitCondensed, false, false, true, true, false, 3, 400, 1000},
        {"COMPRESSED", 5, 0, false, false, false, false, false, 0, 400, 1000},
        {"SemiCondensed Bold", 9, FontTraitBold | FontTraitCondensed, true, false, false, true, false, 5, 700, 2000},
        {"Semi Condensed", 5, FontTraitCondensed, false, false, false, true, false, 2, 400, 1000},
        {"Semi Condensed", 5, 0, false, false, false, false, false, 0, 400, 1000},
        {"Wide", 5, FontTraitExpanded, false, false, false, false, true, 1, 400, 1000},
        {"UltraExpanded", 5, FontTraitExpanded, false, false, false, false, true, 4, 400, 1000},
        {"ExtraCondensed", 5, 0, false, false, false, false, false, 7, 400, 1000},
        {"Black", 15, 0, false, false, false, false, false, 0, 900, 1000},
    };
    QList<FakeFace> faces;
    // Each case gets a family of its own, so the lookup below returns exactly its entry and
    // sorting cannot mix up the cases.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        faces.append({QStringLiteral("Family%1").arg(i), QStringLiteral("PS%1").arg(i), cases[i].Style, cases[i].Weight,
                      cases[i].Traits, QStringLiteral("Face %1").arg(i)});
    }
    Use(faces);
    NimbiFont::Reload();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.Style.toStdString() + " weight " + std::to_string(c.Weight));
        const auto entry = NimbiFont::FontsWithFamilyName(QStringLiteral("Family%1").arg(i)).at(0);
        EXPECT_TRUE(entry->PropertiesLoaded());
        EXPECT_EQ(entry->Bold(), c.Bold);
        EXPECT_EQ(entry->Italic(), c.Italic);
        EXPECT_EQ(entry->Compressed(), c.Compressed);
        EXPECT_EQ(entry->Condensed(), c.Condensed);
        EXPECT_EQ(entry->Expanded(), c.Expanded);
        EXPECT_EQ(entry->ComparisonWidth(), c.Width);
        EXPECT_EQ(entry->ComparisonWeight(), c.WeightRank);
        EXPECT_EQ(entry->ComparisonStyle(), c.StyleRank);
    }
}

TEST_F(NimbiFontTest, ConvertsWeightsToTheOpenTypeScale)
{
    // Neighbouring weights share a step: 3 and 4 both give 300, 6 and 7 both give 500, and 11 and
    // 15 both give 900. Values outside the range, such as -1 and 16, fall back to 400.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{-1, 400}, {0, 100},  {2, 100},  {3, 300}, {4, 300},
                                                           {5, 400},  {6, 500},  {7, 500},  {8, 600}, {9, 700},
                                                           {10, 800}, {11, 900}, {15, 900}, {16, 400}};
    for (const auto& [apple, openType] : cases) {
        // The bold trait is passed every time and does not raise the result: weight 5 still gives
        // 400.
        EXPECT_EQ(NimbiFont::WeightAppleToOpenType(apple, FontTraitBold), openType) << apple;
    }
}

TEST_F(NimbiFontTest, AnEntryOfUnknownWeightSortsAfterKnownWeights)
{
    // This entry is made by hand and has no weight from a font source. Its rank of 1001 lies above
    // the 900 of the heaviest face, so it sorts last among faces of its family and width.
    NimbiFont unknown("Serif", "Regular", "Serif");
    unknown.LoadProperties();
    EXPECT_EQ(unknown.ComparisonWeight(), 1001);

    Use({{"Serif", "Serif-Black", "Black", 15}});
    NimbiFont::Reload();
    const auto black = NimbiFont::Fonts(false, false).at(0);
    // Both directions are checked because a sort needs the comparison to change sign when its
    // arguments are swapped.
    EXPECT_LT(NimbiFont::Compare(*black, unknown), 0);
    EXPECT_GT(NimbiFont::Compare(unknown, *black), 0);

    NimbiFont lower("serif", "regular", "serif");
    lower.LoadProperties();
    // Names that differ only in letter case compare as equal.
    EXPECT_EQ(NimbiFont::Compare(unknown, lower), 0);
    EXPECT_EQ(unknown.FontName(), unknown.FullName());
}

TEST_F(NimbiFontTest, OrdersFacesLikeAFontMenu)
{
    // The faces are listed out of order on purpose of the sort: family comes first, then width,
    // weight and style. "SemiCondensed Light" therefore ends up last although it is among the
    // lightest, and Regular precedes Italic at the same weight of 400 because its style rank is 1
    // against 1000.
    Use({
        {"Sans", "Sans-SemiCondLight", "SemiCondensed Light", 3, FontTraitCondensed},
        {"Sans", "Sans-BoldItalic", "Bold Italic", 9, FontTraitBold | FontTraitItalic},
        {"Sans", "Sans-Bold", "Bold", 9, FontTraitBold},
        {"Sans", "Sans-Italic", "Italic", 5, FontTraitItalic},
        {"Sans", "Sans-Medium", "Medium", 6},
        {"Sans", "Sans-Regular", "Regular", 5},
        {"Sans", "Sans-Light", "Light", 3},
        {"Mono", "Mono-Regular", "Regular", 5},
    });
    // Setting a source leaves the catalogue unloaded, even if an earlier test had loaded it.
    EXPECT_FALSE(NimbiFont::Loaded());
    EXPECT_TRUE(NimbiFont::HasEmojiFont());
    const QStringList expected = {"Light", "Regular", "Italic", "Medium", "Bold", "Bold Italic", "SemiCondensed Light"};
    // Style names answer from what is loaded: nothing yet.
    EXPECT_TRUE(NimbiFont::StyleNames("Sans").isEmpty());

    // Unlike StyleNames, Fonts loads the catalogue when that has not happened yet.
    const auto all = NimbiFont::Fonts(false, false);
    EXPECT_TRUE(NimbiFont::Loaded());
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.at(0)->FamilyName(), "Mono");
    QStringList styles;
    // Index 0 holds the one Mono face, so the Sans styles start at 1.
    for (qsizetype i = 1; i < all.size(); ++i) {
        styles.append(all.at(i)->StyleName());
    }
    EXPECT_EQ(styles, expected);
    EXPECT_EQ(NimbiFont::StyleNames("sans"), expected);
    // An unknown or empty family gives an empty list here, whereas FontsWithFamilyName throws for
    // both.
    EXPECT_TRUE(NimbiFont::StyleNames("Serif").isEmpty());
    EXPECT_TRUE(NimbiFont::StyleNames("").isEmpty());
    EXPECT_TRUE(NimbiFont::HasEmojiFont());
}

TEST_F(NimbiFontTest, LoadsNamesAsTheFontListGivesThem)
{
    // An empty style becomes "Regular". An empty display name is replaced by the family and style,
    // or by the family alone for the regular face. PostScript names with a space, a percent sign,
    // an accented letter or 136 characters are dropped, but their faces stay listed.
    Use({
        {"Serif", "Serif-Roman", "", 5, 0, ""},
        {"Serif", "Serif-Italic", "Italic", 5, FontTraitItalic, ""},
        {"Serif", "Serif-Bold", "Bold", 9, FontTraitBold, "Serif Heavy Display"},
        {"Serif", "Serif-Broken", "Light", 3, 0, "Broken", std::nullopt, false},
        {"Serif", "Serif Condensed", "Condensed", 5, FontTraitCondensed, "Serif Condensed"},
        {"Serif", "Serif%Wide", "Wide", 5, FontTraitExpanded, "Serif Wide"},
        {"Serif", QString::fromUtf8("Serif-\xC3\xA9"), "Accent", 5, 0, "Serif Accent"},
        {"Serif", "Serif-" + QString(130, 'x'), "Long", 5, 0, "Serif Long"},
    });
    NimbiFont::Reload();
    const auto fonts = NimbiFont::FontsWithFamilyName("Serif");
    // The face that cannot be opened is left out, so eight records give seven entries.
    EXPECT_FALSE(FullNames(fonts).contains("Broken"));
    struct Expected {
        QString FullName, Style, PostScriptName;
    };
    const Expected expected[] = {
        {"Serif", "Regular", "Serif-Roman"},
        {"Serif Italic", "Italic", "Serif-Italic"},
        {"Serif Heavy Display", "Bold", "Serif-Bold"},
        {"Serif Condensed", "Condensed", ""},
        {"Serif Wide", "Wide", ""},
        {"Serif Accent", "Accent", ""},
        {"Serif Long", "Long", ""},
    };
    ASSERT_EQ(fonts.size(), qsizetype(std::size(expected)));
    for (const Expected& e : expected) {
        // Entries are found by full name, so this test does not depend on the sort order.
        const auto it =
            std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f->FullName() == e.FullName; });
        ASSERT_NE(it, fonts.end()) << e.FullName.toStdString();
        EXPECT_EQ((*it)->StyleName(), e.Style);
        EXPECT_EQ((*it)->PostScriptName(), e.PostScriptName) << e.FullName.toStdString();
    }
}

TEST_F(NimbiFontTest, ReloadMakesNewEntriesAndOldOnesStayUsable)
{
    Use({{"Serif", "Serif-Roman", "Regular", 5, 0, "Serif"},
         {"Serif", "Serif-Bold", "Bold", 9, FontTraitBold, "Serif Bold"}});
    NimbiFont::Reload();
    // The list shares ownership of its entries and keeps them alive through the next reload. That
    // also makes the pointer comparison below sound, since a new entry cannot reuse the address of
    // one that still exists.
    const auto first = NimbiFont::Fonts(false, false);
    NimbiFont::Reload();
    const auto second = NimbiFont::Fonts(false, false);
    ASSERT_EQ(second.size(), 2);
    EXPECT_NE(first.at(0).get(), second.at(0).get());
    EXPECT_EQ(first.at(1)->FullName(), "Serif Bold");
    EXPECT_TRUE(first.at(1)->Bold());
}

TEST_F(NimbiFontTest, FamilyLookupsIgnoreCaseAndReportWhatIsMissing)
{
    // The source reports "Times" and "times" as two families. The catalogue merges them under the
    // first spelling, and a lookup in any case returns the faces of both.
    Use({{"Times", "Times-Roman", "Regular", 5, 0, "Times"},
         {"Arial", "ArialMT", "Regular", 5, 0, "Arial"},
         {"times", "times-Bold", "Bold", 9, FontTraitBold, "times Bold"}});

    // Not loaded yet: nothing is known.
    EXPECT_TRUE(NimbiFont::FamilyNames().isEmpty());
    struct Failure {
        QString Family, Message;
    };
    // A blank name has its own message, even while nothing is loaded.
    const Failure failures[] = {{"", "Family name cannot be blank."}, {"Times", "Font family not found."}};
    for (const Failure& f : failures) {
        // A plain EXPECT_THROW would not give access to the message and error number, so the
        // exception is caught by hand and a call that returns normally is reported as a failure.
        try {
            NimbiFont::FontsWithFamilyName(f.Family);
            ADD_FAILURE() << "no failure for " << f.Family.toStdString();
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_EQ(e.Message(), f.Message);
            EXPECT_EQ(e.ErrorNumber(), 0);
        }
    }

    NimbiFont::Reload();
    EXPECT_EQ(NimbiFont::FamilyNames(), QStringList({"Arial", "Times"}));
    EXPECT_EQ(FullNames(NimbiFont::FontsWithFamilyName("TIMES")), QStringList({"Times", "times Bold"}));
    // A null string is refused just as a blank one is.
    for (const QString& family : {QString(), QStringLiteral("Helvetica")}) {
        EXPECT_THROW(NimbiFont::FontsWithFamilyName(family), Platform::InvalidArgumentException);
    }
}

TEST_F(NimbiFontTest, FiltersByPostScriptNameAndExistingFile)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept.ttf");
    const QString deleted = dir.filePath("deleted.ttf");
    for (const QString& path : {kept, deleted}) {
        // The files stay empty, since the filter asks only whether a file exists. Each one is
        // closed when its QFile goes out of scope.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Use({
        {"A", "A-File", "Regular", 5, 0, "A File", kept},
        {"B", "B-Deleted", "Regular", 5, 0, "B Deleted", deleted},
        {"C", "C-NoFile", "Regular", 5, 0, "C No File"},
        {"D", "D Unnamed", "Regular", 5, 0, "D Unnamed", kept},
    });
    NimbiFont::Reload();
    // The file is removed after the reload, so leaving out "B Deleted" requires the filter to look
    // at the disk when Fonts is called, not to rely on what was true at loading.
    ASSERT_TRUE(QFile::remove(deleted));

    struct Case {
        bool PostScript, File;
        QStringList Expected;
    };
    // "D Unnamed" fails the PostScript filter because its name contains a space, and "C No File"
    // fails the file filter because it has no path. With both filters on, a face must pass both.
    const Case cases[] = {
        {false, false, {"A File", "B Deleted", "C No File", "D Unnamed"}},
        {true, false, {"A File", "B Deleted", "C No File"}},
        {false, true, {"A File", "D Unnamed"}},
        {true, true, {"A File"}},
    };
    for (const Case& c : cases) {
        auto fonts = NimbiFont::Fonts(c.PostScript, c.File);
        EXPECT_EQ(FullNames(fonts), c.Expected) << c.PostScript << c.File;
        // Emptying the returned list must not touch the catalogue, which still has four entries
        // afterwards.
        fonts.clear();
    }
    EXPECT_EQ(NimbiFont::Fonts(false, false).size(), 4);
    EXPECT_EQ(NimbiFont::Fonts(false, false).at(0)->FilePath(), kept);
}

} // namespace

namespace {

TEST(NimbiFontSystemTest, AReloadSeesFacesRegisteredSinceTheLastLoad)
{
    UseSystemFonts();
    // Faces registered by an earlier test are removed first, and the reload makes the catalogue
    // forget them. Without both steps the lookup below could still find the family.
    OCRFonts::Unload();
    NimbiFont::Reload();
    EXPECT_THROW(NimbiFont::FontsWithFamilyName("Tessaly OCR-B"), Platform::InvalidArgumentException);

    OCRFonts::LoadFonts();
    // Registering the faces does not update entries already loaded, so the catalogue is read again
    // before the lookup.
    NimbiFont::Reload();
    const auto faces = NimbiFont::FontsWithFamilyName("Tessaly OCR-B");
    ASSERT_EQ(faces.size(), 1);
    EXPECT_EQ(faces.at(0)->PostScriptName(), "TessalyOCRB");
    EXPECT_EQ(faces.at(0)->StyleName(), "Regular");
    EXPECT_EQ(faces.at(0)->ComparisonStyle(), 1);
    EXPECT_EQ(faces.at(0)->ComparisonWeight(), 400);
    ZephralFont::Reload();
}

} // namespace
