#include "platform/CameraService.h"

#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "platform/VideoFrameConverter.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

std::shared_ptr<CameraService>& Installed()
{
    static std::shared_ptr<CameraService> service;
    return service;
}

// A session over one device: its device file is asked whether it refuses this
// user before the camera starts and again when the camera reports an error,
// so that only a permission error counts as a refusal. Both are reported from
// the event loop, never from within Start: whoever hears them may let go of
// the session.
class QtCameraSession : public CameraSession {
public:
    explicit QtCameraSession(const QCameraDevice& device)
        : mDeviceFile(QString::fromUtf8(device.id())), mCamera(device), mFrames(&mSink)
    {
        mCapture.setCamera(&mCamera);
        mCapture.setVideoSink(&mSink);
        connect(&mFrames, &VideoSinkFrames::FrameArrived, this, &CameraSession::FrameArrived);
        connect(&mCamera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
            if (error != QCamera::NoError) {
                Report(DeviceFileRefusesAccess(mDeviceFile), text);
            }
        });
    }
    ~QtCameraSession() override { Stop(); }

    void Start() override
    {
        if (DeviceFileRefusesAccess(mDeviceFile)) {
            Report(true, QString());
            return;
        }
        mCamera.start();
    }
    void Stop() override { mCamera.stop(); }

private:
    void Report(bool refused, const QString& text)
    {
        QTimer::singleShot(0, this, [this, refused, text] {
            if (refused) {
                emit AccessDenied();
            } else {
                emit Failed(text);
            }
        });
    }

    QString mDeviceFile;
    QCamera mCamera;
    QMediaCaptureSession mCapture;
    QVideoSink mSink;
    VideoSinkFrames mFrames;
};

} // namespace

bool DeviceFileRefusesAccess(const QString& path)
{
    if (!QDir::isAbsolutePath(path)) {
        return false;
    }
    // The permission check alone: the device is not opened.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK | W_OK, AT_EACCESS) == 0) {
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

CameraService& CameraService::Current()
{
    if (!Installed()) {
        Installed() = std::make_shared<QtCameraService>();
    }
    return *Installed();
}

void CameraService::SetCurrent(std::shared_ptr<CameraService> service)
{
    Installed() = std::move(service);
}

VideoSinkFrames::VideoSinkFrames(QVideoSink* sink, QObject* parent) : QObject(parent)
{
    if (!sink) {
        throw NilObjectException(QStringLiteral("No video sink."));
    }
    mConverter = new VideoFrameConverter(this);
    connect(mConverter, &VideoFrameConverter::Converted, this, &VideoSinkFrames::FrameArrived);
    connect(sink, &QVideoSink::videoFrameChanged, this, &VideoSinkFrames::Frame);
}

void VideoSinkFrames::Frame(const QVideoFrame& frame)
{
    if (frame.isValid()) {
        mConverter->Convert(frame);
    }
}

QtCameraService::QtCameraService(QObject* parent) : CameraService(parent)
{
    auto* devices = new QMediaDevices(this);
    connect(devices, &QMediaDevices::videoInputsChanged, this, &CameraService::DevicesChanged);
    mDevices = devices;
}

bool QtCameraService::Available() const
{
    return true;
}

std::vector<CameraDevice> QtCameraService::Devices() const
{
    std::vector<CameraDevice> devices;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        CameraDevice device;
        device.uniqueID = QString::fromUtf8(d.id());
        device.displayName = d.description();
        devices.push_back(device);
    }
    return devices;
}

void QtCameraService::RequestAccess()
{
    // Linux asks no permission of the application: always granted; each
    // device file answers for itself when it is opened.
    QTimer::singleShot(0, this, [this] { emit AccessAnswered(true); });
}

std::unique_ptr<CameraSession> QtCameraService::OpenSession(const QString& uniqueID)
{
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) {
        if (QString::fromUtf8(d.id()).compare(uniqueID, Qt::CaseInsensitive) == 0) {
            return std::make_unique<QtCameraSession>(d);
        }
    }
    throw IOException(QStringLiteral("The camera %1 is not connected.").arg(QuotedInMessage(uniqueID)));
}

QString QtCameraService::SystemPreferredCamera() const
{
    const QCameraDevice d = QMediaDevices::defaultVideoInput();
    return d.isNull() ? QString() : QString::fromUtf8(d.id());
}

} // namespace Platform
