// The ISMN editor's conversions between the typed text and the encoder's values.
#include "editors/books/BarcodeISMNWin.h"

#include "engine/StringParsing.h"
#include "engine/ValueCalculations.h"
#include "symbologies/books/ZephralISMN.h"

namespace {

// Spelled exactly as in TextTemplates: a template with neither spelling gives an empty line.
const QString kISMN13 = QStringLiteral("[ISMN13]");
const QString kISMN10 = QStringLiteral("[ISMN10]");

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Works on the eight item digits alone; the "M" form and the 979-0 form therefore share one check
// digit.
QString CheckDigitOf(const QString& items)
{
    return QString::number(ValueCalculations::GS1CheckDigit(QStringLiteral("9790") + items));
}

} // namespace

QString BarcodeISMNWin::ItemPart(const QString& text)
{
    const QString digits = StringParsing::FilterDigits(text);
    // Twelve digits are the form without its check digit. Fewer are taken as item digits even when
    // they begin 9790.
    if ((digits.size() != 12 && digits.size() != 13) || !digits.startsWith(QLatin1String("9790"))) {
        return text;
    }
    int seen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Cuts behind the fourth digit, wherever separators stand: "979-0-2306-7118-7" leaves
        // "-2306-7118-7".
        if (IsDigit(text[i]) && ++seen == 4) return text.mid(i + 1);
    }
    return text;
}

std::optional<QString> BarcodeISMNWin::WholeNumberFault(const QString& text)
{
    return ZephralISMN::TypedFault(text);
}

QString BarcodeISMNWin::ParseValue(const QString& text)
{
    // "M-2306" gives the items 23060000, the check digit 2 and so the value "230600002".
    const QString items = StringParsing::ZeroPadRight(StringParsing::FilterDigits(ItemPart(text)), 8);
    return items + CheckDigitOf(items);
}

QString BarcodeISMNWin::ParseISMNDisplayValue(const QString& text, const QString& pattern)
{
    QString kept;
    int digits = 0;
    for (const QChar c : ItemPart(text)) {
        if (kept.isEmpty() && (c == u'M' || c == u'm')) {
            kept += c;
        } else if (IsDigit(c)) {
            // The ninth digit is a typed check digit: it is left out and the computed one takes
            // its place, after any hyphen already kept.
            if (++digits == 9) break;
            kept += c;
        } else if (c == u' ' || c == u'-') {
            kept += c;
        }
    }
    if (digits < 8) kept += StringParsing::Zeros(8 - digits);
    kept += CheckDigitOf(StringParsing::FilterDigits(kept));
    if (!kept.startsWith(u'M', Qt::CaseInsensitive)) kept.prepend(u'M');
    const QString ismn10 = kept;
    QString rest = ismn10.mid(1);
    // Drops the hyphen after the "M", which would otherwise double the one ending "979-0-".
    if (rest.startsWith(u'-')) rest.remove(0, 1);
    const QString ismn13 = QStringLiteral("979-0-") + rest;

    if (!pattern.contains(kISMN13) && !pattern.contains(kISMN10)) return {};
    QString line = pattern;
    line.replace(kISMN13, ismn13);
    line.replace(kISMN10, ismn10);
    return line;
}

QStringList BarcodeISMNWin::TextTemplates()
{
    // The menu's opening row and its reset row are chosen by position, so a changed order changes
    // both.
    return {QStringLiteral("None"),         QStringLiteral("ISMN [ISMN13]"), QStringLiteral("ISMN: [ISMN13]"),
            QStringLiteral("ISMN[ISMN13]"), QStringLiteral("ISMN [ISMN10]"), QStringLiteral("ISMN: [ISMN10]"),
            QStringLiteral("ISMN[ISMN10]")};
}

QString BarcodeISMNWin::BatchRowText(const QString& row)
{
    return StringParsing::FilterCharset(row, ZephralISMN::RowCharacters);
}
