#pragma once
// The preview protocol of a window that shows an artwork layer: the first
// request renders at once, later ones are gathered by a 100 ms timer that each
// request restarts (a burst renders once, 100 ms after its last request), and
// an immediate request renders now. A render hands the layer to the window's
// preview at the window's backing scale clamped to 1..2, with its error text.
//
// The preview is found among the window's controls; the one-entry cache shared
// by all windows holds it weakly, since windows delete themselves on close.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class ArtisticLayer;

namespace Platform {
class DesktopWindow;
class Timer;
} // namespace Platform

namespace ZephralPreview {

class ZephralPreview;

class PreviewUpdater : public QObject {
    Q_OBJECT
public:
    static constexpr std::int64_t DelayMilliseconds = 100;

    // The window whose preview is updated; layer and error give what to show.
    PreviewUpdater(Platform::DesktopWindow* window, std::function<std::shared_ptr<ArtisticLayer>()> layer,
                   std::function<QString()> error = {});
    ~PreviewUpdater() override;

    // Failures are dropped: the preview stays as it was.
    void UpdatePreview(bool immediately);
    // Drops a pending render; later requests are dropped too.
    void Stop();

    // The window's preview: the cached one when it stands on this window and is
    // visible, else the first preview among the window's controls; null for none.
    static ZephralPreview* GetZephralPreview(Platform::DesktopWindow* window);
    // The window's backing scale clamped to 1..2.
    static double RenderScale(const Platform::DesktopWindow* window);

private:
    void Render();

    QPointer<Platform::DesktopWindow> mWindow;
    std::function<std::shared_ptr<ArtisticLayer>()> mLayer;
    std::function<QString()> mError;
    Platform::Timer* mTimer = nullptr;
    bool mFirstPreviewUpdate = true;
};

} // namespace ZephralPreview
