// tessaly-render names what it refuses as every message quotes input: an AI
// name shown inert and short, a character by its code point where it would
// not show. Beside the hostile names, a valid one draws and reads back.

#include "RenderToolRun.h"
#include "support/Oracles.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using RenderToolRun::ToolRun;

// The tool run on the settings lines, writing out.png in dir.
ToolRun Render(const QTemporaryDir& dir, const QByteArray& lines)
{
    return RenderToolRun::Render(dir, lines, QStringLiteral("png"));
}

} // namespace

// An application identifier the GS1 table does not know is named in
// parentheses, its control, mark or invisible character as "?" and a long
// one by its first 28 and last 29 characters around "..."; a plain one as it is.
TEST(RenderToolQuoting, AnAINameIsShownInertAndShort)
{
    const struct {
        const char* what;
        QByteArray ai; // as the settings text writes it (Latin-1, with character references)
        const char* named;
    } cases[] = {
        {"right-to-left override", "2&#8238;1", "(2?1)"},
        {"left-to-right mark", "2&#8206;1", "(2?1)"},
        {"right-to-left mark", "2&#8207;1", "(2?1)"},
        {"Arabic letter mark", "2&#1564;1", "(2?1)"},
        {"zero-width no-break space", "2&#65279;1", "(2?1)"},
        {"zero-width space", "2&#8203;1", "(2?1)"},
        {"word joiner", "2&#8288;1", "(2?1)"},
        {"Mongolian vowel separator", "2&#6158;1", "(2?1)"},
        {"C1 control (CSI)",
         "2\x9B"
         "1",
         "(2?1)"},
        {"100,001 characters", QByteArray("0123456789").repeated(10000) + "0",
         "(0123456789012345678901234567...23456789012345678901234567890)"},
        {"blanks at its ends", " 21 ", "\" 21 \""},
        {"plain name", "9999", "(9999)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const ToolRun run = Render(dir, "% Symbology: Data Matrix\n% Element Application Identifier: " + c.ai +
                                            "\n% Element Data Field: ABC\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(
            run.error,
            QStringLiteral("tessaly-render: the Data Matrix encoder refuses \"Element Application Identifier\": ") +
                QString::fromUtf8(c.named) + QStringLiteral(" Application identifier is not recognized.\n"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.png")));
    }
    QTemporaryDir dir;
    const ToolRun run =
        Render(dir, "% Symbology: Data Matrix\n% Element Application Identifier: 21\n% Element Data Field: ABC\n"
                    "% Output DPI: 300\n");
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    const TestSupport::Decoded read = TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20));
    EXPECT_EQ(read.text, QStringLiteral("21ABC"));
    EXPECT_EQ(read.symbologyIdentifier, QStringLiteral("]d2"));
}

// The generator names the first character Input Mode 0 would take apart as
// the tool's other refusals name a character: by its code point where a
// message would not show it, quoted where it would. Input Mode 1 draws it.
TEST(RenderToolQuoting, TheGeneratorNamesACharacterAsTheToolDoes)
{
    const struct {
        const char* what;
        QString value;
        const char* named;
    } cases[] = {
        {"right-to-left override", QStringLiteral("x\u202Ey"), "U+202E"},
        {"left-to-right mark", QStringLiteral("x\u200Ey"), "U+200E"},
        {"right-to-left mark", QStringLiteral("x\u200Fy"), "U+200F"},
        {"Arabic letter mark", QStringLiteral("x\u061Cy"), "U+061C"},
        {"zero-width no-break space", QStringLiteral("x\uFEFFy"), "U+FEFF"},
        {"zero-width space", QStringLiteral("x\u200By"), "U+200B"},
        {"word joiner", QStringLiteral("x\u2060y"), "U+2060"},
        {"Mongolian vowel separator", QStringLiteral("x\u180Ey"), "U+180E"},
        {"C1 control (CSI)", QStringLiteral("x\u009By"), "U+009B"},
        {"plain letter", QStringLiteral("x\u00E9y"), "\"\u00E9\""},
    };
    const QByteArray lines = "% Library: Barcode Generator\n% Symbology ID: 20\n% Output DPI: 300\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const ToolRun run = Render(dir, lines + "% Value: " + c.value.toUtf8().toBase64() + "\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.error, QStringLiteral("tessaly-render: the Barcode Generator encoder refuses \"Value\": in Input "
                                            "Mode 0 zint takes the UTF-8 bytes of ") +
                                 QString::fromUtf8(c.named) +
                                 QStringLiteral(" as characters of their own; Input Mode 1 draws them as written.\n"));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out.png")));
    }
    QTemporaryDir dir;
    const ToolRun run =
        Render(dir, lines + "% Input Mode: 1\n% Value: " + QStringLiteral("x\u00E9y").toUtf8().toBase64() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
    EXPECT_EQ(TestSupport::DecodeOne(TestSupport::OnWhite(QImage(dir.filePath("out.png")), 20)).text,
              QStringLiteral("x\u00E9y"));
}

// An unknown format is quoted as given, in its own letter case, whether
// --format or the output's extension gives it; a known one in any case is
// written and reads back.
TEST(RenderToolQuoting, AnUnknownFormatIsQuotedAsGiven)
{
    const QByteArray ean13 = "%SETTINGS\n% Symbology: EAN-13\n% Value: 5901234123457\n% Output DPI: 300\n";
    const struct {
        const char* out;
        const char* format; // null: none given
        const char* quoted; // in the refusal; null when written
    } cases[] = {
        {"o.png", "PNGX", "unknown output format \"PNGX\""},
        {"o.PngX", nullptr, "unknown output format \"PngX\""},
        {"o.png", "PNG", nullptr},
        {"o.PNG", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        QTemporaryDir dir;
        QFile file(dir.filePath("in.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ean13);
        file.close();
        QStringList arguments{"--settings", file.fileName(), "--out", dir.filePath(c.out)};
        if (c.format) arguments << "--format" << c.format;
        const ToolRun run = RenderToolRun::Start(RenderToolRun::Tool(), arguments);
        if (c.quoted) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.error.trimmed().toStdString(), std::string("tessaly-render: ") + c.quoted);
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.out)));
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.error.toStdString();
        EXPECT_EQ(TestSupport::DecodeOne(QImage(dir.filePath(c.out), "PNG")).text, "5901234123457");
    }
}
