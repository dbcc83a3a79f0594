// tessaly-render given hostile settings: each case either exits 2 with one
// line that names what was wrong, or exits 0 with a complete document.

#include "support/LockHolder.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString Tool()
{
    return QCoreApplication::applicationDirPath() + "/../bin/tessaly-render";
}

struct ToolResult {
    int exitCode = -1;
    QString error;
    QByteArray output;
    QByteArray errorBytes; // stderr as written
    double cpuMs = -1;     // the processor time the run took, where known (RenderBytes)
};

ToolResult Render(const QStringList& arguments)
{
    QProcess process;
    process.start(Tool(), arguments);
    if (!process.waitForFinished(120000)) return {};
    const QByteArray error = process.readAllStandardError();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(error),
            process.readAllStandardOutput(), error};
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the picture holds any dark pixel.
bool HasInk(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gray.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(gray.constScanLine(y));
        for (int x = 0; x < gray.width(); ++x) {
            if (qAlpha(row[x]) > 128 && qGray(row[x]) < 128) return true;
        }
    }
    return false;
}

const QByteArray kEAN13 = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n";

void WriteTo(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(RenderTool, HelpPrintsTheUsage)
{
    for (const char* option : {"--help", "-h"}) {
        const ToolResult run = Render({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_TRUE(run.output.startsWith("usage: tessaly-render --settings FILE --out FILE")) << option;
        EXPECT_TRUE(run.output.contains("--format")) << option;
        EXPECT_TRUE(run.error.isEmpty()) << option;
    }
}

TEST(RenderTool, HostileSettings)
{
    ASSERT_TRUE(QFileInfo(Tool()).isExecutable()) << Tool().toStdString();
    const QByteArray huge(100000, 'Y');
    // A Tessaly EPS cut short inside its settings block.
    const QByteArray cutEPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 106 74\n%%EndComments\n\n"
                              "%SETTINGS\n% Symbology: EAN-13\n% Value: 59012";
    const struct {
        const char* what;
        QByteArray settings;
        const char* format;
        int exitCode;
        QString message; // a fragment of the one line on stderr; empty for exit 0
    } cases[] = {
        {"EAN-13 value with letters", "%SETTINGS\n% Symbology: EAN-13\n% Value: 12AB\n", "png", 2,
         "\"Value\": the EAN-13 encoder does not take \"12AB\""},
        // An ISMN-13 is taken as its editor takes it, with its own check digit.
        {"ISMN-13 with another check digit", "%SETTINGS\n% Symbology: ISMN\n% Value: 9790123456784\n", "eps", 2,
         "the ISMN encoder refuses \"Value\": \"9790123456784\" ends in 4, but its check digit should be 5"},
        {"ISMN not of the M form", "%SETTINGS\n% Symbology: ISMN\n% Value: 979012345678X\n", "eps", 2,
         "\"Value\": the ISMN encoder does not take \"979012345678X\""},
        {"EAN-13 without a value, EPS", "%SETTINGS\n% Symbology: EAN-13\n% Value: \n", "eps", 2,
         "the EAN-13 symbol has no value to draw"},
        {"EAN-13 without a value, PDF", "%SETTINGS\n% Symbology: EAN-13\n", "pdf", 2,
         "the EAN-13 symbol has no value to draw"},
        {"GS1-128 without element strings", "%SETTINGS\n% Symbology: GS1-128\n", "png", 2,
         "the GS1-128 symbol has no value to draw"},
        {"UPC-A with letters", "%SETTINGS\n% Symbology: UPC-A\n% Value: abc\n", "pdf", 2,
         "\"Value\": the UPC-A encoder does not take \"abc\""},
        {"ISBN without a value", "%SETTINGS\n% Symbology: ISBN\n", "eps", 2, "the ISBN symbol has no value"},
        {"ITF-14 with letters", "%SETTINGS\n% Symbology: ITF-14\n% Value: ABC\n", "eps", 2,
         "the ITF-14 encoder does not take \"ABC\""},
        {"QR Code without a value", "%SETTINGS\n% Symbology: QR Code\n", "pdf", 2, "the QR Code symbol has no value"},
        {"DataBar with letters", "%SETTINGS\n% Symbology: DataBar Omnidirectional\n% Value: X\n", "eps", 2,
         "DataBar Omnidirectional"},
        {"coupon without a value", "%SETTINGS\n% Symbology: UPC-A Plus GS1-128\n", "eps", 2,
         "the UPC-A Plus GS1-128 symbol has no value"},
        {"colour that is no colour", kEAN13 + "% Foreground: Yes\n", "png", 2,
         "\"Foreground\": \"Yes\" is not a hexadecimal byte."},
        // A NUL in the settings block is no text, as in a document the application opens.
        {"colour of 100 KB with a NUL", kEAN13 + "% Background: " + huge + '\0' + "zz\n", "eps", 2,
         "The file is not a text file."},
        {"value with a NUL inside", QByteArray("%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234") + '\0' + "ABC\n",
         "png", 2, "The file is not a text file."},
        {"no resolution for a picture", kEAN13 + "% Output DPI: 0\n", "png", 2, "\"Output DPI\""},
        {"picture too large", kEAN13 + "% Output DPI: 20000\n", "png", 2, "too large"},
        {"truncated EPS before its settings", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1", "eps", 2,
         "no %SETTINGS block"},
        {"truncated EPS inside its settings", cutEPS, "png", 2,
         "the EAN-13 encoder refuses \"Value\": \"59012\" has 5 digits"},
        // A length is taken only as settings files write it, in digits.
        {"huge bar height, EPS", kEAN13 + "% Bar Height: 1e300 mm\n", "eps", 2,
         "the EAN-13 encoder refuses \"Bar Height\": \"1e300 mm\" is not a number as settings files write it"},
        {"huge bar height, PDF", kEAN13 + "% Bar Height: 1e300 mm\n", "pdf", 2,
         "the EAN-13 encoder refuses \"Bar Height\": \"1e300 mm\" is not a number as settings files write it"},
        {"huge Code 128 bar height", "%SETTINGS\n% Symbology: Code 128\n% Value: ABC\n% Bar Height: 1e308 mm\n", "eps",
         2, "the Code 128 encoder refuses \"Bar Height\": \"1e308 mm\" is not a number as settings files write it"},
        // The artwork's lengths beyond 1000 mm, written in digits or in another form, are refused.
        {"huge margins",
         kEAN13 + "% Margins: Yes\n% Margin Left: 100000000000000000000 mm\n% Margin Top: "
                  "1000000000000000000000000000000000000000 mm\n",
         "eps", 2,
         "the artwork refuses \"Margin Left\": \"100000000000000000000 mm\" is not one the editor gives: it takes 0 "
         "to 1000 mm"},
        {"margins in another form", kEAN13 + "% Margins: Yes\n% Margin Left: 1e300 mm\n", "eps", 2,
         "the artwork refuses \"Margin Left\": \"1e300 mm\" is not a number as settings files write it"},
        {"huge border", kEAN13 + "% Border: Yes\n% Border Weight: 100000000000000000000 mm\n", "eps", 2,
         "the artwork refuses \"Border Weight\": \"100000000000000000000 mm\" is not one the editor gives: it takes 0 "
         "to 8.81944444 mm (25 pt)"},
        {"huge trim marks",
         kEAN13 + "% Trim Marks: Yes\n% Trim Marks Offset: 100000000000000000000 mm\n% Trim Marks Weight: "
                  "100000000000000000000 mm\n",
         "eps", 2,
         "the artwork refuses \"Trim Marks Offset\": \"100000000000000000000 mm\" is not one the editor gives: it "
         "takes 0 to 1000 mm"},
        {"huge text size", kEAN13 + "% Text Size Automatic: No\n% Text Size: 1e300\n", "eps", 2,
         "\"Text Size\": \"1e300\" is not a number as settings files write it"},
        {"huge DataBar Expanded height",
         "%SETTINGS\n% Symbology: DataBar Expanded\n% Element Application Identifier: 01\n"
         "% Element Data Field: 09501101530003\n% Symbol Height: 1e300X\n",
         "eps", 2, "\"Symbol Height\": \"1e300X\" is not a number as settings files write it"},
        // The one length no encoder bounds is refused past the largest page of PDF 1.x.
        {"huge DataBar Expanded Stacked row height",
         "%SETTINGS\n% Symbology: DataBar Expanded Stacked\n% Element Application Identifier: 01\n"
         "% Element Data Field: 09501101530003\n% Row Height: 10000000000000000000000000000000X\n",
         "pdf", 2, "\"Row Height\": 10000000000000000000000000000000X makes the symbol taller than 14,400 points"},
        {"DataBar Expanded Stacked row height in another form",
         "%SETTINGS\n% Symbology: DataBar Expanded Stacked\n% Element Application Identifier: 01\n"
         "% Element Data Field: 09501101530003\n% Row Height: 1e300\n",
         "pdf", 2, "\"Row Height\": \"1e300\" is not a number as settings files write it"},
        {"huge DataBar height, PDF",
         "%SETTINGS\n% Symbology: DataBar Omnidirectional\n% Value: 0950110153000\n% Symbol Height: 1e300X\n", "pdf", 2,
         "\"Symbol Height\": \"1e300X\" is not a number as settings files write it"},
        {"GS1-128 field beyond the symbol's data",
         "%SETTINGS\n% Symbology: GS1-128\n% Element Application Identifier: 90\n"
         "% Element Data Field: 0123456789012345678901234567890123456789012345678901234567890123456789\n",
         "eps", 2, "at most 48 characters"},
        // Beyond the bar width menu's dots, which would narrow the bars to nothing.
        {"most negative width adjustment", kEAN13 + "% Width Adjustment: -9223372036854775808\n", "png", 2,
         "the EAN-13 encoder refuses \"Width Adjustment\": \"-9223372036854775808\" is not an adjustment the editor "
         "gives"},
        // A value beyond the limit is refused, never cut.
        {"Code 128 of 257 characters", "%SETTINGS\n% Symbology: Code 128\n% Value: " + QByteArray(257, 'A') + "\n",
         "eps", 2, "the Code 128 encoder refuses \"Value\": A Code 128 value holds at most 256 characters"},
        {"Codabar of 300 characters", "%SETTINGS\n% Symbology: Codabar\n% Value: " + QByteArray(300, '1') + "\n", "png",
         2, "the Codabar encoder refuses \"Value\": A Codabar value holds at most 256 characters"},
        // Every refusal names its entry and the encoder that refused, the one "Library" chose.
        {"an option the generator refuses",
         "%SETTINGS\n% Library: Barcode Generator\n% Symbology: Data Matrix\n% Symbology ID: 71\n% Option 2: 1\n"
         "% Option 1: 1000\n% Value: QUJD\n",
         "eps", 2, "the Barcode Generator encoder refuses \"Option 1\": Invalid option."},
        {"a value the generator refuses",
         "%SETTINGS\n% Library: Barcode Generator\n% Symbology: EAN-13\n% Symbology ID: 13\n% Value: QUJD\n", "eps", 2,
         "the Barcode Generator encoder refuses \"Value\": Invalid value."},
        {"a colour refused by the encoder \"Library\" chose",
         "%SETTINGS\n% Symbology: EAN-13\n% Library: Barcode Generator\n% Symbology ID: 20\n% Value: QUJD\n"
         "% Foreground: Yes\n",
         "eps", 2, "the Barcode Generator encoder refuses \"Foreground\": \"Yes\" is not a hexadecimal byte."},
        {"huge text object",
         kEAN13 + "% Text Object Text Size: 100000000000000000000\n% Text Object Offset: -100000000000000000000\n"
                  "% Text Object Text: Lot 7\n",
         "eps", 2,
         "the artwork refuses \"Text Object Text Size\": \"100000000000000000000\" is not one the editor gives: it "
         "takes more than 0 to 1000 points"},
        {"text object size in another form", kEAN13 + "% Text Object Text Size: 1e300\n% Text Object Text: Lot 7\n",
         "eps", 2, "the artwork refuses \"Text Object Text Size\": \"1e300\" is not a number"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString settings = dir.filePath("in.txt");
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.settings);
        }
        const QString out = dir.filePath(QStringLiteral("out.") + c.format);
        const ToolResult run = Render({"--settings", settings, "--out", out});
        ASSERT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.error.left(500).toStdString();
        if (c.exitCode != 0) {
            const QString line = run.error.trimmed();
            EXPECT_TRUE(line.startsWith("tessaly-render: ")) << c.what;
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << c.what << ": one line: " << line.left(500).toStdString();
            EXPECT_LT(line.size(), 600) << c.what << ": long values are shortened";
            EXPECT_TRUE(line.contains(c.message)) << c.what << ": " << line.left(500).toStdString();
            EXPECT_FALSE(QFileInfo::exists(out)) << c.what;
            continue;
        }
        // A complete document, no larger than the limits allow: every size of
        // the artwork is at most 1000 mm, so a box of 8 metres is ample.
        if (QString(c.format) == "eps") {
            const QByteArray eps = Read(out);
            EXPECT_TRUE(eps.endsWith("showpage\n%%EOF\n")) << c.what;
            const QRegularExpression box(QStringLiteral("^%%BoundingBox: 0 0 (\\d+) (\\d+)$"),
                                         QRegularExpression::MultilineOption);
            const auto match = box.match(QString::fromLatin1(eps));
            ASSERT_TRUE(match.hasMatch()) << c.what;
            for (int i : {1, 2}) {
                const qint64 points = match.captured(i).toLongLong();
                EXPECT_GT(points, 0) << c.what;
                EXPECT_LT(points, 8000 * 72 / 25.4) << c.what;
            }
        } else if (QString(c.format) == "png") {
            const QImage picture(out);
            ASSERT_FALSE(picture.isNull()) << c.what << ": a picture that reads";
            EXPECT_TRUE(HasInk(picture)) << c.what << ": a picture with the artwork";
            continue;
        } else {
            EXPECT_TRUE(Read(out).startsWith("%PDF-")) << c.what;
        }
        const QImage page = TestSupport::GhostscriptPicture(out, 10);
        ASSERT_FALSE(page.isNull()) << c.what << ": Ghostscript renders the file";
        EXPECT_TRUE(HasInk(page)) << c.what << ": a page with the artwork";
    }
}

// Why the bytes are not one line a terminal shows as written, or nothing
// when they are: UTF-8 ending in its only line feed, without C0 controls,
// DEL, C1 controls (U+0080 to U+009F, C2 80 to C2 9F in UTF-8), line or
// paragraph separators, bidirectional marks, embeddings, overrides and
// isolates, or characters that draw nothing.
QString NotOneShownLine(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n') || bytes.count('\n') != 1) return QStringLiteral("not one line");
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes.chopped(1));
    if (decoder.hasError()) return QStringLiteral("not UTF-8");
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
            (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C || c == 0xFEFF || c == 0x200B ||
            c == 0x2060 || c == 0x180E) {
            return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    for (int second = 0x80; second <= 0x9F; ++second) {
        if (bytes.contains(QByteArray("\xC2") + char(second))) return QStringLiteral("C2 %1").arg(second, 0, 16);
    }
    return {};
}

// Every refusal that quotes a value from the settings shows it on one line
// and without the characters that would act on the terminal or turn the
// text around it: C1 controls read from Latin-1 bytes (CSI 0x9B, OSC 0x9D,
// ST 0x9C, NEL 0x85), ESC, escaped line ends and separators, and the
// bidirectional controls and marks and the characters that draw nothing
// written as escapes. Beside each key's hostile
// values, its valid value draws and decodes.
TEST(RenderTool, HostileCharactersInAQuotedValueStayOutOfTheMessage)
{
    const QByteArray hostile[] = {
        "Evil\x9b"
        "31m",
        "\x9d"
        "0;title\x9c"
        "X",
        "A\x85"
        "B",
        "\x1b[2J",
        "A&#8238;B",
        "&#8234;A&#8236;",
        "A&#8294;B&#8297;",
        "A&#8232;B&#8233;C",
        "A&#10;B&#13;C",
        "A&#8206;B&#8207;C&#1564;D",
        "A&#65279;B&#8203;C&#8288;D&#6158;E",
    };
    const QByteArray elements = "% Element Application Identifier: 21\n% Element Data Field: ";
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> settings; // around a hostile or the valid value
        QByteArray valid;
        const char* refusal; // what the refusal of a hostile value begins with
        const char* read;    // what zxing-cpp reads of the valid value's symbol
        const char* identifier;
    } cases[] = {
        {"Symbology", [](const QByteArray& v) { return "% Symbology: " + v + "\n% Value: 5901234123457\n"; }, "EAN-13",
         "unknown symbology \"", "5901234123457", "]E0"},
        {"Value", [](const QByteArray& v) { return "% Symbology: EAN-13\n% Value: " + v + "\n"; }, "5901234123457",
         "\"Value\": the EAN-13 encoder does not take \"", "5901234123457", "]E0"},
        {"colour",
         [](const QByteArray& v) { return "% Symbology: EAN-13\n% Value: 5901234123457\n% Foreground: #" + v + "\n"; },
         "000000", "the EAN-13 encoder refuses \"Foreground\": \"#", "5901234123457", "]E0"},
        {"grey colour",
         [](const QByteArray& v) { return "% Symbology: EAN-13\n% Value: 5901234123457\n% Foreground: " + v + "\n"; },
         "00", "the EAN-13 encoder refuses \"Foreground\": \"", "5901234123457", "]E0"},
        {"GS1 application identifier",
         [](const QByteArray& v) {
             return "% Symbology: GS1-128\n% Element Application Identifier: " + v + "\n% Element Data Field: ABC\n";
         },
         "21", "the GS1-128 encoder refuses \"Element Application Identifier\": ", "21ABC", "]C1"},
        {"GS1 data field", [&](const QByteArray& v) { return "% Symbology: GS1-128\n" + elements + v + "\n"; }, "ABC",
         "the GS1-128 encoder refuses \"Element Data Field\": (21) data holds U+", "21ABC", "]C1"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString settings = dir.filePath("in.txt");
        const QString out = dir.filePath("out.png");
        for (const QByteArray& value : hostile) {
            SCOPED_TRACE(std::string(c.what) + ": " + value.toStdString());
            WriteTo(settings, "%SETTINGS\n" + c.settings(value));
            const ToolResult run = Render({"--settings", settings, "--out", out});
            EXPECT_EQ(run.exitCode, 2) << run.errorBytes.toStdString();
            EXPECT_EQ(NotOneShownLine(run.errorBytes), QString()) << run.errorBytes.toHex(' ').toStdString();
            EXPECT_TRUE(run.error.startsWith(QStringLiteral("tessaly-render: ")));
            EXPECT_TRUE(run.error.contains(QString::fromUtf8(c.refusal))) << run.error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));
        }
        SCOPED_TRACE(std::string(c.what) + ": " + c.valid.toStdString());
        WriteTo(settings, "%SETTINGS\n" + c.settings(c.valid) + "% Output DPI: 300\n");
        const ToolResult run = Render({"--settings", settings, "--out", out});
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(out), 20));
        EXPECT_EQ(read.text, QString::fromUtf8(c.read));
        EXPECT_EQ(read.symbologyIdentifier, QString::fromUtf8(c.identifier));
    }
}

// The settings input is opened without waiting and read only when it is a
// regular file, and only as far as its block, which ends within the cap.
TEST(RenderTool, SettingsThatAreNoRegularFileAreRefusedAtOnce)
{
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        const char* message;
    } cases[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "not a regular file"},
        // A file of any size is read as far as its block; one still running at 16 MiB is refused unread.
        {"a block past 16 MiB",
         [](const QString& p) { WriteTo(p, kEAN13 + ("% Note: " + QByteArray(1000, 'n') + '\n').repeated(17000)); },
         "The settings block does not end within the first 16777216 bytes (16 MB) of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString settings = dir.filePath("in.txt");
        c.make(settings);
        const QString out = dir.filePath("out.eps");
        const ToolResult run = Render({"--settings", settings, "--out", out});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.error.contains(c.message)) << run.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

namespace {
ToolResult RenderBytes(const QString& folder, const std::vector<QByteArray>& arguments);
} // namespace

// A refusal takes a few applications of the settings, not one for each entry:
// the run's processor time (about 0.15 s) is far from what one application
// for each of 40,000 entries takes.
TEST(RenderTool, ARefusalAmongFortyThousandEntriesIsFoundAtOnce)
{
    QByteArray settings = "%SETTINGS\n";
    for (int i = 0; i < 40000; ++i) settings += "% Key " + QByteArray::number(i) + ": " + QByteArray::number(i) + "\n";
    settings += "% Value: 5901234123457\n% Symbology: EAN-13\n% Foreground: Yes\n";
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    WriteTo(work + "/in.txt", settings);
    const ToolResult run = RenderBytes(work, {"--settings", "in.txt", "--out", "out.eps"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.error.contains("the EAN-13 encoder refuses \"Foreground\"")) << run.error.toStdString();
    EXPECT_GE(run.cpuMs, 0);
    EXPECT_LT(run.cpuMs, TestSupport::CpuBound(2000));
}

// The output replaces an old file in one rename in its own folder, and work
// folders that killed runs left there are removed; a live run's, which holds
// its lock, stays.
TEST(RenderTool, TheOutputReplacesTheOldFileWholeAndNoWorkFolderStays)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath("in.txt");
    WriteTo(settings, kEAN13);
    // An id no process here has, its lock free: its folder is stale. A live run holds the other's lock.
    const qint64 goneId = TestSupport::UnusedProcessId();
    ASSERT_GT(goneId, 0);
    const QString stale = dir.filePath(QStringLiteral(".tessaly-render-%1-Ab12Cd").arg(goneId));
    const QString live =
        dir.filePath(QStringLiteral(".tessaly-render-%1-Ef34Gh").arg(QCoreApplication::applicationPid()));
    ASSERT_TRUE(QDir().mkpath(stale));
    ASSERT_TRUE(QDir().mkpath(live));
    WriteTo(stale + "/.lock", "");
    WriteTo(live + "/.lock", "");
    const TestSupport::LockHolder run(QFile::encodeName(live + "/.lock"));
    ASSERT_TRUE(run.Held());
    WriteTo(stale + "/out.tiff", "II*");
    const QString out = dir.filePath("out.tiff");
    WriteTo(out, "the old file");
    // A second name for the old file keeps its content: a replacement by rename leaves it alone,
    // where writing into the old file would change both.
    ASSERT_EQ(::link(QFile::encodeName(out).constData(), QFile::encodeName(dir.filePath("old.tiff")).constData()), 0);
    const ToolResult rendered = Render({"--settings", settings, "--out", out});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.error.toStdString();
    EXPECT_EQ(TestSupport::DecodeOne(QImage(out)).text, "5901234123457");
    EXPECT_EQ(Read(dir.filePath("old.tiff")), "the old file");
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(live));
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{".tessaly-render-" + QString::number(QCoreApplication::applicationPid()) + "-Ef34Gh",
                                 "in.txt", "old.tiff", "out.tiff"}));
}

// Only a folder named exactly as a work folder of an ended process is removed:
// near misses of the form stay, whoever made them.
TEST(RenderTool, OnlyFoldersOfTheWorkFoldersFormAreRemoved)
{
    const QString id = QString::number(TestSupport::UnusedProcessId());
    ASSERT_NE(id, "0");
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {".tessaly-render-" + id + "-Zz09aA", true},  {".tessaly-render-0" + id + "-Ab12Cd", true},
        {".tessaly-render-" + id + "-Ab12C", false},  {".tessaly-render-" + id + "-Ab12Cd7", false},
        {".tessaly-render-" + id + "-Ab_2Cd", false}, {".tessaly-render-" + id + "x-Ab12Cd", false},
        {".Tessaly-render-" + id + "-Ab12Cd", false}, {".tessaly-render--" + id + "-Ab12Cd", false},
        {".tessaly-render--Ab12Cd", false},           {".tessaly-render-00000" + id + "0000000-Ab12Cd", false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) ASSERT_TRUE(QDir().mkpath(dir.filePath(c.name)));
    WriteTo(dir.filePath("in.txt"), kEAN13);
    const ToolResult run = Render({"--settings", dir.filePath("in.txt"), "--out", dir.filePath("out.png")});
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    for (const auto& c : cases) EXPECT_NE(QFileInfo::exists(dir.filePath(c.name)), c.removed) << c.name.toStdString();
}

namespace {

// The tool run in folder with its arguments as bytes, as a shell passes them.
ToolResult RenderBytes(const QString& folder, const std::vector<QByteArray>& arguments)
{
    const QByteArray tool = QFile::encodeName(Tool());
    const QByteArray errors = QFile::encodeName(folder + "/../stderr.txt");
    std::vector<char*> argv{const_cast<char*>(tool.constData())};
    for (const QByteArray& argument : arguments) argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(folder).constData());
    posix_spawn_file_actions_addopen(&actions, 2, errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    const int started = posix_spawn(&child, tool.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ToolResult result;
    int status = 0;
    rusage usage{};
    if (started != 0 || ::wait4(child, &status, 0, &usage) != child) return result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The tool's processor time, whatever else the machine runs.
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    result.errorBytes = Read(QFile::decodeName(errors));
    result.error = QString::fromUtf8(result.errorBytes);
    QFile::remove(QFile::decodeName(errors));
    return result;
}

} // namespace

// A file name is taken as written: one that begins with a dot is written, and
// one whose bytes are not UTF-8, which would name another file, is refused
// without writing anything, beside a name beyond ASCII that is written.
TEST(RenderTool, AFileNameIsWrittenAsGivenOrRefusedWhenItIsNotUTF8)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    WriteTo(work + "/in.txt", kEAN13);
    WriteTo(work + QString::fromUtf8("/in\xEF\xBF\xBD.txt"), kEAN13);
    const struct {
        const char* what;
        std::vector<QByteArray> arguments;
        int exitCode;
        QByteArray written; // the file made, empty for none
    } cases[] = {
        {"a name beginning with a dot", {"--settings", "in.txt", "--out", ".barcode.png"}, 0, ".barcode.png"},
        {"an EPS beginning with a dot", {"--settings", "in.txt", "--out", ".barcode.eps"}, 0, ".barcode.eps"},
        {"a name in UTF-8 beyond ASCII", {"--settings", "in.txt", "--out", "Caf\xC3\xA9.png"}, 0, "Caf\xC3\xA9.png"},
        {"an output name with a byte that is no UTF-8", {"--settings", "in.txt", "--out", "out\x9B.png"}, 2, ""},
        {"an output name in Latin-1", {"--settings", "in.txt", "--out", "Caf\xE9.png"}, 2, ""},
        {"a settings name with a byte that is no UTF-8", {"--settings", "in\xFE.txt", "--out", "out.png"}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult run = RenderBytes(work, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.error.toStdString();
        QStringList made = QDir(work).entryList(QDir::Files | QDir::Hidden);
        made.removeAll("in.txt");
        made.removeAll(QString::fromUtf8("in\xEF\xBF\xBD.txt"));
        if (c.written.isEmpty()) {
            EXPECT_TRUE(made.isEmpty()) << made.join(", ").toStdString();
            EXPECT_TRUE(run.error.contains("is not UTF-8 text")) << run.error.toStdString();
            EXPECT_EQ(run.error.count('\n'), 1);
            continue;
        }
        const QString path = work + "/" + QFile::decodeName(c.written);
        ASSERT_EQ(made, QStringList{QFile::decodeName(c.written)});
        if (c.written.endsWith(".png")) {
            EXPECT_EQ(TestSupport::DecodeOne(QImage(path)).text, "5901234123457");
        } else {
            EXPECT_TRUE(Read(path).endsWith("%%EOF\n"));
        }
        QFile::remove(path);
    }
}

// A link's target is its bytes: the tool writes the file the link leads to,
// whether or not its name is UTF-8, never the name its text would read as
// (each sequence that is no UTF-8 read as U+FFFD), which stays as it was or
// absent. Beside them targets in UTF-8 written alike.
TEST(RenderTool, AnOutputLinkWritesItsTargetByItsBytes)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    WriteTo(work + "/in.txt", kEAN13);
    const QByteArray folder = QFile::encodeName(work) + '/';
    const struct {
        QByteArray target;
        QByteArray lookAlike; // the target's name as text reads it; empty where that is the target
        bool targetThere;
    } cases[] = {
        {"m\xFF.png", "m\xEF\xBF\xBD.png", true},
        {"m\xFF.png", "m\xEF\xBF\xBD.png", false},
        {"d\xC0\x80.png", "d\xEF\xBF\xBD\xEF\xBF\xBD.png", true},
        {"d\xED\xA0\x80.png", "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.png", false},
        {"m\xC3\xA9.png", "", true},
        {"m\xC3\xA9.png", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toHex().toStdString() + (c.targetThere ? ", there" : ", absent"));
        const QByteArray target = folder + c.target;
        const QByteArray link = folder + "out.png";
        if (c.targetThere) {
            // By its bytes: the name as text would be the look-alike.
            const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "old", 3), 3);
            ::close(fd);
        }
        if (!c.lookAlike.isEmpty()) WriteTo(QFile::decodeName(folder + c.lookAlike), "look-alike");
        ASSERT_EQ(::symlink(c.target.constData(), link.constData()), 0);
        const ToolResult run = RenderBytes(work, {"--settings", "in.txt", "--out", "out.png"});
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        struct stat info {};
        EXPECT_EQ(::lstat(link.constData(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        QFile written;
        const int fd = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "the target was not written";
        ASSERT_TRUE(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(TestSupport::DecodeOne(QImage::fromData(written.readAll())).text, "5901234123457");
        if (!c.lookAlike.isEmpty()) {
            EXPECT_EQ(Read(QFile::decodeName(folder + c.lookAlike)), "look-alike");
        }
        for (const QByteArray& name : {link, target, folder + c.lookAlike}) ::unlink(name.constData());
        QStringList left = QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(left, QStringList{"in.txt"});
    }
}

// An output path the system takes is written whatever its length, up to the
// longest path of 4,095 bytes, though the tool's work folder beside it adds
// to its own; one byte more is refused with the system's reason for it, and
// nothing is left in the folder.
TEST(RenderTool, AnOutputPathOfAnyLengthTheSystemTakesIsWritten)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    WriteTo(work + "/in.txt", kEAN13);
    for (const qsizetype length :
         {qsizetype(4000), qsizetype(4059), qsizetype(4060), qsizetype(4095), qsizetype(4096)}) {
        SCOPED_TRACE(length);
        // Folders of 200 bytes down to where a name of 11 to 211 bytes ends the path.
        QByteArray folder = QFile::encodeName(work);
        while (folder.size() + 1 + 200 + 1 + 11 <= length) folder += '/' + QByteArray(200, 'd');
        const QByteArray path = folder + '/' + QByteArray(length - folder.size() - 1 - 4, 'x') + ".png";
        ASSERT_EQ(path.size(), length);
        ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
        const ToolResult run = RenderBytes(work, {"--settings", "in.txt", "--out", path});
        const QStringList left =
            QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (length <= 4095) {
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(QImage(QFile::decodeName(path))).text, "5901234123457");
            EXPECT_EQ(left, QStringList{QFile::decodeName(path.mid(folder.size() + 1))});
            ASSERT_EQ(::unlink(path.constData()), 0);
        } else {
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.error.startsWith("tessaly-render: Cannot write \"")) << run.error.toStdString();
            EXPECT_TRUE(run.error.endsWith(": File name too long\n")) << run.error.toStdString();
            EXPECT_EQ(left, QStringList());
        }
    }
}

// A name is its bytes: one beginning with U+FEFF (EF BB BF) names that file,
// never the one without it. Beside each name that only differs by it, the
// tool reads and writes the files named, for a picture and for an EPS drawn
// without the GUI application; a name the folder does not hold is refused and
// the file without the mark stays as it was.
TEST(RenderTool, ANameBeginningWithAByteOrderMarkNamesThatFile)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const QByteArray mark = "\xEF\xBB\xBF";
    const QByteArray kQR = "%SETTINGS\n% Library: QR Code\n% Value: QUJD\n";
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    const struct {
        const char* what;
        std::vector<QByteArray> arguments;
        QByteArray settings; // written under the settings name; empty: no such file
        int exitCode;
        const char* decoded; // what zxing-cpp reads of the file written under the output name; null for none
    } cases[] = {
        {"a marked settings name the folder lacks",
         {"--settings", mark + "in.txt", "--out", mark + "o.png"},
         "",
         2,
         nullptr},
        {"a marked settings name",
         {"--settings", mark + "in.txt", "--out", mark + "o.png"},
         kEAN13,
         0,
         "5901234123457"},
        {"a marked EPS name", {"--settings", mark + "qr.txt", "--out", mark + "o.eps"}, kQR, 0, "ABC"},
        {"the names without the mark", {"--settings", "in.txt", "--out", "o.png"}, kEAN13, 0, "5901234123457"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The unmarked files hold another symbol, so that reading or
        // replacing them shows.
        const QByteArray kept = "not a picture";
        for (const QString& name : QDir(work).entryList(QDir::Files | QDir::Hidden)) QFile::remove(work + "/" + name);
        WriteTo(work + "/in.txt", "%SETTINGS\n% Symbology: EAN-13\n% Value: 4006381333931\n");
        WriteTo(work + "/o.png", kept);
        WriteTo(work + "/o.eps", kept);
        // Decoded after the folder, where a leading mark is no byte order mark.
        const auto inWork = [&](const QByteArray& name) {
            return QFile::decodeName(QFile::encodeName(work) + "/" + name);
        };
        const QString settings = inWork(c.arguments[1]);
        if (!c.settings.isEmpty()) WriteTo(settings, c.settings);
        const ToolResult run = RenderBytes(work, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.error.toStdString();
        const QString out = inWork(c.arguments[3]);
        const bool marked = c.arguments[3].startsWith(mark);
        if (marked) {
            EXPECT_EQ(Read(work + "/o.png"), kept);
            EXPECT_EQ(Read(work + "/o.eps"), kept);
        }
        if (!c.decoded) {
            // The mark by its bytes, as printf's %b reads it back.
            EXPECT_TRUE(run.error.contains("cannot read \"\\0357\\0273\\0277in.txt\"")) << run.error.toStdString();
            EXPECT_FALSE(QFileInfo::exists(out));
            continue;
        }
        if (out.endsWith(".png")) {
            EXPECT_EQ(TestSupport::DecodeOne(QImage(out)).text.toStdString(), c.decoded);
        } else {
            // Ghostscript drops the mark from a name it is given: it reads a copy.
            QTemporaryDir oracle;
            const QString copy = oracle.filePath("copy.eps");
            ASSERT_TRUE(QFile::copy(out, copy));
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::GhostscriptPicture(copy, 300)).text.toStdString(), c.decoded);
        }
    }
}

// Every argument is the tool's: a name spelled as one of the toolkit's
// options (which take the next argument, or none) names that file, as the
// output and as the settings, whether the run needs the GUI application (a
// PNG) or not (the EPS of a QR Code).
TEST(RenderTool, ANameSpelledAsAToolkitOptionIsThatFile)
{
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    ASSERT_TRUE(QDir().mkpath(work));
    const QByteArray qr = "%SETTINGS\n% Symbology: QR Code\n% Value: SGVsbG8=\n";
    WriteTo(work + "/ean.txt", kEAN13);
    WriteTo(work + "/qr.txt", qr);
    for (const QByteArray option :
         {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry", "-qwindowtitle",
          "-qwindowicon", "-session", "-reverse", "-display", "-style", "-qmljsdebugger=port:1"}) {
        SCOPED_TRACE(option.toStdString());
        const QString named = work + "/" + QFile::decodeName(option);
        {
            const ToolResult run = RenderBytes(work, {"--settings", "ean.txt", "--out", option, "--format", "png"});
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(named, "PNG"), 20)).text, "5901234123457");
            QFile::remove(named);
        }
        {
            const ToolResult run = RenderBytes(work, {"--settings", "qr.txt", "--out", option, "--format", "eps"});
            EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
            EXPECT_TRUE(Read(named).endsWith("%%EOF\n"));
            QFile::remove(named);
        }
        WriteTo(named, kEAN13);
        const ToolResult run = RenderBytes(work, {"--settings", option, "--out", "out.png"});
        EXPECT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(work + "/out.png"), 20)).text, "5901234123457");
        QFile::remove(named);
        QFile::remove(work + "/out.png");
    }
    QStringList left = QDir(work).entryList(QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"ean.txt", "qr.txt"}));
}
