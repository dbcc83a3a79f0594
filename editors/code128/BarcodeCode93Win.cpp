/*
 * Assembles the Code 93 panel from shared parts: the family's column and sheet, and the
 * FullAsciiCharset helpers for the value, the menu and the batch. The two controls find each other
 * by name, so the value field is given the menu's name when it is made.
 */
#include "editors/code128/BarcodeCode93Win.h"

#include "editor/panel/EditorMakers.h"
#include "editor/panel/FullAsciiCharset.h"
#include "editors/code128/BarcodeCode93AdvancedWin.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "symbologies/code128/ZephralCode93.h"

namespace {

// Used by the field, the reset and the loading alike; a literal typed apart from it could stop
// matching.
const QString kCharsetMenu = QStringLiteral("CharsetMenu");
const QString kValueField = QStringLiteral("ValueField");

} // namespace

EditorPanel::Description BarcodeCode93Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralCode93>(QStringLiteral("Code 93"), QStringLiteral("BarcodeCode93Win"),
                                     SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                     QStringLiteral("Code 93 Settings"));
    d.minimumWidth = 690;
    d.minimumHeight = 272;
    Code128FamilyPanel::Column<BarcodeCode93AdvancedWin>(d, 265, 305);

    d.valueCaptionPlace = {135, 14, 100, 16};
    EditorPanel::Control value = FullAsciiCharset::ValueField<ZephralCode93>(
        kValueField, {135, 32, 150, 22}, QStringLiteral("Code 93 Value"), kCharsetMenu);
    EditorPanel::Control charset =
        FullAsciiCharset::Menu<ZephralCode93>(kCharsetMenu, {20, 33, 100, 20}, {20, 14, 100, 16});
    // Last in the keyboard order, though first on screen.
    charset.captionTabIndex = 31;
    charset.tabIndex = 32;
    d.controls = {value, charset};

    // The reset puts the menu on its first row before it turns to the text that the character set
    // filters.
    d.reset = WithSizeResets({ResetStep::Row(kCharsetMenu, 0), ResetStep::Text(kValueField)}, FactorRow(0));
    d.openingFocus = kValueField;

    d.loadWritten = FullAsciiCharset::WrittenRow(kCharsetMenu);
    FullAsciiCharset::ValueAndBatch<ZephralCode93>(d);
    return d;
}
