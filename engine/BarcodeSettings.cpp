#include "engine/BarcodeSettings.h"

#include "engine/StringParsing.h"

#include <QStringList>
#include <exception>

namespace {

bool SameKey(const QString& a, const QString& b)
{
    // Folding case keeps each UTF-16 unit one unit: texts of two lengths differ.
    return a.size() == b.size() && QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The code of the escape "&#N;" that begins at text[i] when the reader turns
// it back into one character, else -1; length gets the escape's length. Code
// points above Latin-1 may have up to 8 digits (leading zeros allowed), as
// they always could; the Latin-1 characters that have an escape of their own
// (NUL, LF, FF, CR and "&") are read only in the exact form the writer makes, so
// any other "&#N;" with N of 255 or less stays text as it always did.
std::int64_t EscapeAt(const QString& text, qsizetype i, qsizetype& length)
{
    if (text.at(i) != u'&' || i + 1 >= text.size() || text.at(i + 1) != u'#') {
        return -1;
    }
    qsizetype j = i + 2;
    while (j < text.size() && j - i - 2 < 8 && text.at(j) >= u'0' && text.at(j) <= u'9') {
        ++j;
    }
    if (j == i + 2 || j >= text.size() || text.at(j) != u';') {
        return -1;
    }
    const QStringView digits = QStringView(text).mid(i + 2, j - i - 2);
    const uint code = digits.toUInt();
    length = j + 1 - i;
    if (code > 0xFF && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
        return code;
    }
    if (digits == u"0" || digits == u"10" || digits == u"12" || digits == u"13" || digits == u"38") {
        return code;
    }
    return -1;
}

// ISO 8859-1 bytes of text. LF, FF and CR (which would end the comment line)
// become "&#10;", "&#12;" and "&#13;", and NUL (which no reader of text files
// takes) "&#0;"; what Latin-1 cannot hold becomes
// "&#N;"; an "&" that would otherwise read as an escape becomes "&#38;".
// Every other character is written as it is.
void AppendLatin1(QByteArray& out, const QString& text)
{
    qsizetype i = 0;
    for (char32_t code : text.toUcs4()) {
        qsizetype length = 0;
        if (code == 0 || code == U'\n' || code == U'\f' || code == U'\r' || code > 0xFF ||
            (code == U'&' && EscapeAt(text, i, length) >= 0)) {
            out.append("&#").append(QByteArray::number(quint32(code))).append(';');
        } else {
            out.append(char(code));
        }
        i += code > 0xFFFF ? 2 : 1;
    }
}

// Undoes AppendLatin1's escapes.
QString DecodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("&#"))) {
        return text;
    }
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype length = 0;
        const std::int64_t code = EscapeAt(text, i, length);
        if (code >= 0) {
            const char32_t cp = char32_t(code);
            out += StringParsing::FromCodePoints(&cp, 1);
            i += length;
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

// Splits at CR LF, lone CR and lone LF.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

// Matches a line against ^%+ *([^:]+): ?(.*)$ and gives the key part and value.
bool MatchSettingsLine(const QString& line, QString& keyPart, QString& value)
{
    if (!line.startsWith(u'%')) {
        return false;
    }
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) {
        return false;
    }
    qsizetype percents = 0;
    while (percents < colon && line.at(percents) == u'%') {
        ++percents;
    }
    qsizetype keyStart = percents;
    while (keyStart < colon && line.at(keyStart) == u' ') {
        ++keyStart;
    }
    if (keyStart == colon) {
        // The key part needs one character: the prefix gives back its last one,
        // which must not be the only "%".
        if (keyStart == 1) {
            return false;
        }
        --keyStart;
    }
    keyPart = line.mid(keyStart, colon - keyStart);
    qsizetype valueStart = colon + 1;
    if (valueStart < line.size() && line.at(valueStart) == u' ') {
        ++valueStart;
    }
    value = line.mid(valueStart);
    return true;
}

} // namespace

void BarcodeSettings::Add(const QString& key, const QString& value)
{
    mEntries.emplace_back(key, value);
}

std::int64_t BarcodeSettings::Count() const
{
    return std::int64_t(mEntries.size());
}

bool BarcodeSettings::HasKey(const QString& key) const
{
    for (const auto& entry : mEntries) {
        if (SameKey(entry.first, key)) {
            return true;
        }
    }
    return false;
}

QString BarcodeSettings::Key(std::int64_t index) const
{
    return index >= 0 && index < Count() ? mEntries[std::size_t(index)].first : QString();
}

void BarcodeSettings::Remove(const QString& key)
{
    // One pass, however many entries the key has.
    std::erase_if(mEntries, [&](const auto& entry) { return SameKey(entry.first, key); });
}

void BarcodeSettings::RemoveAll()
{
    mEntries.clear();
}

QByteArray BarcodeSettings::ToBase64() const
{
    return ToString().toBase64();
}

QByteArray BarcodeSettings::ToString() const
{
    QByteArray out("%SETTINGS\n");
    for (const auto& [key, value] : mEntries) {
        out.append("% ");
        AppendLatin1(out, key);
        out.append(": ");
        AppendLatin1(out, value);
        out.append('\n');
    }
    return out;
}

QString BarcodeSettings::Value(std::int64_t index) const
{
    return index >= 0 && index < Count() ? mEntries[std::size_t(index)].second : QString();
}

QString BarcodeSettings::Value(const QString& key) const
{
    for (const auto& entry : mEntries) {
        if (SameKey(entry.first, key)) {
            return entry.second;
        }
    }
    return {};
}

void BarcodeSettings::SetValue(const QString& key, const QString& value)
{
    bool found = false;
    for (auto& entry : mEntries) {
        if (SameKey(entry.first, key)) {
            entry = {key, value};
            found = true;
        }
    }
    if (!found) {
        Add(key, value);
    }
}

std::shared_ptr<BarcodeSettings> BarcodeSettings::FromString(const QByteArray& text)
{
    try {
        auto settings = std::make_shared<BarcodeSettings>();
        QString keyPart;
        QString value;
        for (const QString& line : SplitLines(QString::fromLatin1(text))) {
            if (!MatchSettingsLine(line, keyPart, value)) {
                continue;
            }
            const QString key = DecodeEscapes(keyPart.trimmed());
            if (!key.isEmpty()) {
                settings->Add(key, DecodeEscapes(value));
            }
        }
        return settings;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<BarcodeSettings> BarcodeSettings::FromBase64(const QByteArray& base64)
{
    return FromString(QByteArray::fromBase64(base64));
}
