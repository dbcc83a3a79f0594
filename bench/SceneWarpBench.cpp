// The Scene view as the user waits for it: one warp of an EAN-13 preview
// picture onto the Retail Box scene's quadrilateral, prepared as the preview
// prepares it (true size, limited area, bounds at the origin, doubled when the
// preview supersamples), and the scene photograph from its cache (second load)
// against a load that misses it.
#include "bench/BenchmarkMain.h"
#include "editor/preview/ZephralPreview.h"
#include "engine/ArtisticLayer.h"
#include "engine/PictureFunctions.h"
#include "platform/Picture.h"
#include "preview3d/Homography.h"
#include "preview3d/Quadrilateral.h"
#include "preview3d/Scene.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<PhysicalPreview::Scene> SceneNamed(const char* name)
{
    for (const auto& scene : PhysicalPreview::Scene::Scenes()) {
        if (scene->Name() == QLatin1String(name)) {
            return scene;
        }
    }
    return nullptr;
}

void BM_WarpEan13OntoRetailBox(benchmark::State& state)
{
    auto ean = std::make_shared<ZephralEAN13>();
    ean->SetValue(QStringLiteral("5901234123457"));
    const auto layer = std::make_shared<ArtisticLayer>(ean);
    const auto picture = PictureFunctions::BarcodePreview(layer, 1.0);
    const auto scene = SceneNamed("Retail Box");
    if (!scene || !picture) {
        state.SkipWithError("no scene or picture");
        return;
    }
    auto q = scene->Barcode();
    const QSizeF mm = layer->MillimeterSize();
    q->PerspectiveScaleToSize(QSizeF(mm.width() / 1000, mm.height() / 1000));
    PhysicalPreview::LimitQuadrilateralToArea(q.get(), 1000000, 2000000);
    const QRectF b = q->Bounds();
    q->Translate(-b.left(), -b.top());
    if (ZephralPreview::ZephralPreview::PreviewTransformUseAntiAliasing(*q)) {
        q->ScaleRaw(2, 2);
    }
    for (auto _ : state) {
        PhysicalPreview::PerspectiveTransformation warp(q->TopLeft(), q->TopRight(), q->BottomRight(), q->BottomLeft());
        benchmark::DoNotOptimize(warp.Transform(picture, 0));
    }
    state.counters["warped_px"] = (q->Bounds().width() + 2) * (q->Bounds().height() + 2);
}
BENCHMARK(BM_WarpEan13OntoRetailBox)->Unit(benchmark::kMillisecond);

void BM_ScenePhotoSecondLoad(benchmark::State& state)
{
    const auto scene = SceneNamed("Retail Box");
    scene->Photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene->Photo());
    }
}
BENCHMARK(BM_ScenePhotoSecondLoad)->Unit(benchmark::kMicrosecond);

void BM_ScenePhotoLoadThatMisses(benchmark::State& state)
{
    const auto first = SceneNamed("Retail Box");
    const auto other = SceneNamed("Small Box");
    for (auto _ : state) {
        benchmark::DoNotOptimize(first->Photo());
        benchmark::DoNotOptimize(other->Photo());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ScenePhotoLoadThatMisses)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunDrawingBenchmarks<QApplication>(argc, argv);
}
