#include "editor/panel/WrittenRefusal.h"

#include "catalogue/DocumentVerdict.h"
#include "editor/SheetKeys.h"
#include "editor/panel/EditorPanelDescription.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextField.h"

#include <algorithm>

namespace EditorPanel {

namespace {

// The settings entries a panel shows in a field of its own, as written.
struct WrittenField {
    const char* key;
    const char* field;
};
constexpr WrittenField kWrittenFields[] = {
    {"Value", "ValueField"},
    {"Add-On", "AddOnField"},
    // The SSCC-18 editor's one element string.
    {"Element Data Field", "ValueField"},
    // The GS1-128 coupon's UPC-A value.
    {"Value", "UPCAField"},
    // An ISSN's variant and issue.
    {"Variant", "VariantField"},
    {"Issue", "IssueField"},
};

// Whether the refused entry is a value left empty: a field's entry written
// empty, or the element strings of a document that holds no value at all.
// Refused for it, the document opens empty, as a fresh editor does.
bool EmptyValue(const BarcodeSettings& document, const QString& refusedKey)
{
    bool any = false;
    for (const WrittenField& entry : kWrittenFields) {
        const QString key = QString::fromLatin1(entry.key);
        const bool empty = DocumentVerdict::LastValue(document, key).isEmpty();
        if (SettingsText::SameKey(refusedKey, key)) return empty;
        any = any || !empty;
    }
    return !any && SettingsText::SameKey(refusedKey, QStringLiteral("Element Application Identifier"));
}

// Letters and digits only: a field's mask adds its literals, a prefix menu
// may hold the leading digits.
QString Compact(const QString& text)
{
    QString compact;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) compact += c;
    }
    return compact;
}

// Whether the field's text shows the written value: the same letters and
// digits, or its ending after a prefix the panel shows elsewhere (an ISBN's
// 978 in its menu); or, for a value the encoder kept as written, what stands
// between a first and a last character the panel shows elsewhere (Codabar's
// start and stop characters in their menus); or the document's own text of
// it, written under a key of its own beside it ("Value Input" beside "Value").
bool ShowsWritten(const QString& text, const QString& written, bool kept, const BarcodeSettings& document,
                  const QString& key)
{
    const QString shown = Compact(text), wanted = Compact(written);
    if (wanted.isEmpty()) return text == written;
    if (shown.isEmpty()) return false;
    for (std::int64_t i = 0; i < document.Count(); ++i) {
        const QString other = document.Key(i);
        if (other.size() > key.size() && other.startsWith(key + QLatin1Char(' '), Qt::CaseInsensitive) &&
            document.Value(i) == text) {
            return true;
        }
    }
    return wanted.endsWith(shown) || (kept && wanted.size() > 2 && wanted.mid(1, wanted.size() - 2) == shown);
}

// The entries a batch row puts in the document's place.
bool RowReplaces(const QString& key)
{
    for (const char* replaced : {"Value", "Add-On", "Display Value", "Element Application Identifier",
                                 "Element Data Field", "Element Display Text"}) {
        if (SettingsText::SameKey(key, QString::fromLatin1(replaced))) return true;
    }
    return false;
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

} // namespace

std::optional<WrittenRefusal::Verdict> WrittenRefusal::Judged(const std::shared_ptr<BarcodeSettings>& settings) const
{
    if (const std::optional<DocumentVerdict::Judgement> tool = DocumentVerdict::Judged(settings)) {
        return Verdict{AsShown(tool->message), tool->key};
    }
    if (!mPanelFault || !settings) return std::nullopt;
    if (const auto own = mPanelFault(*settings)) return Verdict{own->first, own->second};
    return std::nullopt;
}

std::optional<WrittenRefusal> WrittenRefusal::Of(const std::shared_ptr<BarcodeSettings>& document, BarcodeBase& encoder,
                                                 const Values& values, const QStringList& dropped,
                                                 PanelFault panelFault, const std::vector<PanelMenu>& menus)
{
    if (!document || document->Count() == 0) return std::nullopt;
    WrittenRefusal refusal;
    refusal.mDocument = std::make_shared<BarcodeSettings>();
    const auto own = encoder.SymbSettings();
    if (own && DocumentVerdict::KindOf(*document) == Zephral::Generators::None) {
        refusal.mSelectorKey = DocumentVerdict::SelectorKey(*own);
        refusal.mSelector = own->Value(refusal.mSelectorKey);
        refusal.mDocument->Add(refusal.mSelectorKey, refusal.mSelector);
    }
    for (std::int64_t i = 0; i < document->Count(); ++i) refusal.mDocument->Add(document->Key(i), document->Value(i));
    refusal.mPanelFault = std::move(panelFault);
    const std::optional<Verdict> judged = refusal.Judged(refusal.mDocument);
    if (!judged) return std::nullopt;
    // An empty value opens empty, as a fresh editor does; output still refuses it.
    if (EmptyValue(*document, judged->key)) return std::nullopt;
    refusal.mMessage = judged->message;
    refusal.mKey = judged->key;
    for (const WrittenField& entry : kWrittenFields) {
        const QString key = QString::fromLatin1(entry.key), name = QString::fromLatin1(entry.field);
        Platform::DesktopTextField* field = FieldOf(values, name);
        if (!field || !document->HasKey(key)) continue;
        const QString written = DocumentVerdict::LastValue(*document, key);
        // An empty entry shown empty holds nothing as written.
        if (written.isEmpty() && field->Text().isEmpty()) continue;
        const bool kept = own && DocumentVerdict::LastValue(*own, key) == written;
        if (!ShowsWritten(field->Text(), written, kept, *document, key)) field->ShowText(written);
        Shown shown;
        shown.key = key;
        shown.field = name;
        shown.written = written;
        shown.text = field->Text();
        refusal.mShown.push_back(shown);
    }
    // Entries of no field of their own: held as written.
    QStringList held = dropped;
    if (!refusal.mKey.isEmpty()) held << refusal.mKey;
    for (const QString& key : held) {
        const bool shown = std::any_of(refusal.mShown.begin(), refusal.mShown.end(),
                                       [&](const Shown& s) { return SettingsText::SameKey(s.key, key); });
        if (shown || !document->HasKey(key)) continue;
        const auto menu = std::find_if(menus.begin(), menus.end(), [&](const PanelMenu& m) {
            return std::any_of(m.keys.begin(), m.keys.end(),
                               [&](const QString& k) { return SettingsText::SameKey(k, key); });
        });
        Shown entry;
        entry.key = key;
        entry.written = DocumentVerdict::LastValue(*document, key);
        if (menu != menus.end()) {
            entry.menu = menu->menu;
            entry.menuField = menu->field;
        } else {
            entry.ofSheet = !RowReplaces(key);
        }
        refusal.mShown.push_back(entry);
    }
    return refusal;
}

QString WrittenRefusal::Message() const
{
    if (const std::optional<QString> key = Droppable()) return mMessage + DropHint(*key);
    return mMessage;
}

QString WrittenRefusal::DropHint(const QString& key)
{
    if (const SheetKeys::Control* control = key.isEmpty() ? nullptr : SheetKeys::Showing(key)) {
        return QStringLiteral("; %1 ends it, or Drop Refused Entry in the Edit menu removes it").arg(control->words);
    }
    return QStringLiteral("; Drop Refused Entry in the Edit menu removes it");
}

QString WrittenRefusal::RefusedMark()
{
    return QStringLiteral(" (refused)");
}

std::optional<QString> WrittenRefusal::Droppable() const
{
    if (mKey.isEmpty() || RowReplaces(mKey) || !mDocument->HasKey(mKey)) return std::nullopt;
    // An entry a control of the panel shows ends there.
    for (const Shown& shown : mShown) {
        if (SettingsText::SameKey(shown.key, mKey) && (!shown.field.isEmpty() || !shown.menu.isEmpty())) {
            return std::nullopt;
        }
    }
    return mKey;
}

bool WrittenRefusal::Drop(const BarcodeSettings& current)
{
    const std::optional<QString> key = Droppable();
    if (!key) return true;
    auto document = std::make_shared<BarcodeSettings>();
    for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
        if (!SettingsText::SameKey(mDocument->Key(i), *key)) document->Add(mDocument->Key(i), mDocument->Value(i));
    }
    mDocument = document;
    std::erase_if(mShown, [&](const Shown& shown) { return SettingsText::SameKey(shown.key, *key); });
    // The layer already holds what the encoder reads without the entry.
    const bool unchanged = !mLoaded || current.ToString() == *mLoaded;
    const std::optional<Verdict> judged = Judged(unchanged && mShown.empty() ? mDocument : WithWritten(current));
    if (!judged) return false;
    mMessage = judged->message;
    mKey = judged->key;
    return true;
}

std::vector<WrittenRefusal::HeldInMenu> WrittenRefusal::HeldInMenus() const
{
    std::vector<HeldInMenu> held;
    for (const Shown& shown : mShown) {
        if (!shown.menu.isEmpty()) held.push_back({shown.menu, shown.key, shown.written});
    }
    return held;
}

std::optional<QString> WrittenRefusal::BatchRefusal() const
{
    if (!mKey.isEmpty() && RowReplaces(mKey)) return std::nullopt;
    return mMessage;
}

std::shared_ptr<BarcodeSettings> WrittenRefusal::WithWritten(const BarcodeSettings& current) const
{
    auto settings = std::make_shared<BarcodeSettings>();
    if (!mSelectorKey.isEmpty() && DocumentVerdict::KindOf(current) == Zephral::Generators::None) {
        settings->Add(mSelectorKey, mSelector);
    }
    // Each written entry in place of the last of its key, where the entries
    // around it (an element string's) read it; after the others without one.
    std::vector<bool> placed(mShown.size(), false);
    std::vector<std::int64_t> last(mShown.size(), -1);
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        for (std::size_t k = 0; k < mShown.size(); ++k) {
            if (SettingsText::SameKey(current.Key(i), mShown[k].key)) last[k] = i;
        }
    }
    for (std::int64_t i = 0; i < current.Count(); ++i) {
        QString value = current.Value(i);
        for (std::size_t k = 0; k < mShown.size(); ++k) {
            if (last[k] == i) {
                value = mShown[k].written;
                placed[k] = true;
            }
        }
        settings->Add(current.Key(i), value);
    }
    // A written entry the panel holds no entry of comes back with the
    // document's other entries the panel holds none of (an element string's
    // AI beside its data), in the document's order.
    if (std::find(placed.begin(), placed.end(), false) != placed.end()) {
        for (std::int64_t i = 0; i < mDocument->Count(); ++i) {
            if (!current.HasKey(mDocument->Key(i))) settings->Add(mDocument->Key(i), mDocument->Value(i));
        }
    }
    return settings;
}

bool WrittenRefusal::Review(const BarcodeSettings& current, const Values& values, bool sheet, const QStringList& chosen)
{
    if (!mLoaded) {
        mLoaded = current.ToString();
        for (Shown& shown : mShown) {
            if (shown.field.isEmpty()) shown.loaded = DocumentVerdict::LastValue(current, shown.key);
            if (!shown.menu.isEmpty()) MenuState(values, shown, shown.loadedRow, shown.loadedText);
        }
        return true;
    }
    const bool hadFields = !mShown.empty();
    // The panel's applies refit a sheet's entries (an adjustment to a new
    // resolution): what a sheet then changes is judged against them.
    if (!sheet) {
        for (Shown& shown : mShown) {
            if (shown.field.isEmpty() && shown.ofSheet) shown.loaded = DocumentVerdict::LastValue(current, shown.key);
        }
    }
    std::erase_if(mShown, [&](const Shown& shown) {
        if (sheet && shown.field.isEmpty() && chosen.contains(shown.key, Qt::CaseInsensitive)) return true;
        if (!shown.menu.isEmpty()) {
            int row = -1;
            QString text;
            return !MenuState(values, shown, row, text) || row != shown.loadedRow || text != shown.loadedText;
        }
        if (shown.field.isEmpty()) {
            return (sheet || !shown.ofSheet) && DocumentVerdict::LastValue(current, shown.key) != shown.loaded;
        }
        // A field the user edited reads its text as typed, even where the
        // edit gave back the text it was made to show.
        const Platform::DesktopTextField* field = FieldOf(values, shown.field);
        return !field || field->Text() != shown.text || field->isModified();
    });
    if (mShown.empty()) return !hadFields && current.ToString() == *mLoaded;
    const std::optional<Verdict> judged = Judged(WithWritten(current));
    if (!judged) return false;
    mMessage = judged->message;
    mKey = judged->key;
    return true;
}

std::shared_ptr<BarcodeSettings> WrittenRefusal::Stored(const BarcodeSettings& current) const
{
    // The panel unchanged since it was loaded stores the document itself.
    const bool unchanged = !mLoaded || current.ToString() == *mLoaded;
    if (!mShown.empty() && !unchanged) return WithWritten(current);
    return std::make_shared<BarcodeSettings>(*mDocument);
}

QString WrittenRefusal::AsShown(QString message)
{
    if (!message.isEmpty()) message[0] = message[0].toUpper();
    return message;
}

void WrittenRefusal::KeepTyped(BarcodeSettings& settings, const Values& values, const TypedEntry& typedEntry)
{
    // A field's text goes under the entries the editor writes; field names
    // are shared across editors, so an entry the settings do not hold is
    // another editor's. Settings that hold none of them (a GS1 element the
    // encoder refused whole) get every entry of the field's name. A field
    // whose value stands under one of its entries is kept as it stands.
    QStringList standing;
    bool writesAny = false;
    for (const WrittenField& entry : kWrittenFields) {
        const QString key = QString::fromLatin1(entry.key);
        if (!DocumentVerdict::LastValue(settings, key).isEmpty()) standing << QString::fromLatin1(entry.field);
        writesAny = writesAny || settings.HasKey(key);
    }
    for (const WrittenField& entry : kWrittenFields) {
        const QString key = QString::fromLatin1(entry.key), name = QString::fromLatin1(entry.field);
        const Platform::DesktopTextField* field = FieldOf(values, name);
        if (!field || field->Text().isEmpty() || standing.contains(name)) continue;
        if (writesAny && !settings.HasKey(key)) continue;
        settings.SetValue(key, typedEntry ? typedEntry(name, field->Text()) : field->Text());
    }
}

} // namespace EditorPanel
