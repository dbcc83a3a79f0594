// The camera page with the fake camera service and the manual clock: when the
// camera runs, the activation notices and the 30 s idle, the paused notice,
// the frame-size texts, the veto, the slide-in, the keys, closing, and a
// barcode read from a camera frame opened in its editor.

#include "CameraTestSupport.h"
#include "ScanResultTestSupport.h"

#include "camera/BarcodeScannerCameraMenu.h"
#include "camera/BarcodeScannerResultViewer.h"
#include "camera/ScanSound.h"
#include "camera/SymbologyBarcodeCamera.h"
#include "controls/MBSExtensions.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/RegisterEditors.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/NimbiFont.h"
#include "output/BarcodeOutput.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopWindow.h"
#include "platform/forms/Dialogs.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "support/ApplicationFonts.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace CameraTests;
using namespace ScanTests;
using Platform::ManualTimerClock;
using Platform::Timer;
using Observed = DetectorObservation::Symbology;

namespace {

// A font list that only says whether a colour emoji face is installed.
class EmojiFontSource : public Platform::FontSource {
public:
    explicit EmojiFontSource(bool emoji) : mEmoji(emoji) {}
    // Answers with an empty list, not with no list at all.
    std::optional<QStringList> AvailableFontFamilies() override { return QStringList(); }
    std::optional<QList<Platform::FontMember>> AvailableMembersOfFontFamily(const QString&) override
    {
        return std::nullopt;
    }
    std::shared_ptr<const Platform::FontFace> FontWithName(const QString&) override { return nullptr; }
    // The one answer that varies here; NimbiFont::HasEmojiFont passes it on once this source is
    // set.
    bool HasColorEmojiFont() override { return mEmoji; }

private:
    bool mEmoji;
};

// Places the page hidden in a window and drives it through the fake service, the manual clock and
// direct reports to the scanner. Changes of visibility, pause and idleness reach the camera
// through a deferred call, so a test makes the change, takes a Turn and then looks at the camera.
class CameraPageTest : public CameraFixture {
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        fonts.SetUp();
        clock.Advance(100000); // sighting times well after the clock's zero
        // Stands in for the application's list of activation handlers: one function adds a
        // handler, the other removes it. The tests can then see who is registered, and they call
        // the page's notices themselves.
        Platform::SetApplicationActivationList(
            [this](Platform::ApplicationActivationHandler* h) { activationList.push_back(h); },
            [this](Platform::ApplicationActivationHandler* h) { std::erase(activationList, h); });
    }
    void TearDown() override
    {
        // The page takes itself off the activation list when it closes, so the window goes first
        // and the list's functions, which capture this fixture, are dropped after it.
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Platform::SetApplicationActivationList({}, {});
        // The system's catalogue loaded again, as the test found it.
        NimbiFont::SetFontSource(nullptr);
        fonts.SetUp();
        CameraFixture::TearDown();
    }
    // The page placed hidden in a shown window of its design size, as the guide places it.
    SymbologyBarcodeCamera* OpenPage()
    {
        window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
        // At the design size the layout's own numbers, such as 439 and 479, can be compared
        // directly.
        window->SetContentSize(SymbologyBarcodeCamera::DesignWidth, SymbologyBarcodeCamera::DesignHeight);
        page = new SymbologyBarcodeCamera;
        // The qualified call runs the container's own SetVisible, whatever the page does in one of
        // its own.
        page->DesktopContainer::SetVisible(false);
        window->AddControl(page);
        page->SetLocks(true, true, true, true);
        window->Show();
        // The default beep is checked before it is replaced by a sound that counts how often it is
        // played.
        EXPECT_EQ(page->Scanner()->ScanSound, ScanSound::Beep1());
        page->Scanner()->ScanSound = sound;
        return page;
    }
    // The camera the scanner runs, by its identifier; "none" when it runs none.
    QString Running() const
    {
        // Both conditions are needed: a camera that is set but refused, or stopped, does not count
        // as running.
        const auto& camera = page->Scanner()->Camera();
        return camera && page->Scanner()->IsScanning() ? camera->UniqueID() : QStringLiteral("none");
    }
    // One turn of the event loop for the deferred calls.
    void Turn() { clock.Advance(0); }
    // Reports of the scanner's pipeline: confirmed detections with those values.
    void Report(std::initializer_list<std::pair<Observed, const char*>> readings)
    {
        // Skips the frames and their analysis, and enters where the scanner takes finished
        // results. The veto, the sound and the pane have all acted by the time this returns.
        BarcodeScanner::Results results;
        for (const auto& [symbology, value] : readings) {
            results.push_back(FromDetector(symbology, QString::fromLatin1(value)));
        }
        page->Scanner()->HandleScansCompleted(results);
    }
    std::int64_t SlideGap() const
    {
        // How far the scanner view still has to shrink. Its final width leaves room for the pane
        // and three margins as wide as the scanner's left edge: 799 - (300 + 3 * 20) = 439. From
        // the full 759 the gap starts at 320 and ends at 0.
        const std::int64_t target = page->Width() - (page->Details()->Width() + 3 * page->Scanner()->Left());
        return page->Scanner()->Width() - target;
    }
    // The page as drawn, with the rectangle of its scanner view.
    QImage Drawn(QRect* scannerArea) const
    {
        // The rectangle is read anew for each picture, because tests resize the scanner view
        // between them. The fixed pixel format lets colours be compared exactly.
        BarcodeScanner* s = page->Scanner();
        *scannerArea = QRect(int(s->Left()), int(s->Top()), int(s->Width()), int(s->Height()));
        return page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    ManualTimerClock clock;
    TestSupport::ApplicationFontsEnvironment fonts;
    QPointer<Platform::DesktopWindow> window;
    SymbologyBarcodeCamera* page = nullptr;
    // Replaces the page's beep in OpenPage; its count tells how many reports were sounded.
    std::shared_ptr<CountingSound> sound = std::make_shared<CountingSound>();
    // Holds plain pointers and owns none of the handlers.
    std::vector<Platform::ApplicationActivationHandler*> activationList;
};

// Ink of the notice: pixels of the scanner area that differ from the ground.
struct Ink {
    // Stays null when no pixel differs from the ground, which is how the tests ask whether
    // something was drawn.
    QRect bounds;
    // Starts at the far end of the range, as lightest does, so that the first differing pixel
    // replaces both.
    int darkest = 255;
    int lightest = 0;
};

// Walks the area pixel by pixel and gathers the smallest rectangle around the differing ones, with
// their extreme greys.
Ink InkIn(const QImage& picture, const QRect& area, QRgb ground)
{
    Ink ink;
    // The bounds are inclusive, as QRect's bottom is top + height - 1 and its right is counted
    // likewise.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (pixel == ground) continue;
            // Uniting with a null rectangle gives the other one, so the first pixel needs no
            // special case.
            ink.bounds |= QRect(x, y, 1, 1);
            ink.darkest = std::min(ink.darkest, qGray(pixel));
            ink.lightest = std::max(ink.lightest, qGray(pixel));
        }
    }
    return ink;
}

} // namespace

TEST_F(CameraPageTest, TheCameraRunsExactlyWhileThePageIsShownNotPausedAndNotIdle)
{
    OpenPage();
    BarcodeScannerCameraMenu* menu = page->CameraMenu();
    EXPECT_EQ(Running(), "none") << "the page is placed hidden";
    EXPECT_TRUE(menu->PauseUpdates());

    // The steps run on from one another. "before" is checked right after the act and still shows
    // the old state, because the camera is switched by a deferred call; "after" is checked one
    // turn later. Being shown is not enough while the page is paused, and ending the pause is not
    // enough while it is hidden.
    const struct {
        const char* what;
        std::function<void()> act;
        const char* before; // before the next turn of the event loop
        const char* after;
    } steps[] = {
        {"shown", [&] { page->SetVisible(true); }, "none", "cam-1"},
        {"minimised", [&] { page->SetPaused(true); }, "cam-1", "none"},
        {"shown again while minimised",
         [&] {
             page->SetVisible(false);
             page->SetVisible(true);
         },
         "none", "none"},
        {"restored", [&] { page->SetPaused(false); }, "none", "cam-1"},
        {"idle in the background", [&] { page->SetIdleInBackground(true); }, "cam-1", "none"},
        {"active again", [&] { page->SetIdleInBackground(false); }, "none", "cam-1"},
        {"another page chosen", [&] { page->SetVisible(false); }, "cam-1", "none"},
        {"minimised and restored on another page",
         [&] {
             page->SetPaused(true);
             // Lets the pause take effect by itself, so the restoring that follows is a second
             // change and not one merged with the first.
             Turn();
             page->SetPaused(false);
         },
         "none", "none"},
        {"chosen again", [&] { page->SetVisible(true); }, "none", "cam-1"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Running(), step.before);
        Turn();
        EXPECT_EQ(Running(), step.after);
        // The menu's pause is set by the same deferred call, so the two have to agree after each
        // turn.
        EXPECT_EQ(menu->PauseUpdates(), QString(step.after) == "none") << "the menu rests while the camera does";
    }

    // Hiding and showing in one handler keeps the running camera and its session.
    const std::size_t sessions = service->sessions.size();
    FakeSession* session = service->Session();
    page->SetVisible(false);
    page->SetVisible(true);
    Turn();
    EXPECT_EQ(Running(), "cam-1");
    EXPECT_EQ(service->sessions.size(), sessions);
    EXPECT_EQ(session->stops, 0);

    // A value set again changes nothing and schedules nothing: the menu's
    // pause, set by hand, survives the turn.
    menu->SetPauseUpdates(true);
    page->SetVisible(true);
    page->SetPaused(false);
    page->SetIdleInBackground(false);
    Turn();
    EXPECT_TRUE(menu->PauseUpdates());
}

TEST_F(CameraPageTest, ThirtySecondsInTheBackgroundStopTheCamera)
{
    OpenPage();
    // Registered once, by being placed in the window; the page has not been shown yet.
    ASSERT_EQ(activationList, std::vector<Platform::ApplicationActivationHandler*>{page});
    page->SetVisible(true);
    Turn();
    ASSERT_EQ(Running(), "cam-1");

    // Each case plays its script from a running, active page. Activation cancels the pending idle
    // call, and each deactivation starts the 30 s afresh. With notices at 0 s and 20 s, 49 s after
    // the first is 29 s after the second, and the camera still runs.
    const struct {
        const char* what;
        // Times are in milliseconds and are unused for the two notices. The closing {'t', 0} of a
        // script is one turn, which the camera needs to start again.
        std::vector<std::pair<char, std::int64_t>> script; // 'd' deactivate, 'a' activate, 't' let time pass
        bool idle;
        const char* running;
    } cases[] = {
        {"29 s in the background", {{'d', 0}, {'t', 29000}}, false, "cam-1"},
        {"29 s, then active", {{'d', 0}, {'t', 29000}, {'a', 0}, {'t', 60000}}, false, "cam-1"},
        {"30 s in the background", {{'d', 0}, {'t', 30000}}, true, "none"},
        {"30 s, then active", {{'d', 0}, {'t', 30000}, {'a', 0}, {'t', 0}}, false, "cam-1"},
        {"20 s, active, deactivated again: 29 s after that",
         {{'d', 0}, {'t', 20000}, {'a', 0}, {'d', 0}, {'t', 29000}},
         false,
         "cam-1"},
        {"20 s, active, deactivated again: 30 s after that",
         {{'d', 0}, {'t', 20000}, {'a', 0}, {'d', 0}, {'t', 30000}},
         true,
         "none"},
        {"a second notice counts from itself", {{'d', 0}, {'t', 20000}, {'d', 0}, {'t', 29000}}, false, "cam-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [what, ms] : c.script) {
            if (what == 'd') page->ApplicationDeactivated();
            if (what == 'a') page->ApplicationActivated();
            if (what == 't') clock.Advance(ms);
        }
        EXPECT_EQ(page->IdleInBackground(), c.idle);
        EXPECT_EQ(Running(), c.running);
        // Brings the page back to active and running, where the next case begins. The assertion
        // ends the test if that fails, since the cases after it would mean nothing.
        page->ApplicationActivated();
        Turn();
        ASSERT_EQ(Running(), "cam-1");
    }

    // A notice while the page is hidden still makes it idle; activation clears it
    // and the hidden page keeps the camera off.
    page->SetVisible(false);
    page->ApplicationDeactivated();
    // Exactly 30 s is already enough.
    clock.Advance(30000);
    EXPECT_TRUE(page->IdleInBackground());
    page->ApplicationActivated();
    Turn();
    EXPECT_FALSE(page->IdleInBackground());
    EXPECT_EQ(Running(), "none");
}

TEST_F(CameraPageTest, ClosingCancelsThePendingCallsAndLeavesTheActivationList)
{
    OpenPage();
    page->SetVisible(true);
    Turn();
    // Schedules the deferred camera call and takes no turn; the next line adds the idle call. Both
    // are still pending when the window closes.
    page->SetPaused(true);
    page->ApplicationDeactivated();
    int closings = 0;
    QObject::connect(page, &SymbologyBarcodeCamera::PageClosing, [&] { ++closings; });
    window->close();
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(activationList.empty());
    // Twice the idle delay, so both calls would be long overdue.
    clock.Advance(60000);
    EXPECT_FALSE(page->IdleInBackground()) << "the idle call did not run";
    // The page was paused, so the camera call would have paused the menu. That it is still
    // unpaused shows that the call was dropped.
    EXPECT_FALSE(page->CameraMenu()->PauseUpdates()) << "the camera call did not run";
    EXPECT_EQ(page->AnimationTimer()->RunMode(), Timer::RunModes::Off);
}

TEST_F(CameraPageTest, TheCameraFollowsTheMenuWhenCamerasComeAndGo)
{
    // One device, and not the fixture's usual cam-1, so the camera that starts can only have come
    // from the menu's list.
    service->devices = {{"cam-2", "USB Camera"}};
    OpenPage();
    page->SetVisible(true);
    Turn();
    ASSERT_EQ(Running(), "cam-2");
    service->devices = {};
    // One poll of the menu; the page stops the camera within it, with no turn in between.
    clock.Advance(BarcodeScannerCameraMenu::UpdatePeriodMs);
    EXPECT_EQ(Running(), "none") << "no camera left";
    service->devices = {{"cam-1", "Front Camera"}, {"cam-2", "USB Camera"}};
    // With no preferred camera the menu takes the first row, cam-1, and not the one that ran
    // before.
    service->userPreferred.clear();
    clock.Advance(BarcodeScannerCameraMenu::UpdatePeriodMs);
    EXPECT_EQ(Running(), "cam-1") << "the menu's new choice runs at once";
    // The user's choice in the menu.
    ChooseRow(page->CameraMenu(), 1);
    EXPECT_EQ(Running(), "cam-2");
    // Choosing a row also tells the service which camera the user prefers.
    EXPECT_EQ(service->userPreferred, "cam-2");
}

// The user's camera runs on while devices come and go around it: a rebuild
// of the menu that still lists it neither stops nor starts it, and setting
// the running camera again does nothing. Unplugged, the page runs the camera
// the menu selects instead (the system's default), and the user's camera
// again once it is back.
TEST_F(CameraPageTest, TheUsersCameraRunsOnWhileDevicesComeAndGoAroundIt)
{
    const Platform::CameraDevice front{"cam-1", "Front Camera"}, usb{"cam-2", "USB Camera"},
        desk{"cam-3", "Desk Camera"}, dock{"cam-4", "Dock Camera"};
    service->devices = {front, usb};
    // The default is neither the user's choice nor, in most of the lists below, the first row, so
    // the three ways of picking a camera stay apart.
    service->systemPreferred = "cam-1";
    OpenPage();
    BarcodeScannerCameraMenu* menu = page->CameraMenu();
    page->SetVisible(true);
    Turn();
    ChooseRow(menu, 1);
    ASSERT_EQ(Running(), "cam-2");
    ASSERT_EQ(service->userPreferred, "cam-2");

    // The stops and starts are those of the one step. When cam-2 returns, the menu's rebuild
    // passes through cam-1 before it reaches cam-2, yet there is one stop and one start: cam-1 is
    // already running, and setting it again does nothing.
    const struct {
        const char* what;
        std::vector<Platform::CameraDevice> devices;
        const char* running; // and selected in the menu
        int stops;
        int starts;
    } steps[] = {
        {"a camera plugged in ahead", {desk, front, usb}, "cam-2", 0, 0},
        {"the same devices again", {desk, front, usb}, "cam-2", 0, 0},
        {"a camera plugged in behind", {desk, front, usb, dock}, "cam-2", 0, 0},
        {"the camera ahead unplugged", {front, usb, dock}, "cam-2", 0, 0},
        {"the user's camera unplugged", {desk, front, dock}, "cam-1", 1, 1},
        {"the user's camera plugged in again ahead", {usb, desk, front, dock}, "cam-2", 1, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // The service counts over the whole test, so each step measures from here.
        const int stops = service->stops;
        const int starts = service->starts;
        service->devices = step.devices;
        emit service->DevicesChanged();
        Turn();
        EXPECT_EQ(Running(), step.running);
        ASSERT_TRUE(menu->SelectedCamera());
        EXPECT_EQ(menu->SelectedCamera()->UniqueID(), step.running);
        EXPECT_EQ(service->stops - stops, step.stops);
        EXPECT_EQ(service->starts - starts, step.starts);
    }

    const int stops = service->stops;
    const int starts = service->starts;
    // Two ways of setting the camera that already runs, through the page and directly on the
    // scanner; both must leave the counts alone.
    page->SetCamera();
    page->Scanner()->SetCamera(CameraNamed("cam-2"));
    EXPECT_EQ(Running(), "cam-2");
    EXPECT_EQ(service->stops, stops);
    EXPECT_EQ(service->starts, starts);
}

// Two devices, the first (the system's default) refusing this user: the page
// names it, the second runs when chosen, and choosing the first again, even
// as the row already selected, tries it again.
TEST_F(CameraPageTest, ACameraThatRefusesThisUserLeavesTheOtherUsable)
{
    service->devices = {{"cam-1", "Front Camera"}, {"cam-2", "USB Camera"}};
    service->systemPreferred = "cam-1";
    // Opening a camera with one of these identifiers fails; the list is emptied below to let it
    // succeed.
    service->refusing = {"cam-1"};
    OpenPage();
    BarcodeScanner* scanner = page->Scanner();
    const QString refused = QStringLiteral("Camera Access Denied\n\"Front Camera\"");
    // The refusal arrives later through the real event loop, which the manual clock does not
    // drive. The spy is made at the moment of waiting, so each call waits for a new stop, for at
    // most 5 s.
    auto refusal = [&] {
        QSignalSpy stopped(scanner, &BarcodeScanner::ScanningStopped);
        return stopped.wait(5000);
    };
    page->SetVisible(true);
    Turn();
    ASSERT_TRUE(refusal());
    EXPECT_EQ(Running(), "none");
    EXPECT_EQ(scanner->ErrorMessage(), refused);

    ChooseRow(page->CameraMenu(), 1);
    EXPECT_EQ(Running(), "cam-2");
    EXPECT_EQ(scanner->ErrorMessage(), "");
    // The refused attempt on cam-1 was the first open, cam-2's is the second.
    EXPECT_EQ(service->opens, 2);

    ChooseRow(page->CameraMenu(), 0);
    ASSERT_TRUE(refusal());
    EXPECT_EQ(service->opens, 3);
    EXPECT_EQ(scanner->ErrorMessage(), refused);

    service->refusing.clear();
    // The row is selected already, so no selection changes; the choice itself makes the page open
    // the camera a fourth time.
    ChooseRow(page->CameraMenu(), 0);
    EXPECT_EQ(service->opens, 4);
    EXPECT_EQ(Running(), "cam-1");
    // A start that succeeds takes the old refusal's text away.
    EXPECT_EQ(scanner->ErrorMessage(), "");
}

TEST_F(CameraPageTest, PausedOrIdleTheNoticeIsDrawnCentredWhereTheVideoWouldBe)
{
    OpenPage();
    page->SetVisible(true);
    Turn();
    QRect area;
    // A corner of the page above and to the left of the scanner view, so it holds the plain
    // background.
    const QRgb ground = page->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(5, 5);
    const int groundGrey = qGray(ground);

    // InkIn takes the area by reference and Drawn fills it while the arguments are evaluated, so
    // the rectangle is up to date when the search begins, in whichever order they are evaluated.
    EXPECT_TRUE(InkIn(Drawn(&area), area, ground).bounds.isNull()) << "running: nothing drawn";
    const struct {
        const char* what;
        bool paused, idle;
    } states[] = {{"paused", true, false}, {"idle", false, true}, {"both", true, true}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        page->SetPaused(s.paused);
        page->SetIdleInBackground(s.idle);
        Turn();
        const Ink ink = InkIn(Drawn(&area), area, ground);
        ASSERT_FALSE(ink.bounds.isNull());
        EXPECT_NEAR(ink.bounds.center().x(), area.center().x(), 3);
        EXPECT_NEAR(ink.bounds.center().y(), area.center().y(), 6);
        EXPECT_LT(ink.bounds.height(), 30) << "one line";
        // Black at 60 % opacity over the ground.
        EXPECT_NEAR(ink.darkest, groundGrey * 0.4, 3);
        // Back to running, which must remove the notice and gives the next state a clean start.
        page->SetPaused(false);
        page->SetIdleInBackground(false);
        Turn();
        EXPECT_TRUE(InkIn(Drawn(&area), area, ground).bounds.isNull());
    }

    // A narrow scanner view gets the notice shortened on one line.
    page->SetPaused(true);
    const std::int64_t wide = page->Scanner()->Width();
    const Ink whole = InkIn(Drawn(&area), area, ground);
    page->Scanner()->SetWidth(80);
    const Ink narrow = InkIn(Drawn(&area), area, ground);
    ASSERT_FALSE(narrow.bounds.isNull());
    // Shows that the full notice would not have fitted in 80 pixels, so the narrow one really was
    // shortened.
    EXPECT_GT(whole.bounds.width(), 80);
    EXPECT_LE(narrow.bounds.width(), 80);
    EXPECT_TRUE(area.contains(narrow.bounds));
    EXPECT_LE(narrow.bounds.height(), whole.bounds.height()) << "one line";
    // The width is restored for the picture in the dark appearance.
    page->Scanner()->SetWidth(wide);

    // In the dark appearance the notice is white at 60 % opacity.
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    QApplication::setPalette(dark);
    // Read again, because the new palette changes the background.
    const QRgb darkGround = page->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(5, 5);
    const Ink white = InkIn(Drawn(&area), area, darkGround);
    // The palette belongs to the whole application, so it is put back before the assertions; one
    // that fails returns from the test at once.
    QApplication::setPalette(light);
    ASSERT_FALSE(white.bounds.isNull());
    // On a ground of grey 30 this is 30 + 225 * 0.6 = 165.
    EXPECT_NEAR(white.lightest, qGray(darkGround) + (255 - qGray(darkGround)) * 0.6, 3);
}

TEST_F(CameraPageTest, FrameSizeTextsWithAndWithoutAnEmojiFont)
{
    OpenPage();
    BarcodeScanner* scanner = page->Scanner();
    const QString low = QStringLiteral(" resolution may be too low for reliable scanning.");
    const QString poor = QStringLiteral("Camera settings may produce poor scanning results.");
    // The sizes sit on the edges of the rules. 2880x720 is exactly 4:1 and is just low, while
    // 2881x720 is poor. A height of 720 is low and 721 is not. A width of 480 passes and 479 is
    // poor. "Low" goes by the height, not the shorter side, as 480x1040 gets no text. A size of
    // zero is poor as well.
    const struct {
        std::int64_t width, height;
        QString text; // without the prefix
    } cases[] = {
        {1280, 720, "1280x720" + low},
        {640, 480, "640x480" + low},
        {2880, 720, "2880x720" + low},
        {1920, 1080, ""},
        {1080, 1920, ""},
        {4032, 3024, ""},
        {480, 1040, ""},
        {1280, 721, ""},
        {479, 1040, poor},
        {2881, 720, poor},
        {1920, 400, poor},
        {1, 1, poor},
        {0, 0, poor},
        {1920, 0, poor},
        {12000, 3000, ""},
    };
    for (const bool emoji : {true, false}) {
        // Set for the whole process; TearDown puts the system's source back.
        NimbiFont::SetFontSource(std::make_shared<EmojiFontSource>(emoji));
        ASSERT_EQ(NimbiFont::HasEmojiFont(), emoji);
        // The warning sign, followed by a selector that asks for its emoji form, and a space.
        const QString prefix = emoji ? QString::fromUtf8("\u26A0\uFE0F ") : QString();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (emoji ? " emoji" : ""));
            // The signal is raised by hand, so the texts are checked with no camera running.
            emit scanner->VideoSizeChanged(c.width, c.height);
            // An empty text stays empty and gets no prefix, so a good frame size shows no lone
            // sign.
            EXPECT_EQ(page->StatusLabel()->Text(), c.text.isEmpty() ? QString() : prefix + c.text);
        }
    }
    // Starting or stopping scanning empties the line.
    emit scanner->VideoSizeChanged(640, 480);
    page->SetVisible(true);
    Turn();
    ASSERT_EQ(Running(), "cam-1");
    EXPECT_EQ(page->StatusLabel()->Text(), QString());
    emit scanner->VideoSizeChanged(640, 480);
    page->SetVisible(false);
    Turn();
    EXPECT_EQ(page->StatusLabel()->Text(), QString());
}

TEST_F(CameraPageTest, ResultsNoEditorOpensAreVetoed)
{
    OpenPage();
    const struct {
        Observed symbology;
        const char* value;
        bool vetoed;
    } cases[] = {
        {Observed::Aztec, "AZTEC", true},
        {Observed::MicroQR, "MICRO", true},
        {Observed::MicroPDF417, "MICROPDF", true},
        {Observed::EAN13, "4006381333931", false},
        {Observed::QR, "https://example.com", false},
        {Observed::DataMatrix, "DM", false},
    };
    for (const auto& c : cases) {
        // Asks the scanner's veto directly, before whole reports are sent through it below.
        EXPECT_EQ(page->Scanner()->SuppressScan(FromDetector(c.symbology, c.value)), c.vetoed) << c.value;
    }
    // A report made only of vetoed results: no beep, no pane.
    Report({{Observed::Aztec, "AZTEC"}, {Observed::MicroQR, "MICRO"}});
    EXPECT_EQ(sound->plays, 0);
    EXPECT_FALSE(page->Details()->Visible());
    EXPECT_EQ(page->Details()->ResultCount(), 0);
    // A mixed report: the vetoed result never reaches the pane.
    Report({{Observed::Aztec, "AZTEC 2"}, {Observed::EAN13, "4006381333931"}});
    // The beep belongs to the result that was let through; the count was still 0 after the report
    // made of vetoed ones.
    EXPECT_EQ(sound->plays, 1);
    ASSERT_EQ(page->Details()->ResultCount(), 1);
    EXPECT_EQ(page->Details()->ResultAt(0)->Value(), "4006381333931");
}

TEST_F(CameraPageTest, TheFirstResultsSlideThePaneInIn39Steps)
{
    OpenPage();
    BarcodeScannerResultViewer* pane = page->Details();
    // The scanner view begins at 102, and the pane, 384 high, is centred on its height.
    EXPECT_EQ(pane->Top(), 128) << "centred on the scanner view";
    EXPECT_EQ(pane->Left(), 799) << "parked beyond the right edge";
    EXPECT_FALSE(pane->Visible());

    // The remaining gap after each step, from the layout's numbers.
    const std::vector<std::int64_t> gaps = {288, 259, 233, 209, 188, 169, 152, 136, 122, 109, 98, 88, 79,
                                            71,  63,  56,  50,  45,  40,  36,  32,  28,  25,  22, 19, 17,
                                            15,  13,  11,  9,   8,   7,   6,   5,   4,   3,   2,  1,  0};
    const struct {
        const char* what;
        std::int64_t resizeAtStep; // 0: none
        std::int64_t newWidth;
    } cases[] = {{"at the design width", 0, 0}, {"made wider on the way", 5, 950}, {"made narrower", 12, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh page whose pane has not come in yet. The old window is closed
        // and its deletion carried out before the new one takes its place.
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BarcodeScanner::ResetScanHistory(); // the same reading again, at once
        OpenPage();
        pane = page->Details();
        Report({{Observed::EAN13, "4006381333931"}});
        ASSERT_TRUE(pane->Visible());
        ASSERT_EQ(page->AnimationTimer()->RunMode(), Timer::RunModes::Multiple);
        // The first report shows the pane and starts the timer, but nothing has moved before the
        // first period is over.
        EXPECT_EQ(SlideGap(), 320);
        std::vector<std::int64_t> seen;
        // Bounded by the expected number of steps, so a slide that fails to stop cannot hang the
        // test; one that stops early leaves a shorter list, which fails the comparison.
        for (std::size_t step = 1; step <= gaps.size() && page->AnimationTimer()->RunMode() != Timer::RunModes::Off;
             ++step) {
            clock.Advance(SymbologyBarcodeCamera::AnimationPeriodMs);
            seen.push_back(SlideGap());
            // The scanner's left margin of 20 and a second one between the view and the pane make
            // up the 40.
            EXPECT_EQ(pane->Left(), page->Scanner()->Width() + 40) << step;
            if (static_cast<std::int64_t>(step) == c.resizeAtStep) {
                // The scanner view and its target width grow by the same amount. At step 5 the gap
                // is 188; going from 799 to 950 moves the target from 439 to 590 and the view from
                // 627 to 778, and the steps still to come are unchanged.
                page->SetWidth(c.newWidth);
                EXPECT_EQ(SlideGap(), gaps[step - 1]) << "a resize leaves the gap as it was";
            }
        }
        EXPECT_EQ(seen, gaps);
        EXPECT_EQ(page->AnimationTimer()->RunMode(), Timer::RunModes::Off);
        const std::int64_t width = c.newWidth ? c.newWidth : 799;
        // 360 is the pane's 300 and three margins of 20.
        EXPECT_EQ(page->Scanner()->Width(), width - 360);
        EXPECT_EQ(pane->Left(), width - 320) << "lined up with the camera menu";
        EXPECT_EQ(pane->Left(), page->CameraMenu()->Left());
        EXPECT_EQ(pane->Top(), 128);
    }
    // The page is still the one from the last case, 700 wide.
    EXPECT_EQ(page->Scanner()->Width(), 340);
    EXPECT_EQ(page->Details()->Left(), 380);

    // At the design size: 439 wide, the pane at 479; later reports slide nothing.
    page->SetWidth(799);
    EXPECT_EQ(page->Scanner()->Width(), 439);
    EXPECT_EQ(page->Details()->Left(), 479);
    // The pane is already in place, so a later report adds its result and leaves the timer off.
    Report({{Observed::QR, "later"}});
    EXPECT_EQ(page->AnimationTimer()->RunMode(), Timer::RunModes::Off);
    EXPECT_EQ(page->Details()->ResultCount(), 2);
    // The pane and the scanner view keep their arrangement when the shown page grows.
    page->SetVisible(true);
    page->SetHeight(800);
    EXPECT_EQ(page->Scanner()->Width(), 439);
    EXPECT_EQ(page->Details()->Left(), 479);
    // At a height of 800 the scanner view is 596 high, which puts the pane at 102 + 106 = 208.
    EXPECT_EQ(page->Details()->Top(), 102 + (596 - 384) / 2);
}

TEST_F(CameraPageTest, TheArrowKeysStepThroughTheResults)
{
    OpenPage();
    page->SetVisible(true);
    QStringList hostKeys;
    // The host's handler sees a key before the page does and keeps it by returning true, which it
    // does here for Tab alone.
    page->KeyDown = [&](const QString& key) {
        hostKeys << key;
        return key == QStringLiteral("\t");
    };
    BarcodeScannerResultViewer* pane = page->Details();
    // Code 28 steps back and 29 steps forward. With nothing to step through, both are left
    // unhandled.
    EXPECT_FALSE(page->Event_KeyDown(QString(QChar(28)))) << "no results";
    EXPECT_FALSE(page->Event_KeyDown(QString(QChar(29))));
    Report({{Observed::QR, "one"}, {Observed::QR, "two"}, {Observed::QR, "three"}});
    // The pane shows the last result of the report, so the steps below begin at the end of the
    // list.
    ASSERT_EQ(pane->ResultIndex(), 2);
    // Drops the two keys tried without results, so the count below is that of the table.
    hostKeys.clear();

    // The keys run on from one another. A key counts as handled when the index moves: at index 2
    // forward does nothing, two steps back reach 0, and a third is refused instead of wrapping
    // round. Codes other than the two arrows leave the index alone.
    const struct {
        int code;
        bool handled;
        std::int64_t index;
    } keys[] = {{29, false, 2}, {28, true, 1},  {28, true, 0},  {28, false, 0}, {29, true, 1},
                {30, false, 1}, {31, false, 1}, {13, false, 1}, {32, false, 1}, {27, false, 1}};
    for (const auto& k : keys) {
        EXPECT_EQ(page->Event_KeyDown(QString(QChar(k.code))), k.handled) << k.code;
        EXPECT_EQ(pane->ResultIndex(), k.index) << k.code;
    }
    EXPECT_EQ(hostKeys.size(), 10) << "the host hears every key first";

    // A press on the page focuses it; then the keys arrive as the user types them.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Moves the focus off the page first, so that it is the click that brings it back.
    window->ContentArea()->setFocus();
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(400, 560));
    EXPECT_EQ(window->focusWidget(), page);
    QTest::keyClick(page, Qt::Key_Right);
    // The table above ended at index 1, so one step to the right gives 2.
    EXPECT_EQ(pane->ResultIndex(), 2);
    QTest::keyClick(page, Qt::Key_Left);
    EXPECT_EQ(pane->ResultIndex(), 1);
    // The host takes Tab: it never reaches the page's own keys.
    hostKeys.clear();
    QTest::keyClick(page, Qt::Key_Tab);
    EXPECT_EQ(hostKeys, QStringList{"\t"});
    EXPECT_EQ(pane->ResultIndex(), 1);
}

// Adds what a result needs to become an editor window: preferences in a temporary file, the menu
// bar, the registered editors and scripted dialogs.
class CameraPageEndToEnd : public CameraPageTest {
protected:
    void SetUp() override
    {
        CameraPageTest::SetUp();
        const auto file = prefsDir.filePath("prefs.json");
        Preferences::Load(std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(file))));
        Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
        // A fixed answer, so a key held down on the real keyboard cannot change the outcome.
        BarcodeOutput::SetOptionKeyProbe([] { return false; });
        Editors::RegisterBuiltInEditorWindows();
    }
    void TearDown() override
    {
        // The editor is a window of its own, which the base does not know of and would leave open.
        for (Platform::DesktopWindow* w : Platform::DesktopWindow::Windows()) {
            if (dynamic_cast<BarcodeEAN13Win*>(w)) w->close();
        }
        // The page closes while the preferences are still loaded; they are released after it.
        CameraPageTest::TearDown();
        Preferences::Release();
    }
    QTemporaryDir prefsDir;
    // Declared before the override that is built from it, as members are initialised in the order
    // of their declaration.
    std::shared_ptr<Platform::ScriptedDialogs> dialogs = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride dialogsInUse{dialogs};
};

TEST_F(CameraPageEndToEnd, AnEAN13HeldBeforeTheCameraOpensInTheEAN13Editor)
{
    OpenPage();
    page->SetVisible(true);
    Turn();
    ASSERT_EQ(Running(), "cam-1");
    EXPECT_EQ(Preferences::PreferredCamera(), "") << "the menu's own selection is not the user's choice";

    auto ean = std::make_shared<ZephralEAN13>();
    // Twelve digits; the encoder adds the check digit. The odd places sum to 20 and the even ones
    // to 23, 20 + 3 * 23 = 89, and 1 brings that to 90, hence 4006381333931.
    ean->SetValue(QStringLiteral("400638133393"));
    const QImage frame = Frame(QSize(1920, 1080), {{SymbolPicture(ean), {}}});
    BarcodeScannerCapture* capture = BarcodeScannerCapture::SharedInstance();
    // Made before the frame is pushed, so the end of the analysis cannot be missed.
    QSignalSpy analysed(capture, &BarcodeScannerCapture::FrameAnalysed);
    service->Session()->Push(frame);
    // The analysis runs in real time, not on the manual clock, hence the generous limit.
    ASSERT_TRUE(analysed.wait(20000));

    BarcodeScannerResultViewer* pane = page->Details();
    ASSERT_EQ(pane->ResultCount(), 1);
    EXPECT_EQ(pane->Result()->Symbology(), BarcodeScannerResult::Symbologies::EAN13);
    EXPECT_EQ(pane->Result()->Value(), "4006381333931");
    EXPECT_TRUE(pane->Visible());
    EXPECT_EQ(sound->plays, 1);
    EXPECT_EQ(page->StatusLabel()->Text(), QString()) << "1080 lines scan well";
    // One advance over all 39 periods runs the whole slide and leaves the pane at 439 + 40.
    clock.Advance(39 * SymbologyBarcodeCamera::AnimationPeriodMs);
    EXPECT_EQ(pane->Left(), 479);

    pane->MakeButton()->Press();
    BarcodeEAN13Win* editor = nullptr;
    // The button returns no window, so the editor is found by its type among the open ones.
    for (Platform::DesktopWindow* w : Platform::DesktopWindow::Windows()) {
        if (auto* e = dynamic_cast<BarcodeEAN13Win*>(w)) editor = e;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // The editor holds all 13 digits as they were read, check digit included.
    EXPECT_EQ(editor->Encoder()->Value(), "4006381333931");
    // The editor opened without putting up a message.
    EXPECT_TRUE(dialogs->Messages().empty());
}
