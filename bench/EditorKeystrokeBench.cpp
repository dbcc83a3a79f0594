// A keystroke in an editor's value field to the repainted preview: the key,
// the value's debounces and the preview's 100 ms one run on a manual clock,
// then the preview control paints. EAN-13 with its twelve digits in the view
// a new profile opens in, its first scene, up to the symbol warped on the
// scene's thread and painted by the event loop (and, as first measured, to
// the paint into a picture that starts the warp); Data Matrix, PDF417 and QR
// Code with long contents, beside libzint encoding the same contents alone
// in-process (the floor of a keystroke that encodes), and the preview's check
// of whether their symbol is drawn, which its size line asks after each
// update; Code 128's value step
// alone, where its code set filters and judges the field's text.
#include "bench/BenchmarkMain.h"
#include "bench/TemporaryPreferences.h"
#include "editor/EditorPreview.h"
#include "editor/preview/ZephralPreview.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopPopupMenu.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "preview3d/Scene.h"
#include "symbologies/code128/ZephralCode128.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <memory>

namespace {

// The editor's preview control; without one the benchmark is skipped and the
// editor closed.
template <class Editor>
QWidget* PreviewOrSkip(Editor& editor, benchmark::State& state)
{
    auto* preview = dynamic_cast<QWidget*>(editor.GetZephralPreview());
    if (!preview) {
        state.SkipWithError("no preview");
        editor.close();
    }
    return preview;
}

// Counts the paints of a widget, and the warps its scene starts and completes.
class ScenePaints : public QObject {
public:
    explicit ScenePaints(ZephralPreview::ZephralPreview* preview) : mPreview(preview)
    {
        preview->installEventFilter(this);
        connect(preview, &ZephralPreview::ZephralPreview::SceneThreadStarted, this, [this] { ++started; });
        connect(preview, &ZephralPreview::ZephralPreview::SceneThreadCompleted, this, [this] {
            ++completed;
            paintsAtCompletion = paints;
        });
    }
    ~ScenePaints() override { mPreview->removeEventFilter(this); }
    ScenePaints(const ScenePaints&) = delete;
    ScenePaints& operator=(const ScenePaints&) = delete;

    // Whether, since the counts were those given, a warp started and was
    // completed and the widget has been painted after it.
    bool WarpedAndPainted(int startedBefore, int completedBefore) const
    {
        return started > startedBefore && completed > completedBefore && paints > paintsAtCompletion;
    }

    int paints = 0;
    int started = 0;
    int completed = 0;
    int paintsAtCompletion = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    ZephralPreview::ZephralPreview* mPreview;
};

// An EAN-13 editor shown with twelve digits typed and their debounces run.
BarcodeEAN13Win* OpenWithTwelveDigits(Platform::ManualTimerClock& clock)
{
    auto* editor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
    editor->Show();
    clock.Advance(1000);
    editor->ValueField()->SetText(QStringLiteral("400638133393"));
    clock.Advance(150);
    return editor;
}

// Replaces the last of the value's twelve digits: the value and its check
// digit change each time.
void TypeLastDigit(Platform::DesktopTextField* field, int key)
{
    field->SetText(field->Text().left(11));
    // The caret where the user types on: after the last digit.
    field->end(false);
    const QString digit = QString::number(key);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + key, Qt::NoModifier, digit);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + key, Qt::NoModifier, digit);
    QApplication::sendEvent(field, &release);
}

// The key to the symbol drawn in the scene: the debounces on the clock, then
// the event loop paints the preview, which starts the warp of the new symbol
// on the scene's thread; its completion repaints the preview with it.
void KeystrokeToRepaintedPreview(benchmark::State& state)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = OpenWithTwelveDigits(clock);
        Platform::DesktopTextField* field = editor->ValueField();
        QWidget* widget = PreviewOrSkip(*editor, state);
        if (!widget) return;
        auto* preview = dynamic_cast<ZephralPreview::ZephralPreview*>(widget);
        if (!preview || preview->ViewMode() != ZephralPreview::ViewModes::Scene || !preview->SceneIsActive() ||
            preview->SceneAt(preview->SceneIndex())->Name() != QStringLiteral("Retail Box")) {
            state.SkipWithError("the editor does not open in the Retail Box scene");
            editor->close();
            return;
        }
        ScenePaints paints(preview);
        QElapsedTimer limit;
        int key = 0;
        int keys = 0;
        bool drawn = true;
        for (auto _ : state) {
            const int started = paints.started;
            const int completed = paints.completed;
            TypeLastDigit(field, key);
            key = (key + 1) % 10;
            clock.Advance(SymbologyEditorWindow::ValueDelay);
            clock.Advance(SymbologyEditorWindow::PreviewDelay);
            limit.start();
            while (!paints.WarpedAndPainted(started, completed) && limit.elapsed() < 10000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            }
            drawn = drawn && paints.WarpedAndPainted(started, completed);
            ++keys;
        }
        if (!drawn) {
            state.SkipWithError("a key's symbol was not drawn in the scene");
        } else if (editor->Encoder()->Value().left(11) != QStringLiteral("40063813339")) {
            state.SkipWithError("the value did not reach the encoder");
        }
        state.counters["warps/key"] = keys > 0 ? double(paints.completed) / keys : 0;
        editor->close();
    }
}
// The CPU time of all threads: the warp runs on the scene's.
BENCHMARK(KeystrokeToRepaintedPreview)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// As first measured: the paint into a picture is the one that starts the
// scene's warp, which the next key stops.
void KeystrokeToFirstPaintOfPreview(benchmark::State& state)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = OpenWithTwelveDigits(clock);
        Platform::DesktopTextField* field = editor->ValueField();
        QWidget* preview = PreviewOrSkip(*editor, state);
        if (!preview) return;
        QImage target(preview->size(), QImage::Format_ARGB32_Premultiplied);
        int key = 0;
        for (auto _ : state) {
            TypeLastDigit(field, key);
            key = (key + 1) % 10;
            clock.Advance(SymbologyEditorWindow::ValueDelay);
            clock.Advance(SymbologyEditorWindow::PreviewDelay);
            preview->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
        if (editor->Encoder()->Value().left(11) != QStringLiteral("40063813339")) {
            state.SkipWithError("the value did not reach the encoder");
        }
        editor->close();
    }
}
BENCHMARK(KeystrokeToFirstPaintOfPreview)->Unit(benchmark::kMillisecond);

// Text of that many characters, as a long label's might be: words, digits
// and punctuation, no element strings.
QString LongContent(int characters)
{
    const QString sentence = QStringLiteral("Lot 4711 of the quick brown fox, packed 2026-12-27; best before 2027. ");
    QString text;
    while (text.size() < characters) text += sentence;
    return text.left(characters);
}

// A Code 128 key in a value field of its 60 characters, through the value's
// debounce, where the code set's rule filters the field's text for the
// encoder and judges whether it carries it whole: that step alone is timed,
// the preview's debounce and its paint run untimed. The last character is
// replaced each time, in Set B, which carries every one of them.
void Code128KeystrokeValueStep(benchmark::State& state)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = Platform::DesktopWindow::Create<BarcodeCode128Win>(nullptr, false);
        editor->Show();
        clock.Advance(1000);
        auto* codeSet = editor->Control<Platform::DesktopPopupMenu>(QStringLiteral("CodeSetMenu"));
        QWidget* preview = PreviewOrSkip(*editor, state);
        if (!preview) return;
        if (!codeSet) {
            state.SkipWithError("no code-set menu");
            editor->close();
            return;
        }
        codeSet->SetSelectedRowIndex(2);
        Platform::DesktopTextField* field = editor->ValueField();
        const QString content = LongContent(59);
        field->SetText(content + QLatin1Char('a'));
        clock.Advance(1000);
        QImage target(preview->size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        int letter = 0;
        for (auto _ : state) {
            field->SetText(content);
            field->end(false);
            const QString text(QChar('a' + letter));
            const int key = int(Qt::Key_A) + letter;
            letter = (letter + 1) % 26;
            timer.start();
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(field, &release);
            clock.Advance(SymbologyEditorWindow::ValueDelay);
            state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
            clock.Advance(SymbologyEditorWindow::PreviewDelay);
            preview->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
        if (editor->Encoder()->Value().left(59) != content || editor->Encoder()->Value().size() != 60) {
            state.SkipWithError("the value did not reach the encoder");
        } else if (!editor->ErrorMessage().isEmpty()) {
            state.SkipWithError("the code set did not carry the value");
        }
        editor->close();
    }
}
BENCHMARK(Code128KeystrokeValueStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The contents' text areas of the three 2-D editors.
Platform::DesktopTextArea* ContentArea(BarcodeDataMatrixWin& editor)
{
    return editor.ContentField()->ContentField();
}
Platform::DesktopTextArea* ContentArea(BarcodePDF417Win& editor)
{
    return editor.ContentField();
}
Platform::DesktopTextArea* ContentArea(BarcodeQRCodeWin& editor)
{
    return editor.ContentField();
}

// A 2-D editor shown with the content, its cursor at the end and every
// debounce run.
template <class Editor>
Editor* OpenWithContent(Platform::ManualTimerClock& clock, const QString& content)
{
    auto* editor = Platform::DesktopWindow::Create<Editor>(nullptr, false);
    editor->Show();
    clock.Advance(1000);
    Platform::DesktopTextArea* area = ContentArea(*editor);
    area->setFocus();
    area->SetText(content);
    area->moveCursor(QTextCursor::End);
    clock.Advance(1000);
    return editor;
}

// One key at the end of the content: a letter, then a Backspace that takes it
// away again, so that each keystroke changes the value and the length stays.
// Every debounce (the content area's, the value's, the preview's) runs on the
// clock before the preview paints.
template <class Editor>
void TwoDKeystrokes(benchmark::State& state, int characters)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        const QString content = LongContent(characters);
        auto* editor = OpenWithContent<Editor>(clock, content);
        Platform::DesktopTextArea* area = ContentArea(*editor);
        QWidget* preview = PreviewOrSkip(*editor, state);
        if (!preview) return;
        QImage target(preview->size(), QImage::Format_ARGB32_Premultiplied);
        bool typed = false;
        int letter = 0;
        for (auto _ : state) {
            const int key = typed ? int(Qt::Key_Backspace) : int(Qt::Key_A) + letter;
            const QString text = typed ? QString() : QString(QChar('a' + letter));
            letter = (letter + 1) % 26;
            typed = !typed;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(area, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(area, &release);
            clock.Advance(400);
            preview->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
        const QString value = area->Text();
        if (!value.startsWith(content) || value.size() > content.size() + 1) {
            state.SkipWithError("the keys did not reach the content");
        } else if (!editor->GetFinishing() || !editor->GetFinishing()->GeneratePicture()) {
            state.SkipWithError("the content makes no symbol");
        }
        editor->close();
    }
}
void TwoDKeystroke(benchmark::State& state, void (*keystrokes)(benchmark::State&, int), int characters)
{
    keystrokes(state, characters);
}
BENCHMARK_CAPTURE(TwoDKeystroke, DataMatrix1500, &TwoDKeystrokes<BarcodeDataMatrixWin>, 1500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoDKeystroke, PDF417_1000, &TwoDKeystrokes<BarcodePDF417Win>, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoDKeystroke, QRCode2000, &TwoDKeystrokes<BarcodeQRCodeWin>, 2000)->Unit(benchmark::kMillisecond);

// libzint's ZBarcode_Encode of a keystroke's contents, with the symbology's
// defaults as the editors keep them: the encoding alone, without zint's
// drawing of the symbol.
void TwoDZintEncode(benchmark::State& state, int symbology, int characters)
{
    const QByteArray data = LongContent(characters).toUtf8();
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    symbol->symbology = symbology;
    int result = 0;
    for (auto _ : state) {
        ZBarcode_Clear(symbol.get());
        result =
            ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
        benchmark::DoNotOptimize(symbol->rows);
    }
    if (result >= ZINT_ERROR) state.SkipWithError(symbol->errtxt);
}
BENCHMARK_CAPTURE(TwoDZintEncode, DataMatrix1500, BARCODE_DATAMATRIX, 1500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoDZintEncode, PDF417_1000, BARCODE_PDF417, 1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwoDZintEncode, QRCode2000, BARCODE_QRCODE, 2000)->Unit(benchmark::kMillisecond);

// The size line's check alone, as a keystroke's paint asks it: the preview is
// given the editor's layer again and paints (its scene drawing the picture
// that tells whether the symbol is drawn), untimed; then the line is read.
template <class Editor>
void SizeLineChecks(benchmark::State& state, int characters)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = OpenWithContent<Editor>(clock, LongContent(characters));
        QWidget* widget = PreviewOrSkip(*editor, state);
        if (!widget) return;
        ZephralPreview::ZephralPreview* preview = editor->GetZephralPreview();
        const std::shared_ptr<ArtisticLayer> layer = editor->GetFinishing();
        if (!layer || preview->PreviewFinishing() != layer || !preview->ShowDimensions()) {
            state.SkipWithError("the preview does not show the editor's layer and its size");
            editor->close();
            return;
        }
        QImage target(widget->size(), QImage::Format_ARGB32_Premultiplied);
        bool sized = true;
        QElapsedTimer timer;
        for (auto _ : state) {
            preview->SetPreview(layer, preview->ScaleFactor(), QString());
            widget->render(&target);
            timer.start();
            const QString line = preview->DimensionsDisplayValue();
            state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
            sized = sized && !line.isEmpty();
            benchmark::DoNotOptimize(line.constData());
        }
        if (!sized) {
            state.SkipWithError("the size line gave no size");
        }
        editor->close();
    }
}
void SizeLineCheck(benchmark::State& state, void (*checks)(benchmark::State&, int), int characters)
{
    checks(state, characters);
}
// Each update draws its picture untimed: a fixed count keeps the run short.
BENCHMARK_CAPTURE(SizeLineCheck, DataMatrix1500, &SizeLineChecks<BarcodeDataMatrixWin>, 1500)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SizeLineCheck, PDF417_1000, &SizeLineChecks<BarcodePDF417Win>, 1000)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SizeLineCheck, QRCode2000, &SizeLineChecks<BarcodeQRCodeWin>, 2000)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
