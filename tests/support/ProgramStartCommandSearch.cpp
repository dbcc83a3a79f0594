// Linked into the test programs of the writers: the converters' first lookup
// adds their usual folders to the command search once for the process. Made
// before any test, it is no test's change to the search.
#include "output/PostScriptToPDF.h"

#include <gtest/gtest.h>

namespace {

class ConvertersLookedUp : public ::testing::Environment {
public:
    void SetUp() override
    {
        BarcodeOutput::PostScriptToPDF::ToolPath(BarcodeOutput::PostScriptToPDF::PostScriptTools::Ps2pdf);
    }
};

[[maybe_unused]] const ::testing::Environment* const kConverters =
    ::testing::AddGlobalTestEnvironment(new ConvertersLookedUp);

} // namespace
