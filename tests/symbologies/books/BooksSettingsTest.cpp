// Value rules of the three encoders, their settings lists, and lists read
// back into new encoders.
#include "symbologies/eanupc/EANUPCTestSupport.h"

#include "engine/BarcodeSettings.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"

#include <limits>

namespace {

using namespace EANUPCTest;
using BookSettings = Fixture;

// NaN compares false with any number, itself included, so it serves here as input to the setters
// and not as an expected value.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The entries after the common keys, from "Symbology" on.
QString OwnLines(BarcodeBase& encoder)
{
    // The lines come from a list written afresh by the encoder, so they show its present
    // properties.
    const QStringList lines = Lines(*encoder.SymbSettings());
    qsizetype from = 0;
    while (from < lines.size() && !lines[from].startsWith(QLatin1String("Symbology:"))) ++from;
    // If no line starts with "Symbology:", from ends at the size of the list, mid returns an empty
    // list and the caller compares with an empty string.
    return lines.mid(from).join(QLatin1Char('\n'));
}

// Returns the installed DejaVuSans face, told apart by its PostScript name, or null when it is not
// among the fonts. It is neither OCR-A nor OCR-B, so a title drawn with it cannot be mistaken for
// one of the automatic choices.
ZephralFont::Ptr DejaVu()
{
    for (const auto& f : ZephralFont::Fonts()) {
        if (!f->IsOCRA() && !f->IsOCRB() && f->PostScriptName() == QLatin1String("DejaVuSans")) return f;
    }
    return nullptr;
}

TEST_F(BookSettings, ValueRules)
{
    // The three kinds store different things: ISBN all 13 digits with the check digit, ISMN the
    // eight digits without one, ISSN eight characters with its check character. For 978030640615
    // the digits weighted 1 and 3 in turn sum to 93, so the check digit is 7. For ISSN 1234567 the
    // weights 8 down to 2 give 112, which leaves 2 modulo 11, so the check is 11 - 2 = 9. For
    // 0000006 the sum is 12, the check comes to 10 and is written X.
    const struct {
        const char* kind;
        const char* input;
        const char* stored;
    } cases[] = {
        {"ISBN", "978030640615", "9780306406157"},
        {"ISBN", "9780306406150", "9780306406157"},
        {"ISBN", "978030640615X", "9780306406157"},
        {"ISBN", "97803064061", ""},
        {"ISBN", "97803064061571", ""},
        {"ISBN", "97803064061A", ""},
        // An ISBN-10 with its own check character is the ISBN-13 after 978.
        {"ISBN", "080442957X", "9780804429573"},
        {"ISBN", "0306406152", "9780306406157"},
        // Its check character replaced, as a 13-digit value's check digit is.
        {"ISBN", "0306406150", "9780306406157"},
        {"ISBN", "030640615Y", ""},
        {"ISMN", "M230671187", "23067118"},
        {"ISMN", "m23067118", "23067118"},
        {"ISMN", "23067118X", "23067118"},
        {"ISMN", "2306711", ""},
        // An ISMN-13 keeps its eight digits after 9790.
        {"ISMN", "9790345246805", "34524680"},
        {"ISMN", "9780230671187", ""},
        {"ISMN", "2306711A", ""},
        {"ISSN", "1234567", "12345679"},
        {"ISSN", "12345670", "12345679"},
        {"ISSN", "0000006", "0000006X"},
        {"ISSN", "1234-5679", ""},
        {"ISSN", "123456", ""},
        {"ISSN", "123456X", ""},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        const QString input = QString::fromLatin1(c.input);
        QString stored;
        if (kind == QLatin1String("ISBN")) {
            ZephralISBN e;
            // A good value goes in first. Without it, a setter that ignored a refused input would
            // also leave an empty value and pass.
            e.SetValue(QStringLiteral("978030640615"));
            e.SetValue(input);
            stored = e.Value();
        } else if (kind == QLatin1String("ISMN")) {
            ZephralISMN e;
            // The ISMN check character can be anything, as 23067118X shows: the ninth character is
            // dropped, not compared.
            e.SetValue(QStringLiteral("23067118"));
            e.SetValue(input);
            stored = e.Value();
        } else {
            ZephralISSN e;
            e.SetValue(QStringLiteral("1234567"));
            e.SetValue(input);
            stored = e.Value();
        }
        EXPECT_EQ(stored, QLatin1String(c.stored)) << c.kind << " " << c.input << " (a refused value clears the old)";
    }

    // An add-on or issue takes exactly two or five digits, a variant exactly two. Leading zeros
    // count as digits and are kept, so these are texts and not numbers: 00123 is a good issue, 007
    // is not.
    const struct {
        const char* input;
        bool asAddOn, asVariant;
    } parts[] = {{"07", true, true},   {"00123", true, false}, {"7", false, false},      {"007", false, false},
                 {"0a", false, false}, {"1234", false, false}, {"123456", false, false}, {"12a45", false, false}};
    for (const auto& p : parts) {
        const QString input = QString::fromLatin1(p.input);
        ZephralISBN isbn;
        ZephralISSN issn;
        // Starting from 12 shows that a refused add-on or issue empties the property instead of
        // keeping the earlier one.
        isbn.SetAddOn(QStringLiteral("12"));
        issn.SetIssue(QStringLiteral("12"));
        isbn.SetAddOn(input);
        issn.SetIssue(input);
        issn.SetVariant(input);
        EXPECT_EQ(isbn.AddOn(), p.asAddOn ? input : QString()) << p.input;
        EXPECT_EQ(issn.Issue(), p.asAddOn ? input : QString()) << p.input;
        EXPECT_EQ(issn.Variant(), p.asVariant ? input : QString()) << p.input;
    }
    ZephralISSN issn;
    issn.SetValue(QStringLiteral("1234567"));
    issn.SetVariant(QStringLiteral("x"));
    EXPECT_EQ(issn.Variant(), QString());
    EXPECT_TRUE(Body(issn).size() > 0) << "an empty variant draws as 00";
}

TEST_F(BookSettings, NumberRulesOfEveryEncoder)
{
    ZephralISBN isbn;
    ZephralISMN ismn;
    ZephralISSN issn;
    // Both ends, 0.264 and 0.66, are accepted, which is 80 and 200 percent of 0.33. A value
    // outside goes back to 0.33, not to the nearer end: 0.7 gives 0.33, not 0.66.
    const struct {
        double x, expected;
    } xs[] = {{0.264, 0.264}, {0.66, 0.66}, {0.2639, 0.33}, {0.7, 0.33}, {NaN, 0.33}};
    // The range is 7 to 12 modules, ends included, and a refused spacing becomes 7 even when it is
    // too large, as 12.5 is.
    const struct {
        double spacing, expected;
    } spacings[] = {{7, 7}, {12, 12}, {6.99, 7}, {12.01, 7}, {12.5, 7}, {NaN, 7}};
    // The lowest height accepted is 20 modules. At an X-dimension of 0.33 mm that is 6.6 mm, so
    // 6.59 is refused and reads back as 0.
    const struct {
        double height, expected;
    } heights[] = {{6.6, 6.6}, {30, 30}, {6.59, 0}, {-1, 0}, {0, 0}, {NaN, 0}};
    for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
        for (const auto& c : xs) {
            e->SetXDimension(c.x);
            EXPECT_EQ(e->XDimension(), c.expected) << c.x;
        }
        // The height limit depends on the X-dimension in force when the height is set, so the
        // table of heights holds for 0.33 and no other.
        e->SetXDimension(0.33);
        for (const auto& c : heights) {
            e->SetBarHeight(c.height);
            EXPECT_EQ(e->BarHeight(), c.expected) << c.height;
        }
        e->SetBarHeight(6.6);
        // At 0.66 the limit would be 20 x 0.66 = 13.2 mm. The 6.6 stays because the limit is
        // tested when a height is set, not when the X-dimension changes.
        e->SetXDimension(0.66);
        EXPECT_EQ(e->BarHeight(), 6.6) << "a later X-dimension does not test it again";
    }
    // ISMN is left out, as its settings have no add-on spacing.
    for (const auto& c : spacings) {
        isbn.SetAddOnSpacing(c.spacing);
        issn.SetAddOnSpacing(c.spacing);
        EXPECT_EQ(isbn.AddOnSpacing(), c.expected) << c.spacing;
        EXPECT_EQ(issn.AddOnSpacing(), c.expected) << c.spacing;
    }
}

TEST_F(BookSettings, TitleFontsAndSizes)
{
    const auto chosen = DejaVu();
    ASSERT_TRUE(chosen) << "the DejaVu faces are installed by the set-up";
    // Option 1 picks the default of the kind, which is OCR-B for ISMN and OCR-A for the other two.
    // Option 2 forces OCR-A and 3 forces OCR-B, even over a chosen font. Other numbers, such as 0
    // and 7, use the chosen font, and with 0 and no font chosen the default of the kind comes
    // back.
    const struct {
        std::int64_t option;
        bool withChosen;
        char isbn, ismn, issn; // 'A' OCR-A, 'B' OCR-B, 'C' the chosen font
    } fonts[] = {{1, true, 'A', 'B', 'A'},  {2, true, 'A', 'A', 'A'}, {3, true, 'B', 'B', 'B'},
                 {0, false, 'A', 'B', 'A'}, {0, true, 'C', 'C', 'C'}, {7, true, 'C', 'C', 'C'}};
    // The chosen font is compared by pointer. A face that is none of the three gives '?', which
    // matches no row and so fails.
    const auto face = [&](const ZephralFont::Ptr& f) {
        return f == chosen ? 'C' : f->IsOCRA() ? 'A' : f->IsOCRB() ? 'B' : '?';
    };
    for (const auto& c : fonts) {
        ZephralISBN isbn;
        ZephralISMN ismn;
        ZephralISSN issn;
        isbn.ISBNTextFontAutomaticOption = ismn.ISMNTextFontAutomaticOption = issn.ISSNTextFontAutomaticOption =
            c.option;
        if (c.withChosen) {
            isbn.SetISBNTextFont(chosen);
            ismn.SetISMNTextFont(chosen);
            issn.SetISSNTextFont(chosen);
        }
        EXPECT_EQ(face(isbn.ISBNTextFont()), c.isbn) << c.option;
        EXPECT_EQ(face(ismn.ISMNTextFont()), c.ismn) << c.option;
        EXPECT_EQ(face(issn.ISSNTextFont()), c.issn) << c.option;
    }

    // The automatic size is 7 whatever was chosen. With it off, a chosen size counts when it is
    // above zero, and 0 or -2 falls back to 7.
    const struct {
        bool automatic;
        double chosenSize, expected;
    } sizes[] = {{true, 9, 7}, {false, 0, 7}, {false, -2, 7}, {false, 9, 9}};
    for (const auto& c : sizes) {
        ZephralISBN isbn;
        ZephralISMN ismn;
        ZephralISSN issn;
        // A new ISBN encoder fits its text to a width, and without title lines the fitted size is
        // 0. Fitting must be off here for ISBN to follow the same size rules as the others.
        isbn.ISBNTextAutoWidth = 0;
        isbn.ISBNTextSizeAutomatic = ismn.ISMNTextSizeAutomatic = issn.ISSNTextSizeAutomatic = c.automatic;
        isbn.SetISBNTextSize(c.chosenSize);
        ismn.SetISMNTextSize(c.chosenSize);
        issn.SetISSNTextSize(c.chosenSize);
        EXPECT_EQ(isbn.ISBNTextSize(), c.expected);
        EXPECT_EQ(ismn.ISMNTextSize(), c.expected);
        EXPECT_EQ(issn.ISSNTextSize(), c.expected);
    }
    // Fitted ISBN text: 0 without lines, the only line's size with one.
    ZephralISBN isbn;
    EXPECT_EQ(isbn.ISBNTextSize(), 0);
    isbn.ISBNLine2 = QStringLiteral("ISBN 978-0-306-40615-7");
    const double one = isbn.ISBNTextSize();
    EXPECT_GT(one, 0);
    // Alone, the short line would fit at a larger size than the long one. Adding it must therefore
    // leave the result unchanged, since the longer line still sets the limit.
    isbn.ISBNLine1 = QStringLiteral("ISBN");
    EXPECT_EQ(isbn.ISBNTextSize(), one) << "the smaller of two fitted sizes";
}

TEST_F(BookSettings, NewEncodersWriteTheirKeys)
{
    ZephralISBN isbn;
    // The whole text is compared, so the order and spelling of the keys count as much as the
    // defaults. Numbers have eight decimals and no leading zero. The text size is 0 because auto
    // width is on and there are no lines to fit.
    EXPECT_EQ(OwnLines(isbn).toStdString(),
              "Symbology: ISBN\nValue: \nAdd-On: \nX-Dimension: .33000000 mm\nAdd-On Spacing: 7.00000000 X\n"
              "ISBN Line 1: \nISBN Line 2: \nISBN Text Font: OCR-A\nISBN Text Font Automatic Option: 1\n"
              "ISBN Text Auto Width: 1\nISBN Text Size: .00000000\nISBN Text Size Automatic: Yes\n"
              "Light Margin Indicator: No\nStrippable Indicator Literal: Yes");
    ZephralISMN ismn;
    // The automatic size of 7 is listed here, as ISMN has no fitting to a width, and the font is
    // the OCR-B that option 1 picks for this kind.
    EXPECT_EQ(OwnLines(ismn).toStdString(),
              "Symbology: ISMN\nValue: \nX-Dimension: .33000000 mm\nISMN Value: \nISMN Text Font: OCR-B\n"
              "ISMN Text Font Automatic Option: 1\nISMN Text Size: 7.00000000\nISMN Text Size Automatic: Yes\n"
              "Light Margin Indicator: No");
    ZephralISSN issn;
    EXPECT_EQ(OwnLines(issn).toStdString(),
              "Symbology: ISSN\nValue: \nVariant: 00\nIssue: \nX-Dimension: .33000000 mm\n"
              "Add-On Spacing: 7.00000000 X\nShow ISSN: Yes\nISSN Text Font: OCR-A\n"
              "ISSN Text Font Automatic Option: 1\nISSN Text Size: 7.00000000\nISSN Text Size Automatic: Yes\n"
              "Light Margin Indicator: No");
}

TEST_F(BookSettings, ListsRestoreEveryProperty)
{
    const auto chosen = DejaVu();
    ASSERT_TRUE(chosen);

    // Most properties below get something other than their default, so that a key missed in
    // writing or reading shows as a difference.
    ZephralISBN isbn;
    isbn.SetValue(QStringLiteral("979103000001"));
    isbn.srISBN13 = QStringLiteral("979-10-300-0001-6");
    isbn.SetAddOn(QStringLiteral("52495"));
    isbn.SetXDimension(0.3);
    isbn.SetBarHeight(20);
    isbn.SetAddOnSpacing(9.5);
    isbn.ISBNLine1 = QStringLiteral("ISBN 979-10-300-0001-6");
    // The accented letters and the ampersand test that the text form of a list keeps characters
    // outside plain ASCII and those that may need escaping.
    isbn.ISBNLine2 = QStringLiteral("Ünïcode & more");
    isbn.ISBNTextFontAutomaticOption = 0;
    isbn.SetISBNTextFont(chosen);
    // Both settings must be off for the 8.5 below to take effect, since fitting and the automatic
    // size override a chosen one.
    isbn.ISBNTextAutoWidth = 0;
    isbn.ISBNTextSizeAutomatic = false;
    isbn.SetISBNTextSize(8.5);
    isbn.LightMarginIndicator = true;
    isbn.StrippableIndicator = true;
    isbn.StrippableIndicatorLiteral = false;
    isbn.SetHumanReadable(false);

    ZephralISMN ismn;
    ismn.SetValue(QStringLiteral("M345246805"));
    ismn.srValueInput = QStringLiteral("M-3452-4680-5");
    ismn.SetXDimension(0.5);
    // The height is set after the X-dimension, as it is tested against it: 12 mm passes the limit
    // of 20 x 0.5 = 10 mm.
    ismn.SetBarHeight(12);
    ismn.ISMNValue = QStringLiteral("ISMN M-3452-4680-5");
    ismn.ISMNTextFontAutomaticOption = 2;
    ismn.ISMNTextSizeAutomatic = false;
    ismn.SetISMNTextSize(6);
    ismn.LightMarginIndicator = true;

    ZephralISSN issn;
    issn.SetValue(QStringLiteral("0000006"));
    issn.SetVariant(QStringLiteral("05"));
    issn.SetIssue(QStringLiteral("00123"));
    issn.SetXDimension(0.264);
    issn.SetBarHeight(10);
    issn.SetAddOnSpacing(12);
    issn.ShowISSN = false;
    issn.ISSNTextFontAutomaticOption = 0;
    issn.SetISSNTextFont(chosen);
    issn.ISSNTextSizeAutomatic = false;
    issn.SetISSNTextSize(9);
    issn.LightMarginIndicator = true;

    // The list passes through its text form, not straight from one encoder to the other. Comparing
    // the rewritten list shows that the keys were read, and comparing the drawings catches a
    // difference that the list does not carry.
    const auto roundTrip = [](BarcodeBase& from, BarcodeBase& to) {
        const auto text = from.SymbSettings()->ToString();
        to.SetSymbSettings(BarcodeSettings::FromString(text));
        EXPECT_EQ(Lines(*to.SymbSettings()), Lines(*from.SymbSettings()));
        EXPECT_EQ(Body(to), Body(from)) << "drawn alike";
    };
    ZephralISBN isbn2;
    roundTrip(isbn, isbn2);
    EXPECT_EQ(isbn2.ISBNTextFont(), chosen);
    EXPECT_EQ(isbn2.srISBN13, isbn.srISBN13);
    EXPECT_EQ(isbn2.ISBNLine2, isbn.ISBNLine2);
    ZephralISMN ismn2;
    roundTrip(ismn, ismn2);
    EXPECT_EQ(ismn2.srValueInput, ismn.srValueInput);
    ZephralISSN issn2;
    roundTrip(issn, issn2);
    EXPECT_EQ(issn2.ISSNTextFont(), chosen);
    EXPECT_EQ(issn2.Issue(), QStringLiteral("00123"));
}

TEST_F(BookSettings, ReadingFollowsTheSetters)
{
    // Entries are added in the order given and a key may come twice, since the tests below depend
    // on both.
    const auto list = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto s = std::make_shared<BarcodeSettings>();
        for (const auto& [k, v] : entries) s->Add(QString::fromLatin1(k), QString::fromLatin1(v));
        return s;
    };
    const auto chosen = DejaVu();

    // Auto width words and numbers; letter case of keys and values.
    const struct {
        // Yes and no read as 1 and 0, a number loses its fraction (1.9 gives 1), and the word none
        // gives 0. The key in small letters still finds its property.
        const char* value;
        std::int64_t expected;
    } widths[] = {{"Yes", 1}, {"no", 0}, {"2", 2}, {"1.9", 1}, {"none", 0}};
    for (const auto& c : widths) {
        ZephralISBN isbn;
        isbn.SetSymbSettings(list({{"isbn text auto width", c.value}}));
        EXPECT_EQ(isbn.ISBNTextAutoWidth, c.expected) << c.value;
    }

    ZephralISBN isbn;
    isbn.StrippableIndicator = true;
    isbn.SetISBNTextFont(chosen);
    // Entries take effect in list order. When the 8 mm is read, the X-dimension is still 0.33 and
    // the limit 6.6 mm, so it is accepted. The 0.5 mm that follows would ask for 10 mm but does
    // not test the height again.
    isbn.SetSymbSettings(list({{"Bar Height", "8 mm"},
                               {"X-Dimension", "0.5 mm"},
                               {"LIGHT MARGIN INDICATOR", "YES"},
                               {"ISBN Text Font", "Nowhere Sans (PostScript: NowhereSans-Bold)"},
                               {"Value", "978030640615"},
                               {"Value", "9791030000016"}}));
    EXPECT_EQ(isbn.BarHeight(), 8) << "tested against the X-dimension before the list";
    EXPECT_EQ(isbn.XDimension(), 0.5);
    EXPECT_TRUE(isbn.LightMarginIndicator);
    EXPECT_TRUE(isbn.StrippableIndicator) << "an absent key keeps its property";
    EXPECT_EQ(isbn.ISBNTextFont(), ZephralFont::OCRA()) << "option 1 still decides";
    isbn.ISBNTextFontAutomaticOption = 0;
    EXPECT_EQ(isbn.ISBNTextFont(), chosen) << "a face that is not installed keeps the chosen one";
    EXPECT_EQ(isbn.Value(), QStringLiteral("9791030000016")) << "the last of a repeated key wins";

    ZephralISSN issn;
    // Here the X-dimension comes first, so the same 8 mm is refused. Show ISSN does not take 1 for
    // yes, unlike the auto width, and a spacing that is no number gives the default of 7.
    issn.SetSymbSettings(list({{"X-Dimension", "0.5 mm"},
                               {"Bar Height", "8 mm"},
                               {"Show ISSN", "1"},
                               {"ISSN Text Font Automatic Option", "2.9"},
                               {"Add-On Spacing", "wide"}}));
    EXPECT_EQ(issn.BarHeight(), 0) << "8 mm is below 20 modules of 0.5 mm";
    EXPECT_FALSE(issn.ShowISSN);
    EXPECT_EQ(issn.ISSNTextFontAutomaticOption, 2);
    EXPECT_EQ(issn.AddOnSpacing(), 7);
    // The X-dimension is absent from this second list and stays at 0.5 mm, so 10 mm is exactly 20
    // modules and is accepted. An option that is no number reads as 0.
    issn.SetSymbSettings(
        list({{"Show ISSN", "yes"}, {"Bar Height", "10 mm"}, {"ISSN Text Font Automatic Option", "x"}}));
    EXPECT_TRUE(issn.ShowISSN);
    EXPECT_EQ(issn.BarHeight(), 10);
    EXPECT_EQ(issn.ISSNTextFontAutomaticOption, 0);

    ZephralISMN ismn;
    // Option 0 with no font chosen would give OCR-B for ISMN, so getting OCR-A shows that the font
    // entry was found by its name.
    ismn.SetSymbSettings(list({{"ISMN Text Font", "OCR-A"}, {"ISMN Text Font Automatic Option", "0"}}));
    EXPECT_EQ(ismn.ISMNTextFont(), ZephralFont::OCRA());

    // No list: the nil-object failure, never a crash.
    for (BarcodeBase* e : std::initializer_list<BarcodeBase*>{&isbn, &ismn, &issn}) {
        EXPECT_THROW(e->SetSymbSettings(nullptr), Platform::NilObjectException);
    }
}

} // namespace
