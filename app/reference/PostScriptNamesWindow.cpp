/*
 * Builds a two-list form from a table of rows and keeps it current through signals: a new family
 * refills the styles, and a change in either list rewrites the PostScript name at the foot.
 * Opening lays out the columns before it fills the families, and later resizes repeat only the
 * layout. The accessors look controls up by name on each call, so the names in the table and in
 * the accessors must agree. The heading band is painted from an event filter on the content area.
 */
#include "app/reference/PostScriptNamesWindow.h"

#include "app/reference/ReferenceWindowFrame.h"
#include "engine/NimbiFont.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/forms/DesktopLabel.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/SingleWindow.h"
#include "platform/forms/SystemColors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <cmath>
#include <string_view>

using Platform::ColorGroup;
using Platform::DesktopLabel;
using Platform::DesktopListBox;
using Platform::DesktopWindow;

namespace {

// UpdatePostScriptName puts this before the name. The last row of the form holds the same text, so
// the label reads alike before the first update.
const QString kPrefix = QStringLiteral("PostScript Name: ");

// List chooses between a list box and a label, and Text is used for labels only. Left may be
// negative: at -1 a list's first column of pixels lies outside the content area.
struct ControlForm {
    const char* Name;
    bool List;
    int Left, Top, Width, Height;
    const char* Text;
    bool LockTop, LockRight, LockBottom; // every control is locked left
};

// The form at its design size, 400 x 306, in creation and tab order.
constexpr ControlForm kForm[] = {
    {"TypefaceList", true, -1, 22, 202, 254, "", true, false, true},
    {"TypefaceLabel", false, 8, 0, 184, 22, "Family", true, false, false},
    {"StyleLabel", false, 209, 0, 183, 22, "Style", true, false, false},
    {"StyleList", true, 200, 22, 201, 254, "", true, false, true},
    {"PostScriptLabel", false, 8, 276, 384, 30, "PostScript Name: ", false, true, true},
};

// Cell texts start this far in from the column's left edge.
constexpr double kCellInset = 4;

// A named colour of the desktop for the appearance in force, else the fallback.
QColor NamedOr(const QString& name, QPalette::ColorGroup group, QPalette::ColorRole fallback)
{
    // A KeyNotFoundException and an invalid colour both lead to the palette below; other
    // exceptions pass on to the caller.
    try {
        const QColor color = Platform::SystemColors::Named(name).Value();
        if (color.isValid()) {
            return color;
        }
    } catch (const Platform::KeyNotFoundException&) {
    }
    return QGuiApplication::palette().color(group, fallback);
}

} // namespace

PostScriptNamesWindow* PostScriptNamesWindow::Instance()
{
    return Platform::SingleWindow<PostScriptNamesWindow>();
}

void PostScriptNamesWindow::CreateControls()
{
    // The design size is also the minimum, so the columns can grow from the table's values but not
    // shrink below them.
    ReferenceWindows::Frame(QStringLiteral("PostScript Font Names"), true)
        .Limits(QSize(400, 306), Platform::kAnyMaximumSize)
        .Content(QSize(400, 306))
        .ApplyTo(*this);

    std::int64_t tabIndex = 0;
    for (const ControlForm& form : kForm) {
        Platform::DesktopControl* control = nullptr;
        if (form.List) {
            auto* list = new DesktopListBox;
            list->SetName(QString::fromLatin1(form.Name));
            AddControl(list);
            list->SetHasHeader(false);
            list->SetDefaultRowHeight(18);
            list->SetRowSelectionType(DesktopListBox::RowSelectionTypes::Single);
            list->SetHasBorder(true);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // The callback is stored in the same list that it captures by plain pointer.
            list->PaintCellText = [list](Platform::Graphics& g, std::int64_t row, std::int64_t column, double x,
                                         double y) {
                g.DrawText(list->CellTextAt(row, column), x + kCellInset, y);
                return true;
            };
            control = list;
        } else {
            auto* label = new DesktopLabel;
            label->SetName(QString::fromLatin1(form.Name));
            AddControl(label);
            // Black as designed; the dark appearance keeps its text readable.
            label->SetTextColor(ColorGroup(QColor(0, 0, 0), QColor(255, 255, 255)));
            label->SetText(QString::fromLatin1(form.Text));
            label->SetMultiline(false);
            // The string_view makes this a comparison of characters; two plain char pointers would
            // be compared by address.
            label->SetSelectable(form.Name == std::string_view("PostScriptLabel"));
            control = label;
        }
        control->SetFontName(QStringLiteral("SmallSystem"));
        control->SetTabIndex(tabIndex++);
        control->SetBounds(form.Left, form.Top, form.Width, form.Height);
        control->SetLocks(true, form.LockTop, form.LockRight, form.LockBottom);
    }
    // The accessors throw when a control is absent, so these connections must come after the loop
    // that adds the controls.
    connect(TypefaceList(), &DesktopListBox::SelectionChanged, this, [this] { TypefaceListSelectionChanged(); });
    connect(StyleList(), &DesktopListBox::SelectionChanged, this, [this] { UpdatePostScriptName(); });

    AddMenuHandler(QStringLiteral("FileClose"), [this] {
        Close();
        return true;
    });
    // The catalogue is read at opening, not while the controls are built.
    connect(this, &DesktopWindow::Opening, this, [this] {
        Resize();
        ReloadTypefaces();
    });
    connect(this, &DesktopWindow::Resized, this, [this] { Resize(); });
    // Qt lets a widget be painted only while it handles its paint event, and the filter runs
    // within that time.
    ContentArea()->installEventFilter(this);
}

// True stops the close. The window is then only hidden, so its controls and their selections
// remain for the next showing.
bool PostScriptNamesWindow::CancelClosing(bool appQuitting)
{
    if (appQuitting) {
        return false;
    }
    // Hidden, the window would keep the application running with nothing to
    // show its menu: as the last window shown it closes as any other does.
    bool othersShown = false;
    // Only visible windows other than this one count, so a second hidden window does not keep this
    // one from closing.
    for (DesktopWindow* window : DesktopWindow::Windows()) {
        othersShown = othersShown || (window != this && window->isVisible());
    }
    if (!othersShown) {
        return false;
    }
    hide();
    return true;
}

// Throws instead of returning null, which is why callers use the accessors' results without a
// check.
template <class T>
T* PostScriptNamesWindow::Find(const char* name) const
{
    auto* control = Control<T>(QString::fromLatin1(name));
    if (!control) {
        throw Platform::NilObjectException(QStringLiteral("No control ") + QString::fromLatin1(name));
    }
    return control;
}

DesktopListBox* PostScriptNamesWindow::TypefaceList() const
{
    return Find<DesktopListBox>("TypefaceList");
}

DesktopLabel* PostScriptNamesWindow::TypefaceLabel() const
{
    return Find<DesktopLabel>("TypefaceLabel");
}

DesktopLabel* PostScriptNamesWindow::StyleLabel() const
{
    return Find<DesktopLabel>("StyleLabel");
}

DesktopListBox* PostScriptNamesWindow::StyleList() const
{
    return Find<DesktopListBox>("StyleList");
}

DesktopLabel* PostScriptNamesWindow::PostScriptLabel() const
{
    return Find<DesktopLabel>("PostScriptLabel");
}

void PostScriptNamesWindow::Reload()
{
    ReloadTypefaces();
}

// A family has one catalogue entry for each of its faces, so names are gathered without
// duplicates. The duplicate test minds case though the sort does not: "Abc" and "ABC" would stay
// two rows.
void PostScriptNamesWindow::ReloadTypefaces()
{
    QStringList names;
    for (const ZephralFont::Ptr& font : ZephralFont::Fonts()) {
        if (font->IsOCRA() || font->IsOCRB()) {
            continue;
        }
        const QString family = font->FamilyName();
        if (!names.contains(family)) {
            names.append(family);
        }
    }
    names.sort(Qt::CaseInsensitive);

    DesktopListBox* list = TypefaceList();
    // The selection is kept by name because rows can move: with Beta and Gamma listed and Gamma
    // selected in row 1, a new Alpha puts Gamma in row 2, where indexOf finds it.
    const QString remembered = list->SelectedRowCount() == 1 ? list->CellTextAt(list->SelectedRowIndex()) : QString();
    {
        // One refill of the styles for the whole change, so the style selected
        // before is kept when the family stays.
        const QSignalBlocker blocker(list);
        list->RemoveAllRows();
        for (const QString& name : names) {
            list->AddRow(name);
        }
        const qsizetype row = remembered.isEmpty() ? -1 : names.indexOf(remembered);
        if (row >= 0) {
            list->SetSelectedRowIndex(row);
        }
    }
    // The blocked signals never reached the handler, so it is called by hand. If the remembered
    // family has gone, no row is selected, and the call empties the styles and leaves the bare
    // prefix.
    if (!remembered.isEmpty()) {
        TypefaceListSelectionChanged();
    }
}

// The styles come first, since the name is made from the style that ReloadStyle leaves selected.
void PostScriptNamesWindow::TypefaceListSelectionChanged()
{
    ReloadStyle();
    UpdatePostScriptName();
}

void PostScriptNamesWindow::ReloadStyle()
{
    DesktopListBox* styles = StyleList();
    // Read before the rows are removed, so that a style carries over between families: with Bold
    // selected, a new family that has a Bold shows it selected, and one without falls back to its
    // first style.
    const QString remembered =
        styles->SelectedRowCount() == 1 ? styles->CellTextAt(styles->SelectedRowIndex()) : QString();
    styles->RemoveAllRows();
    DesktopListBox* typefaces = TypefaceList();
    // Without exactly one family selected, the style list stays empty.
    if (typefaces->SelectedRowCount() != 1) {
        return;
    }
    const QString family = typefaces->CellTextAt(typefaces->SelectedRowIndex());
    const QStringList names = NimbiFont::StyleNames(family);
    for (const QString& name : names) {
        styles->AddRow(name);
    }
    // Rows were added in the order of names to an emptied list, so an index in names is also the
    // row number.
    const qsizetype row = remembered.isEmpty() ? -1 : names.indexOf(remembered);
    if (row >= 0) {
        styles->SetSelectedRowIndex(row);
    }
    if (styles->SelectedRowCount() == 0 && styles->RowCount() > 0) {
        styles->SetSelectedRowIndex(0);
    }
}

// The name stays empty unless each list has exactly one row selected, so a half-made selection
// shows the prefix alone.
void PostScriptNamesWindow::UpdatePostScriptName()
{
    QString name;
    DesktopLabel* label = PostScriptLabel();
    try {
        DesktopListBox* typefaces = TypefaceList();
        DesktopListBox* styles = StyleList();
        if (typefaces->SelectedRowCount() == 1 && styles->SelectedRowCount() == 1) {
            const QString family = typefaces->CellTextAt(typefaces->SelectedRowIndex());
            const QString style = styles->CellTextAt(styles->SelectedRowIndex());
            name = ZephralFont::FontWithFamilyAndStyle(family, style)->PostScriptName();
        }
    } catch (const Platform::InvalidArgumentException&) {
        // No such face (a blank family, or a style without a PostScript name): the bare prefix.
    } catch (...) {
        // The label is updated before the exception goes on, so it does not keep the name of the
        // face shown before.
        label->SetText(kPrefix + name);
        throw;
    }
    label->SetText(kPrefix + name);
}

void PostScriptNamesWindow::Resize()
{
    // Measured once per process from the design positions, 8 - (-1) = 9, and then used as the
    // margin at both ends of both headings.
    static std::int64_t labelPadding = 0;
    static bool paddingSet = false;
    DesktopListBox* typefaces = TypefaceList();
    DesktopLabel* typefaceLabel = TypefaceLabel();
    DesktopListBox* styles = StyleList();
    DesktopLabel* styleLabel = StyleLabel();
    if (!paddingSet) {
        labelPadding = typefaceLabel->Left() - typefaces->Left();
        paddingSet = true;
    }
    // Each step uses the one before, so the order matters. At the design width of 400 the left
    // list gets ceil(202) = 202 and its heading 202 - 18 = 184. The right list starts at -1 + 202
    // - 1 = 200, so that the two borders share one pixel column, and is 400 - 200 + 1 = 201 wide,
    // one pixel past the right edge. These are the table's own values.
    typefaces->SetWidth(static_cast<std::int64_t>(std::ceil(static_cast<double>(Width()) * 0.5 + 2)));
    typefaceLabel->SetWidth(typefaces->Width() - 2 * labelPadding);
    styles->SetLeft(typefaces->Left() + typefaces->Width() - 1);
    styles->SetWidth(Width() - styles->Left() + 1);
    styleLabel->SetLeft(styles->Left() + labelPadding);
    styleLabel->SetWidth(styles->Width() - 2 * labelPadding);
}

QColor PostScriptNamesWindow::controlBackgroundColor()
{
    return NamedOr(QStringLiteral("controlBackgroundColor"), QPalette::Active, QPalette::Window);
}

QColor PostScriptNamesWindow::gridColor()
{
    return NamedOr(QStringLiteral("gridColor"), QPalette::Disabled, QPalette::WindowText);
}

bool PostScriptNamesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The band is drawn under the heading labels, which paint after their parent.
    if (watched == ContentArea() && event->type() == QEvent::Paint) {
        PaintBand();
    }
    // The event still goes on after the band is drawn, so the content area gets its usual
    // handling.
    return DesktopWindow::eventFilter(watched, event);
}

// The band reaches from the top of the content area down to the lists, 22 pixels by design. The
// painter ends with this method, before the content area handles the event itself, because Qt
// allows one active painter on a widget at a time.
void PostScriptNamesWindow::PaintBand()
{
    const int width = static_cast<int>(Width());
    const int top = static_cast<int>(TypefaceList()->Top());
    QPainter painter(ContentArea());
    painter.setClipRect(0, 0, width, top);
    const QColor band = controlBackgroundColor();
    painter.fillRect(QRectF(0, 0, width, top), band);
    // The grid colour where it shows on the band, else moved towards the text's until it does.
    const QColor grid = Platform::SystemColors::TowardsContrast(gridColor(), Platform::SystemColors::TextColor(),
                                                                {band}, Platform::SystemColors::kSeparatorContrast);
    const std::int64_t separators[] = {StyleList()->Left()};
    for (const std::int64_t x : separators) {
        // The separator leaves 4 pixels free above and below: with a band of 22 it runs from 4 to
        // 18. At 8 or less no height would remain.
        if (top > 8) {
            painter.fillRect(QRectF(static_cast<double>(x), 4, 1, top - 8), grid);
        }
    }
}
