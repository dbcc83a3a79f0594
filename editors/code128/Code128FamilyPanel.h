#pragma once
// What the panels of the Code 128 family's editors share: the left column
// from x = 20 with the separator under the value row and the resolution,
// factor (100% to 400% over 0.254 mm) and bar-height groups, the preview
// filling the rest of the window, the Advanced sheet on the editor's layer,
// Reset's steps of the three size groups, and the file name of element strings.

#include "editor/panel/EditorPanelDescription.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopWindow.h"

#include <vector>

namespace Code128FamilyPanel {

template <class Sheet>
void Column(EditorPanel::Description& d, int columnWidth, int previewLeft)
{
    d.preview = {previewLeft, 0, d.width - previewLeft, d.height};
    d.previewTab = 30;
    d.separator = {20, 66, columnWidth, 4};
    d.sheet = [](std::shared_ptr<ArtisticLayer> layer) {
        return Platform::DesktopWindow::Create<Sheet>(std::move(layer));
    };
    EditorPanel::StandardSizes(d, EditorPanel::FactorFamily::Linear, 82, columnWidth);
    d.resolution.tabIndex = 15;
}

// The separator at separatorTop under a value area taller than one row, the
// size groups from 16 points below it, the bar-height group one point higher
// than the standard column's.
inline void SizesBelow(EditorPanel::Description& d, EditorPanel::FactorFamily family, int separatorTop, int columnWidth)
{
    d.separator = {20, separatorTop, columnWidth, 4};
    EditorPanel::StandardSizes(d, family, separatorTop + 16, columnWidth);
    for (EditorPanel::Place* place :
         {&d.barHeight.captionPlace, &d.barHeight.menu, &d.barHeight.field, &d.barHeight.unit}) {
        place->top -= 1;
    }
}

// "600 dpi" with the custom field emptied, the 100% row, "Auto" with the custom field emptied.
inline std::vector<EditorPanel::ResetStep> SizeResetSteps()
{
    using EditorPanel::ResetStep;
    return {
        ResetStep::Row(QStringLiteral("ResolutionMenu"), 1), ResetStep::Text(QStringLiteral("ResolutionField")),
        ResetStep::Row(QStringLiteral("FactorMenu"), 0),     ResetStep::Row(QStringLiteral("BarHeightMenu"), 0),
        ResetStep::Text(QStringLiteral("BarHeightField")),
    };
}

// Element strings as "(AI)data", in order, without custom display texts: a suggested file name.
inline QString ElementsName(const EditorPanel::ElementList& elements)
{
    QString name;
    for (const auto& element : elements) {
        if (element) {
            name += QLatin1Char('(') + element->ApplicationIdentifier() + QLatin1Char(')') + element->DataField();
        }
    }
    return name;
}

} // namespace Code128FamilyPanel
