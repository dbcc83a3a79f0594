#include "LinearPictures.h"

#include <QPainter>

namespace LinearPictures {

QString ModulesOf(const QString& widths)
{
    QString modules;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        modules += QString(widths[i].digitValue(), i % 2 == 0 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return modules;
}

QImage PictureOf(const QString& modules, int pixelsPerModule, int height)
{
    const int margin = 10 * pixelsPerModule;
    QImage picture(static_cast<int>(modules.size()) * pixelsPerModule + 2 * margin, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    for (qsizetype i = 0; i < modules.size(); ++i) {
        if (modules[i] == QLatin1Char('1')) {
            p.fillRect(margin + static_cast<int>(i) * pixelsPerModule, 0, pixelsPerModule, height, Qt::black);
        }
    }
    return picture;
}

QString TextOf(const std::vector<int>& codes)
{
    QString text;
    for (const int c : codes) text.append(QChar(c));
    return text;
}

} // namespace LinearPictures
