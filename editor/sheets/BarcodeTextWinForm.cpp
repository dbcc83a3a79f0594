/*
 * Builds the controls of the text sheet in code and gives access to them by name. CreateControls
 * sizes the frame, has two methods place the controls at fixed coordinates and connect their
 * signals to the sheet's handlers, and then declares which keys the value controls stand for.
 * Local helpers give controls of one kind a common look, and starting values are set before a
 * control's signal is connected, so setting them calls no handler. The accessors at the end hold
 * no pointers: they search by the name given at creation, so the names in the creation code, the
 * declarations and the accessors have to agree.
 */
#include "editor/sheets/BarcodeTextWin.h"

#include "controls/DesktopIconLabel.h"
#include "editor/SheetKeys.h"
#include "editor/color/ZephralColorPicker.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "editor/sheets/SheetControls.h"
#include "engine/ArtisticTextObject.h"
#include "platform/Timer.h"
#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopCheckBox.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopSeparator.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/DesktopUpDownArrows.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>

#include <algorithm>

using namespace Platform;
using namespace SheetControls;

namespace {

// The "Placement" column is at least 90 points wide and wide enough for its
// heading and its widest name ("Bottom Center") whole in the list's font,
// with the cell's text margin on both sides.
int PlacementColumnWidth(const DesktopListBox& list)
{
    // The width is measured in the font the list has at this moment, so the list's font has to be
    // set before this function is called. A later font change would not widen the column.
    const QFontMetrics metrics(list.font());
    int widest = metrics.horizontalAdvance(QStringLiteral("Placement"));
    // Tries the 12 pairs of side 1 to 4 and justification 1 to 3 through PlacementText, the same
    // function that words the column, so a changed word is measured without an edit here. Both
    // values count from 1, and a value outside its range would leave its word out and measure too
    // short.
    for (std::int64_t side = 1; side <= 4; ++side) {
        for (std::int64_t justification = 1; justification <= 3; ++justification) {
            widest = std::max(widest, metrics.horizontalAdvance(BarcodeTextWin::PlacementText(side, justification)));
        }
    }
    // Qt's item views inset cell text by the focus frame margin plus one pixel. Asking the list's
    // own style keeps the sum right when the style changes.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    // The margin counts twice, for left and right, and 4 more are spare. With a margin of 3, a
    // widest text of 100 gives 100 + 6 + 4 = 110, while one of 70 gives 80 and is raised to 90.
    return std::max(90, widest + 2 * margin + 4);
}

// Makes a bold check box that starts unticked. The caller connects ValueChanged only afterwards,
// so this first SetValue does not reach the sheet's handler and is not taken for a choice by the
// user.
DesktopCheckBox* CheckBox(const char* name, const QString& caption, const char* font, int left, int top, int width,
                          int height, int tab)
{
    auto* box = Placed(new DesktopCheckBox, name, left, top, width, height, tab);
    box->SetCaption(caption);
    box->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::WindowText));
    box->SetFontName(QString::fromLatin1(font));
    box->SetBold(true);
    box->SetValue(false);
    return box;
}

// Makes a push button with a fixed height of 20. The button is enabled unless the caller turns it
// off, which the callers do for buttons that need a selection first.
DesktopButton* Button(const char* name, const QString& caption, const char* font, bool bold, int left, int top,
                      int width, int tab)
{
    auto* button = Placed(new DesktopButton, name, left, top, width, 20, tab);
    button->SetCaption(caption);
    button->SetFontName(QString::fromLatin1(font));
    button->SetBold(bold);
    return button;
}

// Makes a pop-up menu with its first row selected. The rows go in before the selection because
// index 0 needs a row to refer to, so the list passed in should not be empty. Callers connect
// SelectionChanged after this returns, which keeps the preselection from running a handler.
DesktopPopupMenu* Menu(const char* name, const QStringList& rows, int left, int top, int width, int tab)
{
    auto* menu = Placed(new DesktopPopupMenu, name, left, top, width, 20, tab);
    menu->SetFontName(QStringLiteral("System"));
    menu->AddRows(rows);
    menu->SetSelectedRowIndex(0);
    return menu;
}

// A member of the custom-text caption array.
DesktopLabel* CustomCaption(std::int64_t index, const QString& text, int left, int top, int width, int tab)
{
    DesktopLabel* label = Caption("CustomLabel", text, left, top, width, 16, tab);
    // The captions share the name CustomLabel and differ only in this index, which is what
    // CustomLabel(index) searches for. Indices 0 to 5 are used in CreateControls0 and 6 in
    // CreateControls1, so a new caption needs a number of its own.
    label->SetIndex(index);
    // The caption is greyed from the start like the control it describes, because no custom line
    // is selected yet.
    label->SetEnabled(false);
    return label;
}

// The caption serves both font buttons and also the words declared for CustomFontBtn, so the
// declared wording follows the button when the caption changes.
const QString kSelectFont = QStringLiteral("Select Font\u2026");
const QString kSheet = QStringLiteral("Text");
const QString kCustomSection = QStringLiteral("Custom Additional Text");

} // namespace

// Runs the steps in a fixed order: the frame, the two groups of controls, then the declarations.
// Declare comes last because the declarations name controls from both groups;
// AutomaticPostScriptKerningBox, for example, exists only after CreateControls1.
void BarcodeTextWin::CreateControls()
{
    // The coordinates below are absolute and fitted to this size. The left column runs from 20 to
    // 397 and the preview takes the rest, so a new width or height means moving controls by hand.
    ApplySheetFrame(this, QStringLiteral("Text Options"), 818, 648);
    CreateControls0();
    CreateControls1();
    SheetKeys::Declare(*this, Declarations());
}

// Creates most of the controls, including those that edit one custom line. The last number given
// to the placing helpers is the tab position, which is independent of creation order: the colour
// swatch is created first but has tab 32, right after the position row's 29 to 31.
void BarcodeTextWin::CreateControls0()
{
    // The swatch stays off until a line is selected: a colour picked with no
    // line would be lost.
    auto* color = Placed(new ZephralColorPicker, "CustomColor", 299, 552, 84, 28, 32);
    color->SetEnabled(false);
    AddControl(color);
    connect(color, &ZephralColorPicker::ColorChanged, this, &BarcodeTextWin::CustomColor_ColorChanged);

    auto* show = CheckBox("ShowHumanReadableTextBox", QStringLiteral("Show Human Readable Text"), "SmallSystem", 52, 60,
                          190, 20, 2);
    AddControl(show);
    connect(show, &DesktopCheckBox::ValueChanged, this, &BarcodeTextWin::ShowHumanReadableTextBox_ValueChanged);

    AddControl(Caption("StaticText17", QStringLiteral("Human Readable Font"), 52, 92, 150, 16, 3));

    // Only the three built-in choices exist at this point. The "Custom…" row that the header
    // speaks of is not among them, so code running right after creation must not count on finding
    // it.
    auto* fontMenu =
        Menu("HumanReadableFontMenu", {QStringLiteral("Automatic"), QStringLiteral("OCR-B"), QStringLiteral("OCR-A")},
             52, 111, 170, 4);
    AddControl(fontMenu);
    connect(fontMenu, &DesktopPopupMenu::Opening, this, &BarcodeTextWin::HumanReadableFontMenu_Opening);
    connect(fontMenu, &DesktopPopupMenu::SelectionChanged, this,
            &BarcodeTextWin::HumanReadableFontMenu_SelectionChanged);

    auto* fontButton = Button("FontBtn", kSelectFont, "System", false, 234, 111, 115, 5);
    // The menu starts on Automatic, a built-in font, so there is no font to pick yet.
    fontButton->SetEnabled(false);
    AddControl(fontButton);
    connect(fontButton, &DesktopButton::Pressed, this, &BarcodeTextWin::FontBtn_Pressed);

    AddControl(Placed(new DesktopSeparator, "Separator1", 20, 274, 377, 4, 9));

    auto* list = Placed(new DesktopListBox, "CustomList", 52, 330, 283, 89, 11);
    list->SetFontName(QStringLiteral("System"));
    // The columns have to exist before the header is set up, since Qt addresses header sections by
    // index and sections 0 and 1 must be valid.
    list->SetColumnCount(2);
    list->SetHasHeader(true);
    list->SetHeaderAt(0, QStringLiteral("Placement"));
    list->SetHeaderAt(1, QStringLiteral("Text"));
    // Fixed mode stops the user from dragging the column narrower than its widest text;
    // resizeSection still works from code. The last section then stretches over what remains, so
    // with a placement column of 90 the text column gets about 193 of the 283, less the frame and
    // a scroll bar.
    list->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list->header()->resizeSection(0, PlacementColumnWidth(*list));
    list->header()->setStretchLastSection(true);
    list->header()->setSectionsMovable(false);
    list->SetDefaultRowHeight(18);
    list->SetHasBorder(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The controls below the list show the values of one text object, so at most one row may be
    // selected.
    list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
    AddControl(list);
    connect(list, &DesktopListBox::SelectionChanged, this, &BarcodeTextWin::CustomList_SelectionChanged);

    auto* newButton = Button("CustomNewBtn", QStringLiteral("New"), "SmallSystem", true, 347, 330, 50, 12);
    AddControl(newButton);
    connect(newButton, &DesktopButton::Pressed, this, &BarcodeTextWin::CustomNewBtn_Pressed);
    auto* deleteButton = Button("CustomDeleteBtn", QStringLiteral("Delete"), "SmallSystem", true, 347, 362, 50, 13);
    // Delete needs a selected line and starts disabled, while New stays enabled because it is the
    // way to get the first line.
    deleteButton->SetEnabled(false);
    AddControl(deleteButton);
    connect(deleteButton, &DesktopButton::Pressed, this, &BarcodeTextWin::CustomDeleteBtn_Pressed);

    AddControl(CustomCaption(0, QStringLiteral("Text"), 52, 431, 100, 14));
    auto* text = Placed(new DesktopTextField, "CustomTextField", 52, 449, 218, 22, 16);
    text->SetFontName(QStringLiteral("System"));
    text->SetBackgroundColor(ColorGroup::LightOr(QColor(Qt::white), QPalette::Base));
    text->SetTextColor(ColorGroup::LightOr(QColor(Qt::black), QPalette::Text));
    text->SetHasBorder(true);
    text->SetEnabled(false);
    // The field takes only what a text object keeps.
    text->SetKeptCharacters([](const QString& typed) { return ArtisticTextObject::TextFault(typed); });
    AddControl(text);
    // The two signals serve different moments: TextChanged follows the typing, and FocusLost
    // covers leaving the field while a typed text is still waiting for the delay timer.
    connect(text, &DesktopTextField::FocusLost, this, &BarcodeTextWin::CustomTextField_FocusLost);
    connect(text, &DesktopTextField::TextChanged, this, &BarcodeTextWin::CustomTextField_TextChanged);

    AddControl(CustomCaption(1, QStringLiteral("Font"), 282, 431, 100, 15));
    auto* customFont = Button("CustomFontBtn", kSelectFont, "System", false, 282, 449, 115, 17);
    customFont->SetEnabled(false);
    AddControl(customFont);
    connect(customFont, &DesktopButton::Pressed, this, &BarcodeTextWin::CustomFontBtn_Pressed);

    AddControl(CustomCaption(2, QStringLiteral("Side"), 52, 483, 100, 18));
    // Menu rows are selected from index 0, whereas side values run from 1 to 4 as in
    // PlacementColumnWidth, so a row index is not itself a side value. The same holds for the
    // justification menu, with values 1 to 3.
    auto* side =
        Menu("CustomSideMenu",
             {QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Right")}, 52,
             502, 105, 20);
    side->SetEnabled(false);
    AddControl(side);
    connect(side, &DesktopPopupMenu::SelectionChanged, this, &BarcodeTextWin::CustomSideMenu_SelectionChanged);

    AddControl(CustomCaption(3, QStringLiteral("Justification"), 169, 483, 100, 19));
    auto* justification =
        Menu("CustomJustificationMenu", {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")},
             169, 502, 115, 21);
    justification->SetEnabled(false);
    AddControl(justification);
    connect(justification, &DesktopPopupMenu::SelectionChanged, this,
            &BarcodeTextWin::CustomJustificationMenu_SelectionChanged);

    auto* flip = CheckBox("CustomFlipBox", QStringLiteral("Flip"), "System", 299, 502, 50, 20, 22);
    flip->SetEnabled(false);
    AddControl(flip);
    connect(flip, &DesktopCheckBox::ValueChanged, this, &BarcodeTextWin::CustomFlipBox_ValueChanged);

    // The offset and the position adjustment: a number in mm with its arrows,
    // disabled until a custom text is chosen.
    struct NudgeRow {
        // The rows below fill this struct by position, so the order of the members and of the
        // values in each row must change together. The three member pointers let one loop connect
        // different handlers for each row.
        std::int64_t captionIndex;
        const char* caption;
        int captionWidth;
        int captionTab;
        const char* field;
        const char* key;
        const char* mask;
        int left;
        int fieldWidth;
        int fieldTab;
        const char* arrows;
        const char* unit;
        void (BarcodeTextWin::*changed)();
        void (BarcodeTextWin::*up)();
        void (BarcodeTextWin::*down)();
    };
    // The rows live only as long as the loop. That is enough, because the texts are copied into
    // QStrings and connect copies the handler pointers, so nothing refers to a row afterwards.
    for (const NudgeRow& row : {
             NudgeRow{4, "Offset", 85, 23, "OffsetField", "Text Object Offset", "99.999", 52, 55, 26, "OffsetArrows",
                      "OffsetUnitLabel", &BarcodeTextWin::OffsetField_TextChanged,
                      &BarcodeTextWin::OffsetArrows_UpPressed, &BarcodeTextWin::OffsetArrows_DownPressed},
             NudgeRow{5, "Position Adjustment", 120, 24, "PositionField", "Text Object Position Adjustment", "C99.999",
                      169, 65, 29, "PositionArrows", "PositionUnitLabel", &BarcodeTextWin::PositionField_TextChanged,
                      &BarcodeTextWin::PositionArrows_UpPressed, &BarcodeTextWin::PositionArrows_DownPressed},
         }) {
        AddControl(CustomCaption(row.captionIndex, QString::fromLatin1(row.caption), row.left, 534, row.captionWidth,
                                 row.captionTab));
        auto* field = NumberField(row.field, QString::fromLatin1(row.mask), QString(), row.left, 552, row.fieldWidth,
                                  22, row.fieldTab);
        field->SetFontName(QStringLiteral("System"));
        field->SetEnabled(false);
        AddControl(field);
        connect(field, &DesktopTextField::TextChanged, this, row.changed);
        // The arrows stand 6 right of the field and the unit 19 right of the arrows' left edge.
        // For the offset, 52 + 55 + 6 = 113 and the unit spans 132 to 157, clear of the position
        // row at 169. For the position, the arrows are at 240 and the unit spans 259 to 284, clear
        // of the swatch at 299.
        const int arrowsLeft = row.left + row.fieldWidth + 6;
        // A row takes three tab positions in sequence: 26, 27 and 28 for the offset, then 29, 30
        // and 31 for the position. A fourth control in a row would collide with the next number in
        // use.
        auto* arrows = Placed(new DesktopUpDownArrows, row.arrows, arrowsLeft, 552, 13, 23, row.fieldTab + 1);
        arrows->SetEnabled(false);
        AddControl(arrows);
        connect(arrows, &DesktopUpDownArrows::UpPressed, this, row.up);
        connect(arrows, &DesktopUpDownArrows::DownPressed, this, row.down);
        auto* unit = UnitLabel(row.unit, QStringLiteral("mm"), arrowsLeft + 19, 552, 25, 20, row.fieldTab + 2);
        unit->SetEnabled(false);
        AddControl(unit);
    }

    // The preview begins 20 past the left column's edge at 397 and reaches the frame's right edge,
    // 417 + 401 = 818, over the full height of 648. The lambda captures this, so the callback is
    // valid only while the sheet exists.
    AddPreviewAndButtons({417, 0, 401, 648, 0}, 20, 241, 325, 608, 33, [this] { ResetBtn_Pressed(); });
}

// Ties control names to the keys they edit, together with the words that describe each control to
// the user. It is static and touches no control, so it works without a sheet; in return nothing
// checks the names here at compile time, and a renamed control has to be renamed in this list too.
std::vector<SheetKeys::Declared> BarcodeTextWin::Declarations()
{
    // The arguments are taken by value and moved on, so the temporary lists and strings built
    // below are not copied a second time.
    const auto custom = [](const char* name, QStringList keys, QString words) {
        return SheetKeys::Declared{QString::fromLatin1(name), std::move(keys), std::move(words)};
    };
    // In creation order. The custom text controls show the selected text
    // object's entries; each row of the font menu writes the face, its
    // automatic option, the size and whether the size is automatic.
    return {
        custom("CustomColor", {QStringLiteral("Text Object Color")},
               SheetKeys::WellWords(kSheet, QStringLiteral("Color"))),
        custom("ShowHumanReadableTextBox", {QStringLiteral("Human Readable")},
               SheetKeys::BoxWords(kSheet, QStringLiteral("Show Human Readable Text"))),
        custom("HumanReadableFontMenu",
               {QStringLiteral("Text Font"), QStringLiteral("Text Font Automatic Option"), QStringLiteral("Text Size"),
                QStringLiteral("Text Size Automatic")},
               SheetKeys::MenuWords(kSheet, QStringLiteral("Human Readable Font"))),
        custom("CustomTextField", {QStringLiteral("Text Object Text")},
               SheetKeys::FieldWords(kSheet, kCustomSection, QStringLiteral("Text"))),
        custom("CustomFontBtn", {QStringLiteral("Text Object Text Font"), QStringLiteral("Text Object Text Size")},
               SheetKeys::ButtonWords(kSheet, kCustomSection, kSelectFont)),
        custom("CustomSideMenu", {QStringLiteral("Text Object Side")},
               SheetKeys::MenuWords(kSheet, QStringLiteral("Side"))),
        custom("CustomJustificationMenu", {QStringLiteral("Text Object Justification")},
               SheetKeys::MenuWords(kSheet, QStringLiteral("Justification"))),
        custom("CustomFlipBox", {QStringLiteral("Text Object Flip")},
               SheetKeys::BoxWords(kSheet, QStringLiteral("Flip"))),
        custom("OffsetField", {QStringLiteral("Text Object Offset")},
               SheetKeys::FieldWords(kSheet, kCustomSection, QStringLiteral("Offset"))),
        custom("PositionField", {QStringLiteral("Text Object Position Adjustment")},
               SheetKeys::FieldWords(kSheet, kCustomSection, QStringLiteral("Position Adjustment"))),
        custom("AutomaticPostScriptKerningBox", {QStringLiteral("Text Metric Kerning")},
               SheetKeys::BoxWords(kSheet, QStringLiteral("Automatic PostScript Kerning"))),
    };
}

// Adds the remaining controls: the typing delay, the notes, the last custom caption, the kerning
// box and the two section headings. They come late in creation but not in tab order; the headings
// have tabs 1 and 10, ahead of the controls they introduce.
void BarcodeTextWin::CreateControls1()
{
    auto* delay = new Timer;
    delay->SetName(QStringLiteral("CustomTextUpdateDelay"));
    delay->SetPeriod(50);
    // The timer is enabled but its run mode is Off, so no delay is pending until the sheet starts
    // one. It goes through AddControl like a visible control so that CustomTextUpdateDelay() can
    // find it by name.
    delay->SetRunMode(Timer::RunModes::Off);
    delay->SetEnabled(true);
    AddControl(delay);
    connect(delay, &Timer::Action, this, &BarcodeTextWin::CustomTextUpdateDelay_Action);

    AddControl(Note("StaticText1",
                    QStringLiteral("Automatic, OCR-B, and OCR-A use built-in fonts. If a built-in font is used, EPS "
                                   "output will not require external fonts. Built-in fonts are highly recommended."),
                    52, 143, 345, 50, 6));
    // This is the caption of the colour swatch made in CreateControls0: both start at 299, and the
    // caption ends at 534 + 16 = 550, just above the swatch at 552.
    AddControl(CustomCaption(6, QStringLiteral("Color"), 299, 534, 84, 25));

    auto* kerning = CheckBox("AutomaticPostScriptKerningBox", QStringLiteral("Automatic PostScript Kerning"),
                             "SmallSystem", 52, 198, 297, 20, 7);
    AddControl(kerning);
    connect(kerning, &DesktopCheckBox::ValueChanged, this, &BarcodeTextWin::AutomaticPostScriptKerningBox_ValueChanged);

    AddControl(Note("Label1",
                    QStringLiteral("Enable to use metric kerning information when positioning text in EPS and PDF "
                                   "output."),
                    52, 222, 345, 40, 8));
    AddControl(SectionHeader("DesktopIconLabel1", QStringLiteral("Human Readable Text"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Text"), false, 20, 20, 200, 28, 1));
    AddControl(SectionHeader("DesktopIconLabel2", QStringLiteral("Custom Additional Text"),
                             QStringLiteral("Symbology_SettingsHuman_Readable_Above_Barcode"), false, 20, 290, 200, 28,
                             10));
}

// Defines an accessor whose own name, turned into a string, is the control name searched for.
// Renaming an accessor without the matching name in the creation code still compiles, but the
// lookup then fails at run time. The type must also match the control's class.
#define TESSALY_CONTROL(Type, Name) \
    Type* BarcodeTextWin::Name() const \
    { \
        return ControlByName<Type>(*this, QStringLiteral(#Name)); \
    }
TESSALY_CONTROL(ZephralColorPicker, CustomColor)
TESSALY_CONTROL(DesktopCheckBox, ShowHumanReadableTextBox)
TESSALY_CONTROL(DesktopLabel, StaticText17)
TESSALY_CONTROL(DesktopPopupMenu, HumanReadableFontMenu)
TESSALY_CONTROL(DesktopButton, FontBtn)
TESSALY_CONTROL(DesktopSeparator, Separator1)
TESSALY_CONTROL(DesktopListBox, CustomList)
TESSALY_CONTROL(DesktopButton, CustomNewBtn)
TESSALY_CONTROL(DesktopButton, CustomDeleteBtn)
TESSALY_CONTROL(DesktopTextField, CustomTextField)
TESSALY_CONTROL(DesktopButton, CustomFontBtn)
TESSALY_CONTROL(DesktopPopupMenu, CustomSideMenu)
TESSALY_CONTROL(DesktopPopupMenu, CustomJustificationMenu)
TESSALY_CONTROL(DesktopCheckBox, CustomFlipBox)
TESSALY_CONTROL(DesktopTextField, OffsetField)
TESSALY_CONTROL(DesktopUpDownArrows, OffsetArrows)
TESSALY_CONTROL(DesktopLabel, OffsetUnitLabel)
TESSALY_CONTROL(DesktopTextField, PositionField)
TESSALY_CONTROL(DesktopUpDownArrows, PositionArrows)
TESSALY_CONTROL(DesktopLabel, PositionUnitLabel)
TESSALY_CONTROL(ZephralPreview::ZephralPreview, Preview)
TESSALY_CONTROL(DesktopButton, ResetBtn)
TESSALY_CONTROL(DesktopButton, CancelBtn)
TESSALY_CONTROL(DesktopButton, OKBtn)
TESSALY_CONTROL(Timer, CustomTextUpdateDelay)
TESSALY_CONTROL(DesktopLabel, StaticText1)
TESSALY_CONTROL(DesktopCheckBox, AutomaticPostScriptKerningBox)
TESSALY_CONTROL(DesktopLabel, Label1)
TESSALY_CONTROL(DesktopIconLabel::DesktopIconLabel, DesktopIconLabel1)
TESSALY_CONTROL(DesktopIconLabel::DesktopIconLabel, DesktopIconLabel2)
#undef TESSALY_CONTROL

DesktopLabel* BarcodeTextWin::CustomLabel(std::int64_t index) const
{
    // Takes an index because the captions share one name, which is why it stands outside the macro
    // list. Index 2, for example, gives the Side caption and 6 the Color caption.
    return Control<DesktopLabel>(QStringLiteral("CustomLabel"), index);
}
