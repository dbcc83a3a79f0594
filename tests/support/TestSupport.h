#pragma once
// Shared helpers for the test programs.

#include <QString>

namespace TestSupport {

// Root of the source tree (for fixtures and resources).
QString SourceDir();

} // namespace TestSupport
