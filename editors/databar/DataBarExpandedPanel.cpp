/*
 * Lays out the part of the panel that does not depend on the encoder type. Column starts from an
 * empty description, so the encoder-bound parts are the caller's to add: the ValueList template
 * supplies the control, error text and file name.
 */
#include "editors/databar/DataBarExpandedPanel.h"

#include "editor/SymbologyEditorWindow.h"
#include "editor/panel/EditorMakers.h"

namespace DataBarExpandedPanel {

const QString ValueCharacters =
    QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./abcdefghijklmnopqrstuvwxyz!\"%&'()+:;<=>?_ ");

// The name is also the stem of the preference key, so changing it makes defaults stored under the
// old key unreachable.
EditorPanel::Description Column(const QString& name, const QString& windowClass, const QString& heightCaption,
                                int lastHeight)
{
    using EditorPanel::ResetStep;
    EditorPanel::Description d;
    d.catalogueName = name;
    d.windowClass = windowClass;
    d.preferenceKey = name + QStringLiteral(" Settings");
    d.redrawOnActivation = true;
    d.minimumWidth = 737;
    d.minimumHeight = 320;
    d.preview = {352, 0, 548, 500};
    d.separator = {20, 134, 312, 4};
    d.separatorTab = 2;
    d.valueCaption = QStringLiteral("Value");
    d.valueCaptionName = QStringLiteral("StaticText1");
    d.valueCaptionPlace = {20, 14, 100, 16};
    d.valueCaptionTab = 0;
    d.previewTab = 15;
    // The size groups are laid out first and adjusted afterwards; 312 is also the width of the
    // list and the separator.
    EditorPanel::StandardSizes(d, EditorPanel::FactorFamily::Linear, 150, 312);
    d.resolution.tabIndex = 3;
    d.barHeight.caption = heightCaption;
    EditorPanel::PlaceSizeRow(d.barHeight, 253, 100);
    d.barHeight.rule = EditorPanel::BarHeightGroup::Rules::CountedInX;
    d.barHeight.keys = {QStringLiteral("Symbol Height")};
    d.barHeight.unitText = QStringLiteral("X");
    d.barHeight.countedFirst = 34;
    d.barHeight.countedLast = lastHeight;
    // Auto stands for the lowest counted row, 34X.
    d.barHeight.autoCount = 34;
    // The step finds its control by name, so it must match the one ValueList creates.
    d.reset = EditorPanel::WithSizeResets({ResetStep::Text(QStringLiteral("ValueList"))}, EditorPanel::FactorRow(0));
    return d;
}

} // namespace DataBarExpandedPanel
