#include "platform/MessageText.h"

namespace Platform {

bool HiddenInMessage(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x061C || c == 0x180E || c == 0x200B || c == 0x200E ||
           c == 0x200F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || c == 0x2060 ||
           (c >= 0x2066 && c <= 0x2069) || (c >= 0xD800 && c < 0xE000) || c == 0xFEFF;
}

QString MessageText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            shown += c;
            shown += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x85 || u == 0x2028 || u == 0x2029) {
            shown += u' ';
        } else if (HiddenInMessage(u)) {
            shown += u'?';
        } else {
            shown += c;
        }
    }
    return shown;
}

QString ShortMessageText(QStringView text)
{
    QString shown = MessageText(text).simplified();
    if (shown.size() > kMostShownInMessage) {
        // Both ends show: a path keeps its file name, a value its first and
        // last characters. A surrogate pair stays whole or goes.
        qsizetype head = (kMostShownInMessage - 3) / 2;
        qsizetype tail = kMostShownInMessage - 3 - head;
        if (shown[head - 1].isHighSurrogate()) --head;
        if (shown[shown.size() - tail].isLowSurrogate()) --tail;
        shown = shown.left(head) + QStringLiteral("...") + shown.right(tail);
    }
    return shown;
}

QString QuotedInMessage(QStringView text)
{
    return QLatin1Char('"') + ShortMessageText(text) + QLatin1Char('"');
}

QString CharacterInMessage(char32_t c)
{
    if (HiddenInMessage(c) || c > 0x10FFFF) {
        return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return QLatin1Char('"') + QString::fromUcs4(&c, 1) + QLatin1Char('"');
}

} // namespace Platform
