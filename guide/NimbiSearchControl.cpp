/*
 * Turns typing into searches and searches into a floating list. A change of text or a gained focus
 * starts a one-shot timer; when it fires, or Return is pressed, DoSearch has the holder fill a
 * fresh menu, stores it and rebuilds the overlay's rows from it. A chosen row comes back through
 * the overlay's Change callback and leaves as ResultPressed. The overlay has no parent widget, so
 * this control deletes it itself.
 */
#include "guide/NimbiSearchControl.h"

#include "guide/NimbiSearchControlResultRow.h"
#include "guide/grid/SymbologyTileGrid.h"
#include "platform/Timer.h"
#include "platform/forms/SystemColors.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWindow>
#include <exception>

NimbiSearchControl::NimbiSearchControl(QWidget* parent) : DesktopTextField(parent)
{
    setClearButtonEnabled(true);
    // The list, the menu and the timer exist from the start, as after opening.
    mOverlay = new NimbiOverlayMenu;
    // The callback holds a bare pointer to this control, which is why the destructor empties it
    // before closing the overlay.
    mOverlay->Change = [this](NimbiOverlayMenu*, const std::shared_ptr<NimbiOverlayMenuRow>& row) {
        OverlayChangeEvent(row);
    };
    mSearchTimer = new Platform::Timer(this);
    mSearchTimer->SetRunMode(Platform::Timer::RunModes::Off);
    mSearchTimer->SetPeriod(500);
    connect(mSearchTimer, &Platform::Timer::Action, this, &NimbiSearchControl::DoSearch);
    connect(this, &DesktopTextField::TextChanged, this, &NimbiSearchControl::TextWasChanged);
    connect(this, &QLineEdit::returnPressed, this, &NimbiSearchControl::FieldPressed);
}

// The timer is a child object and still exists here. The overlay is held by a guarded pointer,
// which is null if something else has already deleted it. Its callback goes first, so that closing
// cannot call into a control being destroyed.
NimbiSearchControl::~NimbiSearchControl()
{
    mSearchTimer->SetRunMode(Platform::Timer::RunModes::Off);
    if (mOverlay) {
        mOverlay->Change = {};
        mOverlay->close();
        delete mOverlay.data();
    }
}

void NimbiSearchControl::RaiseOpening()
{
    DesktopTextField::RaiseOpening();
}

// Starting the period afresh joins quick typing into one search: changes at 0, 200 and 400 ms lead
// to one search at about 900 ms. The mode is set each time because emptying the field switches the
// timer off.
void NimbiSearchControl::RestartTimer()
{
    mSearchTimer->SetRunMode(Platform::Timer::RunModes::Single);
    mSearchTimer->Reset();
}

// Stopping the timer matters as much as closing the list: a search still waiting from the last
// letter would otherwise run on an empty field.
void NimbiSearchControl::TextWasChanged()
{
    if (!Text().isEmpty()) {
        RestartTimer();
    } else {
        // No search follows an emptied field.
        mSearchTimer->SetRunMode(Platform::Timer::RunModes::Off);
        OverlayPopupClose();
    }
}

// Coming back to a field with text searches again although the text is unchanged, since losing the
// focus closed the list.
void NimbiSearchControl::focusInEvent(QFocusEvent* event)
{
    DesktopTextField::focusInEvent(event);
    if (!Text().isEmpty()) {
        RestartTimer();
    }
    emit FocusReceived();
}

void NimbiSearchControl::focusOutEvent(QFocusEvent* event)
{
    OverlayPopupClose();
    DesktopTextField::focusOutEvent(event);
}

// Return searches at once instead of waiting for the timer. Pressed is emitted for an empty field
// too, and after the search, so a listener finds the results already updated.
void NimbiSearchControl::FieldPressed()
{
    if (!Text().isEmpty()) {
        DoSearch();
    } else {
        OverlayPopupClose();
    }
    emit Pressed();
}

void NimbiSearchControl::DoSearch()
{
    // A new menu for each search keeps results from piling up. It replaces mBaseMenu only when
    // Search returns true; a refused search closes the list but leaves the former items in
    // mBaseMenu.
    SearchResultMenu menu;
    if (!Search) {
        OverlayPopupClose();
        return;
    }
    if (Search(menu)) {
        mBaseMenu = menu;
        if (mBaseMenu.Count() == 0) {
            // Nothing found: no list, rather than the last one left standing.
            OverlayPopupClose();
            return;
        }
        OverlayPopup();
    } else {
        OverlayPopupClose();
    }
}

// Before the window has a native handle there is no ratio to read, so 1.0 is used; ratios below 1
// are raised to 1.0 as well.
double NimbiSearchControl::Scale() const
{
    const QWidget* top = window();
    const double scale = top && top->windowHandle() ? top->windowHandle()->devicePixelRatio() : 1.0;
    return scale >= 1 ? scale : 1.0;
}

QPoint NimbiSearchControl::OverlayPopupPosition() const
{
    return mapToGlobal(QPoint(0, height() - 1));
}

void NimbiSearchControl::OverlayPopup()
{
    if (!mOverlay) {
        return;
    }
    const QPoint anchor = OverlayPopupPosition();
    const double scale = Scale();
    // The rows are rebuilt before the popup opens, and both get the same scale, so the row
    // pictures match the overlay's pixels.
    OverlayUpdateMenu(scale);
    // The list floats above the guide without taking the focus from the field;
    // there is no desktop material behind it, so it draws its own background.
    mOverlay->TakeFocusWhenShown = false;
    mOverlay->Popup(anchor.x(), anchor.y(), scale);
}

// For an empty menu LastRowIndex is -1 and the loop does not run. A standard exception stops the
// filling and goes no further; rows added before it stay, and OverlayPopup carries on with them.
void NimbiSearchControl::OverlayUpdateMenu(double scale)
{
    try {
        mOverlay->RemoveAllRows();
        for (std::int64_t i = 0; i <= mBaseMenu.LastRowIndex(); ++i) {
            const Platform::DesktopMenuItem& item = mBaseMenu.MenuAt(i);
            auto row = std::make_shared<NimbiSearchControlResultRow>(item.Text());
            // The item travels with its row, and OverlayChangeEvent reads it back from here when
            // the row is chosen.
            row->Tag = QVariant::fromValue(item);
            row->SetScaleFactor(scale);
            row->SetHeight(row->HeightToFit());
            // A field width of 200 gives rows of 188. At 12 or less the result is not positive,
            // and the row falls back to its fitting width.
            row->SetWidth(Width() - 12);
            mOverlay->AddRow(row);
        }
    } catch (const std::exception&) {
    }
}

void NimbiSearchControl::OverlayPopupClose()
{
    if (mOverlay) {
        mOverlay->PopupClose();
    }
}

void NimbiSearchControl::CloseResults()
{
    OverlayPopupClose();
}

bool NimbiSearchControl::ResultsOpen() const
{
    return mOverlay && mOverlay->Visible();
}

void NimbiSearchControl::WindowDidMove()
{
    if (ResultsOpen()) {
        const QPoint anchor = OverlayPopupPosition();
        mOverlay->Move(anchor.x(), anchor.y());
    }
}

void NimbiSearchControl::SetBackdrop(const Platform::ColorGroup& colour)
{
    mBackdrop = colour;
    update();
}

// An invalid colour is a valid answer: it tells paintEvent to leave the style's frame alone.
// Without a backdrop set, the palette's window colour is what the boundary is contrasted with.
QColor NimbiSearchControl::BoundaryColor() const
{
    const QColor behind = mBackdrop.IsValid() ? mBackdrop.Value() : palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    if (!hasFocus()) {
        return Platform::SystemColors::TowardsContrast(Platform::SystemColors::FrameColor(), text, {behind},
                                                       Platform::SystemColors::kBoundaryContrast);
    }
    // The style's focus frame, a darker shade of the highlight, stands out in
    // the light appearance but too little on a dark window.
    if (!Platform::Appearance::IsDarkMode()) {
        return {};
    }
    return Platform::SystemColors::TowardsContrast(palette().color(QPalette::Highlight), text, {behind},
                                                   Platform::SystemColors::kBoundaryContrast);
}

void NimbiSearchControl::paintEvent(QPaintEvent* event)
{
    DesktopTextField::paintEvent(event);
    // The style's frame is a shade of the window colour, which all but
    // vanishes on a dark window.
    const QColor boundary = hasFrame() ? BoundaryColor() : QColor();
    if (!boundary.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Half a pixel puts the one-pixel line on pixel centres, and the rectangle is one smaller so
    // its right and bottom edges stay inside: a width of 100 gives lines at 0.5 and 99.5.
    painter.translate(0.5, 0.5);
    painter.setPen(boundary);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect().adjusted(0, 0, -1, -1)), 2, 2);
}

void NimbiSearchControl::AppearanceChanged()
{
    if (mOverlay) {
        mOverlay->AppearanceChanged();
    }
}

// A null row, a row of another type or a tag without a menu item is ignored without a signal.
void NimbiSearchControl::OverlayChangeEvent(const std::shared_ptr<NimbiOverlayMenuRow>& row)
{
    try {
        const auto result = std::dynamic_pointer_cast<NimbiSearchControlResultRow>(row);
        if (!result || !result->Tag.canConvert<Platform::DesktopMenuItem>()) {
            return;
        }
        emit ResultPressed(result->Tag.value<Platform::DesktopMenuItem>());
    } catch (const std::exception&) {
    }
}

// Keys pass through in a fixed order: the holder's KeyDown, the open list, Escape, then ordinary
// editing. Each step that uses a key returns, so later ones do not see it.
void NimbiSearchControl::keyPressEvent(QKeyEvent* event)
{
    const QString key = SymbologyTileGrid::KeyText(event->key(), event->text());
    if (KeyDown && KeyDown(key)) {
        event->accept();
        return;
    }
    // An empty key text becomes 0, which matches none of the codes below. Codes 30 and 31 move the
    // highlight up and down, 3 and 13 choose the row.
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (ResultsOpen()) {
        if (code == 30 || code == 31) {
            mOverlay->UpdateHoverUpOrDown(code == 30);
            event->accept();
            return;
        }
        // Returning here also keeps the key from the text field, whose returnPressed would start
        // another search through FieldPressed.
        if (code == 3 || code == 13) {
            mOverlay->DidPressReturnOrEnter();
            event->accept();
            return;
        }
    }
    // In an empty field Escape is left to the base class.
    if (code == 27 && !Text().isEmpty()) {
        // Escape empties the field, which closes the list.
        SetText(QString());
        event->accept();
        return;
    }
    DesktopTextField::keyPressEvent(event);
}
