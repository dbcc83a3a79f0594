// Camera frames turned into pictures off the main thread: real frames in the
// cameras' pixel formats, the picture delivered on the main thread, frames
// dropped while one is converted, and a converter that goes while it works.

#include "platform/CameraService.h"
#include "platform/VideoFrameConverter.h"
#include "support/Oracles.h"

#include "engine/PictureFunctions.h"
#include "platform/Picture.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A gray 1080p scene: an EAN-13 on a white card on a mid-gray ground.
QImage Scene()
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("400638133393"));
    const QImage symbol = PictureFunctions::BarcodePicture(ean, 300)->Image();
    QImage scene(kWidth, kHeight, QImage::Format_Grayscale8);
    scene.fill(128);
    QPainter painter(&scene);
    painter.fillRect(QRect(400, 200, 1100, 700), Qt::white);
    painter.drawImage(QRect(500, 300, 900, 500), symbol);
    return scene;
}

// Video-range luma of a gray level (BT.601: 16 black, 235 white).
uchar Luma(int gray)
{
    return static_cast<uchar>(16 + (gray * 219 + 127) / 255);
}

// The scene as a mapped and filled frame of that pixel format, chroma neutral.
QVideoFrame Frame(QVideoFrameFormat::PixelFormat format, const QImage& scene)
{
    QVideoFrameFormat layout(scene.size(), format);
    layout.setColorSpace(QVideoFrameFormat::ColorSpace_BT601);
    layout.setColorRange(QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(layout);
    if (!frame.map(QVideoFrame::WriteOnly)) {
        return {};
    }
    for (int y = 0; y < scene.height(); ++y) {
        const uchar* gray = scene.constScanLine(y);
        if (format == QVideoFrameFormat::Format_NV12) {
            uchar* luma = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < scene.width(); ++x) luma[x] = Luma(gray[x]);
            if (y % 2 == 0) {
                std::memset(frame.bits(1) + (y / 2) * frame.bytesPerLine(1), 128, scene.width());
            }
        } else { // YUYV: Y0 U Y1 V
            uchar* row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < scene.width(); ++x) {
                row[2 * x] = Luma(gray[x]);
                row[2 * x + 1] = 128;
            }
        }
    }
    frame.unmap();
    return frame;
}

struct Delivered {
    QImage picture;
    QThread* thread = nullptr;
};

TEST(FrameConversion, RealFramesArriveAsPicturesOnTheMainThread)
{
    const QImage scene = Scene();
    for (const auto format : {QVideoFrameFormat::Format_NV12, QVideoFrameFormat::Format_YUYV}) {
        const QVideoFrame frame = Frame(format, scene);
        ASSERT_TRUE(frame.isValid()) << int(format);
        Platform::VideoFrameConverter converter;
        std::vector<Delivered> delivered;
        QObject::connect(&converter, &Platform::VideoFrameConverter::Converted, [&](const QImage& p) {
            delivered.push_back({p, QThread::currentThread()});
        });
        QSignalSpy converted(&converter, &Platform::VideoFrameConverter::Converted);
        ASSERT_TRUE(converter.Convert(frame));
        EXPECT_TRUE(converter.Busy());
        EXPECT_TRUE(delivered.empty()) << "never delivered before the event loop runs";
        ASSERT_TRUE(converted.wait(10000)) << int(format);
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].thread, QCoreApplication::instance()->thread());
        EXPECT_FALSE(converter.Busy());
        const QImage picture = delivered[0].picture.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
        // Video range back to full range: the white card and the ground keep their levels.
        EXPECT_NEAR(qGray(picture.pixel(420, 220)), 255, 3);
        EXPECT_NEAR(qGray(picture.pixel(100, 100)), 128, 3);
        const TestSupport::Decoded read = TestSupport::DecodeOne(picture, false);
        EXPECT_EQ(read.text.toStdString(), "4006381333931") << int(format);
    }
}

TEST(FrameConversion, FramesThatComeWhileOneIsConvertedAreDropped)
{
    const QVideoFrame frame = Frame(QVideoFrameFormat::Format_NV12, Scene());
    Platform::VideoFrameConverter converter;
    QSignalSpy converted(&converter, &Platform::VideoFrameConverter::Converted);
    ASSERT_TRUE(converter.Convert(frame));
    EXPECT_FALSE(converter.Convert(frame));
    EXPECT_FALSE(converter.Convert(frame));
    EXPECT_FALSE(converter.Convert(QVideoFrame())) << "an invalid frame is never taken";
    EXPECT_EQ(converter.Dropped(), 3);
    ASSERT_TRUE(converted.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(converted.count(), 1) << "the dropped frames are never converted";

    // Once the picture is back the next frame is taken.
    EXPECT_TRUE(converter.Convert(frame));
    ASSERT_TRUE(converted.wait(10000));
    EXPECT_EQ(converted.count(), 2);
}

TEST(FrameConversion, AConverterDestroyedWhileConvertingDeliversNothing)
{
    const QVideoFrame frame = Frame(QVideoFrameFormat::Format_NV12, Scene());
    QObject receiver;
    int delivered = 0;
    {
        Platform::VideoFrameConverter converter;
        QObject::connect(&converter, &Platform::VideoFrameConverter::Converted, &receiver, [&] { ++delivered; });
        ASSERT_TRUE(converter.Convert(frame));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);
}

// The video sink's frames through the converter: the sink's frame arrives later
// as a picture; a frame set while it is converted is dropped.
TEST(FrameConversion, ASinksFramesArriveConvertedAndDropWhileBusy)
{
    QVideoSink sink;
    Platform::VideoSinkFrames frames(&sink);
    QSignalSpy arrived(&frames, &Platform::VideoSinkFrames::FrameArrived);
    const QImage scene = Scene();
    sink.setVideoFrame(Frame(QVideoFrameFormat::Format_YUYV, scene));
    sink.setVideoFrame(Frame(QVideoFrameFormat::Format_YUYV, scene));
    EXPECT_EQ(arrived.count(), 0);
    ASSERT_TRUE(arrived.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived.count(), 1);
    EXPECT_EQ(frames.Converter().Dropped(), 1);
    EXPECT_EQ(arrived.at(0).at(0).value<QImage>().size(), QSize(kWidth, kHeight));
}

} // namespace
