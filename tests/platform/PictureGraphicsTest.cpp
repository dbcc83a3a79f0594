// Pictures and their graphics context: sizes, transparency, resolution, the
// state kept between calls, and where the hanging pen puts its pixels.
#include "platform/Errors.h"
#include "platform/FontSource.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

using Platform::Graphics;
using Platform::Picture;

namespace {

// Bounds of the pixels with any ink.
QRect InkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > 0) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int AlphaAt(const Picture& p, int x, int y)
{
    return qAlpha(p.Image().pixel(x, y));
}

} // namespace

TEST(Picture, SidesAndAreaAreChecked)
{
    struct Case {
        std::int64_t width, height;
        enum { Made, OutOfBounds, TooLarge } result;
    } cases[] = {
        {1, 1, Case::Made},
        {32767, 1, Case::Made},
        {1, 32767, Case::Made},
        {0, 10, Case::OutOfBounds},
        {10, -1, Case::OutOfBounds},
        {32768, 1, Case::OutOfBounds},
        {1, 40000000000, Case::OutOfBounds},
        {32767, 32767, Case::TooLarge}, // 2^30 pixels
        {20000, 13422, Case::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        switch (c.result) {
        case Case::Made: {
            EXPECT_TRUE(Picture::SizeAllowed(c.width, c.height));
            const Picture p(c.width, c.height);
            EXPECT_EQ(p.Width(), c.width);
            EXPECT_EQ(p.Height(), c.height);
            EXPECT_TRUE(p.Image().hasAlphaChannel());
            EXPECT_TRUE(InkBounds(p.Image()).isNull()); // transparent when made
            break;
        }
        case Case::OutOfBounds:
            EXPECT_FALSE(Picture::SizeAllowed(c.width, c.height));
            try {
                Picture p(c.width, c.height);
                ADD_FAILURE() << "made";
            } catch (const Platform::OutOfBoundsException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Width/Height needs to be in the range 1-32767"));
            }
            break;
        case Case::TooLarge:
            EXPECT_FALSE(Picture::SizeAllowed(c.width, c.height));
            EXPECT_THROW(Picture(c.width, c.height), Platform::OutOfMemoryException);
            break;
        }
    }
    EXPECT_TRUE(Picture::SizeAllowed(16384, 16384)); // exactly 2^28
}

TEST(Picture, APictureMadeAfterOneOfItsSizeIsTransparentAndCopiesOfTheOldOneKeepTheirPixels)
{
    // Small and large pictures (large ones take the memory one of their size
    // left), 32-bit and gray, some of them with a copy of their pixels kept
    // while the next picture is made and drawn on.
    struct Case {
        const char* name;
        int width, height;
        Picture::Depth depth;
        bool copyKept;
    } cases[] = {
        {"small", 40, 30, Picture::Depth::Colour, false},
        {"large", 1100, 700, Picture::Depth::Colour, false},
        {"large, copy kept", 1100, 700, Picture::Depth::Colour, true},
        {"large gray", 2100, 700, Picture::Depth::Gray, false},
        {"large gray turned 32-bit, copy kept", 2100, 700, Picture::Depth::Gray, true},
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const auto every = [](const QImage& image, QRgb value) {
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (!std::all_of(row, row + image.width(), [value](QRgb pixel) { return pixel == value; })) return false;
        }
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage kept;
        for (int round = 0; round < 3; ++round) {
            {
                Picture first(c.width, c.height, c.depth);
                first.Image().fill(red);
                if (c.copyKept) kept = first.Image();
            }
            Picture next(c.width, c.height, c.depth);
            EXPECT_EQ(next.Holds(), c.depth == Picture::Depth::Gray ? Picture::Held::Clear : Picture::Held::Colour);
            EXPECT_TRUE(every(next.Image(), 0)) << "transparent when made";
            next.Image().fill(blue);
            if (c.copyKept) {
                EXPECT_TRUE(every(kept, red)) << "the copy keeps its pixels";
            }
        }
    }
}

TEST(Picture, KeepsItsResolutionOnBothAxes)
{
    Picture p(10, 10);
    EXPECT_EQ(p.HorizontalResolution(), 72);
    p.SetHorizontalResolution(300);
    p.SetVerticalResolution(600);
    p.SetVerticalResolution(0); // ignored
    EXPECT_EQ(p.HorizontalResolution(), 300);
    EXPECT_EQ(p.VerticalResolution(), 600);
    EXPECT_NEAR(p.Image().dotsPerMeterX() * 0.0254, 300, 0.01);
    EXPECT_NEAR(p.Image().dotsPerMeterY() * 0.0254, 600, 0.01);
}

TEST(Picture, AGrayPictureTurns32BitAsWhatItHolds)
{
    // level -1: left clear.
    struct Case {
        int level;
        QRgb expected;
    } cases[] = {{-1, 0x00000000}, {0, 0xFF000000}, {0x5A, 0xFF5A5A5A}, {255, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Picture picture(7, 3, Picture::Depth::Gray);
        picture.SetHorizontalResolution(300);
        picture.SetVerticalResolution(600);
        EXPECT_EQ(picture.Holds(), Picture::Held::Clear);
        if (c.level >= 0) picture.FillGray(std::uint8_t(c.level));
        EXPECT_EQ(picture.Holds(), c.level >= 0 ? Picture::Held::Gray : Picture::Held::Clear);
        EXPECT_EQ(picture.Pixels().format(),
                  c.level >= 0 ? QImage::Format_Grayscale8 : QImage::Format_ARGB32_Premultiplied);
        // Asking for the graphics context turns it 32-bit, as does asking for the pixels.
        picture.Graphics();
        EXPECT_EQ(picture.Holds(), Picture::Held::Colour);
        const QImage& image = picture.Image();
        ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.size(), QSize(7, 3));
        EXPECT_EQ(image.dotsPerMeterX(), 11811);
        EXPECT_EQ(image.dotsPerMeterY(), 23622);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) EXPECT_EQ(image.pixel(x, y), c.expected);
        }
        picture.FillGray(1); // a 32-bit picture stays as it is
        EXPECT_EQ(picture.Image().pixel(0, 0), c.expected);
    }
}

TEST(Graphics, KeepsColourPenAndFontBetweenCalls)
{
    Picture p(40, 20);
    Graphics& g = p.Graphics();
    EXPECT_EQ(&g, &p.Graphics());
    EXPECT_EQ(g.PenSize(), 1);
    g.SetDrawingColor(Platform::MakeColorValue(255, 0, 0));
    g.SetPenSize(2.5);
    g.SetPenSize(-1); // ignored
    g.SetFontName(QStringLiteral("DejaVu Sans"));
    g.SetFontSize(14.5);
    g.SetBold(true);
    g.FillRectangle(0, 0, 10, 10);
    g.FillRectangle(20, 0, 10, 10);
    EXPECT_EQ(g.PenSize(), 2.5);
    EXPECT_EQ(g.FontSize(), 14.5);
    EXPECT_TRUE(g.Bold());
    EXPECT_EQ(p.Image().pixel(25, 5), qRgba(255, 0, 0, 255));
    EXPECT_EQ(g.FontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(g.Font().bold());

    // Transparency of the platform colour: 0 opaque, 255 clear.
    g.SetDrawingColor(Platform::MakeColorValue(0, 0, 255, 255 - 128));
    g.FillRectangle(0, 10, 10, 10);
    EXPECT_NEAR(qAlpha(p.Image().pixel(5, 15)), 128, 1);
}

TEST(Graphics, HangingPenCoversTheExpectedPixels)
{
    struct Case {
        const char* name;
        double pen;
        std::function<void(Graphics&)> draw;
        QRect bounds;
        QPoint inked; // a pixel with full ink
        QPoint clear; // a pixel inside the bounds left clear
    } cases[] = {
        {"horizontal line",
         3,
         [](Graphics& g) { g.DrawLine(10, 20, 40, 20); },
         QRect(10, 20, 33, 3),
         {40, 21},
         {-1, -1}},
        {"vertical line", 2, [](Graphics& g) { g.DrawLine(10, 5, 10, 30); }, QRect(10, 5, 2, 27), {11, 29}, {-1, -1}},
        {"diagonal line", 1, [](Graphics& g) { g.DrawLine(0, 0, 20, 20); }, QRect(0, 0, 21, 21), {10, 10}, {18, 2}},
        {"rectangle outline",
         3,
         [](Graphics& g) { g.DrawRectangle(10, 10, 30, 20); },
         QRect(10, 10, 30, 20),
         {12, 15},
         {13, 15}},
        {"thin rectangle",
         3,
         [](Graphics& g) { g.DrawRectangle(10, 10, 5, 20); },
         QRect(10, 10, 5, 20),
         {12, 20},
         {-1, -1}},
        {"filled rectangle", 7, [](Graphics& g) { g.FillRectangle(3, 4, 5, 6); }, QRect(3, 4, 5, 6), {7, 9}, {-1, -1}},
        {"oval outline", 4, [](Graphics& g) { g.DrawOval(10, 10, 40, 40); }, QRect(10, 10, 40, 40), {11, 30}, {30, 30}},
        {"filled oval", 4, [](Graphics& g) { g.FillOval(10, 10, 40, 20); }, QRect(10, 10, 40, 20), {30, 20}, {-1, -1}},
        {"closed path",
         2,
         [](Graphics& g) {
             QPainterPath path;
             path.moveTo(10, 10);
             path.lineTo(40, 10);
             path.lineTo(40, 40);
             path.lineTo(10, 40);
             path.closeSubpath();
             g.DrawPath(path);
         },
         QRect(10, 10, 32, 32),
         {10, 25},
         {25, 25}},
        {"filled path",
         9,
         [](Graphics& g) {
             QPainterPath path;
             path.moveTo(10, 10);
             path.lineTo(40, 10);
             path.lineTo(40, 40);
             path.closeSubpath();
             g.FillPath(path);
         },
         QRect(10, 10, 30, 30),
         {39, 11},
         {11, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p(60, 60);
        Graphics& g = p.Graphics();
        g.SetPenSize(c.pen);
        c.draw(g);
        EXPECT_EQ(InkBounds(p.Image()), c.bounds);
        EXPECT_EQ(AlphaAt(p, c.inked.x(), c.inked.y()), 255);
        if (c.clear.x() >= 0) {
            EXPECT_EQ(AlphaAt(p, c.clear.x(), c.clear.y()), 0);
        }
    }
}

TEST(Graphics, DrawsPicturesScaledOverWhatIsThere)
{
    Picture child(10, 10);
    child.Graphics().SetDrawingColor(Platform::MakeColorValue(0, 0, 0));
    child.Graphics().FillRectangle(0, 0, 5, 10); // left half ink, right half clear

    Picture parent(50, 50);
    Graphics& g = parent.Graphics();
    g.SetDrawingColor(Platform::MakeColorValue(255, 0, 0));
    g.FillRectangle(0, 0, 50, 50);
    g.DrawPicture(child, 10, 20, 20, 20, 0, 0, 10, 10);
    EXPECT_EQ(parent.Image().pixel(12, 30), qRgba(0, 0, 0, 255));
    EXPECT_EQ(parent.Image().pixel(27, 30), qRgba(255, 0, 0, 255)); // shows through
    EXPECT_EQ(parent.Image().pixel(12, 45), qRgba(255, 0, 0, 255));
}

TEST(Graphics, TextSitsOnItsBaseline)
{
    Picture p(400, 200);
    Graphics& g = p.Graphics();
    g.SetFontName(QStringLiteral("DejaVu Sans"));
    g.SetFontSize(40);
    const double width = g.TextWidth(QStringLiteral("HHHH"));
    EXPECT_GT(width, 60);
    EXPECT_GT(g.TextHeight(), g.TextAscent());
    EXPECT_GT(g.TextAscent(), 25);

    g.DrawText(QStringLiteral("HHHH"), 50, 100);
    const QRect ink = InkBounds(p.Image());
    EXPECT_NEAR(ink.bottom() + 1, 100, 1);
    EXPECT_NEAR(ink.left(), 50, 5);
    EXPECT_NEAR(ink.width(), width, 10);

    // A shape is centred on its anchor; a quarter turn stands it upright.
    for (double rotation : {0.0, -M_PI / 2}) {
        Picture q(400, 400);
        Graphics& s = q.Graphics();
        s.SetFontName(QStringLiteral("DejaVu Sans"));
        s.SetFontSize(40);
        s.DrawTextShape(QStringLiteral("HHHH"), 200, 200, rotation);
        const QRect box = InkBounds(q.Image());
        SCOPED_TRACE(rotation);
        if (rotation == 0) {
            EXPECT_NEAR(box.center().x(), 200, 3);
            EXPECT_NEAR(box.bottom() + 1, 200, 1);
        } else {
            EXPECT_NEAR(box.center().y(), 200, 3);
            EXPECT_NEAR(box.right() + 1, 200, 1); // the baseline runs upward at x = 200
            EXPECT_GT(box.height(), box.width());
        }
    }
}

TEST(Graphics, DrawsThroughACallersPainterAndLeavesItAsItWas)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::green, 7));
    Graphics g(&painter);
    EXPECT_EQ(g.Width(), 30);
    g.SetDrawingColor(Platform::MakeColorValue(0, 0, 255));
    g.FillRectangle(5, 5, 10, 10);
    EXPECT_EQ(painter.pen().width(), 7);
    painter.end();
    EXPECT_EQ(image.pixel(10, 10), qRgba(0, 0, 255, 255));
    EXPECT_EQ(InkBounds(image), QRect(5, 5, 10, 10));
}

// DejaVu Sans registered from its file while they are held, as the
// application registers the faces it draws large text with; none where it
// is not installed so.
static QList<Platform::FaceRegistration> RegisterDejaVuSans()
{
    const auto face = Platform::FontconfigFontSource()->FontWithName(QStringLiteral("DejaVuSans"));
    if (!face || !face->FilePath) return {};
    return {Platform::RegisterFaceName(QStringLiteral("DejaVu Sans"), face->DrawingFamily, face->DrawingStyle),
            Platform::RegisterFaceFile(face->DrawingFamily, face->DrawingStyle, *face->FilePath)};
}

// Qt reads the outlines of large glyphs through the FreeType face all sizes
// of a face share, in the state the glyphs drawn last left it: large text
// drawn after a small size of its face came out with edges a few levels
// apart. It is drawn from a face of its own, the same pixels every time.
TEST(Graphics, LargeTextDrawsTheSamePixelsWhateverWasDrawnBefore)
{
    const auto registered = RegisterDejaVuSans();
    ASSERT_FALSE(registered.isEmpty()) << "DejaVu Sans is installed from a file";
    const QString text = QStringLiteral("VGVzc2FseQ==");
    const auto large = [&] {
        Picture p(800, 120);
        p.SetHorizontalResolution(600);
        p.SetVerticalResolution(600);
        Graphics& g = p.Graphics();
        g.SetFontName(QStringLiteral("DejaVu Sans"));
        g.SetFontUnit(Graphics::FontUnits::Pixel);
        g.SetFontSize(66.666667);
        g.SetTextAtFontSize(true);
        g.DrawText(text, 10, 90);
        return p.Image().convertToFormat(QImage::Format_ARGB32);
    };
    // Other drawings of the face as a caller's painter makes them: the same
    // size scaled, then a small size.
    const auto other = [&](int pixels, double scale, QImage::Format format) {
        QImage image(800, 120, format);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = Platform::FontForFaceName(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        painter.setFont(font);
        painter.scale(scale, scale);
        painter.drawText(QPointF(10, 90), text);
    };
    const QImage first = large();
    other(67, 66.666667 / 67, QImage::Format_RGB32);
    other(8, 1, QImage::Format_ARGB32_Premultiplied);
    const QImage again = large();
    ASSERT_EQ(again.size(), first.size());
    EXPECT_TRUE(again == first) << "the same text at the same size draws the same pixels";
    EXPECT_NE(InkBounds(first), QRect()) << "the text is drawn";
}

TEST(Graphics, LargeTextDrawsTheSamePixelsInThreadsThatComeAndGo)
{
    const auto registered = RegisterDejaVuSans();
    ASSERT_FALSE(registered.isEmpty()) << "DejaVu Sans is installed from a file";
    const auto large = [](double pixels) {
        Picture p(900, 160);
        p.SetHorizontalResolution(600);
        p.SetVerticalResolution(600);
        Graphics& g = p.Graphics();
        g.SetFontName(QStringLiteral("DejaVu Sans"));
        g.SetFontUnit(Graphics::FontUnits::Pixel);
        g.SetFontSize(pixels);
        g.SetTextAtFontSize(true);
        g.DrawText(QStringLiteral("0123456789"), 10, 120);
        return p.Image().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage expected = large(90);
    ASSERT_NE(InkBounds(expected), QRect()) << "the text is drawn";
    // Threads of a run end and new ones take their places, a few at a time,
    // each drawing more sizes than a thread's faces are kept for.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::unique_ptr<QThread>> threads;
        std::vector<QImage> drawn(3);
        for (std::size_t t = 0; t < drawn.size(); ++t) {
            threads.emplace_back(QThread::create([&, t] {
                for (int size = 65; size < 100; size += 2) large(size);
                drawn[t] = large(90);
            }));
            threads.back()->start();
        }
        for (auto& thread : threads) ASSERT_TRUE(thread->wait(60000));
        for (const QImage& image : drawn) EXPECT_TRUE(image == expected) << "round " << round;
    }
    EXPECT_TRUE(large(90) == expected);
}

namespace {

// Large text of that size, as a picture draws it.
QImage LargeTextPicture(double pixels)
{
    Picture p(1100, 400);
    p.SetHorizontalResolution(600);
    p.SetVerticalResolution(600);
    Graphics& g = p.Graphics();
    g.SetFontName(QStringLiteral("DejaVu Sans"));
    g.SetFontUnit(Graphics::FontUnits::Pixel);
    g.SetFontSize(pixels);
    g.SetTextAtFontSize(true);
    g.DrawText(QStringLiteral("Tg8&"), 10, 300);
    return p.Image().convertToFormat(QImage::Format_ARGB32);
}

constexpr double kFirstLargeSize = 65;
constexpr double kLargeSizeStep = 15;

// Draws every size up and down again (more sizes than a thread keeps faces
// for), answering how many drawings differ from the pictures given.
int DrawingsUnlike(const std::vector<QImage>& expected)
{
    int unlike = 0;
    const auto draw = [&](std::size_t i) {
        unlike += LargeTextPicture(kFirstLargeSize + kLargeSizeStep * double(i)) == expected[i] ? 0 : 1;
    };
    for (std::size_t i = 0; i < expected.size(); ++i) draw(i);
    for (std::size_t i = expected.size(); i-- > 0;) draw(i);
    return unlike;
}

} // namespace

// Each thread reads large text from faces of its own, which go with the
// thread, before its font library: in threads Qt starts and ends, in those of
// its pool (alive until the application ends) and in threads Qt did not
// start. The same pixels as the main thread's, and the program ends cleanly,
// which it is run again to see.
TEST(Graphics, LargeTextDrawsTheSamePixelsInThreadsOfEveryKindThatEndCleanly)
{
    static constexpr char kChild[] = "TESSALY_TEST_THREAD_FACES_CHILD";
    const auto registered = RegisterDejaVuSans();
    ASSERT_FALSE(registered.isEmpty()) << "DejaVu Sans is installed from a file";
    const QFont font = Platform::FontForFaceName(QStringLiteral("DejaVu Sans"));
    ASSERT_FALSE(Platform::FaceBytes(font.family(), font.styleName()).isEmpty())
        << "large text is read from the face's own bytes";
    std::vector<QImage> expected;
    for (double pixels = kFirstLargeSize; pixels <= 350; pixels += kLargeSizeStep) {
        expected.push_back(LargeTextPicture(pixels));
        ASSERT_NE(InkBounds(expected.back()), QRect()) << pixels << " px is drawn";
    }
    ASSERT_TRUE(expected.back().rect().adjusted(1, 1, -1, -1).contains(InkBounds(expected.back())))
        << "the largest text fits";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> unlike(4, -1);
        std::vector<std::unique_ptr<QThread>> threads;
        for (std::size_t t = 0; t < 2; ++t) {
            threads.emplace_back(QThread::create([&, t] { unlike[t] = DrawingsUnlike(expected); }));
            threads.back()->start();
        }
        std::thread plain([&] { unlike[2] = DrawingsUnlike(expected); });
        std::promise<int> pooled;
        QThreadPool::globalInstance()->start([&] { pooled.set_value(DrawingsUnlike(expected)); });
        unlike[3] = pooled.get_future().get();
        plain.join();
        for (auto& thread : threads) ASSERT_TRUE(thread->wait(300000));
        EXPECT_EQ(unlike, std::vector<int>(4, 0)) << "Qt's threads, a plain thread, a pool's thread";
    }
    EXPECT_EQ(DrawingsUnlike(expected), 0) << "the main thread";
    if (qEnvironmentVariableIsSet(kChild)) return;
    QProcessEnvironment environment = TestSupport::ChildTestEnvironment();
    environment.insert(QString::fromLatin1(kChild), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(600000)) << "the program run again ends";
    const std::string output = child.readAll().toStdString();
    EXPECT_TRUE(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
                output.find("[  PASSED  ] 1 test.") != std::string::npos)
        << "the program run again ended with " << (child.exitStatus() == QProcess::NormalExit ? "status " : "signal ")
        << child.exitCode() << ":\n"
        << output;
}

// A face file replaced where it lies (new bytes, another size and time) is
// read again; one that cannot be read gives no bytes until it can.
TEST(Graphics, AReplacedFaceFileIsReadAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("face.ttf"));
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const auto write = [&](const QByteArray& bytes, int minutes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(start.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    };
    const QString family = QStringLiteral("Replaced Face Family");
    const QString style = QStringLiteral("Regular");
    Platform::FaceRegistration registered = Platform::RegisterFaceFile(family, style, path);
    EXPECT_TRUE(Platform::FaceBytes(family, style).isEmpty()) << "no file yet";
    struct Step {
        QByteArray bytes;
        int minutes;
    } steps[] = {
        {"first bytes", 0},
        {"other bytes", 1},      // the same size, a later time
        {"the longer bytes", 1}, // the same time, another size
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bytes.toStdString());
        write(step.bytes, step.minutes);
        EXPECT_EQ(Platform::FaceBytes(family, style), step.bytes);
        EXPECT_EQ(Platform::FaceBytes(family, style), step.bytes) << "asked again";
    }
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(Platform::FaceBytes(family, style).isEmpty()) << "the file is gone";
    write("back again", 3);
    EXPECT_EQ(Platform::FaceBytes(family, style), QByteArray("back again"));

    // Another file registered over it is read while it is held, then the first again.
    const QString otherPath = folder.filePath(QStringLiteral("other.ttf"));
    QFile other(otherPath);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_EQ(other.write("other bytes"), 11);
    other.close();
    Platform::FaceRegistration over = Platform::RegisterFaceFile(family, style, otherPath);
    EXPECT_EQ(Platform::FaceBytes(family, style), QByteArray("other bytes"));
    over.reset();
    EXPECT_EQ(Platform::FaceBytes(family, style), QByteArray("back again"));
    registered.reset();
    EXPECT_TRUE(Platform::FaceBytes(family, style).isEmpty()) << "registered no more";
}
