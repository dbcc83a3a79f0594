/*
 * Fills in the encoder-independent half of the fixed-length DataBar panels. The Describe template
 * makes the description for its encoder, passes it through Column, then adds the value field and
 * the functions that read and write the height.
 */
#include "editors/databar/DataBarPanel.h"

#include "editor/SymbologyEditorWindow.h"
#include "editor/panel/EditorMakers.h"

namespace DataBarPanel {

// Column assigns rather than merges, toolbar flags included, so an editor's own changes must
// follow it.
void Column(EditorPanel::Description& d, const QString& name, const QString& windowClass, const Heights& heights)
{
    using EditorPanel::ResetStep;
    d.catalogueName = name;
    d.windowClass = windowClass;
    d.toolbarFlags = SymbologyEditorWindow::SupportsBatch;
    d.preferenceKey = name + QStringLiteral(" Settings");
    d.redrawOnActivation = true;
    d.preview = {239, 0, 661, 500};
    d.previewTab = 32;
    d.firstTab = 15;
    d.separator = {20, 66, 199, 4};
    d.valueCaption = QStringLiteral("Content (GTIN-14)");
    d.valueCaptionPlace = {20, 14, 120, 16};
    EditorPanel::StandardSizes(d, EditorPanel::FactorFamily::Linear, 82, 199);

    // Set before the early return below, so a panel without a height menu still gets its reset
    // steps.
    d.reset = EditorPanel::WithSizeResets({ResetStep::Text(QStringLiteral("ValueField"))}, EditorPanel::FactorRow(0),
                                          heights.last > 0);
    if (heights.last <= 0) {
        d.barHeight.present = false;
        return;
    }
    // With {13, 33, 13} the rows run from 13X to 33X and Auto counts as 13X.
    d.barHeight.rule = EditorPanel::BarHeightGroup::Rules::CountedInX;
    d.barHeight.keys = {QStringLiteral("Symbol Height")};
    d.barHeight.unitText = QStringLiteral("X");
    d.barHeight.countedFirst = heights.first;
    d.barHeight.countedLast = heights.last;
    d.barHeight.autoCount = heights.minimum;
}

} // namespace DataBarPanel
