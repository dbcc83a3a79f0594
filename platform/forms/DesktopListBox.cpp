#include "platform/forms/DesktopListBox.h"

#include "platform/ColorValue.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"

#include <QFontInfo>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace Platform {

namespace {

class ListRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return QString::compare(text(column), other.text(column), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

class DesktopListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(DesktopListBox* list) : QStyledItemDelegate(list), mList(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (mList->mRowHeight > 0) {
            size.setHeight(static_cast<int>(mList->mRowHeight));
        }
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const double offset = mList->ColumnAlignmentOffsetAt(index.column());
        if (!mList->PaintCellText && offset == 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = mList->style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, mList);

        opt.text = text;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, mList);
        const QFontMetricsF metrics(opt.font);
        const double margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, mList) + 1;
        const double x = textRect.left() - opt.rect.left() + margin + offset;
        const double y = textRect.top() - opt.rect.top() +
                         (textRect.height() + metrics.ascent() - metrics.descent()) / 2.0;

        painter->save();
        painter->translate(opt.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        bool drawn = false;
        {
            Graphics g(painter);
            const bool selected = opt.state & QStyle::State_Selected;
            g.SetDrawingColor(FromQColor(opt.palette.color(
                selected ? QPalette::HighlightedText : QPalette::Text)));
            g.SetFontName(opt.font.family());
            g.SetFontSize(QFontInfo(opt.font).pixelSize());
            g.SetBold(opt.font.bold());
            g.SetItalic(opt.font.italic());
            if (mList->PaintCellText) {
                drawn = mList->PaintCellText(g, index.row(), index.column(), x, y);
            } else {
                const QFontMetricsF fit(opt.font);
                g.DrawText(fit.elidedText(text, opt.textElideMode, opt.rect.width() - x), x, y);
                drawn = true;
            }
        }
        painter->restore();
        if (!drawn) {
            opt.text = text;
            opt.backgroundBrush = Qt::NoBrush;
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, mList);
        }
    }

private:
    DesktopListBox* mList;
};

DesktopListBox::DesktopListBox(QWidget* parent) : QTreeWidget(parent), DesktopControl(this)
{
    setColumnCount(1);
    mDirections.assign(1, SortDirections::Ascending);
    mOffsets.assign(1, 0.0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setItemDelegate(new Delegate(this));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &DesktopListBox::SelectionChanged,
            Qt::DirectConnection);
}

void DesktopListBox::SetColumnCount(std::int64_t count)
{
    const int columns = static_cast<int>(std::max<std::int64_t>(1, count));
    setColumnCount(columns);
    mDirections.resize(static_cast<std::size_t>(columns), SortDirections::Ascending);
    mOffsets.resize(static_cast<std::size_t>(columns), 0.0);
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

void DesktopListBox::AddRowAt(std::int64_t index, const QString& text)
{
    if (index < 0 || index > RowCount()) {
        throw OutOfBoundsException();
    }
    insertTopLevelItem(static_cast<int>(index), new ListRow(QStringList{text}));
    mLastAdded = index;
}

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
    {
        const QSignalBlocker blocker(this);
        delete item;
        if (wasSelected && RowSelectionType() == RowSelectionTypes::Single) {
            clearSelection();
        }
    }
    if (wasSelected) {
        emit SelectionChanged();
    }
}

void DesktopListBox::RemoveAllRows()
{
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

QVariant DesktopListBox::RowTagAt(std::int64_t row) const
{
    return Row(row)->data(0, Qt::UserRole);
}

void DesktopListBox::SetRowTagAt(std::int64_t row, const QVariant& tag)
{
    Row(row)->setData(0, Qt::UserRole, tag);
}

std::int64_t DesktopListBox::SelectedRowIndex() const
{
    for (std::int64_t row = 0; row < RowCount(); ++row) {
        if (topLevelItem(static_cast<int>(row))->isSelected()) {
            return row;
        }
    }
    return -1;
}

void DesktopListBox::SetSelectedRowIndex(std::int64_t row)
{
    if (row == -1) {
        clearSelection();
        return;
    }
    QTreeWidgetItem* item = Row(row);
    if (SelectedRowCount() == 1 && item->isSelected()) {
        return;
    }
    {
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
    if (selected && RowSelectionType() == RowSelectionTypes::Single) {
        SetSelectedRowIndex(row);
        return;
    }
    Row(row)->setSelected(selected);
}

DesktopListBox::SortDirections DesktopListBox::ColumnSortDirectionAt(std::int64_t column) const
{
    CheckColumn(column);
    return mDirections[static_cast<std::size_t>(column)];
}

void DesktopListBox::SetColumnSortDirectionAt(std::int64_t column, SortDirections direction)
{
    CheckColumn(column);
    mDirections[static_cast<std::size_t>(column)] = direction;
}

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
    emit DoublePressed();
}

} // namespace Platform
