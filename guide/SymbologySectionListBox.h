#pragma once
// A one-column sidebar list that draws its rows itself: the row's icon at the
// left, its text in the medium-weight interface font, and behind the selected
// row a rounded bar whose colour follows the keyboard focus, the window's
// activation and the appearance, unless the owner set colours of its own.
// Lists tied as siblings share one selection: a row selected here clears
// theirs. Every selection change, by the user or by code, is reported once
// with SelectionChangedEvent before the change returns.

#include "guide/SidebarColors.h"
#include "guide/SymbologySectionRow.h"
#include "platform/forms/DesktopListBox.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {
class Graphics;
class Timer;
} // namespace Platform

class SymbologySectionListBox : public Platform::DesktopListBox {
    Q_OBJECT
public:
    using SystemEffects = SidebarColors::SystemEffects;

    explicit SymbologySectionListBox(QWidget* parent = nullptr);
    ~SymbologySectionListBox() override;

    // A row showing the text with the image; its row tag is a SymbologySectionRow.
    virtual void AddRow(const std::shared_ptr<Controls::PictureGroup>& image, const QString& text);
    using DesktopListBox::AddRow;

    // The bar and text colours while the list is active, when switched on. An
    // invalid group is none: setting none while a colour is stored is
    // NilObjectException.
    Platform::ColorGroup CustomSelectionColor() const { return mSelection.color; }
    void SetCustomSelectionColor(const Platform::ColorGroup& color);
    bool HasCustomSelectionColor() const { return mSelection.on; }
    void SetHasCustomSelectionColor(bool v);
    Platform::ColorGroup CustomSelectedTextColor() const { return mSelectedText.color; }
    void SetCustomSelectedTextColor(const Platform::ColorGroup& color);
    bool HasCustomSelectedTextColor() const { return mSelectedText.on; }
    void SetHasCustomSelectedTextColor(bool v);

    // While on, neither a click nor a key leaves the list without a selection.
    bool RequiresSelection() const { return mRequiresSelection; }
    void SetRequiresSelection(bool v) { mRequiresSelection = v; }

    // The lists that lose their selection when this one gets one (owned by the owner).
    std::vector<QPointer<SymbologySectionListBox>> Siblings;

    // Whether the list's window is active, and whether the list is its window's focus control.
    bool Active() const;
    bool HasFocus() const;
    std::int64_t LastSelectionChangedIndex() const { return mLastSelectionChangedIndex; }
    bool WasActiveAtLastPaint() const { return mWasActiveAtLastPaint; }

    // The owner's events. MouseDown true takes the click (then MouseDrag and
    // MouseUp reach the owner); PaintCellBackground true means the owner
    // painted the cell (graphics in cell coordinates). The owner's
    // PaintCellText is the base list's member of that name.
    std::function<bool(std::int64_t x, std::int64_t y)> MouseDown;
    std::function<void(std::int64_t x, std::int64_t y)> MouseDrag;
    std::function<void(std::int64_t x, std::int64_t y)> MouseUp;
    std::function<bool(Platform::Graphics& g, std::int64_t row, std::int64_t column)> PaintCellBackground;

signals:
    void SelectionChangedEvent();
    void FocusReceived();
    void FocusLost();

protected:
    void RaiseOpening() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    class Painter;
    // A colour of our own and whether it is switched on.
    struct CustomColor {
        Platform::ColorGroup color;
        bool on = false;
    };
    void SetCustomColor(CustomColor& custom, const Platform::ColorGroup& color);
    void SwitchCustomColor(CustomColor& custom, bool on);
    void Initialize();
    void MaintainSiblings();
    void CheckForSelectionChange();
    void BaseSelectionChanged();
    // The cell painting of the list, in cell coordinates.
    void PaintBackground(QPainter& painter, const QSize& cell, std::int64_t row, std::int64_t column);
    void PaintContent(QPainter& painter, const QSize& cell, std::int64_t row, std::int64_t column);

    bool mInstanceHandlingMouseDown = false;
    std::int64_t mLastSelectionChangedIndex = -1000;
    CustomColor mSelectedText;
    CustomColor mSelection;
    bool mRequiresSelection = false;
    Platform::Timer* mSelectionChangedTimer;
    bool mWasActiveAtLastPaint = false;
};
