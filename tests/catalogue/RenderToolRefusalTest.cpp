// tessaly-render refuses what it cannot draw as given, with the reason: a
// resolution above what the writers record, GS1 data the zint command refuses,
// an add-on of another length, a coupon beyond what GS1-128 carries, and a
// value that is not what the encoder takes, named as what it takes.

#include "RenderToolRun.h"
#include "support/Oracles.h"
#include "support/ReferenceValues.h"
#include "support/TestSupport.h"

#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "symbologies/twod/ZephralDataMatrix.h"
#include "symbologies/twod/ZephralPDF417.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

#include <memory>

namespace {

using RenderToolRun::Render;
using RenderToolRun::Start;
using RenderToolRun::Tool;
using RenderToolRun::ToolRun;

// Whether the zint command draws the data (warnings are refusals too).
bool ZintDraws(const QTemporaryDir& dir, int symbology, const QStringList& options, const QByteArray& data)
{
    QFile file(dir.filePath("zint.txt"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    const ToolRun run = Start("zint", QStringList{"-b", QString::number(symbology), "--werror"} + options +
                                          QStringList{"-i", file.fileName(), "-o", dir.filePath("zint.png")});
    EXPECT_GE(run.exitCode, 0) << "the zint command runs";
    return run.exitCode == 0;
}

QByteArray Elements(const QList<std::pair<QByteArray, QByteArray>>& elements)
{
    QByteArray lines;
    for (const auto& [ai, data] : elements) {
        lines += "% Element Application Identifier: " + ai + "\n% Element Data Field: " + data + "\n";
    }
    return lines;
}

// What zxing-cpp reads of a coupon's two parts, the UPC-A or EAN-13 symbol and
// the GS1-128 symbol, each read alone: the picture is cut in the middle of the
// widest light run between its bars, the gap between the two.
std::pair<TestSupport::Decoded, TestSupport::Decoded> CouponParts(const QImage& picture)
{
    const QImage coupon = picture.convertToFormat(QImage::Format_Grayscale8);
    // From the first bar to the last: the GS1-128 part may be the wider by far.
    const auto light = [&coupon](int x) { return qGray(coupon.pixel(x, coupon.height() / 2)) > 128; };
    int first = 0, last = coupon.width() - 1;
    while (first < last && light(first)) ++first;
    while (last > first && light(last)) --last;
    int cut = 0;
    for (int x = first, run = 0, widest = 0; x <= last; ++x) {
        run = light(x) ? run + 1 : 0;
        if (run > widest) {
            widest = run;
            cut = x - run / 2;
        }
    }
    return {TestSupport::DecodeOne(TestSupport::OnWhite(coupon.copy(0, 0, cut, coupon.height()), 20), false),
            TestSupport::DecodeOne(TestSupport::OnWhite(coupon.copy(cut, 0, coupon.width() - cut, coupon.height()), 20),
                                   false)};
}

// The refusal's one line: exit 2, the fragments in it, nothing written.
void ExpectRefused(const QTemporaryDir& dir, const ToolRun& run, const QString& format, const QStringList& fragments)
{
    EXPECT_EQ(run.exitCode, 2) << run.error.toStdString();
    const QString line = run.error.trimmed();
    EXPECT_TRUE(line.startsWith("tessaly-render: ")) << line.toStdString();
    EXPECT_FALSE(line.contains('\n')) << line.toStdString();
    for (const QString& fragment : fragments) {
        EXPECT_TRUE(line.contains(fragment)) << fragment.toStdString() << " in " << line.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out." + format)));
}

// An encoder of the class with the value.
template <class E>
std::shared_ptr<BarcodeBase> Made(const QString& value)
{
    auto symbol = std::make_shared<E>();
    symbol->SetValue(value);
    return symbol;
}

} // namespace

// The writers record a picture's resolution as whole dots per metre in a
// signed 32-bit number: 2^31 - 1 dots per metre are 54,546,084.6 dpi.
TEST(RenderToolRefusal, AResolutionAboveWhatTheWritersRecordIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QByteArray ean13 = "% Symbology: EAN-13\n% Value: 5901234123457\n";
    const struct {
        const char* dpi;
        const char* format;
        bool drawn;
    } cases[] = {
        {"1e300", "eps", false},    {"1e300", "pdf", false},
        {"1e300", "png", false},    {"9223372036854775807", "eps", false},
        {"54546085", "eps", false}, {"54546084", "eps", true},
        {"54546084", "pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dpi) + " " + c.format);
        QTemporaryDir dir;
        const ToolRun run = Render(dir, ean13 + "% Output DPI: " + c.dpi + "\n", c.format);
        if (!c.drawn) {
            ExpectRefused(dir, run, c.format,
                          {"\"Output DPI\": " + QString::fromLatin1(c.dpi) + " is above 54,546,084 dpi"});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const QImage page = TestSupport::GhostscriptPicture(dir.filePath(QStringLiteral("out.") + c.format), 300);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(page, 20)).text, "5901234123457");
    }
    // 2^31 dots per metre would be more than a signed 32-bit number holds.
    EXPECT_GT(54546085 / 0.0254, 2147483647.0);
    EXPECT_LE(54546084 / 0.0254, 2147483647.0);
}

// Element strings the zint command refuses as GS1 data are refused with the
// validator's reason; those it takes are drawn.
TEST(RenderToolRefusal, ElementStringsAreValidatedAsTheZintCommandValidatesThem)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        const char* symbology;
        int zint; // the zint command's symbology number
        QByteArray ai, data;
        const char* key;    // the entry named when refused
        const char* reason; // a fragment of the validator's reason
    } cases[] = {
        {"GS1-128", 16, "01", "ABCDEFGHIJKLMN", "Element Data Field", "(01) Data field is not in the required format"},
        {"GS1-128", 16, "01", "095011015300031", "Element Data Field", "(01) Data field must be 14 characters."},
        {"GS1-128", 16, "01", "09501101530004", "Element Data Field",
         "(01) Incorrect GS1 check digit for application identifier (01): expected 3 instead of 4."},
        {"GS1-128", 16, "10", "ABCDEFGHIJKLMNOPQRSTU", "Element Data Field",
         "(10) Data field must be 1\u201320 characters."},
        {"GS1-128", 16, "00", "0123456789012345678", "Element Data Field", "(00) Data field must be 18 characters."},
        {"GS1-128", 16, "9999", "123", "Element Application Identifier", "Application identifier is not recognized."},
        {"GS1-128", 16, "01", "09501101530003", nullptr, nullptr},
        {"GS1-128", 16, "10", "ABC123", nullptr, nullptr},
        {"GS1-128", 16, "00", "012345678901234560", nullptr, nullptr},
        {"DataBar Expanded", 31, "01", "09501101530004", "Element Data Field", "Incorrect GS1 check digit"},
        {"DataBar Expanded", 31, "17", "251331", "Element Data Field", "(17) Data field is not in the required format"},
        {"DataBar Expanded", 31, "01", "09501101530003", nullptr, nullptr},
        {"DataBar Expanded Stacked", 81, "10", "ABCDEFGHIJKLMNOPQRSTU", "Element Data Field",
         "(10) Data field must be"},
        {"DataBar Expanded Stacked", 81, "10", "ABC123", nullptr, nullptr},
        {"Data Matrix", 71, "01", "0950110153000", "Element Data Field", "(01) Data field must be 14 characters."},
        {"Data Matrix", 71, "01", "09501101530003", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " (" + c.ai.toStdString() + ")" + c.data.toStdString());
        QTemporaryDir dir;
        EXPECT_EQ(ZintDraws(dir, c.zint, {"--gs1"}, "[" + c.ai + "]" + c.data), c.key == nullptr);
        const ToolRun run =
            Render(dir, "% Symbology: " + QByteArray(c.symbology) + "\n" + Elements({{c.ai, c.data}}), "eps");
        if (c.key) {
            ExpectRefused(
                dir, run, "eps",
                {QStringLiteral("the %1 encoder refuses \"%2\"").arg(c.symbology, c.key), QString::fromUtf8(c.reason)});
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_FALSE(TestSupport::GhostscriptPicture(dir.filePath("out.eps"), 200).isNull());
        }
    }
}

// An add-on of 2 or 5 digits is drawn; any other is refused, not dropped.
TEST(RenderToolRefusal, AnAddOnOfAnotherLengthIsRefused)
{
    const struct {
        QByteArray settings;
        const char* key;
        const char* drawn; // what zxing-cpp reads, for an add-on drawn
    } cases[] = {
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 12345\n", nullptr, "5901234123457 12345"},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 12\n", nullptr, "5901234123457 12"},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 123456\n", "Add-On", nullptr},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 1234\n", "Add-On", nullptr},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: 1\n", "Add-On", nullptr},
        {"% Symbology: EAN-13\n% Value: 5901234123457\n% Add-On: AB\n", "Add-On", nullptr},
        {"% Symbology: UPC-A\n% BIPAD: Yes\n% Value: 01234567890\n% Add-On: 123456\n", "Add-On", nullptr},
        {"% Symbology: UPC-A\n% Value: 01234567890\n% Add-On: 123\n", "Add-On", nullptr},
        {"% Symbology: ISBN\n% Value: 978030640615\n% Add-On: 5123\n", "Add-On", nullptr},
        {"% Symbology: ISSN\n% Value: 0317847\n% Issue: 123\n", "Issue", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir, c.settings + "% Output DPI: 300\n", "png");
        if (c.key) {
            ExpectRefused(dir, run, "png", {QStringLiteral("\"%1\": it takes 2 or 5 digits").arg(c.key)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text,
                  QString::fromLatin1(c.drawn));
    }
}

// The coupons' GS1-128 part carries what GS1-128 carries: 48 characters of AIs
// and data, each data field within its AI's length (8110: 70).
TEST(RenderToolRefusal, ACouponBeyondWhatGS1128CarriesIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // A North American coupon code of 44 digits, with the 4 of its AI the 48
    // characters: GS1's example with a serial number (field 5, 6 digits) added.
    static constexpr char kLongestCouponCode[] = "10614141654321350011000031012315012345696000";
    static_assert(sizeof(kLongestCouponCode) - 1 == 44);
    const struct {
        const char* symbology;
        QByteArray value;
        QByteArray data;
        const char* reason;
    } cases[] = {
        {"EAN-13 Plus GS1-128", "590123412345", QByteArray(100000, '7'), "(8110) holds at most 70 characters"},
        {"UPC-A Plus GS1-128", "03600029145", QByteArray(100000, 'A'), "(8110) holds at most 70 characters"},
        {"EAN-13 Plus GS1-128", "590123412345", QByteArray(71, '7'), "(8110) holds at most 70 characters"},
        {"UPC-A Plus GS1-128", "03600029145", QByteArray(45, '7'), "at most 48 characters"},
        {"UPC-A Plus GS1-128", "03600029145", kLongestCouponCode, nullptr},
        {"EAN-13 Plus GS1-128", "590123412345", kLongestCouponCode, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " of " + std::to_string(c.data.size()));
        QTemporaryDir dir;
        const ToolRun run = Render(dir,
                                   "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value + "\n" +
                                       Elements({{"8110", c.data}}),
                                   "eps");
        if (c.reason) {
            ExpectRefused(dir, run, "eps",
                          {QStringLiteral("the %1 encoder refuses \"Element Data Field\"").arg(c.symbology),
                           QString::fromLatin1(c.reason)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_FALSE(TestSupport::GhostscriptPicture(dir.filePath("out.eps"), 200).isNull());
    }
}

// A value the encoder does not take is refused with what it takes, and a
// value of digits with its count of them, as the editor and the batch refuse
// it (DataBar's and ITF-14's fewer digits are completed with zeros, as the
// field does); a value too long for the symbol with the symbol's limit, where
// zint refuses it too.
TEST(RenderToolRefusal, ARefusedValueNamesWhatTheEncoderTakes)
{
    const struct {
        const char* symbology;
        const char* value;
        const char* takes;
        bool counted; // refused for its count of digits
    } cases[] = {
        {"EAN-13", "59012341234", "12 digits, or 13 with its check digit", true},
        {"EAN-8", "123", "7 digits, or 8 with its check digit", true},
        {"UPC-A", "0360002914", "11 digits, or 12 with its check digit", true},
        {"UPC-E", "12345", "6 digits, or 7 or 8 (with its check digit) beginning with 0", true},
        {"ISBN", "97803064061", "12 digits, or 13 with its check digit", true},
        {"ISMN", "M12345", "8 digits, or 9 with its check digit, after an optional \"M\"", false},
        {"ISSN", "031784", "7 digits, or 8 with its check digit", true},
        {"ITF-14", "123456789012345", "13 digits, or 14 with its check digit", true},
        {"Interleaved 2 of 5", "123", "an even number of digits, 2 to 256", false},
        {"DataBar Omnidirectional", "123456789012345", "13 digits, or 14 with its check digit", true},
        {"DataBar Truncated", "123456789012345", "13 digits, or 14 with its check digit", true},
        {"DataBar Stacked", "123456789012345", "13 digits, or 14 with its check digit", true},
        {"DataBar Stacked Omnidirectional", "123456789012345", "13 digits, or 14 with its check digit", true},
        {"DataBar Limited", "123",
         "12 digits, or 13 beginning with 0 or 1, or 14 beginning with 0 or 1 with their check digit", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbology);
        QTemporaryDir dir;
        for (const char* format : {"png", "eps"}) {
            const ToolRun run =
                Render(dir, "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value + "\n", format);
            const QString expected =
                c.counted ? QStringLiteral("the %1 encoder refuses \"Value\": \"%2\" has %3 digits: it takes %4")
                                .arg(c.symbology, c.value)
                                .arg(std::strlen(c.value))
                                .arg(c.takes)
                          : QStringLiteral("\"Value\": the %1 encoder does not take \"%2\": it takes %3")
                                .arg(c.symbology, c.value, c.takes);
            ExpectRefused(dir, run, format, {expected});
        }
    }

    // QR Code: the most digits, alphanumeric characters and bytes of each
    // level, named in the value's unit, where zint refuses one more; the most
    // draws and reads back.
    const struct {
        const char* level;
        int secure; // zint's number for the level
        int most[3];
        const char* text[3];
    } levels[] = {{"L", 1, {7089, 4296, 2953}, {"7,089", "4,296", "2,953"}},
                  {"M", 2, {5596, 3391, 2331}, {"5,596", "3,391", "2,331"}},
                  {"Q", 3, {3993, 2420, 1663}, {"3,993", "2,420", "1,663"}},
                  {"H", 4, {3057, 1852, 1273}, {"3,057", "1,852", "1,273"}}};
    const struct {
        char character;
        const char* unit;
    } units[] = {{'7', "digits"},
                 {'A', "characters of its alphanumeric set (digits, capital letters, space and $%*+-./:)"},
                 {'a', "bytes"}};
    for (const auto& l : levels) {
        for (int u = 0; u < 3; ++u) {
            SCOPED_TRACE(std::string(l.level) + " " + units[u].unit);
            for (const int count : {l.most[u], l.most[u] + 1}) {
                QTemporaryDir dir;
                const QByteArray value(count, units[u].character);
                const bool fits = count == l.most[u];
                EXPECT_EQ(ZintDraws(dir, 58, {"--secure=" + QString::number(l.secure)}, value), fits);
                const ToolRun run = Render(dir,
                                           "% Symbology: QR Code\n% Error Correction: " + QByteArray(l.level) +
                                               "\n% Value: " + value.toBase64() + "\n",
                                           "png");
                if (fits) {
                    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
                    EXPECT_EQ(TestSupport::DecodeOne(QImage(dir.filePath("out.png"))).text, QString::fromLatin1(value));
                    continue;
                }
                ExpectRefused(dir, run, "png",
                              {QStringLiteral("the QR Code encoder refuses \"Value\": a QR Code holds at most %1 %2 at "
                                              "level %3; the value has %4")
                                   .arg(l.text[u], units[u].unit, l.level, QLocale(QLocale::English).toString(count))});
            }
        }
    }

    // DataBar Expanded: element strings beyond the symbol's characters.
    const QByteArray thirty(30, 'A');
    for (const QByteArray& last : {QByteArray(3, 'A'), QByteArray(12, 'A')}) {
        const bool fits = last.size() == 3;
        SCOPED_TRACE(last.size());
        QTemporaryDir dir;
        EXPECT_EQ(ZintDraws(dir, 31, {"--gs1"}, "[90]" + thirty + "[91]" + last), fits);
        const ToolRun run =
            Render(dir, "% Symbology: DataBar Expanded\n" + Elements({{"90", thirty}, {"91", last}}), "eps");
        if (fits) {
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        } else {
            ExpectRefused(dir, run, "eps",
                          {"the DataBar Expanded encoder refuses \"Element Data Field\": Input is too long: the "
                           "symbol carries at most 74 digits or 41 letters"});
        }
    }
}

// A symbol that draws nothing is refused in every format, also when margins,
// a border, a text object, colour bars or trim marks would surround it; the
// same artwork around a symbol that draws is written and reads back.
TEST(RenderToolRefusal, NothingToDrawIsRefusedWhateverSurroundsIt)
{
    const struct {
        const char* symbology;
        const char* value;
    } symbols[] = {
        {"EAN-13", "12"},
        {"UPC-A", "1"},
        {"DataBar Omnidirectional", "X"},
        {"ITF-14", "ABC"},
    };
    const QByteArray artwork[] = {
        "% Margins: Yes\n% Margin Left: 5 mm\n% Margin Top: 5 mm\n",
        "% Border: Yes\n% Border Weight: 1 mm\n",
        "% Text Object Text: Lot 7\n",
        "% CMYK Color Bars: Yes\n",
        "% Trim Marks: Yes\n",
    };
    const char* const formats[] = {"eps", "png", "tiff", "bmp", "pdf"};
    int n = 0;
    for (const auto& s : symbols) {
        for (const QByteArray& around : artwork) {
            // Every artwork in EPS, and each once more in another format.
            for (const char* format : {formats[0], formats[1 + n++ % 4]}) {
                SCOPED_TRACE(std::string(s.symbology) + " in " + format + " with " + around.toStdString());
                QTemporaryDir dir;
                const ToolRun run = Render(dir,
                                           "% Symbology: " + QByteArray(s.symbology) + "\n% Value: " + s.value +
                                               "\n% Output DPI: 300\n" + around,
                                           format);
                // A value of digits is refused for its count of them.
                const QString value = QString::fromLatin1(s.value);
                const bool digits = value.front().isDigit();
                const QString expected =
                    digits ? QStringLiteral("the %1 encoder refuses \"Value\": \"%2\" has %3 digit%4")
                                 .arg(s.symbology, value)
                                 .arg(value.size())
                                 .arg(value.size() == 1 ? "" : "s")
                           : QStringLiteral("\"Value\": the %1 encoder does not take \"%2\"").arg(s.symbology, value);
                ExpectRefused(dir, run, format, {expected});
            }
        }
    }
    for (const QByteArray& around : artwork) {
        SCOPED_TRACE(around.toStdString());
        QTemporaryDir dir;
        const ToolRun run =
            Render(dir, "% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n" + around, "png");
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text,
                  "5901234123457");
    }
}

// A colour text the colour would read otherwise than written (a CMYK component
// that is no number reads as 0 and one beyond 0 to 1 as 0 or 1, an RGB text
// reads the hexadecimal digits it finds in pairs, a text of no colour's shape
// leaves the colour as it was) is refused by its key and its text; the
// colours' own forms are drawn.
TEST(RenderToolRefusal, AColourThatWouldReadOtherwiseThanWrittenIsRefused)
{
    const QByteArray ean13 = "% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";
    const struct {
        const char* lines;
        const char* key;
        const char* text = nullptr; // the text as the refusal quotes it
    } refused[] = {
        {"% Foreground: nan nan nan nan\n", "Foreground", "\"nan nan nan nan\""},
        {"% Foreground: 0 0 0 NaN\n", "Foreground", "\"0 0 0 NaN\""},
        {"% Background: 0 0 0 inf\n", "Background", "\"0 0 0 inf\""},
        {"% Foreground: -1 0 0 0\n", "Foreground", "\"-1 0 0 0\""},
        {"% Foreground: 0 0 0 2\n", "Foreground", "\"0 0 0 2\""},
        {"% Foreground: 0 0 0 1 1.5\n", "Foreground", "\"0 0 0 1 1.5\""},
        {"% Foreground: #12345\n", "Foreground", "\"#12345\""},
        {"% Foreground: #1234567\n", "Foreground", "\"#1234567\""},
        {"% Foreground: #00\n", "Foreground", "\"#00\""},
        {"% Border: Yes\n% Border Color: #00000G\n", "Border Color", "\"#00000G\""},
        {"% Color: CMYK\n% Foreground: .000 .000 .000 |.000\n", "Foreground"},
        {"% Foreground:   12  \n", "Foreground"},
        {"% Foreground: x 0 0 1\n", "Foreground"},
        {"% Foreground: 0 0 0 1 \n", "Foreground"},
        {"% Background: 0 0 0\n", "Background"},
        {"% Foreground:\n", "Foreground"},
        {"% Border: Yes\n% Border Color: 0 0 0 1,0\n", "Border Color"},
        {"% Text Object Text: Lot 7\n% Text Object Color: 0 0 0 1 1 1\n", "Text Object Color"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.lines);
        for (const char* format : {"eps", "png"}) {
            QTemporaryDir dir;
            const ToolRun run = Render(dir, ean13 + c.lines, format);
            ExpectRefused(dir, run, format,
                          {QStringLiteral("the EAN-13 encoder refuses \"%1\": ").arg(QLatin1String(c.key)) +
                               (c.text ? QLatin1String(c.text) + QLatin1Char(' ') : QString()),
                           "is not a colour"});
        }
    }
    // Black as each form writes it: CMYK with and without an opacity, RGB with and without one, and grey.
    for (const char* black :
         {".000 .000 .000 1.000", "0 0 0 1 1", "#000000", "#000000ff", "00", "00 FF", "0 -0 0 1e0"}) {
        SCOPED_TRACE(black);
        QTemporaryDir dir;
        const ToolRun run =
            Render(dir, ean13 + "% Foreground: " + black + "\n% Border: Yes\n% Border Color: " + black + "\n", "png");
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text,
                  "5901234123457");
    }
}

// A symbol without data is refused, as the zint command refuses it, and so is
// an element string its encoder would drop; with data each is drawn.
TEST(RenderToolRefusal, ASymbolWithoutDataIsRefused)
{
    const struct {
        QByteArray settings;
        int zint; // the zint command's symbology number, for a symbol without data
        const char* format;
        const char* refusal; // a fragment of the one line
    } cases[] = {
        {"% Symbology: Codabar\n", 18, "png", "the Codabar encoder refuses \"Value\": the symbol has no value to draw"},
        {"% Symbology: Code 39\n", 8, "eps", "the Code 39 encoder refuses \"Value\": the symbol has no value to draw"},
        {"% Symbology: Code 93\n", 25, "tiff",
         "the Code 93 encoder refuses \"Value\": the symbol has no value to draw"},
        {"% Symbology: Code 128\n", 20, "bmp",
         "the Code 128 encoder refuses \"Value\": the symbol has no value to draw"},
        {"% Symbology: DataBar Expanded\n", 31, "png",
         "the DataBar Expanded encoder refuses \"Element Application Identifier\": Input is too short"},
        {"% Symbology: DataBar Expanded Stacked\n", 81, "eps",
         "the DataBar Expanded Stacked encoder refuses \"Element Application Identifier\": Input is too short"},
        {"% Symbology: Codabar\n% Value: AB\n", 0, "eps",
         "the Codabar encoder refuses \"Value\": the symbol has no data between its start and stop characters"},
        {"% Symbology: Code 39\n% Value: \xE9\n% Border: Yes\n", 0, "pdf",
         "the Code 39 encoder refuses \"Value\": \"\u00E9\" holds no character the symbol carries"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"21", "\xE9"}}), 0, "png",
         "the DataBar Expanded encoder refuses \"Element Data Field\": (21) data holds \"\u00E9\", a character "
         "outside the AI's character set"},
        {"% Symbology: DataBar Expanded\n" + Elements({{"01", ""}}), 0, "eps",
         "the DataBar Expanded encoder refuses \"Element Data Field\": (01) has no data"},
        {"% Symbology: DataBar Expanded Stacked\n" + Elements({{"01", "09501101530003"}, {"21", ""}}), 0, "eps",
         "the DataBar Expanded Stacked encoder refuses \"Element Data Field\": (21) has no data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        QTemporaryDir dir;
        if (c.zint) {
            EXPECT_FALSE(ZintDraws(dir, c.zint, {}, "")) << "the zint command refuses no data";
        }
        const ToolRun run = Render(dir, c.settings + "% Output DPI: 300\n", c.format);
        ExpectRefused(dir, run, c.format, {QString::fromUtf8(c.refusal)});
    }
    // With data each is drawn and reads back.
    const struct {
        const char* symbology;
        const char* value;
        const char* format;
    } drawn[] = {{"Code 39", "ABC", "Code39"}, {"Code 93", "ABC", "Code93"}, {"Code 128", "ABC", "Code128"}};
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.symbology);
        QTemporaryDir dir;
        const ToolRun run = Render(
            dir, "% Symbology: " + QByteArray(d.symbology) + "\n% Value: " + d.value + "\n% Output DPI: 300\n", "png");
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const TestSupport::Decoded read =
            TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20));
        EXPECT_EQ(read.format, d.format);
        EXPECT_EQ(read.text, d.value);
    }
}

// A Code 128 value is drawn whole or refused: the code set in force when the
// symbol is drawn, whichever entry comes first, must carry every character,
// and so must one given before the value, which keeps only what it carries.
TEST(RenderToolRefusal, ACode128ValueItsCodeSetCannotCarryIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        QByteArray settings;
        const char* takes; // what the refusal says the set takes; null when drawn
        const char* read;  // what zxing-cpp reads, when drawn
    } cases[] = {
        {"% Value: Code128\n% Code Set: C\n", "Code Set C takes digits only, an even number of them", nullptr},
        {"% Code Set: C\n% Value: Code128\n", "Code Set C takes digits only, an even number of them", nullptr},
        {"% Code Set: C\n% Value: 12345\n", "Code Set C takes digits only, an even number of them", nullptr},
        {"% Value: Code128\n% Code Set: A\n", "Code Set A takes capital letters, digits, punctuation", nullptr},
        {"% Code Set: Auto\n% Value: Stra\xDF"
         "e\n",
         "Code Set Auto takes ASCII characters only", nullptr},
        {"% Code Set: B\n% Value: Code128\n", nullptr, "Code128"},
        {"% Value: CODE128\n% Code Set: A\n", nullptr, "CODE128"},
        {"% Value: 123456\n% Code Set: C\n", nullptr, "123456"},
        {"% Value: Code128\n", nullptr, "Code128"},
        {"% Code Set: A\n% Value: aBc\n% Code Set: B\n", "\"aBc\" comes after a code set that keeps only \"B\" of it",
         nullptr},
        {"% Code Set: A\n% Value: abc\n% Code Set: Auto\n", "\"abc\" comes after a code set that keeps none of it",
         nullptr},
        {"% Code Set: C\n% Value: 12ab34\n% Code Set: Auto\n",
         "\"12ab34\" comes after a code set that keeps only \"1234\" of it", nullptr},
        {"% Code Set: C\n% Value: 123\n% Code Set: B\n", "\"123\" comes after a code set that keeps only \"12\" of it",
         nullptr},
        {"% Code Set: A\n% Value: ABC\n% Code Set: B\n", nullptr, "ABC"},
        {"% Code Set: C\n% Value: 1234\n% Code Set: Auto\n", nullptr, "1234"},
        {"% Value: 123\n% Code Set: C\n% Code Set: B\n", nullptr, "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        for (const char* format : {"png", "eps"}) {
            QTemporaryDir dir;
            const ToolRun run = Render(dir, "% Symbology: Code 128\n% Output DPI: 300\n" + c.settings, format);
            if (c.takes) {
                ExpectRefused(
                    dir, run, format,
                    {QStringLiteral("the Code 128 encoder refuses \"Value\": ") + QString::fromLatin1(c.takes)});
                continue;
            }
            ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
            const QString out = dir.filePath(QStringLiteral("out.") + format);
            const QImage picture = QString(format) == "eps" ? TestSupport::GhostscriptPicture(out, 300) : QImage(out);
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, QString::fromLatin1(c.read));
        }
    }
}

// GS1 refusals name the element's AI and what is wrong with it; the coupons'
// GS1-128 part takes the AIs of a coupon only, each with data.
TEST(RenderToolRefusal, ElementRefusalsNameTheAIAndTheFault)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const struct {
        const char* symbology;
        QByteArray lines;
        const char* key;
        const char* reason;
    } cases[] = {
        {"GS1-128", Elements({{"21", "X(Y"}}), "Element Data Field",
         "(21) data holds \"(\", which opens the next element in the element-string text"},
        {"Data Matrix", Elements({{"21", "X(Y"}}), "Element Data Field", "(21) data holds \"(\", which opens"},
        {"GS1-128", Elements({{"21", "\xE9"}}), "Element Data Field",
         "(21) data holds \"\u00E9\", a character outside the AI's character set"},
        {"Data Matrix", Elements({{"21", "A\xE9"}}), "Element Data Field",
         "(21) data holds \"\u00E9\", a character outside the AI's character set"},
        {"Data Matrix", Elements({{"01", ""}}), "Element Data Field", "(01) has no data"},
        {"GS1-128", Elements({{"01", "09501101530003"}, {"10", ""}}), "Element Data Field", "(10) has no data"},
        {"GS1-128", Elements({{"", "ABC"}}), "Element Application Identifier",
         "an element has no application identifier"},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"9999", "123"}}), "Element Application Identifier",
         "(9999) is no AI of the coupon: it takes 8100, 8101, 8102, 8110 and 21"},
        {"EAN-13 Plus GS1-128", "% Value: 590123412345\n" + Elements({{"01", "09501101530003"}}),
         "Element Application Identifier", "(01) is no AI of the coupon"},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"", "123456"}}), "Element Application Identifier",
         "an element has no application identifier"},
        {"EAN-13 Plus GS1-128", "% Value: 590123412345\n" + Elements({{"8110", ""}}), "Element Data Field",
         "(8110) has no data"},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"8100", "712345"}, {"21", ""}}),
         "Element Data Field", "(21) has no data"},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{" 8100", "712345"}}),
         "Element Application Identifier", "\" 8100\" is no AI of the coupon: it takes 8100, 8101, 8102, 8110 and 21"},
        {"GS1-128", Elements({{"01 ", "09501101530003"}}), "Element Application Identifier", "\"01 \" "},
        {"GS1-128", Elements({{"8110", "x"}}), "Element Data Field", "(8110) Data field is not in the required format"},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"8110", "x"}}), "Element Data Field",
         "(8110) Data field is not in the required format"},
        {"GS1-128", Elements({{"8110", "106141416543213500110000310123196000"}}), nullptr, nullptr},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"8100", "712345"}}), nullptr, nullptr},
        {"EAN-13 Plus GS1-128", "% Value: 590123412345\n" + Elements({{"8101", "1234567890"}, {"21", "12345678"}}),
         nullptr, nullptr},
        {"UPC-A Plus GS1-128", "% Value: 03600029145\n" + Elements({{"8102", "00"}}), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " " + c.lines.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir, "% Symbology: " + QByteArray(c.symbology) + "\n" + c.lines, "eps");
        if (c.key) {
            ExpectRefused(dir, run, "eps",
                          {QStringLiteral("the %1 encoder refuses \"%2\": ").arg(c.symbology, c.key) +
                           QString::fromUtf8(c.reason)});
            EXPECT_FALSE(run.error.contains("Unknown validation error")) << run.error.toStdString();
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_FALSE(TestSupport::GhostscriptPicture(dir.filePath("out.eps"), 200).isNull());
    }
}

// A value its encoder would draw without some of its characters is refused,
// naming them: Code 39 and Code 93 carry ASCII (Code 39 in its Full ASCII
// form), Codabar its data characters between a start and a stop character A
// to D. The values they carry are drawn whole and read back.
TEST(RenderToolRefusal, AValueWithCharactersItsSymbolDoesNotCarryIsRefused)
{
    const struct {
        const char* symbology;
        QByteArray value;
        const char* refusal; // what follows "the <symbology> encoder refuses "Value": "; null when drawn
        const char* read;    // what zxing-cpp reads, when drawn
    } cases[] = {
        {"Code 39",
         "AB\xE9"
         "C",
         "Code 39 does not carry \"\u00E9\": it takes ASCII characters only (codes 0 to 127)", nullptr},
        {"Code 39",
         "\xC0"
         "B\xE9\xC0",
         "Code 39 does not carry \"\u00C0\", \"\u00E9\":", nullptr},
        {"Code 39", "ABC", nullptr, "ABC"},
        {"Code 39", "Ab+c!", nullptr, "Ab+c!"},
        {"Code 93", "AB\xE9", "Code 93 does not carry \"\u00E9\": it takes ASCII characters only", nullptr},
        {"Code 93", "AB", nullptr, "AB"},
        {"Code 93", "Ab~", nullptr, "Ab~"},
        {"Codabar", "A12X3B",
         "Codabar does not carry \"X\" between its start and stop characters: it takes digits and - $ : / . + there",
         nullptr},
        {"Codabar", "A1B2C", "Codabar does not carry \"B\" between its start and stop characters", nullptr},
        {"Codabar", "X123B", "\"X\" is no start character: a Codabar value begins and ends with A, B, C or D", nullptr},
        {"Codabar", "A123", "\"3\" is no stop character: a Codabar value begins and ends with A, B, C or D", nullptr},
        {"Codabar",
         "A\xE9"
         "B",
         "Codabar does not carry \"\u00E9\" between its start and stop characters", nullptr},
        {"Codabar", "X1", "\"X\" is no start character", nullptr},
        // A U+FEFF written as its escape is a character of the value like any
        // other, named by its code point since a message would not show it.
        {"Codabar", "A1&#65279;2B", "Codabar does not carry U+FEFF between its start and stop characters", nullptr},
        {"Code 39", "AB&#65279;C", "Code 39 does not carry U+FEFF", nullptr},
        {"Codabar", "a12-3d", nullptr, "A12-3D"},
        {"Codabar", "A12-3B", nullptr, "A12-3B"},
        {"Codabar", "C$:/.+40D", nullptr, "C$:/.+40D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " " + c.value.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(
            dir, "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value + "\n% Output DPI: 300\n", "png");
        if (c.refusal) {
            ExpectRefused(
                dir, run, "png",
                {QStringLiteral("the %1 encoder refuses \"Value\": ").arg(c.symbology) + QString::fromUtf8(c.refusal)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        TestSupport::DecodeOptions options;
        options.code39Extended = true;
        options.codabarStartStop = true;
        EXPECT_EQ(TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20), options).text,
                  QString::fromLatin1(c.read));
    }
}

// The values kept in Base64 (QR Code, Data Matrix, PDF417 and the generator
// over zint) are taken only as the encoders write them: the UTF-8 bytes in
// standard Base64 with its padding, on one line. Base64 of that shape draws
// its bytes.
TEST(RenderToolRefusal, AValueThatIsNotBase64AsTheEncodersWriteItIsRefused)
{
    const QByteArray generatorQR = "% Library: Barcode Generator\n% Symbology ID: 58\n";
    const struct {
        QByteArray symbology; // its settings lines
        const char* name;     // the encoder a refusal names
        QByteArray value;
        const char* refusal; // a fragment of the refusal; null when drawn
        const char* read;    // what zxing-cpp reads, when drawn
    } cases[] = {
        {"% Symbology: QR Code\n", "QR Code", "123", "\"123\" is not Base64 as the encoder writes it", nullptr},
        {"% Symbology: QR Code\n", "QR Code", "hello world", "\"hello world\" is not Base64", nullptr},
        {"% Symbology: QR Code\n", "QR Code", "VGVzc2FseQ", "\"VGVzc2FseQ\" is not Base64", nullptr},
        {"% Symbology: QR Code\n", "QR Code", "/w==", "\"/w==\" is Base64 of bytes that are not UTF-8 text", nullptr},
        {"% Symbology: QR Code\n", "QR Code", "QQBC", "\"QQBC\" holds a NUL byte, where a QR Code's value ends",
         nullptr},
        {"% Symbology: QR Code\n", "QR Code", "VGVzc2FseQ==", nullptr, "Tessaly"},
        // A byte order mark is a character of the value; bytes that are not UTF-8 after it are not.
        {"% Symbology: QR Code\n", "QR Code", "77u/VGVzc2FseQ==", nullptr, "\uFEFFTessaly"},
        {"% Symbology: QR Code\n", "QR Code", "77u//w==", "\"77u//w==\" is Base64 of bytes that are not UTF-8 text",
         nullptr},
        {"% Symbology: Data Matrix\n", "Data Matrix", "Qe+7v0I=", nullptr, "A\uFEFFB"},
        {"% Symbology: Data Matrix\n", "Data Matrix", "QUJ=", "\"QUJ=\" is not Base64", nullptr},
        {"% Symbology: Data Matrix\n", "Data Matrix", "w6kgMTI=", nullptr, "\u00E9 12"},
        {"% Symbology: PDF417\n", "PDF417", "QU JD", "\"QU JD\" is not Base64", nullptr},
        {"% Symbology: PDF417\n", "PDF417", "QUJD", nullptr, "ABC"},
        {generatorQR, "Barcode Generator", "SGk=\t", "is not Base64", nullptr},
        {generatorQR, "Barcode Generator", "SGk=", nullptr, "Hi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbology.toStdString() + c.value.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir, c.symbology + "% Value: " + c.value + "\n% Output DPI: 300\n", "png");
        if (c.refusal) {
            ExpectRefused(
                dir, run, "png",
                {QStringLiteral("the %1 encoder refuses \"Value\": ").arg(c.name), QString::fromUtf8(c.refusal)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text,
                  QString::fromUtf8(c.read));
    }
}

// Every value the application writes for an encoder that keeps it in Base64
// is drawn as its UTF-8 bytes, as zxing-cpp reads them before a character
// set does (which drops a byte order mark): the settings are those a save
// writes.
TEST(RenderToolRefusal, EveryValueTheApplicationWritesInBase64IsDrawnAsItsText)
{
    const QString bom = QString(QChar(0xFEFF));
    const QString values[] = {
        bom + QStringLiteral("Tessaly"),
        bom,
        bom + bom + QStringLiteral("A"),
        QStringLiteral("A") + bom + QStringLiteral("B"),
        QStringLiteral("\U0001F600 \u00E9 \u20AC"),
        QStringLiteral("line\nends\r\nkept"),
    };
    const struct {
        const char* name;
        std::shared_ptr<BarcodeBase> (*make)(const QString&);
    } encoders[] = {
        {"QR Code", Made<ZephralQRCode>},
        {"Data Matrix", Made<ZephralDataMatrix>},
        {"PDF417", Made<ZephralPDF417>},
    };
    for (const auto& encoder : encoders) {
        for (const QString& value : values) {
            SCOPED_TRACE(std::string(encoder.name) + ", " + value.toUtf8().toHex(' ').toStdString());
            QTemporaryDir dir;
            ArtisticLayer layer(encoder.make(value));
            layer.GetBase()->SetDPI(300);
            const QByteArray settings = layer.Settings()->ToString();
            ASSERT_TRUE(settings.startsWith("%SETTINGS\n"));
            const ToolRun run = Render(dir, settings.mid(10), "png");
            ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
            const auto read = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20));
            EXPECT_EQ(read.bytes.toHex(' ').toStdString(), value.toUtf8().toHex(' ').toStdString());
        }
    }
}

// A coupon with its UPC-A or EAN-13 value and no element string would draw an
// empty GS1-128 part: it is refused, naming the element that is missing.
TEST(RenderToolRefusal, ACouponWithoutElementStringsIsRefused)
{
    const struct {
        const char* symbology;
        const char* value;
        const char* upc; // what zxing-cpp reads of the UPC-A or EAN-13 part
    } coupons[] = {{"UPC-A Plus GS1-128", "03600029145", "036000291452"},
                   {"EAN-13 Plus GS1-128", "590123412345", "5901234123457"}};
    for (const auto& c : coupons) {
        SCOPED_TRACE(c.symbology);
        const QByteArray lines = "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value +
                                 "\n% Output DPI: 300\n% Human Readable: No\n";
        for (const char* format : {"eps", "png"}) {
            QTemporaryDir dir;
            ExpectRefused(dir, Render(dir, lines, format), format,
                          {QStringLiteral("the %1 encoder refuses \"Element Application Identifier\": the coupon's "
                                          "GS1-128 part has no element string")
                               .arg(c.symbology)});
        }
        // With an element the coupon draws: its UPC-A or EAN-13 part on the left, its GS1-128 part on the right.
        QTemporaryDir dir;
        const ToolRun run = Render(dir, lines + Elements({{"8100", "712345"}}), "png");
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const auto [upc, gs1] = CouponParts(QImage(dir.filePath("out.png")));
        EXPECT_EQ(upc.text, c.upc);
        EXPECT_EQ(gs1.format, "Code128");
        EXPECT_EQ(gs1.text, "8100712345");
    }
}

// The coupon codes 8100, 8101 and 8102 take a fixed number of digits (6, 10
// and 2, GS1's N6, N10 and N2: the zint command no longer knows these AIs);
// the North American coupon code 8110 and the serial number 21 are validated
// as GS1-128's are (GS1's syntax dictionary: 8110 X..70 with the couponcode
// check, 21 X..20). Other data is refused naming the AI and the fault, and
// the codes of their shape are drawn and read back.
TEST(RenderToolRefusal, ACouponCodeOfOtherDataThanItsDigitsIsRefused)
{
    // GS1's coupon code: a company prefix after its length digit (0 to 6 for 6
    // to 12 digits), a 6-digit offer code, the save value after its length
    // digit (1 to 5), the first purchase requirement (its value after its
    // length digit, its code, a 3-digit family code), then optional fields each
    // after its number in rising order: 3 an expiration date, 4 a start date
    // no later than it (YYMMDD), 5 a serial number after its length digit (6
    // to 15 digits), ..., 9 four digits of miscellaneous flags.
    const char* const couponCode =
        "(8110) Data field is not in the required format: COUPON CODE, 1\u201370 characters. Failed check: North "
        "American coupon code (couponcode).";
    const struct {
        const char* symbology;
        const char* value;
        QByteArray ai, data;
        const char* reason; // null when drawn
    } cases[] = {
        {"UPC-A Plus GS1-128", "03600029145", "8100", "ABCDEF", "(8100) takes 6 digits: \"ABCDEF\""},
        {"UPC-A Plus GS1-128", "03600029145", "8100", "71234", "(8100) takes 6 digits: \"71234\""},
        {"EAN-13 Plus GS1-128", "590123412345", "8100", "A B", "(8100) takes 6 digits: \"A B\""},
        {"EAN-13 Plus GS1-128", "590123412345", "8101", "123456789X", "(8101) takes 10 digits: \"123456789X\""},
        {"UPC-A Plus GS1-128", "03600029145", "8102", "0", "(8102) takes 2 digits: \"0\""},
        {"UPC-A Plus GS1-128", "03600029145", "8100", "712345", nullptr},
        {"EAN-13 Plus GS1-128", "590123412345", "8101", "1234567890", nullptr},
        {"UPC-A Plus GS1-128", "03600029145", "8102", "01", nullptr},
        // Not digits; cut short in the company prefix; a length digit of 7; a
        // 13th month; a start after the expiration; a digit left over.
        {"UPC-A Plus GS1-128", "03600029145", "8110", "x", couponCode},
        {"EAN-13 Plus GS1-128", "590123412345", "8110", "0123", couponCode},
        {"UPC-A Plus GS1-128", "03600029145", "8110", "706141416543213500110000310123196000", couponCode},
        {"EAN-13 Plus GS1-128", "590123412345", "8110", "106141416543213500110000310133196000", couponCode},
        {"UPC-A Plus GS1-128", "03600029145", "8110", "10614141654321350011000031012314110101", couponCode},
        {"EAN-13 Plus GS1-128", "590123412345", "8110", "1061414165432135001100003101231960001", couponCode},
        // GS1's example, and a code with a start date on its expiration.
        {"UPC-A Plus GS1-128", "03600029145", "8110", "106141416543213500110000310123196000", nullptr},
        {"EAN-13 Plus GS1-128", "590123412345", "8110", "10614141654321350011000031012314101231", nullptr},
        {"EAN-13 Plus GS1-128", "590123412345", "21", "A#B",
         "(21) Data field is not in the required format: SERIAL, 1\u201320 characters."},
        {"EAN-13 Plus GS1-128", "590123412345", "21", "12345678", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " (" + c.ai.toStdString() + ")" + c.data.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir,
                                   "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value +
                                       "\n% Output DPI: 300\n% Human Readable: No\n" + Elements({{c.ai, c.data}}),
                                   "png");
        if (c.reason) {
            ExpectRefused(dir, run, "png",
                          {QStringLiteral("the %1 encoder refuses \"Element Data Field\": %2")
                               .arg(c.symbology, QString::fromUtf8(c.reason))});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(CouponParts(QImage(dir.filePath("out.png"))).second.text, QString::fromLatin1(c.ai + c.data));
    }
}

// A DataBar Expanded Stacked row height, the one length no encoder bounds, is
// drawn up to a symbol of 14,400 points (200 inches, the largest page of
// PDF 1.x) and refused past it.
TEST(RenderToolRefusal, ARowHeightPastTheLargestPageIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    // One row (of up to 20 segments) at the X-dimension of 0.254 mm: 19,000 X
    // are 4,826 mm, 21,000 X 5,334 mm, where 200 inches are 5,080 mm.
    static_assert(19000 * 0.254 < 200 * 25.4 && 21000 * 0.254 > 200 * 25.4, "the fixture's heights about the page");
    const QByteArray stacked = "% Symbology: DataBar Expanded Stacked\n% Human Readable: No\n% Segments Per Row: 20\n" +
                               Elements({{"01", "09501101530003"}, {"10", "ABC"}});
    const struct {
        const char* height;
        const char* format;
        bool drawn;
    } cases[] = {
        {"21000X", "eps", false},      {"21000.00000000X", "pdf", false}, {"1000000000X", "eps", false},
        {"1000000000X", "pdf", false}, {"1000000000X", "png", false},     {"99999999999999999999X", "eps", false},
        {"19000X", "eps", true},       {"19000.00000000X", "pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " " + c.format);
        QTemporaryDir dir;
        const ToolRun run = Render(dir, stacked + "% Row Height: " + c.height + "\n", c.format);
        if (!c.drawn) {
            ExpectRefused(dir, run, c.format,
                          {QStringLiteral("the DataBar Expanded Stacked encoder refuses \"Row Height\": %1 makes the "
                                          "symbol taller than 14,400 points (200 inches)")
                               .arg(c.height)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        constexpr int dpi = 200;
        const QImage page = TestSupport::GhostscriptPicture(dir.filePath(QStringLiteral("out.") + c.format), dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(page.height(), 19000 * 0.254 / 25.4 * dpi, 2);
        const QImage band = page.copy(0, page.height() / 2 - 100, page.width(), 200);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(band, 20)).text, "(01)09501101530003(10)ABC");
    }
}

// A negative resolution, which the encoder passes over for the one it had, is
// refused in every format, and 0, of which no picture can be made, for a
// picture; a positive one draws.
TEST(RenderToolRefusal, ANegativeResolutionIsRefused)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QByteArray ean13 = "% Symbology: EAN-13\n% Value: 5901234123457\n";
    const struct {
        const char* dpi;
        const char* format;
        const char* refusal; // null when drawn
    } cases[] = {
        {"-300", "png", "\"Output DPI\": \"-300\" is negative: a resolution is a positive number of dots per inch"},
        {"-300", "eps", "\"Output DPI\": \"-300\" is negative"},
        {"-1 dpi", "tiff", "\"Output DPI\": \"-1 dpi\" is not a whole number as settings files write it"},
        {"0", "png", "\"Output DPI\" must be a positive number for a png picture"},
        {"300", "png", nullptr},
        {"1", "eps", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dpi) + " " + c.format);
        QTemporaryDir dir;
        const ToolRun run = Render(dir, ean13 + "% Output DPI: 300\n% Output DPI: " + c.dpi + "\n", c.format);
        if (c.refusal) {
            ExpectRefused(dir, run, c.format, {QString::fromLatin1(c.refusal)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const QString out = dir.filePath(QStringLiteral("out.") + c.format);
        const QImage picture = QString(c.format) == "eps" ? TestSupport::GhostscriptPicture(out, 300) : QImage(out);
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, "5901234123457");
    }
}

// The generic generator draws what its settings ask or nothing: a symbology
// number it does not have (which would draw Code 128, or zint's symbology of
// that number, which it does not name: rMQR is 145), a value its zint
// symbology would draw otherwise than written (letters in capitals, a "+" or
// a leading zero left out, a number system or a check digit replaced, UTF-8
// bytes taken as characters of their own) and an option zint replaced by its
// own (its warning) are refused; their neighbours draw and read back.
TEST(RenderToolRefusal, AGeneratorSymbolOtherThanItsSettingsAskIsRefused)
{
    const struct {
        QByteArray lines; // besides the library, the symbology number and the value
        int symbology;
        QByteArray value; // as zint takes it
        const char* key;  // the entry a refusal names; null when drawn
        const char* reason;
        const char* read; // what zxing-cpp reads, when drawn
    } cases[] = {
        {"", 8, "hello", "Value", "Code 39 draws \"hello\" as \"HELLO\": it takes capital letters", nullptr},
        {"", 8, "HELLO", nullptr, nullptr, "HELLO"},
        {"", 999, "hello", "Symbology ID", "\"999\" is no symbology of the generator: it would draw Code 128", nullptr},
        {"", 0, "hello", "Symbology ID", "\"0\" is no symbology of the generator", nullptr},
        {"", -1, "hello", "Symbology ID", "\"-1\" is no symbology of the generator", nullptr},
        // The first number past those the linked zint knows (rMQR, 145, and BC412, 146, are its last).
        {"", 147, "hello", "Symbology ID", "\"147\" is no symbology of the generator: it would draw Code 128", nullptr},
        {"", 20, "hello", nullptr, nullptr, "hello"},
        {"", 18, "a123b", "Value", "Codabar draws \"a123b\" as \"A123B\"", nullptr},
        {"", 18, "A123B", nullptr, nullptr, "A123B"},
        {"", 50, "ab12", "Value", "LOGMARS draws \"ab12\" as \"AB12\"", nullptr},
        {"", 50, "AB12", nullptr, nullptr, "AB12"},
        {"", 69, "080442957x", "Value", "ISBN draws \"080442957x\" as \"080442957X\"", nullptr},
        {"", 69, "080442957X", nullptr, nullptr, "9780804429573"},
        {"", 37, "2123456", "Value", "UPC-E draws \"2123456\" with the number system 0: it takes 0 or 1 first",
         nullptr},
        {"", 37, "0123456", nullptr, nullptr, "01234565"},
        {"", 13, "590123412345+", "Value", "EAN-13 leaves out the \"+\" at the end of \"590123412345+\"", nullptr},
        {"", 13, "590123412345", nullptr, nullptr, "5901234123457"},
        {"", 31, "[01]09501101530004[10]ABC", "Value",
         "GS1 DataBar Expanded draws (01) 09501101530004 with its check digit 3", nullptr},
        {"", 31, "[01]09501101530003[10]ABC", nullptr, nullptr, "(01)09501101530003(10)ABC"},
        {"", 20, "\u00E9t\u00E9", "Value", "in Input Mode 0 zint takes the UTF-8 bytes of \"\u00E9\"", nullptr},
        {"% Input Mode: 1\n", 20, "\u00E9t\u00E9", nullptr, nullptr, "\u00E9t\u00E9"},
        {"% Option 1: 9\n", 92, "HELLO", "Option 1",
         "zint replaced an option by its own (Warning 503: Invalid error correction level - using default instead)",
         nullptr},
        {"% Option 1: 2\n", 92, "HELLO", nullptr, nullptr, "HELLO"},
        {"% Option 1: 9\n", 55, "HELLO", "Option 1", "(Warning 460: Security value out of range)", nullptr},
        {"% Option 1: 5\n", 55, "HELLO", nullptr, nullptr, "HELLO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.symbology) + " " + c.lines.toStdString() + c.value.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir,
                                   "% Library: Barcode Generator\n% Symbology ID: " + QByteArray::number(c.symbology) +
                                       "\n" + c.lines + "% Value: " + c.value.toBase64() + "\n% Output DPI: 300\n",
                                   "png");
        if (c.key) {
            ExpectRefused(dir, run, "png",
                          {QStringLiteral("the Barcode Generator encoder refuses \"%1\": ").arg(c.key),
                           QString::fromUtf8(c.reason)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        TestSupport::DecodeOptions options;
        options.codabarStartStop = true;
        EXPECT_EQ(TestSupport::DecodeOneWith(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20), options).text,
                  QString::fromUtf8(c.read));
    }
}

// A bar width adjustment is taken as the editor gives it: a whole number of
// dots as settings files write it, from -n to n for n = ceiling(dpi x X /
// 25.4) - 1 (a Code 128 of 0.254 mm: 2 at 300 dpi, 5 at 600). Others would
// draw bars that fill their spaces or vanish; those within draw each bar that
// many dots wider (each space narrower), and the smaller ones read back.
TEST(RenderToolRefusal, AWidthAdjustmentTheEditorWouldNotGiveIsRefused)
{
    const QString beyond = QStringLiteral(
        "\"Width Adjustment\": \"%1\" is not an adjustment the editor gives at %2 dpi for an X-dimension of 0.254 mm: "
        "it takes -%3 to %3 dots");
    const QString notWhole = QStringLiteral(
        "\"Width Adjustment\": \"%1\" is not a whole number of dots as settings files write it: digits after an "
        "optional minus sign");
    enum Outcome { Beyond, NotWhole, Drawn, Read };
    const struct {
        int dpi;
        const char* adjustment;
        Outcome outcome;
    } cases[] = {
        {300, "3", Beyond},       {300, "-3", Beyond},     {300, "1000000000", Beyond},
        {300, "+5", NotWhole},    {300, "5abc", NotWhole}, {300, "1e9", NotWhole},
        {300, "1e308", NotWhole}, {300, "", NotWhole},     {300, "2", Drawn},
        {300, "-2", Drawn},       {300, "1", Read},        {300, "-1", Read},
        {300, "0", Read},         {600, "6", Beyond},      {600, "5", Drawn},
        {600, "2", Read},         {600, "-2", Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + c.adjustment);
        QTemporaryDir dir;
        const ToolRun run = Render(dir,
                                   "% Symbology: Code 128\n% Value: Hello\n% Human Readable: No\n% Output DPI: " +
                                       QByteArray::number(c.dpi) + "\n% Width Adjustment: " + c.adjustment + "\n",
                                   "png");
        // A module is 3 dots at 300 dpi, 6 at 600.
        const int module = c.dpi / 100;
        const QString adjustment = QString::fromLatin1(c.adjustment);
        if (c.outcome == Beyond || c.outcome == NotWhole) {
            ExpectRefused(dir, run, "png",
                          {"the Code 128 encoder refuses ", c.outcome == NotWhole
                                                                ? notWhole.arg(adjustment)
                                                                : beyond.arg(adjustment).arg(c.dpi).arg(module - 1)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const QImage picture = QImage(dir.filePath("out.png")).convertToFormat(QImage::Format_Grayscale8);
        // Start B begins with a bar of 2 modules, a space of 1, a bar of 1 and a space of 2.
        QString row;
        for (int x = 0; x < picture.width(); ++x) {
            row += qGray(picture.pixel(x, picture.height() / 2)) < 128 ? u'1' : u'0';
        }
        std::vector<int> runs = TestSupport::RunLengths(row.mid(row.indexOf(u'1')));
        runs.resize(4);
        const int dots = adjustment.toInt();
        EXPECT_EQ(runs, (std::vector<int>{2 * module + dots, module - dots, module + dots, 2 * module - dots}));
        if (c.outcome == Read) {
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(picture, 20)).text, "Hello");
        }
    }
}

// The ISMN encoder takes every form its refusal names: 8 digits, or 9 with
// the check digit, after an optional "M", and an ISMN-13 of 12 digits
// beginning with 9790, or 13 with its check digit; each reads back as the
// ISMN-13 with its GS1 check digit.
TEST(RenderToolRefusal, TheISMNEncoderTakesEveryFormItsRefusalNames)
{
    for (const QString& items : {QStringLiteral("26000043"), QStringLiteral("23067223")}) {
        const QString twelve = "9790" + items;
        const QString ismn13 = TestSupport::WithCheck(twelve);
        for (const QString& form :
             {items, items + ismn13.back(), "M" + items, "M" + items + ismn13.back(), twelve, ismn13}) {
            SCOPED_TRACE(form.toStdString());
            QTemporaryDir dir;
            const ToolRun run = Render(dir, "% Symbology: ISMN\n% Value: " + form.toLatin1() + "\n", "png");
            ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text, ismn13);
        }
    }
}

// A value given with a check digit that is not its own is refused, naming
// the digit it should be, where the encoder would draw the computed one in
// its place; the same value with its own check digit, or without it, draws
// and reads back whole. The check digits come from their formulas here.
TEST(RenderToolRefusal, AValueWhoseCheckDigitIsNotItsOwnIsRefused)
{
    // GS1 modulo 10: weights 3 and 1 from the rightmost digit.
    const auto gs1 = [](const QString& digits) {
        int sum = 0;
        for (qsizetype i = 0; i < digits.size(); ++i) {
            sum += (digits[digits.size() - 1 - i].unicode() - '0') * (i % 2 == 0 ? 3 : 1);
        }
        return QString::number((10 - sum % 10) % 10);
    };
    // ISSN modulo 11 (weights 8 to 2, 10 written X): support/ReferenceValues.h.
    using TestSupport::Mod11Check;
    // UPC-E 0 123456 stands for UPC-A 0 12345 00006.
    const QString upce = gs1("01234500006");
    const struct {
        const char* symbology;
        QString value;
        QString should; // the check digit the refusal names; empty when drawn
        QString read;   // what zxing-cpp reads, when drawn
    } cases[] = {
        {"EAN-13", "5901234123458", gs1("590123412345"), {}},
        {"EAN-13", "590123412345X", gs1("590123412345"), {}},
        {"EAN-13", "590123412345" + gs1("590123412345"), {}, "590123412345" + gs1("590123412345")},
        {"EAN-13", "590123412345", {}, "590123412345" + gs1("590123412345")},
        {"EAN-8", "96385070", gs1("9638507"), {}},
        {"EAN-8", "9638507", {}, "9638507" + gs1("9638507")},
        {"UPC-A", "036000291450", gs1("03600029145"), {}},
        {"UPC-A", "036000291452", {}, "03600029145" + gs1("03600029145")},
        {"UPC-A", "03600029145", {}, "03600029145" + gs1("03600029145")},
        {"UPC-E", "01234560", upce, {}},
        {"UPC-E", "0123456" + upce, {}, "0123456" + upce},
        {"ITF-14", "15400141288760", gs1("1540014128876"), {}},
        {"ITF-14", "1540014128876" + gs1("1540014128876"), {}, "1540014128876" + gs1("1540014128876")},
        {"ITF-14", "1540014128876", {}, "1540014128876" + gs1("1540014128876")},
        {"ISBN", "9780306406158", gs1("978030640615"), {}},
        {"ISBN", "978030640615", {}, "978030640615" + gs1("978030640615")},
        // The value is the book's EAN-13, whose check digit is no X.
        {"ISBN", "978080442957x", gs1("978080442957"), {}},
        {"ISBN", "978080442957" + gs1("978080442957"), {}, "978080442957" + gs1("978080442957")},
        {"ISMN", "M123456784", gs1("979012345678"), {}},
        // An ISMN's check digit is its ISMN-13's, never X.
        {"ISMN", "M23067223X", gs1("979023067223"), {}},
        {"ISMN", "M23067223" + gs1("979023067223"), {}, "979023067223" + gs1("979023067223")},
        {"ISMN", "M12345678" + gs1("979012345678"), {}, "979012345678" + gs1("979012345678")},
        {"ISSN", "03178472", Mod11Check("0317847"), {}},
        {"ISSN", "0317847" + Mod11Check("0317847"), {}, "977031784700" + gs1("977031784700")},
        {"DataBar Omnidirectional", "09501101530004", gs1("0950110153000"), {}},
        {"DataBar Omnidirectional", "0950110153000", {}, "0950110153000" + gs1("0950110153000")},
        {"DataBar Stacked", "0950110153000" + gs1("0950110153000"), {}, "0950110153000" + gs1("0950110153000")},
        {"DataBar Stacked", "09501101530001", gs1("0950110153000"), {}},
        // zxing-cpp 1.4 reads no DataBar Limited: the valid value is drawn, unread.
        {"DataBar Limited", "15012345678900", gs1("1501234567890"), {}},
        {"DataBar Limited", "1501234567890" + gs1("1501234567890"), {}, {}},
    };
    ASSERT_EQ(gs1("590123412345"), "7");
    ASSERT_EQ(Mod11Check("0317847"), "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " " + c.value.toStdString());
        QTemporaryDir dir;
        const ToolRun run =
            Render(dir, "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value.toLatin1() + "\n", "png");
        if (!c.should.isEmpty()) {
            const QString last = c.value.back().isDigit() ? c.value.right(1) : "\"" + c.value.right(1) + "\"";
            ExpectRefused(dir, run, "png",
                          {QStringLiteral("the %1 encoder refuses \"Value\": \"%2\" ends in %3, but its check digit "
                                          "should be %4: it takes ")
                               .arg(c.symbology, c.value, last, c.should)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        if (c.read.isEmpty()) {
            EXPECT_FALSE(QImage(dir.filePath("out.png")).isNull());
            continue;
        }
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text, c.read);
    }

    // A coupon's UPC-A or EAN-13 part takes its symbol's value.
    const struct {
        const char* symbology;
        QString value;
        QString should;
        QString read; // of the UPC-A or EAN-13 part
    } coupons[] = {
        {"UPC-A Plus GS1-128", "036000291450", gs1("03600029145"), {}},
        {"UPC-A Plus GS1-128", "03600029145" + gs1("03600029145"), {}, "03600029145" + gs1("03600029145")},
        {"EAN-13 Plus GS1-128", "5901234123458", gs1("590123412345"), {}},
        {"EAN-13 Plus GS1-128", "590123412345", {}, "590123412345" + gs1("590123412345")},
    };
    for (const auto& c : coupons) {
        SCOPED_TRACE(std::string(c.symbology) + " " + c.value.toStdString());
        QTemporaryDir dir;
        const ToolRun run = Render(dir,
                                   "% Symbology: " + QByteArray(c.symbology) + "\n% Value: " + c.value.toLatin1() +
                                       "\n% Output DPI: 300\n% Human Readable: No\n" + Elements({{"8100", "712345"}}),
                                   "png");
        if (!c.should.isEmpty()) {
            ExpectRefused(dir, run, "png",
                          {QStringLiteral("the %1 encoder refuses \"Value\": \"%2\" ends in %3, but its check digit "
                                          "should be %4: it takes ")
                               .arg(c.symbology, c.value, c.value.right(1), c.should)});
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(CouponParts(QImage(dir.filePath("out.png"))).first.text, c.read);
    }
}
