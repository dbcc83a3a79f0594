/*
 * Duplicates a layer so that it can be drawn apart from the original, and records what a layer
 * draws so that two can be compared. IndependentCopy builds a new encoder from the original's
 * settings, copies the finishing and texts, then reads the result back and gives up on any
 * difference it checks for. DrawingOf takes the same finishing fields into a LayerDrawing, which
 * SameDrawing compares field by field. A finishing property added to the layer has to be added in
 * all three places, or copies and comparisons will miss it.
 */
#include "batch/LayerCopy.h"

#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/ArtisticTextObject.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/ZephralColor.h"

#include <exception>

namespace BarcodeVantrel {

namespace {

std::shared_ptr<ZephralColor> CloneOf(const std::shared_ptr<ZephralColor>& color)
{
    return color ? color->Clone() : nullptr;
}

// Compares by position, so the same pairs in another order count as different; the order matters
// to some encoders.
bool SameSettings(const BarcodeSettings& a, const BarcodeSettings& b)
{
    if (a.Count() != b.Count()) return false;
    for (std::int64_t i = 0; i < a.Count(); ++i) {
        if (a.Key(i) != b.Key(i) || a.Value(i) != b.Value(i)) return false;
    }
    return true;
}

// Compares the colours and not the pointers, so a clone equals its source. Two missing colours are
// equal, a missing one and a present one are not.
bool SameColor(const std::shared_ptr<ZephralColor>& a, const std::shared_ptr<ZephralColor>& b)
{
    return a && b ? *a == *b : !a && !b;
}

} // namespace

// Gives a full copy or none, never a partial one: each early return and each std::exception ends
// in a null pointer, which callers must expect.
std::shared_ptr<ArtisticLayer> IndependentCopy(const std::shared_ptr<ArtisticLayer>& layer)
{
    if (!layer || !layer->Barcode()) return nullptr;
    try {
        const std::shared_ptr<BarcodeSettings> settings = layer->Barcode()->SymbSettings();
        if (!settings) return nullptr;
        // The kind is worked out from the settings, so an encoder whose settings name no known
        // kind cannot be copied.
        const Zephral::Generators kind = DocumentVerdict::KindOf(*settings);
        if (kind == Zephral::Generators::None) return nullptr;
        std::shared_ptr<ZephralBarcodeGenerator> generator = Zephral::BarcodeGenerator(kind);
        if (!generator) return nullptr;
        generator->SetSymbSettings(settings);
        // The finishing copied as it is: its settings text rounds the lengths.
        auto copy = std::make_shared<ArtisticLayer>(std::move(generator));
        copy->SetBorder(layer->Border());
        // Cloned so that the copy and the original do not share a colour object that one of them
        // could change while the other draws.
        copy->SetBorderColor(CloneOf(layer->BorderColor()));
        copy->SetBorderWeight(layer->BorderWeight());
        copy->SetColorBars(layer->ColorBars());
        copy->SetMargins(layer->Margins());
        copy->SetMarginLeft(layer->MarginLeft());
        copy->SetMarginRight(layer->MarginRight());
        copy->SetMarginTop(layer->MarginTop());
        copy->SetMarginBottom(layer->MarginBottom());
        copy->SetTrimMarks(layer->TrimMarks());
        copy->SetTrimMarksOffset(layer->TrimMarksOffset());
        copy->SetTrimMarksWeight(layer->TrimMarksWeight());
        // A null object keeps its place in the list, so the texts of the copy and of the original
        // still match by index.
        for (const auto& object : layer->TextObjects())
            copy->TextObjects().push_back(object ? object->Clone() : nullptr);
        // Not every encoder reads its settings back as it was (their order
        // matters to some), and the settings round figures: a copy that
        // describes, measures or colours itself otherwise is not the same drawing.
        const std::shared_ptr<BarcodeSettings> read = copy->Barcode()->SymbSettings();
        const auto base = copy->GetBase(), originalBase = layer->GetBase();
        // Sizes are compared exactly, without a tolerance: a length rounded on its way through the
        // settings text must reject the copy, however small the difference.
        if (!read || !SameSettings(*read, *settings) || !base || !originalBase ||
            !SameColor(base->ColorFront(), originalBase->ColorFront()) ||
            !SameColor(base->ColorBack(), originalBase->ColorBack()) ||
            copy->MillimeterWidth() != layer->MillimeterWidth() ||
            copy->MillimeterHeight() != layer->MillimeterHeight()) {
            return nullptr;
        }
        return copy;
    } catch (const std::exception&) {
        return nullptr;
    }
}

LayerDrawing DrawingOf(const ArtisticLayer& layer)
{
    LayerDrawing drawing;
    try {
        if (layer.Barcode()) drawing.settings = layer.Barcode()->SymbSettings();
    } catch (const std::exception&) {
        // Settings that cannot be read become none, which SameDrawing never takes as equal. The
        // finishing is still recorded.
        drawing.settings = nullptr;
    }
    drawing.border = layer.Border();
    drawing.borderColor = layer.BorderColor();
    drawing.borderWeight = layer.BorderWeight();
    drawing.colorBars = layer.ColorBars();
    drawing.margins = layer.Margins();
    drawing.marginLeft = layer.MarginLeft();
    drawing.marginRight = layer.MarginRight();
    drawing.marginTop = layer.MarginTop();
    drawing.marginBottom = layer.MarginBottom();
    drawing.trimMarks = layer.TrimMarks();
    drawing.trimMarksOffset = layer.TrimMarksOffset();
    drawing.trimMarksWeight = layer.TrimMarksWeight();
    // A missing object adds an empty text so that later texts keep their index. In the comparison
    // it equals an object whose text is empty.
    for (const auto& object : layer.TextObjects()) drawing.texts << (object ? object->Text() : QString());
    return drawing;
}

bool SameDrawing(const LayerDrawing& a, const LayerDrawing& b)
{
    // Both settings are required first, since they are dereferenced next and since two layers
    // whose settings failed would otherwise pass as alike. The doubles are compared exactly, so a
    // tiny change counts as another drawing.
    return a.settings && b.settings && SameSettings(*a.settings, *b.settings) && a.border == b.border &&
           SameColor(a.borderColor, b.borderColor) && a.borderWeight == b.borderWeight && a.colorBars == b.colorBars &&
           a.margins == b.margins && a.marginLeft == b.marginLeft && a.marginRight == b.marginRight &&
           a.marginTop == b.marginTop && a.marginBottom == b.marginBottom && a.trimMarks == b.trimMarks &&
           a.trimMarksOffset == b.trimMarksOffset && a.trimMarksWeight == b.trimMarksWeight && a.texts == b.texts;
}

} // namespace BarcodeVantrel
