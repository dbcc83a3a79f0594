#include "platform/MessageText.h"

#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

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
// marks, embeddings, overrides, isolates) or draw nothing (joiners,
// variation selectors, fillers, tags) is shown as something inert: line ends
// and tabs as blanks, the rest as "?". The characters around them and a pair
// of surrogates stay as they are.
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
        {Units({0x206A, 0x202F, 0x200C, 0x200D, 0xA0, 0xE9}), Units({u'?', 0x202F, u'?', u'?', 0xA0, 0xE9})},
        // Default-ignorable letters and marks.
        {Units({0x00AD, 0x034F, 0x115F, 0x3164, 0xFFA0, 0xFE0F, 0x2065}), QStringLiteral("???????")},
        {Units({0xD83D, 0xDE00, 0xD83D, u'x', 0xDE00}), Units({0xD83D, 0xDE00, u'?', u'x', u'?'})},
        // The neighbours of each hidden range's ends.
        {Units({0x1F, 0x7E, 0x7F, 0x9F, 0xA0, 0x2027, 0x202F, 0x205F, 0x2070, 0xD7FF, 0xDBFF, u'x', 0xDFFF, 0xE000}),
         Units({u'?', 0x7E, u'?', u'?', 0xA0, 0x2027, 0x202F, 0x205F, 0x2070, 0xD7FF, u'?', u'x', u'?', 0xE000})},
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

// The zero-width non-joiner and joiner and the variation selectors give a
// Persian word or an emoji its form: a run of them stays between a visible
// character other than a blank and a visible one (a blank included), and is
// "?" at either end of the text, after a blank, or beside a line end or a
// character that is itself hidden.
TEST(MessageText, JoinersStayBetweenVisibleCharacters)
{
    const QString zwnj(QChar(0x200C));
    const QString zwj(QChar(0x200D));
    const QString emoji(QChar(0xFE0F));
    const QString heart(QChar(0x2764));
    const QString fire = QString::fromUcs4(U"\U0001F525");
    const QString man = QString::fromUcs4(U"\U0001F468");
    const QString woman = QString::fromUcs4(U"\U0001F469");
    const QString persian = QStringLiteral("\u0645\u06CC") + zwnj + QStringLiteral("\u062E\u0648\u0627\u0647\u0645");
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {persian, persian},
        {heart + emoji + QStringLiteral(" labels"), heart + emoji + QStringLiteral(" labels")},
        {man + zwj + woman, man + zwj + woman},
        {heart + emoji + zwj + fire, heart + emoji + zwj + fire},
        {QStringLiteral("a") + QString::fromUcs4(U"\U000E0100") + QStringLiteral("b"),
         QStringLiteral("a") + QString::fromUcs4(U"\U000E0100") + QStringLiteral("b")},
        {zwj + QStringLiteral("ab"), QStringLiteral("?ab")},
        {QStringLiteral("ab") + zwnj, QStringLiteral("ab?")},
        {heart + emoji, heart + QStringLiteral("?")},
        {QStringLiteral("a ") + zwj + QStringLiteral("b"), QStringLiteral("a ?b")},
        {QStringLiteral("a") + zwj + QStringLiteral("\nb"), QStringLiteral("a? b")},
        {QStringLiteral("a\t") + emoji + QStringLiteral("b"), QStringLiteral("a ?b")},
        {QStringLiteral("\u202E") + zwj + QStringLiteral("a"), QStringLiteral("??a")},
        {QStringLiteral("a") + zwj + QStringLiteral("\u202E"), QStringLiteral("a??")},
        {QStringLiteral("a") + zwj + zwnj + emoji + QStringLiteral("\u200Bb"), QStringLiteral("a????b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::MessageText(c.text), c.shown) << c.text.toStdString();
    }
    EXPECT_EQ(Platform::QuotedInMessage(persian), QLatin1Char('"') + persian + QLatin1Char('"'));
    EXPECT_EQ(Platform::QuotedInMessage(heart + emoji + QStringLiteral(" labels")),
              QLatin1Char('"') + heart + emoji + QStringLiteral(" labels\""));
}

// A short text is one line of single blanks, none at its ends; a quote is
// one line too, but shows every blank, at either end and in a run, each line
// end and tab as one: a value refused for a blank is quoted with it. A
// message's line joins only the blanks around a line end or tab, so that a
// path it names keeps its own, and is never cut.
TEST(MessageText, AQuoteShowsEveryBlankWhereAShortTextHasSingleOnes)
{
    const struct {
        QString text;
        QString shortText;
        QString quoted;
        QString line;
    } cases[] = {
        {QStringLiteral("  a\n\n b\tc  "), QStringLiteral("a b c"), QStringLiteral("\"  a   b c  \""),
         QStringLiteral("a b c")},
        {QStringLiteral("10 mm "), QStringLiteral("10 mm"), QStringLiteral("\"10 mm \""), QStringLiteral("10 mm")},
        {QStringLiteral(" 10  mm"), QStringLiteral("10 mm"), QStringLiteral("\" 10  mm\""), QStringLiteral("10  mm")},
        {QStringLiteral("59998\t"), QStringLiteral("59998"), QStringLiteral("\"59998 \""), QStringLiteral("59998")},
        {QStringLiteral("10 mm"), QStringLiteral("10 mm"), QStringLiteral("\"10 mm\""), QStringLiteral("10 mm")},
        {QStringLiteral("read \"/t/sp  sp\":\n\nno\u2028file "), QStringLiteral("read \"/t/sp sp\": no file"),
         QStringLiteral("\"read \"/t/sp  sp\":  no file \""), QStringLiteral("read \"/t/sp  sp\": no file")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::ShortMessageText(c.text), c.shortText) << c.text.toStdString();
        EXPECT_EQ(Platform::QuotedInMessage(c.text), c.quoted) << c.text.toStdString();
        EXPECT_EQ(Platform::LineInMessage(c.text), c.line) << c.text.toStdString();
    }
    // A long run of blanks is cut as any text is, both ends kept.
    EXPECT_EQ(Platform::QuotedInMessage(QStringLiteral("x") + QString(100, u' ') + QStringLiteral("y")),
              QStringLiteral("\"x") + QString(27, u' ') + QStringLiteral("...") + QString(28, u' ') +
                  QStringLiteral("y\""));
    // A line is never cut, however long.
    const QString path = QStringLiteral("\"/") + QString(600, u'p') + QStringLiteral("\"");
    EXPECT_EQ(Platform::LineInMessage(QStringLiteral("cannot read ") + path), QStringLiteral("cannot read ") + path);
}

// A quoted text is one line, at most 60 characters, its beginning kept with
// "..."; a pair of surrogates is never cut in two.
TEST(MessageText, AQuotedTextIsShortOneLineAndCutBetweenCharacters)
{
    const QString face = Units({0xD83D, 0xDE00});
    const struct {
        QString text;
        QString quoted;
    } cases[] = {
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

// A count sets its thousands apart with commas, its sign before them.
TEST(MessageText, ACountSetsItsThousandsApartWithCommas)
{
    const struct {
        std::int64_t n;
        const char* written;
    } cases[] = {
        {0, "0"}, {999, "999"}, {2953, "2,953"}, {-1200, "-1,200"}, {9223372036854775807, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::CountInMessage(c.n).toStdString(), c.written);
}

// Beyond U+FFFF the text is read code point by code point: tag characters,
// variation selectors and format characters are each one "?", a pair of
// surrogates that shows stays whole.
TEST(MessageText, CharactersBeyondTheBasicPlaneAreReadWhole)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("Yes\U000E0059\U000E0065\U000E0073\U000E007F"), QStringLiteral("Yes????")},
        {QStringLiteral("\U0001D173\U0001BCA0\U000E0001\U000E0100\U000E01EF\U000E0FFF"), QStringLiteral("??????")},
        {QStringLiteral("a\U0001F600\U000E1000b"), QStringLiteral("a\U0001F600\U000E1000b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::MessageText(c.text), c.shown) << c.text.toStdString();
    }
    EXPECT_EQ(Platform::CharacterInMessage(0xE0059), QStringLiteral("U+E0059"));
    EXPECT_EQ(Platform::CharacterInMessage(0x1D173), QStringLiteral("U+1D173"));
    EXPECT_EQ(Platform::CharacterInMessage(0x110000), QStringLiteral("U+110000"));
}

// Every code point is hidden exactly when the Unicode Character Database
// makes it a control, a format character, a surrogate, a line or paragraph
// separator or a default-ignorable code point; Perl's copy of the database
// is the oracle. A few named ones are walked whatever the oracle.
TEST(MessageText, WhatShowsNothingIsNamedByTheCharactersUnicodeProperties)
{
    const struct {
        char32_t first;
        char32_t last;
    } named[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x061C, 0x061C}, {0x115F, 0x1160}, {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164},
        {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
    };
    for (const auto& range : named) {
        for (char32_t c = range.first; c <= range.last; ++c) {
            ASSERT_TRUE(Platform::HiddenInMessage(c)) << std::hex << uint(c);
            // Not fromUcs4, which drops a leading U+FEFF as a byte order mark.
            const char16_t pair[] = {QChar::highSurrogate(c), QChar::lowSurrogate(c)};
            const QString one = QChar::requiresSurrogates(c) ? QString(reinterpret_cast<const QChar*>(pair), 2)
                                                             : QString(QChar(char16_t(c)));
            // The joiners and variation selectors shape the letters around
            // them and stay between two; every other one is "?".
            const bool joining =
                c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
            EXPECT_EQ(Platform::MessageText(QStringLiteral("a") + one + QStringLiteral("b")),
                      joining ? QStringLiteral("a") + one + QStringLiteral("b") : QStringLiteral("a?b"));
            EXPECT_EQ(Platform::MessageText(QStringLiteral(" ") + one + QStringLiteral("b")), QStringLiteral(" ?b"));
            EXPECT_TRUE(Platform::CharacterInMessage(c).startsWith(QStringLiteral("U+")));
        }
    }

    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty()) GTEST_SKIP() << "no perl to read the Unicode properties from";
    QProcess oracle;
    oracle.start(perl, {QStringLiteral("-e"),
                        QStringLiteral("no warnings; for my $c (0..0x10FFFF) { printf \"%x\\n\", $c if chr($c) =~ "
                                       "/[\\p{Cc}\\p{Cf}\\p{Cs}\\p{Zl}\\p{Zp}\\p{Default_Ignorable_Code_Point}]/ }")});
    ASSERT_TRUE(oracle.waitForFinished(60000));
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();
    std::set<char32_t> hidden;
    for (const QByteArray& line : oracle.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty()) hidden.insert(char32_t(line.toUInt(nullptr, 16)));
    }
    ASSERT_GT(hidden.size(), 4000u);
    std::size_t differ = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (Platform::HiddenInMessage(c) != hidden.count(c) && ++differ <= 20) {
            ADD_FAILURE() << "U+" << std::hex << uint(c) << (hidden.count(c) ? " is hidden" : " shows");
        }
    }
    EXPECT_EQ(differ, 0u);
}

// The one cut keeps a letter with its combining marks and a pair of
// surrogates whole at either end, also at the tool's length of 400.
TEST(MessageText, TheCutNeverSplitsACharacterAUserSees)
{
    const QString accented = QStringLiteral("e\u0301\u0323");
    const QString face = QStringLiteral("\U0001F600");
    const struct {
        QString text;
        qsizetype most;
        QString shown;
    } cases[] = {
        {QString(27, u'x') + accented + QString(40, u'y'), 60,
         QString(27, u'x') + QStringLiteral("...") + QString(29, u'y')},
        {QString(25, u'x') + accented + QString(41, u'y'), 60,
         QString(25, u'x') + accented + QStringLiteral("...") + QString(29, u'y')},
        {QString(40, u'x') + accented + QString(27, u'y'), 60,
         QString(28, u'x') + QStringLiteral("...") + QString(27, u'y')},
        {QString(198, u'x') + face + QString(300, u'y'), 400,
         QString(198, u'x') + QStringLiteral("...") + QString(199, u'y')},
        {QString(300, u'x') + face + QString(198, u'y'), 400,
         QString(198, u'x') + QStringLiteral("...") + QString(198, u'y')},
        {QString(400, u'x'), 400, QString(400, u'x')},
    };
    for (const auto& c : cases) {
        const QString shown = Platform::ShortMessageText(c.text, c.most);
        EXPECT_EQ(shown, c.shown) << shown.toStdString();
        EXPECT_LE(shown.size(), c.most);
    }
}

// A length in code units is said in characters only where each character is one code unit.
TEST(MessageText, ALengthIsSaidInTheUnitsItCounts)
{
    const struct {
        QString text;
        const char* said;
    } cases[] = {
        {QString(), "0 characters"},
        {QStringLiteral("12345"), "5 characters"},
        {QStringLiteral("Caf\u00E9"), "4 characters"},
        {QStringLiteral("Cafe\u0301"), "5 UTF-16 code units"},
        {QStringLiteral("\U0001F600"), "2 UTF-16 code units"},
        {QStringLiteral("\U0001F1EB\U0001F1F7"), "4 UTF-16 code units"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::LengthInMessage(c.text).toStdString(), c.said) << c.text.toStdString();
    }
}
