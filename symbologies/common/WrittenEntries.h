#pragma once
// The symbologies' checks of settings entries as written, before their
// encoders read them: the words each encoder's WrittenEntriesFault shares.

#include "engine/BarcodeBase.h"
#include "gs1/ValidatorErrorDescription.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class BarcodeSettings;

namespace WrittenEntries {

using Fault = BarcodeBase::ValueRefusal;

// The last entry's value of a key, compared without regard to letter case,
// which the encoders read last; empty for none.
QString LastValue(const BarcodeSettings& settings, const QString& key);

// The characters of the text that carries() refuses, each once in the order
// they come, as a message lists them: "\"é\", \"ü\"".
QString Uncarried(const QString& text, const std::function<bool(const QString&)>& carries);

// The text quoted as a message shows it, with a blank at either end kept
// inside the quotes.
QString QuotedAsWritten(const QString& text);

// The first element string of the settings that the element's rule refuses
// or that would not reach the symbol whole: no AI, no data, a character
// beyond plain ASCII (the encoder would drop it), or a "(" (which the
// element-string text reads as the next element). The elements are read as
// the encoders read them (an AI entry begins one, a display text ends it),
// each counted whether or not the encoder keeps it. The fault's index is the
// place of the element's AI entry.
using ElementRule =
    std::function<std::optional<GS1ElementStringMessages::ElementFault>(const QString& ai, const QString& data)>;
std::optional<Fault> ElementStringsFault(const BarcodeSettings& given, const ElementRule& rule);
// Each element as GS1 validates it.
std::optional<Fault> GS1ElementStringsFault(const BarcodeSettings& given);

// A symbol its encoder holds no data of (held empty), named by the value
// given: no value, else keptNone (a value of which it keeps nothing; by
// default that the value holds no character the symbol carries).
std::optional<Fault> NoDataFault(const BarcodeSettings& given, const QString& held, const QString& keptNone = {});

// A symbol of characters: one its encoder holds no data of (NoDataFault),
// then a value it would draw without some of its characters, which carries()
// refuses; the symbology's name and the characters it takes name them.
std::optional<Fault> CarriedValueFault(const BarcodeSettings& given, const QString& held, const QString& symbology,
                                       const std::function<bool(const QString&)>& carries, const QString& takes);

// A value given to an encoder that keeps it in Base64 that is not Base64 as
// it writes it: the UTF-8 bytes of the value in standard Base64 with its "="
// padding, on one line. The reading is lenient (it skips what is no Base64
// and turns bytes that are not UTF-8 into U+FFFD), so any other text would
// draw other bytes. decodedFault judges the decoded text, where the symbol
// takes less than any.
std::optional<Fault> Base64Fault(const BarcodeSettings& given,
                                 const std::function<std::optional<QString>(const QString&)>& decodedFault = {});

} // namespace WrittenEntries
