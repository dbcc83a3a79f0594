#include "editor/panel/EditorPanelDescription.h"

#include "platform/Numbers.h"

namespace EditorPanel {

namespace {

// "300 dpi", "600 dpi", "1200 dpi" and "Custom" with its four-digit field,
// under the caption at top.
void PlaceResolution(ResolutionGroup& resolution, int top)
{
    resolution.caption = QStringLiteral("Output Device Resolution");
    resolution.captionPlace = {20, top, 150, 16};
    resolution.menu = {20, top + 19, 100, 20};
    resolution.field = {132, top + 18, 50, 22};
    resolution.unit = {194, top + 19, 25, 20};
    resolution.fieldMask = QStringLiteral("####");
    resolution.unitText = QStringLiteral("dpi");
    resolution.rows = {QStringLiteral("300 dpi"), QStringLiteral("600 dpi"), QStringLiteral("1200 dpi")};
}

} // namespace

void PlaceSizeRow(SizeGroup& group, int top, int captionWidth)
{
    group.captionPlace = {20, top, captionWidth, 16};
    group.menu = {20, top + 19, 90, 20};
    group.field = {122, top + 18, 55, 22};
    group.unit = {189, top + 19, 25, 20};
}

void StandardSizes(Description& d, FactorFamily family, int top, int width)
{
    PlaceResolution(d.resolution, top);

    FactorGroup& factor = d.factor;
    PlaceSizeRow(factor, top + 52, width);
    factor.fieldMask = QStringLiteral("9.9999");
    factor.unitText = QStringLiteral("mm");
    struct Rows {
        int first, last, opening;
        double base, minimum, maximum;
    };
    const Rows rows = family == FactorFamily::EANUPC    ? Rows{80, 200, 4, 0.33, 0.264, 0.66}
                      : family == FactorFamily::Linear  ? Rows{100, 400, 0, 0.254, 0.25, 1.016}
                      : family == FactorFamily::Codabar ? Rows{80, 400, 4, 0.254, 0.191, 1.016}
                                                        : Rows{25, 100, -1, 1.016, 0.25, 1.016};
    factor.firstPercent = rows.first;
    factor.lastPercent = rows.last;
    factor.openingRow = rows.opening;
    factor.base = rows.base;
    factor.captionMinimum = rows.minimum;
    factor.captionMaximum = rows.maximum;
    factor.initialFieldText = Platform::Format(rows.base, QStringLiteral("0.0000"));

    d.barHeight.caption = QStringLiteral("Bar Height");
    PlaceSizeRow(d.barHeight, top + 104, 100);
    d.barHeight.fieldMask = QStringLiteral("99.999");
    d.barHeight.unitText = QStringLiteral("mm");
}

void ModuleSizes(Description& d, int top, int resolutionTab, int factorTab)
{
    PlaceResolution(d.resolution, top);
    d.resolution.captionIndex = 2;
    d.resolution.tabIndex = resolutionTab;

    d.factor.kind = FactorGroup::Kinds::ModuleSize;
    // A module size is written as its factor beside the X-dimension it gives.
    d.factor.keys = {QStringLiteral("X-Dimension"), QStringLiteral("Factor")};
    d.factor.captionPlace = {20, top + 52, 60, 16};
    d.factor.captionName = QStringLiteral("LabelTxt");
    d.factor.captionIndex = 3;
    d.factor.tabIndex = factorTab;
    d.factor.menu = {20, top + 71, 60, 20};
    d.factor.base = 0.254;
    d.factor.openingRow = 2;
    d.barHeight.present = false;
}

QStringList Description::PanelKeys() const
{
    QStringList keys;
    for (const Control& control : controls) keys << control.keys << control.textKeys;
    for (const OwnControl& own : ownValueArea) keys << own.keys;
    for (const SizeGroup* group : {static_cast<const SizeGroup*>(&resolution), static_cast<const SizeGroup*>(&factor),
                                   static_cast<const SizeGroup*>(&barHeight)}) {
        if (group->present) keys << group->keys;
    }
    return keys;
}

} // namespace EditorPanel
