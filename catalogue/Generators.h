#pragma once
// The generator kinds of the engine and their settings names.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ZephralBarcodeGenerator;

namespace Zephral {

enum class Generators : std::int64_t {
    None = 0,
    Codabar = 1,
    Code39 = 2,
    Code93 = 3,
    Code128 = 4,
    EAN8 = 5,
    EAN13 = 6,
    GS1128 = 7,
    UPCAPlusGS1128 = 8,
    EAN13PlusGS1128 = 9,
    Interleaved2of5 = 10,
    ISBN = 11,
    ISMN = 12,
    ISSN = 13,
    ITF14 = 14,
    QRCode = 15,
    UPCA = 16,
    UPCE = 17,
    DataBarExpanded = 18,
    DataBarExpandedStacked = 19,
    DataBarLimited = 20,
    DataBarOmnidirectional = 21,
    DataBarStacked = 22,
    DataBarStackedOmnidirectional = 23,
    DataBarTruncated = 24,
    Zint = 25,
    DataMatrix = 26,
    PDF417 = 27,
};

// The settings name of a kind; empty text for None and any value outside the kinds.
QString StringValue(Generators kind);
// The kind whose settings name equals text, ignoring letter case; None when none does.
void StringValue(Generators& kind, const QString& text);

// A new encoder of a kind in its default state, owned by the caller; none for
// a kind without a registered encoder class. Errors of the encoder's
// construction pass on.
std::shared_ptr<ZephralBarcodeGenerator> BarcodeGenerator(Generators kind);
// Whether BarcodeGenerator makes an encoder of that kind without an error.
bool Available(Generators kind);

// The encoder class of each kind is registered by its family: the built-in
// encoders (BuiltInGenerators.cpp) join on first use of the factory.
using GeneratorFactory = std::function<std::shared_ptr<ZephralBarcodeGenerator>()>;
void RegisterGenerator(Generators kind, GeneratorFactory factory);
void UnregisterGenerator(Generators kind);
// How many times a kind's class was registered or taken away: what
// BarcodeGenerator makes is the same while this stays.
std::uint64_t Registrations();
// Registers every encoder class the program carries; called once by the
// factory, and again harmlessly by anyone who wants the built-in classes back.
void RegisterBuiltInGenerators();

} // namespace Zephral
