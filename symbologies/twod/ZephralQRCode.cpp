/*
 * Turns a text into a square grid of modules through libqrencode and draws that grid as a picture
 * or as PostScript. Encode makes the grid and keeps it with the value and level it came from; the
 * size methods and Render all call it, so they agree on one symbol and encode once. A failed
 * encoding is an empty grid, which becomes a size of 0 and a null surface further on. Apart from
 * that, the value's length is judged by counting against the capacities of version 40, without
 * encoding. The key table and the fault methods link the value to its Base64 settings entry.
 */
#include "symbologies/twod/ZephralQRCode.h"

#include "engine/BarcodeSettings.h"
#include "engine/RenderSurface.h"
#include "engine/SettingsText.h"
#include "platform/MessageText.h"
#include "platform/SharedLibrary.h"
#include "symbologies/common/SettingsTable.h"
#include "symbologies/common/SymbolEncodings.h"
#include "symbologies/common/SymbolSurface.h"
#include "symbologies/common/WrittenEntries.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>

const QString ZephralQRCode::SymbologyName = QStringLiteral("QR Code");

namespace {

// libqrencode's functions, from its library opened when the first QR Code is
// encoded. Without it no symbol is made, as when the library refuses the
// value; the loader's reason is in the log.
struct QREncode {
    // The types come from the declarations in qrencode.h, so the pointers resolved at run time
    // keep the library's own signatures.
    decltype(&QRcode_encodeString) EncodeString = nullptr;
    decltype(&QRcode_free) Free = nullptr;
    bool Usable = false;
};

const QREncode& QREncodeLibrary()
{
    static const QREncode functions = [] {
        // Static so that the library object outlives this lambda, since the pointers resolved from
        // it are called later. The outer static makes this a single attempt: a failed load is not
        // repeated.
        static Platform::SharedLibrary library(TESSALY_QRENCODE_LIBRARY);
        QREncode f;
        f.Usable = library.Resolve("QRcode_encodeString", f.EncodeString, "QRcode_free", f.Free);
        return f;
    }();
    return functions;
}

constexpr double DefaultXDimension = 0.762;
// The X-dimensions the encoder holds.
constexpr double MinimumXDimension = 0.254;
constexpr double MaximumXDimension = 2.286;
constexpr std::int64_t QuietZone = 4;

QString LevelLetter(ZephralQRCode::QRecLevel level)
{
    switch (level) {
    case ZephralQRCode::QRecLevel::LevelL: return QStringLiteral("L");
    case ZephralQRCode::QRecLevel::LevelM: return QStringLiteral("M");
    case ZephralQRCode::QRecLevel::LevelQ: return QStringLiteral("Q");
    case ZephralQRCode::QRecLevel::LevelH: return QStringLiteral("H");
    }
    // A number cast to the enumeration from outside L to H ends here, with an empty text.
    return {};
}

// What version 40 holds at each level, L to H, of digits, of characters of
// the alphanumeric set and of bytes, and its data codewords.
struct Capacity {
    std::int64_t digits;
    std::int64_t alphanumeric;
    std::int64_t bytes;
    std::int64_t codewords;
};
// Indexed by the level's number, so the order L, M, Q, H must stay. At L, 2,956 codewords are
// 23,648 bits; less 4 bits of mode and 16 of count, they leave room for 2,953 bytes.
constexpr Capacity Capacities[] = {
    {7089, 4296, 2953, 2956}, {5596, 3391, 2331, 2334}, {3993, 2420, 1663, 1666}, {3057, 1852, 1273, 1276}};

// The alphanumeric set besides the digits and the capital letters.
const QByteArray AlphanumericMarks = QByteArrayLiteral(" $%*+-./:");

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlphanumeric(char c)
{
    // Lower-case letters are not in the set. Bytes of a UTF-8 sequence beyond ASCII fail each of
    // these tests, whether char is signed or not.
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || AlphanumericMarks.contains(c);
}

// The bytes of a value the symbol holds, those before a NUL, and what the
// largest symbol holds at the level; nullopt for a level of none.
struct Held {
    QByteArray bytes;
    // Refers into the static Capacities array, so it stays valid when Held is returned; the bytes
    // are held by value.
    const Capacity& capacity;
};
std::optional<Held> HeldAt(const QString& value, ZephralQRCode::QRecLevel level)
{
    const auto index = static_cast<std::int64_t>(level);
    if (index < 0 || index > 3) return std::nullopt;
    QByteArray bytes = value.toUtf8();
    // Encode hands the library a C string, which ends at the first NUL, so bytes after it must not
    // count.
    if (const auto nul = bytes.indexOf('\0'); nul >= 0) bytes.truncate(nul);
    return Held{bytes, Capacities[index]};
}

} // namespace

std::optional<QString> ZephralQRCode::OversizeFault(const QString& value, QRecLevel level)
{
    const std::optional<Held> held = HeldAt(value, level);
    if (!held) return std::nullopt;
    const QByteArray& bytes = held->bytes;
    const Capacity& capacity = held->capacity;
    const auto size = static_cast<std::int64_t>(bytes.size());
    QString unit = QStringLiteral("bytes");
    std::int64_t most = capacity.bytes;
    // Digits are tested first because they belong to the alphanumeric set too, whose limit is
    // lower. An empty value passes as digits with size 0 and has no fault.
    if (std::all_of(bytes.begin(), bytes.end(), IsDigit)) {
        unit = QStringLiteral("digits");
        most = capacity.digits;
    } else if (std::all_of(bytes.begin(), bytes.end(), IsAlphanumeric)) {
        unit = QStringLiteral("characters of its alphanumeric set (digits, capital letters, space and $%*+-./:)");
        most = capacity.alphanumeric;
    }
    if (size <= most) return std::nullopt;
    return QStringLiteral("a QR Code holds at most %1 %2 at level %3; the value has %4")
        .arg(Platform::CountInMessage(most), unit, LevelLetter(level), Platform::CountInMessage(size));
}

std::optional<bool> ZephralQRCode::HeldByCount(const QString& value, QRecLevel level)
{
    const std::optional<Held> held = HeldAt(value, level);
    if (!held) return std::nullopt;
    const QByteArray& bytes = held->bytes;
    const Capacity& capacity = held->capacity;
    const auto size = static_cast<std::int64_t>(bytes.size());
    // Byte mode takes any content, so a value this short is held whatever its characters.
    if (size <= capacity.bytes) return true;
    // In sixths of a bit: 20 a digit, 33 an alphanumeric character, 48 a byte.
    std::int64_t least = 0;
    bool digits = true, alphanumeric = true;
    for (const char c : bytes) {
        const bool digit = IsDigit(c), mark = IsAlphanumeric(c);
        digits = digits && digit;
        alphanumeric = alphanumeric && mark;
        // The character's cheapest mode, leaving out the cost of switching modes, so the sum is
        // never more than an encoding needs.
        least += digit ? 20 : mark ? 33 : 48;
    }
    // Must come before the alphanumeric test, which digits pass as well: 5,000 digits at level M
    // fit the 5,596 allowed but would fail against 3,391.
    if (digits) return size <= capacity.digits;
    if (alphanumeric) return size <= capacity.alphanumeric;
    // A mode indicator and a count come before any data.
    if (least / 6 + 4 > capacity.codewords * 8) return false;
    return std::nullopt;
}

ZephralQRCode::ZephralQRCode()
{
    SetHumanReadable(false);
}

void ZephralQRCode::SetXDimension(double value)
{
    // NaN fails both comparisons and so stores the default too.
    mXDimension = (value >= MinimumXDimension && value <= MaximumXDimension) ? value : DefaultXDimension;
}

const std::vector<std::uint8_t>& ZephralQRCode::Encode() const
{
    // The returned reference is to the kept grid, which the next call overwrites if the value or
    // level has changed.
    if (mEncoding.made && mEncoding.level == mErrorCorrection && mEncoding.value == mValue) return mEncoding.modules;
    // Marked as made and cleared before anything can fail, so each early return below leaves an
    // empty grid rather than the previous symbol, and the failure is kept: the same value and
    // level are not tried again.
    mEncoding.made = true;
    mEncoding.value = mValue;
    mEncoding.level = mErrorCorrection;
    std::vector<std::uint8_t>& modules = mEncoding.modules;
    modules.clear();
    if (mValue.isEmpty()) return modules;
    const auto level = static_cast<std::int64_t>(mErrorCorrection);
    // libqrencode does not check a level below L.
    if (level < QR_ECLEVEL_L || level > QR_ECLEVEL_H) return modules;
    const QByteArray bytes = mValue.toUtf8();
    const QREncode& qrencode = QREncodeLibrary();
    if (!qrencode.Usable) return modules;
    // Version 0 lets the library choose the smallest version that fits; the final 1 keeps
    // lower-case letters as they are instead of turning them into capitals.
    QRcode* code = qrencode.EncodeString(bytes.constData(), 0, static_cast<::QRecLevel>(level), QR_MODE_8, 1);
    // Stands before the null check, so a value the library refuses is counted as well.
    SymbolEncodings::Count();
    if (!code) return modules;
    if (code->width >= 1) {
        const std::size_t count = static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
        modules.resize(count);
        // Only the lowest bit tells dark from light; the others describe the module's role.
        // Without the mask, light modules could be non-zero and Render would draw them dark.
        for (std::size_t i = 0; i < count; ++i) modules[i] = code->data[i] & 1;
    }
    // The library allocated the symbol and must release it; the modules have been copied by now.
    qrencode.Free(code);
    return modules;
}

std::int64_t ZephralQRCode::ModuleWidth() const
{
    const std::size_t n = Encode().size();
    // The grid is square, so its side is the root of its count: 441 modules give 21. Squaring the
    // result again catches a count that is no square.
    const auto side = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    return (side > 0 && static_cast<std::size_t>(side * side) == n) ? side : 0;
}

double ZephralQRCode::MillimeterWidth()
{
    const std::int64_t modules = ModuleWidth();
    if (modules == 0) return 0;
    // With margins, 21 modules become 29, which at 0.762 mm is 22.098 mm.
    return static_cast<double>(mLightMargins ? modules + 2 * QuietZone : modules) * mXDimension;
}

double ZephralQRCode::MillimeterHeight()
{
    return MillimeterWidth();
}

ZephralBarcodeGenerator::Light ZephralQRCode::LightOutside(bool picture)
{
    const auto modules = static_cast<double>(QuietZone);
    // With the margins on, the quiet zone is already part of the drawing, hence the different
    // helper. The symbol is square, so one figure serves all four sides.
    const double q = mLightMargins ? ModulesLightShort(modules, mXDimension, DPI(), picture)
                                   : ModulesLight(modules, mXDimension, DPI(), picture);
    return {q, q, q, q};
}

std::shared_ptr<RenderSurface> ZephralQRCode::Render(std::int64_t type)
{
    if (!SymbolSurface::Drawable(*this, type)) return nullptr;
    const std::vector<std::uint8_t>& modules = Encode();
    const std::int64_t w = static_cast<std::int64_t>(std::sqrt(static_cast<double>(modules.size())));
    if (w < 1 || static_cast<std::size_t>(w * w) != modules.size()) return nullptr;
    // The margin shifts every module by q and widens the surface by 2q, the same sum as in
    // MillimeterWidth; the two must stay equal.
    const std::int64_t q = mLightMargins ? QuietZone : 0;
    const double h = mXDimension;
    const double size = static_cast<double>(w + 2 * q) * h;

    auto surface = SymbolSurface::Painted(*this, type, size, size);
    if (type == RenderSurface::Raster) {
        // A picture takes the modules as a grid, row by row.
        std::vector<double> columnX(static_cast<std::size_t>(w)), rowY(static_cast<std::size_t>(w));
        for (std::int64_t i = 0; i < w; ++i) {
            columnX[static_cast<std::size_t>(i)] = static_cast<double>(i + q) * h;
            // Heights are measured from the bottom while rows count from the top, so this is the
            // row's lower edge. With 21 modules, margins and 0.762 mm, row 0 lies at 22.098 - 5 x
            // 0.762 = 18.288 mm.
            rowY[static_cast<std::size_t>(i)] = size - static_cast<double>(i + 1 + q) * h;
        }
        surface->FillAlignedModules(columnX, rowY, h, h, modules);
        return surface;
    }
    // Each row's runs of dark modules, with the edges of the modules at their
    // ends.
    std::vector<RenderSurface::AlignedRow> rows;
    rows.reserve(static_cast<std::size_t>(w));
    for (std::int64_t r = 0; r < w; ++r) {
        RenderSurface::AlignedRow& row = rows.emplace_back();
        row.bottom = size - static_cast<double>(r + 1 + q) * h;
        row.top = row.bottom + h;
        // Has no step of its own: c moves on by one light module or by a whole dark run.
        for (std::int64_t c = 0; c < w;) {
            if (modules[static_cast<std::size_t>(r * w + c)] == 0) {
                ++c;
                continue;
            }
            std::int64_t end = c + 1;
            while (end < w && modules[static_cast<std::size_t>(r * w + end)] != 0) ++end;
            // The right edge is the last module's left edge plus h, not (end + q) * h, which could
            // round differently. With q = 4, dark modules 2 to 4 run from 6h to 9h.
            row.runs.emplace_back(static_cast<double>(c + q) * h, static_cast<double>(end - 1 + q) * h + h);
            c = end;
        }
    }
    surface->FillAlignedRows(rows);
    return surface;
}

std::shared_ptr<Platform::Picture> ZephralQRCode::GeneratePicture()
{
    const std::shared_ptr<RenderSurface> surface = Render(RenderSurface::Raster);
    // Render gives null when there is no symbol, and the caller then gets a null picture.
    return surface ? surface->Pict() : nullptr;
}

QByteArray ZephralQRCode::GeneratePostScript()
{
    const std::shared_ptr<RenderSurface> surface = Render(RenderSurface::PostScriptText);
    return surface ? surface->PostScript(false) : QByteArray();
}

const ZephralQRCode::KeyTable& ZephralQRCode::Keys()
{
    using C = ZephralQRCode;
    using Level = C::QRecLevel;
    static const KeyTable keys = {
        KeyTable::Text(QStringLiteral("Application"), &C::srApplication, &C::SetSrApplication).When([](const C& q) {
            return !q.srApplication().isEmpty();
        }),
        // The UTF-8 bytes in Base64, on one line: the settings' text form keeps
        // line ends (escaped), so breaking the value into lines would only escape them.
        KeyTable::Custom(
            QStringLiteral("Value"), [](const C& q) { return SettingsText::Base64Value(q.Value()); },
            [](C& q, const QString& value) { q.SetValue(SettingsText::FromBase64Value(value)); }),
        KeyTable::Millimetres(QStringLiteral("X-Dimension"), &C::XDimension, &C::SetXDimension).Takes([](const C&) {
            // Built from the constants that SetXDimension tests, so the wording follows a change
            // of the limits.
            return QStringLiteral("%1 to %2 mm").arg(MinimumXDimension).arg(MaximumXDimension);
        }),
        KeyTable::YesNo(QStringLiteral("Light Margins"), &C::LightMargins, &C::SetLightMargins),
        // One of the letters L, M, Q and H in any letter case; anything else leaves the level.
        KeyTable::Custom(
            QStringLiteral("Error Correction"), [](const C& q) { return LevelLetter(q.ErrorCorrection()); },
            [](C& q, const QString& value) {
                // A value matching none of the four letters sets nothing, so the earlier level
                // stands.
                for (const Level level : {Level::LevelL, Level::LevelM, Level::LevelQ, Level::LevelH})
                    if (SettingsText::SameKey(value, LevelLetter(level))) q.SetErrorCorrection(level);
            })
            .Choice([](const C&) { return QStringLiteral("L, M, Q or H"); }),
    };
    return keys;
}

std::optional<BarcodeBase::ValueRefusal> ZephralQRCode::WrittenEntriesFault(const BarcodeSettings& given)
{
    // Kept as written, because the message quotes the Base64 entry rather than the decoded text
    // with its NUL.
    const QString value = WrittenEntries::LastValue(given, QStringLiteral("Value"));
    return WrittenEntries::Base64Fault(given, [&value](const QString& decoded) -> std::optional<QString> {
        if (Carries(decoded)) return std::nullopt;
        return QStringLiteral("%1 holds a NUL byte, where a QR Code's value ends")
            .arg(Platform::QuotedInMessage(value));
    });
}

std::optional<BarcodeBase::ValueRefusal> ZephralQRCode::ValueSizeFault()
{
    // No fault is reported for a level outside L to H either, since OversizeFault has no capacity
    // to compare with there.
    const auto fault = OversizeFault(Value(), ErrorCorrection());
    if (!fault) return std::nullopt;
    return ValueRefusal{QStringLiteral("Value"), *fault};
}
