#include "OutputFixture.h"

#include "engine/PictureFunctions.h"
#include "output/OutputSupport.h"
#include "output/PostScriptToPDF.h"
#include "platform/Errors.h"
#include "platform/Picture.h"
#include "symbologies/eanupc/ZephralEAN13.h"
#include "symbologies/twod/ZephralQRCode.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPainter>
#include <QUrl>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace {

std::shared_ptr<Platform::Picture> Opaque(int width, int height)
{
    auto picture = std::make_shared<Platform::Picture>(width, height);
    picture->Image().fill(Qt::black);
    return picture;
}

// A picture of one colour.
std::shared_ptr<Platform::Picture> Filled(int width, int height, Qt::GlobalColor colour)
{
    auto picture = std::make_shared<Platform::Picture>(width, height);
    picture->Image().fill(colour);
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

// Pixels a length measures at dpi, rounded up.
int Measured(double millimetres, std::int64_t dpi)
{
    return int(std::ceil(double(dpi) * millimetres / 25.4 - 1e-8));
}

QImage OnWhite(const QImage& icon)
{
    QImage flat(icon.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, icon);
    return flat;
}

// The user's cache folder moved to a folder of the test's own while it lives.
class PrivateCache {
public:
    explicit PrivateCache(const QString& folder)
        : mSaved(qgetenv("XDG_CACHE_HOME")), mTestMode(TestSupport::StandardPathsTestMode())
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder));
    }
    ~PrivateCache()
    {
        if (mSaved.isNull()) {
            qunsetenv("XDG_CACHE_HOME");
        } else {
            qputenv("XDG_CACHE_HOME", mSaved);
        }
        QStandardPaths::setTestModeEnabled(mTestMode);
    }
    PrivateCache(const PrivateCache&) = delete;
    PrivateCache& operator=(const PrivateCache&) = delete;

private:
    QByteArray mSaved;
    bool mTestMode;
};

} // namespace

TEST(DocumentIconDPI, HighestWholeResolutionLeavingThePixelForTheEdge)
{
    // floor(127 x 25.4 / longest), at most 200; 1 at the least.
    const struct {
        double longest;
        std::int64_t dpi;
    } cases[] = {
        {10.0, 200}, // 78.7 px at 200 DPI: never enlarged beyond it
        {16.2, 199}, // 199.1; 126.9 px
        {37.29, 86}, // EAN-13 at 0.33 mm: 86.5; 126.3 px
        {100.0, 32}, // 32.26; 126.0 px
        {2000.0, 1}, // 1.61; 78.7 px
        {5000.0, 1}, // too large even at 1 DPI: the canvas shrinks it
        {0.0, 200},  // no size: as before
        {-3.0, 200}, {std::numeric_limits<double>::quiet_NaN(), 200}, {std::numeric_limits<double>::infinity(), 200},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarcodeOutput::Support::DocumentIconDPI(c.longest), c.dpi) << c.longest;
    }
}

TEST(DocumentIconImage, PictureThatFitsIsCopiedAtWholePixels)
{
    const struct {
        int width, height;
        QRect drawn;
    } cases[] = {
        {127, 90, {0, 19, 127, 90}}, // (128 - 127) / 2 = 0.5 cut to 0
        {90, 127, {19, 0, 90, 127}},
        {2, 1, {63, 63, 2, 1}},
        {128, 33, {0, 47, 128, 33}},
    };
    for (const auto& c : cases) {
        auto picture = std::make_shared<Platform::Picture>(c.width, c.height);
        picture->Image().fill(Qt::black);
        picture->Image().setPixel(0, 0, qRgb(255, 0, 0));
        const QImage icon = BarcodeOutput::DocumentIconImage(picture);
        EXPECT_EQ(icon.size(), QSize(128, 128));
        EXPECT_EQ(OpaqueBox(icon), c.drawn) << c.width << "x" << c.height;
        // Not resampled: the corner pixel keeps its colour exactly.
        EXPECT_EQ(icon.pixel(c.drawn.topLeft()), qRgb(255, 0, 0)) << c.width << "x" << c.height;
        EXPECT_EQ(icon.pixel(c.drawn.bottomRight()), qRgb(0, 0, 0)) << c.width << "x" << c.height;
    }
}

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

std::shared_ptr<ArtisticLayer> EAN13Layer(double x)
{
    auto symbol = std::make_shared<ZephralEAN13>();
    symbol->SetValue(QStringLiteral("5901234123457"));
    symbol->SetXDimension(x);
    symbol->SetDPI(300);
    return std::make_shared<ArtisticLayer>(symbol);
}

TEST_F(OutputTest, IconArtworkIsDrawnAsLargeAsTheIconNeedsAndCentred)
{
    auto tall = Layer(QStringLiteral("ICON-5"));
    tall->SetMargins(true);
    tall->SetMarginTop(40);
    tall->SetMarginBottom(40);
    auto tinySymbol = Code128(QStringLiteral("1"));
    tinySymbol->SetQuietZones(false);
    tinySymbol->SetXDimension(0.25);
    const struct {
        const char* name;
        std::shared_ptr<ArtisticLayer> layer;
        bool tiny;
    } cases[] = {
        {"wide", EAN13Layer(0.33), false},
        {"tall", tall, false},
        {"tiny", std::make_shared<ArtisticLayer>(tinySymbol), true},
    };
    const QString file = Path(QStringLiteral("sized.eps"));
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n");
    for (const auto& c : cases) {
        const double width = c.layer->MillimeterWidth();
        const double height = c.layer->MillimeterHeight();
        // The highest whole DPI up to 200 at which the longest side measures
        // at most 127 pixels, a pixel left for the raster's edge.
        std::int64_t dpi = 200;
        while (dpi > 1 && Measured(std::max(width, height), dpi) > 127) --dpi;
        EXPECT_EQ(dpi == 200, c.tiny) << c.name << ": " << dpi;
        // The artwork as the engine draws it there: it fits, and is not scaled.
        const auto expected = PictureFunctions::BarcodePicture(c.layer, dpi);
        ASSERT_TRUE(expected) << c.name;
        const QSize drawn = expected->Image().size();
        EXPECT_LE(std::max(drawn.width(), drawn.height()), 128) << c.name;
        EXPECT_EQ(drawn.width() > drawn.height(), width > height) << c.name;

        BarcodeOutput::Support::AttachDocumentIcon(file, c.layer);
        const QImage icon(BarcodeOutput::DocumentIconFile(file));
        ASSERT_EQ(icon.size(), QSize(128, 128)) << c.name;
        EXPECT_EQ(OpaqueBox(icon), QRect(QPoint((128 - drawn.width()) / 2, (128 - drawn.height()) / 2), drawn))
            << c.name;
        // The layer is put back as it was.
        EXPECT_EQ(c.layer->GetBase()->DPI(), 300) << c.name;
        QFile::remove(BarcodeOutput::DocumentIconFile(file));
    }
}

TEST_F(OutputTest, IconOfASymbolLargeEnoughStillReads)
{
    auto code128 = Code128(QStringLiteral("12"));
    auto qr = std::make_shared<ZephralQRCode>();
    qr->SetValue(QStringLiteral("TESSALY"));
    qr->SetDPI(300);
    const struct {
        const char* name;
        std::shared_ptr<ArtisticLayer> layer;
        QString text, format;
    } cases[] = {
        {"Code 128", std::make_shared<ArtisticLayer>(code128), QStringLiteral("12"), QStringLiteral("Code128")},
        {"QR Code", std::make_shared<ArtisticLayer>(qr), QStringLiteral("TESSALY"), QStringLiteral("QRCode")},
    };
    const QString file = Path(QStringLiteral("read.png"));
    Write(file, "not read");
    for (const auto& c : cases) {
        BarcodeOutput::Support::AttachDocumentIcon(file, c.layer);
        const QImage icon(BarcodeOutput::DocumentIconFile(file));
        ASSERT_EQ(icon.size(), QSize(128, 128)) << c.name;
        const TestSupport::Decoded read = TestSupport::DecodeOne(OnWhite(icon));
        EXPECT_TRUE(read.valid) << c.name;
        EXPECT_EQ(read.text, c.text) << c.name;
        EXPECT_EQ(read.format, c.format) << c.name;
        QFile::remove(BarcodeOutput::DocumentIconFile(file));
    }
}

TEST_F(OutputTest, ThumbnailFolderIsPrivateAndOnlyTheThumbnailIsLeftInIt)
{
    // A cache of this test's own: the shared one of the test mode is in use
    // by the programs running beside it.
    const PrivateCache cache(Path(QStringLiteral("cache")));
    const QString first = Path(QStringLiteral("first.eps"));
    const QString second = Path(QStringLiteral("second.eps"));
    Write(first, "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(second, "%!PS-Adobe-3.0 EPSF-3.0\n");
    const QString folder = QFileInfo(BarcodeOutput::DocumentIconFile(first)).absolutePath();
    ASSERT_EQ(folder, Path(QStringLiteral("cache/thumbnails/normal")));

    BarcodeOutput::Support::AttachDocumentIcon(first, Layer(QStringLiteral("ICON-6")));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{QFileInfo(BarcodeOutput::DocumentIconFile(first)).fileName()});

    // The folder taken away between two saves is made again.
    QDir(folder).removeRecursively();
    BarcodeOutput::Support::AttachDocumentIcon(second, Layer(QStringLiteral("ICON-6")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              QStringList{QFileInfo(BarcodeOutput::DocumentIconFile(second)).fileName()});
    EXPECT_EQ(QImage(BarcodeOutput::DocumentIconFile(second)).text(QStringLiteral("Thumb::URI")),
              QUrl::fromLocalFile(second).toString(QUrl::FullyEncoded));
}

TEST_F(OutputTest, TemporaryFilesAndTurnedOffIconsGetNoThumbnail)
{
    const auto layer = Layer(QStringLiteral("ICON-7"));
    const QString temporaries[] = {
        BarcodeOutput::SaveTempEPS(layer, mDir.path()),
        BarcodeOutput::SaveTempPDF(layer, mDir.path()),
        BarcodeOutput::SaveTempPNG(layer, 300),
    };
    // The PDF is made only with a converter.
    const bool converter = BarcodeOutput::PostScriptToPDF::Available();
    for (const QString& temporary : temporaries) {
        if (temporary.isEmpty()) continue;
        EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(temporary))) << temporary.toStdString();
        QFile::remove(temporary);
    }
    EXPECT_FALSE(temporaries[0].isEmpty());
    if (converter) {
        EXPECT_FALSE(temporaries[1].isEmpty());
    }
    EXPECT_FALSE(temporaries[2].isEmpty());

    const QString file = Path(QStringLiteral("off.eps"));
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n");
    BarcodeOutput::SetDocumentIconsWritten(false);
    BarcodeOutput::Support::AttachDocumentIcon(file, layer);
    BarcodeOutput::SetDocumentIconsWritten(true);
    EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(file)));
    if (!converter) GTEST_SKIP() << "no converter: the temporary PDF was not made";
}

TEST_F(OutputTest, EverySaverGivesItsFileAnIcon)
{
    using Saver = bool (*)(const std::shared_ptr<ArtisticLayer>&, const QString&, const QString&);
    const struct {
        const char* name;
        Saver save;
    } savers[] = {{"a.eps", BarcodeOutput::SaveEPS},
                  {"a.pdf", BarcodeOutput::SavePDF},
                  {"a.png", BarcodeOutput::SavePNG},
                  {"a.bmp", BarcodeOutput::SaveBMP},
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

// The thumbnails are laid out as file managers look for them: private folders
// and files, named by the MD5 of the file's URI, holding the URI, the
// modification time and the size, in the normal size alone, which holds the
// 128-pixel icon whole; a file replaced keeps no thumbnail of what it held
// before, of either size.
TEST_F(OutputTest, ThumbnailsFollowTheFreedesktopLayoutAndNeverGoStale)
{
    const PrivateCache cache(Path(QStringLiteral("home-cache")));
    const QString file = Path(QString::fromUtf8("my label \u00e9.eps"));
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n");
    // A symbol whose modules the 128-pixel icon holds at two pixels and more.
    BarcodeOutput::Support::AttachDocumentIcon(file, std::make_shared<ArtisticLayer>(Code128(QStringLiteral("12"))));

    // Escaped as GLib's g_filename_to_uri escapes it, the name the desktop's
    // file managers take a thumbnail by.
    const QByteArray uri = "file://" + QUrl::toPercentEncoding(file, "/!$&'()*+,;=:@");
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
    const QString thumbnails = Path(QStringLiteral("home-cache/thumbnails"));
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 07777u;
    };
    EXPECT_EQ(mode(thumbnails), 0700u);
    struct stat original {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &original), 0);
    const struct {
        const char* folder;
        int side; // 0: none written
    } sizes[] = {{"normal", 128}, {"large", 0}};
    for (int i = 0; i < 2; ++i) {
        const QString folder = QDir(thumbnails).filePath(QLatin1String(sizes[i].folder));
        SCOPED_TRACE(folder.toStdString());
        const QString thumbnail = QDir(folder).filePath(name);
        EXPECT_EQ(BarcodeOutput::DocumentIconFile(file, i == 1), thumbnail);
        if (sizes[i].side == 0) {
            EXPECT_FALSE(QFileInfo::exists(folder)) << "no folder of that size is made";
            continue;
        }
        EXPECT_EQ(mode(folder), 0700u);
        EXPECT_EQ(mode(thumbnail), 0600u);
        const QImage icon(thumbnail);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(sizes[i].side, sizes[i].side));
        EXPECT_EQ(icon.text(QStringLiteral("Thumb::URI")).toStdString(), uri.toStdString());
        EXPECT_EQ(icon.text(QStringLiteral("Thumb::MTime")).toLongLong(), qint64(original.st_mtime));
        EXPECT_EQ(icon.text(QStringLiteral("Thumb::Size")).toLongLong(), qint64(original.st_size));
        EXPECT_FALSE(OpaqueBox(icon).isEmpty()) << "the artwork is drawn";
        // The thumbnail file managers show reads as the symbol.
        EXPECT_EQ(TestSupport::DecodeOne(OnWhite(icon)).text.toStdString(), "12");
    }
    EXPECT_EQ(QDir(thumbnails).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"normal"});

    // The file replaced: the thumbnail follows its new size, a large one of an
    // older content goes, and when the new one cannot be stored none of the
    // old ones is left.
    const QString large = BarcodeOutput::DocumentIconFile(file, true);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(large).absolutePath()));
    Write(large, "a large thumbnail of an older content");
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n% another content\n");
    BarcodeOutput::Support::AttachDocumentIcon(file, Layer(QStringLiteral("NEW")));
    EXPECT_EQ(QImage(BarcodeOutput::DocumentIconFile(file)).text(QStringLiteral("Thumb::Size")).toLongLong(),
              QFileInfo(file).size());
    EXPECT_FALSE(QFileInfo::exists(large));
    ASSERT_TRUE(QFile::remove(BarcodeOutput::DocumentIconFile(file)));
    ASSERT_TRUE(QDir().mkdir(BarcodeOutput::DocumentIconFile(file))); // a normal thumbnail that cannot be written
    Write(large, "a large thumbnail of an older content");
    Write(file, "%!PS-Adobe-3.0 EPSF-3.0\n% a third content\n");
    BarcodeOutput::Support::AttachDocumentIcon(file, Layer(QStringLiteral("THIRD")));
    EXPECT_FALSE(QFileInfo::exists(large));
    EXPECT_TRUE(QFileInfo(BarcodeOutput::DocumentIconFile(file)).isDir()) << "nothing written in its place";
}

// A batch defers its thumbnails: they are queued at once and stored by the
// scope's end as they would have been stored at once, the last one queued for
// a file being the one kept.
TEST_F(OutputTest, DeferredThumbnailsAreStoredByTheScopesEndInTheirOrder)
{
    const PrivateCache cache(Path(QStringLiteral("deferred-cache")));
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        files << Path(QStringLiteral("deferred %1.eps").arg(i));
        Write(files.back(), "%!PS-Adobe-3.0 EPSF-3.0\n");
    }
    {
        BarcodeOutput::DeferredDocumentIcons deferred;
        for (const QString& file : files) {
            ASSERT_TRUE(BarcodeOutput::SetDocumentIcon(file, Filled(40, 20, Qt::red)));
            // The same file again with another picture: this is the one kept.
            ASSERT_TRUE(BarcodeOutput::SetDocumentIcon(file, Filled(20, 40, Qt::blue)));
        }
        // Refusals are still given at once.
        EXPECT_FALSE(BarcodeOutput::SetDocumentIcon(Path(QStringLiteral("missing.eps")), Opaque(10, 10)));
        EXPECT_FALSE(BarcodeOutput::SetDocumentIcon(files[0], nullptr));
    }
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QImage normal(BarcodeOutput::DocumentIconFile(file));
        ASSERT_EQ(normal.size(), QSize(128, 128));
        EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(file, true)));
        // It fits: copied whole and centred.
        EXPECT_EQ(OpaqueBox(normal), QRect(54, 44, 20, 40));
        EXPECT_EQ(normal.pixel(64, 64), QColor(Qt::blue).rgb());
        EXPECT_EQ(normal.text(QStringLiteral("Thumb::URI")).toStdString(),
                  QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toStdString());
        EXPECT_EQ(normal.text(QStringLiteral("Thumb::Size")).toLongLong(), QFileInfo(file).size());
    }
    // Without a scope the thumbnails are stored before the call returns.
    ASSERT_TRUE(BarcodeOutput::SetDocumentIcon(files[0], Filled(10, 10, Qt::green)));
    EXPECT_EQ(QImage(BarcodeOutput::DocumentIconFile(files[0])).pixel(64, 64), QColor(Qt::green).rgb());
    EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(files[0], true)));
}

// The batch's icons drawn on the background threads: each file keeps the
// thumbnail of the last drawing queued for it, and a drawing that fails or
// gives no picture leaves none, even after an earlier one was stored.
TEST_F(OutputTest, ThumbnailsDrawnLaterAreTheLastDrawingsOrNone)
{
    const PrivateCache cache(Path(QStringLiteral("drawn-cache")));
    using Drawn = std::shared_ptr<Platform::Picture>;
    struct Case {
        const char* name;
        std::function<Drawn()> last;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"a picture", [&] { return Filled(20, 40, Qt::blue); }, true},
        {"no picture", [] { return Drawn(); }, false},
        {"a failing drawing", []() -> Drawn { throw Platform::NilObjectException(); }, false},
    };
    std::vector<QString> files;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        files.push_back(Path(QStringLiteral("drawn %1.eps").arg(i)));
        Write(files.back(), "%!PS-Adobe-3.0 EPSF-3.0\n");
        // A thumbnail of an older content.
        ASSERT_TRUE(BarcodeOutput::SetDocumentIcon(files.back(), Filled(10, 10, Qt::green)));
    }
    std::vector<int> drawn(cases.size(), 0);
    {
        BarcodeOutput::DeferredDocumentIcons deferred;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            ASSERT_TRUE(BarcodeOutput::SetDocumentIconDrawn(files[i], [&, i] {
                ++drawn[i];
                return Filled(40, 20, Qt::red);
            }));
            ASSERT_TRUE(BarcodeOutput::SetDocumentIconDrawn(files[i], [&, i] {
                ++drawn[i];
                return cases[i].last();
            }));
        }
        // A missing file is refused at once and draws nothing.
        EXPECT_FALSE(BarcodeOutput::SetDocumentIconDrawn(Path(QStringLiteral("missing.eps")), [&] {
            ADD_FAILURE() << "drawn for a missing file";
            return Drawn();
        }));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(drawn[i], 2);
        const QImage normal(BarcodeOutput::DocumentIconFile(files[i]));
        EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(files[i], true)));
        if (!cases[i].kept) {
            EXPECT_TRUE(normal.isNull());
            continue;
        }
        ASSERT_EQ(normal.size(), QSize(128, 128));
        EXPECT_EQ(OpaqueBox(normal), QRect(54, 44, 20, 40));
        EXPECT_EQ(normal.pixel(64, 64), QColor(Qt::blue).rgb());
        EXPECT_EQ(normal.text(QStringLiteral("Thumb::Size")).toLongLong(), QFileInfo(files[i]).size());
    }
    // Without a scope the drawing is stored before the call returns.
    ASSERT_TRUE(BarcodeOutput::SetDocumentIconDrawn(files[1], [&] { return Filled(10, 10, Qt::green); }));
    EXPECT_EQ(QImage(BarcodeOutput::DocumentIconFile(files[1])).pixel(64, 64), QColor(Qt::green).rgb());
    EXPECT_FALSE(QFileInfo::exists(BarcodeOutput::DocumentIconFile(files[1], true)));
}
