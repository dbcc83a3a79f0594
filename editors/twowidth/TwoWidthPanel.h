#pragma once
// What the panels of the Code 39 and Codabar editors share: the left column
// 265 points wide from x = 20 with the separator under the value row and the
// resolution, factor and bar-height groups, the preview from x = 305 to the
// window's right and bottom edges, the Advanced sheet on the editor's layer,
// and Reset's steps of the three size groups.

#include "editor/panel/EditorPanelDescription.h"
#include "platform/forms/DesktopWindow.h"

#include <vector>

namespace TwoWidthPanel {

template <class Sheet>
void Column(EditorPanel::Description& d, EditorPanel::FactorFamily family)
{
    d.preview = {305, 0, d.width - 305, d.height};
    d.previewTab = 32;
    d.separator = {20, 66, 265, 4};
    d.sheet = [](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<Sheet>(std::move(layer));
    };
    EditorPanel::StandardSizes(d, family, 82, 265);
    d.resolution.tabIndex = 17;
}

// "600 dpi" with the custom field emptied, the factor's row, "Auto" with the custom field emptied.
inline std::vector<EditorPanel::ResetStep> SizeResetSteps(int factorRow)
{
    using EditorPanel::ResetStep;
    return {
        ResetStep::Row(QStringLiteral("ResolutionMenu"), 1),     ResetStep::Text(QStringLiteral("ResolutionField")),
        ResetStep::Row(QStringLiteral("FactorMenu"), factorRow), ResetStep::Row(QStringLiteral("BarHeightMenu"), 0),
        ResetStep::Text(QStringLiteral("BarHeightField")),
    };
}

} // namespace TwoWidthPanel
