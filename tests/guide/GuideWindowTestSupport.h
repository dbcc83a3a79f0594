/*
 * Replaces what a guide window would reach outside the program, and gives its tests short ways to
 * open the window and read it. SetUp installs a scripted camera and recorders for web links and
 * window moves, and TearDown closes the windows before it removes them. Both recorders point into
 * the running test object, so they must not outlive it.
 */
#pragma once
// A guide window opened on the built-in catalogue, closed and gone again after
// each test, with web links and window drags recorded.

#include "guide/SymbologyGuideWindow.h"
#include "guide/SymbologySectionListBox.h"
#include "guide/SymbologySections.h"

#include "GuideTestSupport.h"
#include "camera/BarcodeScanner.h"
#include "camera/CameraTestSupport.h"
#include "editor/menus/MenuCommands.h"
#include "platform/Timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace GuideTests {

class GuideWindowTest : public ::testing::Test {
protected:
    BuiltInCatalogue catalogue;
    FixturePictures pictures;
    TemporaryPreferences preferences;
    // Timers run on this clock only when a test advances it, so waiting times are exact and cost
    // no real time.
    std::unique_ptr<Platform::ManualTimerClock> clock = std::make_unique<Platform::ManualTimerClock>();
    QStringList openedAddresses;
    int windowMoves = 0;
    // One scripted camera for the camera page.
    std::shared_ptr<CameraTests::FakeCameraService> cameras = std::make_shared<CameraTests::FakeCameraService>();

    void SetUp() override
    {
        cameras->devices = {{"cam-1", "Front Camera", true, false, false}};
        // Ends a capture that may be left from before, so that the next one starts on the scripted
        // camera service set below.
        BarcodeScannerCapture::Shutdown();
        Platform::CameraService::SetCurrent(cameras);
        MainMenu::SetUrlOpener([this](const QUrl& url) { openedAddresses << url.toString(); });
        // Returning true reports the move as done, so a drag is counted without the desktop moving
        // a window.
        SymbologyGuideWindow::SetWindowMover([this](QWindow*) {
            ++windowMoves;
            return true;
        });
    }

    void TearDown() override
    {
        // Comes first, so that the windows close while the camera service and the recorders they
        // may use are still in place.
        CloseEveryWindow();
        BarcodeScannerCapture::Shutdown();
        BarcodeScanner::ResetScanHistory();
        Platform::CameraService::SetCurrent(nullptr);
        SymbologyGuideWindow::SetWindowMover({});
        MainMenu::SetUrlOpener({});
    }

    static void CloseEveryWindow()
    {
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            window->Close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Whether the camera page's scanner runs a camera.
    static bool CameraRuns(Guide::Camera* page) { return page->Scanner()->Camera() != nullptr; }

    // The guide, opened and active.
    static SymbologyGuideWindow* OpenGuide()
    {
        SymbologyGuideWindow* guide = SymbologyGuideWindow::Instance();
        // An ASSERT would not compile here, because it returns without a value from a function
        // that must return the guide.
        EXPECT_TRUE(QTest::qWaitForWindowActive(guide));
        return guide;
    }

    // The names of the grid's visible tiles in the grid's order.
    static QStringList VisibleTiles(SymbologyGuideWindow* guide)
    {
        QStringList names;
        for (Guide::Tile* tile : guide->Grid()->Tiles(true)) {
            names << tile->Symbology()->Name();
        }
        return names;
    }

    static QStringList SectionRows(SymbologyGuideWindow* guide)
    {
        QStringList rows;
        SymbologySectionListBox* list = guide->Sections()->SectionList();
        for (std::int64_t row = 0; row < list->RowCount(); ++row) {
            rows << list->CellTextAt(row);
        }
        return rows;
    }

    static QPoint RowCentre(SymbologySectionListBox* list, std::int64_t row)
    {
        // The rectangle is in the viewport's coordinates, so clicks at this point must be sent to
        // the viewport and not to the list.
        return list->visualItemRect(list->topLevelItem(static_cast<int>(row))).center();
    }

    static Guide::Tile* TileOf(SymbologyGuideWindow* guide, const QString& name)
    {
        // Searches hidden tiles too, so a tile can be found whatever section is showing. The
        // result is null when no tile has the name.
        for (Guide::Tile* tile : guide->Grid()->Tiles(false)) {
            if (tile->Symbology()->Name() == name) {
                return tile;
            }
        }
        return nullptr;
    }
};

} // namespace GuideTests
