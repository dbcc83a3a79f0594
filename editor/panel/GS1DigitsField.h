#pragma once
// The value field of an editor whose value is a fixed-length GS1 number
// ending in its check digit (a GTIN-14): the field's text completed to the
// number, the printed text that keeps the typed spaces, and the batch rows,
// where a leading "(01)" is the application identifier and not data.

#include "editor/panel/BatchRows.h"
#include "editor/panel/EditorPanelDescription.h"
#include "editor/panel/WholeValue.h"

#include <QString>
#include <QStringView>

namespace EditorPanel {

namespace GS1Digits {

// The application identifier of a GTIN.
inline constexpr const char* GTINIdentifier = "(01)";

// The text's digits, zeros appended up to length - 1 or cut after them,
// then their GS1 check digit: always length digits. A typed check digit is
// replaced by the computed one.
QString Value(const QString& text, int length = 14);

// The text's spaces where they stand and its first length - 1 digits, zeros
// appended up to length - 1 digits, then Value's check digit. Its digits are
// exactly Value(text, length).
QString DisplayValue(const QString& text, int length = 14);

// The fault of a text typed whole, length digits ending in another GS1 check
// digit than their own (WholeValue): the field gives its encoder no value for
// it, and the preview the refusal (WholeValueError).
std::optional<QString> WholeFault(const QString& text, int length = 14);

// Shows a document's value of length digits ending in another GS1 check
// digit than their own as written (WholeValue::ShowWritten); unless written
// beside it, the entry typedKey holds the field's text as typed and is what
// the field loads.
std::function<void(const BarcodeSettings& settings, const Values& values)> WrittenWhole(const QString& field,
                                                                                        int length = 14,
                                                                                        const QString& typedKey = {});

// A batch row's text after a leading "(01)", without the blanks around it.
QString RowText(const QString& row);

// Why a text is not the symbol's value under the symbology's name: other
// characters than digits and the separators given, or more than length
// digits ("ITF-14 takes digits and spaces only, at most 14 digits."), or
// length digits ending in another GS1 check digit than their own ("ITF-14
// takes 13 digits, or 14 with its check digit: ..."); nullopt for fewer
// digits, which the field completes. The field and the batch rows both ask it.
std::optional<QString> TextRefusal(const QString& symbology, QStringView text, int length = 14,
                                   QStringView separators = {});
// TextRefusal of a field's text or a batch row, after a leading "(01)" (RowText).
std::optional<QString> Refusal(const QString& symbology, const QString& text, int length = 14,
                               QStringView separators = {});
// A batch row's digits: RowText without every character that is not a digit.
QString RowDigits(const QString& row);
// Fails a row (BatchRows) whose RowText holds other characters than digits
// and the separators given, or more than length digits; else gives its
// RowDigits.
QString RequireRow(const QString& symbology, const QString& row, int length = 14, QStringView separators = {});

// Add GS1 Check Digits for a row as RequireRow reads it: one whose RowText
// has length - 1 digits (and the separators given) gets their GS1 check digit
// appended, a leading "(01)" kept; any other row none.
std::optional<QString> RowWithCheck(const QString& row, int length = 14, QStringView separators = {});

// Fails a row that Refusal refuses, in its words.
void Require(const QString& symbology, const QString& row, int length = 14, QStringView separators = {});

// Fails a row's digits (BatchRows) that are not a value of length digits as
// written: length - 1 digits, or length with their own GS1 check digit.
void RequireWhole(const QString& symbology, QStringView digits, int length = 14);

// The preview's refusal of the field's text (Refusal, the field's
// separators given) under the symbology's name, while the encoder holds no
// value.
template <class Encoder>
std::function<QString(BarcodeBase& encoder, const Values& values)> WholeValueError(const QString& symbology,
                                                                                   const QString& field,
                                                                                   int length = 14,
                                                                                   const QString& separators = {})
{
    return Typed<Encoder>([symbology, field, length, separators](Encoder& encoder, const Values& values) {
        if (!encoder.Value().isEmpty()) return QString();
        return Refusal(symbology, values.Text(field), length, separators).value_or(QString());
    });
}

} // namespace GS1Digits

// The value field: at most maxLength characters of digits (and spaces with
// spaces), applied as GS1Digits::Value of its text (no value for a text
// GS1Digits::Refusal refuses) and loading the encoder's value. An editor
// with more to write (a printed text) sets its own apply. A leading "(01)"
// that reaches the field (a paste) is dropped, as in the batch rows.
template <class Encoder>
Control GS1DigitsControl(const QString& name, const Place& place, const QString& hint, int maxLength,
                         bool spaces = false, int length = 14)
{
    Control c = DigitFieldControl(name, place, hint, maxLength);
    if (spaces) c.charset += QLatin1Char(' ');
    c.droppedPrefix = QLatin1String(GS1Digits::GTINIdentifier);
    c.keys = {QStringLiteral("Value")};
    c.apply = Typed<Encoder>([name, length, separators = c.charset](Encoder& encoder, const Values& values) {
        const QString text = values.Text(name);
        const bool refused = GS1Digits::Refusal({}, text, length, separators).has_value();
        encoder.SetValue(refused ? QString() : GS1Digits::Value(text, length));
    });
    c.load = Typed<Encoder>([](Encoder& encoder) { return QVariant(encoder.Value()); });
    return c;
}

// The file name (the value) and the batch hooks of such an editor: a row's
// value is its RowDigits as written, a row that Refusal or the encoder's
// ValueFault refuses fails under the catalogue name, and the encoder's value
// is put back after the row.
template <class Encoder>
void GS1DigitsFiles(Description& d, int length = 14)
{
    d.suggestedFileName = Typed<Encoder>([](Encoder& encoder) { return encoder.Value(); });
    d.batchKeep = Typed<Encoder>([](Encoder& encoder) { return QStringList{encoder.Value()}; });
    d.batchRefuse = [length, name = d.catalogueName](const EditorBatch::Entry& entry, const Values&) {
        GS1Digits::Require(name, entry.Barcode, length);
        BatchRows::RequireValue<Encoder>(name, GS1Digits::RowDigits(entry.Barcode));
    };
    d.batchApply = Typed<Encoder>([length](Encoder& encoder, const EditorBatch::Entry& entry, const Values&) {
        encoder.SetValue(GS1Digits::Value(GS1Digits::RowDigits(entry.Barcode), length));
    });
    d.batchRestore = Typed<Encoder>([](Encoder& encoder, const QStringList& kept) { encoder.SetValue(kept.value(0)); });
    d.batchCheckDigit = [length](const QString& row, const Values&) { return GS1Digits::RowWithCheck(row, length); };
    d.batchTakesAddOn = false;
}

} // namespace EditorPanel
