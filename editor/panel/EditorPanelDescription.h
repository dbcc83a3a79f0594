#pragma once
// What a symbology editor's standard panel is made of, as data: the places of
// its controls, its value area, its size groups and their rules, its toolbar
// flags, the preference key of its stored defaults, its catalogue name, its
// suggested file name, the order in which Reset sets its controls and the
// texts a batch row puts in and takes back. StandardEditorWindow builds,
// loads, applies, saves and restores a panel from one of these.

#include "editor/EditorBatch.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BarcodeBase;

namespace EditorPanel {

// Left, top, width and height in points of the content area.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One text field of the value area.
struct ValueField {
    QString name;
    Place place;
    QString hint;
    // A validation mask ("#############"); empty for none.
    QString mask;
    // For a filtering field: the characters it lets through.
    QString charset;
};

struct ValueArea {
    enum class Kinds {
        MaskedField,    // one field with a mask
        FilteringField, // one field that lets a character set through
        SeveralFields,  // several masked fields
        ElementStrings, // the editor's own element-string list, applied at once
        ElementStringText, // the editor's own element-string text area, applied after its check
        FormatMenu,     // the editor's own format menu, which rebuilds its fields
    };
    Kinds kind = Kinds::MaskedField;
    QString caption = QStringLiteral("Content");
    Place captionPlace;
    // The fields in creation order; an editor's own kinds may list none.
    std::vector<ValueField> fields;
    // Typing restarts the value timer; false applies every change at once.
    bool typingTimer = true;
    // Writes the fields' texts (in the order of fields) into the encoder.
    std::function<void(BarcodeBase& encoder, const QStringList& texts)> apply;
    // The texts the fields show for the encoder after a load.
    std::function<QStringList(BarcodeBase& encoder)> load;
};

// A control of the value row that applies at once: a menu whose rows carry
// tags, or a check box.
struct ExtraControl {
    enum class Kinds { Menu, CheckBox };
    Kinds kind = Kinds::Menu;
    QString name;
    Place place;
    QStringList rows;
    QList<QVariant> tags;
    QString caption;
    // The menu's selected tag, or the check box's value as a bool.
    std::function<void(BarcodeBase& encoder, const QVariant& value)> apply;
    std::function<QVariant(BarcodeBase& encoder)> load;
};

// A size section: its caption, its menu, its custom field and its unit label,
// each at a place of its own.
struct SizeGroup {
    QString caption;
    Place captionPlace;
    Place menu;
    Place field;
    Place unit;
    QString fieldMask;
    QString unitText;
};

struct ResolutionGroup : SizeGroup {
    // The rows before "Custom", each beginning with its dpi number.
    QStringList rows;
    // Selected by the layout, and by Reset.
    int layoutRow = 0;
};

struct FactorGroup : SizeGroup {
    // Rows of firstPercent% to lastPercent% in steps of 5, then "Custom".
    int firstPercent = 80;
    int lastPercent = 200;
    // Selected when the menu opens; -1 for the last percentage row.
    int openingRow = 4;
    // The narrowest bar width of the 100% row, in mm.
    double base = 0.33;
    // The bounds the custom caption shows, in mm.
    double captionMinimum = 0.264;
    double captionMaximum = 0.66;
    QString initialFieldText;
};

struct BarHeightGroup : SizeGroup {
    enum class Rules {
        MinimumInX,     // millimetres, at least minimum times the X-dimension
        FixedMinimumMm, // millimetres, at least minimum mm
        CountedInX,     // a height in multiples of the X-dimension
        None,           // no bar-height controls
    };
    Rules rule = Rules::MinimumInX;
    double minimum = 0;
    QStringList rows = {QStringLiteral("Auto"), QStringLiteral("Custom")};
};

// One step of Reset: select a row of a menu, or set a field's text.
struct ResetStep {
    QString control;
    int row = -1;
    QString text;
};

struct Description {
    QString catalogueName;
    QString windowClass;
    // Bit 0 an Advanced sheet, bit 1 the batch generator.
    std::uint64_t toolbarFlags = 0;
    QString preferenceKey;

    int width = 900;
    int height = 500;
    int minimumWidth = 690;
    int minimumHeight = 248;
    Place preview;
    Place separator;

    std::function<std::shared_ptr<BarcodeBase>()> newEncoder;
    ValueArea value;
    std::vector<ExtraControl> extras;
    ResolutionGroup resolution;
    FactorGroup factor;
    BarHeightGroup barHeight;

    // Reset's steps, in order; the panel is applied once after the last.
    std::vector<ResetStep> reset;

    std::function<QString(BarcodeBase& encoder)> suggestedFileName;
    // What a batch row changes: the texts kept before it, the row put in,
    // and the kept texts put back.
    std::function<QStringList(BarcodeBase& encoder)> batchKeep;
    std::function<void(BarcodeBase& encoder, const EditorBatch::Entry& entry)> batchApply;
    std::function<void(BarcodeBase& encoder, const QStringList& kept)> batchRestore;
    bool batchTakesAddOn = false;
    bool batchTakesElementStrings = false;
};

} // namespace EditorPanel
