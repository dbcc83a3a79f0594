// Generate in the batch window as a user reaches it: the editor's batch opens
// the value list through the batch worker, a value file is imported, PNG is
// chosen and Generate is clicked (a mouse press and release the event loop
// delivers). The list's last row is refused, so the click ends at its
// refusal and the window stays open for the next one; the long list's
// question, where it comes before the refusal, is answered Yes. Timed from the click
// to the refusal; held_ms is the longest the event loop went without a turn
// from the click until the list has painted the refused row, as a timer
// that runs on every turn sees it. On an X server (QT_QPA_PLATFORM=xcb) that
// timer makes a round trip to the server every few milliseconds, as a
// window manager's pings and the server's events do.
//
// The rows are serial numbers (twelve digits; SSCC-18 seventeen) for every
// symbology, or, for the 2-D ones, a short text and its line number, or a text of 1,000
// characters with its line number, two in five of them accented: too many
// bytes for the largest Data Matrix as ASCII, few enough as bytes, so that
// counting does not tell and the check encodes each row (milliseconds a
// row); the last row is 1,000 "€", which neither 2-D symbol holds and the
// linear ones refuse.

#include "TemporaryPreferences.h"

#include "batch/BarcodeVantrelWindow.h"
#include "batch/Vantrel.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editors/RegisterEditors.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopListBox.h"
#include "platform/forms/DesktopMenuBar.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#if TESSALY_BENCH_XCB
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

enum class Rows { Serials, SSCCs, Text, LongText, ITF14s, ISBNs };

// A round trip to the X server, when the application is on one.
void Sync()
{
#if TESSALY_BENCH_XCB
    if (QGuiApplication::platformName() != u"xcb") return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

// An Escape key pressed and let go in the window, as the X server delivers
// a key; false where the application is on no X server.
bool SendEscape(QWidget* window)
{
#if TESSALY_BENCH_XCB
    if (QGuiApplication::platformName() != u"xcb") return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, std::uint8_t(count)), nullptr);
    if (!mapping) return false;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t escape = 0;
    for (int k = 0; k < count && !escape; ++k) {
        for (int i = 0; i < mapping->keysyms_per_keycode; ++i) {
            if (keysyms[k * mapping->keysyms_per_keycode + i] == 0xff1b) escape = xcb_keycode_t(first + k);
        }
    }
    std::free(mapping);
    if (!escape) return false;
    const xcb_window_t target = xcb_window_t(window->winId());
    for (const std::uint8_t type : {std::uint8_t(XCB_KEY_PRESS), std::uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = escape;
        event.time = XCB_CURRENT_TIME;
        event.root = xcb_setup_roots_iterator(setup).data->root;
        event.event = target;
        event.same_screen = 1;
        xcb_send_event(connection, false, target, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
    return true;
#else
    (void)window;
    return false;
#endif
}

// The longest time between two turns of the event loop since the last Start.
class Turns : public QObject {
public:
    Turns()
    {
        mClock.start();
        mTimer.setInterval(0);
        connect(&mTimer, &QTimer::timeout, this, [this] { Turn(); });
        mTimer.start();
    }
    void Start()
    {
        mLongest = 0;
        mLast = mClock.nsecsElapsed();
        mTurns = 0;
    }
    qint64 LongestNs() const { return mLongest; }
    int TurnsSinceStart() const { return mTurns; }
    qint64 Now() const { return mClock.nsecsElapsed(); }

private:
    void Turn()
    {
        const qint64 now = mClock.nsecsElapsed();
        mLongest = std::max(mLongest, now - mLast);
        mLast = now;
        ++mTurns;
        if (now - mLastSync > 2000000) {
            Sync();
            mLastSync = mClock.nsecsElapsed();
            mLast = mLastSync;
        }
    }

    QElapsedTimer mClock;
    QTimer mTimer;
    qint64 mLast = 0;
    qint64 mLastSync = 0;
    qint64 mLongest = 0;
    int mTurns = 0;
};

// Answers every file dialog with the value file and notes when each message is shown.
class AnsweredDialogs : public Platform::Dialogs {
public:
    AnsweredDialogs(QString file, const Turns& turns) : mFile(std::move(file)), mTurns(turns) {}
    Platform::MessageDialogButton ShowMessage(const Platform::MessageDialogRequest& request, QWidget*) override
    {
        messages.push_back(request.Message);
        shownAt = mTurns.Now();
        // The long list's question, where it comes before the refusal, is
        // answered Yes, as the user goes on to the folder.
        return Platform::MessageDialogButton::Action;
    }
    QString ShowFileDialog(const Platform::FileDialogRequest&, QWidget*) override { return mFile; }

    QStringList messages;
    qint64 shownAt = -1;

private:
    QString mFile;
    const Turns& mTurns;
};

// A left click in the middle of the button, delivered by the event loop.
void PostClick(QWidget* button)
{
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The value file: rows of their kind, the last one refused.
bool WriteRows(const QString& path, int count, Rows kind)
{
    QByteArray bytes;
    bytes.reserve(count * 16 + 3000);
    for (int line = 1; line < count; ++line) {
        if (kind == Rows::Serials) {
            bytes += "5901234" + QByteArray::number(line).rightJustified(5, '0');
        } else if (kind == Rows::SSCCs) {
            bytes += "0061414" + QByteArray::number(line).rightJustified(10, '0');
        } else if (kind == Rows::ITF14s) {
            bytes += "1590123" + QByteArray::number(line).rightJustified(6, '0');
        } else if (kind == Rows::ISBNs) {
            // Nine digits and the ISBN-10 check character.
            const QByteArray body = "080" + QByteArray::number(line).rightJustified(6, '0');
            int sum = 0;
            for (int i = 0; i < 9; ++i) sum += (10 - i) * (body[i] - '0');
            const int check = (11 - sum % 11) % 11;
            bytes += body + (check == 10 ? QByteArray("X") : QByteArray::number(check));
        } else if (kind == Rows::Text) {
            bytes += "Tessaly " + QByteArray::number(line);
        } else {
            QString text = QStringLiteral("Tessaly %1 ").arg(line);
            while (text.size() < 1000) text += QStringLiteral("\u00E9a\u00E8bc");
            bytes += text.left(1000).toUtf8();
        }
        bytes += '\n';
    }
    bytes += QString(1000, QChar(0x20AC)).toUtf8();
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

BarcodeVantrelWindow* OpenValueList()
{
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        auto* list = dynamic_cast<BarcodeVantrelWindow*>(window);
        if (list && list->isVisible()) return list;
    }
    return nullptr;
}

// Turns the event loop until done says so or a minute has passed.
template <class Done>
bool TurnUntil(const Turns& turns, Done done)
{
    const qint64 limit = turns.Now() + 60000000000LL;
    while (!done() && turns.Now() < limit) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// The editor of the symbology shown, with a value file of count rows of the
// kind given and the dialogs answered; body runs with them, then the editor
// is closed.
template <class Body>
void WithEditor(benchmark::State& state, const QString& symbology, int count, Rows kind, Body body)
{
    const EditorPanel::EditorRecord* record = nullptr;
    for (const EditorPanel::EditorRecord& candidate : Editors::EditorRecords()) {
        if (candidate.description.catalogueName == symbology) record = &candidate;
    }
    if (!record) {
        state.SkipWithError("no such editor");
        return;
    }
    TemporaryPreferences preferences;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("values.txt"));
    if (!WriteRows(path, count, kind)) {
        state.SkipWithError("the value file was not written");
        return;
    }
    Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance());
    BarcodeVantrel::InstallWorkerFactory();
    Turns turns;
    auto dialogs = std::make_shared<AnsweredDialogs>(path, turns);
    Platform::DialogsOverride inUse(dialogs);
    Zephral::EditorRequest request;
    request.LoadFromPrefs = false;
    QPointer<SymbologyEditorWindow> editor = dynamic_cast<SymbologyEditorWindow*>(record->make(request));
    if (!editor) {
        state.SkipWithError("no editor window");
        return;
    }
    editor->Show();
    TurnUntil(turns, [&] { return editor->isVisible(); });
    body(editor, turns, dialogs);
    if (editor) editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ClickGenerate(benchmark::State& state, const QString& symbology, int count, Rows kind)
{
    WithEditor(
        state, symbology, count, kind,
        [&](QPointer<SymbologyEditorWindow>& editor, Turns& turns, const std::shared_ptr<AnsweredDialogs>& dialogs) {
            const QString expected = QStringLiteral(" at line %1 cannot be generated.").arg(count);
            QString fault;
            qint64 longest = 0;
            qint64 held = 0;
            std::vector<double> times;
            // Runs in the value list's own event loop, which the batch opens modally.
            QTimer::singleShot(0, [&] {
                BarcodeVantrelWindow* window = OpenValueList();
                if (!window) {
                    fault = QStringLiteral("no value list");
                    return;
                }
                window->ImportButton()->Press();
                if (window->List()->RowCount() != count) {
                    fault = QStringLiteral("the file was not imported whole: ") + dialogs->messages.join(u' ');
                }
                window->FormatMenu()->SelectRowWithText(QStringLiteral("PNG"));
                // The list on the screen before the first click.
                TurnUntil(turns, [&] { return turns.TurnsSinceStart() > 20; });
                for (auto _ : state) {
                    if (!fault.isEmpty()) break;
                    dialogs->messages.clear();
                    dialogs->shownAt = -1;
                    turns.Start();
                    const qint64 clicked = turns.Now();
                    PostClick(window->GenerateButton());
                    if (!TurnUntil(turns, [&] { return dialogs->shownAt >= 0; })) {
                        fault = QStringLiteral("no refusal");
                        break;
                    }
                    state.SetIterationTime(double(dialogs->shownAt - clicked) / 1e9);
                    times.push_back(double(dialogs->shownAt - clicked) / 1e6);
                    // Then the refused row is selected and painted.
                    const qint64 refused = dialogs->shownAt;
                    const int turnsAtRefusal = turns.TurnsSinceStart();
                    TurnUntil(turns, [&] {
                        return turns.TurnsSinceStart() > turnsAtRefusal + 5 && turns.Now() - refused > 30000000;
                    });
                    longest = std::max(longest, turns.LongestNs());
                    held += turns.LongestNs();
                    const bool asked = dialogs->messages.size() == 2 &&
                                       dialogs->messages[0].startsWith(QStringLiteral("You are about to generate"));
                    if ((dialogs->messages.size() != 1 && !asked) || !dialogs->messages.back().contains(expected)) {
                        fault = QStringLiteral("not the last row's refusal: ") + dialogs->messages.join(u' ').left(300);
                        break;
                    }
                }
                window->CancelButton()->Press();
            });
            editor->VantrelStart();
            if (!fault.isEmpty()) {
                static std::string text;
                text = fault.toStdString();
                state.SkipWithError(text.c_str());
            }
            state.counters["held_ms"] = benchmark::Counter(
                double(held) / 1e6 / double(std::max<benchmark::IterationCount>(state.iterations(), 1)));
            state.counters["held_max_ms"] = double(longest) / 1e6;
            // The list's first Generate, whose rows no cache has seen, and
            // the median of the later ones.
            if (!times.empty()) {
                state.counters["first_ms"] = times.front();
                std::vector<double> later(times.begin() + 1, times.end());
                if (!later.empty()) {
                    std::nth_element(later.begin(), later.begin() + later.size() / 2, later.end());
                    state.counters["later_ms"] = later[later.size() / 2];
                }
            }
        });
}

// Escape pressed in the value list 300 ms into Generate's check of a long
// list (the folder prompt and question answered), as the X server delivers
// it: timed from the key to the window's close, which ends the check.
// refusal_told is 1 where the check ran on to the last row's refusal first.
void EscapeDuringCheck(benchmark::State& state, const QString& symbology, int count, Rows kind)
{
    WithEditor(
        state, symbology, count, kind,
        [&](QPointer<SymbologyEditorWindow>& editor, Turns& turns, const std::shared_ptr<AnsweredDialogs>& dialogs) {
            QString fault;
            qint64 answered = -1;
            bool told = false;
            QTimer::singleShot(0, [&] {
                QPointer<BarcodeVantrelWindow> window = OpenValueList();
                if (!window) {
                    fault = QStringLiteral("no value list");
                    return;
                }
                window->ImportButton()->Press();
                window->FormatMenu()->SelectRowWithText(QStringLiteral("PNG"));
                TurnUntil(turns, [&] { return turns.TurnsSinceStart() > 20; });
                dialogs->messages.clear();
                qint64 sent = -1;
                QTimer::singleShot(300, [&] {
                    if (SendEscape(window)) sent = turns.Now();
                });
                PostClick(window->GenerateButton());
                if (!TurnUntil(turns, [&] { return sent >= 0 && (!window || !window->isVisible()); })) {
                    fault = sent < 0 ? QStringLiteral("no X server to send the key") : QStringLiteral("never closed");
                    if (window) window->CancelButton()->Press();
                    return;
                }
                answered = turns.Now() - sent;
                told = std::any_of(dialogs->messages.begin(), dialogs->messages.end(),
                                   [](const QString& message) { return message.contains(u" cannot be generated."); });
            });
            editor->VantrelStart();
            for (auto _ : state) {
                if (!fault.isEmpty()) break;
                state.SetIterationTime(double(std::max<qint64>(answered, 0)) / 1e9);
            }
            if (!fault.isEmpty()) {
                static std::string text;
                text = fault.toStdString();
                state.SkipWithError(text.c_str());
            }
            state.counters["refusal_told"] = told ? 1 : 0;
        });
}

void Register()
{
    // Rows of 1,000 characters: a few hundred take the check seconds.
    benchmark::RegisterBenchmark(
        "BatchWindowGenerate/Data Matrix/long text/200",
        [](benchmark::State& state) { ClickGenerate(state, QStringLiteral("Data Matrix"), 200, Rows::LongText); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (const char* symbology : {"EAN-13", "Code 128", "SSCC-18"}) {
        const Rows rows = QString::fromLatin1(symbology) == u"SSCC-18" ? Rows::SSCCs : Rows::Serials;
        benchmark::RegisterBenchmark((std::string("BatchWindowGenerate/") + symbology + "/escape/100000").c_str(),
                                     [symbology, rows](benchmark::State& state) {
                                         EscapeDuringCheck(state, QString::fromLatin1(symbology), 100000, rows);
                                     })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    // The linear editors whose rows are serial numbers of their own form.
    for (const auto& [symbology, rows] :
         {std::pair{"ITF-14", Rows::ITF14s}, std::pair{"ISBN", Rows::ISBNs}, std::pair{"Code 39", Rows::Serials},
          std::pair{"Code 93", Rows::Serials}, std::pair{"Interleaved 2 of 5", Rows::Serials}}) {
        const std::string name = std::string("BatchWindowGenerate/") + symbology + "/serials/100000";
        benchmark::RegisterBenchmark(name.c_str(),
                                     [symbology, rows](benchmark::State& state) {
                                         ClickGenerate(state, QString::fromLatin1(symbology), 100000, rows);
                                     })
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    }
    for (const int count : {10000, 100000}) {
        for (const char* symbology : {"Data Matrix", "QR Code", "EAN-13", "Code 128", "SSCC-18"}) {
            const bool linear = QString::fromLatin1(symbology) == u"EAN-13" ||
                                QString::fromLatin1(symbology) == u"Code 128" ||
                                QString::fromLatin1(symbology) == u"SSCC-18";
            for (const Rows kind : {Rows::Serials, Rows::Text}) {
                if (kind == Rows::Text && linear) continue;
                // SSCC-18's rows are serial shipping codes of 17 digits.
                const Rows rows =
                    kind == Rows::Serials && QString::fromLatin1(symbology) == u"SSCC-18" ? Rows::SSCCs : kind;
                const std::string name = std::string("BatchWindowGenerate/") + symbology + "/" +
                                         (kind == Rows::Serials ? "serials/" : "text/") + std::to_string(count);
                benchmark::RegisterBenchmark(name.c_str(),
                                             [symbology, count, rows](benchmark::State& state) {
                                                 ClickGenerate(state, QString::fromLatin1(symbology), count, rows);
                                             })
                    ->UseManualTime()
                    ->Iterations(5)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OCRFonts::Load();
    ZephralFont::Reload();
    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
