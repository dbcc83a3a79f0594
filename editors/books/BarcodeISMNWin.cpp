/*
 * Describes the ISMN editor to the panel, builds its value field and text menu, and carries their
 * contents to and from the encoder. An edit ends in ApplyOwnValueArea, which writes three members
 * together: the value, the text as typed and the finished ISMN line. The encoder holds that line
 * and not the menu's row, so LoadOwnValueArea finds the row by making each template's line again.
 * The batch handlers write the same three members for a row, and put back the ones kept before.
 */
#include "editors/books/BarcodeISMNWin.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/books/BarcodeISMNAdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/books/ZephralISMN.h"

using Platform::DesktopLabel;
using Platform::DesktopPopupMenu;
using Platform::DesktopTextField;

EditorPanel::Description BarcodeISMNWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralISMN>(QStringLiteral("ISMN"), QStringLiteral("BarcodeISMNWin"),
                                   SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                   QStringLiteral("ISMN Settings"));
    d.minimumWidth = 690;
    d.minimumHeight = 296;
    d.preview = {240, 0, 660, 500};
    d.previewTab = 32;
    d.separator = {20, 116, 200, 4};
    d.separatorTab = 17;
    d.valueCaption.clear();
    d.openingFocus = QStringLiteral("ValueField");
    EditorPanel::WithSheet<BarcodeISMNAdvancedWin>(d);
    // These names are the ones CreateOwnValueArea gives its controls. The reset steps, the
    // handlers below and the Control lookups find them by the same strings, so a renamed control
    // has to be renamed in all of them.
    d.ownValueArea = {{QStringLiteral("ValueField"), {QStringLiteral("Value"), QStringLiteral("Value Input")}},
                      {QStringLiteral("ISMNTextMenu"), {QStringLiteral("ISMN Value")}}};

    StandardSizes(d, FactorFamily::EANUPC, 131, 200);
    d.resolution.tabIndex = 18;
    PlaceSizeRow(d.barHeight, 234, 100);

    d.reset = WithSizeResets(
        {ResetStep::Text(QStringLiteral("ValueField")), ResetStep::Row(QStringLiteral("ISMNTextMenu"), 1)},
        FactorRow(4));

    d.suggestedFileName = Typed<ZephralISMN>([](ZephralISMN& ismn) { return ismn.Value(); });
    // The order is a contract with batchRestore, which reads the list by position: 0 the value, 1
    // the typed text, 2 the ISMN line.
    d.batchKeep = Typed<ZephralISMN>([](ZephralISMN& ismn) {
        return QStringList{ismn.Value(), ismn.srValueInput, ismn.ISMNValue};
    });
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) {
        // Digits after an optional "M", with spaces and hyphens, at most 13 digits.
        EditorPanel::BatchRows::Require(ZephralISMN::TypedCarries(entry.Barcode), &ZephralISMN::TypedRefusal);
        // The music number as the field reads it typed: its "M", if any, and
        // its digits, its check digit computed only where it is left out,
        // fewer digits completed; no digits is no number.
        EditorPanel::BatchRows::RequireTaken(ZephralISMN::SymbologyName, ZephralISMN::RowFault(entry.Barcode),
                                             &ZephralISMN::NumberTakes);
    };
    // Writes what ApplyOwnValueArea writes, but from the row's cleaned text and without asking
    // WholeNumberFault, since judging a row is left to batchRefuse. The template comes from the
    // values handed in, not from the menu control.
    d.batchApply = Typed<ZephralISMN>([](ZephralISMN& ismn, const EditorBatch::Entry& entry, const Values& values) {
        const QString row = BatchRowText(entry.Barcode);
        ismn.SetValue(ParseValue(row));
        ismn.srValueInput = row;
        ismn.ISMNValue = ParseISMNDisplayValue(row, values.RowText(QStringLiteral("ISMNTextMenu")));
    });
    // QStringList::value gives an empty string for a position the list lacks, so a short list
    // clears members instead of reading past its end.
    d.batchRestore = Typed<ZephralISMN>([](ZephralISMN& ismn, const QStringList& kept) {
        ismn.SetValue(kept.value(0));
        ismn.srValueInput = kept.value(1);
        ismn.ISMNValue = kept.value(2);
    });
    // A number typed whole with another check digit than its own draws nothing.
    d.errorText = Typed<ZephralISMN>([](ZephralISMN& ismn, const Values& values) {
        // The field's text is asked again because the encoder can't tell the reason: for a faulty
        // number it holds just an empty value.
        return WholeValue::ErrorText(ZephralISMN::SymbologyName, ZephralISMN::NumberTakes(), !ismn.Value().isEmpty(),
                                     WholeNumberFault(values.Text(QStringLiteral("ValueField"))));
    });
    // A document's number with another check digit than its own, or an
    // ISMN-13 the encoder does not keep, shows as written where the text as
    // typed is not written beside it.
    d.loadWritten =
        WholeValue::ShowWritten(QStringLiteral("ValueField"),
                                [](const QString& written, const BarcodeSettings& settings) -> std::optional<QString> {
                                    // A reading under "Value Input" means the typed text came with
                                    // the document, and LoadOwnValueArea can show that.
                                    if (!DocumentVerdict::Reading(settings, QStringLiteral("Value Input")).isEmpty())
                                        return std::nullopt;
                                    const QString digits = StringParsing::FilterDigits(written);
                                    // The thirteen-digit form is shown as written even when its
                                    // check digit is right, because the encoder's value has only
                                    // the item digits and their check digit, without the 9790.
                                    const bool thirteen =
                                        digits.size() == 13 && digits.startsWith(QLatin1String("9790"));
                                    if (!WholeNumberFault(written) && !thirteen) return std::nullopt;
                                    return written;
                                });
    // The music number as the rows read it: its "M", if any, and its digits,
    // the spaces and hyphens kept.
    d.batchCheckDigit = [](const QString& row, const Values&) -> std::optional<QString> {
        if (!ZephralISMN::TypedCarries(row)) return std::nullopt;
        // FilterDigits would drop the "M", so the mark is asked of the row and put back in front
        // before the check digit is worked out.
        const QString number = QString(ZephralISMN::TypedMark(row) ? QStringLiteral("M") : QString()) +
                               StringParsing::FilterDigits(ZephralISMN::TypedNumber(row));
        return EditorPanel::BatchRows::CheckedAsWritten(row, number, ZephralISMN::NumberWithCheck(number));
    };
    return d;
}

// ---- The value area ----

void BarcodeISMNWin::CreateOwnValueArea()
{
    DesktopLabel* valueCaption = MakeCaption(QStringLiteral("Value"), {20, 14, 50, 16});
    valueCaption->SetName(QStringLiteral("StaticText2"));
    valueCaption->SetTabIndex(13);
    AddControl(valueCaption);
    DesktopTextField* value =
        MakeField(QStringLiteral("ValueField"), {20, 32, 200, 22}, {}, ZephralISMN::FieldCharacters);
    value->SetHint(QStringLiteral("ISMN Value"));
    // The value field refuses what the symbol does not draw, as its encoder says.
    value->SetKeptCharacters([this](const QString& text) -> std::optional<QString> {
        return Barcode() ? Barcode()->ValueCharacterFault(text) : std::nullopt;
    });
    value->SetTabIndex(14);
    AddControl(value);

    DesktopLabel* textCaption = MakeCaption(QStringLiteral("ISMN Text"), {20, 66, 100, 16});
    textCaption->SetName(QStringLiteral("StaticText5"));
    textCaption->SetTabIndex(15);
    AddControl(textCaption);
    auto* text = new DesktopPopupMenu;
    text->SetName(QStringLiteral("ISMNTextMenu"));
    text->SetBounds(20, 84, 200, 20);
    text->SetTabIndex(16);
    AddControl(text);
    text->AddRows(TextTemplates());
    // Rows count from 0, so this is the last template, "ISMN[ISMN10]". The rows have to be added
    // first: an empty menu would give -1 here.
    text->SetSelectedRowIndex(text->RowCount() - 1);

    // Connected last, so that nothing set up above can start an update while the area is half
    // built.
    connect(value, &DesktopTextField::TextChanged, this, [this] { ValueFieldTextChanged(); });
    connect(text, &DesktopPopupMenu::SelectionChanged, this, [this] { UpdateSettings(true); });
}

// Turns a typed "m" into "M" in the field itself, then passes the edit on. If SetText reports a
// change of its own, the nested run finds no "m" left and doesn't replace again.
void BarcodeISMNWin::ValueFieldTextChanged()
{
    DesktopTextField* field = Control<DesktopTextField>(QStringLiteral("ValueField"));
    const QString text = field->Text();
    if (text.contains(u'm')) {
        // Read before SetText, which may move the caret. One letter replaces one letter, so the
        // old positions still fit: with the caret after the "m" of "m2306" it stays after the "M".
        const std::int64_t start = field->SelectionStart();
        const std::int64_t length = field->SelectionLength();
        field->SetText(QString(text).replace(u'm', u'M'));
        field->SetSelectionStart(start);
        field->SetSelectionLength(length);
    }
    ValueEdited();
}

// ---- Applying and loading ----

void BarcodeISMNWin::ApplyOwnValueArea(BarcodeBase& encoder)
{
    ZephralISMN& ismn = EditorPanel::EncoderAs<ZephralISMN>(encoder);
    const QString text = Control<DesktopTextField>(QStringLiteral("ValueField"))->Text();
    // A whole number with a wrong check digit, such as "M-2306-7118-5" where 7 is due, empties the
    // value so that no corrected number is drawn in its place. The text is still stored as typed.
    ismn.SetValue(WholeNumberFault(text) ? QString() : ParseValue(text));
    ismn.srValueInput = text;
    ismn.ISMNValue =
        ParseISMNDisplayValue(text, Control<DesktopPopupMenu>(QStringLiteral("ISMNTextMenu"))->SelectedRowText());
}

void BarcodeISMNWin::LoadOwnValueArea(BarcodeBase& encoder)
{
    const ZephralISMN& ismn = EditorPanel::EncoderAs<ZephralISMN>(encoder);
    DesktopTextField* field = Control<DesktopTextField>(QStringLiteral("ValueField"));
    // The text as typed where it gives the value, else the value itself.
    const bool typed = !ismn.srValueInput.isEmpty() && !ismn.ValueEntriesFault();
    // Set before the search below, which makes its lines from the field's text.
    field->SetText(typed ? ismn.srValueInput : ismn.Value());
    DesktopPopupMenu* text = Control<DesktopPopupMenu>(QStringLiteral("ISMNTextMenu"));
    // The first row whose line equals the stored one is chosen; "None" makes an empty line and so
    // matches an empty one. Case is ignored because a stored line may carry a small "m". With no
    // match the menu keeps its selection.
    for (std::int64_t row = 0; row < text->RowCount(); ++row) {
        if (ParseISMNDisplayValue(field->Text(), text->RowTextAt(row)).compare(ismn.ISMNValue, Qt::CaseInsensitive) ==
            0) {
            text->SetSelectedRowIndex(row);
            return;
        }
    }
}
