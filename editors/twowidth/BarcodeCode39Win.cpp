/*
 * Describes the Code 39 editor as data: MakeDescription fills in one EditorPanel::Description and
 * returns it. TwoWidthPanel lays out the shared column, and FullAsciiCharset supplies the
 * character-set menu, the value field, and the loading and batch behaviour.
 */
#include "editors/twowidth/BarcodeCode39Win.h"

#include "editor/panel/EditorMakers.h"
#include "editor/panel/FullAsciiCharset.h"
#include "editors/twowidth/BarcodeCode39AdvancedWin.h"
#include "editors/twowidth/TwoWidthPanel.h"
#include "symbologies/twowidth/ZephralCode39.h"

namespace {

// These names link the parts of the description: the value field, the reset steps and the loading
// of a written value refer to the controls by them.
const QString kCharsetMenu = QStringLiteral("CharsetMenu");
const QString kValueField = QStringLiteral("ValueField");

} // namespace

EditorPanel::Description BarcodeCode39Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralCode39>(QStringLiteral("Code 39"), QStringLiteral("BarcodeCode39Win"),
                                     SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                     QStringLiteral("Code 39 Settings"));
    d.minimumWidth = 690;
    d.minimumHeight = 272;
    TwoWidthPanel::Column<BarcodeCode39AdvancedWin>(d, FactorFamily::Linear);
    // Only the width changes here, so this must come after Column, whose layout supplies the rest
    // of the place.
    d.barHeight.captionPlace.width = 265;

    // The character set first, in the keyboard order too.
    EditorPanel::Control charset =
        FullAsciiCharset::Menu<ZephralCode39>(kCharsetMenu, {20, 33, 100, 20}, {20, 14, 100, 16});
    charset.captionTabIndex = 13;
    charset.tabIndex = 14;

    d.valueCaptionPlace = {132, 14, 100, 16};
    d.valueCaptionTab = 15;
    // The field is given the menu's name because the chosen character set decides which text
    // reaches the encoder. It runs from 132 to 285, 12 points right of the menu's end at 120.
    EditorPanel::Control value = FullAsciiCharset::ValueField<ZephralCode39>(
        kValueField, {132, 32, 153, 22}, QStringLiteral("Code 39 Value"), kCharsetMenu);
    value.tabIndex = 16;
    d.controls = {charset, value};

    d.reset = WithSizeResets({ResetStep::Text(kValueField), ResetStep::Row(kCharsetMenu, 0)}, FactorRow(0));
    d.openingFocus = kValueField;

    d.loadWritten = FullAsciiCharset::WrittenRow(kCharsetMenu);
    FullAsciiCharset::ValueAndBatch<ZephralCode39>(d);
    return d;
}
