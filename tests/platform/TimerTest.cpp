/*
 * Checks when a timer fires and which run mode it reads afterwards. Most tests run on a manual
 * clock, where time moves only through Advance, so firing times compare exactly; the table's
 * scripts are replayed by one parameterised test. The last test has no manual clock and waits on
 * the real event loop.
 */
#include "platform/Timer.h"

#include <QTest>
#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using Platform::ManualTimerClock;
using Platform::Timer;
using Modes = Platform::Timer::RunModes;

namespace {

// A script of steps against one timer of period 100 on a manual clock:
// "S" single, "M" multiple, "O" off, "R" reset, "D" disable, "E" enable,
// "+n" advance the clock by n ms.
struct TimerCase {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::int64_t> firedAt;
    Modes modeAtEnd;
};

void PrintTo(const TimerCase& c, std::ostream* os)
{
    *os << c.name;
}

// In the first script the countdown restarts at 50, 100 and 150, so "+99" stops at 249, one short
// of firing, and the mode still reads Single. The second goes on to 250 and fires; its "+1000"
// shows that nothing follows.
const TimerCase kTimerCases[] = {
    {"single restarted three times fires once after the last restart",
     {"S", "+50", "O", "S", "+50", "R", "+50", "O", "S", "+99"},
     {},
     Modes::Single},
    {"restarted single then fires and reads off",
     {"S", "+50", "O", "S", "+50", "R", "+50", "O", "S", "+100", "+1000"},
     {250},
     Modes::Off},
    {"setting the same mode again does not restart", {"S", "+60", "S", "+40"}, {100}, Modes::Off},
    {"multiple fires every period", {"M", "+350"}, {100, 200, 300}, Modes::Multiple},
    {"reset of a repeating timer restarts its countdown", {"M", "+150", "R", "+150"}, {100, 250}, Modes::Multiple},
    {"off never fires", {"+500", "R", "+500"}, {}, Modes::Off},
    {"a disabled timer does not fire, enabling restarts it", {"S", "D", "+500", "E", "+100"}, {600}, Modes::Off},
};

class TimerScript : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerScript, FiresAtTheExpectedTimes)
{
    const TimerCase& c = GetParam();
    ManualTimerClock clock;
    Timer timer;
    timer.SetPeriod(100);
    std::vector<std::int64_t> fired;
    // Now() is read inside the action, so one "+350" must record 100, 200 and 300 rather than the
    // time the advance ends at.
    QObject::connect(&timer, &Timer::Action, [&] { fired.push_back(clock.Now()); });
    for (const std::string& step : c.steps) {
        if (step == "S")
            timer.SetRunMode(Modes::Single);
        else if (step == "M")
            timer.SetRunMode(Modes::Multiple);
        else if (step == "O")
            timer.SetRunMode(Modes::Off);
        else if (step == "R")
            timer.Reset();
        else if (step == "D")
            timer.SetEnabled(false);
        else if (step == "E")
            timer.SetEnabled(true);
        else
            clock.Advance(std::stoll(step.substr(1)));
    }
    EXPECT_EQ(fired, c.firedAt);
    EXPECT_EQ(timer.RunMode(), c.modeAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Timer, TimerScript, ::testing::ValuesIn(kTimerCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        // GoogleTest takes only letters, digits and underscores here, and names must stay distinct
        // after the replacement.
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
});

TEST(Timer, ActionMayRearmItselfDuringItsOwnAction)
{
    ManualTimerClock clock;
    Timer timer;
    timer.SetPeriod(10);
    std::vector<std::int64_t> fired;
    QObject::connect(&timer, &Timer::Action, [&] {
        fired.push_back(clock.Now());
        // Setting Single again restarts the timer only if the mode already reads Off inside the
        // action, since repeating a mode in force changes nothing. The bound stops the chain at
        // 30, though the advance runs to 1000.
        if (fired.size() < 3) {
            timer.SetRunMode(Modes::Single);
        }
    });
    timer.SetRunMode(Modes::Single);
    clock.Advance(1000);
    EXPECT_EQ(fired, (std::vector<std::int64_t>{10, 20, 30}));
}

TEST(Timer, SingleShotRunsOnTheEventLoopAndReadsOff)
{
    Timer timer;
    timer.SetPeriod(5);
    int fired = 0;
    QObject::connect(&timer, &Timer::Action, [&] { ++fired; });
    timer.SetRunMode(Modes::Single);
    EXPECT_EQ(fired, 0) << "the action waits for the event loop";
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 2000));
    // Six further periods, in which a timer that wrongly repeated would fire again.
    QTest::qWait(30);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.RunMode(), Modes::Off);
}

} // namespace
