#pragma once
// Copies of a batch's layer for drawing its document icons on the background
// threads, while the editor's layer moves on to the next entry.

#include <memory>

class ArtisticLayer;

namespace BarcodeVantrel {

// A layer of its own that draws as layer does: a new encoder of the same kind
// given the encoder's settings, and copies of the finishing and text objects
// (their fonts and merge fields shared, as a text object's copy has). None
// without a layer or an encoder of a known kind, and when the copy's
// settings, sizes or colours are not the original's.
std::shared_ptr<ArtisticLayer> IndependentCopy(const std::shared_ptr<ArtisticLayer>& layer);

} // namespace BarcodeVantrel
