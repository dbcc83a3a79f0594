// Turns the outlines of the two shipped OCR faces into PostScript glyph
// procedures, written as C++ tables for the engine: for each face, one text
// constant per character code 0..256, empty where the face has no glyph.
//
// One entry per character code 0x21..0xFF that the face maps (C1 controls and
// glyphs without outline left out), lines separated by LF:
//   /A41 { x y m
//   x y l
//   x1 y1 x2 y2 x3 y3 v
//   c
//   x y m
//   ...
//   c f } bd
// Coordinates are in 1/1000 em with two decimals. The advance width of each
// face (its glyphs are all one width) is written beside its table, and the
// left and right of each glyph's outline (its control box) in a second table.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Builder {
    double scale = 1.0;
    std::vector<std::string> lines;
    bool open = false;
    double startX = 0, startY = 0, lastX = 0, lastY = 0;

    static std::string Num(double v)
    {
        v = std::round(v * 100.0) / 100.0;
        if (v == 0.0) {
            v = 0.0; // no "-0.00"
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    std::string Pt(double x, double y) const { return Num(x * scale) + " " + Num(y * scale); }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* b = static_cast<Builder*>(user);
    if (b->open) {
        b->lines.push_back("c");
    }
    b->open = true;
    b->startX = b->lastX = to->x;
    b->startY = b->lastY = to->y;
    b->lines.push_back(b->Pt(to->x, to->y) + " m");
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* b = static_cast<Builder*>(user);
    b->lastX = to->x;
    b->lastY = to->y;
    b->lines.push_back(b->Pt(to->x, to->y) + " l");
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* b = static_cast<Builder*>(user);
    b->lastX = to->x;
    b->lastY = to->y;
    b->lines.push_back(b->Pt(c1->x, c1->y) + " " + b->Pt(c2->x, c2->y) + " " + b->Pt(to->x, to->y) + " v");
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    // A quadratic segment is exactly the cubic with control points 2/3 of the
    // way from each end to the quadratic control point.
    auto* b = static_cast<Builder*>(user);
    const double x0 = b->lastX, y0 = b->lastY;
    const double cx = control->x, cy = control->y;
    const double x3 = to->x, y3 = to->y;
    const double x1 = x0 + 2.0 / 3.0 * (cx - x0), y1 = y0 + 2.0 / 3.0 * (cy - y0);
    const double x2 = x3 + 2.0 / 3.0 * (cx - x3), y2 = y3 + 2.0 / 3.0 * (cy - y3);
    b->lastX = x3;
    b->lastY = y3;
    b->lines.push_back(b->Pt(x1, y1) + " " + b->Pt(x2, y2) + " " + b->Pt(x3, y3) + " v");
    return 0;
}

bool IsC1Control(unsigned code)
{
    return code >= 0x7F && code <= 0x9F;
}

struct FaceSource {
    std::map<unsigned, std::string> entries;               // code -> procedure
    std::map<unsigned, std::pair<double, double>> extents; // code -> left and right of the outline
    double advance = 0;
};

bool BuildFace(FT_Library lib, const char* path, char letter, FaceSource& out)
{
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path, 0, &face) != 0) {
        std::fprintf(stderr, "ocr_glyphs: cannot open %s\n", path);
        return false;
    }
    const double scale = 1000.0 / face->units_per_EM;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;

    double advance = -1;
    for (unsigned code = 0x21; code <= 0xFF; ++code) {
        if (IsC1Control(code)) {
            continue;
        }
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
            continue;
        }
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours == 0) {
            continue;
        }
        const double glyphAdvance = slot->metrics.horiAdvance * scale;
        if (advance < 0) {
            advance = glyphAdvance;
        } else if (std::abs(advance - glyphAdvance) > 1e-9) {
            std::fprintf(stderr, "ocr_glyphs: %s is not monospaced (code %02X)\n", path, code);
            FT_Done_Face(face);
            return false;
        }
        Builder b;
        b.scale = scale;
        if (FT_Outline_Decompose(&slot->outline, &funcs, &b) != 0 || b.lines.empty()) {
            continue;
        }
        // The closing segment back to the start is implied by the closepath.
        const std::string& last = b.lines.back();
        if (last == b.Pt(b.startX, b.startY) + " l") {
            b.lines.pop_back();
        }
        char name[8];
        std::snprintf(name, sizeof name, "/%c%02X", letter, code);
        std::ostringstream text;
        text << name << " { " << b.lines.front();
        for (std::size_t i = 1; i < b.lines.size(); ++i) {
            text << "\n" << b.lines[i];
        }
        text << "\nc f } bd";
        out.entries[code] = text.str();
        // The control box holds every point written, the cubics' control points
        // lying between a quadratic's.
        FT_BBox box{};
        FT_Outline_Get_CBox(&slot->outline, &box);
        out.extents[code] = {double(box.xMin) * scale, double(box.xMax) * scale};
    }
    FT_Done_Face(face);
    out.advance = advance;
    return advance > 0;
}

// A QStringLiteral of the text, one source line per line of text.
void WriteLiteral(std::ostream& os, const std::string& text)
{
    os << "        QStringLiteral(\"";
    for (char ch : text) {
        if (ch == '\n') {
            os << "\\n\"\n                       \"";
        } else if (ch == '"' || ch == '\\') {
            os << '\\' << ch;
        } else {
            os << ch;
        }
    }
    os << "\")";
}

void WriteTable(std::ostream& os, const char* name, const FaceSource& face)
{
    os << "const std::array<QString, TableSize>& " << name << "()\n{\n"
       << "    static const std::array<QString, TableSize> glyphs = {\n";
    for (unsigned code = 0; code < 257; ++code) {
        const auto entry = face.entries.find(code);
        if (entry == face.entries.end()) {
            os << "        QString(),\n";
        } else {
            WriteLiteral(os, entry->second);
            os << ",\n";
        }
    }
    os << "    };\n    return glyphs;\n}\n\n";
}

void WriteExtents(std::ostream& os, const char* name, const FaceSource& face)
{
    os << "const std::array<Extent, TableSize>& " << name << "()\n{\n"
       << "    static const std::array<Extent, TableSize> extents = {{\n";
    for (unsigned code = 0; code < 257; ++code) {
        const auto extent = face.extents.find(code);
        if (extent == face.extents.end()) {
            os << "        {},\n";
        } else {
            os << "        {" << extent->second.first << ", " << extent->second.second << "},\n";
        }
    }
    os << "    }};\n    return extents;\n}\n\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: ocr_glyphs <OCR-A font> <OCR-B font> <output.cpp>\n");
        return 2;
    }
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "ocr_glyphs: FreeType did not start\n");
        return 1;
    }
    FaceSource a, b;
    const bool ok = BuildFace(lib, argv[1], 'A', a) && BuildFace(lib, argv[2], 'B', b);
    FT_Done_FreeType(lib);
    if (!ok) {
        return 1;
    }
    std::ostringstream os;
    os.precision(17);
    os << "// Generated by tools/ocrglyphs from the shipped OCR fonts. Do not edit.\n"
       << "#include \"engine/OCRGlyphSources.h\"\n\n"
       << "namespace OCRFonts::Sources {\n\n";
    WriteTable(os, "GlyphsA", a);
    WriteTable(os, "GlyphsB", b);
    WriteExtents(os, "ExtentsA", a);
    WriteExtents(os, "ExtentsB", b);
    os << "const double AdvanceA = " << a.advance << ";\n"
       << "const double AdvanceB = " << b.advance << ";\n\n"
       << "} // namespace OCRFonts::Sources\n";
    std::ofstream file(argv[3], std::ios::binary | std::ios::trunc);
    file << os.str();
    if (!file) {
        std::fprintf(stderr, "ocr_glyphs: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
