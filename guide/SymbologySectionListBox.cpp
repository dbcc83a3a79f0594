/*
 * Draws and runs a transparent sidebar list whose rows paint their own selection bar, icon and
 * text. The delegate calls PaintBackground and then PaintContent for a cell, and the owner's
 * callbacks can take over either step. Painting also records whether the window was active, which
 * the next mouse press relies on. A selection change first clears the sibling lists, so that
 * several lists act as one with a single selected row, and is then announced through
 * SelectionChangedEvent. A press that the owner claims keeps the following moves and the release
 * away from the base list.
 */
#include "guide/SymbologySectionListBox.h"

#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

using Platform::ColorGroup;
using Platform::FromQColor;
using Platform::ToQColor;
namespace Colors = SidebarColors;

namespace {

constexpr Colors::SystemEffects kNone = Colors::SystemEffects::EffectNone;

// Focus that goes and comes with the window's activation or a popup is no
// change of the window's focus control.
bool WindowFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// While the owner handles the press, its handler (if any) has the event at
// its position and the event is taken; true then.
bool PassToOwner(bool ownerHandles, const std::function<void(std::int64_t, std::int64_t)>& handler, QMouseEvent* event)
{
    if (!ownerHandles) {
        return false;
    }
    // Without a handler the event is still taken, so the base list gets no move or release for a
    // press it never saw.
    if (handler) {
        const QPoint at = event->position().toPoint();
        handler(at.x(), at.y());
    }
    event->accept();
    return true;
}

// Stores a custom colour; false when it is unchanged. No colour leaves an
// unset one unset and is NilObjectException once one is set.
bool StoreCustomColor(ColorGroup& stored, const ColorGroup& color)
{
    if (!color.IsValid()) {
        if (stored.IsValid()) {
            throw Platform::NilObjectException();
        }
        return false;
    }
    if (stored.IsValid() && stored.Value() == color.Value()) {
        return false;
    }
    stored = color;
    return true;
}

} // namespace

class SymbologySectionListBox::Painter : public QStyledItemDelegate {
public:
    explicit Painter(SymbologySectionListBox* list) : QStyledItemDelegate(list), mList(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A default height above 0 overrides the style's height; otherwise the style's own stands.
        if (mList->DefaultRowHeight() > 0) {
            size.setHeight(static_cast<int>(mList->DefaultRowHeight()));
        }
        return size;
    }

    // Moves the origin to the cell's corner, so the two paint methods work from (0, 0), and clips
    // to the cell so that nothing spills into its neighbours. The base paint is not called. Save
    // and restore keep pen, brush, font and clip from leaking into the next cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize cell = option.rect.size();
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), cell));
        mList->PaintBackground(*painter, cell, index.row(), index.column());
        mList->PaintContent(*painter, cell, index.row(), index.column());
        painter->restore();
    }

private:
    SymbologySectionListBox* mList;
};

SymbologySectionListBox::SymbologySectionListBox(QWidget* parent)
    : DesktopListBox(parent), mSelectionChangedTimer(new Platform::Timer(this))
{
    setItemDelegate(new Painter(this));
    // The rows paint their own selection: nothing of the style's shows.
    QPalette palette = this->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
        palette.setColor(group, QPalette::Base, Qt::transparent);
    }
    setPalette(palette);
    setFocusPolicy(Qt::ClickFocus);
    mSelectionChangedTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mSelectionChangedTimer->SetPeriod(0);
    connect(mSelectionChangedTimer, &Platform::Timer::Action, this, &SymbologySectionListBox::CheckForSelectionChange);
    // The direct connection runs the handler inside the base signal, so the siblings are already
    // cleared when that handler returns.
    connect(this, &DesktopListBox::SelectionChanged, this, &SymbologySectionListBox::BaseSelectionChanged,
            Qt::DirectConnection);
}

SymbologySectionListBox::~SymbologySectionListBox()
{
    // The timer is a child and is deleted only later, by the QObject base; cutting the connection
    // first keeps its Action from reaching a list that is already partly destroyed.
    disconnect(mSelectionChangedTimer, nullptr, this, nullptr);
}

void SymbologySectionListBox::AddRow(const std::shared_ptr<Controls::PictureGroup>& image, const QString& text)
{
    DesktopListBox::AddRow(text);
    // The icon travels as the row's tag. PaintContent reads it back as exactly this shared pointer
    // type; a tag of another type comes back null there and the row shows no icon.
    SetRowTagAt(LastAddedRowIndex(), QVariant::fromValue(std::make_shared<SymbologySectionRow>(image)));
}

void SymbologySectionListBox::SetCustomColor(CustomColor& custom, const ColorGroup& color)
{
    // The colour is stored first, even while switched off, and waits for SwitchCustomColor; a
    // repaint is needed only when it changed and is in use.
    if (StoreCustomColor(custom.color, color) && custom.on) {
        viewport()->update();
    }
}

void SymbologySectionListBox::SwitchCustomColor(CustomColor& custom, bool on)
{
    if (on != custom.on) {
        custom.on = on;
        viewport()->update();
    }
}

void SymbologySectionListBox::SetCustomSelectionColor(const ColorGroup& color)
{
    SetCustomColor(mSelection, color);
}

void SymbologySectionListBox::SetHasCustomSelectionColor(bool v)
{
    SwitchCustomColor(mSelection, v);
}

void SymbologySectionListBox::SetCustomSelectedTextColor(const ColorGroup& color)
{
    SetCustomColor(mSelectedText, color);
}

void SymbologySectionListBox::SetHasCustomSelectedTextColor(bool v)
{
    SwitchCustomColor(mSelectedText, v);
}

bool SymbologySectionListBox::Active() const
{
    return isActiveWindow();
}

bool SymbologySectionListBox::HasFocus() const
{
    // The window remembers its focus widget while it is inactive, so unlike QWidget::hasFocus this
    // stays true when the user switches to another window.
    return window() && window()->focusWidget() == this;
}

void SymbologySectionListBox::RaiseOpening()
{
    // Defaults go in before the signal, so that an Opening handler can override them.
    Initialize();
    emit Opening();
}

void SymbologySectionListBox::Initialize()
{
    SetHasBorder(false);
    SetHasHeader(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A vertical scroll bar, hidden while the rows fit.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The viewport is a widget of its own and would fill its background too, so both are switched
    // off to let the sidebar's background show through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    SetRequiresSelection(true);
    SetRowSelectionType(RowSelectionTypes::Single);
    SetColumnCount(1);
    SetDefaultRowHeight(42);
    // The interface font in its medium weight, 16 pixels high.
    QFont font = QApplication::font();
    font.setWeight(QFont::Medium);
    font.setPixelSize(16);
    setFont(font);
}

// The window may already count as active when the activating click arrives. The flag from the last
// PaintBackground still tells that the user saw an inactive list, so that click selects nothing.
void SymbologySectionListBox::mousePressEvent(QMouseEvent* event)
{
    // A click before the list was painted active only activates the window.
    if (!Active() || !mWasActiveAtLastPaint) {
        event->accept();
        return;
    }
    const QPoint at = event->position().toPoint();
    if (!MouseDown) {
        mInstanceHandlingMouseDown = false;
    } else {
        // When the owner claims the press, the base list never sees it and the selection stays as
        // it is. The flag then sends the moves and the release to MouseDrag and MouseUp.
        mInstanceHandlingMouseDown = MouseDown(at.x(), at.y());
        if (mInstanceHandlingMouseDown) {
            event->accept();
            return;
        }
    }
    DesktopListBox::mousePressEvent(event);
}

void SymbologySectionListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!PassToOwner(mInstanceHandlingMouseDown, MouseDrag, event)) {
        DesktopListBox::mouseMoveEvent(event);
    }
}

void SymbologySectionListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!PassToOwner(mInstanceHandlingMouseDown, MouseUp, event)) {
        DesktopListBox::mouseReleaseEvent(event);
    }
}

void SymbologySectionListBox::focusInEvent(QFocusEvent* event)
{
    DesktopListBox::focusInEvent(event);
    // The colours of the selected row depend on the focus, so it is repainted for every reason,
    // while the signal is only for changes within the window.
    viewport()->update();
    if (!WindowFocusChange(event->reason())) {
        emit FocusReceived();
    }
}

void SymbologySectionListBox::focusOutEvent(QFocusEvent* event)
{
    DesktopListBox::focusOutEvent(event);
    viewport()->update();
    if (!WindowFocusChange(event->reason())) {
        emit FocusLost();
    }
}

// Keeps the user from emptying a list that needs a selection. A click on blank space and a
// Ctrl+click on the selected row both become NoUpdate; a click on another row keeps its flags.
// With no row selected yet, the base's flags pass unchanged.
QItemSelectionModel::SelectionFlags SymbologySectionListBox::selectionCommand(const QModelIndex& index,
                                                                              const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = DesktopListBox::selectionCommand(index, event);
    if (!mRequiresSelection || SelectedRowIndex() < 0) {
        return flags;
    }
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    if ((flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) &&
        selectionModel()->isSelected(index)) {
        return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

void SymbologySectionListBox::BaseSelectionChanged()
{
    // Siblings come first, so that handlers of SelectionChangedEvent find the other lists already
    // cleared.
    MaintainSiblings();
    CheckForSelectionChange();
}

void SymbologySectionListBox::CheckForSelectionChange()
{
    // Stored before the signal, so a repaint set off by a handler does not take the selection for
    // an unreported one. The signal goes out even when the index is the same as before.
    mLastSelectionChangedIndex = SelectedRowIndex();
    emit SelectionChangedEvent();
}

void SymbologySectionListBox::MaintainSiblings()
{
    // A list without a selection leaves its siblings alone. This also ends the chain when clearing
    // a sibling brings that sibling here in turn.
    if (SelectedRowIndex() == -1) {
        return;
    }
    for (const QPointer<SymbologySectionListBox>& sibling : Siblings) {
        if (!sibling) {
            continue;
        }
        // The sibling's need for a selection is lifted before its row is cleared, and this list
        // takes it over below. A list must not be among its own Siblings, or it would clear
        // itself.
        sibling->SetRequiresSelection(false);
        sibling->SetSelectedRowIndex(-1);
    }
    SetRequiresSelection(true);
}

void SymbologySectionListBox::PaintBackground(QPainter& painter, const QSize& cell, std::int64_t row,
                                              std::int64_t column)
{
    mWasActiveAtLastPaint = Active();
    if (SelectedRowIndex() != mLastSelectionChangedIndex) {
        mSelectionChangedTimer->Reset();
    }
    MaintainSiblings();
    // A callback that returns true has painted the whole background, including any selection bar;
    // false continues with the painting below.
    if (PaintCellBackground) {
        Platform::Graphics g(&painter);
        if (PaintCellBackground(g, row, column)) {
            return;
        }
    }
    // The list is transparent: a cell starts clear.
    if (row != SelectedRowIndex()) {
        return;
    }
    // The first match wins: the custom colour in an active window, the translucent accent for the
    // focused list, then grey for an active window with the focus elsewhere. The last colour is
    // left for an inactive window whose focus control is another one.
    QColor bar;
    if (Active() && mSelection.on && mSelection.color.IsValid()) {
        bar = mSelection.color.Value();
    } else if (HasFocus()) {
        const int alpha = Platform::Appearance::IsDarkMode() ? 80 : 100;
        bar = ToQColor(Colors::SetColorAlpha(FromQColor(Colors::controlAccentColor(kNone).Value()), alpha));
    } else if (Active()) {
        bar = Colors::disabledControlTextColor(kNone).Value();
    } else {
        bar = Colors::unemphasizedSelectedContentBackgroundColor(kNone).Value();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bar);
    // The bar is inset by 10 pixels on both sides: in a cell 200 wide it runs from 10 to 190.
    painter.drawRoundedRect(QRectF(10, 0, cell.width() - 20, cell.height()), 4, 4);
}

void SymbologySectionListBox::PaintContent(QPainter& painter, const QSize& cell, std::int64_t row, std::int64_t column)
{
    const QFontMetricsF metrics(font());
    // Centres the text by its ascent and descent: with a height of 42, ascent 15 and descent 5 the
    // baseline is at 26, leaving 11 pixels above and below.
    const double baseline = (cell.height() + metrics.ascent() - metrics.descent()) / 2.0;
    // Returning true here replaces the icon as well as the text.
    if (PaintCellText) {
        Platform::Graphics g(&painter);
        if (PaintCellText(g, row, column, 52, baseline)) {
            return;
        }
    }
    const bool selected = row == SelectedRowIndex();
    QColor text;
    if (Active() && selected && mSelectedText.on && mSelectedText.color.IsValid()) {
        text = mSelectedText.color.Value();
    } else if (selected && HasFocus()) {
        text = Colors::alternateSelectedControlTextColor(kNone).Value();
    } else if (Active()) {
        text = Colors::controlTextColor(kNone).Value();
    } else {
        text = Colors::disabledControlTextColor(kNone).Value();
    }
    try {
        const auto record = RowTagAt(row).value<std::shared_ptr<SymbologySectionRow>>();
        if (record && record->Image()) {
            const std::shared_ptr<Controls::PictureGroup> image = record->Image();
            // Template pictures always take the text colour. Others keep their own colours while
            // the window is active and are tinted when it is not.
            const Controls::PicturePtr picture =
                (!image->CreatedWithTemplate() && Active()) ? image->Current() : image->WithTintColor(FromQColor(text));
            if (picture) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // In a row 42 high the icon starts at y = 9; it ends at x = 44, 8 pixels before
                // the text.
                painter.drawImage(QRectF(20, (cell.height() - 24) * 0.5, 24, 24), picture->Image());
            }
        }
    } catch (...) {
        // The row is drawn without its icon.
    }
    // PaintBackground leaves no pen set after drawing a bar, so without this the selected row's
    // text would not show.
    painter.setPen(text);
    painter.setFont(font());
    painter.drawText(QPointF(52, baseline), CellTextAt(row, column));
}
