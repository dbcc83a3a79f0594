// The guide window's handlers of its three pages' events, and its two menu
// commands, Edit > Find and File > Close.

#include "guide/SymbologyGuideWindow.h"

#include "guide/SymbologySections.h"
#include "platform/Errors.h"
#include "settings/Preferences.h"

#include <QApplication>

namespace {

// Tab on a page moves the focus to the sidebar; true when the key was a tab.
bool FocusSidebarOnTab(SymbologyGuideWindow& window, const QString& key)
{
    // Character code 9 is the tab. The empty check must come first, as at(0) needs a character.
    if (key.isEmpty() || key.at(0).unicode() != 9) {
        return false;
    }
    window.Sections()->SetFocus();
    return true;
}

// A page fills the window from the sidebar's right edge.
template <class Page>
void PlaceBesideSidebar(SymbologyGuideWindow& window, Page& page)
{
    SymbologySections* sidebar = window.Sections();
    // The position is set before the size, because width and height are worked out from the page's
    // own Left() and Top(). With a sidebar at 0 that is 200 wide and a window 900 wide, the page
    // starts at 200 and gets 700.
    page.SetLeft(sidebar->Left() + sidebar->Width());
    page.SetTop(0);
    page.SetWidth(window.Width() - page.Left());
    page.SetHeight(window.Height() - page.Top());
}

} // namespace

void SymbologyGuideWindow::Grid_Pressed(Guide::TileGrid* grid, Guide::Tile* tile, std::int64_t x, std::int64_t y)
{
    Q_UNUSED(grid);
    Q_UNUSED(x);
    Q_UNUSED(y);
    LoadDetails(tile->Symbology());
}

bool SymbologyGuideWindow::Grid_KeyDown(Guide::TileGrid* grid, const QString& key)
{
    Q_UNUSED(grid);
    return FocusSidebarOnTab(*this, key);
}

void SymbologyGuideWindow::Grid_Opening(Guide::TileGrid* grid)
{
    PlaceBesideSidebar(*this, *grid);
    grid->SetEmptyMessage(QStringLiteral("No Symbologies"));
    // Before the preferences are loaded nothing is stored.
    grid->SetSortMethodString(Preferences::Prefs() ? Preferences::SymbologySortMethod() : QString());
}

void SymbologyGuideWindow::Grid_SortChanged(Guide::TileGrid* grid)
{
    // The counterpart of Grid_Opening: until the preferences are loaded, a changed sort order
    // applies to the grid but is not stored.
    if (Preferences::Prefs()) {
        Preferences::SetSymbologySortMethod(grid->SortMethodString());
    }
}

void SymbologyGuideWindow::Grid_DoublePressed(Guide::TileGrid* grid, Guide::Tile* tile, std::int64_t x, std::int64_t y)
{
    Q_UNUSED(grid);
    Q_UNUSED(x);
    Q_UNUSED(y);
    OpenSymbologyEditor(tile->Symbology());
}

void SymbologyGuideWindow::Details_Opening(Guide::Details* details)
{
    PlaceBesideSidebar(*this, *details);
}

void SymbologyGuideWindow::Details_GoBack(Guide::Details* details)
{
    // Qt hands the focus of a hidden page to the next control in the tab
    // order; the page's focus counts as no control's focus here.
    QWidget* focus = focusWidget();
    // Must be worked out before ChangeState, which moves the focus as it hides the page. True when
    // nothing had the focus, or when it was on the details page or on a control inside it.
    const bool noControlFocused = !focus || focus == details || details->isAncestorOf(focus);
    ChangeState(States::GridPage);
    // Only the Favorites section is loaded afresh on the way back; with another section selected
    // the grid is shown as it stands.
    if (Sections()->SelectedRowText().compare(QStringLiteral("Favorites"), Qt::CaseInsensitive) == 0) {
        LoadSelectedSection();
    }
    // A control outside the page that had the focus, such as one beside it, does not lose it to
    // the grid.
    if (noControlFocused) {
        Grid()->SetFocus();
    }
}

void SymbologyGuideWindow::Details_MakeBarcode(Guide::Details* details)
{
    OpenSymbologyEditor(details->Value());
}

bool SymbologyGuideWindow::Details_KeyDown(Guide::Details* details, const QString& key)
{
    Q_UNUSED(details);
    return FocusSidebarOnTab(*this, key);
}

void SymbologyGuideWindow::Scanner_Opening(Guide::Camera* scanner)
{
    PlaceBesideSidebar(*this, *scanner);
}

bool SymbologyGuideWindow::Scanner_KeyDown(Guide::Camera* scanner, const QString& key)
{
    Q_UNUSED(scanner);
    return FocusSidebarOnTab(*this, key);
}

// A missing menu bar throws, while the result of the lookup is passed on unchecked; Typed deals
// with a null entry.
Platform::MenuItem* SymbologyGuideWindow::MenuBarEntry(const QString& name) const
{
    Platform::DesktopMenuBar* bar = MenuBar();
    if (!bar) {
        throw Platform::NilObjectException(QStringLiteral("The guide has no menu bar."));
    }
    return bar->Lookup(name);
}

namespace {

// Keeps two cases apart: a null entry comes back as null, but an entry that exists with another
// class throws instead of passing for an absent one.
template <class Kind>
Kind* Typed(Platform::MenuItem* entry)
{
    if (!entry) {
        return nullptr;
    }
    auto* typed = dynamic_cast<Kind*>(entry);
    if (!typed) {
        throw Platform::IllegalCastException(
            QStringLiteral("The menu entry %1 is of another kind.").arg(entry->Name()));
    }
    return typed;
}

} // namespace

// Defines one accessor for each entry of the list macro. The identifier serves both as the
// method's name and, through #Name, as the text looked up in the menu bar, so renaming an entry in
// the list also changes which menu item is searched for.
#define TESSALY_GUIDE_MENU_ACCESSOR(Name, Kind) \
    Kind* SymbologyGuideWindow::Name() const \
    { \
        return Typed<Kind>(MenuBarEntry(QStringLiteral(#Name))); \
    }
TESSALY_GUIDE_MENU_ENTRIES(TESSALY_GUIDE_MENU_ACCESSOR)
#undef TESSALY_GUIDE_MENU_ACCESSOR

void SymbologyGuideWindow::AddMenuHandlers(Platform::DesktopWindow* owner)
{
    // The handlers below keep this plain pointer, so they must not run once the window is gone.
    auto* guide = dynamic_cast<SymbologyGuideWindow*>(owner);
    if (!guide) {
        throw Platform::IllegalCastException(QStringLiteral("The owner is no guide window."));
    }
    AddMenuHandler(QStringLiteral("EditFind"), [guide] { return guide->_EditFind_Action(); });
    AddMenuHandler(QStringLiteral("FileClose"), [guide] { return guide->_FileClose_Action(); });
}

bool SymbologyGuideWindow::_EditFind_Action()
{
    Guide::SearchField* field = SymbologySearchField();
    if (!field) {
        throw Platform::NilObjectException(QStringLiteral("The guide has no search field."));
    }
    field->SetFocus();
    return false;
}

bool SymbologyGuideWindow::_FileClose_Action()
{
    // Nothing after Close() uses the window, so the handler does not depend on it outliving the
    // call.
    Close();
    return true;
}
