/*
 * Describes the stacked editor by taking the shared Expanded column and adding what differs: its
 * own encoder, the segments sheet and a height that applies to one row instead of the whole
 * symbol.
 */
#include "editors/databar/BarcodeDataBarExpandedStackedWin.h"

#include "editor/panel/EditorMakers.h"
#include "editors/databar/BarcodeDataBarExpandedStackedAdvancedWin.h"
#include "editors/databar/DataBarExpandedPanel.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "symbologies/databar/ZephralDataBarExpandedStacked.h"

using DataBar::ZephralDataBarExpandedStacked;

EditorPanel::Description BarcodeDataBarExpandedStackedWin::MakeDescription()
{
    using namespace EditorPanel;
    // 68 is the tallest row in X, twice the least height of 34X.
    EditorPanel::Description d = DataBarExpandedPanel::Column(QStringLiteral("DataBar Expanded Stacked"),
                                                              QStringLiteral("BarcodeDataBarExpandedStackedWin"),
                                                              QStringLiteral("Row Height"), 68);
    // Each call makes a new encoder, so no two callers share one.
    d.newEncoder = [] { return std::make_shared<ZephralDataBarExpandedStacked>(); };
    d.toolbarFlags = SymbologyEditorWindow::HasAdvancedSheet;
    EditorPanel::WithSheet<BarcodeDataBarExpandedStackedAdvancedWin>(d);
    DataBarExpandedPanel::ValueList<ZephralDataBarExpandedStacked>(d);
    d.barHeight.keys = {QStringLiteral("Row Height")};
    // Apply and load use the same property, so a count typed as 40 is read back from the row
    // height it set.
    d.barHeight.countedApply = Typed<ZephralDataBarExpandedStacked>(
        [](ZephralDataBarExpandedStacked& bar, double count) { bar.SetRowHeight(count); });
    d.barHeight.countedLoad =
        Typed<ZephralDataBarExpandedStacked>([](ZephralDataBarExpandedStacked& bar) { return bar.RowHeight(); });
    return d;
}

// Found by control name, so the string must match the name the list is created under.
GS1ElementStringListControl* BarcodeDataBarExpandedStackedWin::ValueList() const
{
    return Control<GS1ElementStringListControl>(QStringLiteral("ValueList"));
}
