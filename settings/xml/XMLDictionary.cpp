#include "settings/xml/XMLDictionary.h"

#include "platform/MessageText.h"
#include "platform/RegularFile.h"
#include "platform/ReplacingFiles.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>
#include <vector>

namespace Defaults::XMLDictionary {

using Platform::IOException;
using Platform::NilObjectException;

namespace {

Q_LOGGING_CATEGORY(lcXMLDictionary, "tessaly.settings.xml")

DocumentType& CurrentDocumentType()
{
    static DocumentType type;
    return type;
}

const QString kEndOfLine = QStringLiteral("\n");
const QString kPlistDocType = QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">");

} // namespace

DocumentType XMLDictDocumentType()
{
    return CurrentDocumentType();
}

void SetXMLDictDocumentType(const DocumentType& type)
{
    CurrentDocumentType() = type;
}

// ---------------------------------------------------------------- storage access

std::int64_t StorageCount(const Variant& storage)
{
    if (auto dict = storage.ObjectAs<Dictionary>()) {
        return dict->Count();
    }
    if (auto collection = storage.ObjectAs<Collection>()) {
        return collection->Count();
    }
    return 0;
}

Variant StorageKey(const Variant& storage, std::int64_t position)
{
    if (auto dict = storage.ObjectAs<Dictionary>()) {
        if (position < 0 || position >= dict->Count()) {
            throw Platform::OutOfBoundsException(QStringLiteral("No entry at that position."));
        }
        return Variant(dict->Entries()[static_cast<std::size_t>(position)].first);
    }
    return {};
}

Variant StorageValue(const Variant& storage, std::int64_t position)
{
    if (auto dict = storage.ObjectAs<Dictionary>()) {
        if (position < 0 || position >= dict->Count()) {
            throw Platform::OutOfBoundsException(QStringLiteral("No entry at that position."));
        }
        return dict->Entries()[static_cast<std::size_t>(position)].second;
    }
    if (auto collection = storage.ObjectAs<Collection>()) {
        return collection->Item(position + 1);
    }
    return {};
}

Variant StorageByKey(const Variant& storage, const Variant& key)
{
    if (key.IsNil()) {
        return {};
    }
    if (auto dict = storage.ObjectAs<Dictionary>()) {
        const QString text = key.ToString();
        return dict->HasKey(text) ? dict->Value(text) : Variant();
    }
    return {};
}

void StoreValue(const Variant& key, const Variant& value, const Variant& storage)
{
    if (auto dict = storage.ObjectAs<Dictionary>()) {
        if (!key.IsNil()) {
            dict->SetValue(key.ToString(), value);
        }
        return;
    }
    if (auto collection = storage.ObjectAs<Collection>()) {
        collection->Add(value);
    }
}

// ---------------------------------------------------------------- writing

QString RealText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15).ptr;
    std::string text(buffer, end);
    const std::size_t point = text.find('.');
    std::size_t last = text.size();
    while (last > point + 2 && text[last - 1] == '0') {
        --last;
    }
    text.resize(last);
    bool negative = text[0] == '-';
    std::string magnitude = negative ? text.substr(1) : text;
    if (magnitude.rfind("0.", 0) == 0) {
        magnitude.erase(0, 1);
    }
    if (magnitude == ".0") {
        negative = false; // a number that rounds to zero has no sign
    }
    return QString::fromLatin1((negative ? "-" : "") + magnitude);
}

namespace {

// XML 1.0 characters: tab, LF, CR, U+0020-U+D7FF, U+E000-U+FFFD, U+10000 and above.
bool IsXMLCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Markup characters escaped; CR as a character reference, since a parser
// turns a literal CR into LF.
void AppendEscaped(QString& out, const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate() || !IsXMLCharacter(code)) {
            throw IOException(QStringLiteral("A settings value holds a character that an XML file cannot carry."));
        }
        switch (code) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        default: out += c;
        }
    }
}

void Indent(QString& out, std::int64_t level)
{
    out += kEndOfLine;
    for (std::int64_t i = 0; i < level; ++i) {
        out += QLatin1Char('\t');
    }
}

void TextElement(QString& out, const char* name, const QString& text)
{
    out += QLatin1Char('<');
    out += QLatin1String(name);
    out += QLatin1Char('>');
    AppendEscaped(out, text);
    out += QLatin1String("</");
    out += QLatin1String(name);
    out += QLatin1Char('>');
}

void EmptyElement(QString& out, const char* name)
{
    out += QLatin1Char('<');
    out += QLatin1String(name);
    out += QLatin1String("/>");
}

// Base64 in lines of 45 characters, each on a line of its own at the element's depth.
void Base64Element(QString& out, const char* name, const QByteArray& bytes, std::int64_t depth)
{
    out += QLatin1Char('<');
    out += QLatin1String(name);
    out += QLatin1Char('>');
    const QByteArray encoded = bytes.toBase64();
    for (qsizetype at = 0; at < encoded.size(); at += 45) {
        Indent(out, depth);
        out += QLatin1String(encoded.mid(at, 45));
    }
    Indent(out, depth);
    out += QLatin1String("</");
    out += QLatin1String(name);
    out += QLatin1Char('>');
}

class Writer {
public:
    Writer(QString& out, bool propertyList, int depthOffset)
        : mOut(out), mPropertyList(propertyList), mDepthOffset(depthOffset)
    {
    }

    // The entries of a storage at the depth; a container met again writes nothing.
    void WriteStorage(const Variant& storage, std::int64_t depth)
    {
        const Object* identity = storage.ObjectValue().get();
        for (const Object* seen : mVisited) {
            if (seen == identity) {
                return;
            }
        }
        mVisited.push_back(identity);
        const std::int64_t count = StorageCount(storage);
        if (count > 0 && depth + mDepthOffset > kMaxDepth) {
            throw IOException(QStringLiteral("The settings are nested too deeply for an XML settings file."));
        }
        for (std::int64_t i = 0; i < count; ++i) {
            const Variant key = StorageKey(storage, i);
            if (!key.IsNil()) {
                Indent(mOut, depth);
                TextElement(mOut, "key", key.ToString());
            }
            Indent(mOut, depth);
            WriteValue(StorageValue(storage, i), depth);
        }
    }

private:
    void Nothing() { EmptyElement(mOut, mPropertyList ? "false" : "null"); }

    void Container(const char* name, const Variant& value, std::int64_t depth)
    {
        mOut += QLatin1Char('<');
        mOut += QLatin1String(name);
        mOut += QLatin1Char('>');
        WriteStorage(value, depth + 1);
        Indent(mOut, depth);
        mOut += QLatin1String("</");
        mOut += QLatin1String(name);
        mOut += QLatin1Char('>');
    }

    void WriteValue(const Variant& value, std::int64_t depth)
    {
        switch (value.Type()) {
        case VariantType::Int32:
        case VariantType::Int64: TextElement(mOut, "integer", QString::number(value.ToInt64())); return;
        case VariantType::UInt32:
        case VariantType::UInt64: TextElement(mOut, "integer", QString::number(value.ToUInt64())); return;
        case VariantType::Double: TextElement(mOut, "real", RealText(value.ToDouble())); return;
        case VariantType::Date: TextElement(mOut, "date", value.ToDate()->SQLDateTime()); return;
        case VariantType::String: TextElement(mOut, "string", value.ToString()); return;
        case VariantType::Boolean: EmptyElement(mOut, value.ToBoolean() ? "true" : "false"); return;
        case VariantType::Color:
            if (mPropertyList) {
                Nothing();
            } else {
                TextElement(mOut, "color", QLatin1Char('#') + QString::number(value.ToColor().packed, 16).toUpper());
            }
            return;
        case VariantType::Object: break;
        default: Nothing(); return;
        }
        if (value.ObjectAs<Dictionary>()) {
            Container("dict", value, depth);
        } else if (auto block = value.ObjectAs<MemoryBlock>()) {
            Base64Element(mOut, "data", block->Bytes(), depth);
        } else if (value.ObjectAs<Collection>()) {
            Container("array", value, depth);
        } else if (auto file = value.ObjectAs<FolderItem>(); file && !mPropertyList) {
            Base64Element(mOut, "file", file->SaveInfo(), depth);
        } else {
            Nothing();
        }
    }

    QString& mOut;
    bool mPropertyList;
    int mDepthOffset; // element depth of an entry at writer depth d is d + this
    std::vector<const Object*> mVisited;
};

} // namespace

QString ExportXMLString(const DictionaryRef& dictionary, bool propertyList)
{
    if (!dictionary) {
        throw NilObjectException(QStringLiteral("No dictionary to write."));
    }
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + kEndOfLine;
    if (propertyList) {
        out += kPlistDocType + kEndOfLine;
        out += QStringLiteral("<plist version=\"1.0\">") + kEndOfLine + QStringLiteral("<dict>");
        Writer(out, true, 2).WriteStorage(Variant(dictionary), 1);
        out += kEndOfLine + QStringLiteral("</dict>") + kEndOfLine + QStringLiteral("</plist>") + kEndOfLine;
    } else {
        const DocumentType type = XMLDictDocumentType();
        QString docType = QStringLiteral("<!DOCTYPE xmldict PUBLIC \"-//");
        AppendEscaped(docType, type.ownerName);
        docType += QStringLiteral("//DTD XMLDICT 1.1//EN\" \"");
        AppendEscaped(docType, type.systemIdentifier);
        docType += QStringLiteral("\">");
        out += docType + kEndOfLine;
        out += QStringLiteral("<xmldict version=\"1.1\">");
        Writer(out, false, 1).WriteStorage(Variant(dictionary), 1);
        out += kEndOfLine + QStringLiteral("</xmldict>") + kEndOfLine;
    }
    return out;
}

QString SizeRefusal(std::int64_t bytes)
{
    if (bytes <= kMaxFileBytes) {
        return {};
    }
    return QStringLiteral("its text of %1 bytes is more than the %2 bytes a settings file may hold")
        .arg(Platform::CountInMessage(bytes), Platform::CountInMessage(kMaxFileBytes));
}

bool SaveXML(const DictionaryRef& dictionary, const FolderItemRef& file, bool propertyList)
{
    if (!file) {
        throw NilObjectException(QStringLiteral("No file to write."));
    }
    const QByteArray bytes = ExportXMLString(dictionary, propertyList).toUtf8();
    // What could not be read back is not written.
    if (const QString refusal = SizeRefusal(bytes.size()); !refusal.isEmpty()) {
        throw IOException(QStringLiteral("Unable to save XML defaults file: ") + refusal + QLatin1Char('.'));
    }
    // The one writer of every save: a hidden temporary file beside it, locked
    // while it lives and renamed into place once whole, which the folder's
    // sweep removes when a save was killed; its refusal names the reason.
    try {
        BarcodeOutput::Support::WriteReplacing(file->NativePath(), bytes);
    } catch (const IOException& failure) {
        QString reason = failure.Message();
        if (!reason.isEmpty()) reason[0] = reason[0].toLower();
        throw IOException(QStringLiteral("Unable to save XML defaults file: ") + reason, failure.ErrorNumber());
    }
    return true;
}

// ---------------------------------------------------------------- reading

double Val(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) {
        ++i;
    }
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        ++i;
    }
    auto isDigit = [&](qsizetype at) { return at < n && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); };
    qsizetype digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype e = i + 1;
        if (e < n && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-'))) {
            ++e;
        }
        if (isDigit(e)) {
            while (isDigit(e)) {
                ++e;
            }
            i = e;
        }
    }
    const std::string number = text.mid(start, i - start).toStdString();
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, c);
}

namespace {

// XML's white space: space, tab, line feed and carriage return, nothing else
// (no NBSP, no U+FEFF), off both ends.
QString WithoutXMLWhiteSpace(const QString& text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

// Whether the text is one decimal number and nothing more: a sign, digits
// with a point among or after them (or a point and digits), an exponent with
// its digits, then blanks alone (the no-break space after the digits
// included). "12x" and "1e" are none.
bool IsWholeNumber(QStringView text)
{
    const qsizetype n = text.size();
    const auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    qsizetype i = 0;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    for (; isDigit(i); ++i) ++digits;
    if (i < n && text[i] == u'.') {
        for (++i; isDigit(i); ++i) ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i)) ++i;
    }
    for (; i < n; ++i) {
        if (!text[i].isSpace()) return false;
    }
    return true;
}

// An "integer" text as the number it writes, every digit as written (never
// through a double): its leading whole number, a 64-bit integer, or an
// unsigned one above the signed range, as the writer writes an unsigned
// value; a fraction dropped; an exponent moving the point before the
// fraction is dropped. None for a text that is not one number and for a
// number beyond both ranges (which sets beyondRange): no 64-bit integer holds
// it, and any other would be another number.
std::optional<Variant> IntegerValue(const QString& text, bool* beyondRange)
{
    if (!IsWholeNumber(text)) return std::nullopt;
    const qsizetype n = text.size();
    const auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    qsizetype i = 0;
    const bool negative = i < n && text[i] == u'-';
    if (i < n && (text[i] == u'+' || negative)) ++i;
    std::string digits; // the whole digits, then the fraction's
    for (; isDigit(i); ++i) digits += char(text[i].unicode());
    qsizetype point = qsizetype(digits.size());
    if (i < n && text[i] == u'.') {
        for (++i; isDigit(i); ++i) digits += char(text[i].unicode());
    }
    if (digits.empty()) return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype e = i + 1;
        const bool down = e < n && text[e] == u'-';
        if (e < n && (text[e] == u'+' || down)) ++e;
        // An exponent is read only with its digits; beyond a few hundred the
        // number is 0 or beyond every 64-bit integer alike.
        const qsizetype first = e;
        qsizetype exponent = 0;
        for (; isDigit(e); ++e) exponent = std::min<qsizetype>(exponent * 10 + (text[e].unicode() - u'0'), 100000);
        if (e > first) point += down ? -exponent : exponent;
    }
    const std::size_t leading = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, leading);
    point -= qsizetype(leading);
    if (digits.empty() || point <= 0) return Variant(std::int64_t{0});
    *beyondRange = true;
    if (point > 20) return std::nullopt; // more digits than 2^64 has
    digits.resize(std::size_t(point), '0');
    const std::string signedDigits = negative ? '-' + digits : digits;
    std::int64_t value = 0;
    const char* end = signedDigits.data() + signedDigits.size();
    std::uint64_t unsignedValue = 0;
    if (std::from_chars(signedDigits.data(), end, value).ec == std::errc()) {
        *beyondRange = false;
        return Variant(value);
    }
    if (!negative && std::from_chars(digits.data(), digits.data() + digits.size(), unsignedValue).ec == std::errc()) {
        *beyondRange = false;
        return Variant(unsignedValue);
    }
    return std::nullopt;
}

// A "real" text: the leading decimal number, or the texts the writer gives
// not-a-number and the infinities, and their common spellings (in any letter
// case, with a sign); none for a text that is not one number.
std::optional<double> RealValue(const QString& text)
{
    QStringView word(text);
    const bool negative = word.startsWith(u'-');
    if (negative || word.startsWith(u'+')) word = word.mid(1);
    if (word.compare(QLatin1String("NAN"), Qt::CaseInsensitive) == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    for (const char* infinity : {"INF", "INFINITY"}) {
        if (word.compare(QLatin1String(infinity), Qt::CaseInsensitive) == 0) {
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        }
    }
    if (!IsWholeNumber(text)) return std::nullopt;
    return Val(text);
}

// The colour a "color" element's text writes: "#" and one to eight
// hexadecimal digits, the packed value; none for a text of any other form
// (no mark, another first character, more digits than the value holds).
std::optional<Color> ReadColor(QStringView text)
{
    if (!text.startsWith(u'#')) {
        return std::nullopt;
    }
    text = text.mid(1);
    if (text.isEmpty() || text.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t packed = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const int digit = u >= u'0' && u <= u'9'   ? u - u'0'
                          : u >= u'a' && u <= u'f' ? u - u'a' + 10
                          : u >= u'A' && u <= u'F' ? u - u'A' + 10
                                                   : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        packed = (packed << 4) | static_cast<std::uint32_t>(digit);
    }
    return Color{packed};
}

// The bytes a Base64 text writes, XML white space anywhere in it passed over
// (the writer cuts it into lines) and its padding optional; none for a text
// with any other character, padding before its end, or a length no Base64
// text has.
std::optional<QByteArray> ReadBase64(const QString& text)
{
    QByteArray digits;
    digits.reserve(text.size());
    qsizetype padding = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r') {
            continue;
        }
        const bool digit =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' || u == u'/';
        if (u == u'=') {
            ++padding;
        } else if (!digit || padding > 0) {
            return std::nullopt;
        }
        digits += char(u);
    }
    const qsizetype core = digits.size() - padding;
    if (padding > 2 || core % 4 == 1 || (padding > 0 && digits.size() % 4 != 0)) {
        return std::nullopt;
    }
    return QByteArray::fromBase64(digits);
}

// Element names compare ignoring ASCII letter case only.
bool NameIs(QStringView name, const char* wanted)
{
    const auto length = static_cast<qsizetype>(std::strlen(wanted));
    if (name.size() != length) {
        return false;
    }
    for (qsizetype i = 0; i < length; ++i) {
        char16_t c = name[i].unicode();
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char16_t>(c - 'A' + 'a');
        }
        if (c != static_cast<unsigned char>(wanted[i])) {
            return false;
        }
    }
    return true;
}

enum class ElementKind { Key, Null, Integer, Real, Date, String, Dict, Array, Data, File, True, False, Color, Unknown };

ElementKind KindOf(QStringView name)
{
    struct Entry {
        const char* name;
        ElementKind kind;
    };
    static const Entry kinds[] = {
        {"key", ElementKind::Key},     {"null", ElementKind::Null},   {"integer", ElementKind::Integer},
        {"real", ElementKind::Real},   {"date", ElementKind::Date},   {"string", ElementKind::String},
        {"dict", ElementKind::Dict},   {"array", ElementKind::Array}, {"data", ElementKind::Data},
        {"file", ElementKind::File},   {"true", ElementKind::True},   {"false", ElementKind::False},
        {"color", ElementKind::Color},
    };
    for (const auto& e : kinds) {
        if (NameIs(name, e.name)) {
            return e.kind;
        }
    }
    return ElementKind::Unknown;
}

// A number element's value from its text as XML gives it (its character
// data, CDATA included, XML white space off its ends); none for a text that
// is no number of its kind, or an element holding others, which is then
// passed over as an unknown element is.
std::optional<Variant> NumberValue(ElementKind kind, const QString& characters, bool nested, bool* beyondRange)
{
    *beyondRange = false;
    if (nested) return std::nullopt;
    const QString text = WithoutXMLWhiteSpace(characters);
    if (kind == ElementKind::Integer) return IntegerValue(text, beyondRange);
    if (const auto real = RealValue(text)) return Variant(*real);
    return std::nullopt;
}

// Any other value element's value from its text; none for a text its kind
// cannot read (a date not in the written form included).
std::optional<Variant> TextValue(ElementKind kind, const QString& text)
{
    switch (kind) {
    case ElementKind::Date: {
        auto date = std::make_shared<Date>();
        try {
            date->SetSQLDateTime(text);
        } catch (const Platform::InvalidArgumentException&) {
            return std::nullopt;
        }
        return Variant(date);
    }
    case ElementKind::String: return Variant(text);
    case ElementKind::Data: {
        const auto bytes = ReadBase64(text);
        return bytes ? std::optional(Variant(std::make_shared<MemoryBlock>(*bytes))) : std::nullopt;
    }
    case ElementKind::File: {
        const auto bytes = ReadBase64(text);
        return bytes ? std::optional(Variant(FolderItem::FromSaveInfo(*bytes))) : std::nullopt;
    }
    case ElementKind::Color: {
        const auto colour = ReadColor(text);
        return colour ? std::optional(Variant(*colour)) : std::nullopt;
    }
    default: return Variant();
    }
}

// The words of the log for a value its kind cannot read, naming the kind.
const char* UnreadableWords(ElementKind kind, bool beyondRange)
{
    switch (kind) {
    case ElementKind::Integer:
        return beyondRange ? "beyond the range an \"integer\" element holds" : "no number an \"integer\" element holds";
    case ElementKind::Real: return "no number a \"real\" element holds";
    case ElementKind::Date: return "no date a \"date\" element holds";
    case ElementKind::Data: return "no Base64 a \"data\" element holds";
    case ElementKind::File: return "no Base64 a \"file\" element holds";
    case ElementKind::Color: return "no colour a \"color\" element holds";
    default: return "no value its element holds";
    }
}

void AppendAttributes(QString& out, const QXmlStreamAttributes& attributes)
{
    for (const auto& a : attributes) {
        out += QLatin1Char(' ') + a.qualifiedName().toString() + QStringLiteral("=\"");
        for (const QChar c : a.value()) {
            switch (c.unicode()) {
            case '&': out += QLatin1String("&amp;"); break;
            case '<': out += QLatin1String("&lt;"); break;
            case '"': out += QLatin1String("&quot;"); break;
            default: out += c;
            }
        }
        out += QLatin1Char('"');
    }
}

void AppendMarkupText(QString& out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
}

// One container element being read: its storage, its pending key, and the key
// and storage it goes under once its end tag is read.
struct Frame {
    Variant storage;
    bool hasKey = false;
    QString key = {};
    bool hasStoreKey = false;
    QString storeKey = {};
};

class Refused {};

// Reads the document into the target; false when the document is refused.
bool Read(QXmlStreamReader& reader, const DictionaryRef& target)
{
    std::vector<Frame> frames;
    int depth = 0;
    bool rootSeen = false;
    bool plist = false;
    bool plistFirstChildSeen = false;
    int ignoreUntil = 0; // elements at or below this depth are passed over (0: none)

    // The element whose text or end is awaited, below the innermost frame.
    ElementKind valueKind = ElementKind::Unknown;
    QString valueName;  // the value element's name as written
    int valueDepth = 0; // 0: no value element open
    QString contents;
    // The value element's own character data, CDATA sections as their text,
    // and whether it holds elements: the text of a number.
    QString characters;
    bool nested = false;
    bool tagOpen = false;
    // A start tag in the contents stays open while "/>" may still end it.
    auto closeStartTag = [&]() {
        if (tagOpen) {
            contents += QLatin1Char('>');
            tagOpen = false;
        }
    };

    auto finishValue = [&]() {
        Frame& frame = frames.back();
        const bool isKey = valueKind == ElementKind::Key && !frame.hasKey;
        if (isKey) {
            frame.key = contents;
            frame.hasKey = true;
            return;
        }
        if (valueKind != ElementKind::Unknown) {
            std::optional<Variant> value = Variant();
            bool beyondRange = false;
            switch (valueKind) {
            case ElementKind::True: value = Variant(true); break;
            case ElementKind::False: value = Variant(false); break;
            case ElementKind::Null:
            case ElementKind::Key: break;
            case ElementKind::Integer:
            case ElementKind::Real: value = NumberValue(valueKind, characters, nested, &beyondRange); break;
            default:
                // A text its kind cannot read is passed over as a number's
                // is; the other entries are read.
                value = TextValue(valueKind, contents);
            }
            if (valueKind != ElementKind::Key && value) {
                StoreValue(frame.hasKey ? Variant(frame.key) : Variant(), *value, frame.storage);
            } else if (!value) {
                const bool number = valueKind == ElementKind::Integer || valueKind == ElementKind::Real;
                qCWarning(lcXMLDictionary, "The entry %s is passed over: %s is %s",
                          qUtf8Printable(frame.hasKey ? Platform::QuotedInMessage(frame.key)
                                                      : QStringLiteral("without a key")),
                          qUtf8Printable(Platform::QuotedInMessage(nested || !number ? contents : characters)),
                          UnreadableWords(valueKind, beyondRange));
            }
        } else {
            // An element of no kind the reader knows, in an array or under a
            // key, is passed over as a value that does not convert is.
            qCWarning(
                lcXMLDictionary, "The entry %s is passed over: %s is no element of a value",
                qUtf8Printable(frame.hasKey ? Platform::QuotedInMessage(frame.key) : QStringLiteral("without a key")),
                qUtf8Printable(Platform::QuotedInMessage(valueName)));
        }
        frame.hasKey = false;
    };

    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::StartDocument: {
            const QStringView encoding = reader.documentEncoding();
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
                encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0) {
                return false;
            }
            break;
        }
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(QLatin1String("<!ENTITY"))) {
                return false;
            }
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > kMaxDepth) {
                return false;
            }
            if (valueDepth) {
                nested = true;
                if (tagOpen) {
                    contents += QLatin1Char('>');
                }
                contents += QLatin1Char('<') + reader.qualifiedName().toString();
                AppendAttributes(contents, reader.attributes());
                tagOpen = true;
                break;
            }
            if (ignoreUntil) {
                break;
            }
            const QStringView name = reader.qualifiedName();
            if (!rootSeen) {
                rootSeen = true;
                plist = NameIs(name, "plist");
                const double version = Val(reader.attributes().value(QLatin1String("version")).toString());
                if (version > (plist ? 1.0 : 1.1)) {
                    return false;
                }
                if (!plist) {
                    frames.push_back(Frame{Variant(target)});
                }
                break;
            }
            if (plist && depth == 2) {
                if (plistFirstChildSeen) {
                    ignoreUntil = depth;
                    break;
                }
                plistFirstChildSeen = true;
                if (KindOf(name) != ElementKind::Dict) {
                    return false;
                }
                frames.push_back(Frame{Variant(target)});
                break;
            }
            Frame& frame = frames.back();
            const ElementKind kind = KindOf(name);
            if (kind == ElementKind::Dict || kind == ElementKind::Array) {
                Frame child;
                child.hasStoreKey = frame.hasKey;
                child.storeKey = frame.key;
                if (kind == ElementKind::Dict) {
                    DictionaryRef reused;
                    if (frame.hasKey) {
                        reused = StorageByKey(frame.storage, Variant(frame.key)).ObjectAs<Dictionary>();
                    }
                    child.storage = Variant(reused ? reused : std::make_shared<Dictionary>());
                } else {
                    child.storage = Variant(std::make_shared<Collection>());
                }
                frame.hasKey = false;
                frames.push_back(std::move(child));
                break;
            }
            valueKind = kind;
            valueName = name.toString();
            valueDepth = depth;
            contents.clear();
            characters.clear();
            nested = false;
            tagOpen = false;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (valueDepth) {
                if (depth == valueDepth) {
                    valueDepth = 0;
                    finishValue();
                } else {
                    if (tagOpen) {
                        contents += QLatin1String("/>");
                    } else {
                        contents += QLatin1String("</") + reader.qualifiedName().toString() + QLatin1Char('>');
                    }
                    tagOpen = false;
                }
            } else if (ignoreUntil) {
                if (depth == ignoreUntil) {
                    ignoreUntil = 0;
                }
            } else if (frames.size() > 1) {
                Frame done = std::move(frames.back());
                frames.pop_back();
                StoreValue(done.hasStoreKey ? Variant(done.storeKey) : Variant(), done.storage, frames.back().storage);
            } else if (depth == 1 || (plist && depth == 2)) {
                // the root, or the top "dict" of a property list
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (valueDepth) {
                if (depth == valueDepth) characters += reader.text();
                closeStartTag();
                if (reader.isCDATA()) {
                    contents += QLatin1String("<![CDATA[");
                    contents += reader.text();
                    contents += QLatin1String("]]>");
                } else if (depth == valueDepth) {
                    contents += reader.text();
                } else {
                    AppendMarkupText(contents, reader.text());
                }
            }
            break;
        case QXmlStreamReader::Comment:
            if (valueDepth) {
                closeStartTag();
                contents += QLatin1String("<!--");
                contents += reader.text();
                contents += QLatin1String("-->");
            }
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (valueDepth) {
                closeStartTag();
                contents += QLatin1String("<?");
                contents += reader.processingInstructionTarget();
                if (!reader.processingInstructionData().isEmpty()) {
                    contents += QLatin1Char(' ');
                    contents += reader.processingInstructionData();
                }
                contents += QLatin1String("?>");
            }
            break;
        case QXmlStreamReader::EntityReference: return false; // an entity no declaration names
        default: break;
        }
    }
    if (reader.hasError() || !rootSeen) {
        return false;
    }
    return !plist || plistFirstChildSeen;
}

// Fills the target from the source: a dictionary under a key where the target
// holds one is filled too; every other value replaces the target's.
void Merge(const DictionaryRef& target, const Dictionary& source)
{
    for (const auto& [key, value] : source.Entries()) {
        if (auto inner = value.ObjectAs<Dictionary>()) {
            if (auto existing = target->Lookup(key, Variant()).ObjectAs<Dictionary>(); existing && existing != inner) {
                Merge(existing, *inner);
                target->SetValue(key, Variant(existing));
                continue;
            }
        }
        target->SetValue(key, value);
    }
}

bool ReadText(const DictionaryRef& target, const QString& text)
{
    if (text.contains(QChar(0))) {
        return false;
    }
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    if (!target) {
        // Parsed first, as a document is, then refused.
        auto scratch = std::make_shared<Dictionary>();
        Read(reader, scratch);
        throw NilObjectException(QStringLiteral("No dictionary to load into."));
    }
    // Read into a dictionary of its own, so that a refused document changes nothing.
    const bool empty = target->Count() == 0;
    auto into = empty ? target : std::make_shared<Dictionary>();
    bool accepted = false;
    try {
        accepted = Read(reader, into);
    } catch (...) {
        if (empty) {
            *target = Dictionary();
        }
        throw;
    }
    if (!accepted) {
        if (empty) {
            *target = Dictionary();
        }
        return false;
    }
    if (!empty) {
        Merge(target, *into);
    }
    return true;
}

} // namespace

bool LoadXML(const DictionaryRef& target, const QString& text)
{
    return ReadText(target, text);
}

bool LoadXML(const DictionaryRef& target, const QByteArray& utf8)
{
    if (utf8.contains('\0')) {
        return false;
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder.decode(utf8);
    if (decoder.hasError()) {
        return false;
    }
    return ReadText(target, text);
}

bool LoadXML(const DictionaryRef& target, const FolderItemRef& file)
{
    if (!file) {
        throw NilObjectException(QStringLiteral("No file to load."));
    }
    // Opened without waiting, and read only when it is a regular file within
    // the size cap: a FIFO or a device in its place is never read.
    // What is no regular file, or no longer there, was not read: nothing is
    // known of a file there, which is a failure to read it, not a refusal.
    auto contents = Platform::RegularFile::Read(file->NativePath(), kMaxFileBytes);
    switch (contents.status) {
    case Platform::RegularFile::Status::Failed: throw ReadFailure(contents.error, contents.errorNumber);
    case Platform::RegularFile::Status::NotRegular: throw ReadFailure(contents.kind, 0);
    case Platform::RegularFile::Status::Missing:
        throw ReadFailure(QString::fromLocal8Bit(std::strerror(ENOENT)), ENOENT);
    case Platform::RegularFile::Status::TooLarge: return false;
    case Platform::RegularFile::Status::Read: break;
    }
    const QByteArray bytes = std::move(contents.bytes);
    if (!target) {
        throw NilObjectException(QStringLiteral("No dictionary to load into."));
    }
    return LoadXML(target, bytes);
}

} // namespace Defaults::XMLDictionary
