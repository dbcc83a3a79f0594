#pragma once
// The preview control as the editor and settings-sheet frames find it among
// a window's controls: a ZephralPreview or one of its variants.

#include "editor/preview/ZephralPreview.h"

namespace EditorFrame {

using PreviewControl = ZephralPreview::ZephralPreview;

// A window's backing scale as a preview takes it: at least 1, at most 2.
inline double ClampedPreviewScale(double backingScale)
{
    return ZephralPreview::ZephralPreview::ClampedScale(backingScale);
}

} // namespace EditorFrame
