/*
 * Builds the font dialog's window and controls from one constant table and connects their signals
 * to the window's handlers. The frame is set up first; then a loop creates the controls, registers
 * them by name, applies the settings of their kind and finally the settings common to all kinds.
 * Handlers are connected after that loop, because the accessors they need find a control by its
 * registered name. Those accessors come from a macro at the end, so the names in the table and the
 * names of the accessors must agree.
 */
#include "editor/fonts/FontSelectorWindow.h"

#include "platform/forms/ControlLookup.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopTextField.h"
#include "platform/forms/WindowFrame.h"

#include <QHeaderView>
#include <QKeyEvent>

using namespace Platform;

namespace {

// Chooses the branch of the switch in CreateFormControls. A new value needs a branch there, since
// the common settings after the switch use the control pointer that the branch sets.
enum class Kind { List, Label, Button, Field };

// One control of the form, with bounds in content area coordinates. Name is the key the accessors
// look up and also what CreateFormControls compares to single out special controls, so renaming a
// row touches both. Text reaches labels and buttons; lists and fields ignore it.
struct ControlForm {
    const char* Name;
    Kind Type;
    int Left, Top, Width, Height;
    const char* Text;
    const char* FontName;
    int TabIndex;
};

// The form in creation order. The lists overlap their neighbours by one point
// so that neighbouring borders coincide; the outer borders lie just outside
// the content area.
constexpr ControlForm kForm[] = {
    {"TypefaceList", Kind::List, -1, 22, 202, 272, "", "SmallSystem", 0},
    {"TypefaceLabel", Kind::Label, 9, 0, 183, 22, "Typeface", "SmallSystem", 1},
    {"StyleLabel", Kind::Label, 209, 0, 153, 22, "Style", "SmallSystem", 2},
    {"StyleList", Kind::List, 200, 22, 182, 272, "", "SmallSystem", 3},
    {"PostScriptLabel", Kind::Label, 8, 294, 426, 30, "PostScript Name: ", "SmallSystem", 4},
    {"OKButton", Kind::Button, 350, 336, 72, 20, "OK", "System", 6},
    {"CancelButton", Kind::Button, 266, 336, 72, 20, "Cancel", "System", 7},
    {"SizeLabel", Kind::Label, 390, 0, 48, 22, "Size", "SmallSystem", 8},
    {"SizeField", Kind::Field, 381, 22, 61, 22, "", "System", 9},
    {"SizeList", Kind::List, 381, 43, 64, 251, "", "SmallSystem", 10},
};

// Kept as text because the rows are read back with Val. SetFontSize searches them for whole sizes
// alone, so a row such as 10.5 could be clicked but would not stay selected.
constexpr const char* kSizeRows[] = {"6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18"};

// Designed black; the dark appearance keeps the text readable on its band.
ColorGroup LabelTextColor()
{
    return ColorGroup(QColor(0, 0, 0), QColor(255, 255, 255));
}

// Gives the three lists the same look and behaviour: one column without a header, one selectable
// row and no dragging.
void ApplyListSettings(DesktopListBox* list)
{
    list->SetColumnCount(1);
    list->SetHasHeader(false);
    // With a single column the last section is also the first, so the text column fills the list's
    // width.
    list->header()->setStretchLastSection(true);
    list->SetDefaultRowHeight(18);
    list->SetHasBorder(true);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typeface and Style treat anything but exactly one selected row as no choice, and the size
    // handler ignores it too.
    list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
    list->setDragEnabled(false);
    list->setAcceptDrops(false);
    list->setDropIndicatorShown(false);
}

} // namespace

void FontSelectorWindow::CreateControls()
{
    // The frame comes first: the bounds in the table are absolute positions inside the 442 by 376
    // content area it sets.
    Layout();
    CreateFormControls();
}

void FontSelectorWindow::Layout()
{
    // No background colour of its own: the window shows the desktop's.
    Platform::WindowFrame(Types::MovableModal, QStringLiteral("Font"))
        .Limits(Platform::kAnyMinimumSize, Platform::kAnyMaximumSize)
        .Content(QSize(442, 376))
        .OnMainScreen()
        .ApplyTo(*this);
}

void FontSelectorWindow::CreateFormControls()
{
    for (const ControlForm& form : kForm) {
        const QString name = QString::fromLatin1(form.Name);
        DesktopControl* control = nullptr;
        switch (form.Type) {
        case Kind::List: {
            auto* list = new DesktopListBox(ContentArea());
            list->SetName(name);
            AddControl(list);
            ApplyListSettings(list);
            // The sizes are fixed, so they are filled in here. The typefaces are listed when the
            // window opens, and the styles when a typeface is selected.
            if (name == QLatin1String("SizeList")) {
                for (const char* row : kSizeRows) {
                    list->AddRow(QString::fromLatin1(row));
                }
            }
            control = list;
            break;
        }
        case Kind::Label: {
            auto* label = new DesktopLabel(ContentArea());
            label->SetName(name);
            AddControl(label);
            label->SetTextColor(LabelTextColor());
            label->SetText(QString::fromLatin1(form.Text));
            label->SetMultiline(false);
            label->SetTextAlignment(DesktopLabel::TextAlignments::Default);
            // This one label shows a value rather than a heading, so its text can be selected and
            // copied.
            const bool selectable = name == QLatin1String("PostScriptLabel");
            label->SetSelectable(selectable);
            // Selectable with the mouse, but never a stop of the Tab key.
            label->setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
            control = label;
            break;
        }
        case Kind::Button: {
            auto* button = new DesktopButton(ContentArea());
            button->SetName(name);
            AddControl(button);
            button->SetCaption(QString::fromLatin1(form.Text));
            // The choice is between two buttons: one that is not OKButton becomes the cancel
            // button. A third button in the table would need its own case here.
            const bool ok = name == QLatin1String("OKButton");
            button->SetDefault(ok);
            button->SetCancel(!ok);
            control = button;
            break;
        }
        case Kind::Field: {
            auto* field = new DesktopTextField(ContentArea());
            field->SetName(name);
            AddControl(field);
            field->SetBackgroundColor(ColorGroup(QColor(255, 255, 255)));
            field->SetTextColor(ColorGroup(QColor(0, 0, 0)));
            field->SetTextAlignment(DesktopTextField::TextAlignments::Center);
            field->SetValidationMask(QStringLiteral("99.999"));
            field->SetHasBorder(true);
            field->SetMaximumCharactersAllowed(0);
            field->SetReadOnly(false);
            field->SetPassword(false);
            field->SetHint(QString());
            control = field;
            break;
        }
        }
        // From here on the settings are the same for all kinds. As an example of the shared
        // borders, StyleList starts at 200 and is 182 wide, so it ends at 382, one point past
        // SizeList's left edge at 381. SizeField likewise ends at 22 + 22 = 44, one point below
        // SizeList's top at 43.
        control->SetBounds(form.Left, form.Top, form.Width, form.Height);
        control->SetFontName(QString::fromLatin1(form.FontName));
        control->SetFontSize(0);
        control->SetBold(false);
        control->SetItalic(false);
        control->SetUnderline(false);
        control->SetTabIndex(form.TabIndex);
        control->SetLocks(true, true, false, false);
        control->SetEnabled(true);
        control->SetVisible(true);
        control->SetTooltip(QString());
    }

    // Events, in the order of the form's bindings.
    DesktopListBox* typefaces = TypefaceList();
    // Connecting after the loop means that filling and configuring the controls above cannot run a
    // handler. The lambdas add the control as an argument, and naming this window as context ends
    // the connections when it is destroyed.
    connect(typefaces, &DesktopListBox::Opening, this, [this, typefaces] { TypefaceList_Opening(typefaces); });
    connect(typefaces, &DesktopListBox::SelectionChanged, this,
            [this, typefaces] { TypefaceList_SelectionChanged(typefaces); });
    DesktopListBox* styles = StyleList();
    connect(styles, &DesktopListBox::SelectionChanged, this, [this, styles] { StyleList_SelectionChanged(styles); });
    connect(styles, &DesktopListBox::Opening, this, [this, styles] { StyleList_Opening(styles); });
    DesktopButton* ok = OKButton();
    connect(ok, &DesktopButton::Pressed, this, [this, ok] { OKButton_Pressed(ok); });
    DesktopButton* cancel = CancelButton();
    connect(cancel, &DesktopButton::Pressed, this, [this, cancel] { CancelButton_Pressed(cancel); });
    DesktopTextField* field = SizeField();
    connect(field, &DesktopTextField::FocusLost, this, [this, field] { SizeField_FocusLost(field); });
    // Key presses in the field reach eventFilter first, which passes them to SizeField_KeyDown
    // before the field sees them.
    field->installEventFilter(this);
    DesktopListBox* sizes = SizeList();
    connect(sizes, &DesktopListBox::SelectionChanged, this, [this, sizes] { SizeList_SelectionChanged(sizes); });
    connect(sizes, &DesktopListBox::Opening, this, [this, sizes] { SizeList_Opening(sizes); });
}

// Defines an accessor whose name doubles as the lookup key: SizeList() searches for "SizeList".
// The control is looked up on each call and no pointer is kept, so a call made before
// CreateFormControls has added the control cannot find it.
#define TESSALY_CONTROL(Type, Name) \
    Type* FontSelectorWindow::Name() const \
    { \
        return ControlByName<Type>(*this, QStringLiteral(#Name)); \
    }
TESSALY_CONTROL(DesktopListBox, TypefaceList)
TESSALY_CONTROL(DesktopLabel, TypefaceLabel)
TESSALY_CONTROL(DesktopLabel, StyleLabel)
TESSALY_CONTROL(DesktopListBox, StyleList)
TESSALY_CONTROL(DesktopLabel, PostScriptLabel)
TESSALY_CONTROL(DesktopButton, OKButton)
TESSALY_CONTROL(DesktopButton, CancelButton)
TESSALY_CONTROL(DesktopLabel, SizeLabel)
TESSALY_CONTROL(DesktopTextField, SizeField)
TESSALY_CONTROL(DesktopListBox, SizeList)
#undef TESSALY_CONTROL
