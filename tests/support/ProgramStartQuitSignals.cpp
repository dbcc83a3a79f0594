// Linked into the test programs of the application: the pair of sockets the
// quit signals reach the main thread through is made once for the process
// and kept. Made before any test, it is no test's descriptor.
#include "app/QuitSignals.h"

#include <gtest/gtest.h>

namespace {

class QuitSignalsMade : public ::testing::Environment {
public:
    void SetUp() override { const QuitSignals made; }
};

[[maybe_unused]] const ::testing::Environment* const kQuitSignals =
    ::testing::AddGlobalTestEnvironment(new QuitSignalsMade);

} // namespace
