#include "editor/panel/EditorDocument.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editor/panel/EditorPanelDescription.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "gs1/GS1ElementString.h"
#include "platform/forms/DesktopTextField.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace EditorPanel {

namespace {

// Whether a field of these keys holds a value of its own, apart from the
// element strings beside it (the coupon's UPC-A value): the "Value" and no
// key of an element string.
bool OwnValueKeys(const QStringList& keys)
{
    return keys.contains(QStringLiteral("Value"), Qt::CaseInsensitive) &&
           std::none_of(keys.begin(), keys.end(), [](const QString& key) { return SettingsText::IsElementKey(key); });
}

// Whether the refused entry is a value left empty: a field's entry written
// empty, or a value of no field while no field holds one and the document
// writes no value under another key (a "Value" beside element strings).
// Refused for it, the document opens empty, as a fresh editor does. Stored
// defaults whose value of its own stands beside element strings left empty
// (the coupon's, whose every element closing set aside) open so too: the
// element strings are judged apart from that value.
bool EmptyValue(const BarcodeSettings& document, const QString& refusedKey,
                const std::vector<EditorDocument::Field>& fields, bool fromDefaults)
{
    if (!EditorBatch::RowReplaces(refusedKey) || !DocumentVerdict::LastValue(document, refusedKey).isEmpty())
        return false;
    const bool apart =
        fromDefaults && std::any_of(fields.begin(), fields.end(),
                                    [](const EditorDocument::Field& field) { return OwnValueKeys(field.keys); });
    const auto together = [&](const QString& key) {
        return !apart || SettingsText::IsElementKey(key) == SettingsText::IsElementKey(refusedKey);
    };
    // An element refused beside others that hold data is that element's
    // refusal, not a value left empty.
    const QString dataField = QStringLiteral("Element Data Field");
    if (refusedKey.startsWith(QStringLiteral("Element "), Qt::CaseInsensitive)) {
        for (std::int64_t i = 0; i < document.Count(); ++i) {
            if (SettingsText::SameKey(document.Key(i), dataField) && !document.Value(i).isEmpty()) return false;
        }
    }
    const auto shown = [&](const auto& test) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const EditorDocument::Field& field) { return field.shows && test(field.keys.front()); });
    };
    if (shown([&](const QString& key) { return SettingsText::SameKey(refusedKey, key); })) return true;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        const QString key = document.Key(i);
        if (EditorBatch::RowReplaces(key) && together(key) && !DocumentVerdict::Reading(document, key).isEmpty())
            return false;
    }
    return !shown(
        [&](const QString& key) { return together(key) && !DocumentVerdict::LastValue(document, key).isEmpty(); });
}

// Whether the field's text shows the written value: the encoder's answer,
// or the document's own text of it, written under a key of its own beside it
// ("Value Input" beside "Value").
bool ShowsWritten(const BarcodeBase& encoder, const QString& text, const QString& written,
                  const BarcodeSettings& document, const QString& key)
{
    const bool lettersOrDigits =
        !BarcodeBase::LettersAndDigits(written).isEmpty() && !BarcodeBase::LettersAndDigits(text).isEmpty();
    for (std::int64_t i = 0; lettersOrDigits && i < document.Count(); ++i) {
        const QString other = document.Key(i);
        if (other.size() > key.size() && other.startsWith(key + QLatin1Char(' '), Qt::CaseInsensitive) &&
            document.Value(i) == text) {
            return true;
        }
    }
    return encoder.FieldShows(text, written);
}

Platform::DesktopTextField* FieldOf(const Values& values, const QString& name)
{
    return dynamic_cast<Platform::DesktopTextField*>(values.Widget(name));
}

// The row a panel menu shows and its custom field's text; false when the
// panel has no such menu.
template <class Entry>
bool MenuState(const Values& values, const Entry& shown, int& row, QString& text)
{
    try {
        row = values.Row(shown.menu);
        const Platform::DesktopTextField* field =
            shown.menuField.isEmpty() ? nullptr : FieldOf(values, shown.menuField);
        text = field ? field->Text() : QString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An element list's elements as one text: each element's identifier, data
// and display text.
QString ListState(const Values& values, const QString& list)
{
    QString state;
    for (const auto& element : values.Elements(list)) {
        if (!element) continue;
        state += element->ApplicationIdentifier() + QChar(0x1f) + element->DataField() + QChar(0x1f) +
                 element->DisplayText() + QChar(0x1e);
    }
    return state;
}

// The values of a key's entries, in order.
QStringList ValuesOf(const BarcodeSettings& settings, const QString& key)
{
    QStringList values;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) values << settings.Value(i);
    }
    return values;
}

using Entries = std::vector<std::pair<QString, QString>>;

Entries EntriesOf(const BarcodeSettings& settings)
{
    Entries entries;
    for (std::int64_t i = 0; i < settings.Count(); ++i) entries.emplace_back(settings.Key(i), settings.Value(i));
    return entries;
}

std::shared_ptr<BarcodeSettings> SettingsOf(const Entries& entries)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : entries) settings->Add(key, value);
    return settings;
}

// Each entry's object as the tool reads the settings: a text object (its
// entries up to its text, which ends it) or an element string, by its kind
// and its place among the objects of that kind; -1 for an entry of none.
struct ObjectPlace {
    int kind = -1;
    int ordinal = -1;
    bool operator==(const ObjectPlace&) const = default;
};

std::vector<ObjectPlace> ObjectsOf(const BarcodeSettings& settings)
{
    std::vector<ObjectPlace> places(std::size_t(settings.Count()));
    int counts[2] = {};
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (places[std::size_t(i)].kind >= 0) continue;
        int kind = 0;
        std::vector<std::int64_t> object = SettingsText::ElementEntriesWith(settings, i);
        if (object.empty()) {
            kind = 1;
            object = ArtisticLayer::TextObjectEntriesWith(settings, i);
        }
        if (object.empty()) continue;
        const ObjectPlace place{kind, counts[kind]++};
        for (const std::int64_t e : object) places[std::size_t(e)] = place;
    }
    return places;
}

// Puts the layer's entries that takes() names into entries, in the layer's
// order, each where the tool reads it as the layer does: an entry of an
// object (a text object's, an element string's) into the same object of
// the entries, after the nearest entry the layer's object has before it
// that the object holds, else at the object's beginning; any other entry
// after the nearest entry the layer has before it that entries hold (the
// same one of its key where there are as many).
template <class Takes>
void InsertInLayerOrder(Entries& entries, const BarcodeSettings& current, const Takes& takes)
{
    QHash<QString, int> seen;
    const auto holds = [&](const QString& key) {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const auto& entry) { return SettingsText::SameKey(entry.first, key); });
    };
    const std::vector<ObjectPlace> layerObjects = ObjectsOf(current);
    // The entries' objects, kept beside them: an entry put into its object,
    // or one of no object, leaves every other entry in its own.
    std::vector<ObjectPlace> objects = ObjectsOf(*SettingsOf(entries));
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        const QString lower = current.Key(i).toLower();
        ++seen[lower];
        if (!takes(lower)) continue;
        const ObjectPlace object = layerObjects[std::size_t(i)];
        std::vector<std::size_t> in;
        for (std::size_t e = 0; object.kind >= 0 && e < objects.size(); ++e) {
            if (objects[e] == object) in.push_back(e);
        }
        if (!in.empty()) {
            std::size_t at = in.front();
            for (std::int64_t previous = i - 1; previous >= 0 && layerObjects[std::size_t(previous)] == object;
                 --previous) {
                const auto last = std::find_if(in.rbegin(), in.rend(), [&](std::size_t e) {
                    return SettingsText::SameKey(entries[e].first, current.Key(previous));
                });
                if (last == in.rend()) continue;
                at = *last + 1;
                break;
            }
            entries.insert(entries.begin() + std::ptrdiff_t(at), {current.Key(i), current.Value(i)});
            objects.insert(objects.begin() + std::ptrdiff_t(at), object);
            continue;
        }
        auto at = entries.end();
        std::int64_t previous = i - 1;
        while (previous > 0 && !holds(current.Key(previous))) --previous;
        if (previous >= 0) {
            const QString before = current.Key(previous);
            const int wanted = seen.value(before.toLower()) - 1;
            int held = 0, index = 0;
            for (const auto& entry : entries) held += SettingsText::SameKey(entry.first, before);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (!SettingsText::SameKey(it->first, before)) continue;
                at = it + 1;
                if (held > wanted && index++ == wanted) break;
            }
        }
        const auto place = at - entries.begin();
        entries.insert(at, {current.Key(i), current.Value(i)});
        if (object.kind >= 0) {
            objects = ObjectsOf(*SettingsOf(entries));
        } else {
            objects.insert(objects.begin() + place, ObjectPlace{});
        }
    }
}

// The entries with the block's entries (the layer's) in the place of the
// document's (marks), object by object, an object beginning at each entry of
// the block's first key. What stands between the document's block entries
// stays between the objects: after the object of the block entry before it
// (the same one of its key in the layer, or of the one before that).
Entries PlaceBlock(const Entries& entries, const std::vector<std::size_t>& marks, const Entries& block)
{
    // The object of each of the layer's block entries, by "key\ncount".
    QHash<QString, int> objectOf, occurrence;
    int object = -1;
    for (const auto& [key, value] : block) {
        const QString lower = key.toLower();
        if (object < 0 || SettingsText::SameKey(key, block.front().first)) ++object;
        objectOf.insert(lower + QLatin1Char('\n') + QString::number(occurrence[lower]++), object);
    }
    occurrence.clear();
    // What stands between the document's block entries, by the object it follows.
    std::vector<Entries> after(std::size_t(object + 2));
    int anchor = -1;
    for (std::size_t p = marks.front(), m = 0; p <= marks.back(); ++p) {
        if (m < marks.size() && marks[m] == p) {
            const QString lower = entries[p].first.toLower();
            anchor = std::max(anchor,
                              objectOf.value(lower + QLatin1Char('\n') + QString::number(occurrence[lower]++), anchor));
            ++m;
            continue;
        }
        after[std::size_t(anchor + 1)].push_back(entries[p]);
    }
    Entries placed(entries.begin(), entries.begin() + std::ptrdiff_t(marks.front()));
    placed.insert(placed.end(), after[0].begin(), after[0].end());
    object = -1;
    for (std::size_t j = 0; j < block.size(); ++j) {
        if (object < 0 || SettingsText::SameKey(block[j].first, block.front().first)) {
            if (object >= 0)
                placed.insert(placed.end(), after[std::size_t(object + 1)].begin(),
                              after[std::size_t(object + 1)].end());
            ++object;
        }
        placed.push_back(block[j]);
    }
    for (std::size_t o = std::size_t(std::max(object, 0)) + 1; o < after.size(); ++o) {
        placed.insert(placed.end(), after[o].begin(), after[o].end());
    }
    placed.insert(placed.end(), entries.begin() + std::ptrdiff_t(marks.back()) + 1, entries.end());
    return placed;
}

// The written keys of one entry each, in the layer's order among
// themselves: a key the layer writes after another (a derived text after
// its value, which the reader takes as following it) is moved to stand after
// it where the document held it before; every other entry stays in place.
void FollowLayerOrder(Entries& entries, const BarcodeSettings& current, const QSet<QString>& keys,
                      const QSet<QString>& repeated)
{
    QHash<QString, int> counts;
    for (const auto& entry : entries) ++counts[entry.first.toLower()];
    QStringList order;
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        const QString lower = current.Key(i).toLower();
        if (keys.contains(lower) && !repeated.contains(lower) && counts.value(lower) == 1 && !order.contains(lower))
            order << lower;
    }
    const auto position = [&](const QString& lower) {
        for (std::size_t p = 0; p < entries.size(); ++p) {
            if (entries[p].first.toLower() == lower) return std::ptrdiff_t(p);
        }
        return std::ptrdiff_t(-1);
    };
    for (qsizetype k = 1; k < order.size(); ++k) {
        const std::ptrdiff_t at = position(order[k]);
        std::ptrdiff_t after = -1;
        for (qsizetype j = 0; j < k; ++j) after = std::max(after, position(order[j]));
        if (at < 0 || after < at) continue;
        const auto entry = entries[std::size_t(at)];
        entries.erase(entries.begin() + at);
        entries.insert(entries.begin() + after, entry);
    }
}

// The entry at index takes the typed text; the entries of the field's other
// keys in its element (a display text), made of the form it replaces, go.
void ReplaceMade(BarcodeSettings& settings, std::int64_t index, const QStringList& keys, const QString& typed)
{
    const std::vector<std::int64_t> element = SettingsText::ElementEntriesWith(settings, index);
    Entries entries;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (i == index) {
            entries.emplace_back(settings.Key(i), typed);
        } else if (std::find(element.begin(), element.end(), i) == element.end() ||
                   !keys.contains(settings.Key(i), Qt::CaseInsensitive)) {
            entries.emplace_back(settings.Key(i), settings.Value(i));
        }
    }
    settings = *SettingsOf(entries);
}

// Of fields showing a part of one key (a coupon's offer code and serial
// number, each an element's data), the entry the field shows, whatever the
// order of the settings' entries: each field not hidden takes the first
// entry its text shows (the encoder's answer) that no field before it took,
// and those whose text shows none take the entries left, in order; nullopt
// for none.
std::optional<std::int64_t> PartShown(const BarcodeSettings& settings, const Values& values,
                                      const std::vector<EditorDocument::Field>& fields,
                                      const EditorDocument::Field& entry, const BarcodeBase* encoder)
{
    const QString& key = entry.keys.front();
    std::vector<std::int64_t> held;
    for (std::int64_t i = 0; i < settings.Count(); ++i) {
        if (SettingsText::SameKey(settings.Key(i), key)) held.push_back(i);
    }
    std::vector<std::pair<const EditorDocument::Field*, const Platform::DesktopTextField*>> parts;
    for (const EditorDocument::Field& other : fields) {
        const Platform::DesktopTextField* field = FieldOf(values, other.field);
        if (field && !field->isHidden() && SettingsText::SameKey(other.keys.front(), key))
            parts.emplace_back(&other, field);
    }
    std::vector<bool> taken(held.size(), false);
    std::map<const EditorDocument::Field*, std::size_t> shown;
    for (const auto& [part, field] : parts) {
        const QString text = field->Text();
        for (std::size_t h = 0; h < held.size() && !text.isEmpty(); ++h) {
            const QString written = settings.Value(held[h]);
            if (taken[h] || !(encoder ? encoder->FieldShows(text, written) : text == written)) continue;
            taken[h] = true;
            shown.emplace(part, h);
            break;
        }
    }
    std::size_t next = 0;
    for (const auto& [part, field] : parts) {
        if (shown.contains(part)) continue;
        while (next < held.size() && taken[next]) ++next;
        if (next == held.size()) break;
        taken[next] = true;
        shown.emplace(part, next);
    }
    const auto found = shown.find(&entry);
    if (found == shown.end()) return std::nullopt;
    return held[found->second];
}

} // namespace

std::optional<EditorDocument::Verdict> EditorDocument::Judged(const std::shared_ptr<BarcodeSettings>& settings) const
{
    if (const std::optional<DocumentVerdict::Judgement> tool = DocumentVerdict::Judged(settings)) {
        return Verdict{AsShown(tool->message), tool->key};
    }
    if (!mPanelFault || !settings) return std::nullopt;
    if (const auto own = mPanelFault(*settings)) return Verdict{own->first, own->second};
    return std::nullopt;
}

std::vector<DocumentVerdict::Judgement> EditorDocument::Judgements(
    const std::shared_ptr<BarcodeSettings>& settings) const
{
    std::vector<DocumentVerdict::Judgement> judgements = DocumentVerdict::Refusals(settings, mStandIn.get());
    for (DocumentVerdict::Judgement& judgement : judgements) judgement.message = AsShown(judgement.message);
    if (!judgements.empty() || !mPanelFault || !settings) return judgements;
    if (const auto own = mPanelFault(*settings)) {
        std::int64_t index = -1;
        for (std::int64_t i = settings->Count() - 1; i >= 0 && index < 0 && !own->second.isEmpty(); --i) {
            if (SettingsText::SameKey(settings->Key(i), own->second)) index = i;
        }
        judgements.push_back({own->first, own->second, index});
    }
    return judgements;
}

void EditorDocument::Judge(const std::shared_ptr<BarcodeSettings>& settings)
{
    Judge(Judgements(settings));
    mJudgedOn = settings;
}

void EditorDocument::Judge(std::vector<DocumentVerdict::Judgement> judgements)
{
    // Every judgement is the document's, whoever wrote the key it names.
    mRefused = !judgements.empty();
    mWasRefused = mWasRefused || mRefused;
    if (!mRefused) {
        mRefusals.clear();
        mHeld.clear();
        return;
    }
    mRefusals = std::move(judgements);
    mMessage = mRefusals.front().message;
    mKey = mRefusals.front().key;
    // An entry newly refused stands as written until it is changed where it
    // is shown: a panel menu, else a sheet; a field's entry is its text's.
    for (const DocumentVerdict::Judgement& judgement : mRefusals) {
        const QString& key = judgement.key;
        if (key.isEmpty() || mWritten.contains(key.toLower()) || !mDocument->HasKey(key) ||
            std::any_of(mHeld.begin(), mHeld.end(), [&](const Held& h) { return SettingsText::SameKey(h.key, key); })) {
            continue;
        }
        const auto declares = [&](const Watched& watched) {
            return std::any_of(watched.keys.begin(), watched.keys.end(),
                               [&](const QString& k) { return SettingsText::SameKey(k, key); });
        };
        if (std::any_of(mWatched.begin(), mWatched.end(),
                        [&](const Watched& watched) { return !watched.field.isEmpty() && declares(watched); })) {
            continue;
        }
        Held entry;
        entry.key = key;
        const auto menu = std::find_if(mWatched.begin(), mWatched.end(), [&](const Watched& watched) {
            return !watched.menu.isEmpty() && declares(watched);
        });
        if (menu != mWatched.end()) {
            entry.menu = menu->menu;
            entry.menuField = menu->menuField;
        } else {
            entry.ofSheet = !mPanelKeys.contains(key, Qt::CaseInsensitive);
        }
        mHeld.push_back(entry);
    }
}

std::vector<DocumentVerdict::Judgement> EditorDocument::Refusals() const
{
    if (!mRefused) return {};
    return mRefusals;
}

std::shared_ptr<BarcodeSettings> EditorDocument::Judged(const BarcodeSettings& current) const
{
    if (mJudgedOn) return std::make_shared<BarcodeSettings>(*mJudgedOn);
    return std::make_shared<BarcodeSettings>(mDocument ? *mDocument : current);
}

EditorDocument EditorDocument::Opened(const std::shared_ptr<BarcodeSettings>& document, BarcodeBase& encoder,
                                      const Values& values, const std::vector<Field>& fields,
                                      const QStringList& dropped, PanelFault panelFault,
                                      const std::vector<PanelMenu>& menus, const QStringList& panelKeys,
                                      const std::vector<Field>& lists, std::shared_ptr<const BarcodeSettings> standIn,
                                      bool fromDefaults)
{
    EditorDocument opened;
    opened.mPanelFault = std::move(panelFault);
    opened.mStandIn = std::move(standIn);
    opened.mPanelKeys = panelKeys;
    const auto own = encoder.SymbSettings();
    const auto watch = [&] {
        for (const Field& field : fields) {
            const Platform::DesktopTextField* shown = FieldOf(values, field.field);
            if (shown) opened.mWatched.push_back({field.keys, field.field, shown->Text(), {}, {}, -1, {}});
        }
        for (const PanelMenu& menu : menus) {
            opened.mWatched.push_back({menu.keys, {}, {}, menu.menu, menu.field, -1, {}});
        }
        for (const Field& list : lists) {
            opened.mWatched.push_back({list.keys, {}, ListState(values, list.field), {}, {}, -1, list.field});
        }
    };
    if (!document || document->Count() == 0) {
        watch();
        return opened;
    }
    opened.mDocument = std::make_shared<BarcodeSettings>();
    if (own && DocumentVerdict::KindOf(*document) == Zephral::Generators::None) {
        const QString selectorKey = DocumentVerdict::SelectorKey(*own);
        opened.mDocument->Add(selectorKey, own->Value(selectorKey));
    }
    for (std::int64_t i = 0; i < document->Count(); ++i) opened.mDocument->Add(document->Key(i), document->Value(i));
    const std::vector<DocumentVerdict::Judgement> judgements = opened.Judgements(opened.mDocument);
    if (judgements.empty()) {
        watch();
        return opened;
    }
    const DocumentVerdict::Judgement* judged = &judgements.front();
    // An empty value opens empty, as a fresh editor does: the value's entries
    // are what the panel first applies. Of defaults whose element strings
    // are left empty, a value of its own refused beside them is refused still.
    const bool apart = fromDefaults && std::any_of(fields.begin(), fields.end(),
                                                   [](const Field& field) { return OwnValueKeys(field.keys); });
    if (EmptyValue(*document, judged->key, fields, fromDefaults) && (!apart || judgements.size() == 1)) {
        opened.mFirstWrites << judged->key;
        for (const Field& field : fields) opened.mFirstWrites << field.keys;
        watch();
        return opened;
    }
    opened.mRefused = true;
    opened.mWasRefused = true;
    opened.mRefusals = judgements;
    opened.mJudgedOn = opened.mDocument;
    opened.mMessage = judged->message;
    opened.mKey = judged->key;
    for (const Field& entry : fields) {
        const QString& key = entry.keys.front();
        Platform::DesktopTextField* field = FieldOf(values, entry.field);
        if (!entry.shows || !field || !document->HasKey(key)) continue;
        const QString written = DocumentVerdict::LastValue(*document, key);
        // An empty entry shown empty holds nothing as written.
        if (written.isEmpty() && field->Text().isEmpty()) continue;
        if (entry.showWritten) {
            // In the field's own form, as a document the tool draws shows it.
            entry.showWritten(written, values);
        } else {
            // A field that edits one of a repeated block's objects (an element
            // string) shows that one's entry as written.
            const QStringList entries = ValuesOf(*document, key);
            const bool shown = std::any_of(entries.begin(), entries.end(), [&](const QString& entry) {
                return ShowsWritten(encoder, field->Text(), entry, *document, key);
            });
            if (!shown) field->ShowText(written);
        }
        opened.mHeld.push_back({key, entry.field, field->Text(), false, {}, {}});
    }
    // A refused value written under a key no field declares (the common
    // "Value" where the field writes element strings) stands in the value's
    // field as written until a value is typed there, which replaces it.
    QString valueHeldBy;
    QString valueKey;
    for (const DocumentVerdict::Judgement& refusal : judgements) {
        if (!SettingsText::SameKey(refusal.key, QStringLiteral("Value")) || !document->HasKey(refusal.key)) continue;
        const bool declared = std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
            return f.keys.contains(refusal.key, Qt::CaseInsensitive);
        });
        const auto valueField = std::find_if(fields.begin(), fields.end(), [&](const Field& f) {
            return f.shows && FieldOf(values, f.field) &&
                   std::all_of(f.keys.begin(), f.keys.end(),
                               [](const QString& k) { return EditorBatch::RowReplaces(k); }) &&
                   std::none_of(f.keys.begin(), f.keys.end(), [&](const QString& k) { return document->HasKey(k); });
        });
        if (declared || valueField == fields.end()) continue;
        Platform::DesktopTextField* field = FieldOf(values, valueField->field);
        field->ShowText(DocumentVerdict::LastValue(*document, refusal.key));
        opened.mHeld.push_back({refusal.key, valueField->field, field->Text(), false, {}, {}});
        valueHeldBy = valueField->field;
        valueKey = refusal.key;
        break;
    }
    // Entries of no field of their own, refused or not taken by the layer.
    QStringList held = dropped;
    if (!opened.mKey.isEmpty()) held << opened.mKey;
    for (const QString& key : held) {
        const bool shown = std::any_of(opened.mHeld.begin(), opened.mHeld.end(),
                                       [&](const Held& h) { return SettingsText::SameKey(h.key, key); });
        if (shown || !document->HasKey(key)) continue;
        const auto menu = std::find_if(menus.begin(), menus.end(), [&](const PanelMenu& m) {
            return std::any_of(m.keys.begin(), m.keys.end(),
                               [&](const QString& k) { return SettingsText::SameKey(k, key); });
        });
        Held entry;
        entry.key = key;
        if (menu != menus.end()) {
            entry.menu = menu->menu;
            entry.menuField = menu->field;
        } else {
            entry.ofSheet = !panelKeys.contains(key, Qt::CaseInsensitive);
        }
        opened.mHeld.push_back(entry);
    }
    watch();
    // The field that holds such a value writes its key too once changed.
    for (Watched& watched : opened.mWatched) {
        if (!valueHeldBy.isEmpty() && watched.field == valueHeldBy) watched.keys << valueKey;
    }
    return opened;
}

void EditorDocument::WriteAtFirstReview(const QStringList& keys)
{
    if (!mBaseline) mFirstWrites << keys;
}

QString EditorDocument::Message() const
{
    if (const std::optional<QString> key = Droppable())
        return FollowedBy(mMessage, DropHint(mSheetWords ? mSheetWords(*key) : QString()));
    return mMessage;
}

QString EditorDocument::DropHint(const QString& words)
{
    if (!words.isEmpty()) {
        return QStringLiteral(" %1 ends it, or Drop Refused Entry in the Edit menu removes it.").arg(AsShown(words));
    }
    return QStringLiteral(" Drop Refused Entry in the Edit menu removes it.");
}

QString EditorDocument::FollowedBy(QString message, const QString& sentence)
{
    while (message.endsWith(u' ')) message.chop(1);
    if (message.isEmpty()) return sentence.trimmed();
    if (!message.endsWith(u'.')) message += u'.';
    return message + sentence;
}

QString EditorDocument::RefusedMark()
{
    return QStringLiteral(" (refused)");
}

std::optional<QString> EditorDocument::Droppable() const
{
    if (!mRefused || mKey.isEmpty() || mPanelKeys.contains(mKey, Qt::CaseInsensitive) || !mDocument ||
        !mDocument->HasKey(mKey)) {
        return std::nullopt;
    }
    // An entry a control of the panel shows ends there.
    for (const Held& held : mHeld) {
        if (SettingsText::SameKey(held.key, mKey) && (!held.field.isEmpty() || !held.menu.isEmpty())) {
            return std::nullopt;
        }
    }
    return mKey;
}

bool EditorDocument::Drop(const BarcodeSettings& current, const std::optional<QString>& editorValue)
{
    const std::optional<QString> key = Droppable();
    if (!key) return true;
    auto document = std::make_shared<BarcodeSettings>(*mDocument);
    if (editorValue && ValuesOf(*document, *key).size() == 1) {
        document->SetValue(*key, *editorValue);
    } else {
        document->Remove(*key);
    }
    mDocument = document;
    std::erase_if(mHeld, [&](const Held& held) { return SettingsText::SameKey(held.key, *key); });
    Judge(mChanged ? Completed(current) : mDocument);
    return mRefused;
}

std::vector<std::int64_t> EditorDocument::RefusedElements() const
{
    if (!mRefused || mRefusals.empty() || !mJudgedOn) return {};
    return ElementPlaces(mRefusals.front());
}

std::vector<std::int64_t> EditorDocument::ElementPlaces(const DocumentVerdict::Judgement& refusal) const
{
    std::vector<std::int64_t> places;
    // An element's refusal names one entry of it; the list's, the entries of
    // the elements that give way with it.
    std::vector<std::int64_t> named = refusal.entries;
    if (!refusal.ofList) named = {refusal.index};
    const std::vector<std::vector<std::int64_t>> elements = SettingsText::ElementEntries(*mJudgedOn);
    std::int64_t place = 0;
    for (const std::vector<std::int64_t>& element : elements) {
        if (SettingsText::IdentifierEntry(*mJudgedOn, element) < 0) continue;
        if (std::any_of(element.begin(), element.end(), [&](const std::int64_t e) {
                return std::find(named.begin(), named.end(), e) != named.end();
            })) {
            places.push_back(place);
        }
        ++place;
    }
    return places;
}

std::optional<std::int64_t> EditorDocument::RefusedElement() const
{
    const std::vector<std::int64_t> places = RefusedElements();
    if (places.empty()) return std::nullopt;
    return places.front();
}

bool EditorDocument::DropElement(const BarcodeSettings& current, const BarcodeSettings& fresh,
                                 const BarcodeSettings* givingWay)
{
    if (!mRefused || !mDocument) return mRefused;
    // The elements closing stores take the place of the document's, all at
    // once, whatever their refusals and however many; every other entry
    // stays as it stands, a refusal of its own left to its own Drop.
    const std::shared_ptr<BarcodeSettings> closing = Defaults(current, fresh, givingWay);
    Entries elements;
    for (const std::vector<std::int64_t>& element : SettingsText::ElementEntries(*closing)) {
        if (SettingsText::IdentifierEntry(*closing, element) < 0) continue;
        for (const std::int64_t i : element) elements.emplace_back(closing->Key(i), closing->Value(i));
    }
    std::vector<std::int64_t> gone;
    for (const std::vector<std::int64_t>& element : SettingsText::ElementEntries(*mDocument)) {
        if (SettingsText::IdentifierEntry(*mDocument, element) >= 0)
            gone.insert(gone.end(), element.begin(), element.end());
    }
    std::sort(gone.begin(), gone.end());
    Entries entries;
    bool placed = false;
    for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
        if (!std::binary_search(gone.begin(), gone.end(), i)) {
            entries.emplace_back(mDocument->Key(i), mDocument->Value(i));
        } else if (!placed) {
            entries.insert(entries.end(), elements.begin(), elements.end());
            placed = true;
        }
    }
    if (!placed) entries.insert(entries.end(), elements.begin(), elements.end());
    mDocument = SettingsOf(entries);
    Judge(mChanged ? Completed(current) : mDocument);
    return mRefused;
}

std::vector<EditorDocument::HeldInMenu> EditorDocument::HeldInMenus() const
{
    std::vector<HeldInMenu> held;
    if (!mRefused) return held;
    for (const Held& entry : mHeld) {
        if (!entry.menu.isEmpty()) {
            held.push_back({entry.menu, entry.key, DocumentVerdict::LastValue(*mDocument, entry.key)});
        }
    }
    return held;
}

std::optional<QString> EditorDocument::BatchRefusal() const
{
    if (!mRefused) return std::nullopt;
    for (const DocumentVerdict::Judgement& refusal : mRefusals) {
        if (refusal.key.isEmpty() || !EditorBatch::RowReplaces(refusal.key)) return refusal.message;
    }
    return std::nullopt;
}

std::shared_ptr<BarcodeSettings> EditorDocument::Completed(const BarcodeSettings& current) const
{
    Entries entries = EntriesOf(*mDocument);
    InsertInLayerOrder(entries, current, [&](const QString& key) { return !mDocument->HasKey(key); });
    return SettingsOf(entries);
}

void EditorDocument::Write(const BarcodeSettings& current, QSet<QString> keys, const QSet<QString>& kept)
{
    QHash<QString, int> counts, currentCounts;
    for (std::int64_t i = 0; i < mDocument->Count(); ++i) ++counts[mDocument->Key(i).toLower()];
    for (std::int64_t i = 0; i < current.Count(); ++i) ++currentCounts[current.Key(i).toLower()];
    // A repeated key touched (an element string's, a text object's) writes
    // the block it stands in whole: every key the layer holds between the
    // first and the last entry of the block's keys, until the block takes no
    // other key, in the layer, which writes a block's entries together. What
    // a document holds between them is no entry of the block.
    QSet<QString> repeated;
    for (const QString& key : keys) {
        if (counts.value(key) > 1 || currentCounts.value(key) > 1) repeated.insert(key);
    }
    for (qsizetype taken = -1; taken != repeated.size();) {
        taken = repeated.size();
        std::int64_t first = -1, last = -1;
        for (std::int64_t i = 0; i < current.Count(); ++i) {
            if (!repeated.contains(current.Key(i).toLower())) continue;
            if (first < 0) first = i;
            last = i;
        }
        for (std::int64_t i = first; first >= 0 && i <= last; ++i) repeated.insert(current.Key(i).toLower());
    }
    keys.unite(repeated);
    // An entry kept as written (refused, not changed where it is shown) keeps
    // its value wherever the layer holds as many entries of its key.
    const auto value = [&](const QString& key, int index, const QString& layer) {
        const QString lower = key.toLower();
        if (!kept.contains(lower) || counts.value(lower) != currentCounts.value(lower)) return layer;
        int seen = 0;
        for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
            if (mDocument->Key(i).toLower() == lower && seen++ == index) return mDocument->Value(i);
        }
        return layer;
    };
    Entries entries;
    const auto layerEntries = [&](const auto& takes, Entries& into) {
        QHash<QString, int> index;
        for (std::int64_t i = 0; i < current.Count(); ++i) {
            const QString lower = current.Key(i).toLower();
            if (!takes(lower)) continue;
            into.emplace_back(current.Key(i), value(current.Key(i), index[lower]++, current.Value(i)));
        }
    };
    // The places of the document's block entries in entries.
    std::vector<std::size_t> marks;
    QSet<QString> placed;
    QHash<QString, int> seen;
    for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
        const QString key = mDocument->Key(i), lower = key.toLower();
        if (!keys.contains(lower)) {
            entries.emplace_back(key, mDocument->Value(i));
            continue;
        }
        if (repeated.contains(lower)) {
            marks.push_back(entries.size());
            entries.emplace_back(key, mDocument->Value(i));
            continue;
        }
        // As many entries in both: each in its place, the document's key as written.
        const QStringList layer = ValuesOf(current, key);
        if (layer.size() == counts.value(lower)) {
            const int index = seen[lower]++;
            entries.emplace_back(key, value(key, index, layer[index]));
        } else if (!placed.contains(lower)) {
            layerEntries([&](const QString& k) { return k == lower; }, entries);
        }
        placed.insert(lower);
    }
    const bool groupPlaced = !marks.empty();
    if (groupPlaced) {
        Entries block;
        layerEntries([&](const QString& k) { return repeated.contains(k); }, block);
        entries = PlaceBlock(entries, marks, block);
    }
    // Entries of keys the document did not hold: each after the entry the
    // layer has before it, in the layer's order (a reader may take entries
    // in order: an element string's three, an input type after them).
    InsertInLayerOrder(entries, current, [&](const QString& lower) {
        return keys.contains(lower) && !counts.contains(lower) && !(repeated.contains(lower) && groupPlaced);
    });
    FollowLayerOrder(entries, current, keys, repeated);
    mDocument = SettingsOf(entries);
}

QSet<QString> EditorDocument::Follow(const BarcodeSettings& current, const QSet<QString>& keys,
                                     const std::function<QSet<QString>(const QSet<QString>&)>& kept,
                                     std::vector<DocumentVerdict::Judgement>& judged)
{
    QSet<QString> refused;
    for (const DocumentVerdict::Judgement& refusal : mRefusals) refused.insert(refusal.key.toLower());
    const auto newlyRefused = [&] {
        judged = Judgements(Completed(current));
        return std::any_of(judged.begin(), judged.end(), [&](const DocumentVerdict::Judgement& judgement) {
            return !judgement.key.isEmpty() && !refused.contains(judgement.key.toLower());
        });
    };
    if (!newlyRefused()) return {};
    const std::vector<DocumentVerdict::Judgement> first = judged;
    const QSet<QString> held = kept(keys);
    QStringList derived;
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        const QString lower = current.Key(i).toLower();
        if (keys.contains(lower) || held.contains(lower) || derived.contains(lower) || !mDocument->HasKey(lower))
            continue;
        if (ValuesOf(*mDocument, lower) != ValuesOf(current, lower)) derived << lower;
    }
    const auto before = mDocument;
    const auto tried = [&](const QStringList& taken) {
        mDocument = before;
        QSet<QString> trial = keys;
        for (const QString& key : taken) trial.insert(key);
        Write(current, trial, kept(trial));
        return !newlyRefused();
    };
    if (derived.isEmpty() || !tried(derived)) {
        mDocument = before;
        judged = first;
        return {};
    }
    // Each entry the refusal ends without stays as written.
    for (qsizetype i = derived.size() - 1; i >= 0 && derived.size() > 1; --i) {
        QStringList without = derived;
        without.removeAt(i);
        if (tried(without)) derived = without;
    }
    tried(derived);
    return QSet<QString>(derived.begin(), derived.end());
}

void EditorDocument::Review(const BarcodeSettings& current, const Values& values, bool sheet, const QStringList& chosen)
{
    // The last layer whose fields' values stood in it: the entries a value
    // takes with it (an element string's identifier) as the panel made them.
    const auto keepValued = [&] {
        for (const Watched& watched : mWatched) {
            if (!watched.field.isEmpty() && !DocumentVerdict::LastValue(current, watched.keys.front()).isEmpty()) {
                mValued = mBaseline;
                return;
            }
        }
    };
    if (!mBaseline) {
        // The panel as opened: its first apply takes nothing from the document.
        mBaseline = std::make_shared<BarcodeSettings>(current);
        keepValued();
        mOpened = current.ToString();
        if (!mDocument) mDocument = std::make_shared<BarcodeSettings>(current);
        for (Watched& watched : mWatched) {
            if (!watched.menu.isEmpty()) MenuState(values, watched, watched.row, watched.text);
        }
        if (!mFirstWrites.isEmpty()) {
            QSet<QString> keys;
            for (const QString& key : std::exchange(mFirstWrites, {})) keys.insert(key.toLower());
            Write(current, keys, {});
            mChanged = true;
        }
        return;
    }
    QSet<QString> keys;
    const auto take = [&](const QStringList& taken) {
        for (const QString& key : taken) {
            keys.insert(key.toLower());
            mWritten.insert(key.toLower());
        }
    };
    // The controls the user changed write every key they declare.
    for (const Watched& watched : mWatched) {
        if (!watched.list.isEmpty()) {
            if (ListState(values, watched.list) != watched.text) take(watched.keys);
            continue;
        }
        if (!watched.field.isEmpty()) {
            const Platform::DesktopTextField* field = FieldOf(values, watched.field);
            if (field && (field->Text() != watched.text || field->isModified())) take(watched.keys);
            continue;
        }
        int row = -1;
        QString text;
        if (MenuState(values, watched, row, text) && (row != watched.row || text != watched.text)) take(watched.keys);
    }
    if (sheet) take(chosen);
    // The keys whose value in the layer changed; an entry refused as opened
    // changes only where it is shown.
    QStringList changed;
    QSet<QString> compared; // each key once, however many entries it has
    const auto compare = [&](const BarcodeSettings& settings) {
        for (std::int64_t i = 0; i < settings.Count(); ++i) {
            const QString key = settings.Key(i);
            const QString lower = key.toLower();
            if (compared.contains(lower) || keys.contains(lower)) continue;
            compared.insert(lower);
            if (ValuesOf(current, key) != ValuesOf(*mBaseline, key)) changed << key;
        }
    };
    compare(current);
    compare(*mBaseline);
    // A field's entry held as written that reads otherwise once another
    // control changed (a check digit box, a character set): the field's keys
    // as the layer now reads its text, while another key is written.
    QSet<QString> reread;
    for (const QString& key : changed) {
        const auto held =
            std::find_if(mHeld.begin(), mHeld.end(), [&](const Held& h) { return SettingsText::SameKey(h.key, key); });
        if (held != mHeld.end() && !held->field.isEmpty()) {
            for (const Watched& watched : mWatched) {
                if (watched.field != held->field) continue;
                for (const QString& k : watched.keys) reread.insert(k.toLower());
            }
        }
        if (held != mHeld.end() && (!held->field.isEmpty() || !held->menu.isEmpty() || (held->ofSheet && !sheet))) {
            continue;
        }
        keys.insert(key.toLower());
    }
    mBaseline = std::make_shared<BarcodeSettings>(current);
    keepValued();
    const auto keptOutside = [this](const QSet<QString>& written) {
        QSet<QString> kept;
        for (const Held& held : mHeld) {
            if (!written.contains(held.key.toLower())) kept.insert(held.key.toLower());
        }
        return kept;
    };
    if (!keys.isEmpty()) {
        Write(current, keys, keptOutside(keys));
        mChanged = true;
    }
    // Judged again at once: taken where the document then draws.
    if (mRefused && !reread.isEmpty() && !keys.isEmpty()) {
        const auto before = mDocument;
        const QSet<QString> trial = keys | reread;
        Write(current, trial, keptOutside(trial));
        if (Judged(Completed(current))) {
            mDocument = before;
        } else {
            keys = trial;
        }
    }
    // A key the layer derives from others (a fitted size) follows them once
    // they are written: where the document is then refused for an entry it
    // was not refused for, the entries the layer holds otherwise are taken,
    // the fewest that end that refusal.
    std::optional<std::vector<DocumentVerdict::Judgement>> judged;
    if (mRefused && !keys.isEmpty()) keys.unite(Follow(current, keys, keptOutside, judged.emplace()));
    if (!mRefused) return;
    std::erase_if(mHeld, [&](const Held& held) { return keys.contains(held.key.toLower()); });
    if (judged) {
        Judge(std::move(*judged));
        mJudgedOn = Completed(current);
    } else {
        Judge(Completed(current));
    }
}

std::shared_ptr<BarcodeSettings> EditorDocument::Stored(const BarcodeSettings& current) const
{
    if (!mDocument) return std::make_shared<BarcodeSettings>(current);
    // A refused document unchanged since it was opened is stored as opened.
    if (!mChanged && mRefused) return std::make_shared<BarcodeSettings>(*mDocument);
    return Completed(current);
}

std::shared_ptr<BarcodeSettings> EditorDocument::Defaults(const BarcodeSettings& current, const BarcodeSettings& fresh,
                                                          const BarcodeSettings* givingWay) const
{
    std::shared_ptr<BarcodeSettings> stored = Stored(current);
    // Judged whatever the editor showed; a refusal of the panel's own making
    // (a value typed, its error standing) is stored as made.
    // The entries of those keys (lower case) from the source: each in its
    // place where both hold as many, else the source's in its order.
    const auto replace = [&](const QSet<QString>& keys, const BarcodeSettings& source) {
        Entries entries;
        QSet<QString> moved;
        QHash<QString, int> index;
        for (const QString& key : keys) {
            if (ValuesOf(source, key).size() != ValuesOf(*stored, key).size()) moved.insert(key);
        }
        for (std::int64_t i = 0; i < stored->Count(); ++i) {
            const QString lower = stored->Key(i).toLower();
            if (!keys.contains(lower)) {
                entries.emplace_back(stored->Key(i), stored->Value(i));
            } else if (!moved.contains(lower)) {
                entries.emplace_back(stored->Key(i), ValuesOf(source, lower)[index[lower]++]);
            }
        }
        InsertInLayerOrder(entries, source, [&](const QString& key) { return moved.contains(key); });
        stored = SettingsOf(entries);
    };
    // The keys a refused key gives way with: a value's entries together (the
    // value, the element strings, every key a field of theirs declares). A
    // value a field of its own holds beside element strings (the coupon's
    // UPC-A value) stands apart from them: each gives way without the other.
    const bool valueApart = std::any_of(mWatched.begin(), mWatched.end(), [](const Watched& watched) {
        return !watched.field.isEmpty() && OwnValueKeys(watched.keys);
    });
    const auto group = [&](const QString& lower) {
        QSet<QString> keys{lower};
        const auto ofValue = [&](const QString& key) {
            return EditorBatch::RowReplaces(key) && !SettingsText::SameKey(key, QStringLiteral("Add-On")) &&
                   (!valueApart || SettingsText::IsElementKey(key) == SettingsText::IsElementKey(lower));
        };
        if (ofValue(lower)) {
            // A new editor's empty value may write entries a new editor's
            // settings lack (an SSCC's (00) of zeros): they go with it too.
            for (const BarcodeSettings* settings :
                 {static_cast<const BarcodeSettings*>(stored.get()), &fresh, givingWay}) {
                for (std::int64_t i = 0; settings && i < settings->Count(); ++i) {
                    if (ofValue(settings->Key(i))) keys.insert(settings->Key(i).toLower());
                }
            }
        }
        for (const Watched& watched : mWatched) {
            if (watched.field.isEmpty() ||
                std::none_of(watched.keys.begin(), watched.keys.end(),
                             [&](const QString& key) { return keys.contains(key.toLower()); })) {
                continue;
            }
            for (const QString& key : watched.keys) keys.insert(key.toLower());
        }
        return keys;
    };
    // Unrefused, the value's refusals are of the value typed (the panel's
    // own error), which is stored as typed; any other entry is judged.
    const auto typedValue = [&](const QString& lower) {
        if (EditorBatch::RowReplaces(lower)) return true;
        return std::any_of(mWatched.begin(), mWatched.end(), [&](const Watched& watched) {
            return !watched.field.isEmpty() && watched.keys.contains(lower, Qt::CaseInsensitive);
        });
    };
    // Each refused key takes what a new editor holds of it, never what the
    // layer made of the refused text; a key the user wrote stays as written.
    // A key a new editor holds nothing of goes (of a repeated block's key the
    // entry refused alone, the other objects keeping theirs), and so does one
    // whose new entry the rest refuses (a size beside its automatic choice),
    // but a value, which a new editor opens as it holds it. Judged again
    // until the tool draws them, or refuses only what a new editor holds.
    // A refused element string gives way alone: to a new editor's element
    // of its identifier where that reads otherwise and the document holds
    // no other, else it is left out, and the other elements stay as written.
    // One refused for standing first stays: the document's first element of
    // the identifier taken there goes before it, else a new editor's, once
    // nothing else is refused.
    QSet<QString> fromFresh;
    const BarcodeSettings& standIn = givingWay ? *givingWay : fresh;
    for (std::size_t round = 0; round <= std::size_t(stored->Count()); ++round) {
        QSet<QString> keys;
        std::vector<std::int64_t> left;
        std::map<std::int64_t, Entries> elements; // by the element's first entry
        std::optional<SettingsText::PlacedEntries> placed;
        const std::vector<bool> reads = DocumentVerdict::ReadEntries(*stored);
        const SettingsText::ElementIndex elementsOf(*stored);
        for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(stored, &standIn)) {
            const QString lower = refusal.key.toLower();
            // The list's length and an element standing first are the
            // document's, whatever was typed: a typed SSCC refused and left
            // out leaves the next element first.
            const bool ofElements = refusal.ofList || !refusal.firstIdentifier.isEmpty();
            if (lower.isEmpty() || (!mRefused && !ofElements && typedValue(lower))) continue;
            if (!refusal.firstIdentifier.isEmpty() && !refusal.ofList) {
                SettingsText::PlacedEntries put =
                    SettingsText::ElementPutBefore(*stored, SettingsText::ElementEntriesWith(*stored, refusal.index),
                                                   refusal.firstIdentifier, standIn);
                if (!put.entries.empty()) {
                    if (!placed) placed = std::move(put);
                    continue;
                }
            }
            // The element strings refused as a whole go by the elements that
            // make them so, every other one staying as written.
            if (refusal.ofList && !refusal.entries.empty()) {
                left.insert(left.end(), refusal.entries.begin(), refusal.entries.end());
                continue;
            }
            if (const std::vector<std::int64_t>& element = elementsOf.With(refusal.index); !element.empty()) {
                elements.emplace(element.front(), elementsOf.GivingWay(element, standIn));
                left.insert(left.end(), element.begin() + 1, element.end());
                continue;
            }
            // An entry the tool reads over goes alone, the one it reads
            // kept as written.
            if (refusal.index >= 0 && refusal.index < stored->Count() && !reads[std::size_t(refusal.index)]) {
                left.push_back(refusal.index);
                continue;
            }
            const QSet<QString> together = group(lower);
            if (together.size() == 1 && refusal.index >= 0 &&
                (!fresh.HasKey(lower) || (fromFresh.contains(lower) && !EditorBatch::RowReplaces(lower)))) {
                left.push_back(refusal.index);
            } else {
                keys.unite(together);
            }
        }
        keys.subtract(fromFresh);
        if (keys.isEmpty() && left.empty() && elements.empty()) {
            if (!placed) break;
            stored = SettingsOf(placed->entries);
            continue;
        }
        std::vector<bool> goes(std::size_t(stored->Count()), false);
        for (const std::int64_t i : left) {
            if (i >= 0 && i < stored->Count()) goes[std::size_t(i)] = true;
        }
        Entries entries;
        for (std::int64_t i = 0; i < stored->Count(); ++i) {
            if (const auto element = elements.find(i); element != elements.end()) {
                entries.insert(entries.end(), element->second.begin(), element->second.end());
            } else if (!goes[std::size_t(i)]) {
                entries.emplace_back(stored->Key(i), stored->Value(i));
            }
        }
        stored = SettingsOf(entries);
        fromFresh.unite(keys);
        // A value's entries take what a new editor holds with its empty
        // value (an SSCC's (00)), as its closing stores them, whatever else
        // is refused beside them; every other key a new editor's.
        QSet<QString> ofValue;
        for (const QString& key : keys) {
            if (givingWay && EditorBatch::RowReplaces(key)) ofValue.insert(key);
        }
        if (!ofValue.isEmpty()) replace(ofValue, *givingWay);
        if (keys.size() > ofValue.size()) replace(keys - ofValue, fresh);
    }
    return stored;
}

QString EditorDocument::AsShown(QString message)
{
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    return message;
}

void EditorDocument::KeepTyped(BarcodeSettings& settings, const Values& values, const std::vector<Field>& fields,
                               const TypedEntry& typedEntry, const BarcodeSettings* fresh, const BarcodeBase* encoder)
{
    // A field's text goes under its first key where the settings leave it
    // empty; a field whose value stands there is kept as it stands, but for
    // one the encoder was handed in another form (padded, cut, completed):
    // the text takes its place, and nothing the form gave with it stays.
    for (const Field& entry : fields) {
        const QString& key = entry.keys.front();
        const Platform::DesktopTextField* field = FieldOf(values, entry.field);
        if (!field || field->Text().isEmpty()) continue;
        const QString typed = typedEntry ? typedEntry(entry.field, field->Text()) : field->Text();
        const auto otherForm = [&](const QString& held) {
            return !held.isEmpty() && held != typed && encoder && !entry.showWritten &&
                   !encoder->FieldShows(field->Text(), held) && field->isEnabled() && !field->isHidden();
        };
        if (!entry.shows) {
            const std::optional<std::int64_t> part = PartShown(settings, values, fields, entry, encoder);
            if (part && otherForm(settings.Value(*part))) ReplaceMade(settings, *part, entry.keys, typed);
            continue;
        }
        if (const QString held = DocumentVerdict::LastValue(settings, key); !held.isEmpty()) {
            // An element's key holds the other elements' too: which one the
            // field made is not known here (an SSCC's, left out once refused).
            if (SettingsText::IsElementKey(key) || !otherForm(held)) continue;
            std::int64_t last = -1;
            for (std::int64_t i = 0; i < settings.Count(); ++i) {
                if (SettingsText::SameKey(settings.Key(i), key)) last = i;
            }
            ReplaceMade(settings, last, entry.keys, typed);
            continue;
        }
        // The value's other keys the settings lack that a new editor holds
        // before it (an element string's identifier before its data) go with
        // it, in that order, each the tool refuses left out; those after it
        // are read from it (a display text), and are not made of a refused text.
        QSet<QString> others;
        for (std::int64_t i = 0; fresh && i < fresh->Count() && !SettingsText::SameKey(fresh->Key(i), key); ++i) {
            const QString other = fresh->Key(i);
            if (entry.keys.contains(other, Qt::CaseInsensitive) && !settings.HasKey(other))
                others.insert(other.toLower());
        }
        if (others.isEmpty() || !fresh->HasKey(key)) {
            settings.SetValue(key, typed);
            continue;
        }
        const auto together = [&] {
            Entries entries;
            for (std::int64_t i = 0; i < settings.Count(); ++i) {
                if (!SettingsText::SameKey(settings.Key(i), key))
                    entries.emplace_back(settings.Key(i), settings.Value(i));
            }
            bool put = false;
            for (std::int64_t i = 0; i < fresh->Count(); ++i) {
                const QString lower = fresh->Key(i).toLower();
                if (!put && SettingsText::SameKey(lower, key)) {
                    entries.emplace_back(key, typed);
                    put = true;
                } else if (others.contains(lower)) {
                    entries.emplace_back(fresh->Key(i), fresh->Value(i));
                }
            }
            return SettingsOf(entries);
        };
        std::shared_ptr<BarcodeSettings> kept = together();
        for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(kept)) {
            others.remove(refusal.key.toLower());
        }
        settings = *together();
    }
}

} // namespace EditorPanel
