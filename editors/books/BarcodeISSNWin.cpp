/*
 * Turns what is typed, loaded or read from a batch row into the ISSN encoder's value, variant and
 * issue, and back into field text. The static parsers hold the text rules, and MakeDescription
 * wires them into handlers that the panel calls. Typed text and batch rows both pass through
 * ParseValue and ParseVariant, so a change to either reaches both. The typed value is also judged
 * whole, and that one test decides both what the encoder gets and which error is shown.
 */
#include "editors/books/BarcodeISSNWin.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/WholeValue.h"
#include "editors/books/BarcodeISSNAdvancedWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/books/ZephralISSN.h"

QString BarcodeISSNWin::ParseValue(const QString& text)
{
    // The hyphen goes before the length is fixed: 2434-5615 becomes 24345615 and then 2434561,
    // while 2434 becomes 2434000.
    return StringParsing::ZeroPadRight(StringParsing::FilterDigits(text), 7);
}

QString BarcodeISSNWin::FieldText(const QString& value)
{
    // The hyphen is for display only; ParseValue takes it out again when the field is applied.
    return value.size() == 8 ? value.left(4) + QLatin1Char('-') + value.mid(4) : value;
}

std::optional<QString> BarcodeISSNWin::ParseVariant(const QString& text)
{
    const std::int64_t number = ValueCalculations::TruncatedInteger(NumberIn(text));
    // 100 gives no variant rather than a shortened one, and the callers decide what that means.
    if (number < 0 || number > 99) return std::nullopt;
    // Padded to two places, so 7 becomes 07.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString BarcodeISSNWin::ParseIssue(const QString& text)
{
    // The longer form is tried first, or 12345 would be cut to 12. With 1234 or 12a45 this test
    // fails and the next one gives 12; a single digit gives no issue.
    if (text.size() >= 5 && StringParsing::IsDigits(text.left(5))) return text.left(5);
    if (text.size() >= 2 && StringParsing::IsDigits(text.left(2))) return text.left(2);
    return {};
}

BarcodeISSNWin::Row BarcodeISSNWin::SplitBatchRow(const QString& barcode)
{
    // Counted in digits, so that a row in its printed form (2434-561X) keeps
    // its own digits.
    const QString digits = StringParsing::FilterDigits(barcode);
    // Nine digits are seven and the variant, ten have the check digit between them: 243456107 and
    // 2434561507 both give 2434561 and 07. An X is not counted, so 2434561X07 is read as nine.
    if (digits.size() == 9 || digits.size() == 10) return {digits.left(7), digits.right(2)};
    // The EAN-13 form, with or without its last check digit: 977243456107 gives 2434561 and 07.
    // Without the 977 test any long row would lose its first three digits.
    if (digits.size() >= 12 && digits.startsWith(QLatin1String("977"))) return {digits.mid(3, 7), digits.mid(10, 2)};
    // Any other length carries no variant. Eight digits end here too, their check digit dropped by
    // the cut to seven.
    return {digits.left(7), QStringLiteral("00")};
}

EditorPanel::Description BarcodeISSNWin::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralISSN>(QStringLiteral("ISSN"), QStringLiteral("BarcodeISSNWin"),
                                   SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                   QStringLiteral("ISSN Settings"));
    d.preview = {244, 0, 656, 500};
    d.previewTab = 34;
    d.separator = {20, 66, 204, 4};
    d.separatorTab = 19;
    d.openingFocus = QStringLiteral("ValueField");
    EditorPanel::WithSheet<BarcodeISSNAdvancedWin>(d);

    d.valueCaption.clear();
    // Each caption starts at its field's left edge, 18 above the field's top of 32.
    const auto field = [](const char* name, const EditorPanel::Place& place, const char* captionName,
                          const char* caption) {
        EditorPanel::Control c = FieldControl(QString::fromLatin1(name), place, {});
        c.caption = QString::fromLatin1(caption);
        c.captionName = QString::fromLatin1(captionName);
        c.captionPlace = {place.left, 14, 50, 16};
        return c;
    };
    // Eight digits in their printed form, the hyphen shown as they are typed;
    // the check character is computed from the first seven.
    EditorPanel::Control value = field("ValueField", {20, 32, 85, 22}, "StaticText2", "Value");
    value.hint = QStringLiteral("ISSN Value");
    value.keys = {QStringLiteral("Value")};
    value.mask = QStringLiteral("####-####");
    value.maskLiteralsShown = true;
    // Eight digits ending in another check character than their own are no value.
    const auto whole = [](const Values& values) {
        // The mask puts a hyphen into the text, so only the digits are counted against the eight
        // of a whole value.
        return WholeValue::FaultOf(StringParsing::FilterDigits(values.Text(QStringLiteral("ValueField"))), 8,
                                   &ZephralISSN::ValueFault);
    };
    // The test is captured by copy, since the handlers live on after MakeDescription returns.
    value.apply = Typed<ZephralISSN>([whole](ZephralISSN& issn, const Values& values) {
        // ParseValue would cut off a wrong check digit and let the rest pass as a good number, so
        // a faulty text empties the encoder's value instead.
        issn.SetValue(whole(values) ? QString() : ParseValue(values.Text(QStringLiteral("ValueField"))));
    });
    d.errorText = Typed<ZephralISSN>([whole](ZephralISSN& issn, const Values& values) {
        return WholeValue::ErrorText(ZephralISSN::SymbologyName, ZephralISSN::Takes(), !issn.Value().isEmpty(),
                                     whole(values));
    });
    value.load = Typed<ZephralISSN>([](ZephralISSN& issn) { return QVariant(FieldText(issn.Value())); });
    // A document's eight digits ending in another check character than their
    // own show as written.
    d.loadWritten = WholeValue::ShowWritten(
        QStringLiteral("ValueField"), [](const QString& written, const BarcodeSettings&) -> std::optional<QString> {
            // Only a faulty text of eight characters is shown as written; for anything else the
            // handler gives nothing.
            if (written.size() != 8 || !ZephralISSN::ValueFault(written)) return std::nullopt;
            return FieldText(written);
        });
    EditorPanel::Control variant = field("VariantField", {117, 32, 45, 22}, "StaticText1", "Variant");
    variant.mask = QStringLiteral("99");
    variant.maxLength = 2;
    variant.keys = {QStringLiteral("Variant")};
    variant.apply = Typed<ZephralISSN>([](ZephralISSN& issn, const Values& values) {
        // A text without a variant from 0 to 99 leaves the encoder's variant as it was.
        if (const std::optional<QString> v = ParseVariant(values.Text(QStringLiteral("VariantField")))) {
            issn.SetVariant(*v);
        }
    });
    variant.load = Typed<ZephralISSN>([](ZephralISSN& issn) { return QVariant(issn.Variant()); });
    EditorPanel::Control issue = field("IssueField", {174, 32, 50, 22}, "StaticText3", "Issue");
    issue.mask = QStringLiteral("#####");
    issue.maxLength = 5;
    issue.keys = {QStringLiteral("Issue")};
    issue.apply = Typed<ZephralISSN>([](ZephralISSN& issn, const Values& values) {
        // Unlike the variant, the issue is written each time, so a text without two leading digits
        // clears it.
        issn.SetIssue(ParseIssue(values.Text(QStringLiteral("IssueField"))));
    });
    issue.load = Typed<ZephralISSN>([](ZephralISSN& issn) { return QVariant(issn.Issue()); });
    d.controls = {value, variant, issue};

    StandardSizes(d, FactorFamily::EANUPC, 82, 199);
    d.resolution.tabIndex = 20;
    // The factor and bar-height rows a point higher than the standard column's.
    PlaceSizeRow(d.factor, 133, 199);
    PlaceSizeRow(d.barHeight, 185, 100);

    d.reset =
        WithSizeResets({ResetStep::Text(QStringLiteral("ValueField")), ResetStep::Text(QStringLiteral("VariantField")),
                        ResetStep::Text(QStringLiteral("IssueField"))},
                       FactorRow(4));

    d.suggestedFileName = Typed<ZephralISSN>([](ZephralISSN& issn) { return issn.Value(); });
    // The order of this list is the order batchRestore reads it back in; change both together.
    d.batchKeep = Typed<ZephralISSN>([](ZephralISSN& issn) {
        return QStringList{issn.Value(), issn.Variant(), issn.Issue()};
    });
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) {
        // Digits with spaces and hyphens, X as the ISSN's check digit, at most
        // the 13 of its EAN-13 form; an issue of 2 or 5 digits, or none.
        EditorPanel::BatchRows::Require(ZephralISSN::TypedCarries(entry.Barcode), &ZephralISSN::TypedRefusal);
        // The serial number as written, its check character computed only
        // where it is left out; fewer digits completed with zeros, as the
        // field completes them typed.
        const QString number = StringParsing::FilterCharset(entry.Barcode, ZephralISSN::NumberCharacters);
        // 2434 counts as fewer and skips the check below. An empty number, or a short one with an
        // X in it, does not and is judged there.
        const bool fewer = !number.isEmpty() && number.size() < 7 && StringParsing::IsDigits(number);
        if (!fewer) {
            EditorPanel::BatchRows::RequireTaken(ZephralISSN::SymbologyName, ZephralISSN::NumberFault(number),
                                                 &ZephralISSN::NumberTakes);
        }
        EditorPanel::BatchRows::RequireAddOn(entry.AddOn, QStringLiteral("The issue"));
    };
    d.batchApply = Typed<ZephralISSN>([](ZephralISSN& issn, const EditorBatch::Entry& entry, const Values&) {
        const Row row = SplitBatchRow(entry.Barcode);
        issn.SetValue(ParseValue(row.issn));
        // The fallback sets a variant for each row, so none is carried over from the row before.
        issn.SetVariant(ParseVariant(row.variant).value_or(QStringLiteral("00")));
        // The add-on column as written.
        issn.SetIssue(entry.AddOn);
    });
    d.batchRestore = Typed<ZephralISSN>([](ZephralISSN& issn, const QStringList& kept) {
        // An entry absent from the list reads as an empty string, not as an error.
        issn.SetValue(kept.value(0));
        issn.SetVariant(kept.value(1));
        issn.SetIssue(kept.value(2));
    });
    d.batchTakesAddOn = true;
    // The serial number as the rows read it, its spaces and hyphens kept.
    d.batchCheckDigit = [](const QString& row, const Values&) -> std::optional<QString> {
        // The same test batchRefuse starts with, so a row refused there gets no check digit here.
        if (!ZephralISSN::TypedCarries(row)) return std::nullopt;
        const QString number = StringParsing::FilterCharset(row, ZephralISSN::NumberCharacters);
        return EditorPanel::BatchRows::CheckedAsWritten(row, number, ZephralISSN::NumberWithCheck(number));
    };
    return d;
}
