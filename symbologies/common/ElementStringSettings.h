#pragma once
// GS1 element strings in an encoder's settings: each element as three keys in
// a row, "Element Application Identifier", "Element Data Field" and "Element
// Display Text".

#include <QString>

#include <memory>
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
// The positions of the element's entries the entry at index belongs to, in
// order, as ElementStringReader groups them; empty when the entry is not one
// of the three element keys.
std::vector<std::int64_t> ElementEntriesWith(const BarcodeSettings& settings, std::int64_t index);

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
