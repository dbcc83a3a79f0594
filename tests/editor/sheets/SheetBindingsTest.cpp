/*
 * Checks how bindings carry values between an EAN-13 encoder and the controls of a small sheet. A
 * test builds an encoder from a Held, opens the sheet on its layer, works the controls and then
 * compares three views: what the controls show, what the encoder held at each draw and what it
 * holds afterwards. The sheet's hooks pass opening, keeping, applying and restoring to the
 * bindings, and the recording preview sees the encoder while the controls' values are in it. Other
 * tests cover resetting, layers without an EAN-13 encoder and values that have no row.
 */
#include "SheetTestSupport.h"

#include "editor/sheets/SheetBindings.h"
#include "editor/sheets/SheetControls.h"
#include "symbologies/eanupc/ZephralUPCA.h"

using namespace SheetTests;
using Models = OutputColorModels;

namespace {

// What the layer's EAN-13 encoder held while one preview was drawn.
struct Held {
    bool indicator = false;
    bool transparent = false;
    Models model = Models::CMYK;
    double spacing = 0;
    // Spacing is compared exactly, which works for the values used here: 7, 8.25, 9.5 and 12 have
    // exact doubles.
    bool operator==(const Held&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Held;
// failures then print the fields by name.
void PrintTo(const Held& h, std::ostream* out)
{
    *out << "{indicator " << h.indicator << ", transparent " << h.transparent << ", model " << qint64(h.model)
         << ", spacing " << h.spacing << "}";
}

Held HeldBy(const ZephralEAN13& ean)
{
    // The values are matched to fields by position. Swapping the two flags would still compile and
    // would mix them up in every comparison.
    return {ean.LightMarginIndicator, ean.Transparent(), ean.ColorModel(), ean.AddOnSpacing()};
}

class HoldingPreview : public ZephralPreview::ZephralPreviewSettings {
public:
    using ZephralPreview::ZephralPreview::SetPreview;
    void SetPreview(const std::shared_ptr<ArtisticLayer>& layer, double scale, const QString& error) override
    {
        if (const auto ean = std::dynamic_pointer_cast<ZephralEAN13>(layer ? layer->GetBase() : nullptr)) {
            renders.push_back(HeldBy(*ean));
        } else {
            // A draw without an EAN-13 encoder is still noted, with the default values, so the
            // size of renders remains the number of draws.
            renders.push_back({});
        }
        ZephralPreviewSettings::SetPreview(layer, scale, error);
    }
    std::vector<Held> renders;
};

// A sheet of four bound controls on an EAN-13 encoder: a box on a plain field,
// a box on a getter and setter, a menu on an enumeration by its rows' tags,
// and a menu on a number through two functions.
class BoundSheet : public SymbologySettingsWindow {
public:
    using SymbologySettingsWindow::SymbologySettingsWindow;

    Platform::DesktopCheckBox* indicator = nullptr;
    Platform::DesktopCheckBox* transparent = nullptr;
    Platform::DesktopPopupMenu* model = nullptr;
    Platform::DesktopPopupMenu* spacing = nullptr;
    SheetBindings::Bindings<ZephralEAN13> bindings{this};

    // Reads the controls alone and never the encoder. A menu without a selection is reported as
    // CMYK or as 0, so a test that must tell no selection from a CMYK row has to look at
    // SelectedRowIndex.
    Held Shown() const
    {
        return {indicator->Value(), transparent->Value(),
                model->SelectedRowIndex() < 0 ? Models::CMYK
                                              : Models(model->RowTagAt(model->SelectedRowIndex()).toLongLong()),
                spacing->SelectedRowIndex() < 0 ? 0 : spacing->RowTagAt(spacing->SelectedRowIndex()).toDouble()};
    }

protected:
    // Spied overrides this to supply the recording preview and keeps the pointer in spy, which is
    // therefore null until CreateControls has run.
    virtual ZephralPreview::ZephralPreview* NewPreview() { return new ZephralPreview::ZephralPreviewSettings; }

    void CreateControls() override
    {
        using namespace SheetControls;
        ApplySheetFrame(this, QStringLiteral("Bound"), 400, 300);
        indicator = CheckBox("IndicatorBox", QStringLiteral("Indicator"), 20, 20, 160, 20, 0);
        AddControl(indicator);
        transparent = CheckBox("TransparentBox", QStringLiteral("Transparent"), 20, 50, 160, 20, 1);
        AddControl(transparent);
        model = Placed(new Platform::DesktopPopupMenu, "ModelMenu", 200, 20, 120, 20, 2);
        model->AddRow(QStringLiteral("RGB"), qint64(Models::RGB));
        model->AddRow(QStringLiteral("CMYK"), qint64(Models::CMYK));
        // The separator takes up an index of its own: RGB is row 0, CMYK row 1 and Grayscale row
        // 3.
        model->AddSeparator();
        model->AddRow(QStringLiteral("Grayscale"), qint64(Models::Grayscale));
        AddControl(model);
        spacing = Placed(new Platform::DesktopPopupMenu, "SpacingMenu", 200, 50, 120, 20, 3);
        // The tag holds the number itself and the text is only for display, so Shown reads 9.5
        // back from row 1 without parsing the caption.
        for (const double x : {7.0, 9.5, 12.0}) spacing->AddRow(QString::number(x), x);
        AddControl(spacing);
        auto* preview = NewPreview();
        PlacePreview(preview, 0, 100, 400, 200, 4);
        AddControl(preview);

        bindings.Bind(indicator, &ZephralEAN13::LightMarginIndicator);
        bindings.Bind(transparent, &ZephralEAN13::Transparent, &ZephralEAN13::SetTransparent);
        bindings.Bind(model, &ZephralEAN13::ColorModel, &ZephralEAN13::SetColorModel);
        bindings.Bind(
            spacing, [](const ZephralEAN13& ean) { return ean.AddOnSpacing(); },
            [](ZephralEAN13& ean, double x) { ean.SetAddOnSpacing(x); });
    }
    void SheetOpening() override { bindings.Open(); }
    void KeepValues() override { bindings.Keep(); }
    void ApplyControls() override { bindings.Apply(); }
    void RestoreValues() override { bindings.Restore(); }
};

using Sheet = Spied<BoundSheet, HoldingPreview>;

class SheetBindingsTest : public SheetTest {
protected:
    // Open from the base fixture would wrap the sheet with SpyPreview; this one needs
    // HoldingPreview. The layer may be null, as one test passes none.
    Sheet* OpenBound(std::shared_ptr<ArtisticLayer> layer)
    {
        auto* sheet = Platform::DesktopWindow::Create<Sheet>(std::move(layer));
        windows.emplace_back(sheet);
        sheet->Show();
        return sheet;
    }
    // Returns the encoder and not a layer, so a test keeps hold of it and can read its values
    // after the sheet has closed. Values go in directly, so a spacing that has no row, such as
    // 8.25, is possible.
    static std::shared_ptr<ZephralEAN13> EAN13(const Held& held)
    {
        auto ean = std::make_shared<ZephralEAN13>();
        ean->SetValue(QStringLiteral("590123412345"));
        ean->LightMarginIndicator = held.indicator;
        ean->SetTransparent(held.transparent);
        ean->SetColorModel(held.model);
        ean->SetAddOnSpacing(held.spacing);
        return ean;
    }
};

// The first two states differ in every field, so going from one to the other changes all four
// controls. Together the three states use every selectable row of both menus.
const Held kStates[] = {
    {false, false, Models::CMYK, 7},
    {true, true, Models::Grayscale, 12},
    {true, false, Models::RGB, 9.5},
};

} // namespace

TEST_F(SheetBindingsTest, OpeningShowsTheEncoderInEveryBoundControlAndDrawsOnce)
{
    for (const Held& state : kStates) {
        const auto ean = EAN13(state);
        Sheet* sheet = OpenBound(std::make_shared<ArtisticLayer>(ean));
        EXPECT_EQ(sheet->Shown(), state);
        // Loading sets four controls, yet only one draw may result. The assertion also guards the
        // access to renders[0].
        ASSERT_EQ(sheet->Renders(), 1u);
        EXPECT_EQ(sheet->spy->renders[0], state);
        EXPECT_EQ(HeldBy(*ean), state);
        sheet->close();
    }
}

TEST_F(SheetBindingsTest, EachChangeIsTriedInOnePreviewAndPutBackUntilOK)
{
    const Held before = kStates[0];
    const Held after = kStates[1];
    for (const bool ok : {false, true}) {
        const auto ean = EAN13(before);
        Sheet* sheet = OpenBound(std::make_shared<ArtisticLayer>(ean));
        sheet->indicator->SetValue(after.indicator);
        sheet->transparent->SetValue(after.transparent);
        sheet->model->SetSelectedRowIndex(3);
        sheet->spacing->SetSelectedRowIndex(2);
        // The same value again is no change.
        sheet->spacing->SetSelectedRowIndex(2);
        // One draw comes from the opening and one from each of the four changes. Each holds the
        // earlier changes too, because the controls keep them while the encoder is put back; the
        // repeated row 2 adds no sixth draw.
        const std::vector<Held> expected = {
            before, {true, false, Models::CMYK, 7}, {true, true, Models::CMYK, 7}, {true, true, Models::Grayscale, 7},
            after,
        };
        EXPECT_EQ(sheet->spy->renders, expected);
        EXPECT_EQ(HeldBy(*ean), before) << "every preview puts the values back";
        if (ok) {
            sheet->Accept();
        } else {
            sheet->Cancel();
        }
        EXPECT_TRUE(sheet->IsClosed());
        EXPECT_EQ(HeldBy(*ean), ok ? after : before) << (ok ? "OK" : "Cancel");
    }
}

TEST_F(SheetBindingsTest, ResetShowsANewEncodersDefaultsInOnePreviewAndLeavesTheLayer)
{
    // Starting from the second state means that every control has to change on Reset, which must
    // still cause a single draw beyond the one at opening.
    const auto ean = EAN13(kStates[1]);
    Sheet* sheet = OpenBound(std::make_shared<ArtisticLayer>(ean));
    sheet->bindings.Reset();
    const Held defaults{false, false, Models::CMYK, 7};
    EXPECT_EQ(sheet->Shown(), defaults);
    ASSERT_EQ(sheet->Renders(), 2u);
    EXPECT_EQ(sheet->spy->renders[1], defaults);
    // Reset reaches the controls only, so without OK the encoder keeps the state it was opened
    // with.
    EXPECT_EQ(HeldBy(*ean), kStates[1]);
}

TEST_F(SheetBindingsTest, ALayerWithoutAnEncoderOfTheSheetsClassIsNeitherLoadedNorWritten)
{
    auto upca = std::make_shared<ZephralUPCA>();
    // RGB differs from the Grayscale row chosen below, so a value written to this encoder by
    // mistake would show.
    upca->SetColorModel(Models::RGB);
    const std::pair<const char*, std::shared_ptr<ArtisticLayer>> layers[] = {
        {"UPC-A", std::make_shared<ArtisticLayer>(upca)},
        {"no encoder", std::make_shared<ForeignLayer>()},
        {"no layer", nullptr},
    };
    for (const auto& [name, layer] : layers) {
        SCOPED_TRACE(name);
        Sheet* sheet = OpenBound(layer);
        EXPECT_EQ(sheet->bindings.Target(), nullptr);
        // Spacing is 0 and not an encoder's default of 7, because no row was ever selected.
        EXPECT_EQ(sheet->Shown(), (Held{false, false, Models::CMYK, 0})) << "the controls as designed";
        sheet->transparent->SetValue(true);
        sheet->model->SetSelectedRowIndex(3);
        sheet->bindings.Reset();
        EXPECT_EQ(sheet->Renders(), 0u);
        // Switched on again so that the box differs from the UPC-A encoder when OK comes, whatever
        // Reset did to it; otherwise the check below could pass with nothing to write.
        sheet->transparent->SetValue(true);
        sheet->Accept();
        EXPECT_FALSE(upca->Transparent());
        EXPECT_EQ(upca->ColorModel(), Models::RGB);
    }
}

TEST_F(SheetBindingsTest, AValueWithoutItsRowKeepsTheMenusSelectionAndNoSelectionWritesNothing)
{
    const auto ean = EAN13({false, false, Models::CMYK, 8.25});
    Sheet* sheet = OpenBound(std::make_shared<ArtisticLayer>(ean));
    // 8.25 falls between the rows for 7 and 9.5, so loading selects nothing and the menu stays
    // without a selection. OK then has no tag to write, and the encoder keeps a spacing the menu
    // cannot show.
    EXPECT_EQ(sheet->spacing->SelectedRowIndex(), -1);
    sheet->Accept();
    EXPECT_EQ(ean->AddOnSpacing(), 8.25);
}
