#pragma once
// A list box whose rows the user reorders by dragging them within the list;
// rows cannot be dragged out of it, and nothing from outside drops in. A drop
// at a new place first asks DragReorderRows (the dragged row and the index
// the row would be dropped before); false lets the list move the row, with
// its tag, picture and cells, and keeps its selection. Rows may carry a
// picture, drawn at the start of the first cell.

#include "platform/forms/DesktopListBox.h"

#include <QImage>
#include <functional>

class QMimeData;

namespace GS1Forms {

class ReorderingListBox : public Platform::DesktopListBox {
    Q_OBJECT
public:
    // The drag's data format: the list's own, with the dragged row.
    static const QString RowMimeType;

    explicit ReorderingListBox(QWidget* parent = nullptr);

    void SetRowImageAt(std::int64_t row, const QImage& image);
    QImage RowImageAt(std::int64_t row) const;

    // The data a drag of that row carries.
    QMimeData* RowMimeData(std::int64_t row) const;
    // The index before which a drop at that point of the viewport puts a row:
    // 0 to RowCount().
    std::int64_t DropIndexAt(const QPoint& viewportPoint) const;
    // Moves row from so that it stands before the row that was at index
    // before (0 to RowCount()).
    void MoveRow(std::int64_t from, std::int64_t before);

    // The user dropped row at a new place, before the list moves it; true
    // keeps the list as it is.
    std::function<bool(std::int64_t row, std::int64_t before)> DragReorderRows;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The dragged row of data that came from this list; -1 otherwise.
    std::int64_t DraggedRow(const QMimeData* data) const;
};

} // namespace GS1Forms
