#pragma once
// A search field that searches while the user types: 500 ms after the text
// last changed to a non-empty text (or after the field gains the focus with
// text in it) it asks its holder, through Search, to fill an empty menu with
// one item per result, and shows the items in a floating list under itself.
// The keyboard focus stays in the field: with the list open, Up and Down move
// its highlight and Return and Enter choose the highlighted row; a click on a
// row chooses it too, and ResultPressed hands the holder that row's item.
// Emptying the text, losing the focus or a refused search closes the list;
// Escape empties the text. Unfocused, the field draws its boundary in the
// frame colour moved towards the text colour until it stands out from its
// backdrop; focused, in the dark appearance, in the highlight colour moved so.

#include "guide/NimbiOverlayMenu.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopMenuItem.h"
#include "platform/forms/DesktopTextField.h"

#include <QPointer>
#include <functional>
#include <vector>

namespace Platform {
class Timer;
}

// The menu a search fills: one item per result row.
class SearchResultMenu {
public:
    void AddMenu(const Platform::DesktopMenuItem& item) { mItems.push_back(item); }
    std::int64_t Count() const { return static_cast<std::int64_t>(mItems.size()); }
    std::int64_t LastRowIndex() const { return Count() - 1; }
    const Platform::DesktopMenuItem& MenuAt(std::int64_t index) const { return mItems.at(std::size_t(index)); }

private:
    std::vector<Platform::DesktopMenuItem> mItems;
};

class NimbiSearchControl : public Platform::DesktopTextField, public Platform::AppearanceChangedHandler {
    Q_OBJECT
public:
    explicit NimbiSearchControl(QWidget* parent = nullptr);
    ~NimbiSearchControl() override;

    // Fills the menu for the field's text; true shows its items, false closes the list.
    std::function<bool(SearchResultMenu& menu)> Search;
    // Offered every key first (its text); true consumes it.
    std::function<bool(const QString& key)> KeyDown;

    void CloseResults();
    // Puts the open list's corner on the field's anchor again.
    void WindowDidMove();
    void AppearanceChanged() override;

    // The colour the field stands on (by default its window's); the boundary
    // stands out from it.
    Platform::ColorGroup Backdrop() const { return mBackdrop; }
    void SetBackdrop(const Platform::ColorGroup& colour);
    // The boundary's colour in the appearance and focus in force now; invalid
    // where the style's own frame is kept (focused, in the light appearance).
    QColor BoundaryColor() const;

    bool ResultsOpen() const;
    const SearchResultMenu& BaseMenu() const { return mBaseMenu; }
    NimbiOverlayMenu* Overlay() const { return mOverlay; }
    Platform::Timer* SearchTimer() const { return mSearchTimer; }
    // The screen point under which the list hangs: the field's bottom-left
    // corner, one point up.
    QPoint OverlayPopupPosition() const;

signals:
    void ResultPressed(const Platform::DesktopMenuItem& item);
    void Pressed();
    void FocusReceived();

protected:
    void RaiseOpening() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void TextWasChanged();
    void FieldPressed();
    void RestartTimer();
    void DoSearch();
    void OverlayPopup();
    void OverlayUpdateMenu(double scale);
    void OverlayPopupClose();
    void OverlayChangeEvent(const std::shared_ptr<NimbiOverlayMenuRow>& row);
    double Scale() const;

    SearchResultMenu mBaseMenu;
    QPointer<NimbiOverlayMenu> mOverlay;
    Platform::Timer* mSearchTimer = nullptr;
    Platform::ColorGroup mBackdrop;
};
