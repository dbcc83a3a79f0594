// Generate's row check over a long list lets the event loop turn once a
// frame's time has passed (here on a manual clock, which the row check moves
// on), taking the user's input but for what would edit the list. What runs
// in that turn is a call queued from the check: one that edits the list, in
// any way and whatever its row count becomes, ends the check with nothing
// generated and a message saying why, and Generate pressed again takes the
// list as it is then; one that closes the window ends it without a message;
// one that presses Generate or a command that edits the list finds it doing
// nothing, and the check goes on to generate every row once.
#include "BatchWindowSupport.h"

#include "controls/ProgressWindow.h"
#include "editor/BatchRowJudgement.h"
#include "platform/Errors.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

using namespace BatchTests;

namespace {

// The check's progress window shown over the window, if any.
ProgressWindow::ProgressWindow* CheckProgress(const QWidget* window)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* progress = qobject_cast<ProgressWindow::ProgressWindow*>(w);
        if (progress && progress->isVisible() && progress->parentWidget() == window) return progress;
    }
    return nullptr;
}

constexpr int kRows = 200;
// The row whose check moves the clock on; the turn comes right after it,
// where the clock is next read.
constexpr int kMovingLine = 10;
// A frame's time, after which the check lets the event loop turn.
constexpr std::int64_t kFrameMs = 16;
// A list long enough that Generate asks whether to go on.
constexpr int kLongRows = 2500;

// Where the window's judging of rows runs: on threads of its own, or, where
// the limit on open descriptors leaves it none (the application's fewest),
// on the calling thread as the window reads the rows.
enum class JudgingPlace { Threads, CallingThread };

constexpr JudgingPlace kJudgingPlaces[] = {JudgingPlace::Threads, JudgingPlace::CallingThread};

const char* Named(JudgingPlace place)
{
    return place == JudgingPlace::Threads ? "on judging threads" : "on the calling thread";
}

class GenerateCheckTest : public BatchWindowTest {
protected:
    // An EAN-13 window of kRows values, "V0" to "V199" without add-ons, the
    // first row selected; the row check records every line it is asked and,
    // the first time it reaches kMovingLine, moves the clock on by more than
    // a frame (16 ms) and queues during.
    BarcodeVantrelWindow* OpenChecked(std::function<void(BarcodeVantrelWindow*)> during)
    {
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        std::vector<QStringList> rows;
        for (int r = 0; r < kRows; ++r) rows.push_back({QStringLiteral("V%1").arg(r), QString()});
        window->List()->AddRows(rows);
        window->List()->SetSelectedRowIndex(0);
        pending = std::move(during);
        window->CheckRow = [this, window](const EditorBatch::Entry& entry) {
            asked.push_back(entry.Line);
            if (entry.Line == kMovingLine && pending) {
                clock.Advance(20);
                QMetaObject::invokeMethod(
                    window, [window, during = std::exchange(pending, nullptr)] { during(window); },
                    Qt::QueuedConnection);
            }
        };
        window->CheckDocument = [this]() -> std::optional<QString> {
            // A refusal past the first, so that a range dialog asked for
            // meanwhile would not open.
            return ++documentChecks == 1 ? std::nullopt : std::optional<QString>(QStringLiteral("Refused."));
        };
        window->Accept = [this, window] {
            QStringList values;
            for (const auto& value : window->Values) values << value->Barcode();
            accepted.push_back(values);
            return true;
        };
        return window;
    }
    // kLongRows values, "V1" to "V2500" without add-ons, in the window.
    static void AddLongRows(BarcodeVantrelWindow* window)
    {
        std::vector<QStringList> rows;
        for (int r = 1; r <= kLongRows; ++r) rows.push_back({QStringLiteral("V%1").arg(r), QString()});
        window->List()->AddRows(rows);
    }
    // The long rows in the window, judged by a row check that calls
    // preparing for every row it prepares and whose judgement of the last
    // row waits until Release(), then calls released. Judged on the calling
    // thread, where a wait would hold the only thread that could end it, the
    // row before the last takes a frame's time instead, so that the window
    // turns before it judges the last, and the last does not wait.
    void HoldLastRow(BarcodeVantrelWindow* window, std::function<void()> released,
                     std::function<void(const EditorBatch::Entry&)> preparing = {})
    {
        AddLongRows(window);
        EditorBatch::JudgedRowCheck check;
        check.rules = [](const EditorBatch::Entry&) {};
        check.prepare = [this, released = std::move(released), preparing = std::move(preparing)](
                            const EditorBatch::Entry& entry) -> EditorBatch::RowJudgement {
            if (preparing) preparing(entry);
            return [this, released, line = entry.Line] {
                const bool calling = QThread::currentThread() == QCoreApplication::instance()->thread();
                if (calling) judgedOnCaller = true;
                if (calling && line == kLongRows - 1) clock.Advance(20);
                if (line != kLongRows) return;
                if (!calling) {
                    release.wait(false);
                } else if (!release) {
                    ADD_FAILURE() << "the last row judged on the calling thread without a turn before it";
                }
                if (released) released();
            };
        };
        window->CheckRow = check;
    }
    void Release()
    {
        release = true;
        release.notify_all();
    }
    // Runs body with the rows judged in each place the limit of open files
    // can give them; the test is skipped, saying why, for a place it cannot.
    void InEachJudgingPlace(const std::function<void(JudgingPlace)>& body)
    {
        std::string notRun;
        for (const JudgingPlace place : kJudgingPlaces) {
            SCOPED_TRACE(Named(place));
            const PoolLimit judging(Platform::DescriptorPool::RowChecks, place == JudgingPlace::Threads);
            if (!judging.Refusal().empty()) {
                notRun += (notRun.empty() ? "" : "; ") + std::string(Named(place)) + ": " + judging.Refusal();
                continue;
            }
            release = false;
            judgedOnCaller = false;
            body(place);
        }
        if (!notRun.empty()) GTEST_SKIP() << "not judged " << notRun;
    }
    void TearDown() override
    {
        Release();
        BatchWindowTest::TearDown();
    }
    static std::vector<std::int64_t> Lines(int first, int last)
    {
        std::vector<std::int64_t> lines;
        for (int line = first; line <= last; ++line) lines.push_back(line);
        return lines;
    }
    static QStringList Values(const QStringList& rows)
    {
        QStringList values;
        for (const QString& row : rows) values << row.section(u'|', 0, 0);
        return values;
    }

    Platform::ManualTimerClock clock;
    std::function<void(BarcodeVantrelWindow*)> pending;
    std::vector<std::int64_t> asked;
    std::vector<QStringList> accepted;
    int documentChecks = 0;
    std::atomic<bool> release{false};
    // Whether a row of HoldLastRow's was judged on the calling thread.
    std::atomic<bool> judgedOnCaller{false};
};

TEST_F(GenerateCheckTest, AListEditedDuringTheCheckGeneratesNothingAndSaysSo)
{
    const QString changed = "The list changed while it was being checked.\n\nNo barcode has been generated. Press "
                            "Generate again to generate the list as it is now.";
    const struct {
        const char* what;
        std::function<void(Platform::DesktopListBox*)> edit;
    } cases[] = {
        {"cells changed above and below the turn, the count kept",
         [](Platform::DesktopListBox* list) {
             list->SetCellTextAt(5, 0, "N5");
             list->SetCellTextAt(150, 0, "N150");
         }},
        {"an add-on changed", [](Platform::DesktopListBox* list) { list->SetCellTextAt(120, 1, "12"); }},
        {"a row removed and one added, the count kept",
         [](Platform::DesktopListBox* list) {
             list->RemoveRowAt(0);
             list->AddRow(QStringList{"N", ""});
         }},
        {"a row added",
         [](Platform::DesktopListBox* list) {
             list->AddRow(QStringList{"N", ""});
         }},
        {"a row removed", [](Platform::DesktopListBox* list) { list->RemoveRowAt(kRows - 1); }},
        {"every value replaced",
         [](Platform::DesktopListBox* list) {
             QStringList values;
             for (int r = 0; r < list->RowCount(); ++r) values << QStringLiteral("W%1").arg(r);
             list->SetColumnTexts(0, values);
         }},
        {"a column added",
         [](Platform::DesktopListBox* list) {
             list->SetColumnCount(3);
             list->SetHeaderAt(2, "Lot");
         }},
        {"a column renamed", [](Platform::DesktopListBox* list) { list->SetHeaderAt(1, "Lot"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        asked.clear();
        accepted.clear();
        documentChecks = 0;
        BarcodeVantrelWindow* window = OpenChecked([&c](BarcodeVantrelWindow* w) { c.edit(w->List()); });
        window->GenerateButton()->Press();
        EXPECT_EQ(asked, Lines(1, kMovingLine)) << "the check ends at the turn";
        ASSERT_EQ(own->Messages().size(), 1u);
        EXPECT_EQ(own->Messages()[0].Message, changed);
        EXPECT_EQ(own->Messages()[0].Icon, Platform::MessageDialogRequest::IconTypes::Caution);
        EXPECT_TRUE(accepted.empty());
        EXPECT_TRUE(window->Values.empty());
        EXPECT_TRUE(window->isVisible());

        // Pressed again, Generate takes the list as it now stands.
        const QStringList now = Rows(window);
        asked.clear();
        documentChecks = 0;
        window->GenerateButton()->Press();
        EXPECT_EQ(own->Messages().size(), 1u) << own->Messages().back().Message.toStdString();
        ASSERT_EQ(accepted.size(), 1u);
        EXPECT_EQ(accepted[0], Values(now));
        EXPECT_EQ(asked, Lines(1, int(now.size())));
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(GenerateCheckTest, AWindowClosedDuringTheCheckGeneratesNothing)
{
    BarcodeVantrelWindow* window = OpenChecked([](BarcodeVantrelWindow* w) { w->close(); });
    window->GenerateButton()->Press();
    EXPECT_EQ(asked, Lines(1, kMovingLine));
    EXPECT_TRUE(dialogs->Messages().empty());
    EXPECT_TRUE(accepted.empty());
    EXPECT_TRUE(window->Values.empty());
    EXPECT_FALSE(window->isVisible());
}

// However long each row's check takes (a large 2-D symbol encoded takes
// milliseconds), the event loop turns once a frame's time of checking has
// passed, and at the latest after the row that passed it: no stretch without
// a turn lasts longer than a frame and a row, and none reaches 100 ms.
TEST_F(GenerateCheckTest, TheEventLoopTurnsWithinAFrameAndARowWhateverARowCosts)
{
    for (const std::int64_t cost : {1, 6, 15, 40}) {
        SCOPED_TRACE(cost);
        asked.clear();
        accepted.clear();
        documentChecks = 0;
        BarcodeVantrelWindow* window = OpenChecked(nullptr);
        std::vector<std::int64_t> turns; // the manual clock's time at each turn
        const std::int64_t start = clock.Now();
        window->CheckRow = [&, window](const EditorBatch::Entry& entry) {
            asked.push_back(entry.Line);
            clock.Advance(cost);
            QMetaObject::invokeMethod(
                window, [&] { turns.push_back(clock.Now()); }, Qt::QueuedConnection);
        };
        window->GenerateButton()->Press();
        const std::int64_t end = clock.Now();
        QCoreApplication::sendPostedEvents(); // the calls the last rows queued
        ASSERT_EQ(asked, Lines(1, kRows));
        ASSERT_EQ(accepted.size(), 1u);
        std::int64_t longest = 0;
        std::int64_t last = start;
        for (const std::int64_t turn : turns) {
            if (turn > end) break;
            longest = std::max(longest, turn - last);
            last = turn;
        }
        longest = std::max(longest, end - last);
        EXPECT_LE(longest, kFrameMs + cost);
        EXPECT_LT(longest, 100);
    }
}

// Generate, and each command that would check or edit the list, pressed
// while the check runs does nothing: the check goes on over the list as it
// was, every row is checked once and accepted once, no dialog is shown.
TEST_F(GenerateCheckTest, GenerateAndTheListsCommandsDoNothingDuringTheCheck)
{
    const struct {
        const char* what;
        std::function<void(BarcodeVantrelWindow*, Platform::ScriptedDialogs&)> act;
    } cases[] = {
        {"nothing (the turn alone)", [](BarcodeVantrelWindow*, Platform::ScriptedDialogs&) {}},
        {"Generate", [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) { w->GenerateButton()->Press(); }},
        {"Generate twice",
         [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) {
             w->GenerateButton()->Press();
             w->GenerateButton()->Press();
         }},
        {"New Entry", [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) { w->NewButton()->Press(); }},
        {"Delete", [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) { w->DeleteButton()->Press(); }},
        {"the Delete key", [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) { w->List_KeyDown("\b"); }},
        {"Add Numeric Range",
         [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs&) { w->AddNumericRangeButton()->Press(); }},
        {"Import",
         [this](BarcodeVantrelWindow* w, Platform::ScriptedDialogs& own) {
             own.AnswerFile(WriteFile("more.txt", "N1\nN2\n"));
             w->ImportButton()->Press();
             own.DropFileAnswers();
         }},
        {"Add GS1 Check Digits",
         [](BarcodeVantrelWindow* w, Platform::ScriptedDialogs& own) {
             own.AnswerMessage(Platform::MessageDialogButton::Action);
             w->AddCheckDigitButton()->Press();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        asked.clear();
        accepted.clear();
        documentChecks = 0;
        QStringList during;
        BarcodeVantrelWindow* window = OpenChecked([&](BarcodeVantrelWindow* w) {
            c.act(w, *own);
            during = Rows(w);
        });
        ASSERT_TRUE(window->DeleteButton()->isEnabled());
        const QStringList before = Rows(window);
        window->GenerateButton()->Press();
        EXPECT_EQ(during, before) << "the list as it was while the check ran";
        EXPECT_EQ(asked, Lines(1, kRows));
        ASSERT_EQ(accepted.size(), 1u);
        EXPECT_EQ(accepted[0], Values(before));
        EXPECT_EQ(documentChecks, 1);
        EXPECT_TRUE(own->Messages().empty());
        EXPECT_TRUE(own->FileDialogs().empty());
        EXPECT_FALSE(window->isVisible());
    }
}

// The user's input reaches the window during the check: Cancel clicked, or
// Escape pressed in the list or the window, ends the check at once with
// nothing generated and nothing said, the window closed; what would edit the
// list or start another check (a cell double-clicked and typed into, the
// Delete key, New Entry clicked, Return) is dropped, and the check goes on
// to accept the list as it was, every row checked once.
TEST_F(GenerateCheckTest, CancelAndEscapeEndTheCheckAndNoInputEditsTheListUnderIt)
{
    const auto cell = [](BarcodeVantrelWindow* w, int row) {
        Platform::DesktopListBox* list = w->List();
        return list->visualItemRect(list->invisibleRootItem()->child(row)).center();
    };
    const struct {
        const char* what;
        bool ends;
        std::function<void(BarcodeVantrelWindow*)> act;
    } cases[] = {
        {"Cancel clicked", true, [](BarcodeVantrelWindow* w) { QTest::mouseClick(w->CancelButton(), Qt::LeftButton); }},
        {"Escape in the list", true, [](BarcodeVantrelWindow* w) { QTest::keyClick(w->List(), Qt::Key_Escape); }},
        {"Escape in the window", true, [](BarcodeVantrelWindow* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"a cell double-clicked and typed into", false,
         [&cell](BarcodeVantrelWindow* w) {
             QTest::mouseDClick(w->List()->viewport(), Qt::LeftButton, {}, cell(w, 3));
             QWidget* focus = QApplication::focusWidget();
             QWidget* typed = focus && focus->window() == w ? focus : w->List();
             QTest::keyClicks(typed, "X");
             QTest::keyClick(typed, Qt::Key_Return);
         }},
        {"the Delete key", false, [](BarcodeVantrelWindow* w) { QTest::keyClick(w->List(), Qt::Key_Delete); }},
        {"New Entry clicked", false,
         [](BarcodeVantrelWindow* w) { QTest::mouseClick(w->NewButton(), Qt::LeftButton); }},
        {"Return", false, [](BarcodeVantrelWindow* w) { QTest::keyClick(w->List(), Qt::Key_Return); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        asked.clear();
        accepted.clear();
        documentChecks = 0;
        QStringList during;
        BarcodeVantrelWindow* window = OpenChecked([&](BarcodeVantrelWindow* w) {
            c.act(w);
            during = Rows(w);
        });
        const QStringList before = Rows(window);
        window->GenerateButton()->Press();
        EXPECT_EQ(during, before) << "the list as it was while the check ran";
        EXPECT_TRUE(own->Messages().empty()) << own->Messages().back().Message.toStdString();
        EXPECT_FALSE(window->isVisible());
        if (c.ends) {
            EXPECT_EQ(asked, Lines(1, kMovingLine)) << "the check ends at the turn";
            EXPECT_TRUE(accepted.empty());
            EXPECT_TRUE(window->Values.empty());
        } else {
            EXPECT_EQ(asked, Lines(1, kRows));
            ASSERT_EQ(accepted.size(), 1u);
            EXPECT_EQ(accepted[0], Values(before));
        }
    }
}

// A check that judges its rows apart prepares the first rows before the
// folder is asked for and the others once it is chosen. No folder chosen,
// the check ends there: no row past those is prepared or judged, and the
// refusal of the last row, which the check would have reached, is not told.
// A folder chosen, every row is prepared and the last one's refusal told.
TEST_F(GenerateCheckTest, NoFolderChosenEndsTheCheckAtOnce)
{
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a folder chosen" : "no folder chosen");
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        own->AnswerMessage(Platform::MessageDialogButton::Action); // the long list confirmed
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        AddLongRows(window);
        std::vector<std::int64_t> prepared;
        std::atomic<int> judged{0};
        EditorBatch::JudgedRowCheck check;
        check.rules = [](const EditorBatch::Entry&) {};
        check.prepare = [&](const EditorBatch::Entry& entry) -> EditorBatch::RowJudgement {
            prepared.push_back(entry.Line);
            return [&judged, last = entry.Line == kLongRows] {
                ++judged;
                if (last) throw Platform::InvalidArgumentException(QStringLiteral("The last row is refused."));
            };
        };
        window->CheckRow = check;
        int asked = 0;
        window->Accept = [&] {
            ++asked;
            return chosen;
        };
        window->GenerateButton()->Press();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(window->Values.empty());
        EXPECT_TRUE(window->isVisible());
        if (!chosen) {
            EXPECT_LT(prepared.size(), std::size_t(kLongRows));
            EXPECT_EQ(prepared, Lines(1, int(prepared.size())));
            EXPECT_LE(judged, int(prepared.size()));
            ASSERT_EQ(own->Messages().size(), 1u);
            EXPECT_TRUE(own->Messages()[0].Message.startsWith("You are about to generate"));
        } else {
            EXPECT_EQ(prepared, Lines(1, kLongRows));
            EXPECT_EQ(judged, kLongRows);
            ASSERT_EQ(own->Messages().size(), 2u);
            EXPECT_TRUE(own->Messages()[1].Message.contains("The last row is refused."))
                << own->Messages()[1].Message.toStdString();
        }
    }
}

// From the check's first turn of the event loop its progress window stands
// over the list, titled as the check; its Cancel, Escape in it or its
// closing ends the check at that turn, with nothing handed on to be
// written, the list left open as it was and the progress window gone.
TEST_F(GenerateCheckTest, TheCheckShowsItsProgressAndItsCancelEndsTheCheck)
{
    const struct {
        const char* what;
        std::function<void(ProgressWindow::ProgressWindow*)> act;
    } cases[] = {
        {"Cancel clicked", [](auto* p) { QTest::mouseClick(p->CancelButton(), Qt::LeftButton); }},
        {"Escape", [](auto* p) { QTest::keyClick(p->CancelButton(), Qt::Key_Escape); }},
        {"closed", [](auto* p) { p->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        asked.clear();
        accepted.clear();
        documentChecks = 0;
        QString title;
        std::int64_t most = -1;
        BarcodeVantrelWindow* window = OpenChecked([&](BarcodeVantrelWindow* w) {
            ProgressWindow::ProgressWindow* progress = CheckProgress(w);
            ASSERT_TRUE(progress);
            title = progress->windowTitle();
            most = progress->MaximumValue();
            c.act(progress);
        });
        const QStringList before = Rows(window);
        window->GenerateButton()->Press();
        EXPECT_EQ(title.toStdString(), "Checking barcodes\u2026");
        EXPECT_EQ(most, 2 * kRows) << "the rows read and judged";
        EXPECT_EQ(asked, Lines(1, kMovingLine)) << "the check ends at the turn";
        EXPECT_TRUE(accepted.empty());
        EXPECT_TRUE(window->Values.empty());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Rows(window), before);
        EXPECT_TRUE(own->Messages().empty()) << own->Messages().back().Message.toStdString();
        EXPECT_FALSE(CheckProgress(window));
    }
}

// The same once the folder is chosen, while the judging threads judge the
// rows: the progress window counts the rows judged, and its Cancel ends the
// wait for the rest; nothing is handed on and no refusal is told. So too
// where the limit on open descriptors leaves the judging no thread: the
// window turns between the rows it judges itself, and Cancel ends them.
TEST_F(GenerateCheckTest, TheProgressWindowsCancelEndsTheJudgingAfterTheFolder)
{
    InEachJudgingPlace([&](JudgingPlace place) {
        auto own = std::make_shared<Platform::ScriptedDialogs>();
        Platform::DialogsOverride inUse(own);
        own->AnswerMessage(Platform::MessageDialogButton::Action); // the long list confirmed
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        // The last row's judgement waits until the test lets it go.
        HoldLastRow(window,
                    [] { throw Platform::InvalidArgumentException(QStringLiteral("Judged after the cancel.")); });
        int asked = 0;
        window->Accept = [&] {
            ++asked;
            return true;
        };
        std::int64_t shown = -1;
        QTimer cancel;
        cancel.setInterval(0);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            ProgressWindow::ProgressWindow* progress = CheckProgress(window);
            // The rows judged from the first on are those of the jobs before the last row's.
            if (!progress || asked == 0 || progress->Value() <= kLongRows) return;
            shown = progress->Value();
            cancel.stop();
            QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
            Release();
        });
        cancel.start();
        window->GenerateButton()->Press();
        EXPECT_GT(shown, kLongRows) << "every row read, and rows judged";
        EXPECT_LT(shown, 2 * kLongRows) << "the last row not judged";
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(window->Values.empty());
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(own->Messages().size(), 1u);
        EXPECT_TRUE(own->Messages()[0].Message.startsWith("You are about to generate"));
        EXPECT_FALSE(CheckProgress(window));
        EXPECT_EQ(judgedOnCaller, place == JudgingPlace::CallingThread);
        window->close();
    });
}

// Every question the check asks stands alone, as the folder's dialog does:
// the check's progress window is down while the long list's count is asked
// and while the folder is chosen, and stands again as the judging goes on
// after them, its words inside it, where a window without a frame shows them;
// whether the rows are judged on threads or, where the limit on open
// descriptors leaves none, on the calling thread.
TEST_F(GenerateCheckTest, TheProgressWindowIsDownWhileAQuestionIsAskedAndBackAfterIt)
{
    InEachJudgingPlace([&](JudgingPlace place) {
        BarcodeVantrelWindow* window = Open("EAN-13", true);
        const auto shown = [window] { return CheckProgress(window) != nullptr; };
        struct Asking : Platform::Dialogs {
            std::function<bool()> progressShown;
            QStringList messages;
            std::vector<bool> shownWhileAsked;
            Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget*) override
            {
                messages << request.Message;
                shownWhileAsked.push_back(progressShown());
                return Platform::MessageDialogButton::Action;
            }
            QString ShowFileDialog(const Platform::FileDialogRequest&, QWidget*) override { return {}; }
        };
        auto own = std::make_shared<Asking>();
        own->progressShown = shown;
        Platform::DialogsOverride inUse(own);
        // A frame's time passes at a row before the question, so that the
        // progress window is up when it is asked; the last row's judgement
        // waits until the progress window stands again after the folder.
        HoldLastRow(window, nullptr, [this](const EditorBatch::Entry& entry) {
            if (entry.Line == kMovingLine) clock.Advance(20);
        });
        bool shownAtFolder = true;
        int folders = 0;
        window->Accept = [&] {
            ++folders;
            shownAtFolder = shown();
            return true;
        };
        bool shownAfter = false;
        QString words;
        bool wordsInside = false;
        QTimer after;
        after.setInterval(0);
        QObject::connect(&after, &QTimer::timeout, [&] {
            ProgressWindow::ProgressWindow* progress = CheckProgress(window);
            if (folders == 0 || !progress) return;
            after.stop();
            shownAfter = true;
            for (const QLabel* label : progress->findChildren<QLabel*>()) {
                if (!label->isVisible() || label->text().isEmpty()) continue;
                words = label->text();
                wordsInside = progress->rect().contains(QRect(label->mapTo(progress, QPoint(0, 0)), label->size()));
            }
            Release();
        });
        after.start();
        window->GenerateButton()->Press();
        ASSERT_EQ(own->messages.size(), 1u);
        EXPECT_TRUE(own->messages[0].startsWith("You are about to generate")) << own->messages[0].toStdString();
        EXPECT_EQ(own->shownWhileAsked, std::vector<bool>{false}) << "the count asked over the progress window";
        EXPECT_EQ(folders, 1);
        EXPECT_FALSE(shownAtFolder);
        EXPECT_TRUE(shownAfter);
        EXPECT_EQ(words.toStdString(), "Checking barcodes\u2026");
        EXPECT_TRUE(wordsInside);
        EXPECT_FALSE(window->isVisible()) << "every row taken, the list handed on";
        EXPECT_FALSE(CheckProgress(window));
        EXPECT_EQ(judgedOnCaller, place == JudgingPlace::CallingThread);
    });
}

} // namespace
