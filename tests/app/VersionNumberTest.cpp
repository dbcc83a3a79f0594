#include "AppTestSupport.h"

#include "app/NimbiVersionNumber.h"
#include "platform/Errors.h"

namespace {

// For a text that is not valid only the first two fields count; the numbers and strings after them
// are not read.
struct ParseCase {
    const char* text;
    bool valid;
    std::int64_t major, minor, bug, nonRelease;
    const char* tag;
    const char* printed;
};

TEST(VersionNumber, ParsesAndPrints)
{
    const ParseCase cases[] = {
        {"26.2", true, 26, 2, 0, 0, "", "26.2"},
        {"26.2.0.527", true, 26, 2, 0, 527, "", "26.2.0.527"},
        {"  26.1  ", true, 26, 1, 0, 0, "", "26.1"},
        {"6", true, 6, 0, 0, 0, "", "6.0"},
        {"26.2.3", true, 26, 2, 3, 0, "", "26.2.3"},
        {"26.01", true, 26, 1, 0, 0, "", "26.1"},
        {"26.2.0.0-beta", true, 26, 2, 0, 0, "beta", "26.2-beta"},
        {"1.2.3.4-rc-2", true, 1, 2, 3, 4, "rc-2", "1.2.3.4-rc-2"},
        {"", false, 0, 0, 0, 0, "", ""},
        {"   ", false, 0, 0, 0, 0, "", ""},
        {"v26.2", false, 0, 0, 0, 0, "", ""},
        {"26.2.", false, 0, 0, 0, 0, "", ""},
        {"26..2", false, 0, 0, 0, 0, "", ""},
        {"1.2.3.4.5", false, 0, 0, 0, 0, "", ""},
        {"26. 2", false, 0, 0, 0, 0, "", ""},
        {"26.2-be ta", false, 0, 0, 0, 0, "", ""},
        {"26.2-be.ta", false, 0, 0, 0, 0, "", ""},
        {"26.2-be_ta", false, 0, 0, 0, 0, "", ""},
        {"99999999999999999999", false, 0, 0, 0, 0, "", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.valid) {
            // Caught by hand because the message is checked too; an exception of another type
            // escapes and fails the test.
            try {
                NimbiVersionNumber::FromString(QString::fromLatin1(c.text));
                ADD_FAILURE() << "parsed";
            } catch (const Platform::InvalidArgumentException& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Invalid version string."));
            }
            continue;
        }
        const NimbiVersionNumber v = NimbiVersionNumber::FromString(QString::fromLatin1(c.text));
        EXPECT_EQ(v.MajorVersion(), c.major);
        EXPECT_EQ(v.MinorVersion(), c.minor);
        EXPECT_EQ(v.BugVersion(), c.bug);
        EXPECT_EQ(v.NonReleaseVersion(), c.nonRelease);
        EXPECT_EQ(v.Description(), QString::fromLatin1(c.tag));
        EXPECT_EQ(v.ToString(), QString::fromLatin1(c.printed));
        // The printed text must parse back to an equal version: "26.01" prints as "26.1" and
        // compares as 0.
        if (v.Description().isEmpty()) {
            EXPECT_EQ(NimbiVersionNumber::FromString(v.ToString()).Compare(v), 0);
        }
    }
}

TEST(VersionNumber, RunningApplicationAndParts)
{
    const NimbiVersionNumber running = NimbiVersionNumber::FromApplication();
    EXPECT_EQ(running.ToString(), QStringLiteral("26.2.0.527"));
    EXPECT_EQ(NimbiVersionNumber(26, 2, 3, 0, {}).ToString(), QStringLiteral("26.2.3"));
    EXPECT_EQ(NimbiVersionNumber(0, 0, 0, 0, {}).ToString(), QStringLiteral("0.0"));
    // Makes one position negative at a time, for example 1, 1, -1, 1 in the third round, so each
    // argument is shown to be checked.
    for (int negative = 0; negative < 4; ++negative) {
        std::int64_t n[4] = {1, 1, 1, 1};
        n[negative] = -1;
        try {
            NimbiVersionNumber(n[0], n[1], n[2], n[3], {});
            ADD_FAILURE() << "accepted a negative number";
        } catch (const Platform::InvalidArgumentException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Values must be non-negative."));
        }
    }
}

TEST(VersionNumber, Compares)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Missing numbers count as 0, tags do not count, and an earlier number outweighs all later
    // ones: 26.2.1 beats 26.2.0.527.
    const Case cases[] = {
        {"26.1", "26.1.0.480", -1}, {"26.2", "26.1.0.480", 1}, {"26.2", "26.2.0", 0},        {"26.2-a", "26.2-b", 0},
        {"6", "26.2", -1},          {"27.0", "26.2.0.527", 1}, {"26.2.0.527", "26.2.1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const std::int64_t result = NimbiVersionNumber::FromString(QString::fromLatin1(c.a))
                                        .Compare(NimbiVersionNumber::FromString(QString::fromLatin1(c.b)));
        // Reduces the result to -1, 0 or 1, as only its sign matters here.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    const NimbiVersionNumber one = NimbiVersionNumber::FromString(QStringLiteral("1.0"));
    // A null version sorts before any other, and two nulls are equal.
    EXPECT_EQ(one.Compare(nullptr), 1);
    EXPECT_EQ(NimbiVersionNumber::SortCompare(nullptr, nullptr), 0);
    EXPECT_EQ(NimbiVersionNumber::SortCompare(nullptr, &one), -1);
    EXPECT_EQ(NimbiVersionNumber::SortCompare(&one, nullptr), 1);
}

TEST(VersionNumber, WhatsNewDecision)
{
    using Kinds = App::WhatsNewKinds;
    struct Case {
        const char* highest;
        Kinds atStart;
        Kinds onDemand;
    };
    // At start, versions below 26.1 give Major and those from 26.1 up to 26.2 give Minor. From
    // 26.2 on, whatever the build, and for empty or unreadable text, nothing is shown. On demand
    // the user always gets a page, so None becomes Minor.
    const Case cases[] = {
        {"", Kinds::None, Kinds::Minor},
        {"6", Kinds::Major, Kinds::Major},
        {"25.3.0.400", Kinds::Major, Kinds::Major},
        {"26.0.9.999", Kinds::Major, Kinds::Major},
        {"26.1", Kinds::Minor, Kinds::Minor},
        {"26.1.0.480", Kinds::Minor, Kinds::Minor},
        {"26.2", Kinds::None, Kinds::Minor},
        {"26.2.0.527", Kinds::None, Kinds::Minor},
        {"27.0", Kinds::None, Kinds::Minor},
        {"not a version", Kinds::None, Kinds::Minor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        EXPECT_EQ(App::WhatsNewFor(QString::fromLatin1(c.highest), false), c.atStart);
        EXPECT_EQ(App::WhatsNewFor(QString::fromLatin1(c.highest), true), c.onDemand);
    }
}

} // namespace
