#pragma once
// The document an editor shows: the settings entries as written, in order.
// A change of the panel or of a sheet writes what the encoder then holds of
// the keys that change touched (a control the user changed writes every key
// it declares), and nothing else: every other entry stays as written, and a
// key no control shows is carried as it stands. Closing stores it, and a
// sheet's preview draws it with the sheet's choices.
//
// A document the render tool refuses (DocumentVerdict) is refused in the
// tool's words until the tool draws it: every entry it refuses is known, and
// one that stands as written is changed only where it is shown. Its value
// and add-on stand in their fields as written, never emptied, cut or
// corrected; the preview, Save and Copy give the refusal.

#include "catalogue/DocumentVerdict.h"
#include "engine/BarcodeSettings.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BarcodeBase;
class BarcodeSettings;

namespace EditorPanel {

class Values;

class EditorDocument {
public:
    // The panel's own fault (the description's writtenFault) refuses a
    // document the tool draws: its words and the key it names.
    using PanelFault = std::function<std::optional<std::pair<QString, QString>>(const BarcodeSettings& document)>;
    // A panel menu, its custom field (empty for none) and the keys it shows and writes.
    struct PanelMenu {
        QString menu;
        QString field;
        QStringList keys;
    };
    // A field and the keys it declares: it writes them all, and shows the
    // first unless another field declares it too (each then shows a part).
    struct Field {
        QString field;
        QStringList keys;
        bool shows = true;
        // How a refused document's entry is shown where the field's text is
        // not the entry itself (Description::OwnControl::showWritten).
        std::function<void(const QString& written, const Values& values)> showWritten = {};
    };

    // The document as opened, the encoder's symbology first where it names
    // none; a null or empty one: the panel's settings at the first review (a
    // fresh editor). Refused, each field shows its key's entry as written.
    // The entries the layer could not take (dropped) and the entry the
    // refusal names stand as opened until they are changed where they are
    // shown: a field, a menu of the panel, or else a sheet. panelKeys: every
    // key a control of the panel declares. lists: the panel's element-string
    // lists (a Field's name and keys), each of which, once the user changed
    // its elements, writes every key it declares, as a field does. standIn:
    // what a refused entry gives way to while the rest is judged, kept while
    // the document is refused (SetStandIn).
    static EditorDocument Opened(const std::shared_ptr<BarcodeSettings>& document, BarcodeBase& encoder,
                                 const Values& values, const std::vector<Field>& fields,
                                 const QStringList& dropped = {}, PanelFault panelFault = nullptr,
                                 const std::vector<PanelMenu>& menus = {}, const QStringList& panelKeys = {},
                                 const std::vector<Field>& lists = {},
                                 std::shared_ptr<const BarcodeSettings> standIn = nullptr, bool fromDefaults = false);

    // Keys the first review writes as the panel then holds them: what the
    // window changed after the document was opened (a catalogue's preset).
    void WriteAtFirstReview(const QStringList& keys);
    // Whether the tool's refusal of the document still stands.
    bool Refused() const { return mRefused; }
    // Whether the tool refused the document at any time since it was opened.
    bool WasRefused() const { return mWasRefused; }
    // Every entry the tool refuses in the document as it stands, the one
    // Message names first, each at its place in the document judged (as
    // opened; after a review, with the layer's entries of the keys it lacks
    // put in); empty while nothing is refused. Judged again at each review
    // while refused, a refused entry giving way to the stand-in's.
    std::vector<DocumentVerdict::Judgement> Refusals() const;
    // The settings those places are in: the document as last judged (as
    // opened, or with the layer's entries of the keys it lacks put in).
    std::shared_ptr<BarcodeSettings> Judged(const BarcodeSettings& current) const;
    // What a refused entry gives way to while the rest is judged: the
    // settings of a new editor of the kind, as closing's defaults take them.
    void SetStandIn(std::shared_ptr<const BarcodeSettings> fresh) { mStandIn = std::move(fresh); }
    // The document is the editor's stored defaults: what they hold refused
    // was typed (closing stores no other refused entry).
    void SetOpenedFromDefaults() { mFromDefaults = true; }
    bool OpenedFromDefaults() const { return mFromDefaults; }
    // The refusal as the preview shows it; for an entry Drop removes, saying so.
    QString Message() const;
    // The entry the refusal names where no control of the panel shows it (an
    // entry of a sheet, or of none): Drop Refused Entry removes it from the
    // document; nullopt for a value's entry or one a panel control shows.
    std::optional<QString> Droppable() const;
    // Removes that entry from the document, every other entry left as it
    // stands, the layer's settings current: whether a refusal still holds.
    // An entry the editor itself writes (the kind of symbol it makes) takes
    // the editor's value instead: left out, the tool would read the key's
    // default, another kind.
    bool Drop(const BarcodeSettings& current, const std::optional<QString>& editorValue = std::nullopt);
    // The element string the refusal names, by its place among the
    // document's elements; nullopt where it names none. A refusal of the
    // element strings as a whole names the elements that give way with it
    // (their length). Drop Refused Entry ends them: DropElement leaves the
    // elements closing stores (Defaults, of the same arguments), every
    // element refused at once, every other entry as it stands, and tells
    // whether a refusal still holds.
    std::optional<std::int64_t> RefusedElement() const;
    std::vector<std::int64_t> RefusedElements() const;
    bool DropElement(const BarcodeSettings& current, const BarcodeSettings& fresh,
                     const BarcodeSettings* givingWay = nullptr);
    // What the refusal of such an entry says ends it: Drop Refused Entry, and
    // first the sheet's control that shows the key, in its words, where one does.
    // It is a sentence of its own, after a space: " <Words> ends it, or ...".
    static QString DropHint(const QString& words = {});
    // The message, ended by its full stop where it lacks one, and after it a
    // sentence that starts with its space.
    static QString FollowedBy(QString message, const QString& sentence);
    // The words of the sheet's control that shows a key (SheetKeys), empty for none.
    using SheetWords = std::function<QString(const QString& key)>;
    void SetSheetWords(SheetWords words) { mSheetWords = std::move(words); }
    // The mark of a control's row that shows an entry as written and refused.
    static QString RefusedMark();
    // The refusal a batch of the document is given, nullopt where its rows
    // stand in for every entry refused: a row replaces the value, the add-on
    // and the element strings, never another entry (a colour, a size, a font).
    std::optional<QString> BatchRefusal() const;

    // The refused entries a panel menu shows as written: the menu, the key, the text.
    struct HeldInMenu {
        QString menu;
        QString key;
        QString written;
    };
    std::vector<HeldInMenu> HeldInMenus() const;

    // After the panel was applied to the layer, whose settings are current:
    // the document takes the changes. The first review takes the panel as
    // opened. A field edited by the user (even back to its text) or a menu
    // showing another row or custom text than at the first review writes
    // the keys it declares; a key whose value in the layer changed is
    // written too, except an entry refused as opened: that one changes only
    // where it is shown (a sheet's entry only by a sheet, sheet true, never
    // because the panel's sizes refit it). Keys chosen on a sheet (a row of
    // a control that showed them as written) are written whatever their
    // values. A refusal ends once the tool draws the document, whoever wrote
    // what it refuses; an entry it newly refuses stands as written until it
    // is changed where it is shown.
    void Review(const BarcodeSettings& current, const Values& values, bool sheet = false,
                const QStringList& chosen = {});
    // Whether the next review is the first, which takes the panel as opened.
    bool FirstReview() const { return !mBaseline; }
    // The document as it stands.
    std::shared_ptr<const BarcodeSettings> Document() const { return mDocument; }
    // The layer at the last review whose fields' values stood in it, else at
    // the first review (the panel as opened); null before it.
    std::shared_ptr<BarcodeSettings> ValuedLayer() const
    {
        if (mValued) return std::make_shared<BarcodeSettings>(*mValued);
        return mOpened ? BarcodeSettings::FromString(*mOpened) : nullptr;
    }
    // What closing stores: the document as opened while nothing changed,
    // else the document with the layer's entries of keys it does not hold.
    std::shared_ptr<BarcodeSettings> Stored(const BarcodeSettings& current) const;
    // What closing stores as the editor's defaults: that document, and while
    // its refusal stands, with what a new editor of the kind holds (fresh) of
    // each key the tool refuses in it (none where it holds none), a value's
    // entries together (every key its fields declare), judged again until
    // the tool draws it; every other entry as written, a key the user wrote
    // as written, so that a fresh editor opens a document the tool draws.
    // A refused element gives way to an element of its identifier in
    // givingWay (what a new editor holds with its empty value), fresh where
    // null; a value refused (every element gone) to givingWay's value
    // entries, whatever else is refused beside it.
    std::shared_ptr<BarcodeSettings> Defaults(const BarcodeSettings& current, const BarcodeSettings& fresh,
                                              const BarcodeSettings* givingWay = nullptr) const;

    // Settings of a panel whose typed value the editor refuses, the encoder
    // holding none for it: each field's first key the settings leave empty
    // takes the field's text as typed, so that the refusal is stored, and
    // comes back, as typed; so does an entry the encoder holds in another
    // form of the text (a field showing a part of a key: its part, the entry
    // its text shows whatever the entries' order, else the first no other
    // such field shows), the entries of the field's other keys in its
    // element going with that form. typedEntry gives a field's text
    // as the settings write it (by field name).
    using TypedEntry = std::function<QString(const QString& field, const QString& text)>;
    // fresh: a new editor's settings, whose entries of the field's other
    // keys the settings lack go with the text (a value's entries together).
    // encoder: the panel's, whose FieldShows tells a field's own form of its
    // entry from another form the encoder was handed (padded, cut,
    // completed), which the text replaces; null keeps every value held.
    static void KeepTyped(BarcodeSettings& settings, const Values& values, const std::vector<Field>& fields,
                          const TypedEntry& typedEntry = nullptr, const BarcodeSettings* fresh = nullptr,
                          const BarcodeBase* encoder = nullptr);
    // The render tool's message as the window shows it, beginning as a sentence does.
    static QString AsShown(QString message);

private:
    // The places among the document's elements of those the refusal names.
    std::vector<std::int64_t> ElementPlaces(const DocumentVerdict::Judgement& refusal) const;
    // A key that stands as opened while the document is refused, and where it is shown.
    struct Held {
        QString key;
        QString field;        // the field that shows it; empty for none
        QString text;         // the field's text as it was made to show
        bool ofSheet = false; // set on a sheet, not in the panel
        QString menu;         // the panel menu that sets it, and its custom field
        QString menuField;
    };
    // A control's state at the first review, to know when the user changed it.
    struct Watched {
        QStringList keys;
        QString field; // a field, else a menu and its custom field, else an element list
        QString text;  // a field's text; an element list's elements
        QString menu;
        QString menuField;
        int row = -1;
        QString list;
    };

    // The tool's judgement of the settings, else the panel's own fault.
    struct Verdict {
        QString message;
        QString key;
    };
    std::optional<Verdict> Judged(const std::shared_ptr<BarcodeSettings>& settings) const;
    // Every refusal of the settings, the tool's (in the window's words), else the panel's own.
    std::vector<DocumentVerdict::Judgement> Judgements(const std::shared_ptr<BarcodeSettings>& settings) const;
    // Judges the document again, as the settings write it whole: the
    // refusals, every one the document's, whoever wrote what it names.
    void Judge(const std::shared_ptr<BarcodeSettings>& settings);
    void Judge(std::vector<DocumentVerdict::Judgement> judgements);
    // After the keys were written: where the document is refused for an
    // entry it was not refused for, the fewest keys the layer holds otherwise
    // (none held, kept gives those) whose entries written end that refusal,
    // written; none where no such keys end it. judged: the judgements of
    // the document as left, completed.
    QSet<QString> Follow(const BarcodeSettings& current, const QSet<QString>& keys,
                         const std::function<QSet<QString>(const QSet<QString>&)>& kept,
                         std::vector<DocumentVerdict::Judgement>& judged);
    // The document with the layer's entries of the keys it lacks.
    std::shared_ptr<BarcodeSettings> Completed(const BarcodeSettings& current) const;
    // Writes the layer's entries of the keys (lower case) into the document,
    // a copy of it: a trial's copy of this document leaves this one alone.
    // The kept keys' entries stay as written where a block takes them along.
    void Write(const BarcodeSettings& current, QSet<QString> keys, const QSet<QString>& kept);

    std::shared_ptr<BarcodeSettings> mDocument;
    std::shared_ptr<const BarcodeSettings> mBaseline; // the layer at the last review
    std::shared_ptr<const BarcodeSettings> mValued;   // the last one holding the fields' values
    std::optional<QByteArray> mOpened;                // the layer at the first review
    bool mChanged = false;
    // Keys the first review writes as the panel applies them (a value left empty).
    QStringList mFirstWrites;
    std::vector<Watched> mWatched;
    std::vector<Held> mHeld;
    bool mRefused = false;
    bool mWasRefused = false;
    std::vector<DocumentVerdict::Judgement> mRefusals;
    std::shared_ptr<const BarcodeSettings> mJudgedOn; // the settings mRefusals were judged on
    std::shared_ptr<const BarcodeSettings> mStandIn;
    bool mFromDefaults = false;
    // Keys the user wrote: of a control changed, or chosen on a sheet.
    QSet<QString> mWritten;
    QString mMessage;
    QString mKey; // the entry the refusal names, empty for none
    PanelFault mPanelFault;
    QStringList mPanelKeys;
    SheetWords mSheetWords;
};

} // namespace EditorPanel
