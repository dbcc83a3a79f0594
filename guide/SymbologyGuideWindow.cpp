// The guide window itself: its construction and controls, its page state,
// its window events, the header drag, the sidebar's background and its
// colours, and the single instance.

#include "guide/SymbologyGuideWindow.h"

#include "controls/MBSExtensions.h"
#include "editor/menus/MainMenuBar.h"
#include "engine/ZephralColor.h"
#include "guide/SidebarColors.h"
#include "guide/SymbologySectionListBox.h"
#include "guide/SymbologySections.h"
#include "platform/Errors.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <QWindowStateChangeEvent>

using Platform::ColorGroup;

namespace {

// A static inside the function exists from its first use, whatever the start-up order. While it is
// empty, header drags go to the window system.
std::function<bool(QWindow*)>& WindowMover()
{
    static std::function<bool(QWindow*)> mover;
    return mover;
}

// Kept for the whole process once the first guide has measured it.
std::int64_t sHeaderHeight = -1;

// The colour of the sidebar's background, which the search field stands on.
ColorGroup SidebarBackground()
{
    return ColorGroup(QColor(0xE9, 0xE9, 0xEB), QColor(0x2B, 0x2B, 0x2E));
}

// The sidebar's own background, below every control, following the window's height.
class SidebarMaterial : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), SidebarBackground().Value());
    }
};

// Looks a system colour up by name and uses the fallback function when the name is unknown, the
// group is invalid or the lookup throws. Value is called once inside the try and its result
// dropped: a group that throws on being resolved then fails here, where the fallback can take
// over, and not later in the caller.
ColorGroup NamedColor(const char* name, Platform::ColorValue (*fallback)())
{
    try {
        if (const std::optional<ColorGroup> group = SidebarColors::SystemColor(QString::fromLatin1(name));
            group && group->IsValid()) {
            (void)group->Value();
            return *group;
        }
    } catch (...) {
    }
    return ColorGroup(Platform::ToQColor(fallback()));
}

// The alpha is dropped, not blended: a half transparent 200, 200, 200 comes out as a solid 200,
// 200, 200. QColor gives its parts as 0 to 255, so the casts lose nothing.
ZephralColor OpaqueRGB(const QColor& color)
{
    ZephralColor result(ZephralColor::ColorModels::RGB);
    result.SetRed(static_cast<std::uint8_t>(color.red()));
    result.SetGreen(static_cast<std::uint8_t>(color.green()));
    result.SetBlue(static_cast<std::uint8_t>(color.blue()));
    return result;
}

} // namespace

SymbologyGuideWindow::SymbologyGuideWindow()
{
    // The connections are made before any control exists. Results are placed for the window's
    // current position and size, so activation, deactivation, moving and resizing all close them
    // instead of leaving them behind.
    connect(this, &DesktopWindow::Opening, this, &SymbologyGuideWindow::Event_Opening);
    connect(this, &DesktopWindow::Activated, this, [this] {
        try {
            CloseResults();
        } catch (const Platform::RuntimeException&) {
        }
    });
    connect(this, &DesktopWindow::Deactivated, this, &SymbologyGuideWindow::CloseResults);
    connect(this, &DesktopWindow::Moved, this, &SymbologyGuideWindow::CloseResults);
    connect(this, &DesktopWindow::Resized, this, &SymbologyGuideWindow::CloseResults);
}

// Keeps one guide at a time. The QPointer turns null when the window is destroyed, and a window
// that is closed but not yet destroyed is replaced as well. A guide still open is returned as it
// is, without being shown again or brought to the front.
SymbologyGuideWindow* SymbologyGuideWindow::Instance()
{
    static QPointer<SymbologyGuideWindow> guide;
    if (!guide || guide->IsClosed()) {
        guide = DesktopWindow::Create<SymbologyGuideWindow>();
        guide->Show();
    }
    return guide;
}

// Replaces the system move for all guide windows, since the mover is shared. Passing an empty
// function brings the system move back.
void SymbologyGuideWindow::SetWindowMover(std::function<bool(QWindow* window)> mover)
{
    WindowMover() = std::move(mover);
}

// The window is sized first because the bounds of the controls are written for that content size;
// the menu handlers are added once the controls are there.
void SymbologyGuideWindow::CreateControls()
{
    Layout();
    CreateControls0();
    AddMenuHandlers(this);
}

void SymbologyGuideWindow::Layout()
{
    SetMenuBar(MainMenu::MainMenuBar::Instance());
    SetType(Types::Document);
    SetTitle(QStringLiteral("Tessaly"));
    SetHasCloseButton(true);
    SetHasMaximizeButton(true);
    SetHasMinimizeButton(true);
    SetResizeable(true);
    SetDefaultLocation(Locations::MainScreen);
    // The control bounds add up to this size: the sections list ends at 82 + 569 = 651, and the
    // grid at 249 + 801 = 1050.
    SetContentSize(1051, 651);
    SetMinimumSize(1051, 640);
    SetMaximumSize(32000, 32000);
}

void SymbologyGuideWindow::CreateControls0()
{
    auto* field = new Guide::SearchField;
    // The name is the key the accessor looks the control up by, so the two must be changed
    // together. The same holds for the other controls and pages.
    field->SetName(QStringLiteral("SymbologySearchField"));
    AddControl(field);
    field->SetBounds(20, 40, 210, 30);
    field->SetLocks(true, true, false, false);
    field->SetTabIndex(3);
    field->SetHint(QString());
    field->SetText(QString());
    field->SetBackdrop(SidebarBackground());
    connect(field, &Guide::SearchField::Opening, this, [this, field] { SymbologySearchField_Opening(field); });
    connect(field, &Guide::SearchField::ResultPressed, this,
            [this, field](const Platform::DesktopMenuItem& item) { SymbologySearchField_ResultPressed(field, item); });
    // The callback holds the raw field pointer, which stays valid because the field itself stores
    // the callback.
    field->Search = [this, field](Guide::SearchMenu& menu) { return SymbologySearchField_Search(field, menu); };

    auto* sections = new SymbologySections;
    sections->SetName(QStringLiteral("Sections"));
    AddControl(sections);
    sections->SetBounds(0, 82, 250, 569);
    sections->SetLocks(true, true, false, true);
    sections->SetTabIndex(2);
    sections->SetAllowFocus(false);
    connect(sections, &SymbologySections::Opening, this, [this, sections] { Sections_Opening(sections); });
    connect(sections, &SymbologySections::Help, this, [this, sections] { Sections_Help(sections); });
    connect(sections, &SymbologySections::SelectionChanged, this,
            [this, sections] { Sections_SelectionChanged(sections); });
    connect(sections, &SymbologySections::FocusSection, this, [this, sections] { Sections_FocusSection(sections); });

    auto* grid = new Guide::TileGrid;
    grid->SetName(QStringLiteral("Grid"));
    AddControl(grid);
    // Starts at 249 while the sections list is 250 wide, so the two overlap by one pixel.
    grid->SetBounds(249, 0, 801, 651);
    grid->SetLocks(true, true, true, true);
    grid->SetTabIndex(0);
    grid->SetAllowFocus(true);
    grid->SetTitle(QStringLiteral("Symbologies"));
    grid->SetEmptyMessage(QStringLiteral("No Symbologies"));
    // Set before SortChanged is connected below, so this first choice does not reach
    // Grid_SortChanged.
    grid->SetSortMethod(Guide::TileGrid::SortMethods::Alphabetical);
    connect(grid, &Guide::TileGrid::Pressed, this,
            [this, grid](Guide::Tile* tile, qint64 x, qint64 y) { Grid_Pressed(grid, tile, x, y); });
    grid->KeyDownHandler = [this, grid](const QString& key) { return Grid_KeyDown(grid, key); };
    connect(grid, &Guide::TileGrid::Opening, this, [this, grid] { Grid_Opening(grid); });
    connect(grid, &Guide::TileGrid::SortChanged, this, [this, grid] { Grid_SortChanged(grid); });
    connect(grid, &Guide::TileGrid::DoublePressed, this,
            [this, grid](Guide::Tile* tile, qint64 x, qint64 y) { Grid_DoublePressed(grid, tile, x, y); });

    // The details and camera pages are made when first needed (see Details and
    // Scanner). Tab order, by the tab indexes: grid, details page, sidebar,
    // search field, camera page.
}

Guide::Details* SymbologyGuideWindow::MakeDetails()
{
    auto* details = new Guide::Details;
    details->SetName(QStringLiteral("Details"));
    details->SetVisible(false);
    details->SetBounds(250, 681, 800, 651);
    details->SetLocks(true, true, true, true);
    details->SetTabIndex(1);
    details->SetAllowFocus(true);
    // All handlers are in place before AddControl at the end. On an open window that call raises
    // Opening, and a connection made after it would miss the signal.
    connect(details, &Guide::Details::Opening, this, [this, details] { Details_Opening(details); });
    connect(details, &Guide::Details::GoBack, this, [this, details] { Details_GoBack(details); });
    connect(details, &Guide::Details::MakeBarcode, this, [this, details] { Details_MakeBarcode(details); });
    details->KeyDown = [this, details](const QString& key) { return Details_KeyDown(details, key); };
    // Made on an open window, the page opens as it is added.
    AddControl(details);
    return details;
}

Guide::Camera* SymbologyGuideWindow::MakeScanner()
{
    auto* scanner = new Guide::Camera;
    scanner->SetName(QStringLiteral("Scanner"));
    // The qualified call runs the base container's version even if the camera page overrides
    // SetVisible, so hiding the new page triggers none of the page's own show or hide work.
    // ChangeState later goes through the page's own call.
    scanner->DesktopContainer::SetVisible(false);
    scanner->SetBounds(249, 1358, 799, 640);
    scanner->SetLocks(true, true, true, true);
    scanner->SetTabIndex(4);
    scanner->SetAllowFocus(true);
    // A page made while the window is minimized starts paused. changeEvent pauses only a page that
    // exists at the moment of minimizing, so it would not have caught this one.
    scanner->SetPaused(isMinimized());
    connect(scanner, &Guide::Camera::PageOpening, this, [this, scanner] { Scanner_Opening(scanner); });
    scanner->KeyDown = [this, scanner](const QString& key) { return Scanner_KeyDown(scanner, key); };
    AddControl(scanner);
    return scanner;
}

Guide::SearchField* SymbologyGuideWindow::SymbologySearchField() const
{
    return Control<Guide::SearchField>(QStringLiteral("SymbologySearchField"));
}

SymbologySections* SymbologyGuideWindow::Sections() const
{
    return Control<SymbologySections>(QStringLiteral("Sections"));
}

Guide::TileGrid* SymbologyGuideWindow::Grid() const
{
    return Control<Guide::TileGrid>(QStringLiteral("Grid"));
}

// Makes the page on first use, so even a plain query through here has a side effect. Code that
// just wants to know whether the page exists must use MadeDetails. The const_cast is needed
// because making the page adds a control to the window.
Guide::Details* SymbologyGuideWindow::Details() const
{
    if (Guide::Details* details = MadeDetails()) {
        return details;
    }
    return const_cast<SymbologyGuideWindow*>(this)->MakeDetails();
}

Guide::Camera* SymbologyGuideWindow::Scanner() const
{
    if (Guide::Camera* scanner = MadeScanner()) {
        return scanner;
    }
    return const_cast<SymbologyGuideWindow*>(this)->MakeScanner();
}

// Null until the page has been made; it never makes one.
Guide::Details* SymbologyGuideWindow::MadeDetails() const
{
    return Control<Guide::Details>(QStringLiteral("Details"));
}

Guide::Camera* SymbologyGuideWindow::MadeScanner() const
{
    return Control<Guide::Camera>(QStringLiteral("Scanner"));
}

// Shows one of the three pages and hides the others. Going from the grid to the details for the
// first time hides the grid, makes the details page and shows it, and leaves an unmade camera page
// unmade.
void SymbologyGuideWindow::ChangeState(States state)
{
    Grid()->SetVisible(state == States::GridPage);
    // A page not made yet is hidden already.
    if (state == States::DetailsPage || MadeDetails()) {
        Details()->SetVisible(state == States::DetailsPage);
    }
    if (state == States::CameraPage || MadeScanner()) {
        Scanner()->SetVisible(state == States::CameraPage);
    }
    // Set last, so handlers that run while the pages are shown and hidden still find the old state
    // in mState.
    mState = state;
}

// Tells whether a point in content coordinates lies in the strip that drags the window. With the
// field at top 40 and height 30 the strip is 40 + 30 + 10 = 80 high, so y = 79 drags and y = 80
// does not. It spans the full width, so x plays no part.
bool SymbologyGuideWindow::ClickCanMoveWindow(std::int64_t x, std::int64_t y)
{
    Q_UNUSED(x);
    // Measured at the first press and then reused by later guides too; a field that moves
    // afterwards does not change it.
    if (sHeaderHeight < 0) {
        Guide::SearchField* field = SymbologySearchField();
        sHeaderHeight = field->Top() + field->Height() + 10;
    }
    return y < sHeaderHeight;
}

void SymbologyGuideWindow::AddSidebarMaterial()
{
    try {
        // The content area is the parent and so deletes the material with itself.
        auto* material = new SidebarMaterial(ContentArea());
        material->setObjectName(QStringLiteral("SidebarMaterial"));
        material->setGeometry(0, 0, static_cast<int>(Sections()->Width()), static_cast<int>(Height()));
        // Puts it beneath its sibling widgets; otherwise, being added after the controls, it would
        // cover them.
        material->lower();
        material->show();
        // With the material as the context object, Qt drops the connection when the material is
        // destroyed, so the lambda never runs on a dead pointer. The width stays as first set;
        // just the height follows.
        connect(this, &DesktopWindow::Resized, material,
                [this, material] { material->resize(material->width(), static_cast<int>(Height())); });
    } catch (...) {
        // The sidebar is drawn without its background.
    }
}

ColorGroup SymbologyGuideWindow::controlBackgroundColor()
{
    return NamedColor("controlBackgroundColor", SidebarColors::FillColor);
}

ColorGroup SymbologyGuideWindow::controlTextColor()
{
    return NamedColor("controlTextColor", SidebarColors::TextColor);
}

ColorGroup SymbologyGuideWindow::separatorColor()
{
    return NamedColor("separatorColor", SidebarColors::FrameColor);
}

// The preview takes the control colours at the time of the call, so a caller that keeps the result
// has to ask again after they change.
ZephralColor SymbologyGuideWindow::BarcodePreviewColorBack() const
{
    return OpaqueRGB(controlBackgroundColor().Value());
}

ZephralColor SymbologyGuideWindow::BarcodePreviewColorFront() const
{
    return OpaqueRGB(controlTextColor().Value());
}

void SymbologyGuideWindow::CloseResults()
{
    // The window gets its size in Layout before the field is added, so a resize can arrive while
    // there is no field yet.
    if (Guide::SearchField* field = SymbologySearchField()) {
        field->CloseResults();
    }
}

void SymbologyGuideWindow::Event_Opening()
{
    MBSExtensions::MakeFullSizeContentView(*this);
    AddSidebarMaterial();
    // Leaving the window menu is optional: if it fails, the window is still activated below.
    try {
        SetExcludedFromWindowMenu(true);
    } catch (...) {
    }
    activateWindow();
}

bool SymbologyGuideWindow::event(QEvent* event)
{
    // A move to a screen of another scale closes the results as a move does.
    if (event->type() == QEvent::ScreenChangeInternal) {
        CloseResults();
    }
    return DesktopWindow::event(event);
}

// Used for its timing, to close the results before the window goes; returning false does not hold
// the closing up.
bool SymbologyGuideWindow::CancelClosing(bool appQuitting)
{
    Q_UNUSED(appQuitting);
    CloseResults();
    return false;
}

void SymbologyGuideWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first, whatever its type; the code below deals with window
    // state changes alone.
    DesktopWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Old and new states are compared so that each branch runs on a change, not while a state
    // merely lasts. Minimized is tested first because Qt can keep the maximized flag alongside it:
    // a maximized window being minimized takes the first branch, and on its return the second.
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    if (now.testFlag(Qt::WindowMinimized) && !before.testFlag(Qt::WindowMinimized)) {
        CloseResults();
        // MadeScanner is used so that minimizing does not create a camera page just to pause it.
        if (Guide::Camera* scanner = MadeScanner()) {
            scanner->SetPaused(true);
        }
    } else if (!now.testFlag(Qt::WindowMinimized) && before.testFlag(Qt::WindowMinimized)) {
        CloseResults();
        if (Guide::Camera* scanner = MadeScanner()) {
            scanner->SetPaused(false);
        }
    } else if (now.testFlag(Qt::WindowMaximized) && !before.testFlag(Qt::WindowMaximized)) {
        CloseResults();
    }
}

void SymbologyGuideWindow::mousePressEvent(QMouseEvent* event)
{
    CloseResults();
    // The header height is measured in the content area, so the point is converted from window
    // coordinates before the comparison.
    const QPoint at = ContentArea()->mapFrom(this, event->position().toPoint());
    try {
        if (ClickCanMoveWindow(at.x(), at.y())) {
            // The native handle is null until the window has been created on the platform; there
            // is nothing to move then.
            QWindow* handle = windowHandle();
            if (handle) {
                if (WindowMover()) {
                    // The result is ignored, here and for the system move: a refusal just means
                    // that the window stays where it is.
                    WindowMover()(handle);
                } else {
                    handle->startSystemMove();
                }
            }
        }
    } catch (...) {
        // The window simply is not dragged.
    }
    // Reached whether or not a drag began, so the base class sees the press in both cases.
    DesktopWindow::mousePressEvent(event);
}

void SymbologyGuideWindow::contextMenuEvent(QContextMenuEvent* event)
{
    CloseResults();
    // Accepting the event keeps Qt from passing it on to a parent.
    event->accept();
}
