// The element-string text area's check after a pause in typing: the type and
// content checks, the marking of the first fault and the repaint of the field,
// for the validator's 81-character worst case and for 10 KB pasted at once;
// and one keystroke into a field that holds 10 KB. A frame is 16.7 ms.
#include "bench/BenchmarkMain.h"
#include "gs1/forms/GS1ElementStringTextAreaDesktopControl.h"
#include "platform/Timer.h"
#include "platform/forms/DesktopTextArea.h"
#include "platform/forms/DesktopWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTextEdit>
#include <benchmark/benchmark.h>

using Control = GS1ElementStringTextAreaDesktopControl;

namespace {

const QString kTenElements = QStringLiteral("(01)09501101530003(17)250101(10)ABC123(21)SERIAL0001(3103)001250"
                                            "(11)240615(400)ORDER-4711(8008)24061512(412)9501101530003(90)INTERNAL");

// Variable-length numeric elements that can be cut in many ways, ended by a
// character no element takes: 81 characters in all.
const QString kWorstRaw = QString(QStringLiteral("30")).repeated(40) + QLatin1Char('X');

QString TenKilobytes(const QString& unit)
{
    QString text;
    while (text.size() < 10240) {
        text += unit;
    }
    return text;
}

struct Input {
    const char* name;
    Control::Types type;
    QString text;
};

const std::vector<Input>& Inputs()
{
    static const std::vector<Input> inputs = {
        {"worst raw 81 chars, Auto", Control::Types::Auto, kWorstRaw},
        {"worst raw 81 chars, GS1", Control::Types::GS1ElementStrings, kWorstRaw},
        // Valid element strings with a wrong check digit at the very end.
        {"10 KB elements, fault last, GS1", Control::Types::GS1ElementStrings,
         TenKilobytes(kTenElements) + QStringLiteral("(01)09501101530004")},
        {"10 KB elements, fault last, Auto", Control::Types::Auto,
         TenKilobytes(kTenElements) + QStringLiteral("(01)09501101530004")},
        {"10 KB prose, Auto", Control::Types::Auto,
         TenKilobytes(QStringLiteral("Batch 7 of the spring order, packed (12 34) on pallets.\n"))},
        {"10 KB prose, Plain Text", Control::Types::PlainText,
         TenKilobytes(QStringLiteral("Batch 7 of the spring order, packed on pallets (see 10).\n"))},
        {"10 KB digits, Auto", Control::Types::Auto, TenKilobytes(QStringLiteral("30"))},
    };
    return inputs;
}

// A window with one text area on a manual clock, holding the input's text.
struct Field {
    Platform::ManualTimerClock clock;
    Platform::DesktopWindow* window = Platform::DesktopWindow::Create<Platform::DesktopWindow>();
    Control* area = new Control;

    explicit Field(const Input& input)
    {
        window->SetContentSize(305, 276);
        area->SetBounds(20, 20, 265, 236);
        window->AddControl(area);
        window->Show();
        area->SetType(input.type);
        area->SetText(input.text);
        clock.Advance(Control::UpdateDelay);
    }
    ~Field()
    {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->close();
        delete window;
    }
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;
};

void CheckAndMark(benchmark::State& state)
{
    const Input& input = Inputs()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(input.name);
    Field field(input);
    Platform::DesktopTextArea* text = field.area->ContentField();
    QImage target(text->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        field.area->Update();
        text->viewport()->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["marked"] = static_cast<double>(text->extraSelections().size());
    state.counters["chars"] = static_cast<double>(input.text.size());
}
BENCHMARK(CheckAndMark)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// One character typed at the end and taken back again, in the control's field
// and, for comparison, in a bare Qt text edit holding the same text.
void KeystrokeInto10KB(benchmark::State& state)
{
    const Input& input = Inputs()[state.range(0) == 0 ? 2 : 4];
    state.SetLabel(std::string(input.name) + (state.range(1) ? ", bare QTextEdit" : ""));
    Field field(input);
    QTextEdit bare;
    bare.resize(field.area->ContentField()->size());
    bare.setPlainText(input.text);
    bare.show();
    QTextEdit* text = state.range(1) ? &bare : field.area->ContentField();
    text->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(text, &press);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(text, &back);
    }
    if (!state.range(1) && field.area->UpdateTimer()->RunMode() == Platform::Timer::RunModes::Off) {
        state.SkipWithError("typing did not arm the update");
    }
}
BENCHMARK(KeystrokeInto10KB)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
