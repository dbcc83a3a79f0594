#pragma once
// The previews of the editor windows and of the settings sheets: each opens
// with the stored checkerboard style, view mode and unit, then raises its own
// Opening. A sheet's preview shows the stored Scene mode as Checkerboard.

#include "editor/preview/ZephralPreview.h"

namespace ZephralPreview {

class ZephralPreviewEditor : public ZephralPreview {
    Q_OBJECT
public:
    using ZephralPreview::ZephralPreview;

protected:
    void OpeningEvent() override;
};

class ZephralPreviewSettings : public ZephralPreview {
    Q_OBJECT
public:
    using ZephralPreview::ZephralPreview;

protected:
    void OpeningEvent() override;
};

} // namespace ZephralPreview
