#pragma once
// GS1 element strings in an encoder's settings: each element as three keys in
// a row, "Element Application Identifier", "Element Data Field" and "Element
// Display Text".

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class BarcodeSettings;
class GS1ElementString;

namespace SettingsText {

using ElementStrings = std::vector<std::shared_ptr<GS1ElementString>>;

// Appends the three keys of each element, in order; null elements are left out.
void AddElementStrings(BarcodeSettings& settings, const ElementStrings& elements);
// Removes every entry of the three element keys.
void RemoveElementStrings(BarcodeSettings& settings);
// The elements of the settings' element keys, in order.
ElementStrings ReadElementStrings(const BarcodeSettings& settings);
// The entries of each element, by their places, in order: an identifier
// and what ElementStringReader reads with it (its data fields, the display
// text that ends it), and each entry it reads with none (a data field after
// the display text, a display text before the identifier), which goes with
// the element it stands beside: the one before where that holds no entry of
// its key, else the next. Whatever the order of an element's entries, they
// stay together, so that an element set aside takes all of them.
std::vector<std::vector<std::int64_t>> ElementEntries(const BarcodeSettings& settings);
// The entries of the element the entry at index belongs to (ElementEntries);
// empty when the entry is not one of the three element keys.
std::vector<std::int64_t> ElementEntriesWith(const BarcodeSettings& settings, std::int64_t index);
// Whether the key is one of the three element keys.
bool IsElementKey(const QString& key);
// The place of the element's identifier entry; -1 for an element of none.
std::int64_t IdentifierEntry(const BarcodeSettings& settings, const std::vector<std::int64_t>& element);
// The identifier entry of the element ElementStringReader reads at that
// place among those it reads (one with an identifier and a data field); -1
// where it reads fewer.
std::int64_t ReadElementEntry(const BarcodeSettings& settings, std::int64_t place);
// The settings' elements found once (ElementEntries), so that a caller
// asking for many of them takes time linear in the settings: the element an
// entry belongs to, as ElementEntriesWith gives it, and what an element
// gives way to. The settings must outlive it unchanged.
class ElementIndex {
public:
    explicit ElementIndex(const BarcodeSettings& settings);
    // The entries of the element the entry at index belongs to; empty when
    // the entry is no element key.
    const std::vector<std::int64_t>& With(std::int64_t index) const;
    // The entries a refused element (its entries' places) gives way to: the
    // first element of fresh of its identifier that reads otherwise than it,
    // with all its entries; none where fresh holds no such one, or where the
    // settings hold another element of its identifier, which stands for it.
    std::vector<std::pair<QString, QString>> GivingWay(const std::vector<std::int64_t>& element,
                                                       const BarcodeSettings& fresh) const;

private:
    const BarcodeSettings& mSettings;
    std::vector<std::vector<std::int64_t>> mElements;
    std::vector<std::int64_t> mElementOf; // by entry: its element's place in mElements, -1 for none
    QHash<QString, int> mIdentifiers;     // elements holding each identifier
};

// The entries of the settings with an element of that identifier before
// the element (its entries' places): the first such element after it that
// GS1 validation takes moved there, else the first of fresh's put there,
// every other entry in its order; with each entry's place in the settings
// (-1 for one of fresh's).
// Empty where neither holds one.
struct PlacedEntries {
    std::vector<std::pair<QString, QString>> entries;
    std::vector<std::int64_t> places;
};
PlacedEntries ElementPutBefore(const BarcodeSettings& settings, const std::vector<std::int64_t>& element,
                               const QString& identifier, const BarcodeSettings& fresh);

// Collects elements while an encoder walks its settings. An element counts once
// it has an application identifier and a data field; a display text ends it.
class ElementStringReader {
public:
    // Takes the key when it is one of the three element keys; false otherwise.
    bool Take(const QString& key, const QString& value);
    // The elements read, the last one included when it is complete.
    ElementStrings Finish();

private:
    bool PendingComplete() const;

    ElementStrings mRead;
    std::shared_ptr<GS1ElementString> mPending;
};

} // namespace SettingsText
