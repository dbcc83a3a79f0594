#pragma once
// Pieces of editor descriptions that the symbology editors share: the
// Advanced sheet's factory and Reset's steps of the standard size groups.

#include "editor/panel/EditorPanelDescription.h"
#include "platform/forms/DesktopWindow.h"

#include <memory>
#include <vector>

namespace EditorPanel {

// The Advanced sheet: a new Sheet on the editor's layer.
template <class Sheet>
auto SheetOf()
{
    return
        [](std::shared_ptr<ArtisticLayer> layer) { return Platform::DesktopWindow::Create<Sheet>(std::move(layer)); };
}

// The factor menu's step of Reset: its row, counted from the first.
inline ResetStep FactorRow(int row)
{
    return ResetStep::Row(QStringLiteral("FactorMenu"), row);
}

// Reset's steps: the editor's own, then the size groups' ("600 dpi" with the
// custom resolution emptied, the factor's step and, where the panel has a bar
// height, "Auto" with its custom field emptied).
inline std::vector<ResetStep> WithSizeResets(std::vector<ResetStep> steps, const ResetStep& factor,
                                             bool barHeight = true)
{
    steps.push_back(ResetStep::Row(QStringLiteral("ResolutionMenu"), 1));
    steps.push_back(ResetStep::Text(QStringLiteral("ResolutionField")));
    steps.push_back(factor);
    if (barHeight) {
        steps.push_back(ResetStep::Row(QStringLiteral("BarHeightMenu"), 0));
        steps.push_back(ResetStep::Text(QStringLiteral("BarHeightField")));
    }
    return steps;
}

} // namespace EditorPanel
