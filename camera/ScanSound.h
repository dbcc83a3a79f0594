#pragma once
// The beep the camera page's scanner plays when it reports barcodes: the file
// "Sounds/Beep1.wav" of the resources folder, read on the first call; every
// later call returns the same sound.

#include "platform/Sound.h"

#include <memory>

namespace ScanSound {

std::shared_ptr<Platform::Sound> Beep1();

} // namespace ScanSound
