#include "support/Oracles.h"

#include <ZXing/ReadBarcode.h>
#include <zint.h>

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

namespace TestSupport {

namespace {

QImage Flatten(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

} // namespace

namespace {

Decoded Read(const QImage& picture, ZXing::DecodeHints hints)
{
    Decoded out;
    if (picture.isNull()) {
        return out;
    }
    const QImage flat = Flatten(picture);
    ZXing::ImageView view(flat.constBits(), flat.width(), flat.height(), ZXing::ImageFormat::RGB,
                          static_cast<int>(flat.bytesPerLine()));
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    out.valid = result.isValid();
    out.text = QString::fromStdString(result.text());
    out.format = QString::fromStdString(ZXing::ToString(result.format()));
    out.symbologyIdentifier = QString::fromStdString(result.symbologyIdentifier());
    return out;
}

} // namespace

Decoded DecodeOneWith(const QImage& picture, const DecodeOptions& options)
{
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryCode39ExtendedMode(options.code39Extended);
    hints.setValidateCode39CheckSum(options.code39CheckDigit);
    hints.setValidateITFCheckSum(options.itfCheckDigit);
    hints.setReturnCodabarStartEnd(options.codabarStartStop);
    return Read(picture, hints);
}

Decoded DecodeOne(const QImage& picture, bool readAddOn, bool tryHarder)
{
    Decoded out;
    if (picture.isNull()) {
        return out;
    }
    const QImage flat = Flatten(picture);
    ZXing::ImageView view(flat.constBits(), flat.width(), flat.height(), ZXing::ImageFormat::RGB,
                          static_cast<int>(flat.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(tryHarder);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    hints.setEanAddOnSymbol(readAddOn ? ZXing::EanAddOnSymbol::Read : ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    out.valid = result.isValid();
    out.text = QString::fromStdString(result.text());
    out.format = QString::fromStdString(ZXing::ToString(result.format()));
    out.symbologyIdentifier = QString::fromStdString(result.symbologyIdentifier());
    return out;
}

Decoded DecodeFile(const QString& pngPath, bool readAddOn)
{
    return DecodeOne(QImage(pngPath), readAddOn);
}

QStringList ZintModules(int symbology, const QByteArray& data, int option1, int option2, int option3,
                        int inputMode, QString* error)
{
    QStringList rows;
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->input_mode = inputMode;
    if (option1 != -1) symbol->option_1 = option1;
    if (option2 != -1) symbol->option_2 = option2;
    if (option3 != -1) symbol->option_3 = option3;
    const int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(data.constData()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) {
        if (error) *error = QString::fromLatin1(symbol->errtxt);
    } else {
        for (int r = 0; r < symbol->rows; ++r) {
            QString row;
            row.reserve(symbol->width);
            for (int c = 0; c < symbol->width; ++c) {
                const int byte = symbol->encoded_data[r][c / 8];
                row.append(((byte >> (c % 8)) & 1) ? QLatin1Char('1') : QLatin1Char('0'));
            }
            rows.append(row);
        }
    }
    ZBarcode_Delete(symbol);
    return rows;
}

std::vector<int> RunLengths(const QString& modules)
{
    std::vector<int> runs;
    QChar current = QLatin1Char('1');
    int length = 0;
    for (const QChar c : modules) {
        if (c == current) {
            ++length;
        } else {
            runs.push_back(length);
            current = c;
            length = 1;
        }
    }
    if (length > 0) runs.push_back(length);
    return runs;
}

QString RenderWithGhostscript(const QString& epsPath, int dpi, QString* log)
{
    const QString out = epsPath + QStringLiteral(".png");
    QProcess gs;
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"), QStringLiteral("-sDEVICE=pngalpha"),
              QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + out, epsPath});
    if (!gs.waitForFinished(60000) || gs.exitCode() != 0 || !QFileInfo(out).isFile()) {
        if (log) *log = QString::fromLocal8Bit(gs.readAllStandardError() + gs.readAllStandardOutput());
        return {};
    }
    if (log) *log = QString::fromLocal8Bit(gs.readAllStandardError());
    return out;
}

} // namespace TestSupport
