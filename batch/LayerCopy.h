#pragma once
// Copies of a batch's layer for drawing its document icons on the background
// threads, while the editor's layer moves on to the next entry.

#include <QStringList>
#include <memory>

class ArtisticLayer;
class BarcodeSettings;
class ZephralColor;

namespace BarcodeVantrel {

// A layer of its own that draws as layer does: a new encoder of the same kind
// given the encoder's settings, and copies of the finishing and text objects
// (their fonts and merge fields shared, as a text object's copy has). None
// without a layer or an encoder of a known kind, and when the copy's
// settings, sizes or colours are not the original's.
std::shared_ptr<ArtisticLayer> IndependentCopy(const std::shared_ptr<ArtisticLayer>& layer);

// What a batch entry changes in a layer's drawing: the encoder's settings, the
// finishing and the texts as drawn (merge fields filled in). Two layers of one
// kind that give equal ones draw alike, as a copy draws as its original.
struct LayerDrawing {
    std::shared_ptr<BarcodeSettings> settings;
    bool border = false;
    std::shared_ptr<ZephralColor> borderColor;
    double borderWeight = 0;
    bool colorBars = false;
    bool margins = false;
    double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    bool trimMarks = false;
    double trimMarksOffset = 0, trimMarksWeight = 0;
    QStringList texts;
};
// None's settings are none; failures of the encoder's settings give none too.
LayerDrawing DrawingOf(const ArtisticLayer& layer);
// False when either has no settings.
bool SameDrawing(const LayerDrawing& a, const LayerDrawing& b);

} // namespace BarcodeVantrel
