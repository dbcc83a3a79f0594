// A keystroke in the EAN-13 editor's value field to the repainted preview:
// the key, the value's 50 ms debounce and the preview's 100 ms one run on a
// manual clock, then the preview control paints into a picture of its size.
#include "bench/BenchmarkMain.h"
#include "editor/EditorPreview.h"
#include "editors/eanupc/BarcodeEAN13Win.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/Timer.h"
#include "platform/UserDefaultsFile.h"
#include "platform/UserDefaultsStore.h"
#include "platform/forms/DesktopTextField.h"
#include "settings/NSUserDefaults.h"
#include "settings/Preferences.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void KeystrokeToRepaintedPreview(benchmark::State& state)
{
    QTemporaryDir prefsDir;
    const QString prefsFile = prefsDir.filePath("prefs.json");
    Preferences::SetStoreFactoryForTesting([prefsFile] {
        return std::make_shared<Defaults::NSUserDefaults>(
            std::make_shared<Platform::UserDefaultsStore>(std::make_shared<Platform::UserDefaultsFile>(prefsFile)));
    });
    Preferences::Load();
    {
        Platform::ManualTimerClock clock;
        auto* editor = Platform::DesktopWindow::Create<BarcodeEAN13Win>(nullptr, false);
        editor->Show();
        clock.Advance(1000);
        Platform::DesktopTextField* field = editor->ValueField();
        field->SetText(QStringLiteral("400638133393"));
        clock.Advance(150);
        auto* preview = dynamic_cast<QWidget*>(editor->GetZephralPreview());
        if (!preview) {
            state.SkipWithError("no preview");
            editor->close();
            return;
        }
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Preferences::SetStoreFactoryForTesting(nullptr);
}
BENCHMARK(KeystrokeToRepaintedPreview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
