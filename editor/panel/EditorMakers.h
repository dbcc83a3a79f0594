#pragma once
// Pieces of editor descriptions that the symbology editors share: the
// Advanced sheet's factory, a control's bold caption, labels and buttons, and
// Reset's steps of the standard size groups.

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

// The Advanced sheet of a description: its factory and the table its
// controls declare (Sheet::Declarations).
template <class Sheet>
void WithSheet(Description& d)
{
    d.sheet = SheetOf<Sheet>();
    d.sheetDeclared = [](const ArtisticLayer&) { return Sheet::Declarations(); };
}

// Puts a bold caption over a control: its text and place, the element of that
// name and index, and the caption's and the control's tab indexes. An index
// or tab index of -1 leaves the control's own.
inline void Captioned(Control& control, const QString& caption, const Place& place, int index = -1, int captionTab = -1,
                      int tab = -1, const QString& name = QStringLiteral("LabelTxt"))
{
    control.caption = caption;
    control.captionPlace = place;
    control.captionName = name;
    if (index >= 0) control.captionIndex = index;
    if (captionTab >= 0) control.captionTabIndex = captionTab;
    if (tab >= 0) control.tabIndex = tab;
}

// A label or a push button of the value area: its name, text, place and tab index.
inline Control TextControl(Control::Kinds kind, const QString& name, const QString& caption, const Place& place,
                           int tab)
{
    Control c = FieldControl(name, place, {});
    c.kind = kind;
    c.caption = caption;
    c.tabIndex = tab;
    return c;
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
