/*
 * Checks how ZephralZint turns its properties into a list of named text entries and takes them
 * back from such a list. One test compares the written entries with a fixed list, one sends a
 * filled object through text into a second object, and one feeds hand-made entries to new objects
 * to see which spellings and ranges are accepted. The last compares the class's table of symbology
 * names with what the linked zint library knows.
 */
#include "symbologies/twod/ZephralZint.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <set>

TEST(ZephralZintSettings, WritesTheTwentyZintEntriesAfterTheCommonOnes)
{
    ZephralZint z;
    z.SetSymbology(71);
    // The text holds letters outside ASCII because the entry stores the Base64 of its UTF-8 bytes;
    // an encoding by way of Latin-1 would give other bytes and fail.
    z.SetValue(QString::fromUtf8("Grüße"));
    z.SetXDimension(0.5);
    z.SetBorderWidth(0);
    z.SetOption1(-1);
    // The lists are compared whole, so order, spelling and number format all count. Lengths are
    // written with eight decimals, which shows the float behind the dot size: 0.8f is really
    // 0.8000000119, hence 0.80000001, while the X-dimension is a double and gives 0.50000000.
    const TwoDChecks::Pairs expected = {
        {QStringLiteral("Library"), QStringLiteral("Barcode Generator")},
        {QStringLiteral("Symbology"), QStringLiteral("Data Matrix")},
        {QStringLiteral("Symbology ID"), QStringLiteral("71")},
        {QStringLiteral("Value"), QString::fromLatin1(QString::fromUtf8("Grüße").toUtf8().toBase64())},
        {QStringLiteral("X-Dimension"), QStringLiteral("0.50000000 mm")},
        {QStringLiteral("Light Margins"), QStringLiteral("No")},
        {QStringLiteral("Module Shape"), QStringLiteral("Square")},
        {QStringLiteral("Bar Height"), QStringLiteral("0.00000000 mm")},
        {QStringLiteral("Border Width"), QStringLiteral("0")},
        {QStringLiteral("Dot Size"), QStringLiteral("0.80000001 mm")},
        {QStringLiteral("ECI"), QStringLiteral("0")},
        {QStringLiteral("Guard Descent"), QStringLiteral("5.00000000 mm")},
        {QStringLiteral("Input Mode"), QStringLiteral("0")},
        {QStringLiteral("Option 1"), QStringLiteral("-1")},
        {QStringLiteral("Option 2"), QStringLiteral("0")},
        {QStringLiteral("Option 3"), QStringLiteral("0")},
        {QStringLiteral("Output Options"), QStringLiteral("0")},
        {QStringLiteral("Warn Level"), QStringLiteral("0")},
        {QStringLiteral("Whitespace Height"), QStringLiteral("0")},
        {QStringLiteral("Whitespace Width"), QStringLiteral("0")},
    };
    EXPECT_EQ(TwoDChecks::OwnSettings(z), expected);

    // QString treats null and empty text as equal, so this holds both for a missing entry and for
    // one with an empty text.
    ZephralZint empty;
    EXPECT_EQ(empty.SymbSettings()->Value(QStringLiteral("Value")), QString());
}

TEST(ZephralZintSettings, SettingsReadBackRestoreEveryProperty)
{
    // Neighbouring properties get different numbers, such as 3, 5 and 7 for the three options and
    // 3 and 4 for the whitespace, so that two entries swapped in writing or reading show up below.
    ZephralZint source;
    source.SetSymbology(58);
    source.SetValue(QString::fromUtf8("Ünïcödé ✓ value"));
    source.SetXDimension(0.6);
    source.SetLightMargins(true);
    source.SetDottyMode(true);
    source.SetBarHeight(12.5);
    source.SetBorderWidth(2);
    source.SetDotSize(0.7f);
    source.SetECI(26);
    source.SetGuardDescent(3.5f);
    source.SetInputMode(1);
    source.SetOption1(3);
    source.SetOption2(5);
    source.SetOption3(7);
    source.SetOutputOptions(4);
    source.SetWarnLevel(2);
    source.SetWhitespaceHeight(3);
    source.SetWhitespaceWidth(4);
    source.SetHumanReadable(false);

    ZephralZint copy;
    // The settings pass through their text form here, so number formatting and the coding of the
    // non-ASCII value are tested along with the property names.
    copy.SetSymbSettings(BarcodeSettings::FromString(source.SymbSettings()->ToString()));
    EXPECT_EQ(copy.Symbology(), 58);
    EXPECT_EQ(copy.Value(), source.Value());
    EXPECT_DOUBLE_EQ(copy.XDimension(), 0.6);
    EXPECT_TRUE(copy.LightMargins());
    EXPECT_TRUE(copy.DottyMode());
    EXPECT_DOUBLE_EQ(copy.BarHeight(), 12.5);
    EXPECT_EQ(copy.BorderWidth(), 2);
    EXPECT_FLOAT_EQ(copy.DotSize(), 0.7f);
    EXPECT_EQ(copy.ECI(), 26);
    EXPECT_FLOAT_EQ(copy.GuardDescent(), 3.5f);
    EXPECT_EQ(copy.InputMode(), 1);
    EXPECT_EQ(copy.Option1(), 3);
    EXPECT_EQ(copy.Option2(), 5);
    EXPECT_EQ(copy.Option3(), 7);
    EXPECT_EQ(copy.OutputOptions(), 4);
    EXPECT_EQ(copy.WarnLevel(), 2);
    EXPECT_EQ(copy.WhitespaceHeight(), 3);
    EXPECT_EQ(copy.WhitespaceWidth(), 4);
    // The human-readable switch has no entry among the twenty listed in the first test, so its
    // return shows that the common entries are read back too.
    EXPECT_FALSE(copy.HumanReadable());
    EXPECT_EQ(copy.SymbSettings()->ToString(), source.SymbSettings()->ToString());

    const QByteArray before = copy.SymbSettings()->ToString();
    // Null settings must leave the object as it is, not reset it to its defaults.
    copy.SetSymbSettings(nullptr);
    EXPECT_EQ(copy.SymbSettings()->ToString(), before);
}

// Each case starts from a new object, so an entry that is refused shows as the default: 0.254 mm,
// symbology 20, or a dot size of 0.8 mm.
TEST(ZephralZintSettings, ReadsEntriesLeniently)
{
    using Pairs = TwoDChecks::Pairs;
    struct Case {
        const char* name;
        Pairs pairs;
        // Runs after the entries are applied and holds the expectations itself, since the cases
        // look at different properties.
        std::function<void(const ZephralZint&)> check;
    };
    // A number is read up to the first character that does not belong to it, so "0.5 mm" gives
    // 0.5, and an integer loses its fraction: "7.9 columns" gives 7, not 8. Of the switch
    // spellings tried here "yes" turns the margins on, while "Y" and "True" do not. Entry names
    // match in any letter case, and of two entries with one name the later counts. The value
    // 99999999999 does not fit 32 bits but stays whole in the property.
    const Case cases[] = {
        {"X-Dimension with its unit",
         {{QStringLiteral("X-Dimension"), QStringLiteral("0.5 mm")}},
         [](const ZephralZint& z) { EXPECT_DOUBLE_EQ(z.XDimension(), 0.5); }},
        {"X-Dimension without a number",
         {{QStringLiteral("X-Dimension"), QStringLiteral("wide")}},
         [](const ZephralZint& z) { EXPECT_DOUBLE_EQ(z.XDimension(), 0.254); }},
        {"X-Dimension too large",
         {{QStringLiteral("X-Dimension"), QStringLiteral("5 mm")}},
         [](const ZephralZint& z) { EXPECT_DOUBLE_EQ(z.XDimension(), 0.254); }},
        {"light margins in small letters",
         {{QStringLiteral("Light Margins"), QStringLiteral("yes")}},
         [](const ZephralZint& z) { EXPECT_TRUE(z.LightMargins()); }},
        {"light margins Y",
         {{QStringLiteral("Light Margins"), QStringLiteral("Y")}},
         [](const ZephralZint& z) { EXPECT_FALSE(z.LightMargins()); }},
        {"light margins True",
         {{QStringLiteral("Light Margins"), QStringLiteral("True")}},
         [](const ZephralZint& z) { EXPECT_FALSE(z.LightMargins()); }},
        {"module shape Dot",
         {{QStringLiteral("Module Shape"), QStringLiteral("Dot")}},
         [](const ZephralZint& z) { EXPECT_TRUE(z.DottyMode()); }},
        {"module shape dOtTy",
         {{QStringLiteral("Module Shape"), QStringLiteral("dOtTy")}},
         [](const ZephralZint& z) { EXPECT_TRUE(z.DottyMode()); }},
        {"module shape Circle",
         {{QStringLiteral("Module Shape"), QStringLiteral("Round")},
          {QStringLiteral("Module Shape"), QStringLiteral("Circle")}},
         [](const ZephralZint& z) { EXPECT_FALSE(z.DottyMode()); }},
        {"the symbology's name alone",
         {{QStringLiteral("Symbology"), QStringLiteral("Data Matrix")}},
         [](const ZephralZint& z) { EXPECT_EQ(z.Symbology(), 20); }},
        {"symbology id in small letters",
         {{QStringLiteral("symbology id"), QStringLiteral("71")}},
         [](const ZephralZint& z) { EXPECT_EQ(z.Symbology(), 71); }},
        {"unknown symbology id",
         {{QStringLiteral("Symbology ID"), QStringLiteral("5")}},
         [](const ZephralZint& z) { EXPECT_EQ(z.Symbology(), 20); }},
        {"the last bar height wins",
         {{QStringLiteral("Bar Height"), QStringLiteral("10 mm")},
          {QStringLiteral("Bar Height"), QStringLiteral("12 mm")}},
         [](const ZephralZint& z) { EXPECT_DOUBLE_EQ(z.BarHeight(), 12); }},
        {"integer with a fraction and a word",
         {{QStringLiteral("Option 2"), QStringLiteral("7.9 columns")}},
         [](const ZephralZint& z) { EXPECT_EQ(z.Option2(), 7); }},
        {"integer beyond zint's range",
         {{QStringLiteral("Option 3"), QStringLiteral("99999999999")}},
         [](const ZephralZint& z) { EXPECT_EQ(z.Option3(), 99999999999); }},
        {"dot size below its range",
         {{QStringLiteral("Dot Size"), QStringLiteral("0.005 mm")}},
         [](const ZephralZint& z) { EXPECT_FLOAT_EQ(z.DotSize(), 0.8f); }},
    };
    for (const Case& c : cases) {
        ZephralZint z;
        z.SetSymbSettings(TwoDChecks::SettingsOf(c.pairs));
        // Puts the case's name into the message of a failure raised inside the lambda.
        SCOPED_TRACE(c.name);
        c.check(z);
    }
}

TEST(ZephralZintSettings, NamesZintsSymbologies)
{
    struct Case {
        std::int64_t number;
        const char* name;
    };
    // The numbers 10 and 117 lie between known ones yet have no symbology, so a plain range check
    // would not be enough. Only the first element spells out its type; the plain braces after it
    // take theirs from it.
    for (const Case c : {Case{0, "Unknown"},
                         {-1, "Unknown"},
                         {147, "Unknown"},
                         {256, "Unknown"},
                         {10, "Unknown"},
                         {144, "Ultra"},
                         {1, "Code 11"},
                         {71, "Data Matrix"},
                         {55, "PDF417"},
                         {58, "QR Code"},
                         {70, "Royal Mail 4 State (RM4SCC)"},
                         {117, "Unknown"},
                         {129, "Code 32"},
                         {139, "Composite Symbol with GS1 DataBar Expanded Stacked Component"},
                         {54, "Brazilian CEPNet Postal Code"},
                         {145, "Rectangular Micro QR Code (rMQR)"},
                         {146, "IBM BC412 (SEMI T1-95)"}})
        EXPECT_EQ(ZephralZint::SymbologyDescription(c.number), QString::fromLatin1(c.name)) << c.number;

    // Every number the linked zint knows is named, each by a name of its own,
    // and the generator has it; no other number is.
    std::set<QString> names;
    // The loop begins below zero and runs past 146, the highest number named above, so both ends
    // of the table are checked as well as the gaps inside it.
    for (int n = -1; n <= 256; ++n) {
        const QString name = ZephralZint::SymbologyDescription(n);
        const bool known = ZBarcode_ValidID(n) != 0;
        EXPECT_EQ(name != QStringLiteral("Unknown"), known) << n << " " << name.toStdString();
        EXPECT_EQ(ZephralZint::HasSymbology(n), known) << n;
        if (known) {
            // The insertion reports false for a name already in the set, which catches two numbers
            // sharing one name. Unknown numbers stay out, since they share "Unknown".
            EXPECT_TRUE(names.insert(name).second) << n << " " << name.toStdString();
        }
    }
}
