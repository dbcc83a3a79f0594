#include "editor/panel/EditorDocument.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/EditorBatch.h"
#include "editor/SheetKeys.h"
#include "editor/panel/EditorPanelDescription.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopTextField.h"

#include <QHash>

#include <algorithm>

namespace EditorPanel {

namespace {

// Whether the refused entry is a value left empty: a field's entry written
// empty, or a value of no field while no field holds one and the document
// writes no value under another key (a "Value" beside element strings).
// Refused for it, the document opens empty, as a fresh editor does.
bool EmptyValue(const BarcodeSettings& document, const QString& refusedKey,
                const std::vector<EditorDocument::Field>& fields)
{
    if (!EditorBatch::RowReplaces(refusedKey) || !DocumentVerdict::LastValue(document, refusedKey).isEmpty())
        return false;
    const auto shown = [&](const auto& test) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const EditorDocument::Field& field) { return field.shows && test(field.keys.front()); });
    };
    if (shown([&](const QString& key) { return SettingsText::SameKey(refusedKey, key); })) return true;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        if (EditorBatch::RowReplaces(document.Key(i)) && !document.Value(i).isEmpty()) return false;
    }
    return !shown([&](const QString& key) { return !DocumentVerdict::LastValue(document, key).isEmpty(); });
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

// Puts the layer's entries that takes() names into entries, each after the
// entry the layer has before it (the same one of its key where there are as
// many), in the layer's order: a reader takes entries in order (an element
// string's three, a text object's lines before its text).
template <class Takes>
void InsertInLayerOrder(Entries& entries, const BarcodeSettings& current, const Takes& takes)
{
    QHash<QString, int> seen;
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        const QString lower = current.Key(i).toLower();
        ++seen[lower];
        if (!takes(lower)) continue;
        auto at = entries.end();
        if (i > 0) {
            const QString before = current.Key(i - 1);
            const int wanted = seen.value(before.toLower()) - 1;
            int held = 0, index = 0;
            for (const auto& entry : entries) held += SettingsText::SameKey(entry.first, before);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (!SettingsText::SameKey(it->first, before)) continue;
                at = it + 1;
                if (held > wanted && index++ == wanted) break;
            }
        }
        entries.insert(at, {current.Key(i), current.Value(i)});
    }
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

EditorDocument EditorDocument::Opened(const std::shared_ptr<BarcodeSettings>& document, BarcodeBase& encoder,
                                      const Values& values, const std::vector<Field>& fields,
                                      const QStringList& dropped, PanelFault panelFault,
                                      const std::vector<PanelMenu>& menus, const QStringList& panelKeys)
{
    EditorDocument opened;
    opened.mPanelFault = std::move(panelFault);
    opened.mPanelKeys = panelKeys;
    const auto own = encoder.SymbSettings();
    const auto watch = [&] {
        for (const Field& field : fields) {
            const Platform::DesktopTextField* shown = FieldOf(values, field.field);
            if (shown) opened.mWatched.push_back({field.keys, field.field, shown->Text(), {}, {}, -1});
        }
        for (const PanelMenu& menu : menus) opened.mWatched.push_back({menu.keys, {}, {}, menu.menu, menu.field, -1});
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
    const std::optional<Verdict> judged = opened.Judged(opened.mDocument);
    if (!judged) {
        watch();
        return opened;
    }
    // An empty value opens empty, as a fresh editor does: the value's entries
    // are what the panel first applies.
    if (EmptyValue(*document, judged->key, fields)) {
        opened.mFirstWrites << judged->key;
        for (const Field& field : fields) opened.mFirstWrites << field.keys;
        watch();
        return opened;
    }
    opened.mRefused = true;
    opened.mMessage = judged->message;
    opened.mKey = judged->key;
    for (const Field& entry : fields) {
        const QString& key = entry.keys.front();
        Platform::DesktopTextField* field = FieldOf(values, entry.field);
        if (!entry.shows || !field || !document->HasKey(key)) continue;
        const QString written = DocumentVerdict::LastValue(*document, key);
        // An empty entry shown empty holds nothing as written.
        if (written.isEmpty() && field->Text().isEmpty()) continue;
        if (!ShowsWritten(encoder, field->Text(), written, *document, key)) field->ShowText(written);
        opened.mHeld.push_back({key, entry.field, field->Text(), false, {}, {}});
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
    return opened;
}

void EditorDocument::WriteAtFirstReview(const QStringList& keys)
{
    if (!mBaseline) mFirstWrites << keys;
}

QString EditorDocument::Message() const
{
    if (const std::optional<QString> key = Droppable()) return mMessage + DropHint(*key);
    return mMessage;
}

QString EditorDocument::DropHint(const QString& key)
{
    if (const SheetKeys::Control* control = key.isEmpty() ? nullptr : SheetKeys::Showing(key)) {
        return QStringLiteral("; %1 ends it, or Drop Refused Entry in the Edit menu removes it").arg(control->words);
    }
    return QStringLiteral("; Drop Refused Entry in the Edit menu removes it");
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

bool EditorDocument::Drop(const BarcodeSettings& current)
{
    const std::optional<QString> key = Droppable();
    if (!key) return true;
    auto document = std::make_shared<BarcodeSettings>(*mDocument);
    document->Remove(*key);
    mDocument = document;
    std::erase_if(mHeld, [&](const Held& held) { return SettingsText::SameKey(held.key, *key); });
    const std::optional<Verdict> judged = Judged(mChanged ? Completed(current) : mDocument);
    mRefused = judged.has_value();
    if (!judged) {
        mHeld.clear();
        return false;
    }
    mMessage = judged->message;
    mKey = judged->key;
    return true;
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
    if (!mRefused || (!mKey.isEmpty() && EditorBatch::RowReplaces(mKey))) return std::nullopt;
    return mMessage;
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
    // the block it stands in whole, in the layer's order: every key the layer
    // holds between the first and the last entry of the block's keys, in the
    // document and in the layer, until the block takes no other key.
    QSet<QString> touched;
    for (const QString& key : keys) {
        if (counts.value(key) > 1 || currentCounts.value(key) > 1) touched.insert(key);
    }
    // The block's keys: none where no repeated key was touched.
    QSet<QString> repeated = touched;
    const auto span = [&](const BarcodeSettings& settings) {
        std::int64_t first = -1, last = -1;
        for (std::int64_t i = 0; i < settings.Count(); ++i) {
            if (!repeated.contains(settings.Key(i).toLower())) continue;
            if (first < 0) first = i;
            last = i;
        }
        bool grew = false;
        for (std::int64_t i = first; first >= 0 && i <= last; ++i) {
            const QString lower = settings.Key(i).toLower();
            if (currentCounts.contains(lower) && !repeated.contains(lower)) {
                repeated.insert(lower);
                grew = true;
            }
        }
        return grew;
    };
    while (span(*mDocument) | span(current)) {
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
    const auto layerEntries = [&](const auto& takes) {
        QHash<QString, int> index;
        for (std::int64_t i = 0; i < current.Count(); ++i) {
            const QString lower = current.Key(i).toLower();
            if (!takes(lower)) continue;
            entries.emplace_back(current.Key(i), value(current.Key(i), index[lower]++, current.Value(i)));
        }
    };
    bool groupPlaced = false;
    QSet<QString> placed;
    QHash<QString, int> seen;
    for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
        const QString key = mDocument->Key(i), lower = key.toLower();
        if (!keys.contains(lower)) {
            entries.emplace_back(key, mDocument->Value(i));
            continue;
        }
        if (repeated.contains(lower)) {
            if (!groupPlaced) layerEntries([&](const QString& k) { return repeated.contains(k); });
            groupPlaced = true;
            continue;
        }
        // As many entries in both: each in its place, the document's key as written.
        const QStringList layer = ValuesOf(current, key);
        if (layer.size() == counts.value(lower)) {
            const int index = seen[lower]++;
            entries.emplace_back(key, value(key, index, layer[index]));
        } else if (!placed.contains(lower)) {
            layerEntries([&](const QString& k) { return k == lower; });
        }
        placed.insert(lower);
    }
    // Entries of keys the document did not hold: each after the entry the
    // layer has before it, in the layer's order (a reader may take entries
    // in order: an element string's three, an input type after them).
    InsertInLayerOrder(entries, current, [&](const QString& lower) {
        return keys.contains(lower) && !counts.contains(lower) && !(repeated.contains(lower) && groupPlaced);
    });
    mDocument = SettingsOf(entries);
}

void EditorDocument::Review(const BarcodeSettings& current, const Values& values, bool sheet, const QStringList& chosen)
{
    if (!mBaseline) {
        // The panel as opened: its first apply takes nothing from the document.
        mBaseline = std::make_shared<BarcodeSettings>(current);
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
    const auto take = [&keys](const QStringList& taken) {
        for (const QString& key : taken) keys.insert(key.toLower());
    };
    // The controls the user changed write every key they declare.
    for (const Watched& watched : mWatched) {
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
    const auto compare = [&](const BarcodeSettings& settings) {
        for (std::int64_t i = 0; i < settings.Count(); ++i) {
            const QString key = settings.Key(i);
            if (changed.contains(key, Qt::CaseInsensitive) || keys.contains(key.toLower())) continue;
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
    if (!mRefused) return;
    const bool hadHeld = !mHeld.empty();
    std::erase_if(mHeld, [&](const Held& held) { return keys.contains(held.key.toLower()); });
    if (mHeld.empty()) {
        mRefused = !hadHeld && current.ToString() == *mOpened;
        return;
    }
    const std::optional<Verdict> judged = Judged(Completed(current));
    mRefused = judged.has_value();
    if (!judged) {
        mHeld.clear();
        return;
    }
    mMessage = judged->message;
    mKey = judged->key;
}

std::shared_ptr<BarcodeSettings> EditorDocument::Stored(const BarcodeSettings& current) const
{
    if (!mDocument) return std::make_shared<BarcodeSettings>(current);
    // A refused document unchanged since it was opened is stored as opened.
    if (!mChanged && mRefused) return std::make_shared<BarcodeSettings>(*mDocument);
    return Completed(current);
}

QString EditorDocument::AsShown(QString message)
{
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    return message;
}

void EditorDocument::KeepTyped(BarcodeSettings& settings, const Values& values, const std::vector<Field>& fields,
                               const TypedEntry& typedEntry)
{
    // A field's text goes under its first key where the settings leave it
    // empty; a field whose value stands there is kept as it stands.
    for (const Field& entry : fields) {
        const QString& key = entry.keys.front();
        const Platform::DesktopTextField* field = FieldOf(values, entry.field);
        if (!entry.shows || !field || field->Text().isEmpty() || !DocumentVerdict::LastValue(settings, key).isEmpty())
            continue;
        settings.SetValue(key, typedEntry ? typedEntry(entry.field, field->Text()) : field->Text());
    }
}

} // namespace EditorPanel
