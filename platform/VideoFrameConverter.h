#pragma once
// Turns camera frames into pictures on a thread of its own, one frame at a
// time: a frame that arrives while another is being converted is dropped, so
// a slow conversion never queues frames. The picture comes back on the
// converter's own thread (the main thread) through a queued signal.

#include <QImage>
#include <QObject>
#include <QThread>
#include <cstdint>

class QVideoFrame;

namespace Platform {

class VideoFrameConverter : public QObject {
    Q_OBJECT
public:
    explicit VideoFrameConverter(QObject* parent = nullptr);
    // Waits for a conversion under way; its picture is not delivered.
    ~VideoFrameConverter() override;

    // Starts converting a copy of the frame; false (the frame dropped) while
    // another conversion is under way or for an invalid frame.
    bool Convert(const QVideoFrame& frame);
    bool Busy() const { return mBusy; }
    // The frames dropped so far.
    std::int64_t Dropped() const { return mDropped; }

signals:
    // A converted frame; a frame that gives no picture raises nothing.
    void Converted(const QImage& picture);

private:
    void Finished(const QImage& picture);

    QThread mThread;
    QObject* mWorker = nullptr;
    bool mBusy = false;
    std::int64_t mDropped = 0;
};

} // namespace Platform
