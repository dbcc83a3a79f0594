/*
 * Ties drag and drop to a single list: startDrag packs the selected row's index together with the
 * list's identity, and the enter, move and drop handlers accept only data that DraggedRow can read
 * back as a current row of this same list. A drop turns the pointer position into an insertion
 * index, offers it to DragReorderRows and, unless that takes over, ends in MoveRow. Insertion
 * indexes are counted while the dragged row is still in place, so both DropIndexAt and MoveRow
 * work with 0 to RowCount().
 */
#include "gs1/forms/ReorderingListBox.h"

#include "platform/Errors.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>
#include <QPixmap>
#include <QSignalBlocker>

namespace GS1Forms {

namespace {

// The list's identity inside the drag data, so a drop from another list
// (or another run of the application) is refused.
QByteArray Identity(const ReorderingListBox* list)
{
    // Process id, a colon and the object's address in hex. Neither part contains a space, which
    // RowMimeData relies on as its separator.
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(list), 16);
}

} // namespace

const QString ReorderingListBox::RowMimeType = QStringLiteral("application/x-tessaly-list-row");

ReorderingListBox::ReorderingListBox(QWidget* parent) : DesktopListBox(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

void ReorderingListBox::SetRowImageAt(std::int64_t row, const QImage& image)
{
    if (row < 0 || row >= RowCount()) {
        throw Platform::OutOfBoundsException();
    }
    // A null image removes the row's picture.
    topLevelItem(static_cast<int>(row))->setIcon(0, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull()) {
        // The icon size belongs to the whole list, so the last picture set decides the size for
        // every row.
        setIconSize(image.deviceIndependentSize().toSize());
    }
}

QImage ReorderingListBox::RowImageAt(std::int64_t row) const
{
    if (row < 0 || row >= RowCount()) {
        throw Platform::OutOfBoundsException();
    }
    const QIcon icon = topLevelItem(static_cast<int>(row))->icon(0);
    // Rendered for the list's current icon size, so the result can differ in size from the image
    // that was set.
    return icon.isNull() ? QImage() : icon.pixmap(iconSize()).toImage();
}

QMimeData* ReorderingListBox::RowMimeData(std::int64_t row) const
{
    auto* data = new QMimeData;
    // For row 3 the data reads "<identity> 3". The caller owns the returned object; startDrag
    // passes it on to the QDrag.
    data->setData(RowMimeType, Identity(this) + ' ' + QByteArray::number(static_cast<qlonglong>(row)));
    return data;
}

std::int64_t ReorderingListBox::DraggedRow(const QMimeData* data) const
{
    if (!data || !data->hasFormat(RowMimeType)) {
        return -1;
    }
    const QList<QByteArray> parts = data->data(RowMimeType).split(' ');
    if (parts.size() != 2 || parts[0] != Identity(this)) {
        return -1;
    }
    bool ok = false;
    const qlonglong row = parts[1].toLongLong(&ok);
    // The row count is checked at every call, so an index that no longer exists after rows were
    // removed during the drag is refused.
    return ok && row >= 0 && row < RowCount() ? row : -1;
}

std::int64_t ReorderingListBox::DropIndexAt(const QPoint& viewportPoint) const
{
    QTreeWidgetItem* item = itemAt(viewportPoint);
    if (!item) {
        // Above the first row stays at the top; anywhere else below the rows.
        return RowCount() > 0 && viewportPoint.y() < visualItemRect(topLevelItem(0)).top() ? 0 : RowCount();
    }
    const std::int64_t index = indexOfTopLevelItem(item);
    const QRect rect = visualItemRect(item);
    // The upper half of row 2 gives 2, its lower half gives 3.
    return viewportPoint.y() < rect.center().y() ? index : index + 1;
}

void ReorderingListBox::MoveRow(std::int64_t from, std::int64_t before)
{
    if (from < 0 || from >= RowCount() || before < 0 || before > RowCount()) {
        throw Platform::OutOfBoundsException();
    }
    // Taking the row out shifts the later ones up by one. Moving row 1 before 4 inserts at 3,
    // while moving row 3 before 1 inserts at 1. Both before == from and before == from + 1 leave
    // the row where it is.
    const std::int64_t to = before > from ? before - 1 : before;
    if (to == from) {
        return;
    }
    // A row taken out of the list loses its selection: the same rows are
    // selected again once it is back.
    const QList<QTreeWidgetItem*> selected = selectedItems();
    QTreeWidgetItem* current = currentItem();
    // Holds back the list's own signals until the method returns, so its listeners don't see the
    // passing selection changes.
    const QSignalBlocker blocker(this);
    // The item is taken out, not deleted, so its contents and the pointers saved above stay valid.
    QTreeWidgetItem* item = takeTopLevelItem(static_cast<int>(from));
    insertTopLevelItem(static_cast<int>(to), item);
    clearSelection();
    if (current) {
        // NoUpdate moves the current item without selecting it; the selection is restored
        // separately below.
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
    for (QTreeWidgetItem* row : selected) {
        row->setSelected(true);
    }
}

void ReorderingListBox::startDrag(Qt::DropActions)
{
    const std::int64_t row = SelectedRowIndex();
    if (row < 0) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(RowMimeData(row));
    const QRect rect = visualItemRect(topLevelItem(static_cast<int>(row)));
    drag->setPixmap(viewport()->grab(rect));
    // Keeps the picture under the pointer at the spot where the row was grabbed.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - rect.topLeft());
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ReorderingListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (DraggedRow(event->mimeData()) >= 0) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ReorderingListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (DraggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // Near the top or bottom edge the list scrolls, so a row can go to a
    // place out of sight.
    const int y = event->position().toPoint().y();
    if (hasAutoScroll() && (y < autoScrollMargin() || y > viewport()->height() - autoScrollMargin())) {
        startAutoScroll();
    }
}

void ReorderingListBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    stopAutoScroll();
    event->accept();
}

void ReorderingListBox::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    const std::int64_t row = DraggedRow(event->mimeData());
    if (row < 0) {
        event->ignore();
        return;
    }
    // The list moves the row itself; the drag's source deletes nothing.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    const std::int64_t before = DropIndexAt(event->position().toPoint());
    // Either edge of the dragged row is its present place: for row 2 that is 2 or 3. The callback
    // is not asked then.
    if (before == row || before == row + 1) {
        return;
    }
    if (DragReorderRows && DragReorderRows(row, before)) {
        return;
    }
    MoveRow(row, before);
}

} // namespace GS1Forms
