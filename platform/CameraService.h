#pragma once
// The computer's cameras: which can be used, the camera access status, the
// user's preferred camera, and capture sessions that deliver frames as
// pictures on the main thread. The Qt Multimedia service is the default; tests
// install a service of their own.

#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QVideoSink;
class QVideoFrame;

namespace Platform {

class VideoFrameConverter;

struct CameraDevice {
    QString uniqueID;
    QString displayName;
    bool video = true;
    bool muxed = false;
    bool suspended = false;
};

// Camera access, with the values the scanner keeps: 0 not determined,
// 1 restricted, 2 denied, 3 authorised.
enum class CameraAccess : std::int64_t { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// One running capture from one camera.
class CameraSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraSession() override = default;
    virtual void Start() = 0;
    // Stops the frames; never fails.
    virtual void Stop() = 0;

signals:
    void FrameArrived(const QImage& frame);
    // This camera refused to open for lack of permission; the others are not
    // affected.
    void AccessDenied();
    // The camera failed after it was opened; the text says why.
    void Failed(const QString& description);
};

class CameraService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraService() override = default;

    // Whether camera capture exists on this computer at all.
    virtual bool Available() const = 0;
    // Every capture device, in the system's order.
    virtual std::vector<CameraDevice> Devices() const = 0;
    virtual CameraAccess Access() const = 0;
    // Asks the user for camera access; AccessAnswered follows.
    virtual void RequestAccess() = 0;
    // A stopped session on the device; IOException with a readable
    // description when the camera cannot be opened as an input.
    virtual std::unique_ptr<CameraSession> OpenSession(const QString& uniqueID) = 0;
    // The camera the user chose last; empty for none.
    virtual QString UserPreferredCamera() const = 0;
    virtual void SetUserPreferredCamera(const QString& uniqueID) = 0;
    // The camera the system recommends; empty for none. It need not follow
    // the user's choice.
    virtual QString SystemPreferredCamera() const = 0;

    // The service in use: Qt Multimedia unless one was installed.
    static CameraService& Current();
    // Installs a service (none puts the Qt Multimedia one back).
    static void SetCurrent(std::shared_ptr<CameraService> service);

signals:
    void AccessAnswered(bool granted);
    void DevicesChanged();
};

// The frames a video sink receives, as pictures: each is converted off the
// main thread and arrives on it later; frames that come while one is being
// converted are dropped.
class VideoSinkFrames : public QObject {
    Q_OBJECT
public:
    explicit VideoSinkFrames(QVideoSink* sink, QObject* parent = nullptr);
    VideoFrameConverter& Converter() const { return *mConverter; }

signals:
    void FrameArrived(const QImage& frame);

private:
    void Frame(const QVideoFrame& frame);

    VideoFrameConverter* mConverter = nullptr;
};

// Whether the device file at path refuses to open for reading and writing
// for lack of permission (EACCES or EPERM); false for a path that is not
// absolute and for every other error.
bool DeviceFileRefusesAccess(const QString& path);

// Qt Multimedia: devices from QMediaDevices, sessions over QCamera,
// QMediaCaptureSession and QVideoSink. Linux asks no permission of the
// application: access is that of each device file, so the service stays
// authorised and a session whose device file refuses this user reports
// AccessDenied. The system's preferred camera is Qt's default video input.
class QtCameraService : public CameraService {
    Q_OBJECT
public:
    explicit QtCameraService(QObject* parent = nullptr);

    bool Available() const override;
    std::vector<CameraDevice> Devices() const override;
    CameraAccess Access() const override { return CameraAccess::Authorized; }
    void RequestAccess() override;
    std::unique_ptr<CameraSession> OpenSession(const QString& uniqueID) override;
    QString UserPreferredCamera() const override { return mUserPreferred; }
    void SetUserPreferredCamera(const QString& uniqueID) override { mUserPreferred = uniqueID; }
    QString SystemPreferredCamera() const override;

private:
    QString mUserPreferred;
    QObject* mDevices = nullptr;
};

} // namespace Platform
