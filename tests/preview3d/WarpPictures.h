#pragma once
// Pictures for the warp tests: an EAN-13 symbol drawn from libzint's module
// row, with its quiet zones, on white.

#include "support/Oracles.h"

#include <QImage>
#include <QPainter>
#include <zint.h>

namespace WarpPictures {

inline QImage Ean13(const QByteArray& digits, int moduleWidth = 4, int height = 240)
{
    const QStringList rows = TestSupport::ZintModules(BARCODE_EANX, digits);
    const QString row = rows.isEmpty() ? QString() : rows.first();
    const int quiet = 12;
    QImage image((int(row.size()) + 2 * quiet) * moduleWidth, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int i = 0; i < row.size(); ++i) {
        if (row[i] == QLatin1Char('1')) {
            p.fillRect((quiet + i) * moduleWidth, 10, moduleWidth, height - 20, Qt::black);
        }
    }
    return image;
}

} // namespace WarpPictures
