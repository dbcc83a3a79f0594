#pragma once
// How a settings text is judged before it is drawn: the encoder its "Library"
// or "Symbology" entry chooses, every entry applied and judged as written
// (RenderChecks), and the symbol drawn. The render tool refuses what this
// refuses, in these words, and an editor opening a document asks the same.

#include "catalogue/Generators.h"

#include <QString>

#include <memory>
#include <optional>

class ArtisticLayer;
class BarcodeSettings;
class ZephralBarcodeGenerator;

namespace DocumentVerdict {

// Thrown with the one-line reason: code 2 for the document's fault, 1 for the
// system's (an encoder's own library or a face that cannot be loaded).
struct Refused {
    int code;
    QString message;
};

// The encoder the settings choose: "Library" when it names one, else "Symbology".
Zephral::Generators KindOf(const BarcodeSettings& settings);
// The entry that chose the encoder: "Library" when it names one, else "Symbology".
QString SelectorKey(const BarcodeSettings& settings);
// The encoder the settings chose, by the name of the entry that chose it.
QString SymbologyName(const BarcodeSettings& settings);
// The value of the last entry with the key, as the encoders apply them.
QString LastValue(const BarcodeSettings& settings, const QString& key);

// The artwork layer with the settings applied, every entry judged; throws
// Refused naming the entry at fault.
std::shared_ptr<ArtisticLayer> Applied(const std::shared_ptr<BarcodeSettings>& settings);

// Throws Refused when the symbol has nothing to draw, naming the entry and the
// encoder, with the encoder's reason when it has one, else the value it did
// not take; returns when it draws.
void RequireDrawing(const BarcodeSettings& given, ZephralBarcodeGenerator& generator);

// The whole judgement, the drawing included: the reason the document is
// refused for, as the tool gives it; nullopt when it draws or when only the
// system keeps it from drawing.
std::optional<QString> Refusal(const std::shared_ptr<BarcodeSettings>& settings);

} // namespace DocumentVerdict
