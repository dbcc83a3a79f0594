/*
 * Digits of bar and space widths become a row of 1s and 0s, the row becomes a black and white
 * picture, and ZXing reads a picture back into text and symbology identifier. Each step takes only
 * the result of the one before, with no shared state. The conversion from character codes to text
 * stands apart from that path.
 */
#include "LinearPictures.h"

#include <QPainter>

namespace LinearPictures {

QString ModulesOf(const QString& widths)
{
    QString modules;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // Even positions are bars and odd ones spaces, so "212" gives "11011".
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

#include <ZXing/ReadBarcode.h>

namespace LinearPictures {

Reading ReadWithIdentifier(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    // The view points into flat's pixels without copying them, and needs the stride because QImage
    // pads rows to four bytes: 101 pixels take 304 bytes, not 303.
    const ZXing::ImageView view(flat.constBits(), flat.width(), flat.height(), ZXing::ImageFormat::RGB,
                                static_cast<int>(flat.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setMaxNumberOfSymbols(1);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return {r.isValid(), QString::fromStdString(r.text()), QString::fromStdString(r.symbologyIdentifier())};
}

} // namespace LinearPictures
