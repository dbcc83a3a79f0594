// The live preview as the user waits for it: one render of an EAN-13 with a
// 5-digit add-on at screen scale, and one repaint of the preview control.
#include "bench/BenchmarkMain.h"
#include "editor/preview/ZephralPreview.h"
#include "engine/ArtisticLayer.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "platform/forms/DesktopWindow.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<ArtisticLayer> Layer()
{
    static const std::shared_ptr<ArtisticLayer> layer = [] {
        auto ean = std::make_shared<ZephralEAN13>();
        ean->SetValue(QStringLiteral("4006381333931"));
        ean->SetAddOn(QStringLiteral("52495"));
        ean->SetDPI(300);
        return std::make_shared<ArtisticLayer>(ean);
    }();
    return layer;
}

class Host : public Platform::DesktopWindow {
public:
    ZephralPreview::ZephralPreview* preview = nullptr;

protected:
    void CreateControls() override
    {
        SetContentSize(640, 360);
        preview = new ZephralPreview::ZephralPreview(ContentArea());
        preview->SetBounds(0, 0, 640, 360);
        preview->SetShowDimensions(true);
        preview->SetShowScale(true);
        AddControl(preview);
    }
};

void PreviewRenderScreenScale(benchmark::State& state)
{
    ZephralPreview::ZephralPreview preview;
    const auto layer = Layer();
    preview.SetPreview(layer, 1, QString());
    if (!preview.PreviewPicture()) {
        state.SkipWithError("no picture");
        return;
    }
    for (auto _ : state) {
        preview.SetPreview(layer, 1, QString());
        benchmark::DoNotOptimize(preview.PreviewPicture());
    }
}
BENCHMARK(PreviewRenderScreenScale)->Unit(benchmark::kMillisecond);

void PreviewRepaint(benchmark::State& state)
{
    Host host;
    host.Show();
    host.preview->SetPreview(Layer(), 1, QString());
    host.preview->SetViewMode(static_cast<ZephralPreview::ViewModes>(state.range(0)));
    // A full paint of the control into a picture of its size, as the screen gets it.
    QImage target(host.preview->size(), QImage::Format_ARGB32_Premultiplied);
    host.preview->render(&target);
    for (auto _ : state) {
        host.preview->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(PreviewRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
