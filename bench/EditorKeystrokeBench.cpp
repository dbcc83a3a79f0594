// A keystroke in an editor's value field to the repainted preview: the key,
// the value's debounces and the preview's 100 ms one run on a manual clock,
// then the preview control paints into a picture of its size. EAN-13 with
// its twelve digits; Data Matrix, PDF417 and QR Code with long contents.
#include "bench/BenchmarkMain.h"
#include "editor/EditorPreview.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "editors/twod/BarcodeDataMatrixWin.h"
#include "editors/twod/BarcodePDF417Win.h"
#include "editors/twod/BarcodeQRCodeWin.h"
#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

// Preferences in a file of a temporary folder for as long as it lives.
class TemporaryPreferences {
public:
    TemporaryPreferences()
    {
        const QString prefsFile = mDir.filePath("prefs.json");
        Preferences::SetStoreFactoryForTesting([prefsFile] {
            return std::make_shared<Defaults::NSUserDefaults>(
                std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(prefsFile)));
        });
        Preferences::Load();
    }
    ~TemporaryPreferences()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Preferences::SetStoreFactoryForTesting(nullptr);
    }

private:
    QTemporaryDir mDir;
};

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

void KeystrokeToRepaintedPreview(benchmark::State& state)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
        editor->Show();
        clock.Advance(1000);
        Platform::DesktopTextField* field = editor->ValueField();
        field->SetText(QStringLiteral("400638133393"));
        clock.Advance(150);
        QWidget* preview = PreviewOrSkip(*editor, state);
        if (!preview) return;
        QImage target(preview->size(), QImage::Format_ARGB32_Premultiplied);
        int key = 0;
        for (auto _ : state) {
            // Replace the last digit: the value and its check digit change each time.
            field->SetText(field->Text().left(11));
            const QString digit = QString::number(key);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + key, Qt::NoModifier, digit);
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + key, Qt::NoModifier, digit);
            QApplication::sendEvent(field, &release);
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
BENCHMARK(KeystrokeToRepaintedPreview)->Unit(benchmark::kMillisecond);

// Text of that many characters, as a long label's might be: words, digits
// and punctuation, no element strings.
QString LongContent(int characters)
{
    const QString sentence = QStringLiteral("Lot 4711 of the quick brown fox, packed 2026-12-27; best before 2027. ");
    QString text;
    while (text.size() < characters) text += sentence;
    return text.left(characters);
}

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
        auto* editor = Platform::DesktopWindow::Create<Editor>(nullptr, false);
        editor->Show();
        clock.Advance(1000);
        Platform::DesktopTextArea* area = ContentArea(*editor);
        const QString content = LongContent(characters);
        area->setFocus();
        area->SetText(content);
        area->moveCursor(QTextCursor::End);
        clock.Advance(1000);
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

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
