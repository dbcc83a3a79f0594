#pragma once
// Runs the perspective warp off the main thread. Transform hands over the
// picture and starts a run; a run still going is stopped first (interrupted,
// woken and waited for), so two warps never write at once. The outcome comes
// back to the main thread as a queued report: Completed, after the warped
// picture it carries has been stored in TransformedImage, or Error with the
// failure. Reports of a stopped run are dropped.

#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

namespace Platform {
class Picture;
}

namespace PhysicalPreview {

class PerspectiveTransformation;

class PerspectiveTransformationThread : public QObject {
    Q_OBJECT
public:
    PerspectiveTransformationThread(const QPointF& topLeft, const QPointF& topRight, const QPointF& bottomRight,
                                    const QPointF& bottomLeft, QObject* parent = nullptr);
    ~PerspectiveTransformationThread() override;

    // Reset, keep the picture, start a run.
    void Transform(const std::shared_ptr<Platform::Picture>& picture);
    // Stops a run and drops the source and the warped picture.
    void Reset();

    bool HighQuality() const;
    // A change while a run goes restarts it on the same picture.
    void SetHighQuality(bool value);
    bool IsRunning() const;
    std::shared_ptr<Platform::Picture> TransformedImage() const { return mTransformedImage; }

    // The text of a reported failure.
    static QString Message(const std::exception_ptr& failure);

signals:
    void Completed(PhysicalPreview::PerspectiveTransformationThread* thread);
    void Error(const std::exception_ptr& failure);

protected:
    // The warp, run on the worker thread; nothing when stopped.
    virtual std::shared_ptr<Platform::Picture> Warp(const std::shared_ptr<Platform::Picture>& picture);

private:
    class Worker;
    void Start();
    void Stop();
    void Deliver(std::uint64_t run, const std::shared_ptr<Platform::Picture>& picture,
                 const std::exception_ptr& failure);

    std::unique_ptr<PerspectiveTransformation> mTransformation;
    std::unique_ptr<Worker> mWorker;
    std::shared_ptr<Platform::Picture> mImage;
    std::shared_ptr<Platform::Picture> mTransformedImage;
    std::atomic<bool> mCancel{false};
    std::uint64_t mRun = 0;
};

} // namespace PhysicalPreview

Q_DECLARE_METATYPE(std::exception_ptr)
