#include "engine/PostScriptNumbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace PostScriptNumbers {

namespace {

constexpr int kFastPlaces = 15;
constexpr std::array<double, kFastPlaces + 1> kPowersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Below 2^42 every half of a whole number is a double, and the product
// value * 10^places, correctly rounded, stays on the side of each such half
// that the exact product lies on: only a product that is exactly a half does
// not tell which way the exact one rounds.
constexpr double kFastLimit = 4398046511104.0; // 2^42

// The digits of the rounded number, without its sign, ending at last; false
// when the product lands on a half or the value is too large.
bool FastDigits(double value, int places, char*& first, char* last, bool& negative)
{
    if (places > kFastPlaces) return false;
    const double scaled = value * kPowersOfTen[std::size_t(places)];
    if (!(std::abs(scaled) < kFastLimit)) return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact below 2^52
    if (fraction == 0.5) return false;
    const auto rounded = std::int64_t(fraction > 0.5 ? whole + 1 : whole);
    negative = rounded < 0;
    std::uint64_t digits = negative ? std::uint64_t(-rounded) : std::uint64_t(rounded);
    char* at = last;
    for (int written = 0; digits != 0 || written <= places; ++written) {
        if (written == places && places > 0) *--at = '.';
        *--at = char('0' + digits % 10);
        digits /= 10;
    }
    first = at;
    return true;
}

} // namespace

char* Write(char* at, double value, std::int64_t decimals)
{
    if (!std::isfinite(value)) {
        *at = '0';
        return at + 1;
    }
    const int places = decimals < 1 ? 0 : int(std::min<std::int64_t>(decimals, 100));
    std::array<char, 32> digits;
    char* const last = digits.data() + digits.size();
    char* first = nullptr;
    bool negative = false;
    if (FastDigits(value, places, first, last, negative)) {
        if (negative) *at++ = '-';
        return std::copy(first, last, at);
    }
    const auto result = std::to_chars(at, at + MaxLength, value, std::chars_format::fixed, places);
    // A value that rounds to zero is written without its sign.
    if (*at == '-' && std::all_of(at + 1, result.ptr, [](char c) { return c == '0' || c == '.'; })) {
        return std::copy(at + 1, result.ptr, at);
    }
    return result.ptr;
}

void Append(QByteArray& out, double value, std::int64_t decimals)
{
    std::array<char, MaxLength> buffer;
    out.append(buffer.data(), Write(buffer.data(), value, decimals) - buffer.data());
}

QByteArray Text(double value, std::int64_t decimals)
{
    QByteArray text;
    Append(text, value, decimals);
    return text;
}

} // namespace PostScriptNumbers
