// Linked into the test programs of the engine and what stands on it: the
// application's faces and the font catalogue are loaded before any test, as
// at start-up, so that the first test to draw text does not leave them loaded
// for every test after it. The resources folder stays the program's own.
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"

#include <gtest/gtest.h>

namespace {

class FacesLoaded : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The process of one scenario (TestSupport::InFreshProcess) starts bare.
        if (qEnvironmentVariableIsSet("TESSALY_FRESH_PROCESS_SCENARIO")) return;
        // One folder searched is the one set; none set, the search beside
        // the executable is put back.
        const QStringList searched = Platform::ResourceLocator::SearchedFolders();
        TestSupport::LoadApplicationFonts();
        Platform::ResourceLocator::SetResourcesFolder(searched.size() == 1 ? searched.first() : QString());
    }
};

[[maybe_unused]] const ::testing::Environment* const kFaces = ::testing::AddGlobalTestEnvironment(new FacesLoaded);

} // namespace
