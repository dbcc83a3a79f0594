// The ISBN editor's conversions as tables: the worked examples of the value
// forms and the text lines, the price rules, the value field's shaping and
// the batch rows' texts. Check digits are the published ISBN arithmetic
// (0-306-40615-2 is 978-0-306-40615-7).
#include "editors/books/BarcodeISBNWin.h"

#include <gtest/gtest.h>

namespace {

using W = BarcodeISBNWin;

// One line of a table: got is computed while the table is being built, so all conversions of a
// Check call have run before the first comparison.
struct Case {
    const char* name;
    QString got;
    const char* expected;
};

// Uses EXPECT, so one wrong row does not hide the rows after it, and prints the row's name.
// Comparing as std::string makes a null QString equal to an empty one, so the tables cannot tell
// these two apart.
void Check(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.toStdString(), c.expected) << c.name;
    }
}

TEST(ISBNConversions, ValueFormsAndTextLines)
{
    // The && in the format becomes a line break, and each bracketed name is replaced by that form
    // of the number.
    const QString twoLines = QStringLiteral("ISBN-13: [ISBN13] && ISBN-10: [ISBN10]");
    // The typed check digit is recomputed and not trusted: for 1-234-56789 the sum is
    // 10+18+24+28+30+30+28+24+18 = 210, 210 mod 11 = 1, so the check is X. Short input gets zeros
    // before the check, and typed hyphens or spaces stay where they were. Cutting 978 off leaves
    // its hyphen in ParseISBN10, while ParseISBNLines removes leading ones. A 979 number has no
    // ISBN-10, and a prefix other than 978 or 979 gives an empty text.
    Check({
        {"ISBN-10, typed check digit replaced", W::ParseISBN10("1-234-56789-0"), "1-234-56789-X"},
        {"ISBN-10, spaces kept", W::ParseISBN10("1 234 56789 X"), "1 234 56789 X"},
        {"ISBN-10, padded", W::ParseISBN10("12345"), "1234500000"},
        {"ISBN-10, padded after a separator", W::ParseISBN10("1-2"), "1-200000005"},
        {"ISBN-10, empty", W::ParseISBN10(""), "0000000000"},
        {"ISBN-10 of a 978 number", W::ParseISBN10("978-1-234-56789-0"), "-1-234-56789-X"},
        {"ISBN-10 of a 979 number", W::ParseISBN10("979-1-234-56789-0"), ""},
        {"ISBN-10 of ten digits beginning 978", W::ParseISBN10("9781234567"), "9781234563"},
        {"ISBN-13 with 978", W::ParseISBN13("978", "1-234-56789-0"), "978-1-234-56789-7"},
        {"ISBN-13 with 979", W::ParseISBN13("979", "1-234-56789"), "979-1-234-567896"},
        {"ISBN-13 padded", W::ParseISBN13("979", "12"), "979-1200000006"},
        {"ISBN-13 with another prefix", W::ParseISBN13("977", "123"), ""},
        {"ISBN-13 of one text", W::ParseISBN13("978-1-234-56789-0"), "978-1-234-56789-7"},
        {"ISBN-13 of the known book", W::ParseISBN13("978", "0-306-40615-2"), "978-0-306-40615-7"},
        {"value, X dropped", W::ParseValue("9781-234-56789-X"), "9781234567897"},
        {"value padded", W::ParseValue("978123"), "9781230000008"},
        {"value of the prefix alone", W::ParseValue("978"), "9780000000002"},
        {"value of the known book", W::ParseValue("9780-306-40615-2"), "9780306406157"},
        {"two lines", W::ParseISBNLines("978", "0-19-853-453-1", twoLines),
         "ISBN-13: 978-0-19-853-453-2\nISBN-10: 0-19-853-453-1"},
        {"one line of one text", W::ParseISBNLines("978-0-19-853-453-2", "ISBN [ISBN13]"), "ISBN 978-0-19-853-453-2"},
        {"all leading hyphens go", W::ParseISBNLines("978--0-19-853-453-2", "ISBN [ISBN13]"),
         "ISBN 978-0-19-853-453-2"},
        {"None", W::ParseISBNLines("978", "0-19-853-453-1", "None"), ""},
        {"another prefix", W::ParseISBNLines("977", "0-19-853-453-1", twoLines), ""},
        {"a bare ISBN-10 as one text", W::ParseISBNLines("0306406152", "ISBN [ISBN13]"), ""},
        {"an empty body", W::ParseISBNLines("979", "", "ISBN: [ISBN13]"), "ISBN: 979-0000000001"},
    });
}

// In US dollars, prices below 100 become a 5 and four digits of cents, so 19.95 is 51995; from 100
// to 499.99 the cents fill all five digits, so 123.45 is 12345. What cannot be written this way,
// such as 0, 99.99 or 500, becomes 90000, which stands for no price.
TEST(ISBNConversions, PricesAndAddOns)
{
    // 400 digits are beyond the range of a double and of a 64-bit integer. As a whole amount they
    // must end as no price; behind 1. they round up to 2.00, hence 50200.
    const QString huge = QString(400, u'9');
    // Custom text is cut to a length an add-on can have: five digits, otherwise two, otherwise
    // none, so 123456 gives 12345, 1234 gives 12 and 7 gives nothing. Leading zeros count there,
    // whereas a dollar amount ignores them. The field rows go the other way and drop trailing
    // zeros: 50550 shows as 5.5 and 50500 as 5.
    Check({
        {"USD 19.95", W::ParsePrice(W::USD, "19.95"), "51995"},
        {"USD 0.05", W::ParsePrice(W::USD, "0.05"), "50005"},
        {"USD under a cent", W::ParsePrice(W::USD, "0.004"), "90000"},
        {"USD 99.98", W::ParsePrice(W::USD, "99.98"), "59998"},
        {"USD 99.99", W::ParsePrice(W::USD, "99.99"), "90000"},
        {"USD 100", W::ParsePrice(W::USD, "100"), "10000"},
        {"USD 123.45", W::ParsePrice(W::USD, "123.45"), "12345"},
        {"USD 499.99", W::ParsePrice(W::USD, "499.99"), "49999"},
        {"USD 500", W::ParsePrice(W::USD, "500"), "90000"},
        {"USD 400 digits", W::ParsePrice(W::USD, huge), "90000"},
        {"USD 400 digits after the point", W::ParsePrice(W::USD, "1." + huge), "50200"},
        {"USD leading zeros", W::ParsePrice(W::USD, "0000000000019.95"), "51995"},
        {"USD empty", W::ParsePrice(W::USD, ""), "90000"},
        {"USD 0", W::ParsePrice(W::USD, "0"), "90000"},
        {"USD a point", W::ParsePrice(W::USD, "."), "90000"},
        {"USD two points", W::ParsePrice(W::USD, "12.3.4"), "51230"},
        {"USD a comma is no point", W::ParsePrice(W::USD, "19,95"), "51900"},
        {"Custom 6 digits", W::ParsePrice(W::Custom, "123456"), "12345"},
        {"Custom 5 digits", W::ParsePrice(W::Custom, "51995"), "51995"},
        {"Custom leading zero", W::ParsePrice(W::Custom, "01499"), "01499"},
        {"Custom 4 digits", W::ParsePrice(W::Custom, "1234"), "12"},
        {"Custom 3 digits", W::ParsePrice(W::Custom, "123"), "12"},
        {"Custom 2 digits", W::ParsePrice(W::Custom, "12"), "12"},
        {"Custom 1 digit", W::ParsePrice(W::Custom, "7"), ""},
        {"Custom with a comma", W::ParsePrice(W::Custom, "19,95"), "19"},
        {"None", W::ParsePrice(W::None, "19.95"), ""},
        {"field USD 51995", W::AddOnToPriceField("51995", W::USD), "19.95"},
        {"field USD 50550", W::AddOnToPriceField("50550", W::USD), "5.5"},
        {"field USD 50500", W::AddOnToPriceField("50500", W::USD), "5"},
        {"field USD 59999", W::AddOnToPriceField("59999", W::USD), ""}, // no price,
        {"field USD 90000", W::AddOnToPriceField("90000", W::USD), ""},
        {"field USD 50000", W::AddOnToPriceField("50000", W::USD), ""},
        {"field USD 12345", W::AddOnToPriceField("12345", W::USD), "123.45"},
        {"field USD 10000", W::AddOnToPriceField("10000", W::USD), "100"},
        {"field USD 59998", W::AddOnToPriceField("59998", W::USD), "99.98"},
        {"field USD 2 digits", W::AddOnToPriceField("12", W::USD), ""},
        {"field Custom 51995", W::AddOnToPriceField("51995", W::Custom), "51995"},
        {"field Custom 01499", W::AddOnToPriceField("01499", W::Custom), "01499"},
        {"field Custom 05", W::AddOnToPriceField("05", W::Custom), "05"},
        {"field Custom empty", W::AddOnToPriceField("", W::Custom), ""},
    });

    struct Loaded {
        const char* addOn;
        std::int64_t type;
        const char* text;
    };
    // The type is chosen so that no digits are lost. 51995 reads as 19.95 and is taken as dollars;
    // 59999 and 50000 would show an empty dollar field, so they load as Custom with their digits.
    // 90000 is the exception that loads as dollars without a text, since an empty dollar price
    // produces it. A two-digit add-on is Custom, and an empty one None.
    for (const Loaded& c :
         {Loaded{"", W::None, ""}, Loaded{"90000", W::USD, ""}, Loaded{"51995", W::USD, "19.95"},
          Loaded{"59999", W::Custom, "59999"}, Loaded{"12345", W::USD, "123.45"}, Loaded{"49999", W::USD, "499.99"},
          Loaded{"50000", W::Custom, "50000"}, Loaded{"99999", W::Custom, "99999"}, Loaded{"12", W::Custom, "12"},
          Loaded{"01499", W::Custom, "01499"}}) {
        const W::LoadedPrice price = W::PriceOfAddOn(QString::fromLatin1(c.addOn));
        EXPECT_EQ(price.type, c.type) << c.addOn;
        EXPECT_EQ(price.text.toStdString(), c.text) << c.addOn;
    }
}

TEST(ISBNConversions, TheValueFieldMovesAWholeISBN13sPrefixAndKeepsItsCapacity)
{
    struct Shape {
        const char* text;
        const char* shaped;
        const char* prefix; // "" for none
    };
    // A 978 or 979 is moved out when 12 or 13 digits show that it is a prefix, together with the
    // separator behind it. With 10 or 11 digits it may still be the start of an ISBN-10 and stays.
    // Fourteen digits are cut to 13 with no prefix moved, and text with another beginning is cut
    // to ten digits. Separators are not counted.
    for (const Shape& c : {
             Shape{"9780306406157", "0306406157", "978"},
             Shape{"978030640615", "030640615", "978"},
             Shape{"978-0-306-40615", "0-306-40615", "978"},
             Shape{"978-1-234-56789-7", "1-234-56789-7", "978"},
             Shape{"9791234567896", "1234567896", "979"},
             Shape{"978 1 234 56789", "1 234 56789", "978"},
             Shape{"9780306406", "9780306406", ""},
             Shape{"97803064061", "97803064061", ""},
             Shape{"97803064061570", "9780306406157", ""},
             Shape{"1234567890123", "1234567890", ""},
             Shape{"12345678901", "1234567890", ""},
             Shape{"0-306-40615-2", "0-306-40615-2", ""},
         }) {
        const W::ShapedValue shaped = W::ShapeValueText(QString::fromLatin1(c.text));
        EXPECT_EQ(shaped.text.toStdString(), c.shaped) << c.text;
        // An absent prefix is compared as an empty text, matching the "" in the table.
        EXPECT_EQ(shaped.prefix.value_or(QString()).toStdString(), c.prefix) << c.text;
    }
    // The field holds ten digits until its text begins with 978 or 979, then 13, so that a whole
    // ISBN-13 can be typed. The hyphens in 9-7-9 do not matter, and 97 is not yet enough.
    EXPECT_EQ(W::ValueCapacity("0306406152"), 10);
    EXPECT_EQ(W::ValueCapacity("978"), 13);
    EXPECT_EQ(W::ValueCapacity("9-7-9"), 13);
    EXPECT_EQ(W::ValueCapacity("97"), 10);
}

TEST(ISBNConversions, BatchRowsReadTheirOwnDigits)
{
    // The second argument is the prefix for rows that bring none: a bare ISBN-10 gets 979 put in
    // front, while a whole ISBN-13 keeps its own 978. Nine digits beginning 978 are too few for an
    // ISBN-13, so they get the prefix as well. A label or blanks before the digits are dropped,
    // but a text without digits is kept behind the prefix.
    Check({
        {"a whole ISBN-13", W::BatchRowText("9780306406157", "979"), "9780306406157"},
        {"a bare ISBN-10", W::BatchRowText("0306406152", "979"), "9790306406152"},
        {"nine digits beginning 978", W::BatchRowText("978030640", "978"), "978978030640"},
        {"leading blanks", W::BatchRowText(" 9780306406157", "979"), "9780306406157"},
        {"an ISBN label", W::BatchRowText("ISBN 978-0-306-40615-7", "979"), "978-0-306-40615-7"},
        {"no digits", W::BatchRowText("none", "978"), "978none"},
    });
    // Passes the result on to ParseValue: the row's own 978 must survive both steps although 979
    // was given.
    EXPECT_EQ(W::ParseValue(W::BatchRowText("ISBN 978-0-306-40615-7", "979")).toStdString(), "9780306406157");
}

} // namespace
