#pragma once
// Popup menu. It never selects a row by itself: adding rows leaves no
// selection until code or the user selects one. Rows carry tags; separators
// count as rows. SelectionChanged is raised once for every change, by code as
// by the user, and not for selecting the row already selected.

#include "platform/forms/DesktopControl.h"
#include "platform/forms/DesktopMenuItem.h"

#include <QComboBox>

#include <optional>
#include <utility>
#include <vector>

namespace Platform {

class DesktopPopupMenu : public QComboBox, public DesktopControl {
    Q_OBJECT
public:
    explicit DesktopPopupMenu(QWidget* parent = nullptr);

    void AddRow(const QString& text, const QVariant& tag = {});
    void AddRow(const DesktopMenuItem& item) { AddRow(item.Text(), item.Tag()); }
    // Rows from text lines, as a form's initial value gives them.
    void AddRows(const QStringList& texts);
    void AddSeparator();
    void AddRowAt(std::int64_t index, const QString& text, const QVariant& tag = {});
    void RemoveRowAt(std::int64_t index);
    void RemoveAllRows();

    std::int64_t RowCount() const { return count(); }
    std::int64_t LastRowIndex() const { return count() - 1; }
    QString RowTextAt(std::int64_t index) const;
    QVariant RowTagAt(std::int64_t index) const;
    void SetRowTagAt(std::int64_t index, const QVariant& tag);
    bool RowIsSeparator(std::int64_t index) const;

    // -1 for no selection.
    std::int64_t SelectedRowIndex() const { return currentIndex(); }
    void SetSelectedRowIndex(std::int64_t index);
    QString SelectedRowText() const;
    DesktopMenuItem SelectedRow() const;
    // Selects the first row whose tag equals tag; no such row is an invalid argument.
    void SelectRowWithTag(const QVariant& tag);
    // Selects the first row with that text (ignoring case); no such row is an invalid argument.
    void SelectRowWithText(const QString& text);

    // A row text ending in this (a mark) keeps it whole where the menu is too
    // narrow for the text: while such a row is selected the menu widens to
    // show it whole where its parent leaves it room (up to the parent's
    // edge, less the margin on its left); beside a control on its right, it
    // keeps its own width while that shows the text's first character before
    // the mark, else widens up to a small gap before the control. What comes
    // before the mark is cut where the width is not enough (the mark alone
    // where not even an ellipsis fits before it, the menu never narrower than
    // the mark). It takes its own width again once another row is selected.
    // Empty: cut at the end, as any row.
    void SetKeptEnding(const QString& ending);
    // The selected row's text as the menu draws it in its width.
    QString DisplayedText() const;
    // The width at which the menu draws text whole, in its font and style.
    int WidthShowing(const QString& text) const;

    void showPopup() override;

signals:
    void Opening();
    void SelectionChanged(const Platform::DesktopMenuItem& item);

protected:
    void RaiseOpening() override { emit Opening(); }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CheckIndex(std::int64_t index) const;
    void InsertQuietly(int index, const QString& text, const QVariant& tag, bool separator);
    DesktopMenuItem ItemAt(int index) const;
    // The room the label's text has in the menu's present width.
    int LabelWidth() const;
    // Whether the selected row ends in the kept ending.
    bool MarkedRowSelected() const;
    bool Marked(const QString& row) const;
    // The rejected text colour, legible on those backgrounds.
    QColor RejectedColorOn(const std::vector<QColor>& backgrounds, QPalette::ColorRole text) const;
    // The widest the menu may grow from its left edge, and whether a
    // control beside it on its right bounds it.
    std::pair<int, bool> Room() const;
    // Widens the menu for a marked row, or gives it back its own width.
    void FitMarkedRow();

    QString mKeptEnding;
    // The menu's own width while it is widened for a marked row.
    std::optional<int> mOwnWidth;
    int mFittedWidth = -1;
    bool mFitting = false;
};

} // namespace Platform
