/*
 * Checks the validator on three levels: one element taken alone, a whole text split into elements,
 * and the messages worded from the result. Formatted texts carry identifiers in parentheses; raw
 * texts are cut by known field lengths, group separators and line breaks. Each validator carries
 * an error kind, an error range inside its own element and an offset into the whole text, and the
 * message functions turn these into sentences. Tables of cases drive most tests, through the
 * shared helpers ExpectElement and ExpectSplit. The last test asks the same questions from several
 * threads at once.
 */
#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementStringValidator.h"
#include "gs1/ValidatorErrorDescription.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

using Zephral::GS1ElementStringValidator;
using Kind = GS1ElementStringValidator::ValidationErrors;

namespace {

// The error range counts from the start of text, parentheses included and the offset left out. For
// "(01)12345678901234" the last digit is at 4 + 13 = 17.
struct ElementCase {
    const char* text;
    Kind kind;
    std::int64_t errorStart;
    std::int64_t errorLength;
    const char* ai;
    const char* data;
    const char* message;
};

// Unlike an error range, offset counts from the start of the whole split text, so separators and
// line breaks before the element add to it.
struct SplitElement {
    std::int64_t offset;
    Kind kind;
    const char* ai;
    const char* data;
};

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// Turns a yes-or-no answer into text, so that the thread test can keep all its answers in one
// type.
QString Yes(bool answer)
{
    return answer ? QStringLiteral("yes") : QStringLiteral("no");
}

// Checks that the parts of one validator agree with each other: HasError follows from the kind,
// Length is that of the input, and the message is worded from the same validator. The offset is
// passed apart from the case because it must come back unchanged and must not shift the error
// range.
void ExpectElement(const GS1ElementStringValidator& v, const ElementCase& c, std::int64_t offset)
{
    const QString text = Q(c.text);
    EXPECT_EQ(v.ValidationError(), c.kind);
    EXPECT_EQ(v.HasError(), c.kind != Kind::None);
    EXPECT_EQ(v.ErrorStart(), c.errorStart);
    EXPECT_EQ(v.ErrorLength(), c.errorLength);
    // The error text is the marked part of the input, except for Unvalidated: there the range
    // covers the element, yet the text stays empty.
    EXPECT_EQ(v.ErrorText(), c.kind == Kind::Unvalidated ? QString() : text.mid(c.errorStart, c.errorLength));
    EXPECT_EQ(v.ApplicationIdentifier(), Q(c.ai));
    EXPECT_EQ(v.DataField(), Q(c.data));
    EXPECT_EQ(v.Length(), text.size());
    EXPECT_EQ(v.Offset(), offset);
    EXPECT_EQ(GS1ElementStringMessages::ValidatorErrorDescription(v), Q(c.message));
}

// The size check comes first because the loop moves both sequences together and would run past the
// end of a shorter result. A failed ASSERT leaves only this helper; the calling test goes on.
void ExpectSplit(const GS1ElementStringValidator::Validators& validators, std::initializer_list<SplitElement> expected)
{
    ASSERT_EQ(validators.size(), expected.size());
    auto v = validators.begin();
    for (const SplitElement& e : expected) {
        EXPECT_EQ((*v)->Offset(), e.offset);
        EXPECT_EQ((*v)->ValidationError(), e.kind);
        EXPECT_EQ((*v)->ApplicationIdentifier(), Q(e.ai));
        EXPECT_EQ((*v)->DataField(), Q(e.data));
        ++v;
    }
}

} // namespace

TEST(GS1ElementStringValidator, ValidatesFormattedElements)
{
    // The expected check digit can be worked out by hand: for 1234567890123, weights 3 and 1 in
    // turn from the right give 109, and 1 more reaches the next multiple of ten, 110. When "(01)"
    // has no data there is nothing to mark behind the identifier, so the range covers the whole
    // element, 0 to 4. An empty identifier, "()", gets a range of length zero just after the left
    // parenthesis.
    const ElementCase cases[] = {
        {"(01)12345678901231", Kind::None, 0, 0, "01", "12345678901231", ""},
        {"(01)12345678901234", Kind::IncorrectCheckDigit, 17, 1, "01", "12345678901234",
         "Incorrect GS1 check digit for application identifier (01): expected 1 instead of 4."},
        {"(00)123456789012345675", Kind::None, 0, 0, "00", "123456789012345675", ""},
        {"(00)123456789012345670", Kind::IncorrectCheckDigit, 21, 1, "00", "123456789012345670",
         "Incorrect GS1 check digit for application identifier (00): expected 5 instead of 0."},
        {"(3103)123459", Kind::None, 0, 0, "3103", "123459", ""},
        {"(01)123", Kind::DataFieldTooShort, 4, 3, "01", "123", "Data field must be 14 characters."},
        {"(01)", Kind::DataFieldTooShort, 0, 4, "01", "", "Data field must be 14 characters."},
        {"(01)1234567890123A", Kind::DataFieldFormat, 4, 14, "01", "1234567890123A",
         "Data field is not in the required format:\n\nGTIN, 14 digits."},
        {"(10)ABCDEFGHIJKLMNOPQRSTU", Kind::DataFieldTooLong, 4, 21, "10", "ABCDEFGHIJKLMNOPQRSTU",
         "Data field must be 1\u201320 characters."},
        {"(10)ABC DEF", Kind::DataFieldFormat, 4, 7, "10", "ABC DEF",
         "Data field is not in the required format:\n\nBATCH/LOT, 1\u201320 characters."},
        {"(3106)123456", Kind::UnrecognizedApplicationIdentifier, 1, 4, "3106", "123456",
         "Application identifier is not recognized."},
        {"()123", Kind::UnrecognizedApplicationIdentifier, 1, 0, "", "123",
         "Application identifier is not recognized."},
        {"(01", Kind::MissingRightParenthesis, 0, 3, "", "", "Application identifier missing right parenthesis."},
        {"(ABC", Kind::MissingRightParenthesis, 0, 4, "", "", "Application identifier missing right parenthesis."},
        {"01)12345678901231", Kind::NoApplicationIdentifier, 0, 3, "", "",
         "Element string must start with application identifier in parentheses."},
        {" (01)12345678901231", Kind::NoApplicationIdentifier, 0, 5, "", "",
         "Element string must start with application identifier in parentheses."},
        {"ABC", Kind::NoApplicationIdentifier, 0, 3, "", "",
         "Element string must start with application identifier in parentheses."},
        {" ", Kind::NoApplicationIdentifier, 0, 1, "", "",
         "Extra whitespace before application identifier in parentheses."},
        {"", Kind::NoValue, 0, 0, "", "", "No value entered."},
        // "(" opens the next element, so it never ends a formatted data field.
        {"(10)AB(C", Kind::Unvalidated, 0, 8, "10", "AB(C", "Unknown validation error."},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.text);
        // An offset other than zero shows that it is only carried along: the error ranges in the
        // table stay those of an element starting at 0.
        ExpectElement(*GS1ElementStringValidator::ValidateElementStringFormatted(Q(c.text), 7), c, 7);
    }
    const auto wrong =
        GS1ElementStringValidator::ValidateElementStringFormatted(QStringLiteral("(01)12345678901234"), 0);
    // Both digits are kept as text, because some identifiers use a pair of characters, as in the
    // (8013) cases further down.
    EXPECT_EQ(wrong->CheckDigitExpected(), QStringLiteral("1"));
    EXPECT_EQ(wrong->CheckDigitActual(), QStringLiteral("4"));
}

TEST(GS1ElementStringValidator, ValidatesRawElements)
{
    // Without parentheses, only a known identifier tells where the data begins. So "3106123456"
    // yields neither identifier nor data and is marked as a whole, 0 to 10, while the formatted
    // "(3106)123456" can still name 3106. For known two-digit identifiers the ranges move two
    // places left: the wrong check digit is at 15, not 17.
    const ElementCase cases[] = {
        {"0112345678901231", Kind::None, 0, 0, "01", "12345678901231", ""},
        {"0112345678901234", Kind::IncorrectCheckDigit, 15, 1, "01", "12345678901234",
         "Incorrect GS1 check digit for application identifier (01): expected 1 instead of 4."},
        {"01123", Kind::DataFieldTooShort, 2, 3, "01", "123", "Data field must be 14 characters."},
        {"01", Kind::DataFieldTooShort, 0, 2, "01", "", "Data field must be 14 characters."},
        {"0212345678901234567", Kind::DataFieldTooLong, 2, 17, "02", "12345678901234567",
         "Data field must be 14 characters."},
        {"10ABC 12", Kind::DataFieldFormat, 2, 6, "10", "ABC 12",
         "Data field is not in the required format:\n\nBATCH/LOT, 1\u201320 characters."},
        {"3106123456", Kind::UnrecognizedApplicationIdentifier, 0, 10, "", "",
         "Application identifier is not recognized."},
        {"(01)12345678901231", Kind::UnrecognizedApplicationIdentifier, 0, 18, "", "",
         "Application identifier is not recognized."},
        {"", Kind::NoValue, 0, 0, "", "", "No value entered."},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectElement(*GS1ElementStringValidator::ValidateElementStringRaw(Q(c.text), 3), c, 3);
    }
}

TEST(GS1ElementStringValidator, RecognisesElementsAtTheStartAnywhereAndWhole)
{
    using V = GS1ElementStringValidator;
    // The Match functions look only at the start of the text and return the first element found
    // there, or an empty string. A match further on doesn't count, as "x(10)ABC" shows.
    EXPECT_EQ(V::MatchElementStringFormatted(QStringLiteral("(01)12345678901231(10)AB")),
              QStringLiteral("(01)12345678901231"));
    EXPECT_EQ(V::MatchElementStringFormatted(QStringLiteral("(10)ABC(21)X")), QStringLiteral("(10)ABC"));
    EXPECT_EQ(V::MatchElementStringFormatted(QStringLiteral("x(10)ABC")), QString());
    // The date field has six digits, so the match ends after 17 and 250101, and the following
    // 10ABC is left alone.
    EXPECT_EQ(V::MatchElementStringRaw(QStringLiteral("1725010110ABC")), QStringLiteral("17250101"));
    EXPECT_EQ(V::MatchApplicationIdentifierRaw(QStringLiteral("3103123456")), QStringLiteral("3103"));
    EXPECT_EQ(V::MatchApplicationIdentifierFormatted(QStringLiteral("(8030)x")), QStringLiteral("(8030)"));
    // A lone line break must act like an empty text: no match, nothing contained, not an element.
    for (const QString& empty : {QString(), QStringLiteral("\n")}) {
        EXPECT_EQ(V::MatchElementStringFormatted(empty), QString());
        EXPECT_EQ(V::MatchApplicationIdentifierRaw(empty), QString());
        EXPECT_FALSE(V::StringContainsElementString(empty));
        EXPECT_FALSE(V::StringIsElementStringFormatted(empty));
    }

    EXPECT_TRUE(V::StringContainsElementStringFormatted(QStringLiteral("see (10)ABC")));
    EXPECT_FALSE(V::StringContainsElementStringFormatted(QStringLiteral("see 10ABC")));
    EXPECT_TRUE(V::StringContainsElementString(QStringLiteral("see 10ABC"))); // through the raw pattern
    EXPECT_TRUE(V::StringContainsApplicationIdentifierFormatted(QStringLiteral("a (21) b")));
    // Parentheses around digits aren't enough; the number must be a known identifier, and 23 isn't
    // one.
    EXPECT_FALSE(V::StringContainsApplicationIdentifierFormatted(QStringLiteral("a (23) b")));
    EXPECT_TRUE(V::StringContainsApplicationIdentifierRaw(QStringLiteral("a 21 b")));

    EXPECT_TRUE(V::StringIsElementStringFormatted(QStringLiteral("(10)ABC12")));
    // The StringIs functions need the whole text to match, so a trailing blank fails. The line
    // break is tried separately because a plain "$" in a regular expression also matches just
    // before a final newline.
    EXPECT_FALSE(V::StringIsElementStringFormatted(QStringLiteral("(10)ABC12 ")));
    EXPECT_FALSE(V::StringIsElementStringFormatted(QStringLiteral("(10)ABC12\n")));
    EXPECT_FALSE(V::StringIsElementStringRaw(QStringLiteral("8010ab"))); // letter case counts
    EXPECT_TRUE(V::StringIsElementStringRaw(QStringLiteral("8010AB")));

    // The output arguments may only be written on success. The starting value "kept" makes any
    // write by the two failing calls visible.
    QString ai = QStringLiteral("kept");
    QString data = QStringLiteral("kept");
    EXPECT_FALSE(V::StringIsElementStringFormatted(QString(), ai, data));
    EXPECT_FALSE(V::StringIsElementStringRaw(QStringLiteral("10"), ai, data));
    EXPECT_EQ(ai, QStringLiteral("kept"));
    EXPECT_EQ(data, QStringLiteral("kept"));
    EXPECT_TRUE(V::StringIsElementStringFormatted(QStringLiteral("(10)ABC12"), ai, data));
    EXPECT_EQ(ai + QLatin1Char('|') + data, QStringLiteral("10|ABC12"));
    EXPECT_TRUE(V::StringIsElementStringRaw(QStringLiteral("10ABC12"), ai, data));
    EXPECT_EQ(ai + QLatin1Char('|') + data, QStringLiteral("10|ABC12"));
}

TEST(GS1ElementStringValidator, SplitsFormattedTexts)
{
    using V = GS1ElementStringValidator;
    // The offsets add up the elements before: 4 + 14 = 18 for the second, and 18 + 4 + 6 = 28 for
    // the third.
    const QString three = QStringLiteral("(01)09501101530003(17)250101(10)ABC123");
    ExpectSplit(
        V::ValidateFormattedString(three),
        {{0, Kind::None, "01", "09501101530003"}, {18, Kind::None, "17", "250101"}, {28, Kind::None, "10", "ABC123"}});
    EXPECT_TRUE(V::StringIsValidFormatted(three));
    EXPECT_TRUE(V::StringIsValid(three));

    // A line break between elements belongs to neither, but it counts in the offset: 18 characters
    // and the two of the break put the next element at 20.
    ExpectSplit(V::ValidateFormattedString(QStringLiteral("(01)09501101530003\r\n(10)ABC")),
                {{0, Kind::None, "01", "09501101530003"}, {20, Kind::None, "10", "ABC"}});
    // Text before the first parenthesis isn't lost: it becomes an element of its own with an
    // error, and splitting goes on at the parenthesis.
    ExpectSplit(V::ValidateFormattedString(QStringLiteral("xy(10)ABC")),
                {{0, Kind::NoApplicationIdentifier, "", ""}, {2, Kind::None, "10", "ABC"}});
    // After a faulty element, splitting picks up again only at a line that opens with an
    // identifier in parentheses. Here (10) starts at 7 + 2 = 9; in the next case "xyz" opens no
    // element, so the break and the letters stay in the data of (01).
    ExpectSplit(V::ValidateFormattedString(QStringLiteral("(01)123\r\n(10)ABC")),
                {{0, Kind::DataFieldTooShort, "01", "123"}, {9, Kind::None, "10", "ABC"}});
    ExpectSplit(V::ValidateFormattedString(QStringLiteral("(01)123\r\nxyz")),
                {{0, Kind::DataFieldTooShort, "01", "123\r\nxyz"}});
    // Splitting sets the leading blank apart, so the error text is whitespace only and gets the
    // whitespace message. Taken as a single element, the same kind of text is marked up to the
    // right parenthesis and gets the general message.
    const auto blank = V::ValidateFormattedString(QStringLiteral(" (01)09501101530003"));
    ExpectSplit(blank, {{0, Kind::NoApplicationIdentifier, "", ""}, {1, Kind::None, "01", "09501101530003"}});
    EXPECT_EQ(GS1ElementStringMessages::ValidatorErrorDescription(*blank[0]),
              QStringLiteral("Extra whitespace before application identifier in parentheses."));

    // One character too many: alone it is too long, in a text the element
    // takes its twenty characters and the last one stands on its own.
    const QString tooLong = QStringLiteral("(10)ABCDEFGHIJKLMNOPQRSTU");
    EXPECT_EQ(V::ValidateElementStringFormatted(tooLong, 0)->ValidationError(), Kind::DataFieldTooLong);
    const auto split = V::ValidateFormattedString(tooLong);
    ExpectSplit(split, {{0, Kind::None, "10", "ABCDEFGHIJKLMNOPQRST"}, {24, Kind::NoApplicationIdentifier, "", ""}});
    EXPECT_EQ(split[1]->ErrorText(), QStringLiteral("U"));
    // One leftover piece with an error is enough to make the whole text invalid, though the
    // element before it is good.
    EXPECT_FALSE(V::StringIsValidFormatted(tooLong));

    // A text of nothing but line breaks has no elements, and having none counts as not valid.
    // Without that rule, a check that merely looks for errors would accept an empty text.
    for (const QString& nothing : {QString(), QStringLiteral("\r\n\n")}) {
        EXPECT_TRUE(V::ValidateFormattedString(nothing).empty());
        EXPECT_TRUE(V::ValidateRawString(nothing).empty());
        EXPECT_FALSE(V::StringIsValidFormatted(nothing));
        EXPECT_FALSE(V::StringIsValidRaw(nothing));
    }
    // Every element matches the patterns, but a check digit is wrong.
    EXPECT_FALSE(V::StringIsValidFormatted(QStringLiteral("(01)09501101530004(10)ABC")));
    // Line breaks before and after the elements are ignored, but a blank inside is not: "(10)ABC
    // x" fails.
    EXPECT_TRUE(V::StringIsValidFormatted(QStringLiteral("\n(10)ABC\r\n")));
    EXPECT_FALSE(V::StringIsValidFormatted(QStringLiteral("(10)ABC x")));
}

TEST(GS1ElementStringValidator, SplitsAndFormatsRawTexts)
{
    using V = GS1ElementStringValidator;
    // Character 29 is the group separator, which ends a field of variable length in raw data.
    const QString gs(QChar(29));
    // Batch and serial number vary in length and need the separator after them, while 01 and 17
    // have fixed lengths. Separators aren't part of an element but count in the offsets: 16 + 5 +
    // 1 = 22, then 22 + 5 + 1 = 28.
    const QString scanned = QStringLiteral("0109501101530003") + QStringLiteral("10ABC") + gs +
                            QStringLiteral("21XYZ") + gs + QStringLiteral("17250101");
    ExpectSplit(V::ValidateRawString(scanned), {{0, Kind::None, "01", "09501101530003"},
                                                {16, Kind::None, "10", "ABC"},
                                                {22, Kind::None, "21", "XYZ"},
                                                {28, Kind::None, "17", "250101"}});
    EXPECT_TRUE(V::StringIsValidRaw(scanned));
    // Formatting drops separators and line breaks, since the parentheses now mark where each
    // element starts.
    EXPECT_EQ(V::FormatRawString(scanned), QStringLiteral("(01)09501101530003(10)ABC(21)XYZ(17)250101"));
    EXPECT_EQ(V::FormatRawString(QStringLiteral("0109501101530003\r\n10ABC")),
              QStringLiteral("(01)09501101530003(10)ABC"));

    // Once nothing matches, the rest is one element, further lines included.
    ExpectSplit(V::ValidateRawString(QStringLiteral("17250101xx\n10ABC")),
                {{0, Kind::None, "17", "250101"}, {8, Kind::UnrecognizedApplicationIdentifier, "", ""}});

    for (const QString& bad :
         {QString(), QStringLiteral("0109501101530004"), QStringLiteral("(10)ABC"), QStringLiteral("10ABC x")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(V::StringIsValidRaw(bad));
        // FormatRawString accepts just what StringIsValidRaw accepts; otherwise it throws and
        // gives no partly formatted text. That covers an empty text and one that is formatted
        // already.
        EXPECT_THROW(V::FormatRawString(bad), Platform::InvalidArgumentException);
    }
}

TEST(GS1ElementStringValidator, WordsEveryKind)
{
    using GS1ElementStringMessages::DataFieldLengthMessage;
    using GS1ElementStringMessages::ValidatorErrorDescription;
    // The kind comes in as a plain number, so values outside the enumeration, such as 10 and -1,
    // must be worded too and get the general message. The other texts are optional: kind 7 can
    // state a length only when the identifier is given, and kind 9 names the digits only when both
    // expected and actual are there.
    const struct {
        std::int64_t kind;
        const char* errorText;
        const char* ai;
        const char* expected;
        const char* actual;
        const char* message;
    } cases[] = {
        {0, "", "", "", "", ""},
        {1, "", "", "", "", "Unknown validation error."},
        {10, "", "", "", "", "Unknown validation error."},
        {-1, "", "", "", "", "Unknown validation error."},
        {3, " ", "", "", "", "Extra whitespace before application identifier in parentheses."},
        {3, "\t\n", "", "", "", "Extra whitespace before application identifier in parentheses."},
        {3, "", "", "", "", "Element string must start with application identifier in parentheses."},
        {3, "x(01)", "", "", "", "Element string must start with application identifier in parentheses."},
        {6, "", "", "", "", "Data field is not the correct length."},
        {7, "", "10", "", "", "Data field must be 1\u201320 characters."},
        {8, "", "", "", "", "Data field is not in the required format."},
        {8, "", "3106", "", "", ""}, // no record to describe the format
        {9, "", "", "7", "4", "Incorrect GS1 check digit: expected 7 instead of 4."},
        {9, "", "01", "7", "", "Incorrect GS1 check digit for application identifier (01)."},
        {9, "", "", "", "", "Incorrect GS1 check digit."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(ValidatorErrorDescription(c.kind, Q(c.errorText), Q(c.ai), Q(c.expected), Q(c.actual)), Q(c.message));
    }

    // Equal limits give a single number, even for 0 and 0. A minimum of 0 is left out, and a
    // maximum of 0 under a positive minimum means no upper limit. What remains contradictory, such
    // as 5 to 3, falls back to the general sentence.
    const struct {
        std::int64_t minimum;
        std::int64_t maximum;
        const char* message;
    } lengths[] = {
        {14, 14, "Data field must be 14 characters."},
        {1, 20, "Data field must be 1\u201320 characters."},
        {0, 30, "Data field must be no more than 30 characters."},
        {3, 0, "Data field must be at least 3 characters."},
        {5, 3, "Data field is not the correct length."},
        {-1, 0, "Data field is not the correct length."},
        {0, 0, "Data field must be 0 characters."},
    };
    for (const auto& c : lengths) {
        EXPECT_EQ(DataFieldLengthMessage(c.minimum, c.maximum), Q(c.message));
    }
}

// An element's fault on one line, as the editors and the render tool show
// it: each paragraph's sentence ends before the next begins.
TEST(GS1ElementStringValidator, WordsAFaultOnOneLineInSentencesApart)
{
    // The reason holds the same facts as the validator's message, with its blank lines turned into
    // ": " and ". ". A failed check is named only when the data has the right form: 251331 is six
    // digits but has month 13, whereas letters in a GTIN already miss the format. The flag tells
    // whether the identifier is at fault rather than the data.
    const struct {
        const char* ai;
        const char* data;
        bool applicationIdentifier;
        const char* reason;
    } cases[] = {
        {"17", "251331", false,
         "Data field is not in the required format: USE BY or EXPIRY, 6 digits. Failed check: date as YYMMDD, day 00 "
         "for none (yymmd0)."},
        {"426", "987", false,
         "Data field is not in the required format: COUNTRY - FULL PROCESS, 3 digits. Failed check: ISO 3166 country "
         "code "
         "(iso3166)."},
        {"01", "ABCDEFGHIJKLMN", false, "Data field is not in the required format: GTIN, 14 digits."},
        {"01", "12345678901234", false,
         "Incorrect GS1 check digit for application identifier (01): expected 1 instead of 4."},
        {"01", "123", false, "Data field must be 14 characters."},
        {"99999", "1", true, "Application identifier is not recognized."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ai) + " " + c.data);
        const auto fault = GS1ElementStringMessages::ElementStringFault(Q(c.ai), Q(c.data));
        // The fault is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->applicationIdentifier, c.applicationIdentifier);
        EXPECT_EQ(fault->reason.toStdString(), c.reason);
    }
    EXPECT_FALSE(GS1ElementStringMessages::ElementStringFault(QStringLiteral("17"), QStringLiteral("251231")));
}

TEST(GS1ElementStringValidator, RefusesDataThatFailsTheDictionarysValueChecks)
{
    // The data in these failing cases has the right length and characters, so only the value check
    // can refuse it. The range marks the part at fault rather than the whole field. In
    // "(7007)211225211232" the data starts at 6, the second date at 12 and its day, 32, at 16. In
    // "(8026)123456789012310302" the four digits from 20 say piece 3 of 2.
    const struct {
        const char* text;
        Kind kind;
        const char* check;
        std::int64_t errorStart;
        std::int64_t errorLength;
    } cases[] = {
        {"(11)131231", Kind::None, "", 0, 0},
        {"(11)131200", Kind::None, "", 0, 0},
        {"(11)131313", Kind::DataFieldFormat, "yymmd0", 6, 2},
        {"(4326)201300", Kind::DataFieldFormat, "yymmdd", 8, 2},
        {"(8008)20122523", Kind::None, "", 0, 0},
        {"(8008)201225230060", Kind::DataFieldFormat, "ss", 16, 2},
        {"(426)276", Kind::None, "", 0, 0},
        {"(426)987", Kind::DataFieldFormat, "iso3166", 5, 3},
        {"(3910)9781234", Kind::None, "", 0, 0},
        {"(3910)9870", Kind::DataFieldFormat, "iso4217", 6, 3},
        {"(8007)GB82WEST12345698765432", Kind::None, "", 0, 0},
        {"(8007)FR12345678901234", Kind::DataFieldFormat, "iban", 6, 16},
        {"(401)1234ABC", Kind::None, "", 0, 0},
        {"(401)123", Kind::DataFieldFormat, "gcppos1", 5, 3},
        {"(4300)ABC%20D", Kind::None, "", 0, 0},
        {"(4300)ABC%0g", Kind::DataFieldFormat, "pcenc", 9, 3},
        {"(4309)18000000003600000000", Kind::None, "", 0, 0},
        {"(4309)18000000010000000000", Kind::DataFieldFormat, "latitude", 6, 10},
        {"(4309)00000000003600000001", Kind::DataFieldFormat, "longitude", 16, 10},
        {"(8026)123456789012310203", Kind::None, "", 0, 0},
        {"(8026)123456789012310302", Kind::DataFieldFormat, "pieceoftotal", 20, 4},
        {"(8001)12341234512311", Kind::None, "", 0, 0},
        {"(8001)12341234512321", Kind::DataFieldFormat, "winding", 18, 1},
        {"(8030)12=", Kind::None, "", 0, 0},
        {"(8030)123=", Kind::DataFieldFormat, "cset64", 9, 1},
        {"(8110)012345612345611110123", Kind::None, "", 0, 0},
        {"(8110)71234567890123", Kind::DataFieldFormat, "couponcode", 6, 1},
        {"(8112)001234561234560123456", Kind::None, "", 0, 0},
        {"(8112)201234561234560123456", Kind::DataFieldFormat, "couponposoffer", 6, 1},
        {"(7007)211225", Kind::None, "", 0, 0},
        {"(7007)211225211232", Kind::DataFieldFormat, "yymmdd", 16, 2},
        {"(4321)2", Kind::DataFieldFormat, "yesno", 6, 1},
        {"(7041)PLP", Kind::None, "", 0, 0},
        {"(7041)1C", Kind::DataFieldFormat, "packagetype", 6, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = GS1ElementStringValidator::ValidateElementStringFormatted(Q(c.text), 0);
        EXPECT_EQ(v->ValidationError(), c.kind);
        // FailedCheck is empty when the element is good, so the same comparison serves both
        // outcomes.
        EXPECT_EQ(v->FailedCheck(), Q(c.check));
        EXPECT_EQ(v->ErrorStart(), c.errorStart);
        EXPECT_EQ(v->ErrorLength(), c.errorLength);
        // Validating a whole text must apply the value checks as well; matching the pattern alone
        // would let month 13 pass.
        EXPECT_EQ(GS1ElementStringValidator::StringIsValidFormatted(Q(c.text)), c.kind == Kind::None);
    }
    // The message names the check as well as the format.
    const auto month = GS1ElementStringValidator::ValidateElementStringFormatted(QStringLiteral("(11)131313"), 0);
    EXPECT_EQ(GS1ElementStringMessages::ValidatorErrorDescription(*month),
              QStringLiteral("Data field is not in the required format:\n\nPROD DATE, 6 digits.\n\n"
                             "Failed check: date as YYMMDD, day 00 for none (yymmd0)."));
    // Without an identifier the format can't be described, yet the check passed as the last
    // argument is still named.
    EXPECT_EQ(
        GS1ElementStringMessages::ValidatorErrorDescription(8, QString(), QString(), QString(), QString(),
                                                            QStringLiteral("iso3166")),
        QStringLiteral("Data field is not in the required format.\n\nFailed check: ISO 3166 country code (iso3166)."));
}

TEST(GS1ElementStringValidator, TestsEveryCheckDigitTheDictionaryNames)
{
    // The check digit isn't always the last character. In (8003) a leading 0 and twelve digits
    // come before it, so it stands at 6 + 13 = 19 with the serial part behind it. In (8006) four
    // more digits follow it. (8013) ends in a pair of check characters, so the error length is 2
    // and the range starts at 6 + 8 = 14.
    const struct {
        const char* text;
        Kind kind;
        std::int64_t errorStart;
        std::int64_t errorLength;
        const char* expected;
        const char* actual;
    } cases[] = {
        {"(414)1234567890128", Kind::None, 0, 0, "", ""},
        {"(414)1234567890123", Kind::IncorrectCheckDigit, 17, 1, "8", "3"},
        {"(8003)02112345678900ABC", Kind::None, 0, 0, "", ""},
        {"(8003)02112345678901ABC", Kind::IncorrectCheckDigit, 19, 1, "0", "1"},
        {"(8006)123456789012340203", Kind::IncorrectCheckDigit, 19, 1, "1", "4"},
        {"(8013)1987654Ad4X4bL5ttr2310c2K", Kind::None, 0, 0, "", ""},
        {"(8013)123456ABXX", Kind::IncorrectCheckDigit, 14, 2, "A9", "XX"},
        {"(8013)123456ABA9", Kind::None, 0, 0, "", ""},
        {"(01)12345678901234", Kind::IncorrectCheckDigit, 17, 1, "1", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = GS1ElementStringValidator::ValidateElementStringFormatted(Q(c.text), 0);
        EXPECT_EQ(v->ValidationError(), c.kind);
        EXPECT_EQ(v->ErrorStart(), c.errorStart);
        EXPECT_EQ(v->ErrorLength(), c.errorLength);
        EXPECT_EQ(v->CheckDigitExpected(), Q(c.expected));
        EXPECT_EQ(v->CheckDigitActual(), Q(c.actual));
    }
    // A pair goes into the same sentence as a single digit, both characters together.
    const auto pair = GS1ElementStringValidator::ValidateElementStringFormatted(QStringLiteral("(8013)123456ABXX"), 0);
    EXPECT_EQ(
        GS1ElementStringMessages::ValidatorErrorDescription(*pair),
        QStringLiteral("Incorrect GS1 check digit for application identifier (8013): expected A9 instead of XX."));
}

TEST(GS1ElementStringValidator, CutsRawTextAsGS1Does)
{
    using V = GS1ElementStringValidator;
    const QString gs(QChar(29));
    // These cases fix where raw text may be cut. In "7007211225211" the digits 211 could look like
    // the start of another element, but without a separator they stay in the data of 7007 and make
    // it fail. Cutting there would turn one faulty scan into two elements that look plausible.
    const struct {
        QString text;
        std::vector<SplitElement> elements;
    } cases[] = {
        // A variable-length field not ended by a group separator runs to the end.
        {QStringLiteral("7007211225211"), {{0, Kind::DataFieldFormat, "7007", "211225211"}}},
        {QStringLiteral("10ABCDEFGHIJKLMNOPQRST2112"), {{0, Kind::DataFieldTooLong, "10", "ABCDEFGHIJKLMNOPQRST2112"}}},
        {QStringLiteral("242123456710ABC"), {{0, Kind::DataFieldTooLong, "242", "123456710ABC"}}},
        {QStringLiteral("800302112345678901ABC"), {{0, Kind::IncorrectCheckDigit, "8003", "02112345678901ABC"}}},
        {QStringLiteral("242123456") + gs + QStringLiteral("10ABC"),
         {{0, Kind::None, "242", "123456"}, {10, Kind::None, "10", "ABC"}}},
        // Predefined lengths need no separator.
        {QStringLiteral("01095011015300031725010110ABC"),
         {{0, Kind::None, "01", "09501101530003"}, {16, Kind::None, "17", "250101"}, {24, Kind::None, "10", "ABC"}}},
        {QStringLiteral("0109501101530003") + gs + QStringLiteral("17251301"),
         {{0, Kind::None, "01", "09501101530003"}, {17, Kind::DataFieldFormat, "17", "251301"}}},
        {QStringLiteral("17250101\r\n3103001"),
         {{0, Kind::None, "17", "250101"}, {10, Kind::DataFieldTooShort, "3103", "001"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto validators = V::ValidateRawString(c.text);
        // The loop below indexes both lists by the same number, so unequal sizes must stop the
        // test first.
        ASSERT_EQ(validators.size(), c.elements.size());
        for (std::size_t i = 0; i < validators.size(); ++i) {
            EXPECT_EQ(validators[i]->Offset(), c.elements[i].offset);
            EXPECT_EQ(validators[i]->ValidationError(), c.elements[i].kind);
            EXPECT_EQ(validators[i]->ApplicationIdentifier(), Q(c.elements[i].ai));
            EXPECT_EQ(validators[i]->DataField(), Q(c.elements[i].data));
        }
        // The expected validity is derived from the table: the text is valid exactly when none of
        // its elements has an error.
        const bool valid = std::all_of(c.elements.begin(), c.elements.end(),
                                       [](const SplitElement& e) { return e.kind == Kind::None; });
        EXPECT_EQ(V::StringIsValidRaw(c.text), valid);
    }
    EXPECT_EQ(V::FormatRawString(QStringLiteral("242123456") + gs + QStringLiteral("10ABC")),
              QStringLiteral("(242)123456(10)ABC"));
    // With no separator, everything after 242 is its data and too long, so formatting refuses the
    // text instead of guessing a cut before 10.
    EXPECT_THROW(V::FormatRawString(QStringLiteral("242123456710ABC")), Platform::InvalidArgumentException);
}

// The expressions are built on their first use; threads that all make that
// first use at once (each test runs in a process of its own) get the answers
// one thread gets, and so do the AI table's derived lengths.
TEST(GS1ElementStringValidator, ThreadsUsingTheExpressionsFirstAllAtOnceGetTheSameAnswers)
{
    using V = GS1ElementStringValidator;
    using Metadata = Zephral::ApplicationIdentifierMetadata;
    // The questions reach different expressions and the length lookups, and their answers are
    // fixed texts, so a thread that saw something half built would give a different one.
    const struct {
        const char* name;
        std::function<QString()> ask;
        const char* answer;
    } questions[] = {
        {"valid formatted", [] { return Yes(V::StringIsValidFormatted(Q("(01)09501101530003(10)ABC"))); }, "yes"},
        {"wrong check digit", [] { return Yes(V::StringIsValidFormatted(Q("(01)09501101530004(10)ABC"))); }, "no"},
        {"valid raw", [] { return Yes(V::StringIsValidRaw(Q("0109501101530003"))); }, "yes"},
        {"first element", [] { return V::MatchElementStringFormatted(Q("(01)12345678901231(10)AB")); },
         "(01)12345678901231"},
        {"raw AI", [] { return V::MatchApplicationIdentifierRaw(Q("3103123456")); }, "3103"},
        {"contains", [] { return Yes(V::StringContainsElementStringFormatted(Q("see (10)ABC"))); }, "yes"},
        {"split formatted",
         [] {
             // Both parts are joined into one text so that a swap or a missing half shows up; an
             // empty answer means the split failed.
             QString ai, data;
             return V::StringIsElementStringFormatted(Q("(10)ABC12"), ai, data) ? ai + u'|' + data : QString();
         },
         "10|ABC12"},
        {"split raw",
         [] {
             QString ai, data;
             return V::StringIsElementStringRaw(Q("10ABC12"), ai, data) ? ai + u'|' + data : QString();
         },
         "10|ABC12"},
        {"batch length", [] { return QString::number(Metadata::DataMaximumLength(Q("10"))); }, "20"},
        {"GTIN length", [] { return QString::number(Metadata::DataMinimumLength(Q("01"))); }, "14"},
    };
    constexpr std::size_t kThreads = 6;
    constexpr std::size_t kCount = std::size(questions);
    // The rows and their entries are created before any thread starts. Each thread then writes
    // only to its own row, so no lock is needed and no vector changes its size meanwhile.
    std::vector<std::vector<QString>> answers(kThreads, std::vector<QString>(kCount));
    // The count must equal the number of threads started: with fewer arrivals, arrive_and_wait
    // would never return.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        // The thread's number is captured by value because the loop goes on changing t. The rest
        // is captured by reference and lives until the threads are joined below.
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each thread begins with another question.
            for (std::size_t i = 0; i < kCount; ++i) {
                // The start is shifted by the thread's number and wraps around: with ten
                // questions, thread 5 asks 5 to 9 and then 0 to 4. Each question is still asked
                // once per thread, and the first uses of different expressions overlap.
                const std::size_t q = (i + t) % kCount;
                answers[t][q] = questions[q].ask();
            }
        });
    }
    // The answers may be read only after every thread is joined; reading earlier would race with
    // the writes.
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < kThreads; ++t) {
        for (std::size_t q = 0; q < kCount; ++q) {
            // The thread number in the message tells whether one thread or all of them got a wrong
            // answer.
            EXPECT_EQ(answers[t][q].toStdString(), questions[q].answer) << questions[q].name << " on thread " << t;
        }
    }
}
