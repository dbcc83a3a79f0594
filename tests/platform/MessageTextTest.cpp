#include "platform/MessageText.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

QString Units(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t u : units) text += QChar(u);
    return text;
}

} // namespace

// Every character that would act on a terminal (C0, DEL, C1: CSI, OSC, ST,
// NEL) or turn the text around it (line and paragraph separators,
// marks, embeddings, overrides, isolates) or draw nothing is shown as
// something inert: line ends and tabs as blanks, the rest as "?". The
// characters around them, a pair of surrogates and the joiners stay as they
// are.
TEST(MessageText, ControlsAndBidirectionalControlsAreShownInert)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {Units({u'A', 0x1B, u'[', u'2', u'J'}), QStringLiteral("A?[2J")},
        {Units({u'A', 0x9B, u'3', u'1', u'm'}), QStringLiteral("A?31m")},
        {Units({0x9D, u'0', u';', u'T', 0x9C}), QStringLiteral("?0;T?")},
        {Units({0x80, 0x9F, 0x7F, 0x00, 0x0B, 0x0C}), QStringLiteral("??????")},
        {Units({u'A', u'\n', u'B', u'\r', u'C', u'\t', u'D', 0x85, u'E', 0x2028, u'F', 0x2029}),
         QStringLiteral("A B C D E F ")},
        {Units({0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069}), QStringLiteral("?????????")},
        {Units({0x200E, 0x200F, 0x061C, 0xFEFF, 0x200B, 0x2060, 0x180E}), QStringLiteral("???????")},
        {Units({0x206A, 0x202F, 0x200C, 0x200D, 0xA0, 0xE9}), Units({0x206A, 0x202F, 0x200C, 0x200D, 0xA0, 0xE9})},
        {Units({0xD83D, 0xDE00, 0xD83D, u'x', 0xDE00}), Units({0xD83D, 0xDE00, u'?', u'x', u'?'})},
        // The neighbours of each hidden range's ends.
        {Units({0x1F, 0x7E, 0x7F, 0x9F, 0xA0, 0x2027, 0x202F, 0x2065, 0x206A, 0xD7FF, 0xDBFF, u'x', 0xDFFF, 0xE000}),
         Units({u'?', 0x7E, u'?', u'?', 0xA0, 0x2027, 0x202F, 0x2065, 0x206A, 0xD7FF, u'?', u'x', u'?', 0xE000})},
        {QStringLiteral("  two  blanks  "), QStringLiteral("  two  blanks  ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::MessageText(c.text), c.shown) << c.text.toStdString();
        // Hidden is each character the row shows other than as itself; a pair
        // of surrogates is asked as its one character, a lone half as itself.
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            const qsizetype units =
                c.text[i].isHighSurrogate() && i + 1 < c.text.size() && c.text[i + 1].isLowSurrogate() ? 2 : 1;
            const char32_t code = units == 2 ? QChar::surrogateToUcs4(c.text[i], c.text[i + 1]) : c.text[i].unicode();
            EXPECT_EQ(Platform::HiddenInMessage(code), c.shown.mid(i, units) != c.text.mid(i, units)) << uint(code);
            i += units - 1;
        }
    }
}

// A quoted text is one line of single blanks, at most 60 characters, its
// beginning kept with "..."; a pair of surrogates is never cut in two.
TEST(MessageText, AQuotedTextIsShortOneLineAndCutBetweenCharacters)
{
    const QString face = Units({0xD83D, 0xDE00});
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
        {QStringLiteral("  a\n\n b\tc  "), QStringLiteral("\"a b c\"")},
        {QString(60, u'x'), QLatin1Char('"') + QString(60, u'x') + QLatin1Char('"')},
        {QString(61, u'x'), QLatin1Char('"') + QString(28, u'x') + QStringLiteral("...") + QString(29, u'x') + u'"'},
        {QString(27, u'x') + face + QString(40, u'y'),
         QLatin1Char('"') + QString(27, u'x') + QStringLiteral("...") + QString(29, u'y') + u'"'},
        {QString(26, u'x') + face + QString(41, u'y'),
         QLatin1Char('"') + QString(26, u'x') + face + QStringLiteral("...") + QString(29, u'y') + u'"'},
        {QString(40, u'x') + face + QString(28, u'y'),
         QLatin1Char('"') + QString(28, u'x') + QStringLiteral("...") + QString(28, u'y') + u'"'},
        {QString(40, u'x') + face + QString(27, u'y'),
         QLatin1Char('"') + QString(28, u'x') + QStringLiteral("...") + face + QString(27, u'y') + u'"'},
        {QString(500, u'x') + Units({0x202E}),
         QLatin1Char('"') + QString(28, u'x') + QStringLiteral("...") + QString(28, u'x') + QStringLiteral("?\"")},
        {QString(56, u'x') + Units({0x202E}), QLatin1Char('"') + QString(56, u'x') + QStringLiteral("?\"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::QuotedInMessage(c.text), c.quoted) << c.text.toStdString();
        EXPECT_EQ(QLatin1Char('"') + Platform::ShortMessageText(c.text) + QLatin1Char('"'), c.quoted);
    }
}
