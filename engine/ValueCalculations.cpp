/*
 * Computes GS1, ISBN-10 and ISSN check digits, expands UPC-E values, and formats or rounds
 * numbers, in free functions that share no state. Both modulo-11 checks are one helper called with
 * different body lengths. UPC-E work is a chain: the expansion builds ten digits, appends their
 * GS1 digit, and the UPC-E check digit is read off the end of that text. Failure passes along as
 * -1 or an empty text, which the next function tests before using the value.
 */
#include "engine/ValueCalculations.h"

#include "engine/PostScriptNumbers.h"
#include "engine/StringParsing.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace ValueCalculations {

namespace {

int DigitAt(const QString& text, qsizetype i)
{
    return text.at(i).unicode() - u'0';
}

// Weighted modulo-11 check character of a body of bodyLength digits, with
// weights bodyLength + 1 down to 2; a body one longer loses its last character.
QString Mod11CheckCharacter(QString body, qsizetype bodyLength)
{
    if (body.size() == bodyLength + 1) {
        body.chop(1);
    }
    if (body.size() != bodyLength || !StringParsing::IsDigits(body)) {
        return {};
    }
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < bodyLength; ++i) {
        sum += DigitAt(body, i) * (bodyLength + 1 - i);
    }
    // The outer % 11 turns 11 into 0 when the sum is a multiple of 11. Body 030640615 sums to 130,
    // 130 % 11 is 9, and the check character is 2.
    const std::int64_t e = (11 - sum % 11) % 11;
    return e == 10 ? QStringLiteral("X") : QString::number(e);
}

} // namespace

std::int64_t GS1CheckDigit(const QString& digits)
{
    const qsizetype n = digits.size();
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = digits.at(i);
        if (c < u'0' || c > u'9') {
            return -1;
        }
        // Weights count from the right, the last digit taking 3, so leading zeros change nothing.
        // 629104150021 sums to 57 and gives 3.
        sum += DigitAt(digits, i) * ((n - 1 - i) % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

QString AddGS1CheckDigit(const QString& digits)
{
    const std::int64_t check = GS1CheckDigit(digits);
    return check < 0 ? digits : digits + QString::number(check);
}

QString ISBN10CheckDigit(const QString& body)
{
    return Mod11CheckCharacter(body, 9);
}

QString ISSNCheckDigit(const QString& body)
{
    return Mod11CheckCharacter(body, 7);
}

QString UPCEtoUPCA(const QString& upce)
{
    QString data;
    if ((upce.size() == 7 || upce.size() == 8) && upce.startsWith(u'0')) {
        data = upce.mid(1, 6);
    } else if (upce.size() == 6) {
        data = upce;
    } else {
        return {};
    }
    if (!StringParsing::IsDigits(data)) {
        return {};
    }
    const auto d = [&data](int i) { return data.mid(i - 1, 1); };
    QString ten;
    // The last digit tells where the zeros go: 123450 becomes 1200000345, and its check digit 5 is
    // then appended.
    switch (data.at(5).unicode()) {
    case u'0':
    case u'1':
    case u'2': ten = d(1) + d(2) + d(6) + QStringLiteral("0000") + d(3) + d(4) + d(5); break;
    case u'3': ten = d(1) + d(2) + d(3) + QStringLiteral("00000") + d(4) + d(5); break;
    case u'4': ten = d(1) + d(2) + d(3) + d(4) + QStringLiteral("00000") + d(5); break;
    default: ten = d(1) + d(2) + d(3) + d(4) + d(5) + QStringLiteral("0000") + d(6); break;
    }
    return AddGS1CheckDigit(ten);
}

std::int64_t UPCECheckDigit(const QString& upce)
{
    const QString upca = UPCEtoUPCA(upce);
    return upca.isEmpty() ? -1 : DigitAt(upca, upca.size() - 1);
}

QString FormatPS(double value, std::int64_t decimals)
{
    return QString::fromLatin1(PostScriptNumbers::Text(value, decimals));
}

double CeilingWithTolerance(double value, std::int64_t exponent)
{
    // Adding 0 turns a -0 result into 0.
    return std::ceil(value - std::pow(10.0, double(exponent))) + 0.0;
}

double PixelCeiling(double pixels, std::int64_t dpi)
{
    constexpr double kWrittenMillimetres = 2e-8;
    // The millimetre term wins above 12.7 dpi; at 300 dpi it is about 2.4e-7 pixel.
    const double tolerance = std::max(1e-8, double(dpi) / 25.4 * kWrittenMillimetres);
    return std::ceil(pixels - tolerance) + 0.0;
}

std::int64_t TruncatedInteger(double value)
{
    if (!(value == value)) return 0;
    // 9.2e18 lies just under 2^63, so whatever passes both bounds fits the cast, which is
    // undefined outside the range.
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(value);
}

} // namespace ValueCalculations
