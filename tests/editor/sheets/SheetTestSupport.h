#pragma once
// Settings sheets whose preview records every render with the layer's
// finishing and the encoder's colours at that moment, an encoder whose
// module width and resolution a test sets, and a fixture that opens sheets
// on a layer with its own preferences file.

#include "editor/EditorTestSupport.h"
#include "editor/menus/MainMenuBar.h"
#include "editor/preview/ZephralPreviewVariants.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/ZephralColor.h"
#include "platform/forms/DesktopButton.h"
#include "platform/forms/DesktopMenuBar.h"
#include "symbologies/eanupc/ZephralEAN13.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace SheetTests {

inline std::shared_ptr<ZephralColor> Cmyk(double c, double m, double y, double k)
{
    auto color = std::make_shared<ZephralColor>(ZephralColor::ColorModels::CMYK);
    color->SetCyan(c);
    color->SetMagenta(m);
    color->SetYellow(y);
    color->SetBlack(k);
    return color;
}

// What the layer and its encoder held while one preview was drawn.
struct Seen {
    bool margins = false, border = false, trimMarks = false, colorBars = false;
    double marginLeft = 0, marginTop = 0, borderWeight = 0, trimMarksOffset = 0, trimMarksWeight = 0;
    std::int64_t widthAdjustment = 0;
    std::shared_ptr<ZephralColor> borderColor, colorBack, colorFront;
    OutputColorModels colorModel = OutputColorModels::CMYK;
    bool transparent = false;
};

inline Seen SeenIn(const ArtisticLayer& layer)
{
    Seen s;
    s.margins = layer.Margins();
    s.border = layer.Border();
    s.trimMarks = layer.TrimMarks();
    s.colorBars = layer.ColorBars();
    s.marginLeft = layer.MarginLeft();
    s.marginTop = layer.MarginTop();
    s.borderWeight = layer.BorderWeight();
    s.trimMarksOffset = layer.TrimMarksOffset();
    s.trimMarksWeight = layer.TrimMarksWeight();
    s.borderColor = layer.BorderColor();
    if (const auto base = layer.GetBase()) {
        s.widthAdjustment = base->WidthAdjustment();
        s.colorBack = base->ColorBack();
        s.colorFront = base->ColorFront();
        s.colorModel = base->ColorModel();
        s.transparent = base->Transparent();
    }
    return s;
}

class SpyPreview : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        renders.push_back(layer ? SeenIn(*layer) : Seen{});
        if (fail) fail();
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    std::vector<Seen> renders;
    // Runs inside each render, before drawing; a test makes it throw.
    std::function<void()> fail;
};

// A sheet of class Sheet with a recording preview of class Spy.
template <class Sheet, class Spy = SpyPreview>
class Spied : public Sheet {
public:
    using Sheet::Sheet;
    Spy* spy = nullptr;
    std::size_t Renders() const { return spy->renders.size(); }

protected:
    ZephralPreview::ZephralPreview* NewPreview() override
    {
        spy = new Spy;
        return spy;
    }
};

// An encoder that draws nothing, with the module width, resolution and
// dimensionality a test gives it.
class ModuleEncoder : public BarcodeBase {
public:
    ModuleEncoder(double x, std::int64_t dpi, bool twoD = false) : mX(x), mTwoD(twoD) { SetDPI(dpi); }
    double XDimension() const override { return mX; }
    bool Is2D() const override { return mTwoD; }

private:
    double mX;
    bool mTwoD;
};

// A layer whose GetBase is not a BarcodeBase: none.
class ForeignLayer : public ArtisticLayer {
public:
    ForeignLayer() : ArtisticLayer(nullptr) {}
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::DesktopMenuBar::SetApplicationMenuBar(MainMenu::MainMenuBar::Instance()); }
    void TearDown() override
    {
        for (auto& window : windows) {
            if (window) window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class Sheet>
    Spied<Sheet>* Open(std::shared_ptr<ArtisticLayer> on)
    {
        auto* sheet = Platform::DesktopWindow::Create<Spied<Sheet>>(std::move(on));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    static std::shared_ptr<ArtisticLayer> EAN13Layer(std::int64_t dpi = 300)
    {
        auto ean = std::make_shared<ZephralEAN13>();
        ean->SetValue(QStringLiteral("590123412345"));
        ean->SetDPI(dpi);
        return std::make_shared<ArtisticLayer>(ean);
    }
    static void Press(Platform::DesktopButton* button) { emit button->Pressed(); }

    std::vector<QPointer<Platform::DesktopWindow>> windows;
    QTemporaryDir prefsDir;
    EditorTests::TestPreferences prefs{prefsDir.filePath("prefs.json")};
};

} // namespace SheetTests
