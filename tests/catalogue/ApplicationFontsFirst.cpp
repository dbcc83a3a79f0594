// The catalogue's samples and refusals are drawn in the application's own OCR
// faces, loaded before any test as at start-up: a test that read the font
// catalogue before them would leave it without them for every test after it.
#include "support/ApplicationFonts.h"

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const ::testing::Environment* const Fonts =
    ::testing::AddGlobalTestEnvironment(new TestSupport::ApplicationFontsEnvironment);

} // namespace
