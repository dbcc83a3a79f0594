#include "platform/VideoFrameConverter.h"

#include <QMetaObject>
#include <QVideoFrame>

namespace Platform {

VideoFrameConverter::VideoFrameConverter(QObject* parent) : QObject(parent)
{
    mThread.setObjectName(QStringLiteral("VideoFrameConverter"));
    mWorker = new QObject;
    mWorker->moveToThread(&mThread);
    connect(&mThread, &QThread::finished, mWorker, &QObject::deleteLater);
    mThread.start();
}

VideoFrameConverter::~VideoFrameConverter()
{
    mThread.quit();
    mThread.wait();
}

bool VideoFrameConverter::Convert(const QVideoFrame& frame)
{
    if (!frame.isValid() || mBusy) {
        ++mDropped;
        return false;
    }
    mBusy = true;
    // The frame is shared, not copied: its buffer lives until the worker lets go.
    QMetaObject::invokeMethod(mWorker, [this, frame] {
        const QImage picture = frame.toImage();
        // Queued to this object's thread; dropped with this object if it is gone.
        QMetaObject::invokeMethod(
            this, [this, picture] { Finished(picture); }, Qt::QueuedConnection);
    });
    return true;
}

void VideoFrameConverter::Finished(const QImage& picture)
{
    mBusy = false;
    if (!picture.isNull()) {
        emit Converted(picture);
    }
}

} // namespace Platform
