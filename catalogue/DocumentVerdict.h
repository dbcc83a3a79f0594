#pragma once
// How a settings text is judged before it is drawn: the encoder its "Library"
// or "Symbology" entry chooses, every entry applied and judged as written
// (RenderChecks), and the symbol drawn. The render tool refuses what this
// refuses, in these words, and an editor opening a document asks the same.

#include "catalogue/Generators.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ArtisticLayer;
class BarcodeSettings;
class ZephralBarcodeGenerator;

namespace DocumentVerdict {

// Thrown with the one-line reason: code 2 for the document's fault, 1 for the
// system's (an encoder's own library or a face that cannot be loaded); with
// the key of the entry it names, empty where it names none, and the keys of
// the other entries its reason names (a value's derived entry, an entry whose
// fitting overrides it).
struct Refused {
    int code;
    QString message;
    QString key = {};
    QStringList names = {};
    std::int64_t index = -1;      // the entry's place, where the reason names one of several of its key
    QString firstIdentifier = {}; // RenderChecks::Refusal's
};

// A document's refusal: the tool's reason and the entry it names.
struct Judgement {
    QString message;
    QString key;             // empty where the reason names no one entry
    std::int64_t index = -1; // the entry's place in the settings judged; -1 for none
    QStringList names = {};  // the other entries' keys the reason names, besides key
    // An element's refusal names the element (index is one of its entries);
    // one of the element strings as a whole (their length) names none of
    // them: entries are then the places of the elements' entries that make
    // it so, which give way with it, none where taking elements away does
    // not end it.
    bool ofList = false;
    std::vector<std::int64_t> entries = {};
    // Where the element named is refused for standing first while the symbol
    // takes an element of another identifier there (an SSCC-18's (00)): that
    // identifier. Such an element does not give way: the first element of
    // that identifier after it goes before it, else a new editor's.
    QString firstIdentifier = {};
};

// The encoder the settings choose: "Library" when it names one, else "Symbology".
Zephral::Generators KindOf(const BarcodeSettings& settings);
// The entry that chose the encoder: "Library" when it names one, else "Symbology".
QString SelectorKey(const BarcodeSettings& settings);
// The encoder the settings chose, by the name of the entry that chose it.
QString SymbologyName(const BarcodeSettings& settings);
// The value of the last entry with the key, as the encoders apply them.
QString LastValue(const BarcodeSettings& settings, const QString& key);
// The value the tool reads of a key, in any letter case: the first "Library"
// and "Symbology" entry, which choose the encoder (the tool refuses a later
// one that names another), and the last entry of any other key (LastValue);
// empty for none. Every reading of a document's key takes it from here.
QString Reading(const BarcodeSettings& settings, const QString& key);
// Whether the tool reads the key as on: its reading is "Yes", in any letter
// case, as the encoders read a Yes/No entry.
bool ReadsYes(const BarcodeSettings& settings, const QString& key);
// Which entries the render tool reads itself, where the settings hold other
// entries of their key in any letter case: the entries of an element are
// read each time they come, and of a text object its text ends, its text
// and the last of each other key within the object; of the entries that
// choose the encoder the first is read (where they name others, the tool
// refuses them, and all are kept, refused as it refuses them); of any other
// key the last, every one before it read over. One pass each way.
std::vector<bool> ReadEntries(const BarcodeSettings& settings);
// The names a "Symbology" entry takes, of the encoders this build has, in
// the catalogue's order; the generator's symbologies are named with its
// "Library" entry, which the unknown names' refusal words.
QStringList SymbologyNames();
// The first of the known names nearest the name, where it is near: one or two
// letters changed, or a third of the name's letters or fewer, and never all
// of them; empty for none. Names are compared by their letters and digits in
// small letters, and only where their lengths allow them to be near, so
// that a long name costs about as much as reading it.
QString NearestName(const QString& name, const QStringList& known);

// The artwork layer with the settings applied, every entry judged; throws
// Refused naming the entry at fault.
std::shared_ptr<ArtisticLayer> Applied(const std::shared_ptr<BarcodeSettings>& settings);

// Throws Refused when the symbol has nothing to draw, naming the entry and the
// encoder, with the encoder's reason when it has one, else the value it did
// not take; returns when it draws.
void RequireDrawing(const BarcodeSettings& given, ZephralBarcodeGenerator& generator);

// The settings less each entry the encoder or the artwork cannot take at all
// (a colour of no colour's shape), so that the others load as written; the
// entries left out, by index, in dropped. An encoder that cannot be made
// drops nothing. Settings that name no symbology are read with selector
// (the "Library" or "Symbology" entry of the encoder that reads them).
std::shared_ptr<BarcodeSettings> Applicable(const std::shared_ptr<BarcodeSettings>& settings,
                                            const std::pair<QString, QString>& selector,
                                            std::vector<std::int64_t>* dropped = nullptr);

// The whole judgement, the drawing included: the reason the document is
// refused for, as the tool gives it; nullopt when it draws or when only the
// system keeps it from drawing.
std::optional<QString> Refusal(const std::shared_ptr<BarcodeSettings>& settings);
// Whether the document's value is empty and the document refused: nothing
// of it is written, though its encoder may draw start and stop characters
// alone. Only an empty value is judged, so that a preview can ask cheaply.
bool EmptyValueRefused(const std::shared_ptr<BarcodeSettings>& settings);
// The same of a layer, judged whole only where its symbol writes an empty
// "Value", so that a preview can ask at each change.
bool WritesNothing(const std::shared_ptr<ArtisticLayer>& layer);
// The same judgement, with the entry it names.
std::optional<Judgement> Judged(const std::shared_ptr<BarcodeSettings>& settings);
// The same, drawn asked of the layer where the tool draws the settings, so
// that what a writer asks of the drawing costs no judgement more; it must
// raise nothing.
std::optional<Judgement> Judged(const std::shared_ptr<BarcodeSettings>& settings,
                                const std::function<void(ArtisticLayer&)>& drawn);
// Every entry the tool refuses in the settings, the one Judged names first:
// each named entry is set aside (given the stand-in's last entry of its key,
// else what a new encoder of the kind holds of it, else left out: an
// element's entry with its whole element, a text object's text with its
// object, so that the others keep their pairing) and the rest judged again,
// until the tool draws them or the reason names no entry left (index -1,
// ending the list). An element's refusal names the element the tool could
// not read, and sets aside every entry of it (ElementEntries), given way to
// the stand-in's element of its identifier where that reads otherwise; the
// element strings as a whole are judged after the refused elements are set
// aside, and refused for their length set aside the fewest elements, the
// longest first, that end it. Each judgement's index is the refused entry's place in
// the settings given (of a repeated block's key, the occurrence at fault).
// Empty when the tool draws them; the cost is one judgement while nothing is
// refused, and the artwork's refused entries (each judged alone) are listed
// and set aside in one judgement however many they are. The last result of
// each thread is kept for the same settings and stand-in. An editor's
// stand-in is what it holds fresh, so that a refused value gives way to one
// that draws.
std::vector<Judgement> Refusals(const std::shared_ptr<BarcodeSettings>& settings,
                                const BarcodeSettings* standIn = nullptr);

} // namespace DocumentVerdict
