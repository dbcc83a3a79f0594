#pragma once
// A list of rows with one or more text columns and a tag per row. Selection
// changes raise SelectionChanged once, by code as by the user; removing the
// selected row leaves no selection. PaintCellText may draw a cell's text
// itself and return true, else the list draws it. DoublePressed is raised for
// a double-click anywhere in the list, on a row or not.

#include "platform/forms/DesktopControl.h"

#include <QTreeWidget>
#include <functional>

namespace Platform {

class Graphics;

class DesktopListBox : public QTreeWidget, public DesktopControl {
    Q_OBJECT
public:
    enum class RowSelectionTypes : std::int64_t { Single = 0, Multiple = 1 };
    enum class SortDirections : std::int64_t { Descending = -1, None = 0, Ascending = 1 };

    explicit DesktopListBox(QWidget* parent = nullptr);

    std::int64_t ColumnCount() const { return columnCount(); }
    void SetColumnCount(std::int64_t count);
    bool HasHeader() const { return !isHeaderHidden(); }
    void SetHasHeader(bool v) { setHeaderHidden(!v); }
    void SetHeaderAt(std::int64_t column, const QString& text);
    // 0 for the style's height.
    std::int64_t DefaultRowHeight() const { return mRowHeight; }
    void SetDefaultRowHeight(std::int64_t height);
    bool HasBorder() const { return frameShape() != QFrame::NoFrame; }
    void SetHasBorder(bool v) { setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame); }
    RowSelectionTypes RowSelectionType() const;
    void SetRowSelectionType(RowSelectionTypes type);

    // A row with text in its first cell, or one text per cell.
    void AddRow(const QString& text);
    void AddRow(const QStringList& cells);
    void AddRowAt(std::int64_t index, const QString& text);
    std::int64_t LastAddedRowIndex() const { return mLastAdded; }
    void RemoveRowAt(std::int64_t index);
    void RemoveAllRows();
    std::int64_t RowCount() const { return topLevelItemCount(); }
    std::int64_t LastRowIndex() const { return RowCount() - 1; }

    // Points the texts of a column are drawn to the right of where the
    // column's alignment puts them; 0 when made.
    double ColumnAlignmentOffsetAt(std::int64_t column) const;
    void SetColumnAlignmentOffsetAt(std::int64_t column, double offset);

    QString CellTextAt(std::int64_t row, std::int64_t column = 0) const;
    void SetCellTextAt(std::int64_t row, std::int64_t column, const QString& text);
    QVariant RowTagAt(std::int64_t row) const;
    void SetRowTagAt(std::int64_t row, const QVariant& tag);

    // The first selected row, or -1; setting it selects that row alone.
    std::int64_t SelectedRowIndex() const;
    void SetSelectedRowIndex(std::int64_t row);
    std::int64_t SelectedRowCount() const { return selectedItems().size(); }
    bool RowSelectedAt(std::int64_t row) const;
    void SetRowSelectedAt(std::int64_t row, bool selected);

    // Sorting: Sort orders the rows by the sorting column, texts compared ignoring case.
    std::int64_t SortingColumn() const { return mSortingColumn; }
    void SetSortingColumn(std::int64_t column) { mSortingColumn = column; }
    SortDirections ColumnSortDirectionAt(std::int64_t column) const;
    void SetColumnSortDirectionAt(std::int64_t column, SortDirections direction);
    void Sort();

    // Draws a cell's text: graphics in cell coordinates, the row, the column and
    // the place (x, baseline y) where the list would draw it. True when drawn.
    std::function<bool(Graphics& g, std::int64_t row, std::int64_t column, double x, double y)>
        PaintCellText;

signals:
    void Opening();
    void SelectionChanged();
    void DoublePressed();

protected:
    void RaiseOpening() override { emit Opening(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Delegate;
    QTreeWidgetItem* Row(std::int64_t row) const;
    void CheckColumn(std::int64_t column) const;
    std::int64_t mRowHeight = 0;
    std::int64_t mLastAdded = -1;
    std::int64_t mSortingColumn = -1;
    std::vector<SortDirections> mDirections;
    std::vector<double> mOffsets;
};

} // namespace Platform
