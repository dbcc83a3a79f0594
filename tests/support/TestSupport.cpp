#include "support/TestSupport.h"

#include <QByteArray>
#include <QPainter>

namespace TestSupport {

QString SourceDir()
{
    const QByteArray dir = qgetenv("TESSALY_SOURCE_DIR");
    // ctest passes only the first of the test environment's variables, so the
    // build's own source folder is the fallback.
    return dir.isEmpty() ? QStringLiteral(TESSALY_SOURCE_DIR_DEFAULT) : QString::fromLocal8Bit(dir);
}

QImage OnWhite(const QImage& picture, int margin)
{
    QImage out(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(margin, margin, picture);
    return out;
}

} // namespace TestSupport
