/*
 * Places an EAN/UPC panel's left column, lists its Reset steps and finishes a printed value. The
 * three functions share no state.
 */
#include "editors/eanupc/EANUPCPanel.h"

#include "editor/panel/EditorMakers.h"
#include "engine/ValueCalculations.h"

namespace EANUPCPanel {

void Column(EditorPanel::Description& d, int width)
{
    // Reads d.width and d.height, so both must be set beforehand; the default width of 212 starts
    // the preview at 252.
    const int previewLeft = 40 + width;
    d.preview = {previewLeft, 0, d.width - previewLeft, d.height};
    d.separator = {20, 66, width, 4};
    d.valueCaptionPlace = {20, 14, 100, 16};
    // The encoder keeps a custom bar height of at least 19.999999 X.
    StandardSizes(d, EditorPanel::FactorFamily::EANUPC, 82, width);
}

std::vector<EditorPanel::ResetStep> ResetSteps(const QStringList& fields)
{
    using EditorPanel::ResetStep;
    std::vector<ResetStep> steps;
    for (const QString& field : fields) steps.push_back(ResetStep::Text(field));
    return EditorPanel::WithSizeResets(std::move(steps), EditorPanel::FactorRow(4));
}

QString CompletedDisplayValue(const QString& shown, const QString& digits, int length)
{
    // digits must not exceed length: "1-23" with "123" and 11 gets eight zeros and check digit 6,
    // "1-23000000006".
    const QString zeros = StringParsing::Zeros(length - digits.size());
    return shown + zeros + QString::number(ValueCalculations::GS1CheckDigit(digits + zeros));
}

} // namespace EANUPCPanel
