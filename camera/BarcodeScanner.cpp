/*
 * Shows a camera's video in a widget and turns the detections in its frames into confirmed reports
 * that do not repeat too soon. SetCamera starts a scan; each frame is kept for painting and handed
 * to the shared capture, whose ScansCompleted signal leads to HandleScansCompleted. There, results
 * wait in a pending list until they are confident enough, and a history shared by all scanners
 * holds back those reported a short while ago. StopScan undoes StartScan and serves camera
 * changes, failures, watchdog restarts and closing alike, so a new scan begins only after it.
 */
#include "camera/BarcodeScanner.h"

#include "platform/CameraService.h"
#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/MessageText.h"
#include "platform/MicrosecondClock.h"
#include "platform/Timer.h"

#include <QDebug>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>

using Platform::CameraAccess;
using Platform::CameraService;

namespace {

// Used without a lock, so all scanners must run on one thread. The history is absent until the
// first report and again after ResetScanHistory.
struct SharedState {
    std::int64_t authorization = 0;
    // Result digest to the time of its last report, for every scanner.
    std::optional<QHash<QByteArray, double>> history;
};

SharedState& Shared()
{
    static SharedState state;
    return state;
}

// The room left at either side of a painted message.
constexpr double kMessageMargin = 12;

double MillisecondsSince(double then)
{
    return (Platform::MicrosecondClock() - then) / 1000.0;
}

// The camera's video, fitted into the view with its proportions, under
// whatever message the view paints.
class CameraCanvas : public Platform::DesktopCanvas {
public:
    using DesktopCanvas::DesktopCanvas;
    // Borrowed, not owned: it points at the scanner's mLastFrame, or is null when no scan runs.
    const QImage* frame = nullptr;
    bool mirrored = false;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (frame && !frame->isNull()) {
            QPainter painter(this);
            // A 1920 x 1080 frame in a 560 x 420 view becomes 560 x 315, placed 52.5 below the
            // top.
            const QSizeF fitted = QSizeF(frame->size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (mirrored) {
                // Together the two steps map x to width - x. The target is centred, so the flipped
                // picture fills the same rectangle.
                painter.translate(width(), 0);
                painter.scale(-1, 1);
            }
            painter.drawImage(target, *frame);
        }
        // The video's painter has ended with its block by now; Qt allows only one active painter
        // on a widget at a time.
        DesktopCanvas::paintEvent(event);
    }
};

} // namespace

// The view must be a CameraCanvas, as other methods static_cast mCameraView to it. The timer and
// the view have this widget as parent, which deletes them.
BarcodeScanner::BarcodeScanner(QWidget* parent)
    : DesktopContainer(parent), mWatchdog(new Platform::Timer(this)), mCameraView(new CameraCanvas(this))
{
    SetBounds(0, 0, 560, 420);
    SetColorRole(QPalette::Window, Platform::ColorGroup(QColor(Qt::black)));
    setAutoFillBackground(true);
    SetAllowFocus(false);

    mWatchdog->SetName(QStringLiteral("Watchdog"));
    mWatchdog->SetPeriod(WatchdogPeriodMs);
    connect(mWatchdog, &Platform::Timer::Action, this, &BarcodeScanner::WatchdogAction);

    mCameraView->SetName(QStringLiteral("CameraView"));
    mCameraView->SetBounds(0, 0, 560, 420);
    mCameraView->SetLocks(true, true, true, true);
    mCameraView->SetAllowFocus(false);
    mCameraView->PaintHandler = [this](Platform::Graphics& g, const QRect&) { CameraView_Paint(g); };
    AddControl(mCameraView);
}

BarcodeScanner::~BarcodeScanner()
{
    Close();
}

void BarcodeScanner::RaiseOpening()
{
    BarcodeScannerCapture::SharedInstance();
    DesktopContainer::RaiseOpening();
}

void BarcodeScanner::resizeEvent(QResizeEvent* event)
{
    DesktopContainer::resizeEvent(event);
    emit Resized();
}

void BarcodeScanner::Close()
{
    // The destructor calls Close too, so a second call must do nothing.
    if (mClosed) {
        return;
    }
    mClosed = true;
    WatchdogCancel();
    // Removed before the scan stops, so a late answer about camera access cannot start a scan on a
    // closed scanner.
    BarcodeScannerCapture::RemoveAuthorizationHandler(this);
    emit Closing();
    StopScan();
}

// --- the camera -------------------------------------------------------------------

void BarcodeScanner::SetCamera(std::shared_ptr<BarcodeScannerCamera> camera)
{
    // The same camera is left running, unless it refused access: then choosing it again makes
    // another attempt.
    if (mCamera && mCamera->Compare(camera.get()) == 0 && !mAccessRefused) {
        return;
    }
    if (!mCamera && !camera) {
        return;
    }
    StopScan();
    mCamera = std::move(camera);
    if (mCamera) {
        StartScan(false);
    }
}

QString BarcodeScanner::AccessDeniedMessage(const BarcodeScannerCamera& camera)
{
    // The line break gives two lines, which CameraView_Paint centres one by one.
    return QStringLiteral("Camera Access Denied\n") + Platform::QuotedInMessage(camera.DisplayName());
}

void BarcodeScanner::SetMirrorVideo(bool value)
{
    // Outside a scan the value is ignored, not stored. A value set during one stays in mMirrored,
    // and StartScan hands it to the canvas again.
    if (mIsScanning) {
        mMirrored = value;
        static_cast<CameraCanvas*>(mCameraView)->mirrored = value;
        mCameraView->Refresh(false);
    }
}

std::int64_t BarcodeScanner::AVAuthorizationStatus()
{
    return Shared().authorization;
}

void BarcodeScanner::SetErrorMessage(const QString& message)
{
    mErrorMessage = message;
    mCameraView->Refresh(false);
}

void BarcodeScanner::AVAuthorizationStatusUpdate()
{
    const auto status = static_cast<std::int64_t>(CameraService::Current().Access());
    Shared().authorization = status;
    // Statuses 0 and 3 clear the message, so a StartScan that gets this far also removes an
    // earlier camera error from the view.
    switch (status) {
    case 0:
    case 3: SetErrorMessage(QString()); break;
    case 1: SetErrorMessage(QStringLiteral("Camera Access Restricted")); break;
    case 2: SetErrorMessage(QStringLiteral("Camera Access Denied")); break;
    default: SetErrorMessage(QStringLiteral("Unknown Camera Access")); break;
    }
}

void BarcodeScanner::AuthorizationNotificationHandler(bool granted)
{
    AVAuthorizationStatusUpdate();
    if (granted) {
        // StartScan overwrites the session and its connections, so whatever is left of an earlier
        // scan has to be taken down first.
        StopScan();
        StartScan(false);
    }
}

void BarcodeScanner::StartScan(bool restartedByWatchdog)
{
    try {
        BarcodeScannerCapture* capture = BarcodeScannerCapture::SharedInstance();
        if (!capture || !Available() || !mCamera) {
            return;
        }
        mAccessRefused = false;
        AVAuthorizationStatusUpdate();
        if (Shared().authorization != static_cast<std::int64_t>(CameraAccess::Authorized)) {
            StopScan();
            if (Shared().authorization == 0) {
                // The handler is registered before access is requested, so even an immediate
                // answer finds it. The scan then starts from AuthorizationNotificationHandler, not
                // from here.
                BarcodeScannerCapture::AddAuthorizationHandler(
                    this, [this](bool granted) { AuthorizationNotificationHandler(granted); });
                CameraService::Current().RequestAccess();
            }
            return;
        }
        try {
            mSession = CameraService::Current().OpenSession(mCamera->UniqueID());
        } catch (const Platform::IOException& e) {
            qWarning().noquote() << "deviceInputWithDevice:" << e.Message();
            // Unlike a silent stop, the user learns that the camera did not open.
            SetErrorMessage(QStringLiteral("Cannot Open Camera"));
            throw;
        }
        connect(mSession.get(), &Platform::CameraSession::FrameArrived, this, &BarcodeScanner::Frame);
        connect(mSession.get(), &Platform::CameraSession::Failed, this, &BarcodeScanner::SessionFailed);
        connect(mSession.get(), &Platform::CameraSession::AccessDenied, this, &BarcodeScanner::SessionAccessDenied);
        static_cast<CameraCanvas*>(mCameraView)->mirrored = mMirrored;
        mScansConnection =
            connect(capture, &BarcodeScannerCapture::ScansCompleted, this, &BarcodeScanner::HandleScansCompleted);
        mSizeConnection =
            connect(capture, &BarcodeScannerCapture::VideoSizeChanged, this, &BarcodeScanner::VideoSizeChanged);
        BarcodeScannerCapture::ResetLastVideoSize();
        mSession->Start();
        // A restart by the watchdog does not arm it again, so a camera that stays silent is
        // retried once, not without end.
        if (!restartedByWatchdog) {
            WatchdogReset();
        }
        if (!mIsScanning) {
            mIsScanning = true;
            emit ScanningStarted();
        }
    } catch (const std::exception&) {
        // Undoes whatever part of the start was done. StopScan leaves mErrorMessage alone, so a
        // message set before the throw stays on view.
        StopScan();
    }
}

// May be called in any state, also with no session. ScanningStopped is emitted only if a scan had
// been announced, so it pairs with ScanningStarted.
void BarcodeScanner::StopScan()
{
    WatchdogCancel();
    disconnect(mScansConnection);
    disconnect(mSizeConnection);
    BarcodeScannerCapture::ResetLastVideoSize();
    if (mSession) {
        try {
            // Disconnected before it is stopped, so a frame or failure signalled during Stop
            // cannot call back into this scanner.
            mSession->disconnect(this);
            mSession->Stop();
        } catch (const std::exception&) {
        }
        mSession.reset();
    }
    mLastFrame = QImage();
    static_cast<CameraCanvas*>(mCameraView)->frame = nullptr;
    mCameraView->Refresh(false);
    if (mIsScanning) {
        mIsScanning = false;
        emit ScanningStopped();
    }
}

void BarcodeScanner::Frame(const QImage& frame)
{
    // The canvas may repaint long after this call, when the parameter is gone, so it is pointed at
    // the member. Copying a QImage shares its pixels.
    mLastFrame = frame;
    static_cast<CameraCanvas*>(mCameraView)->frame = &mLastFrame;
    mCameraView->Refresh(false);
    if (BarcodeScannerCapture* capture = BarcodeScannerCapture::SharedInstance()) {
        capture->HandleFrame(frame);
    }
}

void BarcodeScanner::SessionFailed(const QString& description)
{
    qWarning().noquote() << "deviceInputWithDevice:" << description;
    StopScan();
    SetErrorMessage(QStringLiteral("Cannot Open Camera"));
}

void BarcodeScanner::SessionAccessDenied()
{
    // Only this camera refused: the application's access stays as it is.
    qWarning().noquote() << "deviceInputWithDevice: access denied to" << (mCamera ? mCamera->UniqueID() : QString());
    StopScan();
    // StopScan keeps mCamera, so the message can still name it. This flag lets SetCamera try the
    // same camera again.
    mAccessRefused = mCamera != nullptr;
    SetErrorMessage(mCamera ? AccessDeniedMessage(*mCamera) : QStringLiteral("Camera Access Denied"));
}

// --- the watchdog -----------------------------------------------------------------

void BarcodeScanner::WatchdogReset()
{
    WatchdogCancel();
    // The count at the start of the scan, which WatchdogAction compares after one period.
    mWatchdogSampleCounter = BarcodeScannerCapture::SampleCounter();
    mWatchdog->SetRunMode(Platform::Timer::RunModes::Single);
}

void BarcodeScanner::WatchdogAction()
{
    // An unchanged count means that the capture took no sample since WatchdogReset, so the session
    // is opened anew. The count belongs to the capture, not to this scanner.
    if (mWatchdogSampleCounter == BarcodeScannerCapture::SampleCounter()) {
        StopScan();
        StartScan(true);
    }
}

void BarcodeScanner::WatchdogCancel()
{
    mWatchdog->SetRunMode(Platform::Timer::RunModes::Off);
}

// --- painting ---------------------------------------------------------------------

void BarcodeScanner::CameraView_Paint(Platform::Graphics& g)
{
    // Without a message nothing is painted here, and the video stays visible.
    if (mErrorMessage.isEmpty()) {
        return;
    }
    g.SetFontName(QStringLiteral("System"));
    g.SetFontSize(18);
    g.SetBold(true);
    g.SetDrawingColor(Platform::MakeColorValue(0, 0, 0, 0));
    g.FillRectangle(0, 0, g.Width(), g.Height());
    g.SetDrawingColor(Platform::MakeColorValue(0xCC, 0xCC, 0xCC, 0));
    // Each line centred, the block of lines too; a line wider than the view
    // keeps its beginning and its end.
    const QStringList lines = mErrorMessage.split(QLatin1Char('\n'));
    const double room = std::max(1.0, g.Width() - 2 * kMessageMargin);
    const double lineHeight = g.TextHeight();
    // Truncated first, then halved as an integer: height 420 with two lines of 22.5 gives 375 / 2
    // = 187. A block taller than the view starts above its top edge.
    const int top = static_cast<int>(std::trunc(g.Height() - lineHeight * static_cast<double>(lines.size()))) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Each turn shortens the original line again, to a limit one smaller, rather than cutting
        // a line already shortened. The smallest limit is 4, so in a very narrow view a line can
        // still be wider than the room.
        for (qsizetype most = line.size() - 1; most > 3 && g.TextWidth(line) > room; --most) {
            line = Platform::ShortMessageText(lines[i], most);
        }
        const int x = static_cast<int>(std::trunc(g.Width() - g.TextWidth(line))) / 2;
        const int y = top + static_cast<int>(std::trunc(lineHeight * static_cast<double>(i)));
        g.DrawText(line, x, y + g.TextAscent());
    }
}

// --- the result pipeline ------------------------------------------------------------

void BarcodeScanner::HandleScansCompleted(const Results& results)
{
    if (results.empty()) {
        return;
    }
    const double now = Platform::MicrosecondClock();
    // Drops results not detected for too long. Going backwards, an erase moves only entries
    // already visited. This runs only when new results arrive, so old entries can stay until then.
    for (std::size_t i = mPendingResults.size(); i-- > 0;) {
        if ((now - mPendingResults[i]->LastDetectionMicroseconds()) / 1000.0 > PendingLifetimeMs) {
            mPendingResults.erase(mPendingResults.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    for (const ResultPtr& result : results) {
        if (!result) continue;
        // The new result takes over what the pending one of the same value gathered and replaces
        // it at the list's end. One match is enough, as this keeps a single entry for each value.
        for (std::size_t i = mPendingResults.size(); i-- > 0;) {
            if (result->SameValueAs(mPendingResults[i].get())) {
                result->MergeFrom(mPendingResults[i].get());
                mPendingResults.erase(mPendingResults.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        mPendingResults.push_back(result);
    }
    Results reports;
    for (std::size_t i = mPendingResults.size(); i-- > 0;) {
        const ResultPtr entry = mPendingResults[i];
        // A result held back here stays pending and can be reported by a later call, once it is
        // confident enough or its interval has passed.
        if (entry->Confidence() < ConfirmationThreshold || ResultThrottle(*entry)) {
            continue;
        }
        ResultScanned(*entry);
        // Inserting at the front undoes the backward walk: with A, B and C pending and A and C
        // ready, C goes in first, then A before it.
        reports.insert(reports.begin(), entry);
        mPendingResults.erase(mPendingResults.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Asked only after ResultScanned, so a suppressed result has left the pending list and is
    // throttled like a reported one.
    if (SuppressScan) {
        for (std::size_t i = reports.size(); i-- > 0;) {
            if (SuppressScan(reports[i])) {
                reports.erase(reports.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    if (!reports.empty()) {
        DoSoundEffects();
        emit ScansCompleted(reports);
    }
}

void BarcodeScanner::DoSoundEffects()
{
    if (SoundEffects && ScanSound) {
        ScanSound->Play();
    }
}

bool BarcodeScanner::ResultThrottle(const BarcodeScannerResult& result)
{
    const auto& history = Shared().history;
    if (!history) {
        return false;
    }
    // A digest not in the history yields 0, which the test below takes as never reported.
    const double t = history->value(result.Hash(), 0);
    return t > 0 && MillisecondsSince(t) < ReportIntervalMs;
}

void BarcodeScanner::ResultScanned(const BarcodeScannerResult& result)
{
    auto& history = Shared().history;
    const double now = Platform::MicrosecondClock();
    if (!history) {
        history.emplace();
    } else {
        // keys() returns a list of its own, so entries can be removed during the walk. Old digests
        // are cleared only here, when a report is recorded, which keeps the history from growing
        // without end.
        for (const QByteArray& key : history->keys()) {
            if ((now - history->value(key)) / 1000.0 > HistoryLifetimeMs) {
                history->remove(key);
            }
        }
    }
    history->insert(result.Hash(), now);
}

void BarcodeScanner::ResetScanHistory()
{
    // Affects every scanner: a value reported just before can be reported again at once, and the
    // status reads 0 until the next AVAuthorizationStatusUpdate.
    Shared().history.reset();
    Shared().authorization = 0;
}
