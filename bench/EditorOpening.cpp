// Opening an editor from its Symbologies menu command, the application started
// as a user starts it (a warm profile, so the guide's window is open): one case
// per editor window class. On an X server (QT_QPA_PLATFORM=xcb) each opening
// is timed to its window mapped (the server's MapNotify) and exposed with its
// symbol drawn in its preview (after the scene's warp, where its view warps
// the symbol) and flushed to the server; the first opening of each class in
// the process is given beside the later ones, with whether it was the
// process's first. As first measured, on any platform: up to the preview's
// first paint. Closing the editor is outside the measurement. A document of
// many element strings past the symbol's capacity is opened from its EPS file
// as the desktop hands it over, in the SSCC-18 and the GS1-128 editor, to the
// preview's first paint, with the process's peak memory during it. In each
// editor with an element list, lists of 200 to 20,000 elements of the worst
// shapes are opened from their EPS files and closed (closing stores the
// document with the fewest elements given way): the opening to the first
// paint, the closing until its window has gone, the elements kept and the
// most the tool draws together (kept where the fewest give way). Lists of
// 5,000 and 20,000 elements too, and two shapes more: (91) to (99) of 2 to
// 4 digits (the coupon's (21)), and in the coupon elements each refused
// alone for an identifier it does not take ((10), each of other data). In
// each editor, elements refused beside refused entries of no element, of
// 1,000 to 20,000 elements.
#include "app/App.h"
#include "app/FileTypes.h"
#include "bench/BenchProfile.h"
#include "catalogue/DocumentVerdict.h"
#include "catalogue/EditorTable.h"
#include "catalogue/forms/OpenEditor.h"
#include "editor/EditorPreview.h"
#include "editor/SymbologyEditorWindow.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/panel/StandardEditorWindow.h"
#include "editor/preview/ZephralPreview.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeSettings.h"
#include "platform/forms/DesktopWindow.h"
#include "settings/Preferences.h"
#include "symbologies/common/ElementStringSettings.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if TESSALY_BENCH_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace {

// The editor window whose preview widget is this one, if any.
SymbologyEditorWindow* EditorOfPreview(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* editor = widget ? dynamic_cast<SymbologyEditorWindow*>(widget->window()) : nullptr;
    return editor && editor->GetZephralPreview() && dynamic_cast<QWidget*>(editor->GetZephralPreview()) == widget
               ? editor
               : nullptr;
}

// Notes the first paint of an editor's preview.
class PreviewPainted : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) painted = EditorOfPreview(object) != nullptr;
        return false;
    }
};

// What the event loop does after a window has gone.
void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void CloseEditors()
{
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        if (dynamic_cast<SymbologyEditorWindow*>(window)) window->Close();
    }
    Settle();
}

// Chooses the class's menu command; a class without an item of its own opens
// as its item's command does.
void Open(const Zephral::EditorClass& editorClass, Platform::MenuItem* item)
{
    if (item) {
        item->Choose();
    } else {
        Zephral::OpenEditorWindowOfClass(editorClass.WindowClass, -1);
    }
}

Platform::MenuItem* ItemOf(const Zephral::EditorClass& editorClass)
{
    return editorClass.MenuItem.isEmpty() ? nullptr : MainMenu::MainMenuBar::Instance()->Lookup(editorClass.MenuItem);
}

void OpenFromMenu(benchmark::State& state, const Zephral::EditorClass& editorClass)
{
    Platform::MenuItem* item = ItemOf(editorClass);
    for (auto _ : state) {
        PreviewPainted filter;
        qApp->installEventFilter(&filter);
        QElapsedTimer clock;
        clock.start();
        Open(editorClass, item);
        while (!filter.painted && clock.elapsed() < 60000) {
            QApplication::processEvents();
        }
        const qint64 elapsed = clock.nsecsElapsed();
        qApp->removeEventFilter(&filter);
        state.SetIterationTime(std::chrono::duration<double>(double(elapsed) / 1e9).count());
        if (!filter.painted) {
            state.SkipWithError("no preview painted");
        }
        CloseEditors();
    }
}

// The process's peak resident memory in MB since the last ResetPeakMemory.
double PeakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return -1;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// An EPS file of the GS1-128 symbol (an SSCC-18 where sscc holds) of a valid
// SSCC and count - 1 further elements of two letters each: past the
// symbol's capacity from the fifth on.
QByteArray ElementsDocument(bool sscc, int count)
{
    QByteArray block = "%SETTINGS\n% Symbology: GS1-128\n";
    if (sscc) block += "% SSCC-18: Yes\n";
    const auto element = [&](const QByteArray& ai, const QByteArray& data) {
        block += "% Element Application Identifier: " + ai + "\n% Element Data Field: " + data +
                 "\n% Element Display Text: (" + ai + ")" + data + "\n";
    };
    element("00", "106141411234567897");
    for (int i = 1; i < count; ++i) element(QByteArray::number(91 + i % 9), "AB");
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tessaly 26.2\n%%EndComments\n\n" + block + "\n0 0 moveto\n";
}

void OpenDocument(benchmark::State& state, App& app, bool sscc)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.eps"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ElementsDocument(sscc, int(state.range(0)))) < 0) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    double peak = 0;
    for (auto _ : state) {
        PreviewPainted filter;
        qApp->installEventFilter(&filter);
        ResetPeakMemory();
        QElapsedTimer clock;
        clock.start();
        app.Event_DocumentOpened(path);
        while (!filter.painted && clock.elapsed() < 60000) {
            QApplication::processEvents();
        }
        const qint64 elapsed = clock.nsecsElapsed();
        peak = std::max(peak, PeakMemoryMB());
        qApp->removeEventFilter(&filter);
        state.SetIterationTime(std::chrono::duration<double>(double(elapsed) / 1e9).count());
        if (!filter.painted) {
            state.SkipWithError("no preview painted");
        }
        CloseEditors();
    }
    state.counters["peak_MB"] = peak;
}

// An editor with an element list: its symbology's entries, its own first
// element, the identifiers its other elements take and the key it stores
// its defaults under.
struct ListEditor {
    const char* name;
    std::vector<std::pair<QString, QString>> entries;
    std::pair<QString, QString> own;
    bool couponAIs = false; // only (21) besides its offer code
    QString preferenceKey;
};

const std::vector<ListEditor>& ListEditors()
{
    static const std::vector<ListEditor> editors{
        {"SSCC-18",
         {{QStringLiteral("Symbology"), QStringLiteral("GS1-128")}, {QStringLiteral("SSCC-18"), QStringLiteral("Yes")}},
         {QStringLiteral("00"), QStringLiteral("106141411234567897")},
         false,
         QStringLiteral("SSCC-18 Settings")},
        {"GS1-128",
         {{QStringLiteral("Symbology"), QStringLiteral("GS1-128")}},
         {QStringLiteral("01"), QStringLiteral("09501101530003")},
         false,
         QStringLiteral("GS1-128 Settings")},
        {"Coupon",
         {{QStringLiteral("Symbology"), QStringLiteral("UPC-A Plus GS1-128")},
          {QStringLiteral("Value"), QStringLiteral("03600029145")}},
         {QStringLiteral("8100"), QStringLiteral("512345")},
         true,
         QStringLiteral("GS1-128 Coupon Settings")},
        {"DataBarExpanded",
         {{QStringLiteral("Symbology"), QStringLiteral("DataBar Expanded")}},
         {QStringLiteral("01"), QStringLiteral("09501101530003")},
         false,
         QStringLiteral("DataBar Expanded Settings")},
        {"DataBarExpandedStacked",
         {{QStringLiteral("Symbology"), QStringLiteral("DataBar Expanded Stacked")}},
         {QStringLiteral("01"), QStringLiteral("09501101530003")},
         false,
         QStringLiteral("DataBar Expanded Stacked Settings")},
    };
    return editors;
}

// The worst shapes: short elements of ISO 646 characters, one element over
// and over, the short ones with a refused element first, in the middle and
// last, every element after the own one refused alone (the coupon's every
// one), fixed-length elements between short variable ones, and elements of
// six characters, every tenth of an identifier GS1 does not define, beside
// a refused font and text size.
enum class Shape { Short, Alike, Refused, EveryRefused, Mixed, Digits, IdentifierRefused, RefusedBeside };
const char* ShapeName(Shape shape)
{
    switch (shape) {
    case Shape::Digits: return "digits";
    case Shape::IdentifierRefused: return "identifier-refused";
    case Shape::Short: return "short";
    case Shape::Alike: return "alike";
    case Shape::Refused: return "refused";
    case Shape::EveryRefused: return "every-refused";
    case Shape::Mixed: return "mixed";
    case Shape::RefusedBeside: return "refused-beside";
    }
    return "";
}

struct ListElement {
    QString identifier;
    QString data;
    bool refused = false;
};

std::vector<ListElement> ListElements(const ListEditor& editor, Shape shape, int count)
{
    if (shape == Shape::EveryRefused && editor.couponAIs)
        return std::vector<ListElement>(std::size_t(count),
                                        {QStringLiteral("8110"), QStringLiteral("003600029145210255"), true});
    if (shape == Shape::Mixed) {
        const std::pair<const char*, const char*> fixed[] = {{"11", "991231"}, {"15", "210630"}, {"3103", "000123"}};
        const std::pair<const char*, const char*> variable[] = {{"21", "A1"}, {"240", "AB"}, {"10", "AB1"}};
        std::vector<ListElement> elements{{QStringLiteral("01"), QStringLiteral("99501101530006")}};
        for (int i = 1; i < count; ++i) {
            const auto& [ai, data] = i % 2 == 1 ? fixed[(i / 2) % 3] : variable[(i / 2 - 1) % 3];
            elements.push_back({QString::fromLatin1(ai), QString::fromLatin1(data)});
        }
        return elements;
    }
    std::vector<ListElement> elements{{editor.own.first, editor.own.second}};
    for (int i = 1; i < count; ++i) {
        const QString ai = editor.couponAIs ? QStringLiteral("21") : QString::number(91 + i % 9);
        if (shape == Shape::IdentifierRefused) {
            elements.push_back({QStringLiteral("10"), QStringLiteral("AB%1").arg(i), true});
        } else if (shape == Shape::RefusedBeside && i % 10 == 9) {
            elements.push_back({QStringLiteral("23"), QStringLiteral("1"), true});
        } else if (shape == Shape::RefusedBeside) {
            elements.push_back({editor.couponAIs ? ai : QStringLiteral("10"), QStringLiteral("ABC123")});
        } else if (shape == Shape::Digits) {
            elements.push_back({ai, QString::number(10 + i % 90).left(1 + i % 2) + QString::number(i % 100)});
        } else if (shape == Shape::EveryRefused) {
            elements.push_back({QStringLiteral("10"), QString(21, u'X'), true});
        } else if (shape == Shape::Alike) {
            elements.push_back({editor.couponAIs ? ai : QStringLiteral("91"), QStringLiteral("AB")});
        } else if (shape == Shape::Refused && (i == 1 || i == count / 2 || i == count - 1)) {
            elements.push_back({editor.couponAIs ? ai : QStringLiteral("10"), QString::fromUtf8("AB\u20ac"), true});
        } else {
            elements.push_back({ai, QStringLiteral("a1!a1!a1")});
        }
    }
    return elements;
}

std::shared_ptr<BarcodeSettings> ListSettings(const ListEditor& editor, const std::vector<ListElement>& elements)
{
    auto settings = std::make_shared<BarcodeSettings>();
    // The coupon of (8110)s alone has a UPC-A of the same company.
    const bool offers = !elements.empty() && elements.front().identifier == QLatin1String("8110");
    for (const auto& [key, value] : editor.entries)
        settings->Add(key, offers && key == QLatin1String("Value") ? QStringLiteral("036000291452") : value);
    for (const ListElement& element : elements) {
        settings->Add(QStringLiteral("Element Application Identifier"), element.identifier);
        settings->Add(QStringLiteral("Element Data Field"), element.data);
        settings->Add(QStringLiteral("Element Display Text"),
                      QLatin1Char('(') + element.identifier + QLatin1Char(')') + element.data);
    }
    return settings;
}

QByteArray ListDocument(const BarcodeSettings& settings)
{
    QByteArray block = "%SETTINGS\n";
    for (std::int64_t i = 0; i < settings.Count(); ++i)
        block += "% " + settings.Key(i).toUtf8() + ": " + settings.Value(i).toUtf8() + "\n";
    return "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: Tessaly 26.2\n%%EndComments\n\n" + block + "\n0 0 moveto\n";
}

// The most elements kept, by the tool's verdict: no refused one, and of the
// others (each as long as the next but the editor's own, the first) as
// many as draw together, with the own element and without it, each found
// by doubling and halving over the count kept.
std::size_t MostKept(const ListEditor& editor, const std::vector<ListElement>& elements)
{
    std::size_t most = 0;
    for (const bool own : {true, false}) {
        std::vector<ListElement> valid;
        for (std::size_t e = own ? 0 : 1; e < elements.size(); ++e) {
            if (!elements[e].refused) valid.push_back(elements[e]);
        }
        const auto draws = [&](std::size_t kept) {
            return !DocumentVerdict::Judged(
                ListSettings(editor, std::vector<ListElement>(valid.begin(), valid.begin() + std::ptrdiff_t(kept))));
        };
        if (valid.empty() || !draws(1)) continue;
        std::size_t good = 1, bad = 2;
        while (bad <= valid.size() && draws(bad)) {
            good = bad;
            bad *= 2;
        }
        if (bad > valid.size()) {
            if (draws(valid.size())) good = bad = valid.size();
            bad = valid.size();
        }
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (draws(middle) ? good : bad) = middle;
        }
        most = std::max(most, good);
    }
    return most;
}

// What a greedy choice keeps, by the tool's verdict: every element refused
// alone set aside, then the longest (of the first element's identifier the
// last, of as long the later) until the rest draws; found by halving over
// the count set aside while the rest is too long, then one at a time.
std::size_t GreedyKept(const ListEditor& editor, const std::vector<ListElement>& elements)
{
    std::vector<std::size_t> free;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (!DocumentVerdict::Judged(ListSettings(editor, {elements[e]}))) free.push_back(e);
    }
    const QString first = elements.empty() ? QString() : elements.front().identifier;
    std::stable_sort(free.begin(), free.end(), [&](std::size_t a, std::size_t b) {
        const bool fa = elements[a].identifier == first, fb = elements[b].identifier == first;
        if (fa != fb) return fb;
        const qsizetype sa = elements[a].identifier.size() + elements[a].data.size();
        const qsizetype sb = elements[b].identifier.size() + elements[b].data.size();
        return sa != sb ? sa > sb : a > b;
    });
    const auto judged = [&](std::size_t gone) {
        std::vector<bool> left(elements.size(), false);
        for (std::size_t i = gone; i < free.size(); ++i) left[free[i]] = true;
        std::vector<ListElement> kept;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (left[e]) kept.push_back(elements[e]);
        }
        return DocumentVerdict::Judged(ListSettings(editor, kept));
    };
    if (free.empty()) return 0;
    std::size_t low = 0, high = free.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const auto verdict = judged(middle);
        (verdict&& verdict->ofList ? low = middle + 1 : high = middle);
    }
    for (std::size_t gone = low; gone < free.size(); ++gone) {
        if (!judged(gone)) return free.size() - gone;
    }
    return 0;
}

StandardEditorWindow* OpenEditor()
{
    for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
        if (auto* editor = dynamic_cast<StandardEditorWindow*>(window)) return editor;
    }
    return nullptr;
}

void OpenAndCloseList(benchmark::State& state, App& app, const ListEditor& editor, Shape shape)
{
    const std::vector<ListElement> elements = ListElements(editor, shape, int(state.range(0)));
    const auto settings = ListSettings(editor, elements);
    if (shape == Shape::RefusedBeside) {
        settings->Add(QStringLiteral("Text Font"), QStringLiteral("))"));
        settings->Add(QStringLiteral("Text Size"), QStringLiteral("-3"));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("list.eps"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ListDocument(*settings)) < 0) {
            state.SkipWithError("the document could not be written");
            return;
        }
    }
    double opening = 0, closing = 0, dropping = 0;
    std::int64_t kept = -1, dropKept = -1;
    for (auto _ : state) {
        PreviewPainted filter;
        qApp->installEventFilter(&filter);
        QElapsedTimer clock;
        clock.start();
        app.Event_DocumentOpened(path);
        while (!filter.painted && clock.elapsed() < 60000) {
            QApplication::processEvents();
        }
        const qint64 opened = clock.nsecsElapsed();
        qApp->removeEventFilter(&filter);
        if (!filter.painted) {
            state.SkipWithError("no preview painted");
            break;
        }
        CloseEditors();
        const qint64 closed = clock.nsecsElapsed();
        opening += double(opened) / 1e6;
        closing += double(closed - opened) / 1e6;
        state.SetIterationTime(double(closed) / 1e9);
        const auto stored =
            BarcodeSettings::FromBase64(Preferences::Prefs()->StringValue(editor.preferenceKey).toLatin1());
        kept = stored ? std::int64_t(SettingsText::ReadElementStrings(*stored).size()) : -1;
        // Drop Refused Entry, where the editor offers it.
        app.Event_DocumentOpened(path);
        Settle();
        if (StandardEditorWindow* window = OpenEditor();
            window && window->HasMenuHandler(QStringLiteral("EditDropRefusedEntry"))) {
            QElapsedTimer dropClock;
            dropClock.start();
            window->RunMenuHandler(QStringLiteral("EditDropRefusedEntry"));
            Settle();
            dropping += double(dropClock.nsecsElapsed()) / 1e6;
            const auto left = window->GetFinishing()->SavedSettings();
            dropKept = left ? std::int64_t(SettingsText::ReadElementStrings(*left).size()) : -1;
        }
        CloseEditors();
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["open_ms"] = opening / iterations;
    state.counters["close_ms"] = closing / iterations;
    state.counters["drop_ms"] = dropping / iterations;
    state.counters["kept"] = double(kept);
    state.counters["drop_kept"] = double(dropKept);
    state.counters["greedy_kept"] = double(GreedyKept(editor, elements));
    if (elements.size() <= 1000) state.counters["most_kept"] = double(MostKept(editor, elements));
}

#if TESSALY_BENCH_XCB

// Watches one opening on the X server: the mapping of top-level windows, and
// the paints of the new editor's preview with the warps its scene starts and
// completes.
class OnScreenWatch : public QObject, public QAbstractNativeEventFilter {
public:
    explicit OnScreenWatch(const QElapsedTimer& clock) : mClock(clock)
    {
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
    }
    ~OnScreenWatch() override
    {
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    OnScreenWatch(const OnScreenWatch&) = delete;
    OnScreenWatch& operator=(const OnScreenWatch&) = delete;

    // The time on the clock of the editor window's MapNotify, or -1.
    qint64 MappedNs() const
    {
        if (!mEditor || !mEditor->windowHandle()) return -1;
        const auto at = mMapped.find(quint32(mEditor->windowHandle()->winId()));
        return at == mMapped.end() ? -1 : at->second;
    }
    // Whether the editor's window is mapped and exposed and its preview has
    // been painted with its symbol: after the warp its paint started, if any.
    bool SymbolShown() const
    {
        if (MappedNs() < 0 || !mEditor->windowHandle()->isExposed()) return false;
        if (mStarted > 0) return mCompleted >= mStarted && mPaints > mPaintsAtCompletion;
        return mContentPaints > 0;
    }
    bool Warped() const { return mStarted > 0; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") return false;
        if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            mMapped.insert({static_cast<const xcb_map_notify_event_t*>(message)->window, mClock.nsecsElapsed()});
        }
        return false;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        SymbologyEditorWindow* editor = EditorOfPreview(object);
        auto* preview = editor ? dynamic_cast<ZephralPreview::ZephralPreview*>(object) : nullptr;
        if (!preview || (mPreview && preview != mPreview)) return false;
        if (!mPreview) {
            mEditor = editor;
            mPreview = preview;
            connect(preview, &ZephralPreview::ZephralPreview::SceneThreadStarted, this, [this] { ++mStarted; });
            connect(preview, &ZephralPreview::ZephralPreview::SceneThreadCompleted, this, [this] {
                ++mCompleted;
                mPaintsAtCompletion = mPaints;
            });
        }
        ++mPaints;
        if (preview->PreviewFinishing() || preview->PreviewBarcode()) ++mContentPaints;
        return false;
    }

private:
    const QElapsedTimer& mClock;
    QPointer<SymbologyEditorWindow> mEditor;
    QPointer<ZephralPreview::ZephralPreview> mPreview;
    std::map<quint32, qint64> mMapped;
    int mPaints = 0;
    int mContentPaints = 0;
    int mStarted = 0;
    int mCompleted = 0;
    int mPaintsAtCompletion = 0;
};

// A round trip to the X server: what was sent before it has been drawn there.
void Sync()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

struct OnScreen {
    double ms = -1;
    double mappedMs = -1;
    bool warped = false;
};

// One opening to the symbol on the screen; the editor is closed afterwards.
OnScreen OpenOnScreenOnce(const Zephral::EditorClass& editorClass, Platform::MenuItem* item)
{
    QElapsedTimer clock;
    clock.start();
    OnScreen result;
    {
        OnScreenWatch watch(clock);
        Open(editorClass, item);
        while (!watch.SymbolShown() && clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        if (watch.SymbolShown()) {
            Sync();
            result.ms = double(clock.nsecsElapsed()) / 1e6;
            result.mappedMs = double(watch.MappedNs()) / 1e6;
            result.warped = watch.Warped();
        }
    }
    CloseEditors();
    return result;
}

// The first opening of each class in this process, and whether any opened before.
struct FirstOpening {
    OnScreen opening;
    bool ofProcess = false;
};
std::map<QString, FirstOpening>& FirstOpenings()
{
    static std::map<QString, FirstOpening> openings;
    return openings;
}

void OpenOnScreen(benchmark::State& state, const Zephral::EditorClass& editorClass)
{
    Platform::MenuItem* item = ItemOf(editorClass);
    auto& firsts = FirstOpenings();
    if (!firsts.count(editorClass.WindowClass)) {
        const bool ofProcess = firsts.empty();
        firsts[editorClass.WindowClass] = {OpenOnScreenOnce(editorClass, item), ofProcess};
    }
    const FirstOpening& first = firsts[editorClass.WindowClass];
    double mapped = 0;
    bool shown = first.opening.ms >= 0;
    bool warped = first.opening.warped;
    for (auto _ : state) {
        const OnScreen opening = OpenOnScreenOnce(editorClass, item);
        shown = shown && opening.ms >= 0;
        warped = warped || opening.warped;
        mapped += opening.mappedMs;
        state.SetIterationTime(std::max(opening.ms, 0.0) / 1e3);
    }
    if (!shown) state.SkipWithError("no symbol shown on the screen");
    state.counters["first_ms"] = first.opening.ms;
    state.counters["first_mapped_ms"] = first.opening.mappedMs;
    state.counters["process_first"] = first.ofProcess ? 1 : 0;
    state.counters["mapped_ms"] = benchmark::Counter(mapped, benchmark::Counter::kAvgIterations);
    state.counters["warped"] = warped ? 1 : 0;
}

#endif

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform unless one is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    UseProfileFolder(profile);
    QApplication application(argc, argv);
    FileTypes::Initialize();
    StoreWarmProfile();
    {
        App app;
        app.RegisterMenuHandlers();
        app.Event_Opening();
        Settle();
        bool guide = false;
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            guide = guide || (window->isVisible() && app.WindowProviders().IsGuide(window));
        }
        if (!guide) {
            qWarning("The guide's window did not open.");
            return 1;
        }
#if TESSALY_BENCH_XCB
        if (QGuiApplication::platformName() == u"xcb") {
            for (const Zephral::EditorClass& editorClass : Zephral::EditorClasses()) {
                benchmark::RegisterBenchmark(("OpenOnScreen/" + editorClass.WindowClass).toStdString().c_str(),
                                             OpenOnScreen, editorClass)
                    ->UseManualTime()
                    ->Iterations(10)
                    ->Unit(benchmark::kMillisecond);
            }
        }
#endif
        for (const Zephral::EditorClass& editorClass : Zephral::EditorClasses()) {
            benchmark::RegisterBenchmark(("OpenFromMenu/" + editorClass.WindowClass).toStdString().c_str(),
                                         OpenFromMenu, editorClass)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        for (const bool sscc : {true, false}) {
            benchmark::RegisterBenchmark(sscc ? "OpenLongDocument/SSCC-18" : "OpenLongDocument/GS1-128",
                                         [&app, sscc](benchmark::State& state) { OpenDocument(state, app, sscc); })
                ->Arg(50)
                ->Arg(200)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
        for (const ListEditor& editor : ListEditors()) {
            for (const Shape shape : {Shape::Short, Shape::Alike, Shape::Refused, Shape::EveryRefused, Shape::Mixed,
                                      Shape::Digits, Shape::IdentifierRefused, Shape::RefusedBeside}) {
                if (shape == Shape::IdentifierRefused && !editor.couponAIs) continue;
                auto* registered = benchmark::RegisterBenchmark(
                    (std::string("OpenAndCloseList/") + editor.name + "/" + ShapeName(shape)).c_str(),
                    [&app, &editor, shape](benchmark::State& state) { OpenAndCloseList(state, app, editor, shape); });
                if (shape == Shape::Mixed) {
                    registered->Arg(62);
                } else if (shape == Shape::RefusedBeside) {
                    registered->Arg(1000)->Arg(5000)->Arg(20000);
                } else {
                    registered->Arg(200)->Arg(1000)->Arg(5000)->Arg(20000);
                }
                registered->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
            }
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        app.Event_Closing();
        for (Platform::DesktopWindow* window : Platform::DesktopWindow::Windows()) {
            window->Close();
        }
        Settle();
    }
    return 0;
}
