// The judging threads of Generate's row check: of the rows a list queues,
// the one told is the first of the list the tool refuses, however the
// threads take them, with the tool's words; a judgement that fails in any
// other way refuses its row without words, never passing it. An earlier
// refused row is held back on an event until a later one has been refused,
// so that the later is found first.
#include "batch/RowJudging.h"

#include "platform/DescriptorLimit.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <future>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

using BarcodeVantrel::RowJudging;

namespace {

enum class Failure { Words, OtherKind, Standard, NotStandard };

void Fail(Failure failure, std::size_t row)
{
    switch (failure) {
    case Failure::Words: throw Platform::InvalidArgumentException(QStringLiteral("Refused at %1.").arg(row));
    case Failure::OtherKind: throw Platform::NilObjectException(QStringLiteral("No encoder."));
    case Failure::Standard: throw std::runtime_error("no memory");
    case Failure::NotStandard: throw 7;
    }
}

struct Refused {
    std::size_t row;
    Failure failure;
};

struct Case {
    const char* name;
    std::vector<Refused> refused; // in list order
    // The earlier refused row waits until the later one has been judged.
    bool laterFirst = false;
};

constexpr std::size_t kRows = 3000;

TEST(RowJudgingTest, TheFirstRowOfTheListRefusedIsToldWhicheverThreadJudgedIt)
{
    const Case cases[] = {
        {"none refused", {}},
        {"the first row", {{0, Failure::Words}}},
        {"the last row", {{kRows - 1, Failure::Words}}},
        {"two, the earlier told", {{400, Failure::Words}, {2500, Failure::Words}}},
        {"two, the later judged first", {{400, Failure::Words}, {2500, Failure::Words}}, true},
        {"another kind of refusal, without words", {{1200, Failure::OtherKind}}},
        {"a standard failure, without words", {{31, Failure::Standard}, {2000, Failure::Words}}},
        {"a failure of no standard kind, without words", {{32, Failure::NotStandard}, {2033, Failure::Words}}, true},
    };
    for (const Case& c : cases) {
        for (const int threads : {1, 2, 8}) {
            if (c.laterFirst && threads < 2) continue;
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            std::promise<void> laterJudged;
            std::shared_future<void> later = laterJudged.get_future().share();
            std::vector<int> judged(kRows, 0);
            {
                RowJudging judging(threads);
                for (std::size_t row = 0; row < kRows; ++row) {
                    std::optional<Failure> failure;
                    bool waits = false, tells = false;
                    for (std::size_t i = 0; i < c.refused.size(); ++i) {
                        if (c.refused[i].row != row) continue;
                        failure = c.refused[i].failure;
                        waits = c.laterFirst && i == 0;
                        tells = c.laterFirst && i == 1;
                    }
                    judging.Add(row, [&, row, failure, waits, tells] {
                        ++judged[row];
                        if (waits) later.wait();
                        if (tells) {
                            const auto told = qScopeGuard([&] { laterJudged.set_value(); });
                            Fail(*failure, row);
                        }
                        if (failure) Fail(*failure, row);
                    });
                }
                while (!judging.WaitFor(kRows, 1000)) {
                }
                const std::optional<RowJudging::Refusal> first = judging.FirstRefusal();
                if (c.refused.empty()) {
                    EXPECT_FALSE(first.has_value());
                } else {
                    ASSERT_TRUE(first.has_value());
                    EXPECT_EQ(first->row, c.refused.front().row);
                    const QString words = c.refused.front().failure == Failure::Words
                                              ? QStringLiteral("Refused at %1.").arg(c.refused.front().row)
                                              : QString();
                    EXPECT_EQ(first->reason.toStdString(), words.toStdString());
                }
            }
            // Every row before the one told was judged, each once.
            const std::size_t told = c.refused.empty() ? kRows : c.refused.front().row + 1;
            for (std::size_t row = 0; row < told; ++row) ASSERT_EQ(judged[row], 1) << "row " << row;
            for (std::size_t row = told; row < kRows; ++row) ASSERT_LE(judged[row], 1) << "row " << row;
        }
    }
}

// Waiting for the rows before a place asks nothing of the rows after it: a
// row after the place that never ends its judgement leaves the wait answered.
TEST(RowJudgingTest, TheRowsBeforeAPlaceAreWaitedForAlone)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    RowJudging judging(4);
    for (std::size_t row = 0; row < 200; ++row) {
        judging.Add(row, [row, released] {
            if (row == 150) released.wait();
        });
    }
    while (!judging.WaitFor(100, 1000)) {
    }
    EXPECT_FALSE(judging.FirstRefusal().has_value());
    EXPECT_FALSE(judging.WaitFor(200, 0)) << "the held row is not judged yet";
    release.set_value();
    while (!judging.WaitFor(200, 1000)) {
    }
    EXPECT_FALSE(judging.FirstRefusal().has_value());
}

// Where the limit on open descriptors leaves the checks no thread, each row
// is judged on the calling thread as it is added, not a job's worth at a
// time, so that the caller's slices between rows hold. Made in a process of
// its own, whose limit alone is cut while the judging is made.
TEST(RowJudgingTest, WithoutAThreadEachRowIsJudgedAsItIsAdded)
{
    constexpr long long kLow = 32;
    ASSERT_EQ(Platform::ThreadsForDescriptorLimit(Platform::DescriptorPool::RowChecks, kLow, 8), 0);
    TestSupport::InFreshProcess([]() -> QString {
        rlimit own{};
        ::getrlimit(RLIMIT_NOFILE, &own);
        if (own.rlim_cur <= rlim_t(kLow)) return QStringLiteral("the limit is low already");
        rlimit cut = own;
        cut.rlim_cur = rlim_t(kLow);
        if (::setrlimit(RLIMIT_NOFILE, &cut) != 0) return QStringLiteral("limit not cut");
        std::optional<RowJudging> judging;
        judging.emplace();
        ::setrlimit(RLIMIT_NOFILE, &own);
        QString failures;
        std::size_t judged = 0;
        for (std::size_t row = 0; row < 100; ++row) {
            judging->Add(row, [&judged] { ++judged; });
            if (judged != row + 1) failures += QStringLiteral("%1 judged after row %2\n").arg(judged).arg(row);
        }
        if (!judging->WaitFor(100, 0) || judging->FirstRefusal()) failures += QStringLiteral("not all passed\n");
        return failures;
    });
}

} // namespace
