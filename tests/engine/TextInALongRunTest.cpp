// Text in a face installed more than once (the same face as OpenType and as
// Type 1, from two foundries) draws in one long process, after many other
// drawings of that face, the pixels a fresh process draws.

#include "SystemFonts.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

constexpr char kFreshFolder[] = "TESSALY_TEXT_LONG_RUN_FOLDER";
const QString kLine = QStringLiteral("ISBN 978-0-306-40615-7");

// The line large enough to be filled from its outlines, as artwork text is drawn.
QImage Line(const ZephralFont& font)
{
    QImage image(1500, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    Platform::Graphics g(&image);
    g.SetFontName(font.FontName());
    g.SetFontUnit(Platform::Graphics::FontUnits::Pixel);
    g.SetFontSize(90.4);
    g.SetTextAtFontSize(true);
    g.DrawText(kLine, 10.3, 110.6);
    return image;
}

// Another text of the face, small enough to come from Qt's glyph cache, at a
// place and size of the generator's choosing.
void Other(const ZephralFont& font, std::mt19937& random)
{
    static const QString characters = QStringLiteral("0123456789-ISBN ABCXYZ abcxyz");
    QString text;
    for (int n = 1 + int(random() % 12); n > 0; --n) text += characters.at(qsizetype(random() % characters.size()));
    QImage image(700, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    Platform::Graphics g(&image);
    g.SetFontName(font.FontName());
    g.SetFontUnit(Platform::Graphics::FontUnits::Pixel);
    g.SetFontSize(6 + double(random() % 5400) / 100);
    g.SetTextAtFontSize(random() % 4 != 0);
    g.DrawText(text, double(random() % 4000) / 97, 30 + double(random() % 6000) / 89);
}

std::vector<ZephralFont::Ptr> InstalledFaces()
{
    std::vector<ZephralFont::Ptr> faces;
    for (const char* name : {"C059-Italic", "NimbusRoman-Regular"}) {
        try {
            faces.push_back(ZephralFont::FontWithPostScriptName(QString::fromLatin1(name)));
        } catch (const Platform::InvalidArgumentException&) {
        }
    }
    return faces;
}

TEST(TextInALongRun, ALineDrawsAsInAFreshProcessAfterManyOtherTextsOfItsFace)
{
    UseSystemFonts();
    const std::vector<ZephralFont::Ptr> faces = InstalledFaces();
    if (faces.empty()) GTEST_SKIP() << "neither C059 Italic nor Nimbus Roman is installed";

    // The fresh drawings, made by this program run again for this test alone.
    const bool fresh = qEnvironmentVariableIsSet(kFreshFolder);
    std::optional<QTemporaryDir> own;
    if (!fresh) {
        own.emplace();
        ASSERT_TRUE(own->isValid());
        qputenv(kFreshFolder, QFile::encodeName(own->path()));
    }
    const QDir folder(qEnvironmentVariable(kFreshFolder));
    TestSupport::InFreshProcess([&] {
        for (const ZephralFont::Ptr& face : faces) {
            if (!Line(*face).save(folder.filePath(face->PostScriptName() + QStringLiteral(".png")))) {
                return QStringLiteral("not written: ") + face->PostScriptName();
            }
        }
        return QString();
    });
    qunsetenv(kFreshFolder);

    for (const ZephralFont::Ptr& face : faces) {
        SCOPED_TRACE(face->PostScriptName().toStdString());
        const QImage expected(folder.filePath(face->PostScriptName() + QStringLiteral(".png")));
        ASSERT_FALSE(expected.isNull());
        std::mt19937 random(20270103);
        for (int drawn = 0; drawn <= 400; ++drawn) {
            const std::int64_t differing =
                TestSupport::Differing(Line(*face).convertToFormat(expected.format()), expected);
            if (differing != 0) {
                ADD_FAILURE() << differing << " pixels differ after " << drawn << " other texts";
                break;
            }
            Other(*face, random);
        }
    }
}

} // namespace
