#pragma once
// What the panels of the Code 39 and Codabar editors share: the left column
// 265 points wide from x = 20 with the separator under the value row and the
// resolution, factor and bar-height groups, the preview from x = 305 to the
// window's right and bottom edges and the Advanced sheet on the editor's layer.

#include "editor/panel/EditorMakers.h"
#include "editor/panel/EditorPanelDescription.h"
#include "platform/forms/DesktopWindow.h"

namespace TwoWidthPanel {

template <class Sheet>
void Column(EditorPanel::Description& d, EditorPanel::FactorFamily family)
{
    d.preview = {305, 0, d.width - 305, d.height};
    d.previewTab = 32;
    d.separator = {20, 66, 265, 4};
    EditorPanel::WithSheet<Sheet>(d);
    EditorPanel::StandardSizes(d, family, 82, 265);
    d.resolution.tabIndex = 17;
}

} // namespace TwoWidthPanel
