/*
 * Describes the single-row Expanded editor from the shared column and value list, tying the height
 * group to the encoder's symbol height.
 */
#include "editors/databar/BarcodeDataBarExpandedWin.h"

#include "editors/databar/DataBarExpandedPanel.h"
#include "gs1/forms/GS1ElementStringListControl.h"
#include "symbologies/databar/ZephralDataBarExpanded.h"

using DataBar::ZephralDataBarExpanded;

EditorPanel::Description BarcodeDataBarExpandedWin::MakeDescription()
{
    using namespace EditorPanel;
    // 102 is the tallest symbol in X, three times the least height of 34X.
    EditorPanel::Description d =
        DataBarExpandedPanel::Column(QStringLiteral("DataBar Expanded"), QStringLiteral("BarcodeDataBarExpandedWin"),
                                     QStringLiteral("Bar Height"), 102);
    d.newEncoder = [] { return std::make_shared<ZephralDataBarExpanded>(); };
    DataBarExpandedPanel::ValueList<ZephralDataBarExpanded>(d);
    // The count goes to the encoder as a number of X, and the load below reads the same property
    // back.
    d.barHeight.countedApply =
        Typed<ZephralDataBarExpanded>([](ZephralDataBarExpanded& bar, double count) { bar.SetSymbolHeight(count); });
    d.barHeight.countedLoad =
        Typed<ZephralDataBarExpanded>([](ZephralDataBarExpanded& bar) { return bar.SymbolHeight(); });
    return d;
}

GS1ElementStringListControl* BarcodeDataBarExpandedWin::ValueList() const
{
    return Control<GS1ElementStringListControl>(QStringLiteral("ValueList"));
}
