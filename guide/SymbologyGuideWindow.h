#pragma once
// The symbology guide, the application's home window: the search field and
// the sidebar of sections on the left, and on the right one of three pages,
// the tile grid of the selected section, the details page of one symbology
// or the camera page. The window shows one page at a time (State, changed
// only by ChangeState), decides what a section shows, opens editors through
// the catalogue, hands the keyboard focus between the sidebar and the pages,
// is dragged by its header, and pauses the camera page while minimised.
//
// The application has at most one guide: Instance returns the open one or
// makes a new one, holding it only weakly. Closing always goes ahead and drops
// everything: the next guide opens again on "All Symbologies".

#include "guide/GuideMenuEntries.h"
#include "guide/GuidePages.h"
#include "platform/forms/Appearance.h"
#include "platform/forms/DesktopWindow.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QWindow;
class SymbologySections;
class ZephralColor;

namespace Zephral {
class Symbology;
}

class SymbologyGuideWindow : public Platform::DesktopWindow {
    Q_OBJECT
public:
    enum class States : std::int64_t { GridPage = 0, DetailsPage = 1, CameraPage = 2 };

    SymbologyGuideWindow();

    // The open guide, else a new one, opened and shown.
    static SymbologyGuideWindow* Instance();

    States State() const { return mState; }
    // Shows the page of the state, hides the two others, stores the state.
    void ChangeState(States state);
    // A press at that point (content coordinates) may drag the window: y above
    // the header, the search field's bottom plus 10, computed once per process.
    bool ClickCanMoveWindow(std::int64_t x, std::int64_t y);
    // Puts the sidebar's own background behind the sidebar; never fails.
    void AddSidebarMaterial();
    // The control background and text colours in force, as opaque RGB colours.
    ZephralColor BarcodePreviewColorBack() const;
    ZephralColor BarcodePreviewColorFront() const;
    static Platform::ColorGroup controlBackgroundColor();
    static Platform::ColorGroup controlTextColor();
    static Platform::ColorGroup separatorColor();

    // The controls, by name. The details and camera pages are made, hidden,
    // when first asked for.
    Guide::SearchField* SymbologySearchField() const;
    SymbologySections* Sections() const;
    Guide::TileGrid* Grid() const;
    Guide::Details* Details() const;
    Guide::Camera* Scanner() const;

    // What the pages show.
    void LoadSelectedSection();
    void LoadAllSymbologies();
    void LoadDetails(const std::shared_ptr<Zephral::Symbology>& symbology);
    void LoadBarcodeCamera();
    void OpenSymbologyEditor(const std::shared_ptr<Zephral::Symbology>& symbology);
    // Selects the section of that text (ignoring letter case), which loads it;
    // InvalidArgumentException when the sidebar has none.
    virtual void SelectSectionWithText(const QString& text);

    // The controls' event handlers.
    virtual void SymbologySearchField_Opening(Guide::SearchField* field);
    virtual void SymbologySearchField_ResultPressed(Guide::SearchField* field, const Platform::DesktopMenuItem& item);
    virtual bool SymbologySearchField_Search(Guide::SearchField* field, Guide::SearchMenu& menu);
    virtual void Sections_Opening(SymbologySections* sections);
    virtual void Sections_Help(SymbologySections* sections);
    virtual void Sections_SelectionChanged(SymbologySections* sections);
    virtual void Sections_FocusSection(SymbologySections* sections);
    virtual void Grid_Pressed(Guide::TileGrid* grid, Guide::Tile* tile, std::int64_t x, std::int64_t y);
    virtual bool Grid_KeyDown(Guide::TileGrid* grid, const QString& key);
    virtual void Grid_Opening(Guide::TileGrid* grid);
    virtual void Grid_SortChanged(Guide::TileGrid* grid);
    virtual void Grid_DoublePressed(Guide::TileGrid* grid, Guide::Tile* tile, std::int64_t x, std::int64_t y);
    virtual void Details_Opening(Guide::Details* details);
    virtual void Details_GoBack(Guide::Details* details);
    virtual void Details_MakeBarcode(Guide::Details* details);
    virtual bool Details_KeyDown(Guide::Details* details, const QString& key);
    virtual void Scanner_Opening(Guide::Camera* scanner);
    virtual bool Scanner_KeyDown(Guide::Camera* scanner, const QString& key);

    // The menu entry of that name in the window's bar, anywhere in its tree;
    // null when there is none. No bar is NilObjectException.
    Platform::MenuItem* MenuBarEntry(const QString& name) const;
    // One accessor per entry of the bar, named like it and typed by its kind;
    // an entry of another kind is IllegalCastException.
#define TESSALY_GUIDE_MENU_ACCESSOR(Name, Kind) Kind* Name() const;
    TESSALY_GUIDE_MENU_ENTRIES(TESSALY_GUIDE_MENU_ACCESSOR)
#undef TESSALY_GUIDE_MENU_ACCESSOR
    // Registers Edit > Find and File > Close on this window with the owner's handlers.
    void AddMenuHandlers(Platform::DesktopWindow* owner);
    virtual bool _EditFind_Action();
    virtual bool _FileClose_Action();

    // The window drag: the platform's system move unless replaced (tests).
    static void SetWindowMover(std::function<bool(QWindow* window)> mover);

protected:
    void CreateControls() override;
    bool event(QEvent* event) override;
    bool CancelClosing(bool appQuitting) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Layout();
    void CreateControls0();
    Guide::Details* MakeDetails();
    Guide::Camera* MakeScanner();
    // The page when it has been made, else null.
    Guide::Details* MadeDetails() const;
    Guide::Camera* MadeScanner() const;
    void CloseResults();
    void Event_Opening();

    States mState = States::GridPage;
};
