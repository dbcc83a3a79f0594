/*
 * Adds the resources folder to the programs a root-run test hands to its unprivileged child, or
 * skips the test when no folder can hold the copies.
 */
#include "support/UnprivilegedBuild.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace TestSupport {

QString BuildResourcesFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../resources"));
}

bool RunAsUnprivilegedChildWithTheBuild(const QStringList& programs)
{
    if (::geteuid() == 0 && UnprivilegedFolderBase().isEmpty()) {
        // GTEST_SKIP returns without a value, so it needs a void lambda inside this bool function.
        [] {
            GTEST_SKIP() << "the unprivileged user can enter none of the temporary folder, /tmp and /var/tmp, "
                            "to be given the build's programs";
        }();
        return true;
    }
    return RunAsUnprivilegedChild(QStringList(programs) << BuildResourcesFolder());
}

} // namespace TestSupport
