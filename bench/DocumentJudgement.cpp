// Judging a document of refused entries: Code 128 with n text objects, each
// of a side the artwork refuses, every refused entry found at once
// (DocumentVerdict::Refusals), beside the same document with sides it draws;
// and a keystroke in the value field of an editor holding the 50 refused
// objects, through the value's and the preview's debounces on a manual clock
// to the painted preview, beside the same editor of a document it draws; and
// a block refused for one long entry, a misspelt name, a colour or a face.
#include "bench/BenchmarkMain.h"
#include "bench/TemporaryPreferences.h"
#include "catalogue/DocumentVerdict.h"
#include "editor/SymbologyEditorWindow.h"
#include "editors/code128/BarcodeCode128Win.h"
#include "engine/BarcodeSettings.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopTextField.h"

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Code 128 of the value with count text objects of the side given.
std::shared_ptr<BarcodeSettings> TextObjects(int count, int side, const QByteArray& value = "ABC123")
{
    QByteArray text = "% Symbology: Code 128\n% Value: " + value + "\n";
    for (int i = 0; i < count; ++i) {
        text += "% Text Object Side: " + QByteArray::number(side) + "\n% Text Object Text: Lot " +
                QByteArray::number(i + 1) + "\n";
    }
    return BarcodeSettings::FromString(text);
}

// Every refused entry of a document of n refused sides (9; the artwork takes
// 1 to 4). Two documents of other values take turns, as keystrokes make them,
// so that each is judged anew.
void JudgeRefusedTextObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::shared_ptr<BarcodeSettings> documents[] = {TextObjects(count, 9, "ABC123"),
                                                          TextObjects(count, 9, "ABC124")};
    std::size_t found = 0;
    int turn = 0;
    for (auto _ : state) {
        found = DocumentVerdict::Refusals(documents[turn]).size();
        turn = 1 - turn;
        benchmark::DoNotOptimize(found);
    }
    if (found != std::size_t(count)) state.SkipWithError("not every refused side was found");
}
BENCHMARK(JudgeRefusedTextObjects)->Arg(1)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The same document with sides it draws: one judgement, which draws.
void JudgeDrawnTextObjects(benchmark::State& state)
{
    const std::shared_ptr<BarcodeSettings> documents[] = {TextObjects(int(state.range(0)), 2, "ABC123"),
                                                          TextObjects(int(state.range(0)), 2, "ABC124")};
    bool refused = false;
    int turn = 0;
    for (auto _ : state) {
        refused = refused || !DocumentVerdict::Refusals(documents[turn]).empty();
        turn = 1 - turn;
        benchmark::DoNotOptimize(refused);
    }
    if (refused) state.SkipWithError("the drawn document was refused");
}
BENCHMARK(JudgeDrawnTextObjects)->Arg(50)->Unit(benchmark::kMillisecond);

// A letter typed at the end of the value, then a Backspace taking it away,
// so that each key changes the value and its length stays; each through the
// debounces to the preview painted.
void KeystrokesWithTextObjects(benchmark::State& state, int side)
{
    const TemporaryPreferences preferences;
    {
        Platform::ManualTimerClock clock;
        auto* editor = Platform::DesktopWindow::Create<BarcodeCode128Win>(TextObjects(50, side), false);
        editor->Show();
        clock.Advance(1000);
        auto* preview = dynamic_cast<QWidget*>(editor->GetZephralPreview());
        if (!preview) {
            state.SkipWithError("no preview");
            editor->close();
            return;
        }
        Platform::DesktopTextField* field = editor->ValueField();
        field->setFocus();
        field->end(false);
        QImage target(preview->size(), QImage::Format_ARGB32_Premultiplied);
        bool typed = false;
        int letter = 0;
        for (auto _ : state) {
            const int key = typed ? int(Qt::Key_Backspace) : int(Qt::Key_A) + letter;
            const QString text = typed ? QString() : QString(QChar('A' + letter));
            letter = (letter + 1) % 26;
            typed = !typed;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(field, &release);
            clock.Advance(SymbologyEditorWindow::ValueDelay);
            clock.Advance(SymbologyEditorWindow::PreviewDelay);
            preview->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        }
        if (!field->Text().startsWith(QStringLiteral("ABC123"))) {
            state.SkipWithError("the keys did not reach the value");
        } else if (editor->ErrorMessage().isEmpty() != (side <= 4)) {
            state.SkipWithError(side <= 4 ? "the drawn document was refused" : "the refused sides were not shown");
        }
        editor->close();
    }
}
void KeystrokeWithFiftyTextObjects(benchmark::State& state, int side)
{
    KeystrokesWithTextObjects(state, side);
}
BENCHMARK_CAPTURE(KeystrokeWithFiftyTextObjects, Refused, 9)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeystrokeWithFiftyTextObjects, Drawn, 2)->Unit(benchmark::kMillisecond);

// A settings block with one entry of size bytes, the name of a symbology
// repeated: a "Symbology" naming none, a "Library" naming none (beside a
// "Symbology" of no name), or the same text as a "Foreground", refused as
// no colour, or as a "Text Font", refused as no face installed, each beside
// a symbology the tool draws.
enum class LongEntry { Symbology, Library, Foreground, TextFont };

std::shared_ptr<BarcodeSettings> WithLongEntry(LongEntry entry, std::int64_t size)
{
    QByteArray repeated;
    const QByteArray name = entry == LongEntry::Library ? "Barcode Generater" : "Code 128";
    while (repeated.size() < size) repeated += name;
    repeated.truncate(size);
    QByteArray text;
    switch (entry) {
    case LongEntry::Symbology: text = "% Symbology: " + repeated + "\n% Value: ABC123\n"; break;
    case LongEntry::Library: text = "% Library: " + repeated + "\n% Symbology: Nonsense\n% Value: ABC123\n"; break;
    case LongEntry::Foreground:
        text = "% Symbology: Code 128\n% Value: ABC123\n% Foreground: " + repeated + "\n";
        break;
    case LongEntry::TextFont: text = "% Symbology: Code 128\n% Value: ABC123\n% Text Font: " + repeated + "\n"; break;
    }
    return BarcodeSettings::FromString(text);
}

// The tool's judgement of the block, which refuses the long entry.
void JudgeLongEntry(benchmark::State& state, LongEntry entry)
{
    const auto settings = WithLongEntry(entry, state.range(0));
    std::optional<QString> refused;
    for (auto _ : state) {
        refused = DocumentVerdict::Refusal(settings);
        benchmark::DoNotOptimize(refused);
    }
    if (!refused) state.SkipWithError("the long entry was not refused");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(JudgeLongEntry, Symbology, LongEntry::Symbology)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JudgeLongEntry, Library, LongEntry::Library)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JudgeLongEntry, Foreground, LongEntry::Foreground)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 16 << 20)
    ->Arg(12 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JudgeLongEntry, TextFont, LongEntry::TextFont)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 16 << 20)
    ->Arg(12 << 20)
    ->Unit(benchmark::kMillisecond);

// A list of n elements past the symbol's capacity (GS1-128's 48 characters,
// DataBar Expanded's 74 digits or 41 letters), the first an SSCC where the
// symbol begins with one: the elements that give way found with the
// refusal. Elements of two to four letters, one in five of fourteen; two
// documents of other SSCCs take turns, so that each is judged anew.
enum class List { GS1128, SSCC18, DataBar };

std::shared_ptr<BarcodeSettings> ElementList(int count, List list, const QByteArray& ssccData)
{
    QByteArray text =
        list == List::DataBar
            ? QByteArray("% Symbology: DataBar Expanded\n")
            : "% Symbology: GS1-128\n% SSCC-18: " + QByteArray(list == List::SSCC18 ? "Yes" : "No") + "\n";
    const auto element = [&](const QByteArray& identifier, const QByteArray& data) {
        text += "% Element Application Identifier: " + identifier + "\n% Element Data Field: " + data + "\n";
    };
    element("00", ssccData);
    for (int i = 1; i < count; ++i) {
        const int length = i % 5 == 0 ? 14 : 2 + i % 3;
        QByteArray letters;
        for (int l = 0; l < length; ++l) letters += char('A' + (i + l) % 26);
        element("91", letters);
    }
    return BarcodeSettings::FromString(text);
}

void JudgeLongElementList(benchmark::State& state, List list)
{
    const int count = int(state.range(0));
    const std::shared_ptr<BarcodeSettings> documents[] = {ElementList(count, list, "106141411234567897"),
                                                          ElementList(count, list, "006141410000000012")};
    std::size_t givenWay = 0;
    int turn = 0;
    for (auto _ : state) {
        const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(documents[turn]);
        givenWay = refusals.empty() ? 0 : refusals.front().entries.size();
        turn = 1 - turn;
        benchmark::DoNotOptimize(givenWay);
    }
    if (givenWay == 0) state.SkipWithError("no element gave way");
}
BENCHMARK_CAPTURE(JudgeLongElementList, GS1128, List::GS1128)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JudgeLongElementList, SSCC18, List::SSCC18)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JudgeLongElementList, DataBarExpanded, List::DataBar)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
