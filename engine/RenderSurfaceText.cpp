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
        Platform::Graphics& g = mPict->Graphics();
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
        Platform::Graphics& g = mPict->Graphics();
        if (angle == 0) {
            g.DrawText(text, std::round(PixelX(x)), std::round(PixelY(y)));
            return;
        }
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
