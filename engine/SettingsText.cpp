#include "engine/SettingsText.h"

#include "engine/ValueCalculations.h"

#include "engine/PostScriptNumbers.h"
#include "platform/MessageText.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <mutex>

namespace SettingsText {

QString Lasting(const QString& text)
{
    // A literal already counts no references.
    if (text.isEmpty() || !text.data_ptr().isMutable()) return text;
    // Never destroyed: texts held by tables of static objects outlive any
    // destructor's turn, and the table keeps every holding reachable.
    static auto* const lock = new std::mutex;
    static auto* const held = new QHash<QString, QString>;
    const std::lock_guard guard(*lock);
    const auto found = held->constFind(text);
    if (found != held->constEnd()) return *found;
    auto* units = new char16_t[std::size_t(text.size()) + 1];
    std::copy(text.utf16(), text.utf16() + text.size(), units);
    units[text.size()] = u'\0';
    const QString lasting = QString::fromRawData(reinterpret_cast<const QChar*>(units), text.size());
    held->insert(text, lasting);
    return lasting;
}

bool SameKey(const QString& key, const QString& expected)
{
    // Folding case keeps each UTF-16 unit one unit: texts of two lengths differ.
    if (key.size() != expected.size()) return false;
    // Keys are ASCII as a rule, whose letters fold to their small letters;
    // any other unit (some fold to ASCII letters) is left to the full folding.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t a = key[i].unicode(), b = expected[i].unicode();
        if (a >= 0x80 || b >= 0x80) return key.compare(expected, Qt::CaseInsensitive) == 0;
        if (lower(a) != lower(b)) return false;
    }
    return true;
}

bool IsYes(const QString& value)
{
    return SameKey(value, QStringLiteral("Yes"));
}

QString YesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString YesNoWords()
{
    return QStringLiteral("\"Yes\" or \"No\"");
}

std::optional<QString> YesNoNotWritten(const QString& value)
{
    if (IsYes(value) || SameKey(value, QStringLiteral("No"))) return std::nullopt;
    return QStringLiteral("%1 is not %2").arg(Platform::QuotedInMessage(value), YesNoWords());
}

char* WriteFraction(char* at, double value, std::int64_t decimals)
{
    char* const last = PostScriptNumbers::Write(at, value, decimals);
    // The zero before the point goes: "0.5" is written ".5", "-0.5" "-.5".
    char* const zero = at[0] == '-' ? at + 1 : at;
    if (last - zero < 2 || zero[0] != '0' || zero[1] != '.') return last;
    return std::copy(zero + 1, last, zero);
}

QString Fraction(double value, std::int64_t decimals)
{
    std::array<char, PostScriptNumbers::MaxLength> text;
    return QString::fromLatin1(text.data(), WriteFraction(text.data(), value, decimals) - text.data());
}

QString Millimetres(double value)
{
    return ValueCalculations::FormatPS(value, 8) + QStringLiteral(" mm");
}

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number at the beginning of text in C notation after ASCII blanks: a
// sign, digits with at most one point (at least one digit), and an exponent
// when it has digits; empty when there is none. It reads what
// ^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? matches, without the blanks (a
// scan, so that reading settings compiles no regular expression). Like the
// expression, it reads nothing from a text that is not valid UTF-16.
QStringView NumberAtStart(QStringView text)
{
    if (!text.isValidUtf16()) return {};
    const qsizetype size = text.size();
    const auto digitAt = [&](qsizetype i) { return i < size && IsDigit(text[i]); };
    qsizetype i = 0;
    while (i < size && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    const qsizetype start = i;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) ++i;
    if (digitAt(i)) {
        while (digitAt(i)) ++i;
        if (i < size && text[i] == u'.') ++i;
    } else if (i < size && text[i] == u'.' && digitAt(i + 1)) {
        ++i;
    } else {
        return {};
    }
    while (digitAt(i)) ++i;
    if (i < size && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype exponent = i + 1;
        if (exponent < size && (text[exponent] == u'+' || text[exponent] == u'-')) ++exponent;
        if (digitAt(exponent)) {
            while (digitAt(exponent)) ++exponent;
            i = exponent;
        }
    }
    return text.sliced(start, i - start);
}

} // namespace

std::optional<double> PlainDecimal(QStringView text)
{
    // Longer texts are rare enough to leave to Qt.
    constexpr qsizetype kLongest = 40;
    qsizetype i = !text.isEmpty() && text[0] == u'+' ? 1 : 0; // std::from_chars reads no plus sign
    if (text.size() - i < 1 || text.size() > kLongest || text[i] == u'+' || (text[i] == u'-' && i > 0)) {
        return std::nullopt;
    }
    std::array<char, kLongest> ascii;
    std::size_t length = 0;
    bool exponent = false;
    bool significant = false; // a digit other than 0 before the exponent
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'e' || c == u'E') {
            exponent = true;
        } else if (c >= u'1' && c <= u'9') {
            significant = significant || !exponent;
        } else if (c != u'0' && c != u'.' && c != u'-' && c != u'+') {
            return std::nullopt;
        }
        ascii[length++] = char(c);
    }
    double value = 0;
    const char* const end = ascii.data() + length;
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end) return std::nullopt;
    if (value == 0 ? significant : !std::isnormal(value)) return std::nullopt;
    return value;
}

double LeadingNumber(const QString& text)
{
    // QString::toDouble reads the C locale whatever the user's locale.
    const QStringView number = NumberAtStart(text);
    if (number.isEmpty()) return 0;
    if (const std::optional<double> plain = PlainDecimal(number)) return *plain;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

std::int64_t LeadingInteger(const QString& text)
{
    return ValueCalculations::TruncatedInteger(LeadingNumber(text));
}

namespace {

// The number of a text in the form, without its unit; none for another text.
std::optional<QStringView> NumberPart(QStringView text, const NumberForm& form)
{
    if (!text.endsWith(form.unit)) return std::nullopt;
    const QStringView number = text.chopped(form.unit.size());
    // Digits after an optional minus sign, and a point with digits after it
    // unless whole: at least one digit on either side of the point.
    qsizetype i = !number.isEmpty() && number[0] == u'-' ? 1 : 0;
    const qsizetype first = i;
    while (i < number.size() && IsDigit(number[i])) ++i;
    const bool before = i > first;
    bool after = false;
    if (!form.whole && i < number.size() && number[i] == u'.') {
        const qsizetype point = ++i;
        while (i < number.size() && IsDigit(number[i])) ++i;
        after = i > point;
        if (!after) return std::nullopt;
    }
    if (i != number.size() || !(before || after)) return std::nullopt;
    return number;
}

// Whether a whole number's digits lie beyond a 64-bit whole number, which
// would read as its largest or smallest.
bool BeyondWholeRange(QStringView number)
{
    const bool negative = number.startsWith(u'-');
    QStringView digits = negative ? number.mid(1) : number;
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
    const QLatin1StringView most(negative ? "9223372036854775808" : "9223372036854775807");
    if (digits.size() != most.size()) return digits.size() > most.size();
    return digits.compare(most) > 0;
}

// That number's value; none beyond a double's range, which LeadingNumber
// reads as 0.
std::optional<double> NumberValue(QStringView number)
{
    // The scan of LeadingNumber reads exactly these texts.
    if (const std::optional<double> plain = PlainDecimal(number)) return *plain;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<double> WrittenNumber(QStringView text, const NumberForm& form)
{
    const std::optional<QStringView> number = NumberPart(text, form);
    if (number && form.whole && BeyondWholeRange(*number)) return std::nullopt;
    return number ? NumberValue(*number) : std::nullopt;
}

QString WholeNumberText(QStringView text, const NumberForm& form)
{
    if (!form.whole || !WrittenNumber(text, form)) return {};
    const QStringView number = *NumberPart(text, form);
    const bool negative = number.startsWith(u'-');
    QStringView digits = negative ? number.mid(1) : number;
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
    const bool zero = digits == QStringView(u"0");
    return (negative && !zero ? QStringLiteral("-") : QString()) + digits.toString() + form.unit;
}

std::optional<QString> NumberNotWritten(QStringView text, const NumberForm& form)
{
    const std::optional<QStringView> number = NumberPart(text, form);
    if (number && WrittenNumber(text, form)) return std::nullopt;
    const QString quoted = Platform::QuotedInMessage(text);
    if (number) return QStringLiteral("%1 is beyond the largest number a setting holds").arg(quoted);
    return QStringLiteral("%1 is not %2").arg(quoted, NumberFormWords(form));
}

std::optional<QString> WholeNumberNotTaken(const QString& text, const std::function<bool(std::int64_t)>& allowed,
                                           const QString& words)
{
    const NumberForm whole{true, {}};
    const std::optional<double> number = WrittenNumber(text, whole);
    if (!number) return NumberNotWritten(text, whole);
    if (allowed(ValueCalculations::TruncatedInteger(*number))) return std::nullopt;
    return QStringLiteral("%1 is not one the editor gives: it takes %2").arg(Platform::QuotedInMessage(text), words);
}

std::optional<QString> WholeNumberNotOneOf(const QString& text, std::initializer_list<std::int64_t> numbers,
                                           const QString& words)
{
    return WholeNumberNotTaken(
        text, [numbers](std::int64_t n) { return std::find(numbers.begin(), numbers.end(), n) != numbers.end(); },
        words);
}

QString FontOptionWords()
{
    return QStringLiteral("0 (the face chosen), 1 (the symbol's own), 2 (OCR-A) or 3 (OCR-B)");
}

QString NumberFormWords(const NumberForm& form)
{
    QString words = form.whole ? QStringLiteral("a whole number as settings files write it: digits after an optional "
                                                "minus sign")
                               : QStringLiteral("a number as settings files write it: digits after an optional minus "
                                                "sign, with a point before any decimals");
    if (!form.unit.isEmpty()) words += QStringLiteral(", then \"%1\"").arg(form.unit);
    return words;
}

QString WrittenUnit(const QString& zero)
{
    return zero.mid(NumberAtStart(zero).size());
}

namespace {

// UTF-8 as it is: QString::fromUtf8 skips a byte order mark at the beginning.
QString DecodedUTF8(const QByteArray& bytes, bool* failed = nullptr)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (failed) *failed = decoder.hasError();
    return text;
}

} // namespace

QString Base64Value(const QString& value)
{
    return QString::fromLatin1(value.toUtf8().toBase64());
}

QString FromBase64Value(const QString& text)
{
    return DecodedUTF8(QByteArray::fromBase64(text.toLatin1()));
}

std::optional<QString> ExactUTF8(const QByteArray& bytes)
{
    bool failed = false;
    QString text = DecodedUTF8(bytes, &failed);
    if (failed || text.toUtf8() != bytes) return std::nullopt;
    return text;
}

} // namespace SettingsText
