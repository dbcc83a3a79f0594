// Text on the render surface: raster text through the picture's graphics,
// PostScript text from the OCR glyph procedures or in a named font, placed by
// metric kerning when asked.

#include "engine/RenderSurface.h"

#include "engine/Kerning.h"
#include "engine/OCRFonts.h"
#include "engine/PostScriptNumbers.h"
#include "engine/StringParsing.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace {

constexpr double kOCRScalePerPoint = 0.0003527777777777777;
constexpr double kDefaultTextSize = 12;

QByteArray FS(double value, std::int64_t decimals)
{
    return PostScriptNumbers::Text(value, decimals);
}

bool IsOCR(const ZephralFont& font)
{
    return font.IsOCRA() || font.IsOCRB();
}

} // namespace

QByteArray RenderSurface::EscapeString(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\' || code == u'(' || code == u')') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code <= 0x7E) {
            out += static_cast<char>(code);
        } else {
            // Latin-1 bytes as octal escapes; anything Latin-1 cannot hold shows as "?".
            const int byte = code <= 0xFF ? code : '?';
            if (byte == '?') {
                out += '?';
            } else {
                out += '\\';
                out += QByteArray::number(byte, 8).rightJustified(3, '0');
            }
        }
    }
    return out;
}

QByteArray RenderSurface::StringLiteral(const QString& text)
{
    return '(' + EscapeString(text) + ')';
}

void RenderSurface::SetFont(const std::shared_ptr<ZephralFont>& font, double size, bool metricKerning)
{
    if (!font || !(size > 0)) return;
    std::shared_ptr<ZephralFont> face = font;
    if (!IsOCR(*face) && face->PostScriptName().isEmpty()) {
        qWarning().noquote() << "Font" << face->FullName() << "has no usable PostScript name; the default face is used";
        if (const auto fallback = ZephralFont::OCRB()) face = fallback;
    }
    mTextFontCache = face;
    mTextSizeCache = size;
    mTextMetricKerning = metricKerning;
    if (mType == Raster && mPict) {
        Platform::Graphics& g = mPict->HeldGraphics();
        g.SetFontName(face->FontName());
        g.SetFontUnit(Platform::Graphics::FontUnits::Pixel);
        g.SetFontSize(static_cast<float>(size * mPict->VerticalResolution() / 72.0));
        g.SetBold(face->Bold());
        g.SetItalic(face->Italic());
    } else if (mType == PostScriptText && !IsOCR(*face) && !face->PostScriptName().isEmpty()) {
        // Strings are written in Latin-1 (EscapeString): the face is used
        // re-encoded to it, under a name of its own.
        const QByteArray name = face->PostScriptName().toLatin1();
        AppendLine('/' + name + "-Latin1 /" + name + " findfont rl " + FS(size / PointsPerMillimeter, 7) +
                   " scalefont setfont");
        mUsesNamedFonts = true;
    }
}

void RenderSurface::DrawText(double x, double y, const QString& text, double angle)
{
    if (mType != Raster && mType != PostScriptText) return;
    if (mType == Raster && !mPict) return;
    if (!mTextFontCache) {
        const auto fallback = ZephralFont::OCRB();
        qWarning().noquote() << "Text drawn before a font was set; the default face is used";
        if (!fallback) return;
        SetFont(fallback, kDefaultTextSize, mTextMetricKerning);
    }
    if (mType == Raster) {
        if (angle == 0) {
            const double left = std::round(PixelX(x)), baseline = std::round(PixelY(y));
            if (!DrawGrayText(text, left, baseline)) mPict->Graphics().DrawText(text, left, baseline);
            return;
        }
        Platform::Graphics& g = mPict->Graphics();
        const double width = PictureFunctions::StringWidthAsMeasurement(text, mTextFontCache, mTextSizeCache, 600);
        const double theta = M_PI * angle / 180.0;
        const double anchorX = (x + std::cos(theta) * width / 2) * mPictPixelsPerMillimeter;
        const double anchorY = mPictFloatingHeight - (y + std::sin(theta) * width / 2) * mPictPixelsPerMillimeter;
        g.DrawTextShape(text, anchorX, anchorY, -theta);
        return;
    }
    if (mTextSizeCache > 0 && IsOCR(*mTextFontCache)) {
        DrawOCRText(x, y, text, angle);
    } else {
        DrawFontText(x, y, text, angle);
    }
}

bool RenderSurface::DrawGrayText(const QString& text, double x, double y)
{
    // Qt blends the coverage of cached glyphs into 8-bit gray otherwise than
    // into 32 bits (by one level here and there), so the text is drawn on a
    // 32-bit copy of what it covers. Glyphs land on the same pixels there: the
    // baseline starts on a whole pixel, moved by whole pixels.
    Platform::Picture& picture = *mPict;
    Platform::Graphics& held = picture.HeldGraphics();
    if (picture.Holds() != Platform::Picture::Held::Gray || !IsOpaqueGray(held.DrawingColor()) || text.isEmpty()) {
        return false;
    }
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6)) return false;
    const QImage& gray = picture.HeldPixels();
    const QFontMetricsF metrics(held.Font(), &picture.HeldPixels());
    const QRectF ink = metrics.boundingRect(text);
    const double margin = std::ceil(metrics.height() / 4) + 2;
    const QRect area =
        QRectF(x + ink.left() - margin, y + ink.top() - margin, ink.width() + 2 * margin, ink.height() + 2 * margin)
            .toAlignedRect()
            .intersected(gray.rect());
    if (area.isEmpty()) return false;
    QImage patch(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (patch.isNull()) return false;
    patch.setDotsPerMeterX(gray.dotsPerMeterX());
    patch.setDotsPerMeterY(gray.dotsPerMeterY());
    for (int row = 0; row < area.height(); ++row) {
        const uchar* from = gray.constScanLine(area.top() + row) + area.left();
        auto* to = reinterpret_cast<QRgb*>(patch.scanLine(row));
        for (int column = 0; column < area.width(); ++column)
            to[column] = 0xFF000000u | (QRgb(from[column]) * 0x010101u);
    }
    {
        Platform::Graphics g(&patch);
        g.SetDrawingColor(held.DrawingColor());
        g.SetPenSize(held.PenSize());
        g.SetFontName(held.FontName());
        g.SetFontUnit(held.FontUnit());
        g.SetFontSize(held.FontSize());
        g.SetBold(held.Bold());
        g.SetItalic(held.Italic());
        g.SetUnderline(held.Underline());
        g.DrawText(text, x - area.left(), y - area.top());
    }
    // Every pixel must come back gray and opaque, and no ink may reach an edge
    // of the copy that lies inside the picture.
    const auto unchanged = [&](int row, int column) {
        const QRgb p = reinterpret_cast<const QRgb*>(patch.constScanLine(row))[column];
        return p == (0xFF000000u | (QRgb(gray.constScanLine(area.top() + row)[area.left() + column]) * 0x010101u));
    };
    const int last = area.height() - 1, right = area.width() - 1;
    for (int column = 0; column < area.width(); ++column) {
        if (area.top() > 0 && !unchanged(0, column)) return false;
        if (area.bottom() < gray.height() - 1 && !unchanged(last, column)) return false;
    }
    for (int row = 0; row < area.height(); ++row) {
        if (area.left() > 0 && !unchanged(row, 0)) return false;
        if (area.right() < gray.width() - 1 && !unchanged(row, right)) return false;
    }
    for (int row = 0; row < area.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(patch.constScanLine(row));
        for (int column = 0; column < area.width(); ++column) {
            const QRgb p = line[column];
            if (qAlpha(p) != 255 || qRed(p) != qBlue(p) || qGreen(p) != qBlue(p)) return false;
        }
    }
    for (int row = 0; row < area.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(patch.constScanLine(row));
        uchar* to = picture.HeldPixels().scanLine(area.top() + row) + area.left();
        for (int column = 0; column < area.width(); ++column) to[column] = uchar(qBlue(line[column]));
    }
    return true;
}

void RenderSurface::DrawOCRText(double x, double y, const QString& text, double angle)
{
    const bool faceA = mTextFontCache->IsOCRA();
    const OCRFonts::Face face = faceA ? OCRFonts::Face::A : OCRFonts::Face::B;
    const double advance = OCRFonts::Advance(face);
    std::vector<std::int64_t>& record = faceA ? mGlyphsA : mGlyphsB;
    const char letter = faceA ? 'A' : 'B';
    const double s = mTextSizeCache * kOCRScalePerPoint;

    QByteArray line = FS(x, 8) + ' ' + FS(y, 8) + " t " + FS(s, 8) + ' ' + FS(s, 8) + " sc";
    if (angle != 0) line += ' ' + FS(angle, 5) + " r";
    const QList<uint> codes = text.toUcs4();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0) line += ' ' + FS(advance, 4) + ' ' + FS(0, 4) + " t";
        const std::int64_t code = codes[i];
        if (code >= 0 && code <= 256 && !OCRFonts::Glyph(face, code).isEmpty()) {
            RecordGlyph(record, code);
            line += ' ';
            line += letter;
            line += StringParsing::ZeroPadLeft(QString::number(code, 16).toUpper(), 2).toLatin1();
        }
    }
    const auto n = static_cast<double>(codes.size());
    if (codes.size() > 1) line += ' ' + FS((1 - n) * advance, 4) + ' ' + FS(0, 4) + " t";
    if (angle != 0) line += ' ' + FS(-angle, 5) + " r";
    line += ' ' + FS(1 / s, 8) + ' ' + FS(1 / s, 8) + " sc " + FS(-x, 8) + ' ' + FS(-y, 8) + " t";
    AppendLine(line);
}

void RenderSurface::DrawFontText(double x, double y, const QString& text, double angle)
{
    QByteArray line = "gsave " + FS(x, 4) + ' ' + FS(y, 4) + " t";
    if (angle != 0) line += ' ' + FS(angle, 5) + " r";
    if (mTextMetricKerning) {
        try {
            if (!mTextFontCache) throw Platform::NilObjectException(QStringLiteral("No font set."));
            auto font =
                std::make_shared<Kerning::KerningFont>(mTextFontCache->FontName(), static_cast<float>(mTextSizeCache),
                                                       mTextFontCache->Bold(), mTextFontCache->Italic(), false);
            const Kerning::KerningString runs = Kerning::KerningString::MetricKerning(font, text);
            double offset = 0;
            for (const Kerning::KerningSubString& run : runs) {
                offset += run.Kerning() / PointsPerMillimeter;
                line += ' ' + FS(offset, 4) + " 0.0000 m " + StringLiteral(run.Text()) + " s";
                offset += run.Width() / PointsPerMillimeter;
            }
        } catch (const Platform::RuntimeException& e) {
            qWarning().noquote() << "Text could not be measured for kerning:" << e.Message();
        }
    } else {
        line += " 0.0000 0.0000 m " + StringLiteral(text) + " s";
    }
    line += " grestore";
    AppendLine(line);
}
