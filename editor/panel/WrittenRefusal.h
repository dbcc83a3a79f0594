#pragma once
// A loaded document that the render tool refuses (DocumentVerdict): the
// editor shows it as written and refuses it in the tool's words until what
// it shows of it is changed. Its value and add-on stand in their fields as
// written, never emptied, cut or corrected; the preview, Save and Copy give
// the refusal; closing the editor stores the document as shown, so the next
// start shows it again.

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

class WrittenRefusal {
public:
    // The refusal of the document, nullopt when the tool draws it. The
    // document takes the encoder's symbology when it names none. The fields
    // of the written value and add-on are made to show them. The entries
    // the layer could not take (dropped, by key) and the entry the refusal
    // names are held as written until they are changed where they are set
    // (their sheet) or the panel is reset.
    // The panel's own fault (the description's writtenFault) refuses a
    // document the tool draws.
    // A menu of the panel (a size menu, a described menu) holds as written
    // the entries of its keys, shown in its custom field where it has one,
    // else in a row of the document's: choosing another of its rows, or
    // changing its field, gives them up.
    using PanelFault = std::function<std::optional<std::pair<QString, QString>>(const BarcodeSettings& document)>;
    struct PanelMenu {
        QString menu;
        QString field; // the custom field beside it; empty for none
        QStringList keys;
    };
    static std::optional<WrittenRefusal> Of(const std::shared_ptr<BarcodeSettings>& document, BarcodeBase& encoder,
                                            const Values& values, const QStringList& dropped = {},
                                            PanelFault panelFault = nullptr, const std::vector<PanelMenu>& menus = {});

    // The entries held as written in a panel menu: the menu and the written text.
    struct HeldInMenu {
        QString menu;
        QString key;
        QString written;
    };
    std::vector<HeldInMenu> HeldInMenus() const;

    // The refusal as the preview shows it; for an entry Drop removes, saying so.
    QString Message() const;
    // The entry the refusal names where no control of the panel shows it (an
    // entry of a sheet, or of none): Drop Refused Entry removes it from the
    // document; nullopt for a value's entry or one a panel control shows.
    std::optional<QString> Droppable() const;
    // Removes that entry from the document, every other entry left as it
    // stands, the encoder holding what it reads without it (the layer's
    // settings, current): whether a refusal still holds, of another entry.
    bool Drop(const BarcodeSettings& current);
    // What the refusal of such an entry says ends it: Drop Refused Entry, and
    // first the sheet's control that shows the key, where one does.
    static QString DropHint(const QString& key = {});
    // The mark of a control's row that shows an entry as written and refused.
    static QString RefusedMark();
    // The refusal a batch of the document is given, nullopt where its rows
    // stand in for what is refused: a row replaces the value, the add-on and
    // the element strings, never another entry (a colour, a size, a font).
    std::optional<QString> BatchRefusal() const;

    // After the panel was applied to the layer, whose settings are current:
    // whether the refusal still holds. The first review takes the panel as
    // loaded. A field changed from what it showed (or edited by the user,
    // even back to it), or an entry of no field whose value in the layer
    // changed from what it loaded, gives up its written entry; with some left, the document is judged again with them
    // in place of the panel's; without, the refusal ends (one naming no
    // entry held here at the first change of the panel).
    // An entry of a sheet (a colour, a font, a text setting, an adjustment)
    // gives up its written entry only after a sheet (sheet true), never
    // because the panel's sizes refit it. An entry of a panel menu gives it
    // up once the menu shows another row or its field another text than at
    // the first review.
    // Entries chosen on a sheet (a row of a control that showed them as
    // written) give them up whatever their values.
    bool Review(const BarcodeSettings& current, const Values& values, bool sheet = false,
                const QStringList& chosen = {});
    // The document as written.
    std::shared_ptr<const BarcodeSettings> Document() const { return mDocument; }

    // What closing the editor stores: the document while the panel is as
    // loaded, else the current settings with the written entries still shown
    // in place of the panel's.
    std::shared_ptr<BarcodeSettings> Stored(const BarcodeSettings& current) const;

    // Settings of a panel whose typed value the editor refuses, the encoder
    // holding none for it: each entry a field of its own shows (the value,
    // the add-on) that the encoder left empty takes the field's text as
    // typed, so that the refusal is stored, and comes back, as typed.
    // typedEntry gives a field's text as the settings write it (by field name).
    using TypedEntry = std::function<QString(const QString& field, const QString& text)>;
    static void KeepTyped(BarcodeSettings& settings, const Values& values, const TypedEntry& typedEntry = nullptr);
    // The render tool's message as the window shows it, beginning as a sentence does.
    static QString AsShown(QString message);

private:
    struct Shown {
        QString key;
        QString field; // empty for an entry of no field of its own
        QString written;
        QString text;         // the field's text as it was made to show
        QString loaded;       // an entry of no field: the layer's value at the first review
        bool ofSheet = false; // set on a sheet, not in the panel
        QString menu;         // the panel menu that sets it, and its custom field
        QString menuField;
        int loadedRow = -1; // the menu's row and field text at the first review
        QString loadedText;
    };

    std::shared_ptr<BarcodeSettings> WithWritten(const BarcodeSettings& current) const;
    // The tool's judgement of the settings, else the panel's own fault.
    struct Verdict {
        QString message;
        QString key;
    };
    std::optional<Verdict> Judged(const std::shared_ptr<BarcodeSettings>& settings) const;

    QString mMessage;
    QString mKey; // the entry the refusal names, empty for none
    std::shared_ptr<BarcodeSettings> mDocument;
    QString mSelectorKey, mSelector;
    std::vector<Shown> mShown;
    std::optional<QByteArray> mLoaded; // the layer's settings at the first review
    PanelFault mPanelFault;
};

} // namespace EditorPanel
