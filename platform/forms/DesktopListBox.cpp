/*
 * Runs a flat table of text rows on QTreeWidget: rows are top-level items, and a delegate paints
 * cells and opens editors as the list's column settings say. Cell types, offsets and sort
 * directions are kept in vectors by column number, which SetColumnCount sizes. SelectedSpans reads
 * the selection as sorted runs of rows. SelectionChanged normally follows Qt's own notice; methods
 * that take rows out or reselect in several steps block the list's signals and, where the
 * selection has changed, raise it once at the end. Row and CheckColumn throw for numbers out of
 * range.
 */
#include "platform/forms/DesktopListBox.h"

#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <system_error>

namespace Platform {

namespace {

// A row whose order ignores case, so "apple" and "Apple" sort as equal. It compares in the tree's
// sort column, or in column 0 while it is in no tree. Each row is marked editable as a whole; the
// delegate decides by column whether an editor opens.
class ListRow : public QTreeWidgetItem {
public:
    explicit ListRow(const QStringList& cells) : QTreeWidgetItem(cells) { setFlags(flags() | Qt::ItemIsEditable); }
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

// Paints and edits cells for the list. It reads the list's settings on each call and keeps no
// copy, so a changed setting needs only a repaint or a new layout to show.
class DesktopListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DesktopListBox* list) : QStyledItemDelegate(list), mList(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row height of 0 leaves the style's own height in force.
        if (mList->mRowHeight > 0) {
            size.setHeight(static_cast<int>(mList->mRowHeight));
        }
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const double offset = mList->ColumnAlignmentOffsetAt(index.column());
        // With no paint handler and no offset, Qt's own painting does the whole cell. Otherwise
        // the background and the text are drawn in two steps.
        if (!mList->PaintCellText && offset == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws background, selection and icon with the text left out, so that the text
        // is not drawn twice. It is put back below because the text rectangle is measured from it.
        opt.text.clear();
        QStyle* style = mList->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, mList);

        opt.text = text;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, mList);
        const QFontMetricsF metrics(opt.font);
        const double margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mList) + 1;
        // x and y are counted from the cell's top left corner, as the painter is moved there
        // before drawing.
        const double x = textRect.left() - opt.rect.left() + margin + offset;
        // y is the baseline that centres the text's ascent and descent. In a text rectangle at 0
        // of height 20, with ascent 12 and descent 4, it is (20 + 12 - 4) / 2 = 14, which puts the
        // text from 2 to 18.
        const double y =
            textRect.top() - opt.rect.top() + (textRect.height() + metrics.ascent() - metrics.descent()) / 2.0;

        painter->save();
        painter->translate(opt.rect.topLeft());
        // Keeps a handler's drawing inside its own cell.
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        bool drawn = false;
        {
            Graphics g(painter);
            const bool selected = opt.state & QStyle::State_Selected;
            g.SetDrawingColor(FromQColor(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text)));
            g.SetFontName(opt.font.family());
            g.SetFontSize(QFontInfo(opt.font).pixelSize());
            g.SetBold(opt.font.bold());
            g.SetItalic(opt.font.italic());
            if (mList->PaintCellText) {
                // The handler gets the row, the column and the text's start, and returns true when
                // it has drawn the text itself.
                drawn = mList->PaintCellText(g, index.row(), index.column(), x, y);
            } else {
                const QFontMetricsF fit(opt.font);
                // The text is cut to what remains right of x, so an offset shortens the room
                // rather than pushing text past the cell.
                g.DrawText(fit.elidedText(text, opt.textElideMode, opt.rect.width() - x), x, y);
                drawn = true;
            }
        }
        painter->restore();
        // The handler declined, so the style draws the text in its usual place. This comes after
        // restore because opt.rect is in the view's coordinates, and without a background brush
        // because the background is already there.
        if (!drawn) {
            opt.text = text;
            opt.backgroundBrush = Qt::NoBrush;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, mList);
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A null editor means the cell can't be edited. The edit triggers hold for the whole list,
        // so this is what limits editing to TextField columns.
        if (mList->ColumnTypeAt(index.column()) != CellTypes::TextField) {
            return nullptr;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            // The cell's place travels with the editor: eventFilter, EditedRow and EditedColumn
            // read it back from these properties.
            editor->setProperty("row", index.row());
            editor->setProperty("column", index.column());
            mList->mEditor = editor;
        }
        return editor;
    }

    // Sees the editor's keys before the editor does. A handler that returns true uses the key up,
    // so not even Qt's handling of Tab, Enter or Escape follows.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress && mList->CellKeyDown) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = KeyText(*key);
            if (!text.isEmpty()) {
                // A copy: the handler may replace it.
                const auto handler = mList->CellKeyDown;
                if (handler(editor->property("row").toLongLong(), editor->property("column").toLongLong(), text)) {
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DesktopListBox* mList;
};

DesktopListBox::DesktopListBox(QWidget* parent) : QTreeWidget(parent), DesktopControl(this)
{
    setColumnCount(1);
    // These match the single column set above. mCellTypes may stay shorter than the column count,
    // since ColumnTypeAt answers Default past its end.
    mDirections.assign(1, SortDirections::Ascending);
    mOffsets.assign(1, 0.0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // All rows share one height, so the view need not measure each row of a long list.
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setItemDelegate(new Delegate(this));
    // Both are signals of this object, so a QSignalBlocker on the list silences SelectionChanged
    // as well as Qt's notice.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &DesktopListBox::SelectionChanged, Qt::DirectConnection);
}

DesktopListBox::~DesktopListBox()
{
    // A std::thread that is destroyed while still joinable ends the program, so a running one is
    // waited for.
    if (mFreeing.joinable()) mFreeing.join();
}

// Deletes rows already taken out of the tree, on a thread of its own where one can start. The
// caller gives up ownership of the items.
void DesktopListBox::FreeRows(QList<QTreeWidgetItem*> rows) noexcept
{
    if (rows.isEmpty()) return;
    try {
        // Waits for the batch before, so at most one thread frees rows. Assigning over a joinable
        // std::thread would end the program.
        if (mFreeing.joinable()) mFreeing.join();
        // Rows taken out belong to no view and no parent, so nothing but their
        // own data is touched as they go: freeing 100,000 of them is memory-bound
        // work that would otherwise hold the window.
        mFreeing = std::thread([rows] { qDeleteAll(rows); });
    } catch (const std::system_error&) {
        // No thread could start (EAGAIN): freed here instead.
        qDeleteAll(rows);
    }
}

// Counts below 1 become 1. Added columns start ascending, with no offset and the Default type;
// columns cut off lose their settings.
void DesktopListBox::SetColumnCount(std::int64_t count)
{
    const int columns = static_cast<int>(std::max<std::int64_t>(1, count));
    setColumnCount(columns);
    mDirections.resize(static_cast<std::size_t>(columns), SortDirections::Ascending);
    mOffsets.resize(static_cast<std::size_t>(columns), 0.0);
    mCellTypes.resize(static_cast<std::size_t>(columns), CellTypes::Default);
    ApplyShares();
}

DesktopListBox::CellTypes DesktopListBox::ColumnTypeAt(std::int64_t column) const
{
    if (column < 0 || column >= std::int64_t(mCellTypes.size())) return CellTypes::Default;
    return mCellTypes[static_cast<std::size_t>(column)];
}

void DesktopListBox::SetColumnTypeAt(std::int64_t column, CellTypes type)
{
    CheckColumn(column);
    if (mCellTypes.size() < std::size_t(columnCount()))
        mCellTypes.resize(std::size_t(columnCount()), CellTypes::Default);
    mCellTypes[static_cast<std::size_t>(column)] = type;
    // One TextField column is enough to switch the triggers on, and they go off again when the
    // last one changes type.
    const bool editable = std::find(mCellTypes.begin(), mCellTypes.end(), CellTypes::TextField) != mCellTypes.end();
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                   QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

void DesktopListBox::CenterRow(std::int64_t row)
{
    Row(row); // a row it has
    ScrollRowTo(static_cast<int>(row), PositionAtCenter);
}

void DesktopListBox::ScrollRowTo(int row, ScrollHint hint)
{
    // Rows just added may still wait for their layout; without this the scroll would work from old
    // positions and an old scroll range.
    executeDelayedItemsLayout();
    QScrollBar* across = horizontalScrollBar();
    const int kept = across->value();
    scrollTo(model()->index(row, 0), hint);
    // scrollTo may also move sideways to bring column 0 into view, so the horizontal position is
    // put back.
    across->setValue(kept);
}

// Both numbers are checked before the open editor is closed, so a bad one throws and leaves the
// current edit as it is.
void DesktopListBox::EditCellAt(std::int64_t row, std::int64_t column)
{
    CheckColumn(column);
    QTreeWidgetItem* item = Row(row);
    CloseCellEditor();
    scrollToItem(item);
    editItem(item, static_cast<int>(column));
}

void DesktopListBox::CloseCellEditor()
{
    if (!mEditor) return;
    QWidget* open = mEditor;
    // Cleared before the commit, so that a call back into this method while the text is being
    // stored finds no editor and returns.
    mEditor = nullptr;
    commitData(open);
    // NoHint closes the editor without moving on to another cell.
    closeEditor(open, QAbstractItemDelegate::NoHint);
}

std::int64_t DesktopListBox::EditedRow() const
{
    return mEditor ? mEditor->property("row").toLongLong() : -1;
}

std::int64_t DesktopListBox::EditedColumn() const
{
    return mEditor ? mEditor->property("column").toLongLong() : -1;
}

// Reads shares split by commas, each with an optional star. An empty or unreadable share counts as
// 1 and a negative one as 0: "2*,,x,-3" gives 2, 1, 1, 0.
void DesktopListBox::SetColumnWidths(const QString& shares)
{
    mShares.clear();
    for (const QString& part : shares.split(u',')) {
        QString share = part.trimmed();
        if (share.endsWith(u'*')) share.chop(1);
        bool ok = false;
        const double value = share.isEmpty() ? 1.0 : share.toDouble(&ok);
        mShares.push_back(ok || share.isEmpty() ? std::max(0.0, value) : 1.0);
    }
    header()->setStretchLastSection(true);
    ApplyShares();
}

// Divides the viewport's width by share; columns without one count as 1. The last column is not
// sized here, as it stretches over the rest. At width 300 with three columns and shares 2, 1, the
// total is 4, so the first two get 150 and 75 and the last keeps 75.
void DesktopListBox::ApplyShares()
{
    if (mShares.empty()) return;
    const int columns = columnCount();
    double total = 0;
    for (int c = 0; c < columns; ++c) total += c < int(mShares.size()) ? mShares[std::size_t(c)] : 1.0;
    // Shares that are all 0 leave the widths alone and avoid a division by zero.
    if (total <= 0) return;
    const int width = viewport()->width();
    for (int c = 0; c + 1 < columns; ++c) {
        const double share = c < int(mShares.size()) ? mShares[std::size_t(c)] : 1.0;
        header()->resizeSection(c, int(width * share / total));
    }
}

void DesktopListBox::SetColumnWidthAt(std::int64_t column, std::int64_t width)
{
    CheckColumn(column);
    // A fixed width ends the sharing, or the next resize would overwrite it. The stretch goes off
    // too, so that the last column can keep a set width.
    mShares.clear();
    header()->setStretchLastSection(false);
    header()->resizeSection(static_cast<int>(column), static_cast<int>(std::max<std::int64_t>(0, width)));
}

std::int64_t DesktopListBox::ColumnWidthAt(std::int64_t column) const
{
    CheckColumn(column);
    return header()->sectionSize(static_cast<int>(column));
}

void DesktopListBox::SetHasHorizontalScrollbar(bool v)
{
    setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool DesktopListBox::ColumnsResizable() const
{
    return header()->sectionResizeMode(0) == QHeaderView::Interactive;
}

void DesktopListBox::SetColumnsResizable(bool v)
{
    header()->setSectionResizeMode(v ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// Gives a key as the one character handlers receive. Shift+Tab reads the same as Tab, and a key
// that makes no text, such as Shift alone, gives an empty string, for which no handler is called.
QString DesktopListBox::KeyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Delete: return QString(QChar(127));
    default: return event.text().left(1);
    }
}

void DesktopListBox::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown) {
        const QString text = KeyText(*event);
        // Called through a copy, so the handler may replace KeyDown while it runs.
        const auto handler = KeyDown;
        if (!text.isEmpty() && handler(text)) {
            event->accept();
            return;
        }
    }
    // Ctrl+Space toggles the current row as the view does, without the
    // type-ahead search the view then makes for the space, which reads every row.
    if (event->key() == Qt::Key_Space && event->modifiers().testFlag(Qt::ControlModifier)) {
        const QModelIndex current = currentIndex();
        // An edit that the key starts comes first; the selection changes only when none does.
        if (!edit(current, AnyKeyPressed, event) && selectionModel()) {
            selectionModel()->select(current, selectionCommand(current, event));
        }
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DesktopListBox::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Shares are parts of the viewport's width, so the columns are sized again after each resize.
    ApplyShares();
}

double DesktopListBox::ColumnAlignmentOffsetAt(std::int64_t column) const
{
    if (column < 0 || column >= static_cast<std::int64_t>(mOffsets.size())) {
        return 0;
    }
    return mOffsets[static_cast<std::size_t>(column)];
}

void DesktopListBox::SetColumnAlignmentOffsetAt(std::int64_t column, double offset)
{
    CheckColumn(column);
    mOffsets.resize(static_cast<std::size_t>(columnCount()), 0.0);
    mOffsets[static_cast<std::size_t>(column)] = offset;
    // Offsets are read while painting, so a repaint is enough to show the change.
    viewport()->update();
}

void DesktopListBox::CheckColumn(std::int64_t column) const
{
    if (column < 0 || column >= columnCount()) {
        throw OutOfBoundsException();
    }
}

void DesktopListBox::SetHeaderAt(std::int64_t column, const QString& text)
{
    CheckColumn(column);
    headerItem()->setText(static_cast<int>(column), text);
}

void DesktopListBox::SetDefaultRowHeight(std::int64_t height)
{
    // 0 or less goes back to the style's height. The layout is then done again, as row heights are
    // asked for only there.
    mRowHeight = std::max<std::int64_t>(0, height);
    doItemsLayout();
}

DesktopListBox::RowSelectionTypes DesktopListBox::RowSelectionType() const
{
    return selectionMode() == QAbstractItemView::SingleSelection ? RowSelectionTypes::Single
                                                                 : RowSelectionTypes::Multiple;
}

void DesktopListBox::SetRowSelectionType(RowSelectionTypes type)
{
    setSelectionMode(type == RowSelectionTypes::Single ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
}

void DesktopListBox::AddRow(const QString& text)
{
    AddRow(QStringList{text});
}

void DesktopListBox::AddRow(const QStringList& cells)
{
    addTopLevelItem(new ListRow(cells));
    mLastAdded = RowCount() - 1;
}

// Inserts all rows in one step, which spares the view a notice per row. An empty list leaves
// mLastAdded as it was.
void DesktopListBox::AddRows(const std::vector<QStringList>& rows)
{
    if (rows.empty()) return;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(rows.size()));
    for (const QStringList& cells : rows) items << new ListRow(cells);
    addTopLevelItems(items);
    mLastAdded = RowCount() - 1;
}

void DesktopListBox::AddRowAt(std::int64_t index, const QString& text)
{
    // An index equal to the row count is allowed and appends.
    if (index < 0 || index > RowCount()) {
        throw OutOfBoundsException();
    }
    insertTopLevelItem(static_cast<int>(index), new ListRow(QStringList{text}));
    mLastAdded = index;
}

// The range check behind the methods that take a row number: callers get a valid item or an
// OutOfBoundsException, never null.
QTreeWidgetItem* DesktopListBox::Row(std::int64_t row) const
{
    if (row < 0 || row >= RowCount()) {
        throw OutOfBoundsException();
    }
    return topLevelItem(static_cast<int>(row));
}

void DesktopListBox::RemoveRowAt(std::int64_t index)
{
    QTreeWidgetItem* item = Row(index);
    const bool wasSelected = item->isSelected();
    // Selecting one row at a time, Qt makes a neighbour of a removed current
    // row current and selects it: only the rows selected before stay so.
    const int row = static_cast<int>(index);
    // Read before the deletion, while the row numbers still hold and the selection is still the
    // old one.
    QTreeWidgetItem* const neighbours[] = {row > 0 ? topLevelItem(row - 1) : nullptr,
                                           row + 1 < topLevelItemCount() ? topLevelItem(row + 1) : nullptr};
    const bool neighbourSelected[] = {neighbours[0] && neighbours[0]->isSelected(),
                                      neighbours[1] && neighbours[1]->isSelected()};
    {
        // Silences the list's own signals but not its model's, so the view still follows the
        // deletion while SelectionChanged waits for the final selection.
        const QSignalBlocker blocker(this);
        delete item;
        for (int n = 0; n < 2; ++n) {
            if (neighbours[n] && !neighbourSelected[n] && neighbours[n]->isSelected()) {
                neighbours[n]->setSelected(false);
            }
        }
    }
    if (wasSelected) {
        emit SelectionChanged();
    }
}

// Gives the selected rows as sorted first and last pairs that neither overlap nor touch. Working
// by range keeps a large selection cheap: selecting 100,000 rows in one stretch yields a single
// pair.
std::vector<std::pair<int, int>> DesktopListBox::SelectedSpans() const
{
    std::vector<std::pair<int, int>> spans;
    const QItemSelection selection = selectionModel()->selection();
    spans.reserve(std::size_t(selection.size()));
    for (const QItemSelectionRange& range : selection) {
        if (!range.parent().isValid() && range.top() >= 0) spans.emplace_back(range.top(), range.bottom());
    }
    std::sort(spans.begin(), spans.end());
    // Merged in place: ranges of a row's cells apart, or of rows that touch.
    std::size_t merged = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // Ranges 0-2, 3-5, 8-8 and 8-8 become 0-5 and 8-8: 3 is no more than 2 + 1, so it joins,
        // while 8 is past 5 + 1 and starts a new span.
        if (merged > 0 && spans[i].first <= spans[merged - 1].second + 1) {
            spans[merged - 1].second = std::max(spans[merged - 1].second, spans[i].second);
        } else {
            spans[merged++] = spans[i];
        }
    }
    spans.resize(merged);
    return spans;
}

std::int64_t DesktopListBox::SelectedRowCount() const
{
    std::int64_t count = 0;
    for (const auto& [first, last] : SelectedSpans()) count += last - first + 1;
    return count;
}

// Rebuilds the list from the rows that stay, keeping the scroll position as near as it can. With
// rows 0 to 9, rows 2, 3 and 6 selected and row 5 on top, three kept rows lie above the top, so
// the list scrolls to new row 3, which is the old row 5.
void DesktopListBox::RemoveSelectedRows()
{
    const std::vector<std::pair<int, int>> spans = SelectedSpans();
    if (spans.empty()) return;
    // The text being typed stays in its cell, if its row stays.
    CloseCellEditor();
    const int top = TopRow();
    {
        const QSignalBlocker blocker(this);
        // Without its notices: the view would redraw every range of it, and
        // every row of the view is laid out and drawn again below anyway.
        selectionModel()->reset();
        // Room for both lists is made before any row is taken out, so that
        // nothing between the take and the putting back can fail.
        QList<QTreeWidgetItem*> kept;
        QList<QTreeWidgetItem*> removed;
        kept.reserve(topLevelItemCount());
        removed.reserve(topLevelItemCount());
        // Every row taken out and the kept ones put back at once: removing
        // rows one by one moves the rows below each of them.
        const QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
        int keptAboveTop = 0;
        // Rows and spans both ascend, so one pass through each is enough; this relies on the order
        // SelectedSpans gives.
        auto span = spans.begin();
        for (int row = 0; row < rows.size(); ++row) {
            while (span != spans.end() && span->second < row) ++span;
            if (span != spans.end() && span->first <= row) {
                removed << rows[row];
            } else {
                if (row < top) ++keptAboveTop;
                kept << rows[row];
            }
        }
        // The kept rows are back before the removed ones go.
        addTopLevelItems(kept);
        FreeRows(std::move(removed));
        if (!kept.isEmpty()) {
            const int last = static_cast<int>(kept.size()) - 1;
            // The row that moves up into the first gap becomes current, or the last row if none
            // does. NoUpdate keeps it unselected, so the list ends with no selection.
            selectionModel()->setCurrentIndex(model()->index(std::min(spans.front().first, last), 0),
                                              QItemSelectionModel::NoUpdate);
            if (top >= 0) ScrollRowTo(std::min(keptAboveTop, last), PositionAtTop);
        }
    }
    // Raised after the blocker is gone, since a blocked list would drop it.
    emit SelectionChanged();
}

void DesktopListBox::RemoveAllRows()
{
    // Asked before clearing, as the selection goes with the rows.
    const bool hadSelection = SelectedRowCount() > 0;
    {
        const QSignalBlocker blocker(this);
        clear();
    }
    mLastAdded = -1;
    if (hadSelection) {
        emit SelectionChanged();
    }
}

QString DesktopListBox::CellTextAt(std::int64_t row, std::int64_t column) const
{
    CheckColumn(column);
    return Row(row)->text(static_cast<int>(column));
}

void DesktopListBox::SetCellTextAt(std::int64_t row, std::int64_t column, const QString& text)
{
    CheckColumn(column);
    Row(row)->setText(static_cast<int>(column), text);
}

// The row at the viewport's top edge, or -1 when there is none there, as in an empty list.
int DesktopListBox::TopRow() const
{
    const QModelIndex top = indexAt(QPoint(0, 0));
    return top.isValid() ? top.row() : -1;
}

// Replaces one column's text in all rows. The count must match the rows exactly, or it throws
// before anything changes. Taking the rows out loses selection, current row and scroll position,
// so these are saved first and put back at the end; as the selection ends up the same, no
// SelectionChanged is raised.
void DesktopListBox::SetColumnTexts(std::int64_t column, const QStringList& texts)
{
    CheckColumn(column);
    if (texts.size() != topLevelItemCount()) {
        throw OutOfBoundsException();
    }
    if (texts.isEmpty()) return;
    CloseCellEditor();
    const std::vector<std::pair<int, int>> spans = SelectedSpans();
    const QModelIndex current = currentIndex();
    const int currentRow = current.isValid() ? current.row() : -1;
    const int top = TopRow();
    {
        const QSignalBlocker blocker(this);
        // Out of the list a row takes its text without a notice to the view.
        const QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
        for (qsizetype row = 0; row < rows.size(); ++row) rows[row]->setText(static_cast<int>(column), texts[row]);
        addTopLevelItems(rows);
        QItemSelection selection;
        for (const auto& [first, last] : spans) {
            // A span comes back as whole rows, from the first column to the last.
            selection.select(model()->index(first, 0), model()->index(last, columnCount() - 1));
        }
        selectionModel()->select(selection, QItemSelectionModel::Select);
        if (currentRow >= 0) {
            selectionModel()->setCurrentIndex(model()->index(currentRow, 0), QItemSelectionModel::NoUpdate);
        }
        if (top >= 0) ScrollRowTo(top, PositionAtTop);
    }
}

QVariant DesktopListBox::RowTagAt(std::int64_t row) const
{
    // The tag sits in the row's first cell under UserRole, so it moves with the row when the list
    // is sorted.
    return Row(row)->data(0, Qt::UserRole);
}

void DesktopListBox::SetRowTagAt(std::int64_t row, const QVariant& tag)
{
    Row(row)->setData(0, Qt::UserRole, tag);
}

// With several rows selected this is the topmost one, and -1 means none.
std::int64_t DesktopListBox::SelectedRowIndex() const
{
    const std::vector<std::pair<int, int>> spans = SelectedSpans();
    return spans.empty() ? -1 : spans.front().first;
}

void DesktopListBox::SetSelectedRowIndex(std::int64_t row)
{
    if (row == -1) {
        clearSelection();
        return;
    }
    QTreeWidgetItem* item = Row(row);
    const std::vector<std::pair<int, int>> spans = SelectedSpans();
    // The row is already the whole selection, so nothing changes and no signal goes out.
    if (spans.size() == 1 && spans.front() == std::pair<int, int>(int(row), int(row))) {
        return;
    }
    {
        // Clearing and selecting would each give a notice; blocked, they end in the one
        // SelectionChanged below.
        const QSignalBlocker blocker(this);
        clearSelection();
        setCurrentItem(item);
        item->setSelected(true);
    }
    emit SelectionChanged();
}

bool DesktopListBox::RowSelectedAt(std::int64_t row) const
{
    return Row(row)->isSelected();
}

void DesktopListBox::SetRowSelectedAt(std::int64_t row, bool selected)
{
    // In single mode the row must replace the earlier selection, which SetSelectedRowIndex does;
    // it also makes the row current.
    if (selected && RowSelectionType() == RowSelectionTypes::Single) {
        SetSelectedRowIndex(row);
        return;
    }
    Row(row)->setSelected(selected);
}

DesktopListBox::SortDirections DesktopListBox::ColumnSortDirectionAt(std::int64_t column) const
{
    CheckColumn(column);
    // The column check covers this index too, because SetColumnCount keeps mDirections as long as
    // the column count.
    return mDirections[static_cast<std::size_t>(column)];
}

void DesktopListBox::SetColumnSortDirectionAt(std::int64_t column, SortDirections direction)
{
    CheckColumn(column);
    mDirections[static_cast<std::size_t>(column)] = direction;
}

// Sorts once by the chosen column, using the comparison in ListRow. A sorting column out of range
// or a direction of None leaves the order as it is, without an error.
void DesktopListBox::Sort()
{
    if (mSortingColumn < 0 || mSortingColumn >= columnCount()) {
        return;
    }
    const SortDirections direction = mDirections[static_cast<std::size_t>(mSortingColumn)];
    if (direction == SortDirections::None) {
        return;
    }
    sortItems(static_cast<int>(mSortingColumn),
              direction == SortDirections::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DesktopListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    // Comes after Qt's own handling, so an editor opened by the double click is already there. The
    // position is not checked: a double click below the last row raises it too.
    emit DoublePressed();
}

} // namespace Platform
