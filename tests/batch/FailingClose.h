#pragma once
// Closes that fail as a network file system's or a full quota's do: the
// descriptor is closed and the close answers an error. This program's close
// stands in front of the system's; while a FailingCloses lives, every close
// of a descriptor open on a file in its folder fails with its error.

#include <QString>

namespace BatchTests {

class FailingCloses {
public:
    FailingCloses(const QString& folder, int error);
    ~FailingCloses();
    FailingCloses(const FailingCloses&) = delete;
    FailingCloses& operator=(const FailingCloses&) = delete;
    // How many closes failed.
    int Failed() const;
};

} // namespace BatchTests
