// The camera menu with a scripted list of devices: the placeholder, rebuilds
// and their events, the unchanged poll, the preferred camera, pausing, icons,
// device notices and closing.

#include "CameraTestSupport.h"

#include "camera/BarcodeScannerCameraMenu.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace CameraTests;
using Platform::CameraDevice;
using Platform::ManualTimerClock;

namespace {

const CameraDevice kFront{"cam-1", "Front Camera", true, false, false};
const CameraDevice kUSB{"cam-2", "USB Camera", true, false, false};
const CameraDevice kDesk{"cam-3", "Desk Camera", true, false, false};

// Each test scripts the device list in the base's service, moves the manual clock and compares the
// recorded events. Events are compared as ordered lists, so a change in the order in which the
// menu raises its signals fails here too.
class CameraMenuTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        // The page's scanner view makes the back end before the menu opens.
        BarcodeScannerCapture::SharedInstance();
    }
    void TearDown() override
    {
        // The window pointer is null in a test that opened no menu. Closing a window posts its
        // deletion, and no event loop follows here, so the deferred deletes are sent by hand
        // before the base takes its service down.
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CameraFixture::TearDown();
    }
    // The menu in a shown window, its events recorded as "selected:<id>",
    // "changed" and "unavailable".
    BarcodeScannerCameraMenu* OpenMenu(std::vector<CameraDevice> devices, bool showIcons = false)
    {
        // The list has to be in place before Show, which is where the menu makes its first build.
        // The signals are connected before Show for the same reason: the "unavailable" or
        // "selected" of the opening lands in the events.
        service->devices = std::move(devices);
        window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        window->SetContentSize(400, 100);
        menu = new BarcodeScannerCameraMenu;
        menu->SetBounds(20, 20, 300, 20);
        menu->SetShowIcons(showIcons);
        window->AddControl(menu);
        QObject::connect(
            menu, &BarcodeScannerCameraMenu::CameraSelectionChanged,
            [this](const std::shared_ptr<BarcodeScannerCamera>& c) { events << "selected:" + c->UniqueID(); });
        QObject::connect(menu, &BarcodeScannerCameraMenu::CamerasChanged, [this] { events << "changed"; });
        QObject::connect(menu, &BarcodeScannerCameraMenu::CamerasUnavailable, [this] { events << "unavailable"; });
        window->Show();
        return menu;
    }
    // Reads the texts as the menu holds them, so the placeholder counts as a row.
    QStringList Rows() const
    {
        QStringList rows;
        for (std::int64_t i = 0; i < menu->RowCount(); ++i) rows << menu->RowTextAt(i);
        return rows;
    }
    // SelectedCamera is null for the placeholder and for a disabled menu, and both read as "none".
    QString Selected() const
    {
        const auto camera = menu->SelectedCamera();
        return camera ? camera->UniqueID() : QStringLiteral("none");
    }
    // One poll of the list.
    void Poll()
    {
        // Cleared first, so a test compares what this one poll raised and not what the opening or
        // an earlier step left behind.
        events.clear();
        // The timer's handler runs inside Advance, so the rows and events can be checked as soon
        // as this returns.
        clock.Advance(BarcodeScannerCameraMenu::UpdatePeriodMs);
    }

    ManualTimerClock clock;
    // Becomes null by itself when the window is deleted, which is what lets TearDown ask whether
    // there is something left to close.
    QPointer<Platform::DesktopWindow> window;
    // Lives in the window. After close it can still be read until the deferred deletes are sent,
    // and the closing test relies on that.
    BarcodeScannerCameraMenu* menu = nullptr;
    QStringList events;
};

} // namespace

TEST_F(CameraMenuTest, WithoutCamerasThePlaceholderShowsAndIsReportedOnce)
{
    OpenMenu({});
    EXPECT_EQ(Rows(), QStringList{"No cameras found"});
    // The placeholder is a real row and is the selected one, although the menu is disabled and
    // gives no camera.
    EXPECT_EQ(menu->SelectedRowIndex(), 0);
    EXPECT_FALSE(menu->Enabled());
    EXPECT_TRUE(menu->NoCamerasState());
    EXPECT_EQ(Selected(), "none");
    // An opening without cameras raises this one event, with neither a selection nor a change
    // beside it.
    EXPECT_EQ(events, QStringList{"unavailable"});
    Poll();
    Poll();
    EXPECT_TRUE(events.isEmpty()) << "later polls without cameras raise nothing";
    // Selecting the disabled placeholder, or a camera while it shows, reports nothing.
    menu->SetSelectedRowIndex(-1);
    menu->SetSelectedRowIndex(0);
    menu->SetSelectedCamera(std::make_shared<BarcodeScannerCamera>(kFront));
    EXPECT_TRUE(events.isEmpty());
    // Neither the -1 nor the camera object moved the selection off the placeholder.
    EXPECT_EQ(menu->SelectedRowIndex(), 0);
}

TEST_F(CameraMenuTest, RebuildsFollowTheDevicesAndReportSelectionThenChange)
{
    // The steps build on each other: each starts from the rows and the choice the step before
    // left, so their order matters. A rebuild first takes up the earlier choice, then the
    // preferred camera, then reports the change. With cam-1 chosen and cam-3 preferred that gives
    // selected:cam-1, selected:cam-3, changed. With cam-3 gone and nothing preferred, the first
    // row, cam-1, is taken.
    const struct {
        const char* what;
        std::vector<CameraDevice> devices;
        QString userPreferred;
        // After a change in letter case alone the rows keep their old text, since identifiers and
        // names that differ only in case count as the same device and nothing is rebuilt.
        QStringList rows;
        QString selected;
        // An empty list means that the poll found nothing new and left the rows alone.
        QStringList events;
    } steps[] = {
        {"plugged in while the placeholder shows",
         {kFront},
         "",
         {"Front Camera"},
         "cam-1",
         {"selected:cam-1", "changed"}},
        {"a second camera: the choice is kept",
         {kFront, kUSB},
         "",
         {"Front Camera", "USB Camera"},
         "cam-1",
         {"selected:cam-1", "changed"}},
        {"the same devices again", {kFront, kUSB}, "", {"Front Camera", "USB Camera"}, "cam-1", {}},
        {"a name changed only in letter case",
         {{"CAM-1", "front camera"}, kUSB},
         "",
         {"Front Camera", "USB Camera"},
         "cam-1",
         {}},
        {"a name changed",
         {{"cam-1", "Front Camera (2)"}, kUSB},
         "",
         {"Front Camera (2)", "USB Camera"},
         "cam-1",
         {"selected:cam-1", "changed"}},
        {"another device under a known name",
         {kFront, {"cam-9", "USB Camera"}},
         "",
         {"Front Camera", "USB Camera"},
         "cam-1",
         {"selected:cam-1", "changed"}},
        {"the preferred camera wins over the choice",
         {kFront, kUSB, kDesk},
         "cam-3",
         {"Front Camera", "USB Camera", "Desk Camera"},
         "cam-3",
         {"selected:cam-1", "selected:cam-3", "changed"}},
        {"the chosen camera unplugged, no preferred one left",
         {kFront, kUSB},
         "",
         {"Front Camera", "USB Camera"},
         "cam-1",
         {"selected:cam-1", "changed"}},
        {"the last camera unplugged", {}, "", {"No cameras found"}, "none", {"unavailable"}},
    };
    // Opened without cameras, so that the first step has a placeholder to replace.
    OpenMenu({});
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        service->devices = step.devices;
        service->userPreferred = step.userPreferred;
        Poll();
        EXPECT_EQ(Rows(), step.rows);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(events, step.events);
    }
}

TEST_F(CameraMenuTest, TheUsersCameraIsSelectedOverTheSystemDefault)
{
    // The system's default listed first, the user's camera second and chosen.
    OpenMenu({kFront, kUSB});
    menu->SetSelectedRowIndex(1);
    service->userPreferred = "cam-2";
    service->systemPreferred = "cam-1";
    events.clear();
    // The devices are the same as at the opening, so a plain poll would raise nothing; passing
    // true rebuilds all the same.
    menu->UpdateList(true);
    EXPECT_EQ(Selected(), "cam-2");
    // One selection event, because the choice taken up again and the preferred camera are both
    // cam-2.
    EXPECT_EQ(events, (QStringList{"selected:cam-2", "changed"}));
}

// The user's camera, kept from an earlier run, holds against the system's
// default listed before it, at the opening and through changes of devices;
// the selections of the menu itself write nothing, the user's choice does.
TEST_F(CameraMenuTest, TheUsersChoiceHoldsAcrossDeviceChangesAndIsWrittenOnlyByTheUser)
{
    QTemporaryDir folder;
    const auto file = folder.filePath("prefs.json");
    Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    // Stored before the menu opens, as a choice left by an earlier run would be.
    Preferences::SetPreferredCamera("cam-2");
    service->systemPreferred = "cam-1";
    OpenMenu({kFront, kUSB});
    // Recorded in the same list as the other signals, so the order of "selected" and "chosen" can
    // be compared below.
    QObject::connect(menu, &BarcodeScannerCameraMenu::CameraChosen,
                     [this](const std::shared_ptr<BarcodeScannerCamera>& c) { events << "chosen:" + c->UniqueID(); });
    EXPECT_EQ(Selected(), "cam-2") << "at the opening";
    EXPECT_EQ(events, (QStringList{"selected:cam-2", "changed"}));

    // The steps follow on from the opening with cam-2. Unplugging it from a list of cam-3 and
    // cam-1 selects cam-1, the system's default, and not the first row. When it returns, the
    // rebuild first takes up cam-1 and then moves to the stored cam-2, hence two selection events.
    const struct {
        const char* what;
        std::vector<CameraDevice> devices;
        QString selected;
        QStringList events;
    } steps[] = {
        {"a camera plugged in before the others", {kDesk, kFront, kUSB}, "cam-2", {"selected:cam-2", "changed"}},
        {"the user's camera unplugged", {kDesk, kFront}, "cam-1", {"selected:cam-1", "changed"}},
        {"the user's camera plugged in again",
         {kDesk, kFront, kUSB},
         "cam-2",
         {"selected:cam-1", "selected:cam-2", "changed"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        service->devices = step.devices;
        Poll();
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(events, step.events);
        // The stored choice stays cam-2 even in the step where that camera is unplugged and cam-1
        // is selected. Overwriting it there would leave nothing to return to in the next step.
        EXPECT_EQ(Preferences::PreferredCamera(), "cam-2");
        EXPECT_EQ(service->userPreferred, "");
    }

    // The user chooses the default camera: now that is the choice that holds.
    events.clear();
    // Row 1 of desk, front and USB is the front camera, cam-1.
    ChooseRow(menu, 1);
    EXPECT_EQ(Selected(), "cam-1");
    EXPECT_EQ(events, (QStringList{"selected:cam-1", "chosen:cam-1"}));
    EXPECT_EQ(Preferences::PreferredCamera(), "cam-1");
    // Without the desk camera cam-1 moves up to row 0, which makes the next choice one of the row
    // already selected.
    service->devices = {kFront, kUSB};
    Poll();
    EXPECT_EQ(Selected(), "cam-1");
    // Choosing the selected row again is a choice too.
    events.clear();
    ChooseRow(menu, 0);
    // No "selected" comes, as the selection did not move. Code that must react to a repeated
    // choice has to listen to CameraChosen.
    EXPECT_EQ(events, QStringList{"chosen:cam-1"});
    // The preferences are shared by the whole process, so they are released before the next test
    // loads its own.
    Preferences::Release();
}

// Without a choice of the user's nothing is written, whatever the menu selects.
TEST_F(CameraMenuTest, TheMenusOwnSelectionsWriteNoPreferredCamera)
{
    QTemporaryDir folder;
    const auto file = folder.filePath("prefs.json");
    Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    service->systemPreferred = "cam-2";
    OpenMenu({kFront, kUSB});
    EXPECT_EQ(Selected(), "cam-2");
    service->devices = {kDesk, kFront, kUSB};
    Poll();
    // Neither the earlier choice nor the system's default is listed now, so the menu falls back to
    // the one row there is.
    service->devices = {kDesk};
    Poll();
    EXPECT_EQ(Selected(), "cam-3");
    EXPECT_EQ(Preferences::PreferredCamera(), "");
    EXPECT_EQ(service->userPreferred, "");
    Preferences::Release();
}

TEST_F(CameraMenuTest, ThePreferredCameraIsKeptInThePreferencesForTheNextRun)
{
    QTemporaryDir folder;
    const auto file = folder.filePath("prefs.json");
    Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    // Listed before the lookup by identifier on the next line.
    service->devices = {kFront, kUSB};
    CameraNamed("cam-2")->SetPreferred(true);
    EXPECT_EQ(Preferences::PreferredCamera(), "cam-2");
    // Written to the file before the release, because the second Load below builds new objects and
    // can get the value from nowhere else.
    Preferences::Save();

    // The next run: a camera service that remembers nothing, the preferences read again.
    Preferences::Release();
    Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
        std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
    // With the service's memory empty, selecting cam-2 in the second row can come from the
    // preferences alone.
    service->userPreferred.clear();
    OpenMenu({kFront, kUSB});
    EXPECT_EQ(Selected(), "cam-2");
    EXPECT_EQ(events, (QStringList{"selected:cam-2", "changed"}));
    Preferences::Release();
}

TEST_F(CameraMenuTest, PausedUpdatesWaitUntilThePauseEnds)
{
    OpenMenu({kFront});
    menu->SetPauseUpdates(true);
    service->devices = {kFront, kUSB};
    Poll();
    // A notice from the service is held back by the pause just as the poll before it is.
    emit service->DevicesChanged();
    EXPECT_EQ(Rows(), QStringList{"Front Camera"});
    EXPECT_TRUE(events.isEmpty());
    ASSERT_NE(menu->UpdateTimer(), nullptr);
    EXPECT_EQ(menu->UpdateTimer()->RunMode(), Platform::Timer::RunModes::Multiple) << "the poll keeps running";
    // Ending the pause updates at once; the clock is not moved between here and the checks.
    menu->SetPauseUpdates(false);
    EXPECT_EQ(Rows(), (QStringList{"Front Camera", "USB Camera"}));
    EXPECT_EQ(events, (QStringList{"selected:cam-1", "changed"}));
}

TEST_F(CameraMenuTest, ADeviceNoticeUpdatesAtOnceAndClosingEndsUpdates)
{
    OpenMenu({kFront});
    events.clear();
    service->devices = {kFront, kUSB};
    // No time passes after the notice, so the update cannot come from the poll.
    emit service->DevicesChanged();
    EXPECT_EQ(Rows(), (QStringList{"Front Camera", "USB Camera"}));
    EXPECT_EQ(events, (QStringList{"selected:cam-1", "changed"}));

    int closings = 0;
    QObject::connect(menu, &BarcodeScannerCameraMenu::Closing, [&] { ++closings; });
    window->close();
    EXPECT_EQ(closings, 1);
    // The timer is given up on closing, while the menu object itself is still there to be asked.
    EXPECT_EQ(menu->UpdateTimer(), nullptr);
    events.clear();
    // A list that differs from the rows, so a notice or poll still getting through would show in
    // the events and rows.
    service->devices = {kUSB};
    emit service->DevicesChanged();
    clock.Advance(5000);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(Rows(), (QStringList{"Front Camera", "USB Camera"}));
}

TEST_F(CameraMenuTest, IconsFollowShowIcons)
{
    OpenMenu({kFront, kUSB}, true);
    menu->SetPauseUpdates(true);
    for (int row = 0; row < 2; ++row) EXPECT_FALSE(menu->itemIcon(row).isNull()) << row;
    events.clear();
    // A change of the icons goes past the pause and raises the same pair of events as a change of
    // devices.
    menu->SetShowIcons(false);
    for (int row = 0; row < 2; ++row) EXPECT_TRUE(menu->itemIcon(row).isNull()) << "rebuilt even while paused";
    EXPECT_EQ(events, (QStringList{"selected:cam-1", "changed"}));

    // With the placeholder on show a change only stores the value.
    service->devices = {};
    // The pause kept the empty list out; ending it puts the placeholder on show. The "unavailable"
    // this raises is cleared on the next line.
    menu->SetPauseUpdates(false);
    events.clear();
    menu->SetShowIcons(true);
    EXPECT_TRUE(menu->ShowIcons());
    EXPECT_EQ(Rows(), QStringList{"No cameras found"});
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CameraMenuTest, SelectingACameraByCode)
{
    OpenMenu({kFront, kUSB});
    events.clear();
    // Carries the identifier of row 1 but is a new object. Rows are matched by the object they
    // hold, not by identifier.
    menu->SetSelectedCamera(std::make_shared<BarcodeScannerCamera>(kUSB));
    EXPECT_EQ(Selected(), "cam-1") << "a camera object no row holds changes nothing";
    EXPECT_TRUE(events.isEmpty());
    // The row's tag leads back to the very object the row holds, and that one can be selected.
    menu->SetSelectedCamera(BarcodeScannerCameraMenu::CameraOfTag(menu->RowTagAt(1)));
    EXPECT_EQ(Selected(), "cam-2");
    EXPECT_EQ(events, QStringList{"selected:cam-2"});

    // A disabled menu reports no selection and has none to give.
    events.clear();
    menu->SetEnabled(false);
    menu->SetSelectedRowIndex(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(Selected(), "none");
}
