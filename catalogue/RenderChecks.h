#pragma once
// What tessaly-render refuses that the encoders' setters take silently (a
// resolution beyond what the writers draw, element strings GS1 does not
// define, an add-on the encoder drops).

#include "catalogue/Generators.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class ArtisticLayer;
class BarcodeBase;
class BarcodeSettings;

namespace RenderChecks {

// The largest resolution the writers draw: a picture records its resolution
// as whole dots per metre in a signed 32-bit number, and 2,147,483,647 dots
// per metre are 54,546,084 dots per inch.
inline constexpr std::int64_t MaximumDPI = static_cast<std::int64_t>(2147483647 * 0.0254);

// An entry refused, by its key, and why.
struct Refusal {
    QString key;
    QString reason;
    QStringList names = {};  // the other entries' keys the reason names
    std::int64_t index = -1; // the entry's place in the settings, where the check names one
    // The identifier of the element the symbol takes in the named element's
    // place, where it stands first (BarcodeBase::ValueRefusal); empty for none.
    QString firstIdentifier = {};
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
// entry its symbology would draw otherwise than written, as the encoder says
// (BarcodeBase::WrittenEntriesFault), a value the encoder keeps of a check
// digit other than its own (which it would replace) or that the entries
// beside it say is another, an add-on (or an ISSN's issue) other than the 2
// or 5 digits the encoder carries as written; nullopt when there is none.
std::optional<Refusal> UndrawableEntry(Zephral::Generators kind, const BarcodeSettings& given, BarcodeBase& encoder);

// The first entry of the artwork's own keys (ArtisticLayer::Keys) not drawn
// as written (ArtisticLayer::EntryNotWritten), else a text-object entry that
// no "Text Object Text" follows, which belongs to no object; nullopt when
// there is none. Each text object reads its own entries, so every entry is
// judged.
std::optional<Refusal> UnwrittenArtworkEntry(const BarcodeSettings& given, const ArtisticLayer& layer);
// Every such entry at once, each at its place, in order: the entries not
// drawn as written (each judged by its key and value alone, so that setting
// one aside leaves the others' judgements as they are), else the one that
// belongs to no object; empty when there is none.
std::vector<Refusal> UnwrittenArtworkEntries(const BarcodeSettings& given, const ArtisticLayer& layer);

} // namespace RenderChecks
