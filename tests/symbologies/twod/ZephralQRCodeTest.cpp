/*
 * Checks the QR Code generator against independent witnesses: the modules libqrencode makes,
 * Ghostscript's rendering of the PostScript, a barcode reader and libzint. Values go in through
 * the setters, and the tests then look at sizes in millimetres, at runs in the PostScript and at
 * sampled pixels. When no symbol can be made, the outputs must agree on it: zero width, no picture
 * and empty PostScript. The remaining tests cover what the largest symbol holds and how settings
 * are written, restored and read leniently.
 */
#include "symbologies/twod/ZephralQRCode.h"

#include "TwoDChecks.h"
#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "platform/Picture.h"
#include "support/EncoderOracles.h"
#include "support/Oracles.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using Level = ZephralQRCode::QRecLevel;

// libqrencode's own modules, row by row.
QStringList LibraryModules(const QByteArray& text, Level level)
{
    // The level goes on as a plain number, from 0 for L to 3 for H, so the order of the enum
    // matters here.
    return TwoDChecks::QRCodeLibraryModules(text, static_cast<int>(level));
}

} // namespace

TEST(ZephralQRCode, NewGeneratorHasNoSymbol)
{
    ZephralQRCode qr;
    EXPECT_TRUE(qr.Is2D());
    EXPECT_FALSE(qr.HumanReadable());
    EXPECT_EQ(qr.ErrorCorrection(), Level::LevelM);
    EXPECT_TRUE(qr.LightMargins());
    EXPECT_DOUBLE_EQ(qr.XDimension(), 0.762);
    EXPECT_DOUBLE_EQ(qr.BarHeight(), 0);
    // Without a value there is nothing to measure or draw, so sizes are zero and each way of
    // rendering gives null or empty output, though the properties above already have their
    // defaults.
    EXPECT_DOUBLE_EQ(qr.MillimeterWidth(), 0);
    EXPECT_DOUBLE_EQ(qr.MillimeterHeight(), 0);
    EXPECT_EQ(qr.Render(RenderSurface::Raster), nullptr);
    EXPECT_EQ(qr.Render(RenderSurface::PostScriptText), nullptr);
    EXPECT_TRUE(qr.GeneratePostScript().isEmpty());
    EXPECT_EQ(qr.GeneratePicture(), nullptr);
}

TEST(ZephralQRCode, XDimensionKeepsItsRange)
{
    struct Case {
        double given, stored;
    };
    // Both ends, 0.254 and 2.286, belong to the range. NaN compares false with everything, so it
    // is refused only if the range check is written to demand a value inside.
    for (const Case c : {Case{0.254, 0.254},
                         {2.286, 2.286},
                         {1.0, 1.0},
                         {0.25, 0.762},
                         {2.3, 0.762},
                         {0, 0.762},
                         {-1, 0.762},
                         {std::nan(""), 0.762}}) {
        ZephralQRCode qr;
        // Starting from 0.5 shows that a refused value brings back the default 0.762 and doesn't
        // keep the earlier one.
        qr.SetXDimension(0.5);
        qr.SetXDimension(c.given);
        EXPECT_DOUBLE_EQ(qr.XDimension(), c.stored) << c.given;
    }
}

TEST(ZephralQRCode, SizeAndModulePlacesOfVersion1)
{
    ZephralQRCode qr;
    qr.SetValue(QStringLiteral("Hello"));
    // Version 1 has 21 modules a side, and the quiet zone adds 4 on each side: 29 x 0.762 = 22.098
    // mm.
    EXPECT_NEAR(qr.MillimeterWidth(), 22.098, 1e-9);
    EXPECT_NEAR(qr.MillimeterHeight(), 22.098, 1e-9);
    // The top row's first run, the first one drawn: the finder pattern's seven
    // modules after the four of the quiet zone, 0.762 mm each.
    const QByteArray postScript = qr.GeneratePostScript();
    // Keeps only the lines that end in the operator, so a line that has it elsewhere isn't taken
    // for a drawn row or run. The order of the output stays, which makes element 0 the first one
    // drawn.
    const auto ending = [&](const QString& end) {
        QStringList lines = TwoDChecks::LinesWith(postScript, end.toLatin1());
        lines.removeIf([&](const QString& line) { return !line.endsWith(end); });
        return lines;
    };
    const QStringList rows = ending(QStringLiteral(" ry"));
    const QStringList runs = ending(QStringLiteral(" rr"));
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_FALSE(runs.isEmpty());
    // PostScript measures upwards from the bottom, so the top row lies between modules 24 and 25
    // of 29: 24 x 0.762 = 18.288 and 25 x 0.762 = 19.05.
    EXPECT_EQ(rows[0], QStringLiteral("18.2880 19.0500 ry"));
    // From the left, the run goes from module 4 to module 11: 3.048 to 8.382 mm.
    EXPECT_EQ(runs[0], QStringLiteral("3.0480 8.3820 rr"));

    qr.SetLightMargins(false);
    // Only the 21 modules are left: 21 x 0.762 = 16.002 mm.
    EXPECT_NEAR(qr.MillimeterWidth(), 16.002, 1e-9);

    // A raster needs a resolution to turn millimetres into pixels, but PostScript text doesn't, so
    // only the raster fails at 0 DPI.
    qr.SetDPI(0);
    EXPECT_EQ(qr.Render(RenderSurface::Raster), nullptr);
    EXPECT_NE(qr.Render(RenderSurface::PostScriptText), nullptr);
    // A number that is no known surface gives null.
    EXPECT_EQ(qr.Render(3), nullptr);
}

TEST(ZephralQRCode, PostScriptRunsDrawTheLibrarysModules)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QByteArray text = "Rows of runs, rendered by Ghostscript";
    ZephralQRCode qr;
    qr.SetValue(QString::fromLatin1(text));
    qr.SetErrorCorrection(Level::LevelM);
    const QStringList modules = LibraryModules(text, Level::LevelM);
    const int n = modules.size();
    ASSERT_GT(n, 0);
    // 0.762 mm is 0.03 inch, which at 300 DPI is exactly 9 pixels, so sampling meets no rounding.
    const QImage picture = TestSupport::GhostscriptPicture(qr, 300); // 9 pixels a module
    ASSERT_FALSE(picture.isNull());
    // The offset of 4 x 9 = 36 pixels skips the quiet zone, so that row and column 0 of the
    // samples are those of the library's modules.
    const QStringList all = TwoDChecks::SampleModules(picture, n, n, 9, 4 * 9);
    for (int r = 0; r < n; ++r) EXPECT_EQ(all[r], modules[r]) << r;
}

TEST(ZephralQRCode, PictureHoldsTheLibrarysModulesInsideTheQuietZone)
{
    const QByteArray text = "Modules of libqrencode";
    for (const bool margins : {true, false}) {
        ZephralQRCode qr;
        qr.SetValue(QString::fromLatin1(text));
        qr.SetLightMargins(margins);
        qr.SetErrorCorrection(Level::LevelQ);
        qr.SetDPI(300); // 9 pixels a module
        const QStringList modules = LibraryModules(text, Level::LevelQ);
        const int n = modules.size();
        const int q = margins ? 4 : 0;
        const auto picture = qr.GeneratePicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Width(), 9 * (n + 2 * q));
        // The whole picture is sampled this time, without an offset, so that the quiet zone is
        // compared too.
        const QStringList all = TwoDChecks::SampleModules(picture->Image(), n + 2 * q, n + 2 * q, 9);
        for (int r = 0; r < n + 2 * q; ++r) {
            // Symbol rows lie at q to n + q - 1; with n = 21 and q = 4 that is 4 to 24. Rows
            // outside must be light throughout, and rows inside need q light modules on either
            // side. Without margins q is 0 and the picture is the symbol alone.
            const bool inside = r >= q && r < n + q;
            const QString expected = inside
                                         ? QString(q, QLatin1Char('0')) + modules[r - q] + QString(q, QLatin1Char('0'))
                                         : QString(n + 2 * q, QLatin1Char('0'));
            EXPECT_EQ(all[r], expected) << r;
        }
    }
}

TEST(ZephralQRCode, DecodesAtEachLevelAndBothResolutions)
{
    struct Case {
        Level level;
        const char* letter;
        QString value;
    };
    // The values also cover what an encoder could lose: lower case, characters of more than one
    // byte in UTF-8, the punctuation of a web address, and digits next to text.
    const Case cases[] = {
        {Level::LevelL, "L", QStringLiteral("lower case stays lower case")},
        {Level::LevelM, "M", QString::fromUtf8("Grüße aus Tessaly: 8-bit UTF-8 ✓")},
        {Level::LevelQ, "Q", QStringLiteral("https://example.com/a?b=c&d=E")},
        {Level::LevelH, "H", QStringLiteral("0123456789 MIXED mixed")},
    };
    for (const Case& c : cases) {
        for (const std::int64_t dpi : {300, 600}) {
            ZephralQRCode qr;
            qr.SetValue(c.value);
            qr.SetErrorCorrection(c.level);
            const TwoDChecks::Reading read = TwoDChecks::ReadPicture(qr, dpi);
            EXPECT_TRUE(read.valid) << c.letter << " at " << dpi;
            EXPECT_EQ(read.text, c.value) << c.letter;
            EXPECT_EQ(read.format, QStringLiteral("QRCode"));
            // The reader takes the level from the symbol itself, so this shows that the level
            // asked for is the one drawn.
            EXPECT_EQ(read.ecLevel, QString::fromLatin1(c.letter));
        }
    }
}

// The capacities of version 40 (digits, alphanumeric characters, bytes at L,
// M, Q and H) as the QR Code standard tabulates them: the most of each draws
// and reads back, one more draws nothing and is named in the value's unit.
TEST(ZephralQRCode, AValueBeyondVersion40IsNamedInItsUnit)
{
    struct Capacity {
        Level level;
        const char* letter;
        int digits, alphanumeric, bytes;
        // The same three numbers as the message writes them, with a comma for thousands, in the
        // order digits, alphanumeric, bytes.
        const char* shown[3];
    };
    const Capacity capacities[] = {
        {Level::LevelL, "L", 7089, 4296, 2953, {"7,089", "4,296", "2,953"}},
        {Level::LevelM, "M", 5596, 3391, 2331, {"5,596", "3,391", "2,331"}},
        {Level::LevelQ, "Q", 3993, 2420, 1663, {"3,993", "2,420", "1,663"}},
        {Level::LevelH, "H", 3057, 1852, 1273, {"3,057", "1,852", "1,273"}},
    };
    // The order must match that of most and shown, as one index walks all three. Each pattern
    // holds a character that the unit before it can't take, such as the lower case letters for
    // bytes.
    const struct {
        QString pattern;
        const char* unit;
    } units[] = {
        {QStringLiteral("0123456789"), "digits"},
        {QStringLiteral("AZ09 $%*+-./:"), "characters of its alphanumeric set (digits, capital letters, space and "
                                          "$%*+-./:)"},
        {QStringLiteral("az09"), "bytes"},
    };
    for (const Capacity& c : capacities) {
        const int most[] = {c.digits, c.alphanumeric, c.bytes};
        for (int u = 0; u < 3; ++u) {
            SCOPED_TRACE(std::string(c.letter) + " " + units[u].unit);
            QString value;
            while (value.size() < most[u] + 1) value += units[u].pattern;
            // The loop overshoots by at least one character and the cut then leaves exactly the
            // capacity, for example 7,089 digits at level L.
            value.truncate(most[u]);
            ZephralQRCode qr;
            qr.SetErrorCorrection(c.level);
            qr.SetValue(value);
            EXPECT_EQ(ZephralQRCode::OversizeFault(value, c.level), std::nullopt);
            const TwoDChecks::Reading read = TwoDChecks::ReadPicture(qr, 300);
            EXPECT_TRUE(read.valid);
            EXPECT_EQ(read.text, value);
            // A character of the same pattern keeps the value in its unit, so it is the length
            // alone that breaks the limit.
            value += units[u].pattern.front();
            qr.SetValue(value);
            EXPECT_EQ(qr.MillimeterWidth(), 0) << "no symbol holds one more";
            // For digits at level M the text reads "a QR Code holds at most 5,596 digits at level
            // M; the value has 5,597".
            EXPECT_EQ(ZephralQRCode::OversizeFault(value, c.level),
                      QStringLiteral("a QR Code holds at most %1 %2 at level %3; the value has %4")
                          .arg(QString::fromLatin1(c.shown[u]), QString::fromLatin1(units[u].unit),
                               QString::fromLatin1(c.letter), QLocale(QLocale::English).toString(most[u] + 1)));
        }
    }
    // Up to the first NUL, which the encoder ends the value at.
    const QString digits(5596, u'7');
    // The 5,596 digits before the NUL just fill level M; were the 7 behind it counted, the value
    // would be one too long.
    EXPECT_EQ(ZephralQRCode::OversizeFault(digits + QChar(u'\0') + QStringLiteral("7"), Level::LevelM), std::nullopt);
    // Outside L to H there is no capacity to compare with, so no fault is named.
    EXPECT_EQ(ZephralQRCode::OversizeFault(digits + QStringLiteral("7"), static_cast<Level>(4)), std::nullopt);
}

TEST(ZephralQRCode, NoSymbolWhenTheLibraryGivesNone)
{
    struct Case {
        const char* name;
        QString value;
        std::int64_t level;
    };
    // 3000 bytes exceed the 1,273 of level H. The levels -1 and 4 lie just outside the enum and
    // come with a short value, so there only the level can be the cause.
    const Case cases[] = {
        {"too long for level H", QString(3000, QLatin1Char('x')), 3},
        {"level below L", QStringLiteral("ABC"), -1},
        {"level above H", QStringLiteral("ABC"), 4},
    };
    for (const Case& c : cases) {
        ZephralQRCode qr;
        qr.SetValue(c.value);
        qr.SetErrorCorrection(static_cast<Level>(c.level));
        EXPECT_DOUBLE_EQ(qr.MillimeterWidth(), 0) << c.name;
        EXPECT_EQ(qr.GeneratePicture(), nullptr) << c.name;
        EXPECT_TRUE(qr.GeneratePostScript().isEmpty()) << c.name;
    }
    // A NUL ends the text handed to the library.
    ZephralQRCode withNul, without;
    withNul.SetValue(QStringLiteral("ABC") + QChar(0) + QStringLiteral("DEF"));
    without.SetValue(QStringLiteral("ABC"));
    EXPECT_EQ(withNul.GeneratePostScript(), without.GeneratePostScript());
}

TEST(ZephralQRCode, SettingsReadBackRestoreEveryProperty)
{
    ZephralQRCode source;
    source.SetValue(QString(120, QLatin1Char('v')) + QString::fromUtf8("é"));
    source.SetSrApplication(QStringLiteral("URL"));
    source.SetXDimension(1.0);
    source.SetLightMargins(false);
    source.SetErrorCorrection(Level::LevelH);
    const TwoDChecks::Pairs own = TwoDChecks::OwnSettings(source);
    QStringList keys;
    for (const auto& [key, value] : own) keys << key;
    // The order is checked as well as the names, and the checks below pick their pairs by position
    // in this list.
    const QStringList expectedKeys = {QStringLiteral("Symbology"),     QStringLiteral("Application"),
                                      QStringLiteral("Value"),         QStringLiteral("X-Dimension"),
                                      QStringLiteral("Light Margins"), QStringLiteral("Error Correction")};
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(own[0].second, QStringLiteral("QR Code"));
    EXPECT_EQ(own[3].second, QStringLiteral("1.00000000 mm"));
    EXPECT_EQ(own[4].second, QStringLiteral("No"));
    EXPECT_EQ(own[5].second, QStringLiteral("H"));
    // Base64 on one line, written as it is in the text form.
    const QString base64 = QString::fromLatin1(source.Value().toUtf8().toBase64());
    // 120 letters and the two UTF-8 bytes of é make 122 bytes, which is 41 groups of up to three
    // at four characters each: 164. That is long enough for a wrapped encoding to show.
    ASSERT_EQ(base64.size(), 164);
    EXPECT_EQ(own[2].second, base64);
    EXPECT_TRUE(source.SymbSettings()->ToString().contains("\n% Value: " + base64.toLatin1() + '\n'));

    ZephralQRCode copy;
    copy.SetSymbSettings(BarcodeSettings::FromString(source.SymbSettings()->ToString()));
    EXPECT_EQ(copy.Value(), source.Value());
    EXPECT_EQ(copy.srApplication(), QStringLiteral("URL"));
    EXPECT_DOUBLE_EQ(copy.XDimension(), 1.0);
    EXPECT_FALSE(copy.LightMargins());
    EXPECT_EQ(copy.ErrorCorrection(), Level::LevelH);
    EXPECT_EQ(copy.SymbSettings()->ToString(), source.SymbSettings()->ToString());

    ZephralQRCode plain;
    // An empty application isn't written at all, unlike the one set on the source above.
    EXPECT_FALSE(TwoDChecks::OwnSettings(plain).contains({QStringLiteral("Application"), QString()}));
    plain.SetSrApplication(QStringLiteral("Text"));
    // "QQ==" is Base64 for "A". The settings have no application, so the generator keeps its
    // "Text".
    plain.SetSymbSettings(TwoDChecks::SettingsOf({{QStringLiteral("Value"), QStringLiteral("QQ==")}}));
    EXPECT_EQ(plain.srApplication(), QStringLiteral("Text"));
    EXPECT_EQ(plain.Value(), QStringLiteral("A"));
    // Null settings change nothing; the value read before stays.
    plain.SetSymbSettings(nullptr);
    EXPECT_EQ(plain.Value(), QStringLiteral("A"));
}

TEST(ZephralQRCode, ReadsSwitchesAndLengthsLeniently)
{
    struct Case {
        QString key, value;
        // Each case states all three properties, so that a setting which also disturbed another
        // one would show.
        bool margins;
        double x;
        Level level;
    };
    // Keys, "yes" and level letters match in any case, but "True" counts as no. A length that
    // doesn't start with a number, or lies beyond 2.286 mm, ends at 0.762, and an unknown level
    // letter leaves M.
    const Case cases[] = {
        {QStringLiteral("light margins"), QStringLiteral("YES"), true, 0.762, Level::LevelM},
        {QStringLiteral("Light Margins"), QStringLiteral("True"), false, 0.762, Level::LevelM},
        {QStringLiteral("X-Dimension"), QStringLiteral("1 mm"), true, 1.0, Level::LevelM},
        {QStringLiteral("X-Dimension"), QStringLiteral("mm 1"), true, 0.762, Level::LevelM},
        {QStringLiteral("X-Dimension"), QStringLiteral("5 mm"), true, 0.762, Level::LevelM},
        {QStringLiteral("error correction"), QStringLiteral("q"), true, 0.762, Level::LevelQ},
        {QStringLiteral("Error Correction"), QStringLiteral("Z"), true, 0.762, Level::LevelM},
    };
    for (const Case& c : cases) {
        ZephralQRCode qr;
        qr.SetSymbSettings(TwoDChecks::SettingsOf({{c.key, c.value}}));
        EXPECT_EQ(qr.LightMargins(), c.margins) << c.key.toStdString() << ": " << c.value.toStdString();
        EXPECT_DOUBLE_EQ(qr.XDimension(), c.x) << c.value.toStdString();
        EXPECT_EQ(qr.ErrorCorrection(), c.level) << c.value.toStdString();
    }
    // Stored files without the level keep the one the generator has.
    ZephralQRCode old;
    // L differs from the default M, so a reset to the default would be noticed.
    old.SetErrorCorrection(Level::LevelL);
    old.SetSymbSettings(TwoDChecks::SettingsOf({{QStringLiteral("Value"), QStringLiteral("QQ==")}}));
    EXPECT_EQ(old.ErrorCorrection(), Level::LevelL);
}

// What counting a value's bytes tells of the largest symbol agrees with
// libzint encoding it at version 40 and the same level: held, zint makes the
// symbol; not held, zint refuses it. A mix of modes near the limit is left to
// encoding.
TEST(ZephralQRCode, CountingTellsWhatTheLargestSymbolHoldsAsLibzintDoes)
{
    // Counts characters, not bytes: 1165 times é gives 2,330 bytes in UTF-8.
    const auto repeated = [](const QString& unit, int count) {
        QString text;
        while (text.size() < count) text += unit;
        return text.left(count);
    };
    struct Case {
        QString value;
        // No value means that counting can't decide and the value has to be encoded.
        std::optional<bool> held; // at level M
    };
    const QString digits = repeated("0123456789", 5000);
    // 2,332 characters of "az09" are one over the byte limit, but digits among them could be
    // packed tighter, so counting leaves it open. One letter and 5,000 digits are too many as
    // bytes yet fit with the digits packed; with 10,000 digits even the limit of 5,596 digits is
    // passed.
    const Case cases[] = {
        {repeated("0123456789", 5596), true},
        {repeated("0123456789", 5597), false},
        {repeated("AZ09 $%*+-./:", 3391), true},
        {repeated("AZ09 $%*+-./:", 3392), false},
        {repeated("az09", 2331), true},
        {repeated("az09", 2332), std::nullopt},
        {repeated("\u00E9", 1165), true},  // 2,330 bytes
        {repeated("\u00E9", 1400), false}, // 2,800 bytes, 8 bits each
        {"a" + digits, std::nullopt},      // held, as encoding tells
        {"a" + digits + digits, false},    // beyond even as digits
        {repeated("ab", 5597), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.left(20).toStdString() + " (" + std::to_string(c.value.size()) + ")");
        const std::optional<bool> held = ZephralQRCode::HeldByCount(c.value, Level::LevelM);
        EXPECT_EQ(held, c.held);
        // The 2 and the 40 ask libzint for level M and version 40, and an empty result means that
        // it refused the value.
        const bool made = !TestSupport::ZintModules(58, c.value.toUtf8(), 2, 40).isEmpty();
        if (held) {
            EXPECT_EQ(*held, made) << "libzint at version 40, level M";
        } else {
            // Left to encoding, which draws a symbol where libzint makes one.
            ZephralQRCode qr;
            // No level is set because a new generator already has M, the level libzint was given.
            qr.SetValue(c.value);
            EXPECT_EQ(qr.MillimeterWidth() > 0, made);
        }
    }
    // A level outside L to H is left to encoding.
    EXPECT_EQ(ZephralQRCode::HeldByCount("7", static_cast<Level>(4)), std::nullopt);
}
