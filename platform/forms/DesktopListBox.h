#pragma once
// A list of rows with one or more text columns and a tag per row. Selection
// changes raise SelectionChanged once, by code as by the user; removing a
// selected row selects no other row. What asks of the selection as a whole
// reads its spans of rows, not its rows one by one, so that a list of a
// hundred thousand rows, every other one selected, answers at once. PaintCellText may draw a cell's text
// itself and return true, else the list draws it. DoublePressed is raised for
// a double-click anywhere in the list, on a row or not.
//
// Columns of type TextField are edited in place: EditCellAt opens the cell
// editor (a click on a selected row's cell or a double-click does too), and
// the typed text is in the cell once the editor closes. Keys typed in the
// editor reach CellKeyDown first, keys typed in the list itself KeyDown; both
// consume the key by returning true. Tab and Shift-Tab come as "\t" (ask the
// keyboard for Shift), Backspace as "\b".
//
// Column widths are shares of the list's width ("3*,2*") or fixed pixels.

#include "platform/forms/DesktopControl.h"

#include <QPointer>
#include <QTreeWidget>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace Platform {

class Graphics;

class DesktopListBox : public QTreeWidget, public DesktopControl {
    Q_OBJECT
public:
    enum class RowSelectionTypes : std::int64_t { Single = 0, Multiple = 1 };
    enum class SortDirections : std::int64_t { Descending = -1, None = 0, Ascending = 1 };

    explicit DesktopListBox(QWidget* parent = nullptr);
    ~DesktopListBox() override;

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
    // Many rows at the end at once, one text list per row.
    void AddRows(const std::vector<QStringList>& rows);
    std::int64_t LastAddedRowIndex() const { return mLastAdded; }
    void RemoveRowAt(std::int64_t index);
    // Removes every selected row in one pass, the others kept in their order
    // and none of them selected; SelectionChanged once when any was removed.
    // The row in the place of the first removed becomes the current one, and
    // the first row kept at or below the top of the view stays at its top.
    // The kept rows are back in the list before the removed ones are freed,
    // on a thread of their own, or on the window's thread when no thread can
    // start: a row's data (its texts and tags) must be free of anything that
    // may only be destroyed on the window's thread (no QObject, widget, icon
    // or QPixmap held by a tag).
    void RemoveSelectedRows();
    void RemoveAllRows();
    std::int64_t RowCount() const { return topLevelItemCount(); }
    std::int64_t LastRowIndex() const { return RowCount() - 1; }

    // Points the texts of a column are drawn to the right of where the
    // column's alignment puts them; 0 when made.
    double ColumnAlignmentOffsetAt(std::int64_t column) const;
    void SetColumnAlignmentOffsetAt(std::int64_t column, double offset);

    QString CellTextAt(std::int64_t row, std::int64_t column = 0) const;
    void SetCellTextAt(std::int64_t row, std::int64_t column, const QString& text);
    // The texts of a column, one per row in order, set at once: the rows
    // are not changed one by one. The selection, the current row and the
    // row at the top of the view stay; the cell being edited is closed first.
    void SetColumnTexts(std::int64_t column, const QStringList& texts);
    QVariant RowTagAt(std::int64_t row) const;
    void SetRowTagAt(std::int64_t row, const QVariant& tag);

    // The first selected row, or -1; setting it selects that row alone.
    std::int64_t SelectedRowIndex() const;
    void SetSelectedRowIndex(std::int64_t row);
    // Scrolls up or down until the row stands in the middle of the view; the
    // columns keep their place across.
    void CenterRow(std::int64_t row);
    std::int64_t SelectedRowCount() const;
    bool RowSelectedAt(std::int64_t row) const;
    void SetRowSelectedAt(std::int64_t row, bool selected);

    enum class CellTypes : std::int64_t { Default = 0, TextField = 1 };
    CellTypes ColumnTypeAt(std::int64_t column) const;
    void SetColumnTypeAt(std::int64_t column, CellTypes type);
    // Opens the editor on the cell, closing (and keeping the text of) one that is open.
    void EditCellAt(std::int64_t row, std::int64_t column);
    // Closes the open editor, if any, its text kept in the cell: Return queues
    // that, so what reads the cells at once closes the editor first.
    void CloseCellEditor();
    // The cell whose editor is open; -1 when none is.
    std::int64_t EditedRow() const;
    std::int64_t EditedColumn() const;
    QWidget* CellEditor() const { return mEditor; }

    // "3*,2*": the columns share the width 3 : 2; a column left out gets one share.
    void SetColumnWidths(const QString& shares);
    // A fixed width in pixels; the shares no longer apply.
    void SetColumnWidthAt(std::int64_t column, std::int64_t width);
    std::int64_t ColumnWidthAt(std::int64_t column) const;
    bool HasHorizontalScrollbar() const { return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }
    void SetHasHorizontalScrollbar(bool v);
    bool ColumnsResizable() const;
    void SetColumnsResizable(bool v);

    std::function<bool(std::int64_t row, std::int64_t column, const QString& key)> CellKeyDown;
    std::function<bool(const QString& key)> KeyDown;

    // Sorting: Sort orders the rows by the sorting column, texts compared ignoring case.
    std::int64_t SortingColumn() const { return mSortingColumn; }
    void SetSortingColumn(std::int64_t column) { mSortingColumn = column; }
    SortDirections ColumnSortDirectionAt(std::int64_t column) const;
    void SetColumnSortDirectionAt(std::int64_t column, SortDirections direction);
    void Sort();

    // Draws a cell's text: graphics in cell coordinates, the row, the column and
    // the place (x, baseline y) where the list would draw it. True when drawn.
    std::function<bool(Graphics& g, std::int64_t row, std::int64_t column, double x, double y)> PaintCellText;

signals:
    void Opening();
    void SelectionChanged();
    void DoublePressed();

protected:
    void RaiseOpening() override { emit Opening(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scrolls up or down to the row as the hint says, the columns kept in place.
    void ScrollRowTo(int row, ScrollHint hint);
    class Delegate;
    void ApplyShares();
    static QString KeyText(const QKeyEvent& event);
    QTreeWidgetItem* Row(std::int64_t row) const;
    // The selected rows as spans of first and last row, in order, none
    // overlapping or touching another.
    std::vector<std::pair<int, int>> SelectedSpans() const;
    // The row at the top of the view, or -1.
    int TopRow() const;
    void CheckColumn(std::int64_t column) const;
    // Frees rows taken out of the list (takeChildren: no view or parent
    // left) on a thread of their own, or here when none can start.
    void FreeRows(QList<QTreeWidgetItem*> rows) noexcept;
    std::thread mFreeing;
    std::int64_t mRowHeight = 0;
    std::int64_t mLastAdded = -1;
    std::int64_t mSortingColumn = -1;
    std::vector<SortDirections> mDirections;
    std::vector<CellTypes> mCellTypes;
    std::vector<double> mShares;
    QPointer<QWidget> mEditor;
    std::vector<double> mOffsets;
};

} // namespace Platform
