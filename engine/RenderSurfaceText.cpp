// Text on the render surface: raster text through the picture's graphics,
// PostScript text from the OCR glyph procedures or in a named font, placed by
// metric kerning when asked.

#include "engine/RenderSurface.h"

#include "engine/Kerning.h"
#include "engine/OCRFonts.h"
#include "engine/PostScriptNumbers.h"
#include "engine/TextMeasurement.h"
#include "engine/ValueCalculations.h"
#include "engine/ZephralFont.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "platform/MessageText.h"
#include "platform/Picture.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// Why the OCR faces could not be registered, each with its family; empty when
// nothing kept them out.
QString FaceProblems()
{
    QStringList problems;
    for (const OCRFonts::Face face : {OCRFonts::Face::A, OCRFonts::Face::B}) {
        if (const QString problem = OCRFonts::Problem(face); !problem.isEmpty()) {
            problems << QStringLiteral("%1: %2").arg(OCRFonts::FamilyName(face), problem);
        }
    }
    return problems.join(QStringLiteral("; "));
}

// Text that no face can draw fails the drawing, naming the text and why the
// OCR faces cannot be used.
[[noreturn]] void NoFaceFor(const QString& text, const QString& problems)
{
    throw Platform::IOException(QStringLiteral("Cannot draw the text %1: no face for it can be used (%2)")
                                    .arg(Platform::QuotedInMessage(text), problems));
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
    // A face asked for that is not there leaves none: the text after it is
    // drawn in the default face, or fails, never in the face set before.
    if (!font) {
        mTextFontCache = nullptr;
        return;
    }
    if (!(size > 0)) return;
    std::shared_ptr<ZephralFont> face = font;
    if (!IsOCR(*face) && face->PostScriptName().isEmpty()) {
        qWarning().noquote() << "Font" << Platform::QuotedInMessage(face->FullName())
                             << "has no usable PostScript name; the default face is used";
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
        g.SetTextAtFontSize(true);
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

void RenderSurface::DrawText(double x, double y, const QString& written, double angle)
{
    if (mType != Raster && mType != PostScriptText) return;
    // Each control character a blank a space wide on both back ends: the
    // painter would expand a tab, a named face draw its missing-glyph box.
    const QString text = PictureFunctions::DrawnText(written);
    if (mType == Raster && !mPict) return;
    if (!mTextFontCache) {
        const auto fallback = ZephralFont::OCRB();
        if (!fallback) {
            // Blanks draw nothing in any face. Where the OCR faces' files
            // cannot be used, other text is never left out unsaid; a process
            // that never registered them draws none, with a warning.
            if (text.trimmed().isEmpty()) return;
            if (const QString problems = FaceProblems(); !problems.isEmpty()) NoFaceFor(text, problems);
            qWarning().noquote() << "No face is installed; the text is left out";
            return;
        }
        qWarning().noquote() << "Text drawn before a font was set; the default face is used";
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
    // Text filled from its outlines is drawn so on a 32-bit picture too: Qt
    // fills an outline on a picture's own pixels otherwise than on a copy of
    // them moved by whole pixels (a level or two at a few edge pixels), and a
    // picture is the same drawn in gray or in colour.
    Platform::Picture& picture = *mPict;
    Platform::Graphics& held = picture.HeldGraphics();
    const bool colour = picture.Holds() == Platform::Picture::Held::Colour;
    if (text.isEmpty() ||
        (!colour && (picture.Holds() != Platform::Picture::Held::Gray || !IsOpaqueGray(held.DrawingColor())))) {
        return false;
    }
    if (!(std::abs(x) < 1e6 && std::abs(y) < 1e6)) return false;
    const QImage& gray = picture.HeldPixels();
    const Platform::Graphics::SizedFont sized = held.TextFont();
    const QFont& font = sized.font;
    const QFontMetricsF metrics(font, &picture.HeldPixels());
    if (colour) {
        // Only text Platform::DrawTextLine fills from its outlines: above 64
        // device pixels.
        const double pixels =
            (font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * gray.logicalDpiY() / 72.0) *
            sized.scale;
        if (!(pixels > 64) || gray.format() != QImage::Format_ARGB32_Premultiplied) return false;
    }
    // One character's box comes from its glyph, without shaping a line.
    QRectF ink = text.size() == 1 ? metrics.boundingRect(text.front()) : metrics.boundingRect(text);
    // Large text is filled from its outlines, and an outline that leaves the
    // copy on the left or at the top would be filled otherwise than on the
    // picture: the copy holds all of it.
    if (metrics.height() >= 48) {
        ink |= Platform::TextOutline(QPointF(0, 0), font, text, &picture.HeldPixels()).boundingRect();
    }
    const double scale = sized.scale;
    ink = QRectF(ink.left() * scale, ink.top() * scale, ink.width() * scale, ink.height() * scale);
    // Room around the box for what the glyphs' ink and anti-aliasing add to it.
    const double margin = std::ceil(metrics.height() * scale / 4) + 2;
    const QRect area =
        QRectF(x + ink.left() - margin, y + ink.top() - margin, ink.width() + 2 * margin, ink.height() + 2 * margin)
            .toAlignedRect()
            .intersected(gray.rect());
    if (area.isEmpty()) return false;
    // One copy serves every text of the surface, its top-left part in use.
    QImage& patch = mTextPatch;
    if (patch.width() < area.width() || patch.height() < area.height()) {
        patch = QImage(std::max(area.width(), patch.width()), std::max(area.height(), patch.height()),
                       QImage::Format_ARGB32_Premultiplied);
        if (patch.isNull()) return false;
        patch.setDotsPerMeterX(gray.dotsPerMeterX());
        patch.setDotsPerMeterY(gray.dotsPerMeterY());
    }
    const int width = area.width(), height = area.height();
    const int depth = colour ? int(sizeof(QRgb)) : 1;
    const uchar* const grayBits = gray.constBits() + gray.bytesPerLine() * area.top() + area.left() * depth;
    const qsizetype grayStride = gray.bytesPerLine();
    const auto grayLine = [&](int row) { return grayBits + grayStride * row; };
    QRgb* const patchBits = reinterpret_cast<QRgb*>(patch.bits());
    const qsizetype patchStride = patch.bytesPerLine() / qsizetype(sizeof(QRgb));
    const auto patchLine = [&](int row) { return patchBits + patchStride * row; };
    const auto grayColour = [](uchar level) { return 0xFF000000u | (QRgb(level) * 0x010101u); };
    // A pixel of the picture as the copy holds it.
    const auto held32 = [&](int row, int column) {
        return colour ? reinterpret_cast<const QRgb*>(grayLine(row))[column] : grayColour(grayLine(row)[column]);
    };
    for (int row = 0; row < height; ++row) {
        QRgb* to = patchLine(row);
        for (int column = 0; column < width; ++column) to[column] = held32(row, column);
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
        g.SetTextAtFontSize(held.TextAtFontSize());
        // Moved by the painter, not by the text's place: glyph outlines land
        // on the same device coordinates, less whole pixels.
        g.SetOrigin(area.left(), area.top());
        g.DrawText(text, x, y);
    }
    // Every pixel must come back opaque gray, and no ink may reach an edge of
    // the copy that lies inside the picture.
    bool gray8 = true;
    for (int row = 0; row < height && !colour; ++row) {
        const QRgb* is = patchLine(row);
        for (int column = 0; column < width; ++column) gray8 &= is[column] == grayColour(uchar(is[column]));
    }
    if (!gray8) return false;
    const auto same = [&](int row, int column) { return patchLine(row)[column] == held32(row, column); };
    for (int column = 0; column < width; ++column) {
        if ((area.top() > 0 && !same(0, column)) || (area.bottom() < gray.height() - 1 && !same(height - 1, column))) {
            return false;
        }
    }
    for (int row = 0; row < height; ++row) {
        if ((area.left() > 0 && !same(row, 0)) || (area.right() < gray.width() - 1 && !same(row, width - 1))) {
            return false;
        }
    }
    uchar* const bits = picture.HeldPixels().bits() + grayStride * area.top() + area.left() * depth;
    for (int row = 0; row < height; ++row) {
        const QRgb* from = patchLine(row);
        uchar* to = bits + grayStride * row;
        if (colour)
            std::memcpy(to, from, std::size_t(width) * sizeof(QRgb));
        else
            for (int column = 0; column < width; ++column) to[column] = uchar(from[column]);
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
    // The move from one glyph to the next, the same for every glyph.
    const QByteArray step = ' ' + FS(advance, 4) + ' ' + FS(0, 4) + " t";
    line.reserve(line.size() + codes.size() * (step.size() + 5) + 80);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (i > 0) line += step;
        const std::int64_t code = codes[i];
        if (code >= 0 && code <= 256 && !OCRFonts::Glyph(face, code).isEmpty()) {
            RecordGlyph(record, code);
            line += ' ';
            line += letter;
            // Its two last hexadecimal digits, as ZeroPadLeft keeps them.
            const QByteArray hex = QByteArray::number(code, 16).toUpper();
            line += hex.size() < 2 ? '0' + hex : hex.right(2);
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
