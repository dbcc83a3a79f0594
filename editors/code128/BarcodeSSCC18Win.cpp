#include "editors/code128/BarcodeSSCC18Win.h"

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorMakers.h"
#include "editor/panel/GS1DigitsField.h"
#include "editor/panel/WholeValue.h"
#include "editors/code128/BarcodeSSCC18AdvancedWin.h"
#include "editors/code128/Code128FamilyPanel.h"
#include "engine/BarcodeSettings.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "symbologies/code128/ZephralGS1128.h"
#include "symbologies/common/ElementStringSettings.h"
#include "symbologies/common/ValueCharacters.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kValueField = QStringLiteral("ValueField");
const QString kIdentifier = QStringLiteral("00");
constexpr int kDigits = 17;
// The value field's characters, which a batch row is held to as well.
const QString kValueCharset = QStringLiteral("0123456789 ");

// Why a field's text or a batch row, after any identifier, is no SSCC: more
// than its 18 digits, or 18 ending in another check digit than their own.
std::optional<QString> Refusal(const QString& text)
{
    return EditorPanel::GS1Digits::TextRefusal(QStringLiteral("SSCC-18"), BarcodeSSCC18Win::WithoutIdentifier(text),
                                               ZephralGS1128::SSCC18Digits, kValueCharset);
}

// The element string (00) of a typed text.
std::shared_ptr<GS1ElementString> ElementOf(const QString& text)
{
    return std::make_shared<GS1ElementString>(kIdentifier, BarcodeSSCC18Win::FilterValue(text),
                                              QStringLiteral("(00)") + BarcodeSSCC18Win::FilterDisplayValue(text));
}

// The place of the element the field edits: the first (00); none where the
// elements hold no SSCC.
ZephralGS1128::Elements::const_iterator FieldElement(const ZephralGS1128::Elements& elements)
{
    return std::find_if(elements.begin(), elements.end(),
                        [](const auto& element) { return element && element->ApplicationIdentifier() == kIdentifier; });
}

// The document's elements besides the one the field edits, as loaded: those
// before it and those after it (all of them where it holds no (00), the
// field's then going first).
struct Others {
    ZephralGS1128::Elements before;
    ZephralGS1128::Elements after;
    // Whether the last apply left the field's (00) out, its text refused.
    bool leftOut = false;

    ZephralGS1128::Elements With(const std::shared_ptr<GS1ElementString>& element) const
    {
        ZephralGS1128::Elements elements = before;
        if (element) elements.push_back(element);
        elements.insert(elements.end(), after.begin(), after.end());
        return elements;
    }
};

// Gives the encoder the elements with the field's (00) among them, all of
// them: a list beyond the symbol's capacity is held as the document holds
// it, refused for its length by the document's verdict as the tool refuses
// it, never drawn, written or batched as another set of elements.
void SetElements(ZephralGS1128& gs1, const ZephralGS1128::Elements& elements)
{
    gs1.SetSSCC18(true);
    ZephralGS1128::Elements copies;
    copies.reserve(elements.size());
    for (const auto& element : elements) {
        if (element) copies.push_back(element->Clone(true));
    }
    gs1.ElementStrings = std::move(copies);
}

// Whether the symbol carries the elements.
bool Fits(const ZephralGS1128::Elements& elements)
{
    ZephralGS1128 probe;
    try {
        probe.SetValue(elements);
    } catch (const Platform::InvalidArgumentException&) {
        return false;
    }
    return true;
}

} // namespace

QString BarcodeSSCC18Win::WithoutIdentifier(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' ')) ++start;
    if (text.mid(start, 4) == QStringLiteral("(00)")) {
        return text.mid(start + 4);
    }
    const QString digits = StringParsing::FilterDigits(text);
    if (digits.size() == kDigits + 3 && digits.startsWith(kIdentifier)) {
        // Drops everything up to and including the second digit.
        int seen = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i).isDigit() && text.at(i).unicode() < 128 && ++seen == 2) return text.mid(i + 1);
        }
    }
    return text;
}

QString BarcodeSSCC18Win::FilterValue(const QString& text)
{
    const QString digits = StringParsing::ZeroPadRight(StringParsing::FilterDigits(WithoutIdentifier(text)), kDigits);
    return digits + QString::number(ValueCalculations::GS1CheckDigit(digits));
}

QString BarcodeSSCC18Win::FilterDisplayValue(const QString& text)
{
    QString shown;
    int taken = 0;
    for (const QChar c : WithoutIdentifier(text)) {
        if (c == QLatin1Char(' ')) {
            shown += c;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && taken < kDigits) {
            shown += c;
            ++taken;
        }
    }
    return shown + StringParsing::Zeros(kDigits - taken) + FilterValue(text).right(1);
}

QString BarcodeSSCC18Win::DisplayValue(const QString& text)
{
    return kIdentifier + FilterValue(text);
}

EditorPanel::Description BarcodeSSCC18Win::MakeDescription()
{
    using namespace EditorPanel;
    EditorPanel::Description d =
        DescriptionOf<ZephralGS1128>(QStringLiteral("SSCC-18"), QStringLiteral("BarcodeSSCC18Win"),
                                     SymbologyEditorWindow::HasAdvancedSheet | SymbologyEditorWindow::SupportsBatch,
                                     QStringLiteral("SSCC-18 Settings"));
    Code128FamilyPanel::Column<BarcodeSSCC18AdvancedWin>(d, 199, 239);
    d.editorEntries = {{QStringLiteral("SSCC-18"), QStringLiteral("Yes")}};
    d.barHeight.captionPlace.top = 185;

    d.valueCaptionPlace = {20, 14, 100, 16};
    EditorPanel::Control value = FieldControl(kValueField, {20, 32, 199, 22}, QStringLiteral("SSCC-18 Value"));
    value.charset = kValueCharset;
    value.maxLength = 60;
    value.keys = {QStringLiteral("Element Data Field"), QStringLiteral("Element Application Identifier"),
                  QStringLiteral("Element Display Text")};
    // "(00)" pasted or typed before the value goes, as the value's own reading drops it.
    value.droppedPrefix = QStringLiteral("(00)");
    // No more digits after any identifier than the SSCC's.
    value.keptCharacters = [](const QString& text, const Values&) {
        return ValueCharacters::DigitCountFault(QStringLiteral("SSCC-18"), WithoutIdentifier(text),
                                                ZephralGS1128::SSCC18Digits, ZephralGS1128::SSCC18Takes());
    };
    // The field edits the document's (00); every other element stays as written, in its place.
    auto others = std::make_shared<Others>();
    value.apply = Typed<ZephralGS1128>([others](ZephralGS1128& gs1, const Values& values) {
        // A text the batch refuses as well is no value.
        const QString text = values.Text(kValueField);
        others->leftOut = Refusal(text).has_value();
        SetElements(gs1, others->With(others->leftOut ? nullptr : ElementOf(text)));
    });
    // The field's text refused is shown so, whatever other (00) the document holds.
    d.errorText = Typed<ZephralGS1128>([others](ZephralGS1128& gs1, const Values& values) {
        if (!others->leftOut && FieldElement(gs1.ElementStrings) != gs1.ElementStrings.end()) return QString();
        return Refusal(values.Text(kValueField)).value_or(QString());
    });
    // The display text after its "(00)"; one kept without ")" gives the data field.
    // A document's elements beyond the symbol's capacity, which its reader
    // refuses: the encoder reads the rest, and the field's load gives them to it.
    auto beyond = std::make_shared<std::optional<ZephralGS1128::Elements>>();
    value.load = Typed<ZephralGS1128>([others, beyond](ZephralGS1128& gs1) {
        if (*beyond) SetElements(gs1, *std::exchange(*beyond, std::nullopt));
        const ZephralGS1128::Elements& elements = gs1.ElementStrings;
        const auto field = FieldElement(elements);
        others->leftOut = false;
        // Without a (00) the field's goes first.
        const bool held = field != elements.end();
        others->before.assign(elements.begin(), held ? field : elements.begin());
        others->after.assign(held ? field + 1 : elements.begin(), elements.end());
        std::erase(others->before, nullptr);
        std::erase(others->after, nullptr);
        if (field == elements.end()) return QVariant();
        const GS1ElementString& element = **field;
        const QString shown = element.DisplayText();
        const qsizetype close = shown.indexOf(QLatin1Char(')'));
        return QVariant(close >= 0 ? shown.mid(close + 1) : element.DataField());
    });
    d.encoderSettings = [beyond](const std::shared_ptr<BarcodeSettings>& settings) {
        beyond->reset();
        ZephralGS1128::Elements read = SettingsText::ReadElementStrings(*settings);
        if (Fits(read)) return settings;
        *beyond = std::move(read);
        auto rest = std::make_shared<BarcodeSettings>(*settings);
        SettingsText::RemoveElementStrings(*rest);
        return rest;
    };
    d.controls = {value};
    // The encoder holds no (00): its empty field writes the SSCC of zeros.
    d.emptyValue = [](BarcodeBase& encoder) {
        if (auto* gs1 = dynamic_cast<ZephralGS1128*>(&encoder)) {
            gs1->SetSSCC18(true);
            gs1->SetValue({ElementOf(QString())});
        }
    };

    d.reset = WithSizeResets({ResetStep::Text(kValueField)}, FactorRow(0));
    d.openingFocus = kValueField;

    // The encoder holds the field's value once the pending value is applied.
    d.suggestedFileName = Typed<ZephralGS1128>([](ZephralGS1128& gs1) {
        const auto field = FieldElement(gs1.ElementStrings);
        if (field == gs1.ElementStrings.end()) return DisplayValue(QString());
        return kIdentifier + (*field)->DataField();
    });
    d.batchKeep = Typed<ZephralGS1128>([](ZephralGS1128& gs1) {
        QStringList kept;
        for (const auto& element : gs1.Value()) {
            kept << element->ApplicationIdentifier() << element->DataField() << element->DisplayText();
        }
        return kept;
    });
    d.batchRefuse = [](const EditorBatch::Entry& entry, const Values&) {
        // The row's digits only: its spaces do not reach the display text. A
        // row of other characters, or of more digits than the symbol's 18, fails.
        if (const std::optional<QString> refusal = Refusal(entry.Barcode))
            throw Platform::InvalidArgumentException(*refusal);
        // Fewer digits are completed as the field completes them; no digits is no SSCC.
        const QString digits = StringParsing::FilterDigits(WithoutIdentifier(entry.Barcode));
        if (digits.isEmpty()) {
            BatchRows::RequireTaken(QStringLiteral("SSCC-18"), ZephralGS1128::SSCC18Fault(digits),
                                    &ZephralGS1128::SSCC18Takes);
        }
    };
    // The row's document: its SSCC in the field's place, every other element
    // of the document beside it, past the capacity too (the row then refused
    // for the length as the tool refuses it).
    d.batchApply = Typed<ZephralGS1128>([others](ZephralGS1128& gs1, const EditorBatch::Entry& entry, const Values&) {
        SetElements(gs1, others->With(ElementOf(StringParsing::FilterDigits(WithoutIdentifier(entry.Barcode)))));
    });
    // A row of the SSCC's 17 digits, after any identifier, gets its check digit.
    d.batchCheckDigit = [](const QString& row, const Values&) -> std::optional<QString> {
        const QString text = WithoutIdentifier(row);
        if (!DigitValues::Carries(text, kDigits + 1, kValueCharset)) return std::nullopt;
        const QString digits = StringParsing::FilterDigits(text);
        return BatchRows::CheckedAsWritten(row, digits, DigitValues::WithGS1Check(digits, kDigits + 1));
    };
    d.batchRestore = Typed<ZephralGS1128>([](ZephralGS1128& gs1, const QStringList& kept) {
        ZephralGS1128::Elements elements;
        for (qsizetype i = 0; i + 2 < kept.size(); i += 3) {
            elements.push_back(std::make_shared<GS1ElementString>(kept.at(i), kept.at(i + 1), kept.at(i + 2)));
        }
        SetElements(gs1, elements);
    });
    return d;
}
