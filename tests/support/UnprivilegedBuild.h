#pragma once
// What a check run as the unprivileged user (TestSupport::RunAsUnprivilegedChild)
// needs of the build to start one of its programs: the program, and the
// resources folder it finds beside itself. The build may lie in a folder that
// user cannot enter (a checkout under /root, or in a folder mktemp -d made).

#include <QString>
#include <QStringList>

namespace TestSupport {

// The build's resources folder, named by the build's layout (beside the test
// programs' folder) without looking at it: the unprivileged child may not be
// able to, and would then find none.
QString BuildResourcesFolder();

// As RunAsUnprivilegedChild, the programs named (absolute paths of the
// build's: the application, this test program) and the build's resources
// folder copied, as root, into the child's folder, each under its path, so
// that a program's copy finds the resources' copy beside it as in the build.
// The check names each copy through UnprivilegedCopy. Where the unprivileged
// user can enter no folder to hold them, the test is skipped, saying so, and
// true is answered too.
bool RunAsUnprivilegedChildWithTheBuild(const QStringList& programs = {});

} // namespace TestSupport
