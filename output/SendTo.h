#pragma once
// Send To: the layer written to a temporary file of a kind the target takes,
// then opened in the target, or else in the file's default application.

#include "output/LocalApplication.h"

#include <memory>

class ArtisticLayer;

namespace BarcodeOutput {

// Acrobat: PDF when a converter is installed, else EPS. Figma, Sketch and
// Preview: PDF, else PNG at 300 DPI. Distiller: EPS on the Desktop.
// InDesign: EPS in the "Temporary" working folder, only when it is
// installed. Every other target: EPS. True when the file was opened; false
// after a message, including when no application at all took the file.
// Platform::NilObjectException without an application.
bool SendTo(const std::shared_ptr<ArtisticLayer>& layer, const std::shared_ptr<LocalApplication>& application);

} // namespace BarcodeOutput
