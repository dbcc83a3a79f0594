#include "OutputFixture.h"

#include "engine/PictureFunctions.h"
#include "platform/Picture.h"

#include <QFileInfo>
#include <QUrl>

namespace {

std::shared_ptr<Platform::Picture> Opaque(int width, int height)
{
    auto picture = std::make_shared<Platform::Picture>(width, height);
    picture->Image().fill(Qt::black);
    return picture;
}

QRect OpaqueBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 255) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

TEST(DocumentIconImage, PictureIsShrunkToFitAndCentredNeverEnlarged)
{
    const struct {
        int width, height;
        QRect drawn;
    } cases[] = {
        {400, 100, {0, 48, 128, 32}},
        {100, 300, {43, 0, 42, 128}}, // 42.67 cut to 42
        {50, 50, {39, 39, 50, 50}},
        {128, 128, {0, 0, 128, 128}},
    };
    for (const auto& c : cases) {
        const QImage icon = BarcodeOutput::DocumentIconImage(Opaque(c.width, c.height));
        EXPECT_EQ(icon.size(), QSize(128, 128));
        EXPECT_EQ(OpaqueBox(icon), c.drawn) << c.width << "x" << c.height;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)) == 0, c.drawn.left() > 0 || c.drawn.top() > 0);
    }
}

TEST_F(OutputTest, DocumentIconIsTheFilesThumbnail)
{
    const QString file = Path(QStringLiteral("label.eps"));
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n");
    auto layer = Layer(QStringLiteral("ICON-1"));
    ASSERT_TRUE(BarcodeOutput::SetDocumentIcon(file, PictureFunctions::BarcodePicture(layer, 200)));
    const QString thumbnail = BarcodeOutput::DocumentIconFile(file);
    const QImage icon(thumbnail);
    EXPECT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(icon.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    EXPECT_EQ(icon.text(QStringLiteral("Thumb::MTime")),
              QString::number(QFileInfo(file).lastModified().toSecsSinceEpoch()));
    EXPECT_EQ(QFileInfo(thumbnail).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    QFile::remove(thumbnail);

    // Refusals change nothing.
    EXPECT_FALSE(BarcodeOutput::SetDocumentIcon(mDir.path(), Opaque(10, 10)));
    EXPECT_FALSE(BarcodeOutput::SetDocumentIcon(Path(QStringLiteral("missing.eps")), Opaque(10, 10)));
    EXPECT_FALSE(BarcodeOutput::SetDocumentIcon(file, nullptr));
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
}

TEST_F(OutputTest, EverySaverGivesItsFileAnIcon)
{
    using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);
    const struct {
        const char* name;
        Saver save;
    } savers[] = {{"a.eps", BarcodeOutput::SaveEPS}, {"a.pdf", BarcodeOutput::SavePDF},
                  {"a.png", BarcodeOutput::SavePNG}, {"a.bmp", BarcodeOutput::SaveBMP},
                  {"a.tif", BarcodeOutput::SaveTIFF}};
    for (const auto& s : savers) {
        ScriptedDialogsInUse scripted;
        const QString file = Path(QLatin1String(s.name));
        scripted.dialogs->AnswerFile(file);
        ASSERT_TRUE(s.save(Layer(QStringLiteral("ICON-2")), QStringLiteral("a"), QString())) << s.name;
        const QImage icon(BarcodeOutput::DocumentIconFile(file));
        EXPECT_EQ(icon.size(), QSize(128, 128)) << s.name;
        QFile::remove(BarcodeOutput::DocumentIconFile(file));
    }
    // A temporary file is moved or removed: a thumbnail of its path would be an orphan.
    const QString temporary = BarcodeOutput::SaveTempPDF(Layer(QStringLiteral("ICON-3")), mDir.path());
    ASSERT_FALSE(temporary.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(temporary)));
}

TEST_F(OutputTest, SaversWriteNoIconWhenIconsAreTurnedOff)
{
    ASSERT_TRUE(BarcodeOutput::DocumentIconsWritten());
    BarcodeOutput::SetDocumentIconsWritten(false);
    ScriptedDialogsInUse scripted;
    const QString file = Path(QStringLiteral("quiet.png"));
    scripted.dialogs->AnswerFile(file);
    const bool saved = BarcodeOutput::SavePNG(Layer(QStringLiteral("ICON-4")), QStringLiteral("quiet"), QString());
    BarcodeOutput::SetDocumentIconsWritten(true);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(file)));
}
