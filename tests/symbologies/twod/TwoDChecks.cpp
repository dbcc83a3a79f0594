/*
 * Turns what an encoder draws into values a test can compare. Raster pictures and Ghostscript
 * renderings share one decoding path, which pads the picture with white, thickens dark pixels on
 * request and hands the buffer to ZXing. Modules come either from sampled pixels or straight from
 * libqrencode, in both cases as rows of '1' and '0', so the two lists compare directly. Settings
 * are handled as ordered pairs, because keys may repeat.
 */
#include "TwoDChecks.h"

#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/OCRFonts.h"
#include "engine/ZephralFont.h"
#include "platform/Picture.h"
#include "platform/ResourceLocator.h"
#include "support/ApplicationFonts.h"
#include "support/EncoderOracles.h"
#include "support/TestSupport.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QPainter>

#include <qrencode.h>

namespace TwoDChecks {

namespace {

// Human-readable text is drawn in the application's own OCR-B face.
[[maybe_unused]] const ::testing::Environment* const Fonts =
    ::testing::AddGlobalTestEnvironment(new TestSupport::ApplicationFontsEnvironment);

// Every pixel takes the darkest grey within radius pixels across and down.
QImage Dilated(const QImage& picture, int radius)
{
    // The minimum over a square splits into a pass along the rows and a pass down the columns of
    // that result. For radius 2 this reads 5 + 5 pixels for each output pixel instead of 25.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width(), h = grey.height();
    QImage across(w, h, QImage::Format_Grayscale8), out(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* row = across.scanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar v = 255;
            // The window is clipped at the edges: with radius 2, pixel 0 looks at 0 to 2 only.
            for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) v = std::min(v, in[k]);
            row[x] = v;
        }
    }
    for (int y = 0; y < h; ++y) {
        uchar* row = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            uchar v = 255;
            for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k)
                v = std::min(v, across.constScanLine(k)[x]);
            row[x] = v;
        }
    }
    // Read describes its buffer to ZXing as three bytes a pixel, so the grey result has to go back
    // to RGB888.
    return out.convertToFormat(QImage::Format_RGB888);
}

} // namespace

Reading Read(const QImage& picture, int closeDots)
{
    Reading out;
    if (picture.isNull()) return out;
    // A tenth of the longer side, but at least 20 pixels: a 90-pixel picture gets 20, a 600-pixel
    // one 60.
    const int margin = std::max(20, std::max(picture.width(), picture.height()) / 10);
    QImage flat(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB888);
    // A new QImage has undefined pixels; the white also shows through wherever the picture is
    // transparent.
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(margin, margin, picture);
    painter.end();
    // Must come before the view is made, since this replaces the buffer the view points into.
    if (closeDots > 0) flat = Dilated(flat, closeDots);
    // The view borrows the pixels, so flat has to outlive the decoding. QImage pads its rows to
    // four bytes (111 pixels take 336 bytes, not 333), hence the explicit row stride.
    const ZXing::ImageView view(flat.constBits(), flat.width(), flat.height(), ZXing::ImageFormat::RGB,
                                static_cast<int>(flat.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::DataMatrix | ZXing::BarcodeFormat::PDF417 | ZXing::BarcodeFormat::QRCode |
                     ZXing::BarcodeFormat::MaxiCode | ZXing::BarcodeFormat::Aztec);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    out.valid = result.isValid();
    out.text = QString::fromStdString(result.text());
    out.format = QString::fromStdString(ZXing::ToString(result.format()));
    out.ecLevel = QString::fromStdString(result.ecLevel());
    out.symbologyIdentifier = QString::fromStdString(result.symbologyIdentifier());
    return out;
}

Reading ReadPicture(BarcodeBase& encoder, std::int64_t dpi, int closeDots)
{
    // The resolution stays set on the caller's encoder afterwards.
    encoder.SetDPI(dpi);
    const std::shared_ptr<Platform::Picture> picture = encoder.GeneratePicture();
    if (!picture) return {};
    return Read(picture->Image(), closeDots);
}

Reading ReadPostScript(BarcodeBase& encoder, std::int64_t dpi, int closeDots)
{
    return Read(TestSupport::GhostscriptPicture(encoder, static_cast<int>(dpi)), closeDots);
}

QStringList SampleModules(const QImage& picture, int rows, int columns, double modulePixels, double offset)
{
    QStringList out;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int c = 0; c < columns; ++c) {
            // The half module leads to the centre: with 9-pixel modules and no offset, column 2
            // gives 22.5, cut to 22, the middle of pixels 18 to 26.
            const int x = static_cast<int>(offset + (c + 0.5) * modulePixels);
            const int y = static_cast<int>(offset + (r + 0.5) * modulePixels);
            const QColor pixel = picture.pixelColor(x, y);
            // A transparent pixel counts as light whatever its colour channels hold; transparent
            // black would otherwise read as dark.
            const bool dark = pixel.alpha() > 127 && qGray(pixel.rgb()) < 128;
            row.append(dark ? QLatin1Char('1') : QLatin1Char('0'));
        }
        out.append(row);
    }
    return out;
}

std::shared_ptr<BarcodeSettings> SettingsOf(const Pairs& pairs)
{
    auto settings = std::make_shared<BarcodeSettings>();
    for (const auto& [key, value] : pairs) settings->Add(key, value);
    return settings;
}

Pairs OwnSettings(BarcodeBase& encoder)
{
    const std::shared_ptr<BarcodeSettings> all = encoder.SymbSettings();
    // The count of the common entries serves as the index of the first own one, which relies on
    // SymbSettings listing the common entries first.
    const std::int64_t common = encoder.BaseSettings()->Count();
    Pairs own;
    for (std::int64_t i = common; i < all->Count(); ++i) own.append({all->Key(i), all->Value(i)});
    return own;
}

QStringList LinesWith(const QByteArray& postScript, const QByteArray& fragment)
{
    QStringList lines;
    for (const QByteArray& line : postScript.split('\n'))
        if (line.contains(fragment)) lines.append(QString::fromLatin1(line));
    return lines;
}

QStringList QRCodeLibraryModules(const QByteArray& text, int level)
{
    QStringList rows;
    // Version 0 lets the library pick the smallest version that fits, and the last argument keeps
    // upper and lower case apart. The text ends at its first NUL byte.
    QRcode* code = QRcode_encodeString(text.constData(), 0, static_cast<QRecLevel>(level), QR_MODE_8, 1);
    if (!code) return rows;
    for (int r = 0; r < code->width; ++r) {
        QString row;
        // Only the lowest bit of each byte is the module's colour; the others tell what the module
        // is used for.
        for (int c = 0; c < code->width; ++c)
            row.append((code->data[r * code->width + c] & 1) ? QLatin1Char('1') : QLatin1Char('0'));
        rows.append(row);
    }
    QRcode_free(code);
    return rows;
}

} // namespace TwoDChecks
