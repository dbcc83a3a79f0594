/*
 * Maps generator kinds to their settings names and to the factories that build their encoders. A
 * kind's number is both its index in the name table and its key in the factory map, so the table's
 * order must follow the enum. The map fills itself with the built-in classes when it is first
 * reached, and a counter moves on registration and removal.
 */
#include "catalogue/Generators.h"

#include "engine/ZephralBarcodeGenerator.h"

#include <array>
#include <atomic>
#include <map>

namespace Zephral {

namespace {
const std::array<const char*, 28> kNames = {
    "",
    "Codabar",
    "Code 39",
    "Code 93",
    "Code 128",
    "EAN-8",
    "EAN-13",
    "GS1-128",
    "UPC-A Plus GS1-128",
    "EAN-13 Plus GS1-128",
    "Interleaved 2 of 5",
    "ISBN",
    "ISMN",
    "ISSN",
    "ITF-14",
    "QR Code",
    "UPC-A",
    "UPC-E",
    "DataBar Expanded",
    "DataBar Expanded Stacked",
    "DataBar Limited",
    "DataBar Omnidirectional",
    "DataBar Stacked",
    "DataBar Stacked Omnidirectional",
    "DataBar Truncated",
    "Barcode Generator",
    "Data Matrix",
    "PDF417",
};

std::map<std::int64_t, GeneratorFactory>& Factories()
{
    static std::map<std::int64_t, GeneratorFactory> factories;
    static bool builtInRegistered = false;
    if (!builtInRegistered) {
        // Set before the built-in classes register, because RegisterGenerator comes back through
        // this function and would otherwise start the registration again without end.
        builtInRegistered = true;
        RegisterBuiltInGenerators();
    }
    return factories;
}

bool IsKind(Generators kind)
{
    const auto value = static_cast<std::int64_t>(kind);
    // The table has 28 entries, so 1 to 27 pass, while 0, 28 and negative values fail.
    return value >= 1 && value < static_cast<std::int64_t>(kNames.size());
}

} // namespace

QString StringValue(Generators kind)
{
    const auto value = static_cast<std::int64_t>(kind);
    if (value < 1 || value >= static_cast<std::int64_t>(kNames.size())) {
        return {};
    }
    return QString::fromLatin1(kNames[static_cast<std::size_t>(value)]);
}

void StringValue(Generators& kind, const QString& text)
{
    for (std::size_t value = 1; value < kNames.size(); ++value) {
        if (text.compare(QLatin1String(kNames[value]), Qt::CaseInsensitive) == 0) {
            kind = static_cast<Generators>(value);
            return;
        }
    }
    kind = Generators::None;
}

std::shared_ptr<ZephralBarcodeGenerator> BarcodeGenerator(Generators kind)
{
    if (!IsKind(kind)) {
        return nullptr;
    }
    const auto& factories = Factories();
    const auto it = factories.find(static_cast<std::int64_t>(kind));
    if (it == factories.end() || !it->second) {
        return nullptr;
    }
    return it->second();
}

bool Available(Generators kind)
{
    // Builds a real encoder and drops it, so each call costs a construction.
    try {
        return BarcodeGenerator(kind) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

std::atomic<std::uint64_t> gRegistrations{0};

} // namespace

void RegisterGenerator(Generators kind, GeneratorFactory factory)
{
    if (IsKind(kind)) {
        Factories()[static_cast<std::int64_t>(kind)] = std::move(factory);
        ++gRegistrations;
    }
}

void UnregisterGenerator(Generators kind)
{
    // Reaching the map registers the built-in classes first, so one removed here does not come
    // back on the next lookup. The counter moves even when nothing was erased.
    Factories().erase(static_cast<std::int64_t>(kind));
    ++gRegistrations;
}

std::uint64_t Registrations()
{
    return gRegistrations;
}

} // namespace Zephral
