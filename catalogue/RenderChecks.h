#pragma once
// What tessaly-render refuses that the encoders' setters take silently (a
// resolution beyond what the writers draw, element strings GS1 does not
// define, an add-on the encoder drops), and the words that say what an
// encoder takes when it draws nothing.

#include "catalogue/Generators.h"

#include <QString>

#include <cstdint>
#include <optional>

class ArtisticLayer;
class BarcodeBase;
class BarcodeSettings;
class ZephralBarcodeGenerator;

namespace RenderChecks {

// The largest resolution the writers draw: a picture records its resolution
// as whole dots per metre in a signed 32-bit number, and 2,147,483,647 dots
// per metre are 54,546,084 dots per inch.
inline constexpr std::int64_t MaximumDPI = static_cast<std::int64_t>(2147483647 * 0.0254);

// An entry refused, by its key, and why.
struct Refusal {
    QString key;
    QString reason;
};

// The first colour entry of the settings that its colour would read otherwise
// than written, judged before it is read: an RGB text that is not "#" and 6
// or 8 hexadecimal digits (the colour reads what digits it finds, in pairs), a
// CMYK text whose components are not all numbers from 0 to 1 (any other reads
// as 0, and numbers are held to 0..1), or a text of no colour's shape (the
// colour stays as it was). A grey byte that is not one is left to the colour,
// which refuses it; the colour's lenient reading stays for stored files.
std::optional<Refusal> UnreadableColor(const BarcodeSettings& given);

// The first entry of the settings given to the encoder that cannot be drawn
// as given: a resolution above MaximumDPI, an entry the encoder holds
// otherwise than written (as it judges it, once every entry is read,
// whatever their order, and as the encoder that draws holds it), a bar width
// adjustment the editor would not give (a text that is not a whole number, or
// more dots either way than BarcodeBase::WidthAdjustmentSteps), an element
// string that fails GS1 validation (for the symbologies whose editors
// validate them) or that the encoder would drop (no AI, no data, a character
// beyond plain ASCII), a coupon element of an AI the coupon does not take, a
// Code 128 value its code set cannot carry, a symbol without data, a Code 39,
// Code 93 or Codabar value with characters the encoder would drop, a value
// kept in Base64 that is not Base64 as the encoders write it, a generator's
// symbology number, value or option that zint would draw otherwise (as the
// generator says), a coupon without element strings, a row height that makes
// a symbol taller than the largest page of PDF 1.x, an add-on (or an ISSN's
// issue) other than the 2 or 5 digits the encoder carries as written, a value
// the encoder keeps of a check digit other than its own (which it would
// replace); nullopt when there is none.
std::optional<Refusal> UndrawableEntry(Zephral::Generators kind, const BarcodeSettings& given, BarcodeBase& encoder);

// The first entry of the artwork's own keys (ArtisticLayer::Keys) not drawn
// as written (ArtisticLayer::EntryNotWritten), else a text-object entry that
// no "Text Object Text" follows, which belongs to no object; nullopt when
// there is none. Each text object reads its own entries, so every entry is
// judged.
std::optional<Refusal> UnwrittenArtworkEntry(const BarcodeSettings& given, const ArtisticLayer& layer);

// What an encoder of a fixed-length value takes ("12 digits, or 13 with its
// check digit"), in the encoder's own words where it has them; empty for the
// others.
QString ValueTaken(Zephral::Generators kind);

// Why a value the encoder holds gives no symbol, when the reason is its size
// (a QR Code value beyond its level's bytes, DataBar Expanded element strings
// beyond the symbol's characters); nullopt otherwise.
std::optional<Refusal> OversizeValue(Zephral::Generators kind, ZephralBarcodeGenerator& encoder);

} // namespace RenderChecks
