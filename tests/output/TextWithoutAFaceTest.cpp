// Text is never left out of the artwork unsaid: where its OCR face cannot be
// used (its file there but empty), writing the artwork fails, naming the text
// and why the faces were not registered, and the file in place stays; with
// the shipped faces the same artwork is written and reads back. A face file
// changed after the faces were registered changes nothing drawn.

#include "OutputFixture.h"

#include "engine/BarcodeSettings.h"
#include "engine/NimbiFont.h"
#include "engine/PictureFunctions.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/NameBytes.h"
#include "platform/Picture.h"
#include "support/BrokenFaces.h"
#include "support/Oracles.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

class TextWithoutAFace : public OutputTest {
protected:
    void TearDown() override
    {
        UseFaces(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources")));
        OutputTest::TearDown();
    }

    // The faces of the resources folder registered in place of those before.
    static void UseFaces(const QString& resources)
    {
        Platform::ResourceLocator::SetResourcesFolder(resources);
        OCRFonts::Unload();
        OCRFonts::LoadFonts();
        NimbiFont::Reload();
        ZephralFont::Reload();
    }

    // A resources folder whose two faces are empty files.
    QString EmptyFaces() const
    {
        const QString resources = Path(QStringLiteral("resources"));
        for (const QString& face : {QStringLiteral("TessalyOCRA.ttf"), QStringLiteral("TessalyOCRB.ttf")}) {
            EXPECT_TRUE(QDir().mkpath(resources + QStringLiteral("/Fonts")));
            Write(resources + QStringLiteral("/Fonts/") + face, {});
        }
        return resources;
    }
};

struct Artwork {
    const char* what;
    std::function<std::shared_ptr<ZephralBarcodeGenerator>()> symbol;
    const char* settings; // applied to the layer (and so to the symbol)
    const char* value;    // as read back
    const char* texts;    // holds every text the artwork draws
};

std::shared_ptr<ArtisticLayer> Made(const Artwork& artwork)
{
    auto layer = std::make_shared<ArtisticLayer>(artwork.symbol());
    layer->SetSettings(BarcodeSettings::FromString(artwork.settings));
    return layer;
}

// The EAN-13 of the value at 300 dpi as a picture is drawn.
QImage EAN13Picture(const QString& value)
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(value);
    ean->SetDPI(300);
    const auto picture = PictureFunctions::BarcodePicture(std::make_shared<ArtisticLayer>(ean), 300);
    return picture ? picture->Image() : QImage();
}

} // namespace

TEST_F(TextWithoutAFace, WritingFailsNamingTheTextAndWhyItsFaceCannotBeUsed)
{
    TESSALY_SKIP_WITHOUT_PROGRAM("gs");
    const std::vector<Artwork> artworks = {
        {"the digits of an EAN-13", [] { return std::make_shared<ZephralEAN13>(); },
         "% Value: 5901234123457\n% Output DPI: 300\n", "5901234123457", "5901234123457>"},
        {"the text of a Code 128", [] { return Code128(QString()); }, "% Value: TESSALY-42\n% Output DPI: 300\n",
         "TESSALY-42", "TESSALY-42"},
        {"a text object", [] { return Code128(QString()); },
         "% Value: TESSALY-42\n% Output DPI: 300\n% Human Readable: No\n% Text Object Text: Lot 7\n", "TESSALY-42",
         "Lot 7"},
        {"the colour bars' labels", [] { return Code128(QString()); },
         "% Value: TESSALY-42\n% Output DPI: 300\n% Human Readable: No\n% CMYK Color Bars: Yes\n", "TESSALY-42",
         "CMYK"},
    };

    // With the shipped faces each is written and reads back.
    for (const Artwork& artwork : artworks) {
        SCOPED_TRACE(artwork.what);
        const auto layer = Made(artwork);
        const QString name = QString::fromLatin1(artwork.what);
        ASSERT_TRUE(BarcodeOutput::SaveEPS(layer, name, mDir.path()));
        EXPECT_EQ(RenderAndDecode(Path(name + QStringLiteral(".eps"))).text, artwork.value);
        ASSERT_TRUE(BarcodeOutput::SavePNG(layer, name, mDir.path()));
        EXPECT_EQ(TestSupport::DecodeOne(QImage(Path(name + QStringLiteral(".png")))).text, artwork.value);
    }

    const QString resources = EmptyFaces();
    UseFaces(resources);
    if (ZephralFont::OCRA() || ZephralFont::OCRB()) {
        GTEST_SKIP() << "a face of the system's stands in for the OCR faces";
    }
    // Each face's file quoted as messages quote a path.
    const QString reasons = QStringLiteral("Tessaly OCR-A: %1 is empty; Tessaly OCR-B: %2 is empty")
                                .arg(Platform::NameInMessage(resources + QStringLiteral("/Fonts/TessalyOCRA.ttf")),
                                     Platform::NameInMessage(resources + QStringLiteral("/Fonts/TessalyOCRB.ttf")));
    for (const Artwork& artwork : artworks) {
        SCOPED_TRACE(artwork.what);
        const auto layer = Made(artwork);
        // The EPS writer raises the failure; the PNG writer shows it after its own words.
        struct Writer {
            const char* format;
            bool (*save)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);
            const char* shownBefore;
        };
        const Writer writers[] = {
            {"eps", BarcodeOutput::SaveEPS, nullptr},
            {"png", BarcodeOutput::SavePNG, "Cannot save file\n\nUnable to write to PNG file: "},
        };
        for (const Writer& writer : writers) {
            SCOPED_TRACE(writer.format);
            const QString file = Path(QStringLiteral("kept.") + writer.format);
            Write(file, "the user's file");
            ScriptedDialogsInUse scripted;
            QString message;
            try {
                EXPECT_FALSE(writer.save(layer, QStringLiteral("kept"), mDir.path()));
                ASSERT_EQ(scripted.dialogs->Messages().size(), 1u);
                message = scripted.dialogs->Messages().front().Message;
                ASSERT_TRUE(writer.shownBefore && message.startsWith(QString::fromLatin1(writer.shownBefore)))
                    << message.toStdString();
                message = message.mid(qsizetype(std::strlen(writer.shownBefore)));
                ASSERT_TRUE(message.endsWith(QLatin1Char('.'))) << message.toStdString();
                message.chop(1);
            } catch (const Platform::IOException& e) {
                EXPECT_EQ(writer.shownBefore, nullptr) << e.Message().toStdString();
                message = e.Message();
            }
            // Cannot draw the text "<one of the texts>": no face for it can be used (<reasons>)
            const QString begin = QStringLiteral("Cannot draw the text \"");
            const QString end = QStringLiteral("\": no face for it can be used (%1)").arg(reasons);
            ASSERT_TRUE(message.startsWith(begin) && message.endsWith(end)) << message.toStdString();
            const QString text = message.mid(begin.size(), message.size() - begin.size() - end.size());
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [&](QChar c) {
                return QString::fromLatin1(artwork.texts).contains(c);
            })) << text.toStdString();
            EXPECT_EQ(Read(file), QByteArray("the user's file"));
        }
    }
}

namespace {

// The EAN-13 of the value at 300 dpi, drawn by a thread of its own, whose
// font engines and FreeType faces are its own, as a batch's worker draws.
QImage EAN13ByAThread(const QString& value)
{
    QImage image;
    std::unique_ptr<QThread> thread(QThread::create([&] { image = EAN13Picture(value); }));
    thread->start();
    thread->wait();
    return image;
}

} // namespace

// The faces registered at start are held in memory: the OCR-B file emptied,
// rewritten or replaced afterwards changes nothing an EAN-13 draws, its digits never
// drawn before included, by the thread that drew at start as by a new one,
// and the symbol reads back. (Each in a process of its own, which ends
// without a crash.)
TEST(TextFaceChanged, AFaceFileChangedAfterStartChangesNoEAN13Drawn)
{
    const std::vector<TestSupport::FaceFileChange> changes = TestSupport::FaceFileChanges();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TestSupport::FaceFileChange& c = changes[i];
        SCOPED_TRACE(c.what);
        TestSupport::InFreshProcess(
            [&c]() -> QString {
                QTemporaryDir own;
                const QDir fonts(QDir(own.path()).filePath(QStringLiteral("Fonts")));
                const QDir shipped(QDir(TestSupport::SourceDir()).filePath(QStringLiteral("resources/Fonts")));
                if (!QDir().mkpath(fonts.path())) return QStringLiteral("no Fonts folder");
                for (const QString& file : {OCRFonts::FontFileNameA, OCRFonts::FontFileNameB}) {
                    if (!QFile::copy(shipped.filePath(file), fonts.filePath(file))) return QStringLiteral("no copy");
                }
                Platform::ResourceLocator::SetResourcesFolder(own.path());
                OCRFonts::Unload();
                OCRFonts::LoadFonts();
                NimbiFont::Reload();
                ZephralFont::Reload();
                if (!OCRFonts::Activated(OCRFonts::Face::B)) return OCRFonts::Problem(OCRFonts::Face::B);
                // As at start: this thread has drawn its zeros alone; another drew the value.
                EAN13Picture(QStringLiteral("0000000000000"));
                const QString value = QStringLiteral("5901234123457");
                const QImage before = EAN13ByAThread(value);
                const QByteArray other = TestSupport::Contents(shipped.filePath(OCRFonts::FontFileNameA));
                if (!c.change(fonts.filePath(OCRFonts::FontFileNameB), other)) return QStringLiteral("no change");
                QString found;
                const QImage drawn = EAN13Picture(value);
                if (drawn != before) found += "drawn otherwise by the thread that drew at start\n";
                if (EAN13ByAThread(value) != before) found += "drawn otherwise by a new thread\n";
                if (TestSupport::DecodeOne(drawn).text != value) found += "does not read back\n";
                return found;
            },
            int(i));
    }
}
