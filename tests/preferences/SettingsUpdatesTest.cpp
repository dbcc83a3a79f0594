/*
 * Checks how the three update choices map onto an updater's two switches, when a choice reaches
 * the preferences file, and whether it is still there in a new process. The window reaches the
 * updater through functions handed to SettingsWindow::SetUpdateSwitches, so each test installs
 * these before it opens a window. The first tests use a recording fake; the others use the
 * application's updater, both unstarted and started. The restart test runs this same executable
 * again with a filter for a single test, and passes it the file and the expected state in
 * environment variables.
 */
#include "SettingsWindowTestSupport.h"

#include "app/Updater.h"
#include "editor/preview/ZephralViewModeButton.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopCheckBox.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>
#include <QToolButton>

using namespace SettingsTests;
using ZephralPreview::CheckerboardStyles;
using ZephralPreview::Units;
using ZephralPreview::ViewModes;

namespace {

// An updater's two switches, with every write recorded in order.
struct FakeUpdater {
    bool checks = false;
    bool downloads = false;
    // Holds entries such as "checks=1" or "downloads=0" in the order of the calls, so a test can
    // check the sequence as well as the final values.
    QStringList writes;

    // The functions keep a pointer to this object, so they work only while it lives and stays at
    // the same address. Their order is fixed: read checks, write checks, read downloads, write
    // downloads.
    UpdateSwitches Switches()
    {
        return {[this] { return checks; },
                [this](bool v) {
                    checks = v;
                    writes << QStringLiteral("checks=%1").arg(v);
                },
                [this] { return downloads; },
                [this](bool v) {
                    downloads = v;
                    writes << QStringLiteral("downloads=%1").arg(v);
                }};
    }
};

// Choice 0 needs both switches on, and 1 means checks without downloads. With checks off the
// choice is 2 whatever the downloads switch says, which is why two rows expect it.
TEST_F(SettingsWindowTest, TheUpdateChoiceShowsTheUpdatersSwitches)
{
    struct Case {
        bool checks, downloads;
        std::int64_t choice;
    };
    for (const Case& c : {Case{true, true, 0}, Case{true, false, 1}, Case{false, true, 2}, Case{false, false, 2}}) {
        FakeUpdater updater{c.checks, c.downloads, {}};
        SettingsWindow::SetUpdateSwitches(updater.Switches());
        SettingsWindow* window = OpenSettings();
        EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), c.choice) << c.checks << c.downloads;
        EXPECT_TRUE(updater.writes.isEmpty()) << "showing the switches writes none of them";
        Reopen();
    }
}

// Each click must produce exactly two writes, checks before downloads, even when one of the values
// does not change. Going from choice 0 to 1, for example, writes checks=1 again and then
// downloads=0.
TEST_F(SettingsWindowTest, AnUpdateChoiceWritesBothSwitchesChecksFirst)
{
    FakeUpdater updater{true, true, {}};
    SettingsWindow::SetUpdateSwitches(updater.Switches());
    SettingsWindow* window = OpenSettings();
    struct Step {
        int choice;
        bool checks, downloads;
    };
    for (const Step& s : {Step{1, true, false}, Step{2, false, false}, Step{0, true, true}}) {
        // Drops the entries of the previous step, since the comparison below is with the whole
        // list.
        updater.writes.clear();
        // As the user does: a click on the choice's button.
        const auto buttons = window->GeneralCheckForUpdatesMac()->findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 3);
        // The page with the update choices has to be up before its buttons are clicked, as for a
        // user.
        window->SettingsToolbar1()->Press(window->SettingsToolbar1()->UpdatesButton());
        // Aims near the left edge, where a radio button has its indicator. The middle of a wide
        // button may lie beyond its label, where a click need not count.
        QTest::mouseClick(buttons[s.choice], Qt::LeftButton, {}, QPoint(6, buttons[s.choice]->height() / 2));
        EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), s.choice);
        EXPECT_EQ(updater.checks, s.checks) << s.choice;
        EXPECT_EQ(updater.downloads, s.downloads) << s.choice;
        EXPECT_EQ(updater.writes, QStringList({QStringLiteral("checks=%1").arg(s.checks),
                                               QStringLiteral("downloads=%1").arg(s.downloads)}))
            << s.choice;
    }
    // The checkbox of the other desktop never shows and does nothing.
    window->GeneralCheckForUpdatesWin()->SetValue(true);
    EXPECT_FALSE(window->GeneralCheckForUpdatesWin()->isVisible());
    EXPECT_TRUE(updater.checks && updater.downloads);
}

// With an unstarted updater a choice must neither turn checks on nor leave its key in the store,
// where a later run would find it.
TEST_F(SettingsWindowTest, WithoutAStartedUpdaterTheChoiceIsDontCheckAndChangesNothing)
{
    // The application's updater, never started.
    Sparkle::Cleanup();
    SettingsWindow::SetUpdateSwitches({&Sparkle::AutomaticChecks, &Sparkle::SetAutomaticChecks,
                                       &Sparkle::AutomaticUpdatesMac, &Sparkle::SetAutomaticUpdatesMac});
    SettingsWindow* window = OpenSettings();
    EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), 2);
    for (int choice : {0, 1, 2}) {
        window->GeneralCheckForUpdatesMac()->SetSelectedIndex(choice);
        EXPECT_FALSE(Sparkle::AutomaticChecks()) << choice;
        EXPECT_FALSE(Store()->DictionaryRepresentation()->HasKey(Sparkle::AutomaticChecksKey)) << choice;
    }
    // And with no updater at all the same.
    Reopen();
    // Leaves all four functions empty, so the window has nothing to ask and must fall back to
    // choice 2.
    SettingsWindow::SetUpdateSwitches({});
    window = OpenSettings();
    EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), 2);
    // Nothing is asserted afterwards: the check is that the choice returns normally with no
    // function there to call.
    window->GeneralCheckForUpdatesMac()->SetSelectedIndex(0);
}

TEST_F(SettingsWindowTest, AnUpdaterThatCannotInstallOffersThatChoiceDisabled)
{
    // As the application's updater, which notifies and installs nothing itself.
    FakeUpdater updater{true, false, {}};
    UpdateSwitches switches = updater.Switches();
    // A missing setter for downloads is how an updater says that it cannot install. The getter
    // stays, so the window can still work out the current choice, here 1 for checks on and
    // downloads off.
    switches.SetAutomaticUpdates = nullptr;
    SettingsWindow::SetUpdateSwitches(switches);
    SettingsWindow* window = OpenSettings();
    window->SettingsToolbar1()->Press(window->SettingsToolbar1()->UpdatesButton());
    Platform::DesktopRadioGroup* group = window->GeneralCheckForUpdatesMac();
    EXPECT_FALSE(group->ItemEnabled(0));
    EXPECT_TRUE(group->ItemEnabled(1));
    EXPECT_TRUE(group->ItemEnabled(2));
    EXPECT_EQ(group->SelectedIndex(), 1);
    const auto buttons = group->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 3);
    // The disabled choice is tried both by mouse and, below, by code, as the two take different
    // ways into the group.
    QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(6, buttons[0]->height() / 2));
    EXPECT_EQ(group->SelectedIndex(), 1) << "the choice cannot be taken";
    group->SetSelectedIndex(0);
    EXPECT_TRUE(updater.writes.isEmpty()) << "nor chosen by code";

    // An updater that installs offers it.
    Reopen();
    // The same updater with its setter in place. The window is closed before the switch and opened
    // after it, so the new window is built with the full set.
    SettingsWindow::SetUpdateSwitches(updater.Switches());
    window = OpenSettings();
    EXPECT_TRUE(window->GeneralCheckForUpdatesMac()->ItemEnabled(0));
}

// Each choice reaches the file as every preference does, a second after it
// is made, with nothing else to save it (a process killed later keeps it).
// The file is read with Qt's JSON reader.
TEST_F(SettingsWindowTest, EveryChoiceIsSavedAsItIsMade)
{
    Sparkle::Cleanup();
    ASSERT_TRUE(Sparkle::Initialize());
    SettingsWindow::SetUpdateSwitches({&Sparkle::AutomaticChecks, &Sparkle::SetAutomaticChecks,
                                       &Sparkle::AutomaticUpdatesMac, &Sparkle::SetAutomaticUpdatesMac});
    // Writes the file before the first choice, because the reader below expects to open it even
    // before a choice has been saved.
    Preferences::Save();
    SettingsWindow* window = OpenSettings();
    // Walks from "values" to the key to "value". A missing level gives an empty object and in the
    // end an undefined value, so an unsaved key simply compares unequal. The file check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto stored = [this](const QString& key) {
        QFile file(PreferencesFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(QStringLiteral("values"))
            .toObject()
            .value(key)
            .toObject()
            .value(QStringLiteral("value"));
    };
    // Each value must differ from what the file holds when its turn comes, or the check before the
    // second is up would fail. So checks are turned off first and then on again.
    const struct {
        const char* what;
        std::function<void()> choose;
        QString key;
        QJsonValue value;
    } choices[] = {
        {"Don't check for updates", [window] { window->GeneralCheckForUpdatesMac()->SetSelectedIndex(2); },
         Sparkle::AutomaticChecksKey, false},
        {"Tell of updates", [window] { window->GeneralCheckForUpdatesMac()->SetSelectedIndex(1); },
         Sparkle::AutomaticChecksKey, true},
        {"a unit of the preview", [window] { window->PreviewDimensionsUnitMenu()->SetSelectedRowIndex(2); },
         QStringLiteral("PreviewUnits"), PreviewModes::StringValue(Units(2))},
    };
    // Takes the place of real time for the timers, so the delay is tested to the millisecond
    // without waiting. It has to exist before the first choice starts a delay.
    Platform::ManualTimerClock clock;
    for (const auto& c : choices) {
        SCOPED_TRACE(c.what);
        c.choose();
        // At 999 ms the file must still hold the earlier state; one more millisecond makes the
        // full 1000 and the value must be there.
        clock.Advance(999);
        EXPECT_NE(stored(c.key), c.value) << "saved before the second";
        clock.Advance(1);
        EXPECT_EQ(stored(c.key), c.value);
    }
    Sparkle::Cleanup();
}

// ---- A restart: the choices written by one process, read by the next ----

const char* const kChildFile = "TESSALY_SETTINGS_RESTART_FILE";
// Carries the text made by Encode. The variable above it carries the path of the preferences file
// and also acts as the switch: without it the second-run test skips itself.
const char* const kChildExpect = "TESSALY_SETTINGS_RESTART_EXPECT";

// One row of the restart test. The update choice has two fields because the one made and the one
// seen later can differ.
struct Choices {
    int viewMode;   // segment of the view-mode button
    int unitRow;    // row of the unit menu
    int styleRow;   // row of the checkerboard style menu
    int updateRow;  // choice of the update group
    int updateSeen; // the choice the next run shows
};

// Leaves out updateRow, as the second process checks only what it should see: {1, 1, 2, 0, 1}
// becomes "1 1 2 1".
QString Encode(const Choices& c)
{
    return QStringLiteral("%1 %2 %3 %4").arg(c.viewMode).arg(c.unitRow).arg(c.styleRow).arg(c.updateSeen);
}

// Used by both processes, so they run with the same updater and switches. The cleanup first lets
// it be called again for each row. If the start fails, the ASSERT leaves this function before the
// switches are installed, and the caller goes on.
void InstallApplicationUpdater()
{
    Sparkle::Cleanup();
    ASSERT_TRUE(Sparkle::Initialize());
    SettingsWindow::SetUpdateSwitches({&Sparkle::AutomaticChecks, &Sparkle::SetAutomaticChecks,
                                       &Sparkle::AutomaticUpdatesMac, &Sparkle::SetAutomaticUpdatesMac});
}

TEST_F(SettingsWindowTest, EveryChoiceSurvivesARestart)
{
    // In the last row choice 0 turns checks on, but downloads still read as off, so the next run
    // shows choice 1.
    const Choices cases[] = {
        {1, 2, 3, 2, 2},
        {0, 1, 5, 1, 1},
        {2, 0, 0, 2, 2},
        // The updater only tells of updates; it never downloads one by itself.
        {1, 1, 2, 0, 1},
    };
    for (const Choices& c : cases) {
        InstallApplicationUpdater();
        SettingsWindow* window = OpenSettings();
        const auto segments = window->ViewModeButton()->findChildren<QToolButton*>();
        ASSERT_EQ(segments.size(), 3);
        QTest::mouseClick(segments[c.viewMode], Qt::LeftButton);
        window->PreviewDimensionsUnitMenu()->SetSelectedRowIndex(c.unitRow);
        window->CheckerboardStyleMenu()->SetSelectedRowIndex(c.styleRow);
        window->GeneralCheckForUpdatesMac()->SetSelectedIndex(c.updateRow);
        // As the application quits.
        Reopen();
        // Saves at once instead of waiting for the delayed save. This must come before the child
        // starts, since the file is all that passes the choices on.
        Preferences::Save();
        Sparkle::Cleanup();

        QProcess child;
        QProcessEnvironment env = TestSupport::ChildTestEnvironment();
        env.insert(QString::fromLatin1(kChildFile), PreferencesFile());
        env.insert(QString::fromLatin1(kChildExpect), Encode(c));
        child.setProcessEnvironment(env);
        // Puts the child's error output into the text printed when a check below fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SettingsRestart.TheNextRunShowsTheChoices")});
        // Gives the child a minute. The result is also false if it could not be started.
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << Encode(c).toStdString() << "\n" << output.toStdString();
        // The exit code is not enough: a skipped test, or a filter that matches nothing, also ends
        // with 0 but reports "0 tests" as passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

// The second run: started by the test above, skipped otherwise.
TEST(SettingsRestart, TheNextRunShowsTheChoices)
{
    if (!qEnvironmentVariableIsSet(kChildFile)) {
        GTEST_SKIP() << "runs as the second process of EveryChoiceSurvivesARestart";
    }
    const QStringList expected = qEnvironmentVariable(kChildExpect).split(QLatin1Char(' '));
    ASSERT_EQ(expected.size(), 4);
    // Comes before the updater and the window, because both take their state from the preferences.
    UsePreferencesFile(qEnvironmentVariable(kChildFile));
    InstallApplicationUpdater();
    SettingsWindow* window = SettingsWindow::Instance();
    window->Show();
    EXPECT_EQ(window->ViewModeButton()->SelectedSegmentIndex(), expected[0].toInt());
    // The segment and the mode are compared with the same number, which also checks that the
    // button and the sample agree after the restart.
    EXPECT_EQ(static_cast<int>(window->ViewModePreview()->ViewMode()), expected[0].toInt());
    EXPECT_EQ(window->PreviewDimensionsUnitMenu()->SelectedRowIndex(), expected[1].toInt());
    EXPECT_EQ(static_cast<int>(window->CheckerboardPreview()->Unit()), expected[1].toInt());
    EXPECT_EQ(window->CheckerboardStyleMenu()->SelectedRowIndex(), expected[2].toInt());
    EXPECT_EQ(static_cast<int>(window->CheckerboardPreview()->CheckerboardStyle()), expected[2].toInt());
    EXPECT_EQ(window->GeneralCheckForUpdatesMac()->SelectedIndex(), expected[3].toInt());
    // This test has no fixture and tidies up itself: first the window, then the updater, then the
    // switches that point to it, and last the preferences.
    CloseForGood(window);
    Sparkle::Cleanup();
    SettingsWindow::SetUpdateSwitches({});
    Preferences::Release();
}

} // namespace
