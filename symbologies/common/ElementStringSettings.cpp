/*
 * Keeps GS1 element strings as runs of entries in an ordered key/value settings list and finds
 * them there again. ElementStringReader is the state machine that decides what reads as an
 * element: an identifier opens one, a data field fills it, a display text or the next identifier
 * ends it. ReadElementEntry repeats that machine on places instead of objects, so the two have to
 * change together. ElementEntries groups more loosely, giving stray entries an element too, and
 * ElementIndex and ElementPutBefore build on its groups. Those groups hold places, which go stale
 * once entries are added or removed.
 */
#include "symbologies/common/ElementStringSettings.h"

#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "gs1/ValidatorErrorDescription.h"

#include <algorithm>
#include <utility>

namespace SettingsText {

namespace {
// These spellings are both written and searched for, so changing one cuts off entries already
// stored under the old key.
const QString kIdentifier = QStringLiteral("Element Application Identifier");
const QString kDataField = QStringLiteral("Element Data Field");
const QString kDisplayText = QStringLiteral("Element Display Text");
} // namespace

void AddElementStrings(BarcodeSettings& settings, const ElementStrings& elements)
{
    for (const auto& element : elements) {
        if (!element) continue;
        settings.Add(kIdentifier, element->ApplicationIdentifier());
        settings.Add(kDataField, element->DataField());
        settings.Add(kDisplayText, element->DisplayText());
    }
}

void RemoveElementStrings(BarcodeSettings& settings)
{
    for (const QString& key : {kIdentifier, kDataField, kDisplayText}) settings.Remove(key);
}

ElementStrings ReadElementStrings(const BarcodeSettings& settings)
{
    ElementStringReader reader;
    for (std::int64_t i = 0; i < settings.Count(); ++i) reader.Take(settings.Key(i), settings.Value(i));
    return reader.Finish();
}

std::vector<std::vector<std::int64_t>> ElementEntries(const BarcodeSettings& settings)
{
    // The tool reads an element from its identifier: the data fields until
    // a display text closes it, and that display text. An entry with none
    // open is read by no element: it belongs to the one before when that one
    // holds no entry of its key (a data field after its display text), else
    // to the next one, else to the last.
    std::vector<std::vector<std::int64_t>> elements;
    std::vector<std::int64_t> stray; // entries waiting for the next identifier
    bool open = false;
    const auto holds = [&](const std::vector<std::int64_t>& element, const QString& key) {
        return std::any_of(element.begin(), element.end(),
                           [&](const std::int64_t e) { return SameKey(settings.Key(e), key); });
    };
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        if (SameKey(key, kIdentifier)) {
            // Waiting entries go in ahead of the identifier, which keeps the places ascending, and
            // the exchange leaves stray empty for the next element.
            elements.push_back(std::exchange(stray, {}));
            elements.back().push_back(i);
            open = true;
        } else if (SameKey(key, kDataField) || SameKey(key, kDisplayText)) {
            if (open) {
                elements.back().push_back(i);
                open = !SameKey(key, kDisplayText);
            } else if (stray.empty() && !elements.empty() && !holds(elements.back(), key)) {
                // Identifier, display text, data field gives one element 0, 1, 2. With identifier,
                // data, text, data, text, identifier, entry 3 finds its key already held and
                // waits; entry 4 must then wait as well, or the pair would be split, and both join
                // the identifier at 5.
                elements.back().push_back(i);
            } else {
                stray.push_back(i);
            }
        }
    }
    if (!stray.empty()) {
        if (elements.empty()) {
            elements.push_back(std::move(stray));
        } else {
            // No identifier follows to claim these, so the last element takes them even where it
            // already holds their keys.
            elements.back().insert(elements.back().end(), stray.begin(), stray.end());
        }
    }
    return elements;
}

std::vector<std::int64_t> ElementEntriesWith(const BarcodeSettings& settings, std::int64_t index)
{
    if (index < 0 || index >= settings.Count()) return {};
    if (!IsElementKey(settings.Key(index))) return {};
    for (std::vector<std::int64_t>& element : ElementEntries(settings)) {
        if (std::find(element.begin(), element.end(), index) != element.end()) return std::move(element);
    }
    return {};
}

bool IsElementKey(const QString& key)
{
    return SameKey(key, kIdentifier) || SameKey(key, kDataField) || SameKey(key, kDisplayText);
}

std::int64_t IdentifierEntry(const BarcodeSettings& settings, const std::vector<std::int64_t>& element)
{
    for (const std::int64_t e : element) {
        if (SameKey(settings.Key(e), kIdentifier)) return e;
    }
    return -1;
}

// Place counts from 0 and over complete elements only. For identifier, data, text, identifier,
// data and place 1, the text at 2 raises read to 1 and clears open, so the identifier at 3 counts
// nothing twice; the end of the list completes the second element and 3 is returned.
std::int64_t ReadElementEntry(const BarcodeSettings& settings, std::int64_t place)
{
    // As ElementStringReader reads them: an identifier opens an element, a
    // data field fills the open one, a display text closes it.
    std::int64_t open = -1, read = 0;
    bool filled = false;
    const auto complete = [&] { return open >= 0 && filled && !settings.Value(open).isEmpty(); };
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        const QString key = settings.Key(i);
        if (SameKey(key, kIdentifier)) {
            if (complete() && read++ == place) return open;
            open = i;
            filled = false;
        } else if (SameKey(key, kDataField)) {
            // The latest data field decides: an empty one after a filled one makes the element
            // incomplete again.
            if (open >= 0) filled = !settings.Value(i).isEmpty();
        } else if (SameKey(key, kDisplayText)) {
            if (complete() && read++ == place) return open;
            open = -1;
        }
    }
    return complete() && read == place ? open : -1;
}

namespace {

// What an element of that identifier, whose identifier no other element of
// the settings holds, gives way to: fresh's first element of it that reads
// otherwise.
std::vector<std::pair<QString, QString>> FreshInstead(const BarcodeSettings& settings,
                                                      const std::vector<std::int64_t>& element,
                                                      const QString& identifier, const BarcodeSettings& fresh)
{
    std::vector<std::pair<QString, QString>> refused;
    for (const std::int64_t i : element) refused.emplace_back(settings.Key(i), settings.Value(i));
    for (const std::vector<std::int64_t>& given : ElementEntries(fresh)) {
        const std::int64_t own = IdentifierEntry(fresh, given);
        if (own < 0 || fresh.Value(own) != identifier) continue;
        std::vector<std::pair<QString, QString>> entries;
        for (const std::int64_t j : given) entries.emplace_back(fresh.Key(j), fresh.Value(j));
        // Keys, values and their order are compared as exact text, so an element identical to the
        // refused one is passed over and the search goes on to the next of that identifier.
        if (entries != refused) return entries;
    }
    return {};
}

} // namespace

ElementIndex::ElementIndex(const BarcodeSettings& settings)
    : mSettings(settings), mElements(ElementEntries(settings)), mElementOf(std::size_t(settings.Count()), -1)
{
    for (std::size_t e = 0; e < mElements.size(); ++e) {
        for (const std::int64_t i : mElements[e]) mElementOf[std::size_t(i)] = std::int64_t(e);
        // Each identifier entry starts its own element, so an element adds at most one here, and a
        // count of 1 means that no other element shares the identifier.
        if (const std::int64_t own = IdentifierEntry(settings, mElements[e]); own >= 0)
            ++mIdentifiers[settings.Value(own)];
    }
}

const std::vector<std::int64_t>& ElementIndex::With(std::int64_t index) const
{
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<std::int64_t> none;
    if (index < 0 || index >= std::int64_t(mElementOf.size()) || mElementOf[std::size_t(index)] < 0) return none;
    return mElements[std::size_t(mElementOf[std::size_t(index)])];
}

std::vector<std::pair<QString, QString>> ElementIndex::GivingWay(const std::vector<std::int64_t>& element,
                                                                 const BarcodeSettings& fresh) const
{
    const std::int64_t at = IdentifierEntry(mSettings, element);
    if (at < 0) return {};
    const QString identifier = mSettings.Value(at);
    // Another element of the identifier stands for it.
    if (mIdentifiers.value(identifier) > 1) return {};
    return FreshInstead(mSettings, element, identifier, fresh);
}

PlacedEntries ElementPutBefore(const BarcodeSettings& settings, const std::vector<std::int64_t>& element,
                               const QString& identifier, const BarcodeSettings& fresh)
{
    if (element.empty()) return {};
    const std::int64_t first = *std::min_element(element.begin(), element.end());
    std::vector<std::int64_t> moved;
    std::vector<std::pair<QString, QString>> given;
    // The first valid one: a refused one moved there would stand refused.
    for (const std::vector<std::int64_t>& other : ElementEntries(settings)) {
        const std::int64_t own = IdentifierEntry(settings, other);
        // Places start at 0, so this test also drops an element without an identifier, whose -1 is
        // never above first, before Value is asked for it.
        if (own <= first || settings.Value(own) != identifier) continue;
        QString data;
        for (const std::int64_t e : other) {
            // No break here: where an element has several data fields, the last one is validated.
            if (SameKey(settings.Key(e), kDataField)) data = settings.Value(e);
        }
        if (!GS1ElementStringMessages::ElementStringFault(identifier, data)) {
            moved = other;
            break;
        }
    }
    // Nothing in the settings could be moved, so fresh supplies the element; at most one of moved
    // and given is filled from here on.
    if (moved.empty()) {
        for (const std::vector<std::int64_t>& other : ElementEntries(fresh)) {
            const std::int64_t own = IdentifierEntry(fresh, other);
            if (own < 0 || fresh.Value(own) != identifier) continue;
            for (const std::int64_t e : other) given.emplace_back(fresh.Key(e), fresh.Value(e));
            break;
        }
        if (given.empty()) return {};
    }
    PlacedEntries placed;
    const auto put = [&](std::int64_t i) {
        placed.entries.emplace_back(settings.Key(i), settings.Value(i));
        placed.places.push_back(i);
    };
    // Rebuilds the whole list, inserting just before first and skipping moved entries at their old
    // places. With two elements at 0 to 2 and 3 to 5, moving the second before the first gives
    // places 3, 4, 5, 0, 1, 2; three entries from fresh give -1 three times, then 0 to 5.
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (i == first) {
            for (const std::int64_t e : moved) put(e);
            for (const auto& entry : given) {
                placed.entries.push_back(entry);
                placed.places.push_back(-1);
            }
        }
        if (std::find(moved.begin(), moved.end(), i) == moved.end()) put(i);
    }
    return placed;
}

bool ElementStringReader::PendingComplete() const
{
    return mPending && !mPending->ApplicationIdentifier().isEmpty() && !mPending->DataField().isEmpty();
}

bool ElementStringReader::Take(const QString& key, const QString& value)
{
    if (SameKey(key, kIdentifier)) {
        // An element without a display text is still kept when the next identifier arrives; an
        // incomplete one is dropped by the assignment below.
        if (PendingComplete()) mRead.push_back(mPending);
        mPending = std::make_shared<GS1ElementString>(value, QString(), QString());
    } else if (SameKey(key, kDataField)) {
        // With no element open the value is dropped, yet the key still counts as taken.
        if (mPending) mPending->SetDataField(value);
    } else if (SameKey(key, kDisplayText)) {
        if (PendingComplete()) {
            mPending->SetDisplayText(value);
            mRead.push_back(mPending);
        }
        // Closes the element whether or not it was complete, so data fields that follow are
        // ignored until another identifier. A completed element lives on through the pointer in
        // mRead.
        mPending.reset();
    } else {
        return false;
    }
    return true;
}

ElementStrings ElementStringReader::Finish()
{
    if (PendingComplete()) mRead.push_back(mPending);
    mPending.reset();
    // The list is moved out, so this belongs once, after the last Take.
    return std::move(mRead);
}

} // namespace SettingsText
