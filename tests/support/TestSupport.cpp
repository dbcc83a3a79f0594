#include "support/TestSupport.h"

#include <QByteArray>

namespace TestSupport {

QString SourceDir()
{
    const QByteArray dir = qgetenv("TESSALY_SOURCE_DIR");
    // ctest passes only the first of the test environment's variables, so the
    // build's own source folder is the fallback.
    return dir.isEmpty() ? QStringLiteral(TESSALY_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(dir);
}

} // namespace TestSupport
