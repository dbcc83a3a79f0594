#pragma once
// The three pictures of a check's result: fail (a red disc with a cross),
// warning (an amber triangle with "!") and pass (a green disc with a tick),
// 16 by 16 pixels, drawn once and kept.

#include "platform/Picture.h"

#include <memory>

namespace IndicatorPictures {

std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Fail();
std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Warning();
std::shared_ptr<Platform::Picture> Symbology_SettingsContrast_Indicator_Pass();

} // namespace IndicatorPictures
