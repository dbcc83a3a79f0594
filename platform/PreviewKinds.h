#pragma once
// The preview's view modes, dimension units and checkerboard styles, defined
// once for the preferences and the catalogue. The numbers are the stored values.
// The functions that convert them live beside their users (PreviewModes in the
// settings, Zephral in the catalogue), which name these types through
// using-declarations; this namespace holds no functions, so an unqualified call
// finds only the converters of the caller's own namespace.

#include <cstdint>

namespace PreviewKinds {

enum class ViewModes : std::int64_t { Blank = 0, Checkerboard = 1, Scene = 2 };
enum class Units : std::int64_t { Millimeters = 0, Inches = 1, Pixels = 2 };
enum class CheckerboardStyles : std::int64_t { Auto = 0, Light = 1, Dark = 2, LightMedium = 3, Fun = 4, FunPlus = 5 };

} // namespace PreviewKinds
