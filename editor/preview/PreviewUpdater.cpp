/*
 * Turns update requests into renders: UpdatePreview either renders or arms the timer, and the
 * timer's tick comes back through UpdatePreview as an immediate request, so it does not arm the
 * timer again. The layer and error functions are called at render time, so a delayed render shows
 * the state at that moment and not at the request.
 */
#include "editor/preview/PreviewUpdater.h"

#include "editor/preview/ZephralPreview.h"
#include "engine/ArtisticLayer.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopWindow.h"

#include <exception>

namespace ZephralPreview {

namespace {

// The QPointer becomes null when its preview is destroyed, so it must be tested before each use.
QPointer<ZephralPreview>& CachedPreview()
{
    static QPointer<ZephralPreview> preview;
    return preview;
}

} // namespace

PreviewUpdater::PreviewUpdater(Platform::DesktopWindow* window, std::function<std::shared_ptr<ArtisticLayer>()> layer,
                               std::function<QString()> error)
    : QObject(window), mWindow(window), mLayer(std::move(layer)), mError(std::move(error)),
      mTimer(new Platform::Timer(this))
{
    mTimer->SetPeriod(DelayMilliseconds);
    mTimer->SetRunMode(Platform::Timer::RunModes::Off);
    connect(
        mTimer, &Platform::Timer::Action, this, [this] { UpdatePreview(true); }, Qt::DirectConnection);
}

PreviewUpdater::~PreviewUpdater() = default;

void PreviewUpdater::Stop()
{
    if (mTimer) {
        mTimer->SetRunMode(Platform::Timer::RunModes::Off);
        mTimer->disconnect(this);
        // Deletion is put off to the event loop, so Stop may be called from within the timer's own
        // signal.
        mTimer->deleteLater();
        mTimer = nullptr;
    }
}

void PreviewUpdater::UpdatePreview(bool immediately)
{
    try {
        if (mFirstPreviewUpdate) {
            // Cleared before rendering, so a first render that fails still uses up the undelayed
            // turn.
            mFirstPreviewUpdate = false;
        } else if (!immediately) {
            if (mTimer) {
                // Off first, so that arming restarts the countdown.
                mTimer->SetRunMode(Platform::Timer::RunModes::Off);
                mTimer->SetRunMode(Platform::Timer::RunModes::Single);
            }
            return;
        }
        Render();
    } catch (const std::exception&) {
    }
}

void PreviewUpdater::Render()
{
    const std::shared_ptr<ArtisticLayer> layer = mLayer ? mLayer() : nullptr;
    // The window pointer turns null once the window is destroyed, which a late tick may meet.
    if (!layer || !mWindow) {
        return;
    }
    ZephralPreview* preview = GetZephralPreview(mWindow);
    if (!preview) {
        return;
    }
    preview->SetPreview(layer, RenderScale(mWindow), mError ? mError() : QString());
}

ZephralPreview* PreviewUpdater::GetZephralPreview(Platform::DesktopWindow* window)
{
    if (!window) {
        return nullptr;
    }
    QPointer<ZephralPreview>& cached = CachedPreview();
    // A hidden cached preview leads to a new search, since the window may hold another one.
    if (cached && cached->Window() == window && cached->Visible()) {
        return cached;
    }
    for (std::int64_t i = 0; i < window->ControlCount(); ++i) {
        if (auto* preview = qobject_cast<ZephralPreview*>(window->ControlAt(i))) {
            cached = preview;
            return preview;
        }
    }
    return nullptr;
}

double PreviewUpdater::RenderScale(const Platform::DesktopWindow* window)
{
    return ZephralPreview::ClampedScale(window ? window->devicePixelRatioF() : 1.0);
}

} // namespace ZephralPreview
