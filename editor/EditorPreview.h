#pragma once
// What the editor and settings-sheet frames use of a preview control: the
// render of a layer at a scale with an error text, its view controls, its
// view mode and its scene position. The frames find the control among the
// window's controls by this type.

#include "catalogue/PreviewSettings.h"
#include "platform/forms/DesktopCanvas.h"

#include <QString>
#include <cstdint>
#include <memory>

class ArtisticLayer;

namespace EditorFrame {

class PreviewControl : public Platform::DesktopCanvas {
public:
    using DesktopCanvas::DesktopCanvas;

    virtual void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) = 0;
    virtual void SetShowControls(bool value) = 0;
    virtual ZephralPreview::ViewModes ViewMode() const = 0;
    virtual void SetViewMode(ZephralPreview::ViewModes value) = 0;
    virtual std::int64_t SceneCount() const = 0;
    virtual std::int64_t SceneLastIndex() const = 0;
    virtual std::int64_t SceneIndex() const = 0;
    virtual void SetSceneIndex(std::int64_t value) = 0;
};

// A window's backing scale as a preview takes it: at least 1, at most 2.
double ClampedPreviewScale(double backingScale);

} // namespace EditorFrame
