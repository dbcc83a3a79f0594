// The ISBN editor's conversions between typed texts and the encoder's values.
#include "editors/books/BarcodeISBNWin.h"

#include "editor/panel/BatchRows.h"
#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "platform/MessageText.h"
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/common/DigitValues.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kISBN13 = QStringLiteral("[ISBN13]");
const QString kISBN10 = QStringLiteral("[ISBN10]");

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsValidCharacter(QChar c)
{
    return ZephralISBN::NumberCharacters.contains(c);
}

bool IsBookPrefix(const QString& text)
{
    return ZephralISBN::IsPrefix(text);
}

// The text's first nine digits with every space and hyphen before its tenth
// digit, the missing digits added as "0" at the end; other characters dropped.
QString NineDigits(const QString& text)
{
    QString result;
    result.reserve(text.size() + 9);
    int digits = 0;
    for (const QChar c : text) {
        if (IsDigit(c)) {
            if (digits == 9) break;
            result += c;
            ++digits;
        } else if (c == u' ' || c == u'-') {
            result += c;
        }
    }
    return result + StringParsing::Zeros(9 - digits);
}

// The valid characters of a value field's text, in order.
QString ValidCharacters(const QString& text)
{
    QString valid;
    for (const QChar c : text) {
        if (IsValidCharacter(c)) valid += c;
    }
    return valid;
}

// Index of the nth (1-based) valid character, or -1.
qsizetype IndexOfValid(const QString& text, int n)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsValidCharacter(text[i]) && --n == 0) return i;
    }
    return -1;
}

// A batch row from its first digit, without blanks at either end.
QString RowFromFirstDigit(const QString& row)
{
    qsizetype first = 0;
    while (first < row.size() && !IsDigit(row[first])) ++first;
    return (first < row.size() ? row.mid(first) : row).trimmed();
}

bool HasOwnPrefix(const QString& text)
{
    const QString digits = StringParsing::FilterDigits(text);
    return digits.size() >= 11 && IsBookPrefix(digits.left(3));
}

// 5 or more characters give the first 5, 2 to 4 the first 2, fewer none.
QString AddOnLength(const QString& candidate)
{
    if (candidate.size() >= 5) return candidate.left(5);
    if (candidate.size() >= 2) return candidate.left(2);
    return {};
}

// Whole cents as a price: "19.95", "5.5", "5".
QString PriceText(std::int64_t cents)
{
    QString text = QString::number(cents / 100);
    const std::int64_t fraction = cents % 100;
    if (fraction == 0) return text;
    if (fraction % 10 == 0) return text + QLatin1Char('.') + QString::number(fraction / 10);
    return text + QLatin1Char('.') + QString::number(fraction).rightJustified(2, u'0');
}

// The cents of a US dollar price: its leading digits with at most one point,
// a point as the decimal separator whatever the locale; 0 without a number.
// A price of a million dollars or more is answered as that, so that no long
// text reaches the floating-point arithmetic.
double CentsOf(const QString& text)
{
    QString number;
    bool point = false;
    for (const QChar c : text) {
        if (IsDigit(c)) {
            number += c;
        } else if (c == u'.' && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    const qsizetype dot = number.indexOf(u'.');
    QString whole = dot < 0 ? number : number.left(dot);
    while (whole.startsWith(u'0')) whole.remove(0, 1);
    if (whole.size() > 6) return 1e8;
    bool ok = false;
    const double price = number.toDouble(&ok);
    return ok ? std::round(price * 100.0) : 0.0;
}

} // namespace

QString BarcodeISBNWin::ParseValue(const QString& text)
{
    return ValueCalculations::AddGS1CheckDigit(StringParsing::ZeroPadRight(StringParsing::FilterDigits(text), 12));
}

QString BarcodeISBNWin::ParseISBN10(const QString& body)
{
    QString text = body;
    if (StringParsing::CountDigits(text) > 10) {
        if (text.startsWith(QLatin1String("979"))) return {};
        if (text.startsWith(QLatin1String("978"))) text = text.mid(3);
    }
    const QString walked = NineDigits(text);
    return walked + ValueCalculations::ISBN10CheckDigit(StringParsing::FilterDigits(walked));
}

QString BarcodeISBNWin::ParseISBN13(const QString& prefix, const QString& body)
{
    if (!IsBookPrefix(prefix)) return {};
    const QString joined = prefix + QLatin1Char('-') + NineDigits(body);
    return joined + QString::number(ValueCalculations::GS1CheckDigit(StringParsing::FilterDigits(joined)));
}

QString BarcodeISBNWin::ParseISBN13(const QString& value)
{
    QString rest = value.mid(3);
    while (rest.startsWith(u'-')) rest.remove(0, 1);
    return ParseISBN13(value.left(3), rest);
}

QString BarcodeISBNWin::ParseISBNLines(const QString& prefix, const QString& body, const QString& pattern)
{
    if (!IsBookPrefix(prefix)) return {};
    // The pattern's lines, each trimmed, made once for the pattern asked last
    // (a batch asks one pattern of every row).
    struct Laid {
        bool made = false;
        QString pattern;
        QString lines;
    };
    thread_local Laid laid;
    if (!laid.made || laid.pattern != pattern) {
        QString lines = pattern.contains(kISBN10) || pattern.contains(kISBN13) ? pattern : QString();
        lines.replace(QLatin1String("&&"), QLatin1String("&"));
        QStringList pieces = lines.split(u'&');
        for (QString& piece : pieces) piece = piece.trimmed();
        laid = {true, pattern, pieces.join(u'\n')};
    }
    QString lines = laid.lines;
    if (lines.contains(kISBN10)) lines.replace(kISBN10, ParseISBN10(body));
    if (lines.contains(kISBN13)) lines.replace(kISBN13, ParseISBN13(prefix, body));
    return lines.trimmed();
}

QString BarcodeISBNWin::ParseISBNLines(const QString& value, const QString& pattern)
{
    QString rest = value.mid(3);
    while (rest.startsWith(u'-')) rest.remove(0, 1);
    return ParseISBNLines(value.left(3), rest, pattern);
}

QStringList BarcodeISBNWin::TextTemplates(bool with978Rows)
{
    struct Row {
        const char* text;
        bool only978;
    };
    static constexpr Row rows[] = {
        {"None", false},
        {"ISBN-13: [ISBN13] && ISBN-10: [ISBN10]", true},
        {"ISBN-10: [ISBN10] && ISBN-13: [ISBN13]", true},
        {"ISBN-13: [ISBN13]", false},
        {"ISBN: [ISBN13]", false},
        {"ISBN [ISBN13]", false},
        {"ISBN-10: [ISBN10]", true},
        {"ISBN: [ISBN10]", true},
        {"ISBN [ISBN10]", true},
    };
    // Made once: each batch row asks for them.
    const auto made = [](bool with978) {
        QStringList templates;
        for (const Row& row : rows) {
            if (with978 || !row.only978) templates << QString::fromLatin1(row.text);
        }
        return templates;
    };
    static const QStringList with978 = made(true), without978 = made(false);
    return with978Rows ? with978 : without978;
}

QString BarcodeISBNWin::ParsePrice(std::int64_t type, const QString& text)
{
    QString candidate;
    if (type == USD) {
        const double cents = CentsOf(text);
        if (cents >= 1 && cents <= 9998) {
            candidate =
                QLatin1Char('5') + QString::number(ValueCalculations::TruncatedInteger(cents)).rightJustified(4, u'0');
        } else if (cents >= 10000 && cents <= 49999) {
            candidate = QString::number(ValueCalculations::TruncatedInteger(cents));
        } else {
            candidate = QStringLiteral("90000");
        }
    } else if (type == Custom) {
        candidate = StringParsing::FilterDigits(text);
    }
    return AddOnLength(candidate);
}

QString BarcodeISBNWin::BatchAddOnTakes()
{
    return QStringLiteral("a US dollar price of digits and one point, at most 2 digits after it (19.95), or %1")
        .arg(DigitValues::AddOnTakes());
}

std::optional<QString> BarcodeISBNWin::PriceFault(QStringView text)
{
    const QString quoted = Platform::QuotedInMessage(text);
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return IsDigit(c) || c == u'.'; })) {
        return QStringLiteral("%1 holds other characters than digits and a point").arg(quoted);
    }
    const qsizetype point = text.indexOf(u'.');
    if (point < 0) return QStringLiteral("%1 holds no point").arg(quoted);
    if (text.indexOf(u'.', point + 1) >= 0) return QStringLiteral("%1 holds more than one point").arg(quoted);
    if (text.size() == 1) return QStringLiteral("%1 has no digits").arg(quoted);
    const qsizetype decimals = text.size() - point - 1;
    if (decimals > 2) return QStringLiteral("%1 has %2 digits after the point").arg(quoted).arg(decimals);
    return std::nullopt;
}

QString BarcodeISBNWin::BatchAddOn(const QString& cell)
{
    const QString name = QStringLiteral("The add-on");
    if (!cell.contains(u'.')) {
        EditorPanel::BatchRows::RequireTaken(name, DigitValues::AddOnFault(cell), &BatchAddOnTakes);
        return cell;
    }
    EditorPanel::BatchRows::RequireTaken(name, PriceFault(cell), &BatchAddOnTakes);
    return ParsePrice(USD, cell);
}

QString BarcodeISBNWin::AddOnToPriceField(const QString& addOn, std::int64_t type)
{
    const QString digits = StringParsing::FilterDigits(addOn);
    if (type != USD) return AddOnLength(digits);
    if (digits.size() != 5) return {};
    const std::int64_t n = digits.toLongLong();
    if (n >= 10000 && n <= 49999) return PriceText(n);
    return n >= 50001 && n <= 59998 ? PriceText(n - 50000) : QString();
}

BarcodeISBNWin::LoadedPrice BarcodeISBNWin::PriceOfAddOn(const QString& addOn)
{
    if (addOn.isEmpty()) return {None, {}};
    if (addOn == QLatin1String("90000")) return {USD, {}};
    const QString price = addOn.size() == 5 ? AddOnToPriceField(addOn, USD) : QString();
    if (!price.isEmpty()) return {USD, price};
    return {Custom, addOn};
}

int BarcodeISBNWin::ValueCapacity(const QString& text)
{
    return IsBookPrefix(ValidCharacters(text).left(3)) ? 13 : 10;
}

std::optional<QString> BarcodeISBNWin::ValueCountFault(const QString& before, const QString& text)
{
    const qsizetype count = ValidCharacters(text).size();
    if (count <= ValueCapacity(text) || count <= ValidCharacters(before).size()) return std::nullopt;
    return QStringLiteral("%1 holds %2 digits: %3 takes %4.")
        .arg(Platform::QuotedInMessage(text))
        .arg(count)
        .arg(ZephralISBN::SymbologyName, ZephralISBN::BookNumberTakes());
}

BarcodeISBNWin::ShapedValue BarcodeISBNWin::ShapeValueText(const QString& text)
{
    const QString valid = ValidCharacters(text);
    if ((valid.size() == 12 || valid.size() == 13) && IsBookPrefix(valid.left(3))) {
        const qsizetype third = IndexOfValid(text, 3);
        const bool validFollows = third + 1 < text.size() && IsValidCharacter(text[third + 1]);
        return {text.mid(third + (validFollows ? 1 : 2)), valid.left(3)};
    }
    const int capacity = ValueCapacity(text);
    if (valid.size() > capacity) return {text.left(IndexOfValid(text, capacity + 1)), std::nullopt};
    return {text, std::nullopt};
}

std::optional<QString> BarcodeISBNWin::WholeBodyFault(const QString& prefix, const QString& body)
{
    const QString number = StringParsing::FilterCharset(body, ZephralISBN::NumberCharacters);
    if (number.size() != 10) return std::nullopt;
    // The field also holds an ISBN-13 whose prefix it moved to the menu: its
    // body ends in the ISBN-13's check digit.
    // (Asked without the fault's words, which a list's every row would build.)
    const QString whole = prefix + number;
    if (IsBookPrefix(prefix) && std::all_of(whole.begin(), whole.end(), DigitValues::IsDigit) &&
        whole.back() == DigitValues::GS1Check(QStringView(whole).first(whole.size() - 1))) {
        return std::nullopt;
    }
    return ZephralISBN::BookNumberFault(prefix + number, false);
}

QString BarcodeISBNWin::BatchRowText(const QString& row, const QString& prefix)
{
    const QString text = RowFromFirstDigit(row);
    return HasOwnPrefix(text) ? text : prefix + text;
}

bool BarcodeISBNWin::BatchRowHasPrefix(const QString& row)
{
    return HasOwnPrefix(RowFromFirstDigit(row));
}

std::optional<QString> BarcodeISBNWin::BatchRowRefusal(const QString& row, const QString& prefix)
{
    // The field's characters, an ISBN-10's check digit X among them, and at
    // most 13 digits, as written: without the menu's prefix.
    if (!ZephralISBN::TypedCarries(BatchRowText(row, QString()))) return ZephralISBN::TypedRefusal();
    // A row without a prefix of its own, of the field's ten characters at
    // most, is the field's text after the menu's prefix, read as the field
    // reads it typed: fewer characters completed, ten refused where
    // WholeBodyFault refuses them.
    const QString body = StringParsing::FilterCharset(BatchRowText(row, QString()), ZephralISBN::NumberCharacters);
    if (!BatchRowHasPrefix(row) && !body.isEmpty() && body.size() <= 10) {
        return EditorPanel::BatchRows::TakenRefusal(ZephralISBN::SymbologyName, WholeBodyFault(prefix, body),
                                                    &ZephralISBN::BookNumberTakes);
    }
    // The book number as written: all its digits, its check character
    // computed only where it is left out.
    const QString number = StringParsing::FilterCharset(BatchRowText(row, prefix), ZephralISBN::NumberCharacters);
    return EditorPanel::BatchRows::TakenRefusal(ZephralISBN::SymbologyName,
                                                ZephralISBN::BookNumberFault(number, BatchRowHasPrefix(row)),
                                                &ZephralISBN::BookNumberTakes);
}
