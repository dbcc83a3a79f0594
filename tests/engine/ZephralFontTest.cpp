/*
 * Runs the font catalogue against made-up lists of faces, so that the results do not depend on
 * what the machine has installed. A test hands its list to Use, which puts a fake source in place
 * and reloads the catalogue, and then asks ZephralFont's static functions for faces. Source and
 * catalogue are shared by the whole process, which is why the fixture empties the catalogue before
 * a test and puts the system's faces back after it. The last test does without the fixture and
 * looks at the system's own faces, the two OCR faces among them.
 */
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/FontSource.h"

#include "FakeFontSource.h"
#include "SystemFonts.h"

#include <QRawFont>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Platform::FontTraitBold;
using Platform::FontTraitItalic;

class ZephralFontTest : public ::testing::Test {
protected:
    // Takes the list by value, so a test can pass a braced list and the source ends up owning it.
    // The source has to be set before the reload, or the catalogue would be read from the previous
    // one. The catalogue is not unloaded here, so a fallback face found by an earlier call lives
    // on into the next.
    static void Use(QList<FakeFace> faces)
    {
        NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(std::move(faces)));
        ZephralFont::Reload();
    }
    // Each test starts where a process does, no fallback face found yet, and
    // leaves the system's faces loaded again, as it found them.
    void SetUp() override { ZephralFont::Unload(); }
    void TearDown() override
    {
        // A null source takes the fake one out of use. Both catalogues are then loaded again,
        // since either may still hold faces of the fake source; ZephralFont comes last, as its
        // objects wrap NimbiFont's.
        NimbiFont::SetFontSource(nullptr);
        NimbiFont::Reload();
        ZephralFont::Reload();
    }
    // OCRA() and OCRB() give a null pointer when neither the face nor a fallback is found. Turning
    // that into "(none)" lets one string comparison cover both outcomes without following a null
    // pointer.
    static QString FullName(const ZephralFont::Ptr& font) { return font ? font->FullName() : QStringLiteral("(none)"); }
};

// The values run family, PostScript name, style name, a number, the trait flags and last the
// display name, which is the one the catalogue reports as FullName().
const FakeFace kOCRA{"Tessaly OCR-A", "TessalyOCRA", "Regular", 5, 0, "Tessaly OCR-A"};
const FakeFace kOCRB{"Tessaly OCR-B", "TessalyOCRB", "Regular", 5, 0, "Tessaly OCR-B"};
const FakeFace kHelvetica{"Helvetica", "Helvetica", "Regular", 5, 0, "Helvetica"};
const FakeFace kCourier{"Courier", "Courier", "Regular", 5, 0, "Courier"};
const FakeFace kArial{"Arial", "ArialMT", "Regular", 5, 0, "Arial"};

// The fallback face, once found, is kept across loads.
TEST_F(ZephralFontTest, OCRFacesComeFromTheCatalogueOrAFallbackFace)
{
    struct Case {
        const char* Name;
        QList<FakeFace> Faces;
        QString OCRA, OCRB;
    };
    // The rows build on one another, so their order matters. Row two finds both faces and leaves
    // Arial alone. Row three lacks OCR-B and takes Helvetica, although Courier is listed before
    // it: the choice follows a fixed preference, not the order of the list. Row five has no
    // candidate and falls back on that same Helvetica. Row six finds Arial, which replaces the
    // remembered face, again ahead of an earlier Courier.
    const Case cases[] = {
        {"nothing to stand in", {FakeFace{"Sans", "Sans", "Regular"}}, "(none)", "(none)"},
        {"both faces", {kArial, kOCRB, kOCRA}, "Tessaly OCR-A", "Tessaly OCR-B"},
        {"OCR-B missing", {kOCRA, kCourier, kHelvetica}, "Tessaly OCR-A", "Helvetica"},
        {"both faces again", {kOCRA, kOCRB}, "Tessaly OCR-A", "Tessaly OCR-B"},
        // A load that finds both faces does not look for a fallback, so the one
        // found before stands in when a later load finds none.
        {"no fallback installed", {FakeFace{"Sans", "Sans", "Regular"}}, "Helvetica", "Helvetica"},
        {"Arial first", {kCourier, kArial, kOCRB}, "Arial", "Tessaly OCR-B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Use(c.Faces);
        EXPECT_EQ(FullName(ZephralFont::OCRA()), c.OCRA);
        EXPECT_EQ(FullName(ZephralFont::OCRB()), c.OCRB);
    }
    const auto ocrb = ZephralFont::OCRB();
    EXPECT_TRUE(ocrb->IsOCRB());
    EXPECT_FALSE(ocrb->IsOCRA());
    EXPECT_FALSE(ZephralFont::OCRA()->IsOCRA());
}

TEST_F(ZephralFontTest, RecognisesOCRFacesByAnyOfTheirNames)
{
    // Each OCR face here can be recognised by one name only: the first by its family in lower
    // case, the second by its PostScript name in capitals, the fourth by its display name,
    // although its family and style are those of an ordinary bold face. The third matches nothing.
    Use({
        {"tessaly ocr-a", "", "Regular", 5, 0, "OCR A Face"},
        {"Other", "TESSALYOCRB", "Regular", 5, 0, "Something"},
        {"Plain", "", "Regular", 5, 0, "Plain Unnamed"},
        {"Plain", "Plain-Bold", "Bold", 9, FontTraitBold, "Tessaly OCR-B"},
    });
    // The source gave this face an empty PostScript name. Being recognised as OCR-A gives it the
    // standard one, under which it can be found, while its own display name is kept.
    const auto a = ZephralFont::FontWithPostScriptName("TessalyOCRA");
    EXPECT_TRUE(a->IsOCRA());
    EXPECT_EQ(a->FullName(), "OCR A Face");
    EXPECT_EQ(a->PostScriptName(), "TessalyOCRA");
    EXPECT_EQ(ZephralFont::OCRA(), a);

    const auto b = ZephralFont::FontWithPostScriptName("TESSALYOCRB");
    EXPECT_TRUE(b->IsOCRB());
    EXPECT_TRUE(ZephralFont::FontWithFullName("Tessaly OCR-B")->IsOCRB());

    // A face without a PostScript name that is no OCR face is not in the catalogue.
    EXPECT_EQ(ZephralFont::Fonts().size(), 3);
    EXPECT_THROW(ZephralFont::FontWithFullName("Plain Unnamed"), Platform::InvalidArgumentException);
    // An empty name finds nothing, even though two of the source's faces had an empty PostScript
    // name.
    EXPECT_THROW(ZephralFont::FontWithPostScriptName(""), Platform::InvalidArgumentException);
}

// A catalogue's faces are drawn by their names while it lists them: once it
// is replaced or forgotten, each name stands for what it stood for before
// (here an installed face's, an OCR face's, a name no face had).
TEST_F(ZephralFontTest, AFaceNameStandsForItsFaceOnlyWhileTheCatalogueListsIt)
{
    const QList<FakeFace> faces = {
        {"Plain", "Plain-Bold", "Bold", 9, FontTraitBold, "Tessaly OCR-B"},
        {"Plain", "Plain-Regular", "Regular", 5, 0, "DejaVu Sans Bold"},
        {"Plain", "Plain-Light", "Light", 3, 0, "Nothing Else Is Named So"},
    };
    // Gives the family and style a name resolves to, such as "Plain/Bold", because a QFont made
    // from an unknown name would not report a failure by itself.
    const auto drawn = [](const QString& name) {
        const QFont font = Platform::FontForFaceName(name);
        return font.family() + QLatin1Char('/') + font.styleName();
    };
    // Recorded while the catalogue is still unloaded by SetUp, as the state each name has to
    // return to. Taken after the first Use, it would hold the fake faces instead.
    QStringList before;
    for (const FakeFace& face : faces) before << drawn(face.DisplayName);
    // Three ways for the list to end. The first two only change the source, with no reload after
    // it, so changing the source must by itself be enough to release the names.
    const std::function<void()> ends[] = {
        [] { NimbiFont::SetFontSource(std::make_shared<FakeFontSource>(QList<FakeFace>{kArial})); },
        [] { NimbiFont::SetFontSource(nullptr); },
        [] { ZephralFont::Unload(); },
    };
    for (const auto& end : ends) {
        // The previous round's ending took the faces away, so each round has to install them again
        // before it can test its own ending.
        Use(faces);
        for (const FakeFace& face : faces) {
            EXPECT_EQ(drawn(face.DisplayName), face.Family + QLatin1Char('/') + face.StyleName);
        }
        NimbiFont::Reload();
        EXPECT_EQ(drawn(faces[0].DisplayName), "Plain/Bold") << "loaded again, still listed";
        end();
        for (qsizetype i = 0; i < faces.size(); ++i) {
            EXPECT_EQ(drawn(faces[i].DisplayName), before[i]) << "once the catalogue is gone";
        }
    }
}

TEST_F(ZephralFontTest, LooksFacesUpByNameFamilyAndStyle)
{
    // Helvetica's regular face comes after its bold and oblique ones, so a lookup without a style
    // that returned simply the first face of the family would fail below.
    Use({
        kArial,
        {"Helvetica", "Helvetica-Bold", "Bold", 9, FontTraitBold, "Helvetica Bold"},
        {"Helvetica", "Helvetica-Oblique", "Oblique", 5, FontTraitItalic, "Helvetica Oblique"},
        kHelvetica,
        {"Mono", "Mono-Plain", "", 5, 0, "Mono Plain"},
    });
    // Name lookups are exact.
    EXPECT_EQ(ZephralFont::FontWithPostScriptName("ArialMT")->FullName(), "Arial");
    EXPECT_THROW(ZephralFont::FontWithPostScriptName("arialmt"), Platform::InvalidArgumentException);
    EXPECT_THROW(ZephralFont::FontWithFullName("helvetica bold"), Platform::InvalidArgumentException);

    struct Case {
        QString Family, Style, Expected;
    };
    // Unlike name lookups, family and style ignore letter case. An empty style and "Regular" stand
    // for each other in both directions: Helvetica's face is called "Regular" and is found by "",
    // Mono's has no style name and is found by "Regular".
    const Case found[] = {
        {"helvetica", "REGULAR", "Helvetica"},   {"Helvetica", "", "Helvetica"},
        {"Helvetica", "bold", "Helvetica Bold"}, {"Mono", "", "Mono Plain"},
        {"Mono", "Regular", "Mono Plain"},
    };
    for (const Case& c : found) {
        EXPECT_EQ(ZephralFont::FontWithFamilyAndStyle(c.Family, c.Style)->FullName(), c.Expected)
            << c.Family.toStdString() << "/" << c.Style.toStdString();
    }
    // Only a truly empty family gets the message about a blank name. A single space goes through
    // the lookup like other text and ends as a font not found.
    const Case missing[] = {
        {"", "Regular", "Family name cannot be blank."},
        {"Arial", "Bold", "Font not found."},
        {" ", "Regular", "Font not found."},
    };
    for (const Case& c : missing) {
        try {
            ZephralFont::FontWithFamilyAndStyle(c.Family, c.Style);
            ADD_FAILURE() << "found " << c.Family.toStdString();
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_EQ(e.Message(), c.Expected);
        }
    }

    // The PostScript name decides; the full name stands in when it is not installed.
    struct MatchCase {
        QString PostScriptName, FullName, Expected;
    };
    // In the first row both names are installed but belong to different faces, which shows that
    // the PostScript name wins. In the second only the full name exists.
    const MatchCase matches[] = {
        {"Helvetica-Bold", "Arial", "Helvetica Bold"},
        {"NoSuchFace", "Helvetica Oblique", "Helvetica Oblique"},
    };
    for (const MatchCase& m : matches) {
        EXPECT_EQ(ZephralFont::Match(m.PostScriptName, m.FullName)->FullName(), m.Expected);
    }
    // With neither name installed Match throws the same exception type as the other lookups, but
    // with an empty message, which a caller cannot show to a user as it stands.
    try {
        ZephralFont::Match("NoSuchFace", "No Such Face");
        ADD_FAILURE();
    } catch (const Platform::InvalidArgumentException& e) {
        EXPECT_TRUE(e.Message().isEmpty());
    }
}

// A name finds the face whose name has the same UTF-8 bytes, whatever their
// count for each character (one to four; two lone surrogates, which UTF-8
// cannot hold, are converted alike); another letter case, another form of
// the same letter or a name running on past the face's finds none.
TEST_F(ZephralFontTest, NamesAreComparedByTheirUTF8Bytes)
{
    const QString lone = QStringLiteral("Odd ") + QChar(0xD800);
    Use({
        {"Caf\u00e9", "CafeNoir", "Regular", 5, 0, "Caf\u00e9 Noir"},
        {"Sign", "SignFace", "Regular", 5, 0, "Sign \U0001F600"},
        {"\u4e09", "San", "Regular", 5, 0, "\u4e09\u4e09"},
        {"Odd", "OddFace", "Regular", 5, 0, lone},
        kArial,
    });
    struct Case {
        QString PostScriptName, FullName;
        QString Expected; // the face's full name; empty for none
    };
    // Starts with the whole name of an installed face and runs on for 1,048,576 more characters,
    // so a comparison that stopped at the end of the shorter name, or cut the longer one, would
    // wrongly find the face.
    const QString longName = QStringLiteral("Caf\u00e9 Noir") + QString(1 << 20, u'x');
    const Case cases[] = {
        {"CafeNoir", "Caf\u00e9 Noir", "Caf\u00e9 Noir"},
        {"SignFace", "Sign \U0001F600", "Sign \U0001F600"},
        {"San", "\u4e09\u4e09", "\u4e09\u4e09"},
        {"OddFace", QStringLiteral("Odd ") + QChar(0xDC00), lone},
        {"CAFENOIR", "caf\u00e9 noir", {}},
        {"CafeNoir ", "Cafe\u0301 Noir", {}},
        {"SignFace\U0001F600", "Sign \U0001F601", {}},
        {"\u4e09", "\u4e09", {}},
        {"CafeNoir" + QString(1 << 20, u'x'), longName, {}},
        {"ArialMT" + QString(1 << 20, u' '), "Arial" + QString(1 << 20, u'\u4e09'), {}},
    };
    for (const Case& c : cases) {
        // The trace keeps 20 characters, as some of these names are over a million long.
        SCOPED_TRACE(c.FullName.left(20).toStdString());
        const auto byPostScriptName = [&] { return ZephralFont::FontWithPostScriptName(c.PostScriptName); };
        const auto byFullName = [&] { return ZephralFont::FontWithFullName(c.FullName); };
        if (c.Expected.isEmpty()) {
            EXPECT_THROW(byPostScriptName(), Platform::InvalidArgumentException);
            EXPECT_THROW(byFullName(), Platform::InvalidArgumentException);
            continue;
        }
        ASSERT_NO_THROW(byPostScriptName());
        ASSERT_NO_THROW(byFullName());
        EXPECT_EQ(byFullName()->FullName(), c.Expected);
        EXPECT_EQ(byFullName(), byPostScriptName());
    }
}

TEST_F(ZephralFontTest, SettingsNamesAFaceAndReadsItBack)
{
    // Helvetica's bold face has a PostScript name with a hyphen and a full name with a space, so
    // the rows below can tell which of the two a settings string was matched by.
    Use({kOCRA, kOCRB, kArial, {"Helvetica", "Helvetica-Bold", "Bold", 9, FontTraitBold, "Helvetica Bold"}});
    EXPECT_EQ(ZephralFont::OCRA()->SettingsName(), "OCR-A");
    EXPECT_EQ(ZephralFont::OCRB()->SettingsName(), "OCR-B");
    EXPECT_EQ(ZephralFont::FontWithPostScriptName("ArialMT")->SettingsName(), "Arial (PostScript: ArialMT)");

    struct Case {
        QString Name, Expected;
    };
    // Names written by SettingsName() must read back to the same face, but looser forms are taken
    // too: the short OCR names in another letter case, no space after the colon, and a bare
    // PostScript name without the bracketed part.
    const Case cases[] = {
        {"ocr-a", "Tessaly OCR-A"},
        {"OCR-B", "Tessaly OCR-B"},
        {"Arial (PostScript: ArialMT)", "Arial"},
        // The PostScript name decides; the full name stands in when it is not installed.
        {"Helvetica Bold (PostScript: ArialMT)", "Arial"},
        {"Helvetica Bold (PostScript: NoSuchFace)", "Helvetica Bold"},
        {"Helvetica Bold (PostScript:NoSuchFace)", "Helvetica Bold"},
        {"Helvetica-Bold", "Helvetica Bold"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZephralFont::FromSettingsName(c.Name)->FullName(), c.Expected) << c.Name.toStdString();
    }
    EXPECT_THROW(ZephralFont::FromSettingsName("No Such Face (PostScript: NoSuchFace)"),
                 Platform::InvalidArgumentException);
}

TEST_F(ZephralFontTest, SameFaceSameObjectAndComparison)
{
    Use({kArial, kHelvetica});
    const auto arial = ZephralFont::FontWithPostScriptName("ArialMT");
    EXPECT_EQ(ZephralFont::FontWithFullName("Arial"), arial);
    // A second object around the same underlying font. It compares equal to the catalogue's object
    // although the pointers differ, so equality here is by face and not by address.
    const ZephralFont twin(arial->Font());
    EXPECT_EQ(twin.Operator_Compare(arial.get()), 0);
    // The two comparisons treat null differently: the member ranks a face above it and returns 1,
    // the static function throws.
    EXPECT_EQ(arial->Operator_Compare(nullptr), 1);
    EXPECT_LT(ZephralFont::Compare(arial.get(), ZephralFont::FontWithPostScriptName("Helvetica").get()), 0);
    EXPECT_THROW(ZephralFont::Compare(arial.get(), nullptr), Platform::NilObjectException);

    // The list handed out is the caller's own copy, so clearing it must leave both faces in the
    // catalogue.
    auto fonts = ZephralFont::Fonts();
    fonts.clear();
    EXPECT_EQ(ZephralFont::Fonts().size(), 2);
}

} // namespace

namespace {

TEST(ZephralFontSystemTest, TheBuiltInOCRFacesAreTheRegisteredFaces)
{
    UseSystemFonts();
    struct Case {
        ZephralFont::Ptr Font;
        bool IsA;
        QString Name, PostScriptName;
    };
    // The faces are fetched while this array is built, so UseSystemFonts() has to come first.
    const Case cases[] = {
        {ZephralFont::OCRA(), true, "Tessaly OCR-A", "TessalyOCRA"},
        {ZephralFont::OCRB(), false, "Tessaly OCR-B", "TessalyOCRB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        ASSERT_TRUE(c.Font);
        EXPECT_EQ(c.Font->IsOCRA(), c.IsA);
        EXPECT_EQ(c.Font->IsOCRB(), !c.IsA);
        EXPECT_EQ(c.Font->FullName(), c.Name);
        EXPECT_EQ(c.Font->FamilyName(), c.Name);
        EXPECT_EQ(c.Font->PostScriptName(), c.PostScriptName);
        EXPECT_EQ(ZephralFont::FontWithPostScriptName(c.PostScriptName), c.Font);
        EXPECT_EQ(ZephralFont::FontWithFamilyAndStyle(c.Name, ""), c.Font);
        // Drawn from the bytes read at start, not from the file.
        EXPECT_FALSE(c.Font->Font()->HasFile());
        // Drawing selects that very face.
        const QRawFont raw = QRawFont::fromFont(c.Font->DrawingFont());
        // QFont only states a wish, and Qt may quietly put another face in its place. The raw font
        // shows which family was really selected.
        EXPECT_EQ(raw.familyName(), c.Name);
    }
    // Ordinary installed faces are there too, under their PostScript names.
    const auto sans = ZephralFont::FontWithPostScriptName("DejaVuSans-Bold");
    EXPECT_EQ(sans->FullName(), "DejaVu Sans Bold");
    EXPECT_TRUE(sans->Bold());
    EXPECT_FALSE(sans->IsOCRA() || sans->IsOCRB());
}

} // namespace
