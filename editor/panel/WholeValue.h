#pragma once
// A value field that takes its symbol's check digit: a shorter text is
// completed (zeros, then the computed check digit) as the user types, but a
// text typed whole, all the symbol's digits, is the symbol's only with its
// own check digit (and number system); where the field can hold more digits,
// those are no value either (WholeFaultOf). The encoder is given no value for
// another, so nothing is drawn, saved or copied as another number, and the
// preview gives the refusal in the encoder's words.

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class BarcodeSettings;

namespace EditorPanel {
class Values;
}

namespace EditorPanel::WholeValue {

// The fault of digits typed whole (count of them) by the encoder's rule;
// nullopt for fewer or more digits, which the field completes or cuts.
template <class Fault>
std::optional<QString> FaultOf(QStringView digits, qsizetype count, Fault fault)
{
    if (digits.size() != count) return std::nullopt;
    return fault(digits);
}

// FaultOf where more digits than count are refused too, by the same rule:
// no completion keeps them whole.
template <class Fault>
std::optional<QString> WholeFaultOf(QStringView digits, qsizetype count, Fault fault)
{
    if (digits.size() < count) return std::nullopt;
    return fault(digits);
}

// The preview's text for that fault, "<symbology> takes <takes>: <fault>.",
// while the encoder holds no value (a batch row's value, held for its file,
// shows none); empty without a fault.
inline QString ErrorText(const QString& symbology, const QString& takes, bool valueHeld,
                         const std::optional<QString>& fault)
{
    if (valueHeld || !fault) return {};
    return QStringLiteral("%1 takes %2: %3.").arg(symbology, takes, *fault);
}

// The settings' "Value" as the tool reads it; empty without one.
QString WrittenValue(const BarcodeSettings& settings);

// A loaded document's value as it is written: where shown gives a field text
// for the written value (one typed whole that the field refuses, which the
// encoder's reading took with its check digit replaced, or dropped), the
// field named shows it, so the preview refuses it as it refuses that text
// typed and nothing is saved until it is corrected. Any other written value
// leaves the field as loaded from the encoder.
using WrittenText = std::function<std::optional<QString>(const QString& written, const BarcodeSettings& settings)>;
std::function<void(const BarcodeSettings& settings, const Values& values)> ShowWritten(const QString& field,
                                                                                       WrittenText shown);

} // namespace EditorPanel::WholeValue
