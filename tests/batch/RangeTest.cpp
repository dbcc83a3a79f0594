/*
 * Holds numeric ranges to exact 64-bit arithmetic, then follows them through the range dialog into
 * the value list. The first two tests call the parsing, counting, padding and listing functions
 * directly, once on fixed edge cases and once on seeded random ranges checked with wider
 * arithmetic. The dialog tests press the form's OK button while a script stands in for the message
 * dialogs, so an answer has to be queued before the press that asks for it. Entries accepted in
 * one dialog go into the preferences and fill the next one.
 */
#include "BatchWindowSupport.h"

#include "batch/BarcodeVantrelRangeWindow.h"
#include "batch/ValueList.h"
#include "settings/Preferences.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <random>
#include <string>

using namespace BatchTests;
using namespace BarcodeVantrel;

namespace {

constexpr std::uint64_t kMax = UINT64_MAX;

TEST(BatchRange, NumbersCountsAndValues)
{
    // The whole text has to be ASCII digits within 64 bits. Leading zeros are allowed, one past
    // the maximum gives no value instead of wrapping to 0, and a digit of another script (U+0661)
    // is refused although Unicode classes it as a decimal digit.
    const std::pair<const char*, std::optional<std::uint64_t>> numbers[] = {
        {"0", 0u},
        {"0010", 10u},
        {"18446744073709551615", kMax},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"1 ", std::nullopt},
        {"\u0661", std::nullopt},
    };
    for (const auto& [text, value] : numbers) EXPECT_EQ(ParseUnsigned64(QString::fromUtf8(text)), value) << text;

    struct Count {
        std::uint64_t from, to, step;
        // Text, because 0 to kMax by 1 holds 2^64 values, one more than a 64-bit integer can
        // express. In the same way 9007199254740993 is 2^53 + 1, which a double cannot hold.
        const char* count;
    };
    // (to - from) / step + 1 exactly, printed as whole digits; the large ones
    // are where double precision rounds.
    for (const Count& c :
         {Count{1, 100, 1, "100"}, Count{1, 101, 1, "101"}, Count{0, 300, 3, "101"}, Count{0, 299, 3, "100"},
          Count{0, 0, 1, "1"}, Count{kMax, kMax, 1, "1"}, Count{kMax - 1, kMax, 1, "2"},
          Count{0, kMax, 1, "18446744073709551616"}, Count{0, kMax - 1, 1, "18446744073709551615"},
          Count{1, kMax, 1, "18446744073709551615"}, Count{0, kMax, 2, "9223372036854775808"},
          Count{0, kMax, std::uint64_t(INT64_MAX), "3"}, Count{0, kMax, 4611686018427387905u, "4"},
          Count{0, kMax, 4611686018427387904u, "4"}, Count{0, kMax - 1, 6148914691236517205u, "3"},
          Count{1, 9007199254740993u, 1, "9007199254740993"}, Count{5555510000, 5555510250, 1, "251"}}) {
        EXPECT_EQ(RangeCountText(CountRange(c.from, c.to, c.step)).toStdString(), c.count)
            << c.from << " " << c.to << " " << c.step;
    }

    struct Run {
        std::uint64_t from, to, step;
        const char* prefix;
        const char* suffix;
        QStringList values;
    };
    // Values are padded to the digits of the To value, so 0 to 20 by 7 gives 00, 07, 14 and stops
    // before 21. The last run ends at kMax - 1: a further step of 3 would wrap round to 1, so the
    // end has to be found without adding past the maximum.
    const Run runs[] = {
        {0, 20, 7, "", "", {"00", "07", "14"}},
        {8, 10, 1, "AB", "Z", {"AB08Z", "AB09Z", "AB10Z"}},
        {5, 5, 1000, "", "", {"5"}},
        {3, 9, 100, "", "", {"3"}},
        {kMax - 1, kMax, 1, "", "", {"18446744073709551614", "18446744073709551615"}},
        {kMax - 4, kMax, 3, "", "", {"18446744073709551611", "18446744073709551614"}},
    };
    for (const Run& r : runs) {
        EXPECT_EQ(RangeValues(r.from, r.to, r.step, RangePadding(r.from, r.to), r.prefix, r.suffix, 1000), r.values)
            << r.from;
    }
    const QStringList hundred = RangeValues(1, 100, 1, RangePadding(1, 100), "", "", 1000);
    // Stops the test here on a wrong size, since front() and back() need a list that is not empty.
    ASSERT_EQ(hundred.size(), 100);
    EXPECT_EQ(hundred.front(), "001");
    EXPECT_EQ(hundred.back(), "100");
    EXPECT_EQ(RangeValues(0, kMax, 1, 20, "", "", 7).size(), 7) << "the limit ends a huge run";
    // Zero still takes one digit; counting digits by dividing until nothing is left would give
    // none.
    EXPECT_EQ(RangePadding(0, 0), 1);
    EXPECT_EQ(RangePadding(10, 250), 3);
    EXPECT_EQ(RangePadding(kMax, kMax), 20);
}

// The count against 128-bit arithmetic and, where the range is short, against
// the values themselves, over ranges reaching either end of the 64 bits.
TEST(BatchRange, CountsAreExactOverTheWholeRange)
{
    // __extension__ keeps pedantic builds quiet about the compiler's own 128-bit type.
    __extension__ using Wide = unsigned __int128;
    // Standard streams do not print this type, so the digits are built from the last one forward.
    // The do-while makes 0 come out as "0" and not as an empty text.
    const auto digits = [](Wide n) {
        std::string text;
        do {
            text.insert(text.begin(), char('0' + int(n % 10)));
            n /= 10;
        } while (n != 0);
        return text;
    };
    // A fixed seed gives the same ranges on each run, so a failure can be repeated.
    std::mt19937_64 random(20270103);
    // A number less than spread away from the edge, going up from 0 or down from any other edge,
    // so neither end of the 64 bits is crossed.
    const auto near = [&](std::uint64_t edge, std::uint64_t spread) {
        const std::uint64_t off = random() % spread;
        return edge == 0 ? off : edge - off;
    };
    for (int i = 0; i < 4000; ++i) {
        // Odd rounds start near 0, and rounds not divisible by 3 end near kMax. Round 1 does both
        // and spans almost all 64 bits.
        std::uint64_t from = i % 2 ? near(0, 1000) : random();
        std::uint64_t to = i % 3 ? near(kMax, 1000) : random();
        // to - from is unsigned below and would wrap if the ends were the wrong way round.
        if (to < from) std::swap(from, to);
        // Each fifth round is cut to at most 300 values so that some ranges can be listed in full;
        // the minimum keeps from plus the length within kMax.
        if (i % 5 == 0) to = from + std::min(kMax - from, std::uint64_t(random() % 300));
        // The last step is a fraction of the range, which leaves only a few values and puts the
        // end close to a multiple of the step. Its lower bound of 1 avoids a division by zero for
        // short ranges.
        const std::uint64_t steps[] = {1, 1 + random() % 7, 1 + random() % std::uint64_t(INT64_MAX),
                                       std::max<std::uint64_t>(1, (to - from) / (1 + random() % 5) + random() % 3)};
        // INT64_MAX is also the largest step the dialog accepts, and the fractional step can be
        // above it.
        const std::uint64_t step = std::min<std::uint64_t>(steps[i % 4], INT64_MAX);
        SCOPED_TRACE(std::to_string(from) + " " + std::to_string(to) + " " + std::to_string(step));
        const Wide exact = Wide(to - from) / step + 1;
        const RangeCount count = CountRange(from, to, step);
        EXPECT_EQ(RangeCountText(count).toStdString(), digits(exact));
        // Exceeds is strict: a count of 101 exceeds 100 but not 101. For a count of 2^64 the cast
        // of exact gives 0 and that of exact + 1 gives 1, which are still valid limits to compare
        // with.
        for (const std::uint64_t n : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(100), std::uint64_t(exact - 1),
                                      std::uint64_t(exact), std::uint64_t(exact + 1), kMax}) {
            EXPECT_EQ(count.Exceeds(n), exact > n) << n;
        }
        // At 200 values or fewer, the limit of 1000 cannot cut the list, so its size is the count
        // itself.
        if (exact <= 200) {
            EXPECT_EQ(Wide(RangeValues(from, to, step, 20, "", "", 1000).size()), exact);
        }
    }
}

class RangeDialogTest : public BatchWindowTest {
protected:
    BarcodeVantrelRangeWindow* Dialog(bool addOn)
    {
        auto* dialog = Platform::DesktopWindow::Create<BarcodeVantrelRangeWindow>(addOn);
        // OK closes the dialog, and the tests read its results after that, so closing must not
        // delete it.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialogsMade.emplace_back(dialog);
        dialog->Show();
        return dialog;
    }
    void TearDown() override
    {
        for (auto& d : dialogsMade) delete d.data();
        BatchWindowTest::TearDown();
    }
    // Guarded pointers: a dialog deleted earlier reads as null, and TearDown then deletes nothing.
    std::vector<QPointer<BarcodeVantrelRangeWindow>> dialogsMade;
};

TEST_F(RangeDialogTest, TheFormWithAndWithoutPrice)
{
    BarcodeVantrelRangeWindow* with = Dialog(true);
    EXPECT_EQ(with->Title(), "Numeric Range");
    EXPECT_EQ(with->Width(), 352);
    EXPECT_EQ(with->Height(), 232);
    EXPECT_EQ(with->OKButton()->Top(), 192);
    EXPECT_TRUE(with->PriceField()->isVisibleTo(with));
    BarcodeVantrelRangeWindow* without = Dialog(false);
    // Without the price the form is 34 shorter (232 to 198) and its buttons move up by the same 34
    // (192 to 158).
    EXPECT_EQ(without->Height(), 198);
    EXPECT_EQ(without->OKButton()->Top(), 158);
    EXPECT_EQ(without->CancelButton()->Top(), 158);
    EXPECT_FALSE(without->PriceField()->isVisibleTo(without));
    // First use: empty fields, unticked boxes, the focus in From.
    for (BarcodeVantrelRangeWindow* d : {with, without}) {
        for (auto* field : {d->FromField(), d->ToField(), d->StepField(), d->PrefixField(), d->SuffixField()}) {
            EXPECT_EQ(field->Text(), "");
        }
        EXPECT_FALSE(d->PrefixBox()->Value());
    }
    // Typed key by key, because the filter is shown on typing: the letter and the sign are dropped
    // and the digits kept.
    QTest::keyClicks(with->FromField(), "12a-3");
    EXPECT_EQ(with->FromField()->Text(), "123");
    // Twenty digits are enough for kMax, but twenty nines also fit and are turned down only when
    // the text is parsed.
    QTest::keyClicks(with->StepField(), QString(25, '9'));
    EXPECT_EQ(with->StepField()->Text().size(), 20);
    QTest::keyClicks(with->PrefixField(), QString(40, 'x'));
    EXPECT_EQ(with->PrefixField()->Text().size(), 30);
    EXPECT_TRUE(with->PrefixBox()->Value()) << "typing ticks its box";
    with->PrefixField()->SetText("");
    EXPECT_TRUE(with->PrefixBox()->Value()) << "emptying the field leaves it ticked";
}

TEST_F(RangeDialogTest, OKChecksInOrder)
{
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        const char* price;
        bool addOn;
        const char* message; // nullptr: accepted
    };
    // The checks run From, To, their order, Step, then Price, and the first failure is the only
    // one told. The case from 9 to 5 also has an empty Step, yet hears about the order. A price of
    // 123 is refused where the form has a price and ignored where it has none.
    const Case cases[] = {
        {"", "5", "1", "", true, "Please enter a positive value in the From field."},
        {"18446744073709551616", "5", "1", "", true, "Please enter a positive value in the From field."},
        {"1", "", "1", "", true, "Please enter a positive value in the To field."},
        {"9", "5", "", "", true, "The To value must be greater than or equal to the From value."},
        {"1", "5", "0", "", true, "Please enter a positive value in the Step field."},
        {"1", "5", "9223372036854775808", "", true, "Please enter a positive value in the Step field."},
        {"1", "5", "9223372036854775807", "", true, nullptr},
        {"1", "5", "1", "123", true, "The Price field value must be 0, 2, or 5 digits in length."},
        {"1", "5", "1", "123", false, nullptr},
        {"1", "5", "1", "ab", true, nullptr},
        {"1", "5", "1", "12345", true, nullptr},
        {"0", "0", "1", "", true, nullptr},
        {"18446744073709551615", "18446744073709551615", "1", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.step + " " + c.price);
        // A new script for each case, so the count of messages starts from nothing.
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelRangeWindow* d = Dialog(c.addOn);
        d->FromField()->SetText(c.from);
        d->ToField()->SetText(c.to);
        d->StepField()->SetText(c.step);
        d->PriceField()->SetText(c.price);
        // Has to follow the SetText above, since putting a text into the field ticks its box.
        d->PriceBox()->SetValue(false);
        d->OKButton()->Press();
        if (c.message) {
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_EQ(own->Messages()[0].Message, c.message);
            EXPECT_TRUE(d->isVisible());
            // A refused entry leaves the result at its initial 0.
            EXPECT_EQ(d->RangeTo(), 0u);
        } else {
            // The streamed part is evaluated only when the expectation fails, which is when there
            // is a first message to read.
            EXPECT_TRUE(own->Messages().empty()) << own->Messages()[0].Message.toStdString();
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(d->RangeFrom(), *ParseUnsigned64(c.from));
            EXPECT_EQ(d->RangePrice(), "") << "an unticked price is no price";
        }
    }
}

TEST_F(RangeDialogTest, ALongRangeAsksAndTheEntriesAreRemembered)
{
    auto own = std::make_shared<Platform::ScriptedDialogs>();
    Platform::DialogsOverride inUse(own);
    BarcodeVantrelRangeWindow* d = Dialog(true);
    d->FromField()->SetText("0");
    d->ToField()->SetText("18446744073709551615");
    d->StepField()->SetText("1");
    // Queued first, because the question is asked and answered inside Press.
    own->AnswerMessage(Platform::MessageDialogButton::Cancel);
    d->OKButton()->Press();
    ASSERT_EQ(own->Messages().size(), 1u);
    EXPECT_EQ(own->Messages()[0].Title, "Barcode Vantrel Generation");
    EXPECT_EQ(own->Messages()[0].Message, "You are about to generate 18446744073709551616 values.");
    EXPECT_EQ(own->Messages()[0].ActionCaption, "Yes");
    EXPECT_TRUE(d->isVisible()) << "declined";
    // Declining stores nothing: the entries are saved only once the range is accepted.
    EXPECT_EQ(Preferences::BarcodeVantrelTo(), "");

    d->FromField()->SetText("0010");
    d->ToField()->SetText("0250");
    d->PrefixField()->SetText("AB");
    d->SuffixField()->SetText("Z");
    // The text Z stays in the field, but with its box unticked the suffix counts as empty, both in
    // the result and in the preferences.
    d->SuffixBox()->SetValue(false);
    d->PriceField()->SetText("12");
    own->AnswerMessage(Platform::MessageDialogButton::Action);
    d->OKButton()->Press();
    EXPECT_EQ(own->Messages().size(), 2u) << "241 values: asked";
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->RangeFrom(), 10u);
    EXPECT_EQ(d->RangeTo(), 250u);
    // The width comes from the number 250, not from the four characters typed.
    EXPECT_EQ(d->RangePadding(), 3);
    EXPECT_EQ(d->RangePrefix(), "AB");
    EXPECT_EQ(d->RangeSuffix(), "");
    EXPECT_EQ(d->RangePrice(), "12");
    // The preferences keep the text as typed, zeros included, while RangeFrom gives the number 10.
    EXPECT_EQ(Preferences::BarcodeVantrelFrom(), "0010");
    EXPECT_EQ(Preferences::BarcodeVantrelTo(), "0250");
    EXPECT_EQ(Preferences::BarcodeVantrelSuffix(), "");

    // The next dialog opens with them, the boxes of non-empty texts ticked.
    BarcodeVantrelRangeWindow* next = Dialog(false);
    EXPECT_EQ(next->FromField()->Text(), "0010");
    EXPECT_EQ(next->PrefixField()->Text(), "AB");
    EXPECT_TRUE(next->PrefixBox()->Value());
    EXPECT_FALSE(next->SuffixBox()->Value());
    EXPECT_TRUE(next->PriceBox()->Value()) << "the hidden price box follows its stored text";
    EXPECT_EQ(next->FromField()->SelectedText(), "0010");
}

TEST_F(RangeDialogTest, TheListGetsTheRangeAndAHugeOneIsCapped)
{
    struct Case {
        const char* from;
        const char* to;
        const char* step;
        const char* price;
        bool confirm;
        qsizetype rows;
        QString first;
        QString last;
        bool capped;
    };
    // The huge range starts at 0 and is cut at 100000 rows, so its last value is 99999, still
    // padded to the 20 digits of To. In the last case the fourth value is 3 times
    // 4611686018427387905, or 13835058055282163715, and a fifth would be past 64 bits.
    const Case cases[] = {
        {"8", "10", "1", "12", false, 3, "AB08Z|12", "AB10Z|12", false},
        {"5555510000", "5555510250", "1", "", true, 251, "AB5555510000Z|", "AB5555510250Z|", false},
        {"0", "18446744073709551615", "1", "", true, MaximumListRows, "AB00000000000000000000Z|",
         "AB00000000000000099999Z|", true},
        // Four values, all added: nothing is left out to be told of.
        {"0", "18446744073709551615", "4611686018427387905", "", false, 4, "AB00000000000000000000Z|",
         "AB13835058055282163715Z|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        // Set up before the button is pressed, because the press does not return until the range
        // dialog is done. The timer fires in the event loop running meanwhile, so the locals
        // captured by reference are still alive.
        QTimer::singleShot(0, window, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<BarcodeVantrelRangeWindow*>(w);
                if (!d || !d->isVisible()) continue;
                d->FromField()->SetText(c.from);
                d->ToField()->SetText(c.to);
                d->StepField()->SetText(c.step);
                d->PrefixField()->SetText("AB");
                d->SuffixField()->SetText("Z");
                d->PriceField()->SetText(c.price);
                // Only the longer ranges bring up the question, so only they get an answer queued.
                if (c.confirm) own->AnswerMessage(Platform::MessageDialogButton::Action);
                d->OKButton()->Press();
            }
        });
        // Processor time of this thread, not time on the clock, so that a busy machine does not
        // fail the test.
        const double start = TestSupport::ThreadCpuMilliseconds();
        window->AddNumericRangeButton()->Press();
        EXPECT_LT(TestSupport::ThreadCpuMilliseconds() - start, TestSupport::CpuBound(5000))
            << "the window is never held long";
        const QStringList rows = Rows(window);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
        // All messages are searched, since a confirmed range has its question in the list as well.
        const bool told = std::any_of(own->Messages().begin(), own->Messages().end(),
                                      [](const auto& m) { return m.Message.startsWith("Only "); });
        EXPECT_EQ(told, c.capped);
        if (c.capped) {
            // The notice of the cap comes last, after the question that let the range through.
            EXPECT_TRUE(own->Messages().back().Message.startsWith("Only 100000 values"));
        }
        window->close();
    }
}

} // namespace
