#pragma once
// What the panels of the Code 128 family's editors share: the left column
// from x = 20 with the separator under the value row and the resolution,
// factor (100% to 400% over 0.254 mm) and bar-height groups, the preview
// filling the rest of the window, the Advanced sheet on the editor's layer
// and its light-margins design, and the file name of element strings.

#include "editor/panel/EditorMakers.h"
#include "editor/panel/EditorPanelDescription.h"
#include "editor/sheets/LightMarginsSheet.h"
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
    EditorPanel::WithSheet<Sheet>(d);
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

// The family's light-margins sheet, "Advanced <name> Options": the boxes and
// their note noteHeight tall in the left 352 points, the preview previewWidth
// wide right of them.
inline LightMarginsDesign SheetDesign(const QString& name, int previewWidth, int noteHeight)
{
    return {.title = QStringLiteral("Advanced %1 Options").arg(name),
            .width = 352 + previewWidth,
            .height = 280,
            .previewWidth = previewWidth,
            .noteHeight = noteHeight};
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
