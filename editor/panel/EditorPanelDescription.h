#pragma once
// What a symbology editor's panel is made of, as data: its value-row
// controls in order (with their apply order, tab order and edge anchors), its
// optional size groups, its Reset steps, its toolbar flags and sheet, the
// preference key of its stored defaults, its file name and its batch texts.
// StandardEditorWindow builds, loads, applies, saves and restores a panel
// from one of these. The functions of a description take the editor's own
// encoder type through Typed<Encoder>, which checks the cast once.

#include "editor/EditorBatch.h"
#include "editor/SheetKeys.h"
#include "platform/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ArtisticLayer;
class BarcodeBase;
class BarcodeSettings;
class GS1ElementString;
class SymbologySettingsWindow;

namespace Platform {
class DesktopControl;
class DesktopWindow;
} // namespace Platform

namespace EditorPanel {

// Left, top, width and height in points of the content area.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The window edges a control keeps its distance to when the window resizes.
struct Anchors {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;
};

using ElementList = std::vector<std::shared_ptr<GS1ElementString>>;

// What the panel's controls hold at the moment, read by name: a value rule
// may read any control of the panel, not only its own.
class Values {
public:
    virtual ~Values() = default;
    // A field's or text area's text.
    virtual QString Text(const QString& control) const = 0;
    // A menu's selected row (-1 for none), that row's tag and its text.
    virtual int Row(const QString& control) const = 0;
    virtual QVariant Tag(const QString& control) const = 0;
    virtual QString RowText(const QString& control) const = 0;
    // A check box's value.
    virtual bool Checked(const QString& control) const = 0;
    // An element-string control's elements (the text area's complete ones).
    virtual ElementList Elements(const QString& control) const = 0;
    // Whether an element-string text area's text is to be read as element strings.
    virtual bool ElementIntent(const QString& control) const = 0;
    // The control of that name, for what the accessors above do not say; null for none.
    virtual Platform::DesktopControl* Widget(const QString& control) const = 0;
};

// One control of the value row.
struct Control {
    enum class Kinds {
        Field,             // a one-line field with a mask or a character set
        Menu,              // a popup menu whose rows carry tags
        CheckBox,          //
        TextArea,          // a multi-line field
        ElementStringList, // the element-string list with New, Edit and Delete
        ElementStringText, // the element-string text area with its input-type menu
        Label,             // a plain label whose text a change hook may set
        Button,            // a push button that asks for a text (a content dialog)
    };
    // openingRow: the menu's last row.
    static constexpr int LastRow = -2;
    // When a change reaches the encoder: after the panel's 50 ms value timer,
    // or at once.
    enum class Timings { Default, Delayed, AtOnce };

    Kinds kind = Kinds::Field;
    QString name;
    Place place;
    Anchors anchors;
    // A bold caption label made just before the control (a menu's, a
    // field's); a check box shows its caption on itself.
    QString caption;
    Place captionPlace;
    QString captionName; // "<name>Caption" when empty
    int captionIndex = -1;
    int captionTabIndex = -1;

    // Fields and text areas.
    QString hint;
    QString mask;    // a validation mask ("#############"); empty for none
    QString charset; // the characters a filtering field lets through; empty for any
    int maxLength = 0;
    bool maskLiteralsShown = false; // the mask's literals stand in the field as it fills
    // A filtering field's text that begins with this loses it before it is filtered.
    QString droppedPrefix;
    // Where the encoder keeps fewer characters than the field shows: the words
    // refusing a text that holds one it would lose (the field refuses such a
    // typed key, paste or drop with them); none for a field that keeps all.
    // The rule sees the panel's other controls as they stand.
    std::function<std::optional<QString>(const QString& text, const Values& values)> keptCharacters;
    // A field's refused text as the settings write it, where that is not the
    // text alone (a digit another control shows before it); none: the text.
    std::function<QString(const QString& text, const Values& values)> typedEntry;
    // Menus: rows (a separator is "-"), their tags (none: a row is loaded by
    // its text), the row selected when the menu is made (-1 for none,
    // LastRow), and the row a load selects when no row matches (-1 to leave it).
    QStringList rows;
    QList<QVariant> tags;
    int openingRow = 0;
    int fallbackRow = -1;

    // The settings entries the control shows and writes, by key. A menu that
    // declares them shows a document's entries as written: the row whose
    // value they are, else a row of the document's own (writtenRow's text),
    // which stands for the entries as written until a row is chosen. A
    // field, check box or list declares what it shows and writes, no more; a
    // field shows the entry of its first key. An element-string text area's
    // keys are those of its input-type menu.
    QStringList keys;
    // An element-string text area's text: the entries it shows and writes
    // (a plain value, the element strings), which no row of its input-type
    // menu stands for.
    QStringList textKeys;
    // A one-key menu's rows' values as the document writes them, row by row
    // ("" for a separator or a row that writes none); none: the menu is
    // loaded through load.
    QStringList rowValues;
    // The text of the document's own row for the written values of keys (one
    // each, empty for one not written); none: the values, or "key: value"
    // for several keys, joined by ", ".
    std::function<QString(const QStringList& written)> writtenRow;
    // A menu loaded through load whose load names no row though the encoder
    // holds its entries as written (a set of elements none of its rows
    // makes): the text of the document's own row, from the encoder as
    // loaded; none, or empty, for writtenRow's. That row stays in the menu
    // while the document is open; while it is chosen the menu applies
    // nothing, so the editor puts back what it held when it is chosen again.
    std::function<QString(BarcodeBase& encoder)> loadedRow;

    // Fields and text areas are delayed, menus, check boxes and the
    // element-string controls apply at once.
    Timings timing = Timings::Default;
    // Controls apply in increasing order, ties in list order; the tab order
    // is the list order unless a control gives its own index.
    int applyOrder = 0;
    int tabIndex = -1;
    // A failure of this control's apply is dropped; the others still apply.
    bool dropFailures = false;

    // Writes this control (reading any other it needs) into the encoder.
    std::function<void(BarcodeBase& encoder, const Values& values)> apply;
    // What the control shows for the encoder after a load: a QString for
    // fields and text areas, a tag for menus, a bool for check boxes, an
    // ElementList for the element-string controls. Invalid leaves it as it is.
    std::function<QVariant(BarcodeBase& encoder)> load;
    // Runs on every change, also while the panel loads (a label's text, a
    // button shown or hidden).
    std::function<void(const Values& values)> changed;
    // A button's press: the text it answers goes into the control named
    // target (nothing for an empty answer).
    std::function<QString(Platform::DesktopWindow& parent, const Values& values)> pressed;
    QString target;
};

// The value row's controls as their tables give them; the rest of a control
// (apply, load, caption, order) is set on what these return.
inline Control FieldControl(const QString& name, const Place& place, const QString& hint, const QString& mask = {})
{
    Control c;
    c.name = name;
    c.place = place;
    c.hint = hint;
    c.mask = mask;
    return c;
}
// A field of digits only, at most length of them: typed non-digits are
// refused, and pasted or dropped text keeps its digits.
inline Control DigitFieldControl(const QString& name, const Place& place, const QString& hint, int length)
{
    Control c = FieldControl(name, place, hint);
    c.charset = QStringLiteral("0123456789");
    c.maxLength = length;
    return c;
}
inline Control MenuControl(const QString& name, const Place& place, const QStringList& rows,
                           const QList<QVariant>& tags = {}, int openingRow = 0)
{
    Control c;
    c.kind = Control::Kinds::Menu;
    c.name = name;
    c.place = place;
    c.rows = rows;
    c.tags = tags;
    c.openingRow = openingRow;
    return c;
}
inline Control CheckBoxControl(const QString& name, const Place& place, const QString& caption)
{
    Control c;
    c.kind = Control::Kinds::CheckBox;
    c.name = name;
    c.place = place;
    c.caption = caption;
    return c;
}
inline Control ElementStringListControl(const QString& name, const Place& place)
{
    Control c;
    c.kind = Control::Kinds::ElementStringList;
    c.name = name;
    c.place = place;
    return c;
}
inline Control TextAreaControl(const QString& name, const Place& place, const QString& hint = {})
{
    Control c;
    c.kind = Control::Kinds::TextArea;
    c.name = name;
    c.place = place;
    c.hint = hint;
    return c;
}

// The labels and places of a size section: caption, menu, custom field, unit.
struct SizeGroup {
    bool present = true;
    QString caption;
    Place captionPlace;
    // The caption label's name and index in its set.
    QString captionName = QStringLiteral("LabelTxt");
    int captionIndex = -1;
    Anchors anchors;
    // The tab index of the group's first control (the rest follow); -1 in turn.
    int tabIndex = -1;
    Place menu;
    Place field;
    Place unit;
    QString fieldMask;
    QString unitText;
    // The settings entries the group's menu and field show and write.
    QStringList keys;
};

struct ResolutionGroup : SizeGroup {
    ResolutionGroup() { keys = {QStringLiteral("Output DPI")}; }
    // The rows before "Custom" (or all the rows), each beginning with its dpi number.
    QStringList rows;
    bool custom = true;
    // Selected when the window is made, and by Reset.
    int layoutRow = 0;
    // Selected by a load that matches no row; -1 chooses "Custom" for a
    // positive resolution and otherwise leaves the menu.
    int fallbackRow = -1;
};

struct FactorGroup : SizeGroup {
    FactorGroup() { keys = {QStringLiteral("X-Dimension")}; }
    enum class Kinds {
        Percent,    // firstPercent% to lastPercent% in steps of 5 over base, then "Custom"
        ModuleSize, // "1" to "9": n times base, no custom row
    };
    Kinds kind = Kinds::Percent;
    QString menuCaption = QStringLiteral("Factor");
    int firstPercent = 80;
    int lastPercent = 200;
    // Selected when the menu opens; -1 for the last percentage row.
    int openingRow = 4;
    // The narrowest bar width of the 100% row (or of module size 1), in mm.
    double base = 0.33;
    // The bounds the custom caption shows, in mm.
    double captionMinimum = 0.264;
    double captionMaximum = 0.66;
    QString initialFieldText;
    // A module-size row's width in mm when it is not n times base.
    std::function<double(int n)> moduleWidth;
};

struct BarHeightGroup : SizeGroup {
    // Counted in X, the group shows "Symbol Height".
    BarHeightGroup() { keys = {QStringLiteral("Bar Height")}; }
    enum class Rules {
        Millimetres, // "Auto" (0) or a custom height in mm that the encoder may refuse
        CountedInX,  // "Auto", countedFirst X to countedLast X, "Custom": multiples of X
    };
    Rules rule = Rules::Millimetres;
    // Millimetres: the menu's rows.
    QStringList rows = {QStringLiteral("Auto"), QStringLiteral("Custom")};
    // Counted in X: the rows, the count written to the encoder (0 for
    // "Auto") and read back; a count of autoCount loads as "Auto".
    int countedFirst = 33;
    int countedLast = 99;
    double autoCount = 0;
    std::function<void(BarcodeBase& encoder, double count)> countedApply;
    std::function<double(BarcodeBase& encoder)> countedLoad;
};

// One step of Reset, on the control of that name: a menu's row (or the row
// of a tag), a field's or text area's text, an element-string text area's
// input type (a row) or text, a check box's value, or the element-string list
// emptied. A step whose control does not exist, or does
// not take what the step gives, throws.
struct ResetStep {
    QString control;
    int row = -1;
    QVariant tag;
    QString text;
    bool checked = false;
    // A menu's row counted from its last (0 the last row); -1 for none.
    int fromLast = -1;

    static ResetStep Row(const QString& control, int row) { return {control, row, {}, {}, false, -1}; }
    static ResetStep FromLast(const QString& control, int back) { return {control, -1, {}, {}, false, back}; }
    static ResetStep WithTag(const QString& control, const QVariant& tag) { return {control, -1, tag, {}, false, -1}; }
    static ResetStep Text(const QString& control, const QString& text = {})
    {
        return {control, -1, {}, text, false, -1};
    }
    static ResetStep Check(const QString& control, bool value) { return {control, -1, {}, {}, value, -1}; }
};

struct Description {
    QString catalogueName;
    // The window's title; the catalogue name when empty.
    QString title;
    QString windowClass;
    // Bit 0 an Advanced sheet, bit 1 the batch generator.
    std::uint64_t toolbarFlags = 0;
    QString preferenceKey;
    // The whole window is redrawn, at the next paint, when it becomes or stops
    // being the active window.
    bool redrawOnActivation = false;

    int width = 900;
    int height = 500;
    int minimumWidth = 690;
    int minimumHeight = 248;
    Place preview;
    int previewTab = 31;
    // The tab index of the first control numbered in turn.
    int firstTab = 13;
    Place separator;
    Anchors separatorAnchors;
    // Its own index, out of turn; the controls after it are numbered on from
    // the higher of it and the count. -1 in turn.
    int separatorTab = -1;

    std::function<std::shared_ptr<BarcodeBase>()> newEncoder;
    // The bold caption over the value row ("Content"); empty for none.
    QString valueCaption = QStringLiteral("Content");
    // The caption label's name: element 0 of "LabelTxt" when empty.
    QString valueCaptionName;
    Place valueCaptionPlace;
    int valueCaptionTab = -1;
    std::vector<Control> controls;
    ResolutionGroup resolution;
    FactorGroup factor;
    BarHeightGroup barHeight;

    // Reset's steps, in order; the panel is applied once after the last.
    std::vector<ResetStep> reset;

    // The Advanced sheet on the editor's layer; none without one.
    std::function<SymbologySettingsWindow*(std::shared_ptr<ArtisticLayer> layer)> sheet;
    // What its controls declare on a layer (SheetKeys), given without
    // building it.
    std::function<std::vector<SheetKeys::Declared>(const ArtisticLayer& layer)> sheetDeclared;
    // The controls of the editor's own value area (CreateOwnValueArea), by
    // name, and the keys each shows and writes; the area loads and applies
    // them itself, so the declaration changes nothing of how they do.
    struct OwnControl {
        QString control;
        QStringList keys;
        // A field that shows its first key's entry in a form of its own (a
        // price for an add-on's digits): shows the entry as written, the
        // controls beside it too, as loading the document shows it; none:
        // the entry is the field's text.
        std::function<void(const QString& written, const Values& values)> showWritten = {};
    };
    std::vector<OwnControl> ownValueArea;
    // The entries the editor writes itself and no control shows, which say
    // whose document it is (its symbology, a UPC-A's BIPAD or NDC mark, a
    // GS1-128's SSCC-18 mark), each with the value this editor's documents
    // hold; an entry the encoder writes only when it is on ("Yes") is
    // written "No" here where the editor leaves it off.
    struct EditorEntry {
        QString key;
        QString value;
    };
    std::vector<EditorEntry> editorEntries;
    // Writes on a new encoder what the editor's value writes while its field
    // is empty, where that is an element the encoder holds none of (an
    // SSCC-18's (00)); null for none. Closing gives a refused element of its
    // identifier way to it.
    std::function<void(BarcodeBase& encoder)> emptyValue;
    // The text the preview shows instead of the symbol, and that refuses
    // every output, while the encoder cannot draw; empty when it can.
    std::function<QString(BarcodeBase& encoder, const Values& values)> errorText;
    // The control that has the focus, with its text selected, when the window opens.
    QString openingFocus;
    // Entries of the stored defaults beside the encoder's settings: added to
    // what is stored, and read back when the defaults are loaded.
    std::function<void(BarcodeSettings& settings, const Values& values)> storeExtras;
    std::function<void(const BarcodeSettings& settings, const Values& values)> loadExtras;
    // The keys of those entries that are the editor's alone (no encoder reads
    // them: a menu's choice the tool does not read, a typed text kept beside
    // its value): read back from the stored defaults alone, never from a
    // document, and no entry of any document the editor opens, writes or
    // stores otherwise than through storeExtras.
    QStringList editorKeys;
    // After the controls are loaded: the value as the settings write it, put
    // back where the encoder took it only corrected (WholeValue::ShowWritten).
    std::function<void(const BarcodeSettings& settings, const Values& values)> loadWritten;
    // A document's entry the panel cannot hold as written though the render
    // tool draws it (a check digit the panel would derive again): the
    // refusal the preview gives and the key of the entry it names; nullopt
    // where the panel holds the document. The document then opens refused
    // as written (EditorDocument).
    std::function<std::optional<std::pair<QString, QString>>(const BarcodeSettings& document)> writtenFault;
    // The settings the layer and its encoder read in place of those loaded,
    // when the encoder would refuse some of them that the panel still shows
    // (element strings beyond the symbol's capacity); none: those loaded.
    std::function<std::shared_ptr<BarcodeSettings>(const std::shared_ptr<BarcodeSettings>& settings)> encoderSettings;
    // The content kind the catalogue presets (a QR Code's URL, say), after loading.
    std::function<void(BarcodeBase& encoder, std::int64_t kind)> contentKind;

    std::function<QString(BarcodeBase& encoder)> suggestedFileName;
    // The rules a batch row must meet that ask nothing of the encoder,
    // raising Platform::InvalidArgumentException with the reason for a row
    // they refuse: asked of every row at Generate, and first by the editor
    // window's batchApply, which it makes of the two. None leaves every rule
    // to batchApply, which Generate then asks of each row on the encoder, its
    // texts put back after it.
    std::function<void(const EditorBatch::Entry& entry, const Values& values)> batchRefuse;
    // What a batch row changes: the texts kept before it, the row put in,
    // and the kept texts put back.
    std::function<QStringList(BarcodeBase& encoder)> batchKeep;
    std::function<void(BarcodeBase& encoder, const EditorBatch::Entry& entry, const Values& values)> batchApply;
    std::function<void(BarcodeBase& encoder, const QStringList& kept)> batchRestore;
    bool batchTakesAddOn = false;
    bool batchTakesElementStrings = false;
    // A row's value with the check character its symbol gives, for the value
    // list's Add GS1 Check Digits (EditorBatch::CheckDigitRule); none where
    // it is the GS1 modulo-10 digit appended.
    std::function<std::optional<QString>(const QString& row, const Values& values)> batchCheckDigit;
    // How the batch window's add-on column is read, shown in its description; empty for none.
    QString batchAddOnNote;

    // The control of that name, or null.
    Control* Find(const QString& name)
    {
        for (Control& control : controls) {
            if (control.name == name) return &control;
        }
        return nullptr;
    }
    const Control* Find(const QString& name) const { return const_cast<Description*>(this)->Find(name); }
    // Every key a control of the panel declares.
    QStringList PanelKeys() const;
};

// The size-factor rows of the editor families: EAN/UPC and the books 80% to
// 200% over 0.33 mm, the linear symbols 100% to 400% over 0.254 mm, Codabar
// 80% to 400% over 0.254 mm, ITF-14 25% to 100% over 1.016 mm.
enum class FactorFamily { EANUPC, Linear, Codabar, ITF14 };

// The standard left column's three size groups: the resolution menu "300
// dpi", "600 dpi", "1200 dpi" and "Custom", the factor rows of the family and
// the bar height "Auto" or "Custom" in mm, placed from top (the resolution
// caption's top: 82 under a one-line value row) down, with their captions
// width wide.
void StandardSizes(Description& d, FactorFamily family, int top = 82, int width = 212);

// Places a factor or bar-height group as the standard sizes do: its caption
// captionWidth wide at top, the menu, field and unit in a row under it.
void PlaceSizeRow(SizeGroup& group, int top, int captionWidth);

// The two-dimensional symbols' size groups: the same resolution menu and the
// module size "1" to "9" times 0.254 mm ("3" when the menu opens), without a
// bar height, placed from top (the resolution caption's) down, their
// captions the "LabelTxt" elements 2 and 3 with the tab indexes given.
void ModuleSizes(Description& d, int top, int resolutionTab, int factorTab);

// The encoder of a description's function as the editor's own type; a
// mismatch is an IllegalCastException.
template <class Encoder>
Encoder& EncoderAs(BarcodeBase& encoder)
{
    auto* typed = dynamic_cast<Encoder*>(&encoder);
    if (!typed) {
        throw Platform::IllegalCastException(QStringLiteral("The editor's encoder is of another kind."));
    }
    return *typed;
}

// A description's function written on the editor's own encoder type:
// Typed<ZephralEAN13>([](ZephralEAN13& ean, const QStringList& kept) { ... }).
template <class Encoder, class Function>
auto Typed(Function function)
{
    return [function = std::move(function)](BarcodeBase& encoder, auto&&... arguments) {
        return function(EncoderAs<Encoder>(encoder), std::forward<decltype(arguments)>(arguments)...);
    };
}

// A description whose encoder is a new Encoder.
template <class Encoder>
Description DescriptionOf()
{
    Description d;
    d.newEncoder = [] { return std::make_shared<Encoder>(); };
    return d;
}

// The same with the editor's names: its catalogue entry, its window class,
// its toolbar's flags and the key its settings are kept under.
template <class Encoder>
Description DescriptionOf(const QString& catalogueName, const QString& windowClass, std::uint64_t toolbarFlags,
                          const QString& preferenceKey)
{
    Description d = DescriptionOf<Encoder>();
    d.catalogueName = catalogueName;
    d.windowClass = windowClass;
    d.toolbarFlags = toolbarFlags;
    d.preferenceKey = preferenceKey;
    return d;
}

} // namespace EditorPanel

Q_DECLARE_METATYPE(EditorPanel::ElementList)
