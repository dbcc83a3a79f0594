/*
 * Holds one zint symbol and turns a text into plain lists of shapes. The setters write straight
 * into the symbol's fields; Encode then drops the earlier results, has zint encode the bytes and
 * fills mVector, from ModulesByRuns where that can serve and otherwise from zint's own vector
 * output. Both ways end in CopyVector, so what callers read does not depend on zint's memory. The
 * raster image is made later, when a size is first asked for. Every call to zint goes through the
 * one function table that Zint() fills on first use, and the constructor raises when that table
 * cannot be had.
 */
#include "symbologies/twod/ZintGenerator.h"

#include "platform/Errors.h"
#include "platform/SharedLibrary.h"
#include "symbologies/common/SymbolEncodings.h"

#include <zint.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// libzint's functions, from its library opened when the first symbol of its
// kind is made: the symbologies drawn without it do not load it.
struct Functions {
    decltype(&ZBarcode_Create) Create = nullptr;
    decltype(&ZBarcode_Delete) Delete = nullptr;
    decltype(&ZBarcode_Clear) Clear = nullptr;
    decltype(&ZBarcode_ValidID) ValidID = nullptr;
    decltype(&ZBarcode_Encode) Encode = nullptr;
    decltype(&ZBarcode_Buffer) Buffer = nullptr;
    decltype(&ZBarcode_Buffer_Vector) BufferVector = nullptr;
    decltype(&ZBarcode_Cap) Cap = nullptr;
    QString Problem; // why the library is not usable; empty when it is
};

// The library's functions; raises IOException with the loader's reason when
// it cannot be used.
const Functions& Zint()
{
    // Filled once, on the first call; C++ makes other threads wait for it. A failure is kept too:
    // later calls raise the same reason again without another try at loading.
    static const Functions functions = [] {
        // Static, so that the library object outlives this lambda: the pointers put in f lead into
        // the library's code.
        static Platform::SharedLibrary library(TESSALY_ZINT_LIBRARY);
        Functions f;
        if (!library.Resolve("ZBarcode_Create", f.Create, "ZBarcode_Delete", f.Delete, "ZBarcode_Clear", f.Clear,
                             "ZBarcode_ValidID", f.ValidID, "ZBarcode_Encode", f.Encode, "ZBarcode_Buffer", f.Buffer,
                             "ZBarcode_Buffer_Vector", f.BufferVector, "ZBarcode_Cap", f.Cap)) {
            f.Problem = library.Problem();
        }
        return f;
    }();
    if (!functions.Problem.isEmpty()) {
        throw Platform::IOException(QStringLiteral("The zint library cannot be used (%1).").arg(functions.Problem));
    }
    return functions;
}

// zint's vector output copied into plain lists.
void CopyVector(const zint_vector& source, ZintVector& vector)
{
    vector.Width = source.width;
    vector.Height = source.height;
    // zint's lists are linked, and copying from the head keeps their order. ModulesByRuns counts
    // on it when it takes the first rectangle for the module and the rest for borders.
    for (const zint_vector_rect* r = source.rectangles; r; r = r->next)
        vector.Rectangles.push_back({r->x, r->y, r->width, r->height, r->colour});
    for (const zint_vector_hexagon* h = source.hexagons; h; h = h->next)
        vector.Hexagons.push_back({h->x, h->y, h->diameter, h->rotation});
    for (const zint_vector_string* s = source.strings; s; s = s->next) {
        ZintVectorString string;
        string.X = s->x;
        string.Y = s->y;
        string.FontSize = s->fsize;
        string.Width = s->width;
        string.HAlign = s->halign;
        string.Rotation = s->rotation;
        // A string without text keeps its place in the list, with an empty Text.
        if (s->text) string.Text = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
        vector.Strings.push_back(string);
    }
    for (const zint_vector_circle* c = source.circles; c; c = c->next)
        vector.Circles.push_back({c->x, c->y, c->diameter, c->width, c->colour});
}

// zint's joining of rectangles stacked one on the other, in its order: each
// rectangle in turn takes, again and again, the first later one of its x,
// width and colour that starts where it now ends. zint walks the rest of the
// list for each; the starts are looked up here.
void JoinStacked(std::vector<ZintVectorRect>& rects)
{
    // What a later rectangle must have to be joined: left edge, width, top edge and colour. The
    // floats are held as their bits, so values a rounding step apart do not match.
    struct Start {
        std::uint32_t x, width, y;
        std::int64_t colour;
        bool operator==(const Start&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Start& s) const
        {
            // Different keys may share a hash; operator== compares every field, so that costs time
            // and never joins wrong rectangles.
            return std::hash<std::uint64_t>()((std::uint64_t(s.x) << 32 | s.y) ^ (std::uint64_t(s.width) << 16) ^
                                              std::uint64_t(s.colour));
        }
    };
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    std::unordered_map<Start, std::vector<std::size_t>, Hash> starts;
    starts.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const ZintVectorRect& r = rects[i];
        // Indices go in rising, so the first fit found in a list is also the earliest rectangle in
        // drawing order.
        starts[{bits(r.X), bits(r.Width), bits(r.Y), r.ColorNumber}].push_back(i);
    }
    std::vector<bool> taken(rects.size(), false);
    std::vector<ZintVectorRect> joined;
    joined.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (taken[i]) continue;
        ZintVectorRect rect = rects[i];
        // The search goes forward from the rectangle last taken. With equal x, width and colour,
        // rectangles at y 0, 2 and 4 with heights 2, 2 and 3 become one: the first ends at 2 and
        // takes the second, now ends at 4 and takes the third, and has height 7.
        std::size_t last = i;
        for (;;) {
            // Taken from the height gathered so far, not from the last rectangle's own end, so the
            // sum that is looked up carries the rounding of the joined height.
            const float bottom = rect.Y + rect.Height;
            const auto found = starts.find({bits(rect.X), bits(rect.Width), bits(bottom), rect.ColorNumber});
            if (found == starts.end()) break;
            // An index must lie beyond last, so last rises at each step and the loop ends even for
            // rectangles of height 0, which start where they end.
            const auto next = std::find_if(found->second.begin(), found->second.end(),
                                           [&](std::size_t j) { return j > last && !taken[j]; });
            if (next == found->second.end()) break;
            rect.Height += rects[*next].Height;
            taken[*next] = true;
            last = *next;
        }
        joined.push_back(rect);
    }
    rects = std::move(joined);
}

// A Data Matrix's or PDF417's vector output as zint makes it, without
// zint's joining of stacked rectangles, which compares each with every later
// one: a symbol made by zint, given this one's options, size and row heights
// and its first module alone, is drawn by zint (the size, the borders, the
// place of the modules and the height of rows zint sizes itself), then each
// row's runs of dark modules are laid where zint lays them and joined as it
// joins them. Null, for zint to draw the symbol, where another symbology or
// dots make other shapes, or rows are partly sized by zint; result is what
// zint returned for the copy.
std::unique_ptr<ZintVector> ModulesByRuns(const zint_symbol& symbol, int& result)
{
    const bool laidOut = symbol.symbology == BARCODE_DATAMATRIX || symbol.symbology == BARCODE_PDF417 ||
                         symbol.symbology == BARCODE_PDF417COMP;
    // The limits also bound the reads below: rows stay under index 200, and the last column, 1151,
    // lies in byte 143 of its row. Scale must be exactly 0.5, because the runs are laid with one
    // unit to a module.
    if (!laidOut || (symbol.output_options & BARCODE_DOTTY_MODE) || symbol.scale != 0.5f || symbol.rows <= 0 ||
        symbol.rows > 200 || symbol.width <= 0 || symbol.width > 144 * 8) {
        return nullptr;
    }
    // Rows of their own heights, or all of the height zint gives rows without one.
    const bool zintHeights = !(symbol.row_height[0] > 0);
    for (int r = 0; r < symbol.rows; ++r) {
        const float height = symbol.row_height[r];
        // Mixed rows are refused: heights 3, 0, 3 fail at the second row, and 0, 0, 3 at the
        // third. Writing the test as not greater than 0 refuses NaN as well.
        if (zintHeights ? height != 0.0f : !(height > 0)) return nullptr;
    }
    // The deleter frees the probe on every way out, the early null returns included.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> probe(Zint().Create(),
                                                                     [](zint_symbol* p) { Zint().Delete(p); });
    if (!probe) return nullptr;
    // The fields zint draws by, each copied by name: the probe keeps the
    // memory zint made it with and shares none with the symbol.
    zint_symbol& copy = *probe;
    copy.symbology = symbol.symbology;
    copy.height = symbol.height;
    copy.scale = symbol.scale;
    copy.whitespace_width = symbol.whitespace_width;
    copy.whitespace_height = symbol.whitespace_height;
    copy.border_width = symbol.border_width;
    copy.output_options = symbol.output_options;
    std::memcpy(copy.fgcolour, symbol.fgcolour, sizeof(copy.fgcolour));
    std::memcpy(copy.bgcolour, symbol.bgcolour, sizeof(copy.bgcolour));
    copy.option_1 = symbol.option_1;
    copy.option_2 = symbol.option_2;
    copy.option_3 = symbol.option_3;
    copy.show_hrt = symbol.show_hrt;
    copy.fontsize = symbol.fontsize;
    copy.input_mode = symbol.input_mode;
    copy.eci = symbol.eci;
    copy.dot_size = symbol.dot_size;
    copy.guard_descent = symbol.guard_descent;
    copy.warn_level = symbol.warn_level;
    copy.debug = symbol.debug;
    std::memcpy(copy.text, symbol.text, sizeof(copy.text));
    copy.rows = symbol.rows;
    copy.width = symbol.width;
    std::memcpy(copy.row_height, symbol.row_height, sizeof(copy.row_height));
    // One dark module in an otherwise light grid makes zint show where row 0, column 0 lands and
    // how high a row is. All the bytes are cleared first so that no other module is drawn.
    std::memset(copy.encoded_data, 0, sizeof(copy.encoded_data));
    copy.encoded_data[0][0] = 1;
    // result is written even when null is returned below; Encode then replaces it with the result
    // of zint's own drawing.
    result = Zint().BufferVector(probe.get(), 0);
    if (result >= ZINT_ERROR || !probe->vector || !probe->vector->rectangles) return nullptr;
    const zint_vector_rect* first = probe->vector->rectangles;
    // Makes sure that the first rectangle is the lone module, one unit wide and as high as its
    // row, and not some other shape. Its place and height are the base for all the runs below.
    if (first->width != 1.0f || !(first->height > 0) || (!zintHeights && first->height != symbol.row_height[0]))
        return nullptr;

    auto vector = std::make_unique<ZintVector>();
    CopyVector(*probe->vector, *vector);
    std::vector<ZintVectorRect> rects;
    // A row of n modules has at most n / 2 dark runs, rounded up, so the list seldom has to grow.
    rects.reserve(std::size_t(symbol.rows) * std::size_t(symbol.width) / 2 + vector->Rectangles.size());
    // The lowest bit of a byte is its leftmost module: column 11 is bit 3 of byte 1.
    const auto set = [&](int row, int column) { return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1; };
    // Each row starts at the sum of the heights above it. JoinStacked joins on exact equality, so
    // a row's top has to come out the same as the end of the run above.
    float y = first->y;
    for (int r = 0; r < symbol.rows; ++r) {
        const float height = zintHeights ? first->height : symbol.row_height[r];
        for (int i = 0; i < symbol.width;) {
            int run = 1;
            const int dark = set(r, i);
            while (i + run < symbol.width && set(r, i + run) == dark) ++run;
            // With first->x at 1, a row dark, dark, light, dark gives a rectangle at x 1 of width
            // 2 and one at x 4 of width 1.
            if (dark) rects.push_back({float(i) + first->x, y, float(run), height, first->colour});
            i += run;
        }
        y += height;
    }
    // The borders and the rest zint drew after the module.
    rects.insert(rects.end(), vector->Rectangles.begin() + 1, vector->Rectangles.end());
    // Runs after the borders are appended, so a run of modules can also take in a border rectangle
    // that continues it. The vector's width and height stay those of the probe, which has the same
    // size and borders.
    JoinStacked(rects);
    vector->Rectangles = std::move(rects);
    return vector;
}

} // namespace

// Brings a value beyond int to the nearer end, where a plain cast would cut off the upper bits:
// 3000000000 becomes 2147483647.
int ZintGenerator::ClampToInt(std::int64_t value)
{
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Raises IOException from Zint() when the library cannot be used, and bad_alloc when zint returns
// no symbol, so mSymbol is never null in a finished object.
ZintGenerator::ZintGenerator() : mSymbol(Zint().Create())
{
    if (!mSymbol) throw std::bad_alloc();
}

// Zint() does not raise here: the constructor has already got the table from it.
ZintGenerator::~ZintGenerator()
{
    Zint().Delete(mSymbol);
}

bool ZintGenerator::ValidSymbologyID(std::int64_t id)
{
    // The range is checked before the cast, which would otherwise turn 4294967316 into 20 and give
    // the answer for another symbology.
    if (id < 1 || id > INT_MAX) return false;
    try {
        return Zint().ValidID(static_cast<int>(id)) != 0;
    } catch (const Platform::IOException&) {
        return false; // no symbology without the library (the reason is in the log)
    }
}

bool ZintGenerator::DrawsDots(std::int64_t symbology)
{
    // Besides refusing unknown numbers, this gives false when the library cannot be used, so the
    // Zint() call after it does not raise.
    if (!ValidSymbologyID(symbology)) return false;
    return Zint().Cap(static_cast<int>(symbology), ZINT_CAP_DOTTY) != 0;
}

// Works from zint's constants alone, so it answers without loading the library.
double ZintGenerator::QuietZoneModules(std::int64_t symbology)
{
    switch (symbology) {
    case BARCODE_DATAMATRIX:
    case BARCODE_HIBC_DM:
    case BARCODE_MICROPDF417:
    case BARCODE_HIBC_MICPDF: return 1;
    case BARCODE_PDF417:
    case BARCODE_PDF417COMP:
    case BARCODE_HIBC_PDF:
    case BARCODE_MICROQR: return 2;
    case BARCODE_QRCODE:
    case BARCODE_HIBC_QR: return 4;
    default: return 0;
    }
}

std::int64_t ZintGenerator::Symbology() const
{
    return mSymbol->symbology;
}
// The number is not checked against zint's list here; ValidSymbologyID does that. As with the
// other setters, a change leaves a vector already made as it is and counts from the next Encode,
// while a bitmap not yet made is drawn from the fields as they stand when it is asked for.
void ZintGenerator::SetSymbology(std::int64_t value)
{
    mSymbol->symbology = ClampToInt(value);
}
std::int64_t ZintGenerator::Option1() const
{
    return mSymbol->option_1;
}
void ZintGenerator::SetOption1(std::int64_t value)
{
    mSymbol->option_1 = ClampToInt(value);
}
std::int64_t ZintGenerator::Option2() const
{
    return mSymbol->option_2;
}
void ZintGenerator::SetOption2(std::int64_t value)
{
    mSymbol->option_2 = ClampToInt(value);
}
std::int64_t ZintGenerator::Option3() const
{
    return mSymbol->option_3;
}
void ZintGenerator::SetOption3(std::int64_t value)
{
    mSymbol->option_3 = ClampToInt(value);
}
std::int64_t ZintGenerator::InputMode() const
{
    return mSymbol->input_mode;
}
void ZintGenerator::SetInputMode(std::int64_t value)
{
    mSymbol->input_mode = ClampToInt(value);
}
std::int64_t ZintGenerator::ECI() const
{
    return mSymbol->eci;
}
void ZintGenerator::SetECI(std::int64_t value)
{
    mSymbol->eci = ClampToInt(value);
}
std::int64_t ZintGenerator::OutputOptions() const
{
    return mSymbol->output_options;
}
void ZintGenerator::SetOutputOptions(std::int64_t value)
{
    mSymbol->output_options = ClampToInt(value);
}
std::int64_t ZintGenerator::WarnLevel() const
{
    return mSymbol->warn_level;
}
void ZintGenerator::SetWarnLevel(std::int64_t value)
{
    mSymbol->warn_level = ClampToInt(value);
}
std::int64_t ZintGenerator::WhitespaceWidth() const
{
    return mSymbol->whitespace_width;
}
void ZintGenerator::SetWhitespaceWidth(std::int64_t value)
{
    mSymbol->whitespace_width = ClampToInt(value);
}
std::int64_t ZintGenerator::WhitespaceHeight() const
{
    return mSymbol->whitespace_height;
}
void ZintGenerator::SetWhitespaceHeight(std::int64_t value)
{
    mSymbol->whitespace_height = ClampToInt(value);
}
std::int64_t ZintGenerator::BorderWidth() const
{
    return mSymbol->border_width;
}
void ZintGenerator::SetBorderWidth(std::int64_t value)
{
    mSymbol->border_width = ClampToInt(value);
}

std::int64_t ZintGenerator::Height() const
{
    const float height = mSymbol->height;
    // Converting an infinity or NaN to an integer is undefined in C++, so these read as 0. A
    // fraction is dropped: 12.5 reads as 12.
    if (!std::isfinite(height)) return 0;
    return static_cast<std::int64_t>(height);
}

void ZintGenerator::SetHeight(std::int64_t value)
{
    // A float holds whole numbers exactly up to 16777216; larger ones may read back slightly
    // changed.
    mSymbol->height = static_cast<float>(ClampToInt(value));
}

std::int64_t ZintGenerator::FontSize() const
{
    return mSymbol->fontsize;
}
void ZintGenerator::SetFontSize(std::int64_t value)
{
    mSymbol->fontsize = ClampToInt(value);
}
bool ZintGenerator::ShowText() const
{
    return mSymbol->show_hrt != 0;
}
void ZintGenerator::SetShowText(bool value)
{
    mSymbol->show_hrt = value ? 1 : 0;
}
float ZintGenerator::Scale() const
{
    return mSymbol->scale;
}
// ModulesByRuns takes part at exactly 0.5; at other scales zint draws the whole symbol itself.
void ZintGenerator::SetScale(float value)
{
    mSymbol->scale = value;
}
float ZintGenerator::DotSize() const
{
    return mSymbol->dot_size;
}
void ZintGenerator::SetDotSize(float value)
{
    mSymbol->dot_size = value;
}
float ZintGenerator::GuardDescent() const
{
    return mSymbol->guard_descent;
}
void ZintGenerator::SetGuardDescent(float value)
{
    mSymbol->guard_descent = value;
}

void ZintGenerator::Encode(const QString& text)
{
    // Frees the previous output held in the symbol and keeps its settings, so one object can
    // encode again and again.
    Zint().Clear(mSymbol);
    // Dropped before encoding, so that Vector() is null after each early return below and never
    // shows an earlier text.
    mVector.reset();
    mBitmapTried = false;
    const QByteArray bytes = text.toUtf8();
    // The explicit length carries a text with NUL characters in it whole. For an empty text it is
    // 0, and the bytes are still NUL-terminated.
    const int length = bytes.size() > INT_MAX ? INT_MAX : static_cast<int>(bytes.size());
    mLastError = Zint().Encode(mSymbol, reinterpret_cast<const unsigned char*>(bytes.constData()), length);
    SymbolEncodings::Count();
    mEncoded = true;
    // Codes below ZINT_ERROR are warnings: the symbol is made and its drawing goes on.
    if (mLastError >= ZINT_ERROR) return;

    int vectorResult = 0;
    std::unique_ptr<ZintVector> vector = ModulesByRuns(*mSymbol, vectorResult);
    if (!vector) {
        vectorResult = Zint().BufferVector(mSymbol, 0);
        if (vectorResult >= ZINT_ERROR || !mSymbol->vector) {
            // A missing vector without an error code is recorded as an encoding problem, so that
            // LastError() tells of the failure.
            mLastError = vectorResult >= ZINT_ERROR ? vectorResult : ZINT_ERROR_ENCODING_PROBLEM;
            return;
        }
        vector = std::make_unique<ZintVector>();
        CopyVector(*mSymbol->vector, *vector);
    }
    // The graver code wins: a warning from encoding is not lost when the drawing returns 0.
    if (vectorResult > mLastError) mLastError = vectorResult;
    // Set here alone, after every check, so a vector that is not null belongs to the last text
    // encoded.
    mVector = std::move(vector);
}

void ZintGenerator::TakeWarningAndText(const ZintGenerator& other)
{
    // The code and its message are taken together, so that ErrorText() fits LastError(). An error
    // of the other symbol is not taken, nor is anything put over a code this one already has.
    if (mLastError == 0 && other.mLastError > 0 && other.mLastError < ZINT_ERROR) {
        mLastError = other.mLastError;
        std::memcpy(mSymbol->errtxt, other.mSymbol->errtxt, sizeof mSymbol->errtxt);
    }
    if (!mVector || !other.mVector) return;
    // With widths 30 here and 20 there the shift is 5, and a string at X 10 moves to 15. The
    // strings replace this symbol's own; they are not added to them.
    const float shift = (mVector->Width - other.mVector->Width) / 2;
    mVector->Strings = other.mVector->Strings;
    for (ZintVectorString& string : mVector->Strings) string.X += shift;
}

QString ZintGenerator::ErrorText() const
{
    return QString::fromUtf8(mSymbol->errtxt);
}

std::int64_t ZintGenerator::Width() const
{
    return mSymbol->width;
}
std::int64_t ZintGenerator::Rows() const
{
    return mSymbol->rows;
}

// Tries once for each Encode. The flag is set before the call, so a failed attempt is not repeated
// by the next size request. The return code is not kept: the bitmap pointer tells whether there is
// an image, and LastError() stays as Encode left it.
bool ZintGenerator::MakeBitmap()
{
    if (!mBitmapTried) {
        mBitmapTried = true;
        if (mEncoded && mLastError < ZINT_ERROR) Zint().Buffer(mSymbol, 0);
    }
    return mSymbol->bitmap != nullptr;
}

std::int64_t ZintGenerator::BitmapWidth()
{
    return MakeBitmap() ? mSymbol->bitmap_width : 0;
}

std::int64_t ZintGenerator::BitmapHeight()
{
    return MakeBitmap() ? mSymbol->bitmap_height : 0;
}
