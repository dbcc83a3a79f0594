#include "gs1/DataFieldChecks.h"

#include "engine/ValueCalculations.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

namespace Zephral {

namespace {

using Failure = std::optional<DataFieldCheckFailure>;

// ---------------------------------------------------------------------------
// Code lists

// ISO 3166-1 numeric country codes.
const std::array<std::uint16_t, 249> kCountryNumeric = {
    4,   8,   10,  12,  16,  20,  24,  28,  31,  32,  36,  40,  44,  48,  50,  51,  52,  56,  60,  64,  68,  70,  72,
    74,  76,  84,  86,  90,  92,  96,  100, 104, 108, 112, 116, 120, 124, 132, 136, 140, 144, 148, 152, 156, 158, 162,
    166, 170, 174, 175, 178, 180, 184, 188, 191, 192, 196, 203, 204, 208, 212, 214, 218, 222, 226, 231, 232, 233, 234,
    238, 239, 242, 246, 248, 250, 254, 258, 260, 262, 266, 268, 270, 275, 276, 288, 292, 296, 300, 304, 308, 312, 316,
    320, 324, 328, 332, 334, 336, 340, 344, 348, 352, 356, 360, 364, 368, 372, 376, 380, 384, 388, 392, 398, 400, 404,
    408, 410, 414, 417, 418, 422, 426, 428, 430, 434, 438, 440, 442, 446, 450, 454, 458, 462, 466, 470, 474, 478, 480,
    484, 492, 496, 498, 499, 500, 504, 508, 512, 516, 520, 524, 528, 531, 533, 534, 535, 540, 548, 554, 558, 562, 566,
    570, 574, 578, 580, 581, 583, 584, 585, 586, 591, 598, 600, 604, 608, 612, 616, 620, 624, 626, 630, 634, 638, 642,
    643, 646, 652, 654, 659, 660, 662, 663, 666, 670, 674, 678, 682, 686, 688, 690, 694, 702, 703, 704, 705, 706, 710,
    716, 724, 728, 729, 732, 740, 744, 748, 752, 756, 760, 762, 764, 768, 772, 776, 780, 784, 788, 792, 795, 796, 798,
    800, 804, 807, 818, 826, 831, 832, 833, 834, 840, 850, 854, 858, 860, 862, 876, 882, 887, 894};

// ISO 4217 numeric currency codes.
const std::array<std::uint16_t, 181> kCurrencyNumeric = {
    8,   12,  32,  36,  44,  48,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 108, 116, 124, 132, 136, 144,
    152, 156, 170, 174, 188, 191, 192, 203, 208, 214, 222, 230, 232, 238, 242, 262, 270, 292, 320, 324, 328, 332, 340,
    344, 348, 352, 356, 360, 364, 368, 376, 388, 392, 398, 400, 404, 408, 410, 414, 417, 418, 422, 426, 430, 434, 446,
    454, 458, 462, 480, 484, 496, 498, 504, 512, 516, 524, 532, 533, 548, 554, 558, 566, 578, 586, 590, 598, 600, 604,
    608, 634, 643, 646, 654, 682, 690, 694, 702, 704, 706, 710, 728, 748, 752, 756, 760, 764, 776, 780, 784, 788, 800,
    807, 818, 826, 834, 840, 858, 860, 882, 886, 901, 924, 925, 927, 928, 929, 930, 931, 932, 933, 934, 936, 938, 940,
    941, 943, 944, 946, 947, 948, 949, 950, 951, 952, 953, 955, 956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 967,
    968, 969, 970, 971, 972, 973, 975, 976, 977, 978, 979, 980, 981, 984, 985, 986, 990, 994, 997, 999};

// ISO 3166-1 alpha-2 country codes.
const std::array<const char*, 249> kCountryAlpha2 = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX", "AZ", "BA", "BB",
    "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BQ", "BR", "BS", "BT", "BV", "BW", "BY",
    "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CW", "CX",
    "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK",
    "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG", "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS",
    "GT", "GU", "GW", "GY", "HK", "HM", "HN", "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR",
    "IS", "IT", "JE", "JM", "JO", "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA",
    "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK",
    "ML", "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE",
    "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PM",
    "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG",
    "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF",
    "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UM", "US", "UY",
    "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "YE", "YT", "ZA", "ZM", "ZW"};

// Package type codes: UN/ECE Recommendation 21 with the GS1 additions, in byte order.
const std::array<const char*, 431> kPackageTypes = {
    "1A",  "1B",  "1D",  "1F",  "1G",  "1W",  "200", "201", "202", "203", "204", "205", "206", "210", "211", "212",
    "2C",  "3A",  "3H",  "43",  "44",  "4A",  "4B",  "4C",  "4D",  "4F",  "4G",  "4H",  "5H",  "5L",  "5M",  "6H",
    "6P",  "7A",  "7B",  "8",   "8A",  "8B",  "8C",  "9",   "AA",  "AB",  "AC",  "AD",  "AF",  "AG",  "AH",  "AI",
    "AJ",  "AL",  "AM",  "AP",  "APE", "AT",  "AV",  "B4",  "BB",  "BC",  "BD",  "BE",  "BF",  "BG",  "BGE", "BH",
    "BI",  "BJ",  "BK",  "BL",  "BM",  "BME", "BN",  "BO",  "BP",  "BQ",  "BR",  "BRI", "BS",  "BT",  "BU",  "BV",
    "BW",  "BX",  "BY",  "BZ",  "CA",  "CB",  "CBL", "CC",  "CCE", "CD",  "CE",  "CF",  "CG",  "CH",  "CI",  "CJ",
    "CK",  "CL",  "CM",  "CN",  "CO",  "CP",  "CQ",  "CR",  "CS",  "CT",  "CU",  "CV",  "CW",  "CX",  "CY",  "CZ",
    "DA",  "DB",  "DC",  "DG",  "DH",  "DI",  "DJ",  "DK",  "DL",  "DM",  "DN",  "DP",  "DPE", "DR",  "DS",  "DT",
    "DU",  "DV",  "DW",  "DX",  "DY",  "E1",  "E2",  "E3",  "EC",  "ED",  "EE",  "EF",  "EG",  "EH",  "EI",  "EN",
    "FB",  "FC",  "FD",  "FE",  "FI",  "FL",  "FO",  "FOB", "FP",  "FPE", "FR",  "FT",  "FW",  "FX",  "GB",  "GI",
    "GL",  "GR",  "GU",  "GY",  "GZ",  "HA",  "HB",  "HC",  "HG",  "HN",  "HR",  "IA",  "IB",  "IC",  "ID",  "IE",
    "IF",  "IG",  "IH",  "IK",  "IL",  "IN",  "IZ",  "JB",  "JC",  "JG",  "JR",  "JT",  "JY",  "KG",  "KI",  "LAB",
    "LE",  "LG",  "LT",  "LU",  "LV",  "LZ",  "MA",  "MB",  "MC",  "ME",  "MPE", "MR",  "MS",  "MT",  "MW",  "MX",
    "NA",  "NE",  "NF",  "NG",  "NS",  "NT",  "NU",  "NV",  "OA",  "OB",  "OC",  "OD",  "OE",  "OF",  "OK",  "OPE",
    "OT",  "OU",  "P2",  "PA",  "PAE", "PB",  "PC",  "PD",  "PE",  "PF",  "PG",  "PH",  "PI",  "PJ",  "PK",  "PL",
    "PLP", "PN",  "PO",  "POP", "PP",  "PPE", "PR",  "PT",  "PU",  "PUE", "PV",  "PX",  "PY",  "PZ",  "QA",  "QB",
    "QC",  "QD",  "QF",  "QG",  "QH",  "QJ",  "QK",  "QL",  "QM",  "QN",  "QP",  "QQ",  "QR",  "QS",  "RB1", "RB2",
    "RB3", "RCB", "RD",  "RG",  "RJ",  "RK",  "RL",  "RO",  "RT",  "RZ",  "S1",  "SA",  "SB",  "SC",  "SD",  "SE",
    "SEC", "SH",  "SI",  "SK",  "SL",  "SM",  "SO",  "SP",  "SS",  "ST",  "STL", "SU",  "SV",  "SW",  "SX",  "SY",
    "SZ",  "T1",  "TB",  "TC",  "TD",  "TE",  "TEV", "TG",  "THE", "TI",  "TK",  "TL",  "TN",  "TO",  "TR",  "TRE",
    "TS",  "TT",  "TTE", "TU",  "TV",  "TW",  "TWE", "TY",  "TZ",  "UC",  "UN",  "UUE", "VA",  "VG",  "VI",  "VK",
    "VL",  "VN",  "VO",  "VP",  "VQ",  "VR",  "VS",  "VY",  "WA",  "WB",  "WC",  "WD",  "WF",  "WG",  "WH",  "WJ",
    "WK",  "WL",  "WM",  "WN",  "WP",  "WQ",  "WR",  "WRP", "WS",  "WT",  "WU",  "WV",  "WW",  "WX",  "WY",  "WZ",
    "X11", "X12", "X15", "X16", "X17", "X18", "X19", "X20", "X3",  "XA",  "XB",  "XC",  "XD",  "XF",  "XG",  "XH",
    "XJ",  "XK",  "YA",  "YB",  "YC",  "YD",  "YF",  "YG",  "YH",  "YJ",  "YK",  "YL",  "YM",  "YN",  "YP",  "YQ",
    "YR",  "YS",  "YT",  "YV",  "YW",  "YX",  "YY",  "YZ",  "ZA",  "ZB",  "ZC",  "ZD",  "ZF",  "ZG",  "ZH",  "ZJ",
    "ZK",  "ZL",  "ZM",  "ZN",  "ZP",  "ZQ",  "ZR",  "ZS",  "ZT",  "ZU",  "ZV",  "ZW",  "ZX",  "ZY",  "ZZ"};

// GS1's 82-character set in the order of its values, and the 32 characters
// of check-character pairs.
constexpr char kSet82[] = "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr char kSet32[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

// ---------------------------------------------------------------------------
// Helpers

Failure Fail(const char* check, qsizetype start, qsizetype length)
{
    DataFieldCheckFailure failure;
    failure.check = QLatin1String(check);
    failure.start = start;
    failure.length = length;
    return failure;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsUpper(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool IsLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

bool AllDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// The first character from 'from' up to 'to' that is no digit, marked.
Failure NonDigit(const char* check, QStringView text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i) {
        if (!IsDigit(text[i])) {
            return Fail(check, i, 1);
        }
    }
    return std::nullopt;
}

// The value of a run of digits; -1 when it holds anything else or is empty.
std::int64_t Number(QStringView text)
{
    if (text.isEmpty() || text.size() > 18 || !AllDigits(text)) {
        return -1;
    }
    std::int64_t value = 0;
    for (const QChar c : text) {
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

template <typename List>
bool InNumberList(QStringView text, const List& list)
{
    if (text.size() != 3) {
        return false;
    }
    const std::int64_t value = Number(text);
    return value >= 0 && std::binary_search(list.begin(), list.end(), static_cast<std::uint16_t>(value));
}

template <typename List>
bool InTextList(QStringView text, const List& list)
{
    if (text.size() > 3 || text.isEmpty()) {
        return false;
    }
    char key[4] = {};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() > 127) {
            return false;
        }
        key[i] = static_cast<char>(text[i].unicode());
    }
    return std::binary_search(list.begin(), list.end(), key,
                              [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
}

int DaysInMonth(std::int64_t year, std::int64_t month, bool fullYear)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2) {
        return kDays[month - 1];
    }
    // A two-digit year stands for one of this century's neighbours, where
    // every fourth year is a leap year.
    const bool leap = fullYear ? (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) : year % 4 == 0;
    return leap ? 29 : 28;
}

// Dates: YYMMDD or YYYYMMDD; a day of 00 may stand for "any day" where allowed.
Failure Date(const char* check, QStringView text, int yearDigits, bool zeroDay)
{
    if (text.size() != yearDigits + 4 || !AllDigits(text)) {
        return Fail(check, 0, text.size());
    }
    const std::int64_t year = Number(text.left(yearDigits));
    const std::int64_t month = Number(text.mid(yearDigits, 2));
    const std::int64_t day = Number(text.mid(yearDigits + 2, 2));
    if (month < 1 || month > 12) {
        return Fail(check, yearDigits, 2);
    }
    if ((day == 0 && !zeroDay) || day > DaysInMonth(year, month, yearDigits == 4)) {
        return Fail(check, yearDigits + 2, 2);
    }
    return std::nullopt;
}

// Two digits no greater than the limit (hours 23, minutes and seconds 59).
Failure Bounded(const char* check, QStringView text, std::int64_t limit)
{
    const std::int64_t value = Number(text);
    if (text.size() != 2 || value < 0 || value > limit) {
        return Fail(check, 0, text.size());
    }
    return std::nullopt;
}

Failure OneOf(const char* check, QStringView text, const char* allowed)
{
    if (text.size() != 1 || text[0].unicode() > 127 || !std::strchr(allowed, static_cast<char>(text[0].unicode()))) {
        return Fail(check, 0, text.size());
    }
    return std::nullopt;
}

Failure CompanyPrefix(const char* check, QStringView text, qsizetype from)
{
    constexpr qsizetype kShortestPrefix = 4;
    if (text.size() - from < kShortestPrefix) {
        return Fail(check, 0, text.size());
    }
    return NonDigit(check, text, from, from + kShortestPrefix);
}

Failure CheckDigit(QStringView text)
{
    if (text.size() < 2 || !AllDigits(text)) {
        return Fail("csum", 0, text.size());
    }
    const QString expected = QString::number(ValueCalculations::GS1CheckDigit(text.chopped(1).toString()));
    if (text.right(1) != expected) {
        DataFieldCheckFailure failure;
        failure.checkDigit = true;
        failure.check = QStringLiteral("csum");
        failure.start = text.size() - 1;
        failure.length = 1;
        failure.expected = expected;
        failure.actual = text.right(1).toString();
        return failure;
    }
    return std::nullopt;
}

Failure CheckPair(QStringView text)
{
    static constexpr std::array<int, 97> kPrimes = {
        2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71,
        73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173,
        179, 181, 191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281,
        283, 293, 307, 311, 313, 317, 331, 337, 347, 349, 353, 359, 367, 373, 379, 383, 389, 397, 401, 409,
        419, 421, 431, 433, 439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509};
    const qsizetype length = text.size();
    if (length < 2 || length - 2 > static_cast<qsizetype>(kPrimes.size())) {
        return Fail("csumalpha", 0, length);
    }
    // Character values weighted by rising primes from the right, modulo 1021.
    int sum = 0;
    for (qsizetype i = 0; i < length - 2; ++i) {
        const char16_t c = text[i].unicode();
        const char* found = c > 0 && c < 128 ? std::strchr(kSet82, static_cast<char>(c)) : nullptr;
        if (!found) {
            return Fail("csumalpha", i, 1);
        }
        sum += static_cast<int>(found - kSet82) * kPrimes[static_cast<std::size_t>(length - 3 - i)];
    }
    sum %= 1021;
    const QString expected = QString(QLatin1Char(kSet32[sum >> 5])) + QLatin1Char(kSet32[sum & 31]);
    if (text.right(2) != expected) {
        DataFieldCheckFailure failure;
        failure.checkDigit = true;
        failure.check = QStringLiteral("csumalpha");
        failure.start = length - 2;
        failure.length = 2;
        failure.expected = expected;
        failure.actual = text.right(2).toString();
        return failure;
    }
    return std::nullopt;
}

Failure Iban(QStringView text)
{
    const char* check = "iban";
    if (text.size() < 5) {
        return Fail(check, 0, text.size());
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i]) && !IsUpper(text[i])) {
            return Fail(check, i, 1);
        }
    }
    if (!InTextList(text.left(2), kCountryAlpha2)) {
        return Fail(check, 0, 2);
    }
    if (!IsDigit(text[2]) || !IsDigit(text[3])) {
        return Fail(check, 2, 2);
    }
    // The country and check digits move to the end; letters count 10 to 35.
    int remainder = 0;
    const auto add = [&remainder](QChar c) {
        const int value = IsDigit(c) ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    };
    for (qsizetype i = 4; i < text.size(); ++i) {
        add(text[i]);
    }
    for (qsizetype i = 0; i < 4; ++i) {
        add(text[i]);
    }
    if (remainder != 1) {
        return Fail(check, 0, text.size());
    }
    return std::nullopt;
}

Failure PercentEncoding(QStringView text)
{
    const auto hex = [](QChar c) {
        return IsDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%')) {
            continue;
        }
        if (i + 2 >= text.size()) {
            return Fail("pcenc", i, text.size() - i);
        }
        if (!hex(text[i + 1]) || !hex(text[i + 2])) {
            return Fail("pcenc", i, 3);
        }
        i += 2;
    }
    return std::nullopt;
}

Failure UpTo(const char* check, QStringView text, std::int64_t limit)
{
    const std::int64_t value = Number(text);
    if (value < 0 || value > limit) {
        return Fail(check, 0, text.size());
    }
    return std::nullopt;
}

Failure PieceOfTotal(QStringView text)
{
    const qsizetype half = text.size() / 2;
    if (text.size() % 2 != 0 || half == 0 || !AllDigits(text)) {
        return Fail("pieceoftotal", 0, text.size());
    }
    const std::int64_t piece = Number(text.left(half));
    const std::int64_t total = Number(text.mid(half));
    if (piece == 0) {
        return Fail("pieceoftotal", 0, half);
    }
    if (total == 0) {
        return Fail("pieceoftotal", half, half);
    }
    if (piece > total) {
        return Fail("pieceoftotal", 0, text.size());
    }
    return std::nullopt;
}

Failure PositionInSequence(QStringView text)
{
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash <= 0 || slash == text.size() - 1) {
        return Fail("posinseqslash", 0, text.size());
    }
    const std::int64_t position = Number(text.left(slash));
    const std::int64_t count = Number(text.mid(slash + 1));
    if (position < 1 || count < 1 || text.left(slash).startsWith(QLatin1Char('0')) ||
        text.mid(slash + 1).startsWith(QLatin1Char('0')) || position > count) {
        return Fail("posinseqslash", 0, text.size());
    }
    return std::nullopt;
}

// URI- and file-safe base64, with at most two "=" of padding, only on a
// length that is a multiple of three.
Failure Base64(QStringView text)
{
    qsizetype pads = 0;
    while (pads < text.size() && text[text.size() - 1 - pads] == QLatin1Char('=')) {
        ++pads;
    }
    const qsizetype length = text.size() - pads;
    if (pads > 2 || (pads > 0 && text.size() % 3 != 0)) {
        return Fail("cset64", length, pads);
    }
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (!IsDigit(c) && !IsUpper(c) && !IsLower(c) && c != QLatin1Char('-') && c != QLatin1Char('_')) {
            return Fail("cset64", i, 1);
        }
    }
    return std::nullopt;
}

// The coupon structures read a run of fields, each at the cursor; a field
// cut short marks from its start to the end of the data.
class CouponReader {
public:
    CouponReader(const char* check, QStringView text) : mCheck(check), mText(text) {}

    bool AtEnd() const { return mPosition >= mText.size(); }
    QChar Peek() const { return mText[mPosition]; }
    qsizetype Position() const { return mPosition; }
    QStringView Text() const { return mText; }

    Failure Short() const
    {
        return AtEnd() ? Fail(mCheck, 0, mText.size()) : Fail(mCheck, mPosition, mText.size() - mPosition);
    }
    Failure Bad(qsizetype start, qsizetype length) const { return Fail(mCheck, start, length); }

    // Whether the optional field the digit introduces comes next; reads the digit.
    bool Introduces(QChar digit)
    {
        if (AtEnd() || Peek() != digit) {
            return false;
        }
        ++mPosition;
        return true;
    }

    // One digit from the allowed set; its value, or a failure.
    std::optional<int> Digit(const char* allowed, Failure& failure)
    {
        if (AtEnd()) {
            failure = Fail(mCheck, 0, mText.size());
            return std::nullopt;
        }
        const char c = static_cast<char>(mText[mPosition].unicode());
        if (!std::strchr(allowed, c)) {
            failure = Fail(mCheck, mPosition, 1);
            return std::nullopt;
        }
        ++mPosition;
        return c - '0';
    }

    // A field of the given length; its text, or a failure.
    std::optional<QStringView> Field(qsizetype length, Failure& failure)
    {
        if (mText.size() - mPosition < length) {
            failure = Short();
            return std::nullopt;
        }
        const QStringView field = mText.mid(mPosition, length);
        mPosition += length;
        return field;
    }

private:
    const char* mCheck;
    QStringView mText;
    qsizetype mPosition = 0;
};

// A company prefix after its length digit (0 to 6 for 6 to 12 digits; 9 for none where allowed).
Failure CouponCompanyPrefix(CouponReader& reader, const char* lengths, bool noneAllowed)
{
    Failure failure;
    const auto vli = reader.Digit(lengths, failure);
    if (!vli) {
        return failure;
    }
    const qsizetype length = noneAllowed && *vli == 9 ? 0 : *vli + 6;
    const qsizetype start = reader.Position();
    const auto prefix = reader.Field(length, failure);
    if (!prefix) {
        return failure;
    }
    if (length > 0 && CompanyPrefix("couponcode", *prefix, 0)) {
        return reader.Bad(start, length);
    }
    return std::nullopt;
}

// A value after its length digit (1 to 5).
Failure CouponValue(CouponReader& reader)
{
    Failure failure;
    const auto vli = reader.Digit("12345", failure);
    if (!vli || !reader.Field(*vli, failure)) {
        return failure;
    }
    return std::nullopt;
}

// A purchase requirement: its value, its code and the family code.
Failure CouponPurchase(CouponReader& reader)
{
    Failure failure = CouponValue(reader);
    if (failure) {
        return failure;
    }
    if (!reader.Digit("012349", failure) || !reader.Field(3, failure)) {
        return failure;
    }
    return std::nullopt;
}

Failure CouponDate(CouponReader& reader, QString& date)
{
    Failure failure;
    const qsizetype start = reader.Position();
    const auto field = reader.Field(6, failure);
    if (!field) {
        return failure;
    }
    if (Date("couponcode", *field, 2, false)) {
        return reader.Bad(start, 6);
    }
    date = field->toString();
    return std::nullopt;
}

// A coupon structure: digits only, read field by field, with nothing left over.
Failure Coupon(const char* check, QStringView text, Failure (*read)(CouponReader&))
{
    if (Failure bad = NonDigit(check, text, 0, text.size())) {
        return bad;
    }
    CouponReader reader(check, text);
    if (Failure failure = read(reader)) {
        return failure;
    }
    if (!reader.AtEnd()) {
        return reader.Bad(reader.Position(), text.size() - reader.Position());
    }
    return std::nullopt;
}

// The North American coupon code of AI 8110.
Failure CouponCodeFields(CouponReader& reader)
{
    Failure failure;
    if ((failure = CouponCompanyPrefix(reader, "0123456", false))) {
        return failure;
    }
    if (!reader.Field(6, failure)) { // offer code
        return failure;
    }
    if ((failure = CouponValue(reader)) || (failure = CouponPurchase(reader))) { // save value, first purchase
        return failure;
    }
    // Optional fields, each introduced by its number, in rising order.
    if (reader.Introduces(QLatin1Char('1'))) {
        if (!reader.Digit("0123", failure) || (failure = CouponPurchase(reader)) ||
            (failure = CouponCompanyPrefix(reader, "01234569", true))) {
            return failure;
        }
    }
    if (reader.Introduces(QLatin1Char('2'))) {
        if ((failure = CouponPurchase(reader)) || (failure = CouponCompanyPrefix(reader, "01234569", true))) {
            return failure;
        }
    }
    QString expiry;
    if (reader.Introduces(QLatin1Char('3'))) {
        if ((failure = CouponDate(reader, expiry))) {
            return failure;
        }
    }
    if (reader.Introduces(QLatin1Char('4'))) {
        QString start;
        if ((failure = CouponDate(reader, start))) {
            return failure;
        }
        if (!expiry.isEmpty() && start > expiry) {
            return reader.Bad(reader.Position() - 14, 14);
        }
    }
    if (reader.Introduces(QLatin1Char('5'))) {
        const auto vli = reader.Digit("0123456789", failure);
        if (!vli || !reader.Field(*vli + 6, failure)) {
            return failure;
        }
    }
    if (reader.Introduces(QLatin1Char('6'))) {
        const auto vli = reader.Digit("1234567", failure);
        if (!vli) {
            return failure;
        }
        const qsizetype start = reader.Position();
        const auto prefix = reader.Field(*vli + 6, failure);
        if (!prefix) {
            return failure;
        }
        if (CompanyPrefix("couponcode", *prefix, 0)) {
            return reader.Bad(start, *vli + 6);
        }
    }
    if (reader.Introduces(QLatin1Char('9'))) {
        if (!reader.Digit("01256", failure) || !reader.Digit("012", failure) || !reader.Digit("0123456789", failure) ||
            !reader.Digit("01", failure)) {
            return failure;
        }
    }
    return std::nullopt;
}

// The positive-offer coupon code of AI 8112.
Failure CouponPositiveOfferFields(CouponReader& reader)
{
    Failure failure;
    if (!reader.Digit("01", failure)) { // format code
        return failure;
    }
    const auto funder = reader.Digit("0123456", failure);
    if (!funder || !reader.Field(*funder + 6, failure) || !reader.Field(6, failure)) {
        return failure;
    }
    const auto serial = reader.Digit("0123456789", failure);
    if (!serial || !reader.Field(*serial + 6, failure)) {
        return failure;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The checks by name

struct NamedCheck {
    const char* name;
    const char* description;
    std::function<Failure(QStringView)> run;
};

const std::vector<NamedCheck>& Checks()
{
    static const std::vector<NamedCheck> checks = {
        {"csum", "GS1 check digit", CheckDigit},
        {"csumalpha", "GS1 check character pair", CheckPair},
        {"gcppos1", "GS1 company prefix", [](QStringView t) { return CompanyPrefix("gcppos1", t, 0); }},
        {"gcppos2", "GS1 company prefix after the first digit",
         [](QStringView t) { return CompanyPrefix("gcppos2", t, 1); }},
        {"yymmdd", "date as YYMMDD", [](QStringView t) { return Date("yymmdd", t, 2, false); }},
        {"yymmd0", "date as YYMMDD, day 00 for none", [](QStringView t) { return Date("yymmd0", t, 2, true); }},
        {"yyyymmdd", "date as YYYYMMDD", [](QStringView t) { return Date("yyyymmdd", t, 4, false); }},
        {"hhmi", "time as HHMM",
         [](QStringView t) -> Failure {
             if (t.size() != 4) {
                 return Fail("hhmi", 0, t.size());
             }
             if (Bounded("hhmi", t.left(2), 23)) {
                 return Fail("hhmi", 0, 2);
             }
             if (Bounded("hhmi", t.mid(2), 59)) {
                 return Fail("hhmi", 2, 2);
             }
             return std::nullopt;
         }},
        {"hh", "hour, 00 to 23", [](QStringView t) { return Bounded("hh", t, 23); }},
        {"mi", "minute, 00 to 59", [](QStringView t) { return Bounded("mi", t, 59); }},
        {"ss", "second, 00 to 59", [](QStringView t) { return Bounded("ss", t, 59); }},
        {"iso3166", "ISO 3166 country code",
         [](QStringView t) { return InNumberList(t, kCountryNumeric) ? Failure() : Fail("iso3166", 0, t.size()); }},
        {"iso3166999", "ISO 3166 country code or 999",
         [](QStringView t) {
             return t == u"999" || InNumberList(t, kCountryNumeric) ? Failure() : Fail("iso3166999", 0, t.size());
         }},
        {"iso3166alpha2", "ISO 3166 two-letter country code",
         [](QStringView t) {
             return t.size() == 2 && InTextList(t, kCountryAlpha2) ? Failure() : Fail("iso3166alpha2", 0, t.size());
         }},
        {"iso4217", "ISO 4217 currency code",
         [](QStringView t) { return InNumberList(t, kCurrencyNumeric) ? Failure() : Fail("iso4217", 0, t.size()); }},
        {"iban", "IBAN with its check digits", Iban},
        {"pcenc", "percent-encoding: \"%\" and two hexadecimal digits", PercentEncoding},
        {"latitude", "latitude, at most 1800000000", [](QStringView t) { return UpTo("latitude", t, 1800000000); }},
        {"longitude", "longitude, at most 3600000000",
         [](QStringView t) { return UpTo("longitude", t, 3600000000LL); }},
        {"pieceoftotal", "piece number of a total, neither 0 and the piece no greater", PieceOfTotal},
        {"winding", "winding direction 0, 1 or 9", [](QStringView t) { return OneOf("winding", t, "019"); }},
        {"nonzero", "a value other than zero",
         [](QStringView t) {
             return std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char('0'); })
                        ? Fail("nonzero", 0, t.size())
                        : Failure();
         }},
        {"zero", "the digit 0", [](QStringView t) { return OneOf("zero", t, "0"); }},
        {"yesno", "0 for no or 1 for yes", [](QStringView t) { return OneOf("yesno", t, "01"); }},
        {"iso5218", "ISO 5218 sex code 0, 1, 2 or 9", [](QStringView t) { return OneOf("iso5218", t, "0129"); }},
        {"hyphen", "a hyphen",
         [](QStringView t) {
             return std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char('-'); })
                        ? Failure()
                        : Fail("hyphen", 0, t.size());
         }},
        {"nozeroprefix", "no leading zero",
         [](QStringView t) {
             return t.size() > 1 && t[0] == QLatin1Char('0') ? Fail("nozeroprefix", 0, 1) : Failure();
         }},
        {"hasnondigit", "at least one character that is not a digit",
         [](QStringView t) { return AllDigits(t) ? Fail("hasnondigit", 0, t.size()) : Failure(); }},
        {"mediatype", "AIDC media type 01 to 10 or 80 to 99",
         [](QStringView t) {
             const std::int64_t v = t.size() == 2 ? Number(t) : -1;
             return (v >= 1 && v <= 10) || (v >= 80 && v <= 99) ? Failure() : Fail("mediatype", 0, t.size());
         }},
        {"packagetype", "package type code",
         [](QStringView t) { return InTextList(t, kPackageTypes) ? Failure() : Fail("packagetype", 0, t.size()); }},
        {"posinseqslash", "position and count as \"1/2\"", PositionInSequence},
        {"importeridx", "importer index: a digit, letter, \"-\" or \"_\"",
         [](QStringView t) {
             const bool ok = t.size() == 1 && (IsDigit(t[0]) || IsUpper(t[0]) || IsLower(t[0]) ||
                                               t[0] == QLatin1Char('-') || t[0] == QLatin1Char('_'));
             return ok ? Failure() : Fail("importeridx", 0, t.size());
         }},
        {"couponcode", "North American coupon code",
         [](QStringView t) { return Coupon("couponcode", t, CouponCodeFields); }},
        {"couponposoffer", "positive offer file coupon code",
         [](QStringView t) { return Coupon("couponposoffer", t, CouponPositiveOfferFields); }},
        {"cset64", "URI- and file-safe base64 with its padding", Base64},
    };
    return checks;
}

const NamedCheck* Find(QStringView name)
{
    for (const NamedCheck& check : Checks()) {
        if (name == QLatin1String(check.name)) {
            return &check;
        }
    }
    return nullptr;
}

} // namespace

std::optional<DataFieldCheckFailure> DataFieldChecks::RunCheck(const QString& name, QStringView component)
{
    const NamedCheck* check = Find(name);
    return check ? check->run(component) : std::nullopt;
}

bool DataFieldChecks::IsKnown(const QString& name)
{
    return Find(name) != nullptr;
}

QString DataFieldChecks::Description(const QString& name)
{
    const NamedCheck* check = Find(name);
    return check ? QString::fromUtf8(check->description) : QString();
}

std::optional<DataFieldCheckFailure> DataFieldChecks::Run(const QString& checks, const QString& data)
{
    const QStringView field(data);
    qsizetype position = 0;
    for (const QStringView token : QStringView(checks).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype comma = token.indexOf(QLatin1Char(','));
        QStringView layout = comma < 0 ? token : token.left(comma);
        const bool optional = layout.startsWith(QLatin1Char('['));
        if (optional) {
            layout = layout.mid(1);
        }
        if (layout.endsWith(QLatin1Char(']'))) {
            layout.chop(1);
        }
        if (layout.size() < 2) {
            continue;
        }
        const QChar type = layout.at(0);
        const QStringView lengths = layout.mid(1);
        const qsizetype dots = lengths.indexOf(QLatin1String(".."));
        const qsizetype minimum = dots < 0 ? lengths.toInt() : (dots == 0 ? 1 : lengths.left(dots).toInt());
        const qsizetype maximum = dots < 0 ? minimum : lengths.mid(dots + 2).toInt();

        const qsizetype remaining = field.size() - position;
        if (remaining == 0 && optional) {
            break;
        }
        const qsizetype taken = std::min(remaining, maximum);
        if (taken < minimum) {
            DataFieldCheckFailure failure;
            failure.start = position;
            failure.length = remaining;
            return failure;
        }
        const QStringView component = field.mid(position, taken);
        const auto run = [&](QStringView name) -> Failure {
            const NamedCheck* check = Find(name);
            auto failure = check ? check->run(component) : std::nullopt;
            if (failure) {
                failure->start += position;
            }
            return failure;
        };
        if (type == QLatin1Char('Z')) {
            if (auto failure = run(u"cset64")) {
                return failure;
            }
        }
        if (comma >= 0) {
            for (const QStringView name : token.mid(comma + 1).split(QLatin1Char(','))) {
                if (auto failure = run(name)) {
                    return failure;
                }
            }
        }
        position += taken;
    }
    return std::nullopt;
}

} // namespace Zephral
