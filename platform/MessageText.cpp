#include "platform/MessageText.h"

#include <QChar>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Default_Ignorable_Code_Point of the Unicode Character Database
// (DerivedCoreProperties.txt), the code points not yet assigned within its
// ranges included: a text may hold them, and no font draws them.
constexpr CodeRange kDefaultIgnorable[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool DefaultIgnorable(char32_t c)
{
    const auto* range = std::lower_bound(std::begin(kDefaultIgnorable), std::end(kDefaultIgnorable), c,
                                         [](const CodeRange& r, char32_t code) { return r.last < code; });
    return range != std::end(kDefaultIgnorable) && range->first <= c;
}

} // namespace

bool HiddenInMessage(char32_t c)
{
    if (c >= 0x20 && c < 0x7F) return false; // printable ASCII, the common case
    if (c > 0x10FFFF) return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return DefaultIgnorable(c);
    }
}

namespace {

// A line end or tab, shown as a blank.
bool LineBreakOrTab(char32_t code)
{
    return code == u'\n' || code == u'\r' || code == u'\t' || code == 0x85 || code == 0x2028 || code == 0x2029;
}

// The zero-width non-joiner and joiner and the variation selectors: they
// choose the form of the visible characters around them (a Persian word's
// letters, an emoji's picture) and show nothing elsewhere.
bool Joining(char32_t code)
{
    return code == 0x200C || code == 0x200D || (code >= 0xFE00 && code <= 0xFE0F) ||
           (code >= 0xE0100 && code <= 0xE01EF);
}

struct CodePoint {
    char32_t code;
    qsizetype at;
    qsizetype units;
};

} // namespace

QString MessageText(QStringView text)
{
    std::vector<CodePoint> points;
    points.reserve(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        points.push_back({pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode(), i, pair ? 2 : 1});
        if (pair) ++i;
    }
    const auto shows = [&](std::size_t k) {
        return !HiddenInMessage(points[k].code) && !LineBreakOrTab(points[k].code);
    };
    QString shown;
    shown.reserve(text.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const CodePoint& p = points[k];
        if (LineBreakOrTab(p.code)) {
            shown += u' ';
            continue;
        }
        bool kept = !HiddenInMessage(p.code);
        if (!kept && Joining(p.code)) {
            // A run of them stays between a visible character that is no
            // blank and a visible one.
            std::size_t first = k;
            while (first > 0 && Joining(points[first - 1].code)) --first;
            std::size_t last = k;
            while (last + 1 < points.size() && Joining(points[last + 1].code)) ++last;
            kept = first > 0 && shows(first - 1) && !QChar::isSpace(points[first - 1].code) &&
                   last + 1 < points.size() && shows(last + 1);
        }
        if (kept) {
            shown += text.mid(p.at, p.units);
        } else {
            shown += u'?';
        }
    }
    return shown;
}

namespace {

// The shown text at most `most` characters: a longer one keeps its beginning
// and its end around "...", each cut between two user-perceived characters,
// so that a surrogate pair or a letter with its combining marks stays whole
// or goes. Both ends show: a path keeps its file name, a value its first and
// last characters.
QString Cut(const QString& shown, qsizetype most)
{
    if (shown.size() <= most) return shown;
    const qsizetype room = std::max<qsizetype>(most - 3, 0);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, shown);
    graphemes.setPosition(room / 2);
    const qsizetype head = graphemes.isAtBoundary() ? graphemes.position() : graphemes.toPreviousBoundary();
    graphemes.setPosition(shown.size() - (room - room / 2));
    const qsizetype tailStart = graphemes.isAtBoundary() ? graphemes.position() : graphemes.toNextBoundary();
    return shown.left(std::max<qsizetype>(head, 0)) + QStringLiteral("...") +
           shown.mid(tailStart < 0 ? shown.size() : tailStart);
}

} // namespace

QString ShortMessageText(QStringView text, qsizetype most)
{
    // Runs of blanks as one and none at either end; other spaces (a no-break
    // space ...) are characters of the text and show as they are.
    const QString blanks = MessageText(text);
    QString shown;
    shown.reserve(blanks.size());
    for (const QChar c : blanks) {
        if (c != u' ' || (!shown.isEmpty() && !shown.endsWith(u' '))) shown += c;
    }
    if (shown.endsWith(u' ')) shown.chop(1);
    return Cut(shown, most);
}

QString LineInMessage(QStringView text)
{
    // A blank of the text's own, in a run or not, may be one of a path's.
    QString line;
    line.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const auto blank = [&text](qsizetype i) { return text[i] == u' ' || LineBreakOrTab(text[i].unicode()); };
        if (!blank(at)) {
            line += text[at++];
            continue;
        }
        qsizetype end = at;
        bool broken = false;
        for (; end < text.size() && blank(end); ++end) broken = broken || text[end] != u' ';
        if (at > 0 && end < text.size()) line += broken ? QStringView(u" ") : text.mid(at, end - at);
        at = end;
    }
    return MessageText(line);
}

QString QuotedInMessage(QStringView text)
{
    // Between the quotes every blank shows, at either end and in a run: a
    // text refused for a blank is quoted with it.
    return QLatin1Char('"') + Cut(MessageText(text), kMostShownInMessage) + QLatin1Char('"');
}

int UTF8Character(const QByteArray& bytes, qsizetype at, char32_t& code)
{
    const auto byte = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code = value;
    return length;
}

QString PathInMessage(const QByteArray& path)
{
    QString shown = QStringLiteral("\"");
    // A byte as "\0" and three octal digits: the one numeric escape every
    // printf's %b reads, whatever digit follows it.
    const auto escaped = [&shown, &path](qsizetype from, int count) {
        for (int i = 0; i < count; ++i) {
            const auto byte = uint(static_cast<unsigned char>(path.at(from + i)));
            shown += QStringLiteral("\\0") + QString::number(byte, 8).rightJustified(3, u'0');
        }
    };
    for (qsizetype at = 0; at < path.size();) {
        char32_t code = 0;
        const int length = UTF8Character(path, at, code);
        if (length == 0) {
            escaped(at, 1);
            ++at;
            continue;
        }
        if (code == u'\\') {
            shown += QStringLiteral("\\\\");
        } else if (code == u'\n') {
            shown += QStringLiteral("\\n");
        } else if (code == u'\t') {
            shown += QStringLiteral("\\t");
        } else if (code == u'\r') {
            shown += QStringLiteral("\\r");
        } else if (code == u'"' || HiddenInMessage(code)) {
            // A quote by its byte too: the shells' own printf keep the
            // backslash of a backslash and a quote.
            escaped(at, length);
        } else {
            shown += QString::fromUcs4(&code, 1);
        }
        at += length;
    }
    return shown + u'"';
}

QString CharacterInMessage(char32_t c)
{
    if (HiddenInMessage(c)) {
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
}

QString CountInMessage(std::int64_t n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(n));
}

QString LengthInMessage(QStringView text)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype characters = 0;
    while (graphemes.toNextBoundary() >= 0) ++characters;
    return characters == text.size() ? QStringLiteral("%1 characters").arg(text.size())
                                     : QStringLiteral("%1 UTF-16 code units").arg(text.size());
}

} // namespace Platform
