#include "support/TestSupport.h"

#include <QByteArray>

namespace TestSupport {

QString SourceDir()
{
    const QByteArray dir = qgetenv("TESSALY_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(".") : QString::fromLocal8Bit(dir);
}

} // namespace TestSupport
