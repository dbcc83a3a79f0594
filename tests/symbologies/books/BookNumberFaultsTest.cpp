// Why a book, music or serial number as written is refused, by the encoders'
// rules the batch rows and the render tool ask: the number is quoted as it was
// written (an ISMN with its "M", an ISBN-10 or ISSN with its x), a prefix it
// lacks or an X out of its place is named, and its valid neighbour passes.
#include "symbologies/books/ZephralISBN.h"
#include "symbologies/books/ZephralISMN.h"
#include "symbologies/books/ZephralISSN.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Rule = std::function<std::optional<QString>(QStringView)>;

struct Case {
    const char* rule;
    Rule fault;
    QString number;
    const char* reason; // nullptr: taken
};

// The ISBN editor's row after the prefix menu's 978, without one of its own.
Rule After978()
{
    return
        [](QStringView body) { return ZephralISBN::BookNumberFault(QStringLiteral("978") + body.toString(), false); };
}

// Check digits worked out by hand: 9790 66176031 gives 9+21+9+0+6+18+1+21+6+0+3+3
// = 97, so 3; ISSN 1234567 gives 8+14+18+20+20+18+14 = 112, remainder 2, so 9;
// 2434561 gives 122, remainder 1, so X; ISBN-10 080442957 gives 199, remainder
// 1, so X; 9790 23067223 gives 8 (the ISMN editor's sample).
TEST(BookNumberFaults, EachRefusalNamesTheNumberAsWrittenAndItsFault)
{
    const Rule ismn = &ZephralISMN::NumberFault;
    const Rule ismnValue = &ZephralISMN::ValueFault;
    const Rule issn = &ZephralISSN::NumberFault;
    const Rule issnValue = &ZephralISSN::ValueFault;
    const Case cases[] = {
        {"ISMN row", ismn, "M661760317", "\"M661760317\" ends in 7, but its check digit should be 3"},
        {"ISMN row", ismn, "M661760313", nullptr},
        {"ISMN row", ismn, "m66176031", nullptr},
        {"ISMN row", ismn, "661760317", "\"661760317\" ends in 7, but its check digit should be 3"},
        {"ISMN row", ismn, "M12345", "\"M12345\" has 5 digits"},
        {"ISMN row", ismn, "9791090636071", "\"9791090636071\" does not begin with 9790"},
        {"ISMN row", ismn, "979109063607", "\"979109063607\" does not begin with 9790"},
        {"ISMN row", ismn, "9790230672238", nullptr},
        {"ISMN row", ismn, "9790230672234", "\"9790230672234\" ends in 4, but its check digit should be 8"},
        {"ISMN value", ismnValue, "M661760317", "\"M661760317\" ends in 7, but its check digit should be 3"},
        {"ISMN value", ismnValue, "M661760313", nullptr},
        {"ISSN row", issn, "1234567X1", "\"1234567X1\" has 1 digit after its check digit X, where a variant has 2"},
        {"ISSN row", issn, "1234567x123",
         "\"1234567x123\" has 3 digits after its check digit x, where a variant has 2"},
        {"ISSN row", issn, "1234567X12", "\"1234567X\" ends in \"X\", but its check digit should be 9"},
        {"ISSN row", issn, "123456791", nullptr}, // 7 digits and the variant 91
        // An EAN-13 of another prefix than an ISSN's, named for it.
        {"ISSN row", issn, "1234567890123",
         "\"1234567890123\" has 13 digits but does not begin with 977, as an ISSN's EAN-13 does"},
        {"ISSN row", issn, "123456789012",
         "\"123456789012\" has 12 digits but does not begin with 977, as an ISSN's EAN-13 does"},
        // 977123456700 (9 + 21 + 7 + 3 + 2 + 9 + 4 + 15 + 6 + 21 + 0 + 0 = 97: 3).
        {"ISSN row", issn, "9771234567003", nullptr},
        {"ISSN row", issn, "2434561X01", nullptr},
        {"ISSN row", issn, "2434561x", nullptr},
        {"ISSN row", issn, "12X45679", "\"12X45679\" has an X at place 3: X is only the check digit, at place 8"},
        {"ISSN row", issn, "1234567XX", "\"1234567XX\" has an X at place 9: X is only the check digit, at place 8"},
        {"ISSN value", issnValue, "1234567X9", "\"1234567X9\" has 9 characters"},
        {"ISSN value", issnValue, "12X4567", "\"12X4567\" has an X at place 3: X is only the check digit, at place 8"},
        {"ISSN value", issnValue, "1234567x", "\"1234567x\" ends in \"x\", but its check digit should be 9"},
        {"ISSN value", issnValue, "12345679", nullptr},
        {"ISBN row", After978(), "9771234567003", "\"9771234567003\" does not begin with 978 or 979"},
        {"ISBN row", After978(), "12345678901", "\"12345678901\" does not begin with 978 or 979"},
        {"ISBN row", After978(), "0804429X7X",
         "\"0804429X7X\" has an X at place 8: X is only the check digit, at place 10"},
        {"ISBN row", After978(), "080442957x", nullptr},
        {"ISBN row", After978(), "0804429573", "\"0804429573\" ends in 3, but its check digit should be X"},
        {"ISBN row", After978(), "0306406152", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.number.toStdString());
        const std::optional<QString> fault = c.fault(c.number);
        if (!c.reason) {
            EXPECT_EQ(fault, std::nullopt) << fault.value_or(QString()).toStdString();
            continue;
        }
        EXPECT_EQ(fault.value_or(QStringLiteral("(taken)")).toStdString(), c.reason);
    }
}

// After 979 the body ends in the ISBN-13's check digit, never an X:
// 9791234567896 (9 + 21 + 9 + 3 + 2 + 9 + 4 + 15 + 6 + 21 + 8 + 27 = 134: 6).
TEST(BookNumberFaults, AnISBNAfter979EndsInItsISBN13CheckDigit)
{
    EXPECT_EQ(ZephralISBN::BookNumberFault(u"9791234567896", false), std::nullopt);
    EXPECT_EQ(ZephralISBN::BookNumberFault(u"9791234567890", false),
              QStringLiteral("\"1234567890\" ends in 0, but its check digit should be 6"));
    EXPECT_EQ(ZephralISBN::BookNumberFault(u"979123456789X", false),
              QStringLiteral("\"123456789X\" ends in \"X\", but its check digit should be 6"));
}

// The check character of an ISBN-10's nine digits or an ISBN-13's twelve,
// which the editor's rule and the check digit calculator share.
TEST(BookNumberFaults, TheISBNCheckCharacterOfNineOrTwelveDigits)
{
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"030640615"), QChar(u'2'));
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"080442957"), QChar(u'X'));
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"978030640615"), QChar(u'7'));
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"97803064X615"), std::nullopt);
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"03064X615"), std::nullopt);
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"03064061"), std::nullopt);
    EXPECT_EQ(ZephralISBN::CheckCharacter(u"0306406152"), std::nullopt);
}

// The ISBN-13 text carried beside a value the encoder draws otherwise takes
// the drawn digits: in its own places where it holds thirteen digits, else
// whole. 978030640615 draws with check digit 7 (9 + 21 + 8 + 0 + 3 + 0 + 6 +
// 12 + 0 + 18 + 1 + 15 = 93).
TEST(BookNumberFaults, TheCarriedISBN13TextTakesTheDrawnDigits)
{
    const struct {
        QString value;
        QString typed;
        QString carried;
    } cases[] = {
        {QStringLiteral("9780306406150"), QStringLiteral("978-0-306-40615-0"), QStringLiteral("978-0-306-40615-7")},
        {QStringLiteral("9780306406157"), QStringLiteral("978 0306 40615 7"), QStringLiteral("978 0306 40615 7")},
        {QStringLiteral("9780306406157"), QStringLiteral("978-0-306-4061"), QStringLiteral("9780306406157")},
        {QStringLiteral("9780306406157"), QStringLiteral("978-0-306-40615-70"), QStringLiteral("9780306406157")},
        {QString(), QStringLiteral("978-0-306-40615-0"), QStringLiteral("978-0-306-40615-0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ZephralISBN isbn;
        isbn.SetValue(c.value);
        isbn.srISBN13 = c.typed;
        isbn.CarryDrawnValue();
        EXPECT_EQ(isbn.srISBN13.toStdString(), c.carried.toStdString());
    }
}

} // namespace
