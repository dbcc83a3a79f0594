/*
 * Keeps the prefix table as constant data and offers it in two forms: the rows themselves, and one
 * text built from them on each call. The reference window splits that text again at CR and TAB, so
 * neither character may occur inside a prefix or a country.
 */
#include "app/reference/EANPrefixTable.h"

#include <array>

namespace EANPrefixTable {

namespace {

// Spellings and the space in "30 -37" stand as the table has always shown them.
constexpr std::array<Row, 84> kRows{{
    {"00-13", "USA & Canada"},
    {"20-29", "Local Business Use"},
    {"30 -37", "France"},
    {"400-440", "Germany"},
    {"45", "Japan"},
    {"46", "Russian Federation"},
    {"471", "Taiwan"},
    {"474", "Estonia"},
    {"475", "Latvia"},
    {"477", "Lithuania"},
    {"479", "Sri Lanka"},
    {"480", "Philippines"},
    {"482", "Ukraine"},
    {"484", "Moldova"},
    {"485", "Armenia"},
    {"486", "Georgia"},
    {"487", "Kazakhstan"},
    {"489", "Hong Kong"},
    {"49", "Japan"},
    {"50", "UK"},
    {"520", "Greece"},
    {"528", "Lebanon"},
    {"529", "Cyprus"},
    {"531", "Macedonia"},
    {"535", "Malta"},
    {"539", "Ireland"},
    {"54", "Belgium & Luxembourg"},
    {"560", "Portugal"},
    {"569", "Iceland"},
    {"57", "Danmark"},
    {"590", "Poland"},
    {"594", "Romania"},
    {"599", "Hungary"},
    {"600-601", "South Africa"},
    {"609", "Mauritius"},
    {"611", "Morocco"},
    {"613", "Algeria"},
    {"619", "Tunisia"},
    {"622", "Egypt"},
    {"625", "Jordan"},
    {"626", "Iran"},
    {"64", "Finland"},
    {"690-692", "China"},
    {"70", "Norway"},
    {"729", "Israel"},
    {"73", "Sweden"},
    {"740-745", "Guatemala, El Salvador, Honduras, Nicaragua, Costa Rica & Panama"},
    {"746", "Republica Dominicana"},
    {"750", "Mexico"},
    {"759", "Venezuela"},
    {"76", "Switzerland"},
    {"770", "Colombia"},
    {"773", "Uruguay"},
    {"775", "Peru"},
    {"777", "Bolivia"},
    {"779", "Argentina"},
    {"780", "Chile"},
    {"784", "Paraguay"},
    {"785", "Peru"},
    {"786", "Ecuador"},
    {"789", "Brazil"},
    {"80-83", "Italy"},
    {"84", "Spain"},
    {"850", "Cuba"},
    {"858", "Slovakia"},
    {"859", "Czech"},
    {"860", "Yugoslavia"},
    {"869", "Turkey"},
    {"87", "Netherlands"},
    {"880", "South Korea"},
    {"885", "Thailand"},
    {"888", "Singapore"},
    {"890", "India"},
    {"893", "Vietnam"},
    {"899", "Indonesia"},
    {"90-91", "Austria"},
    {"93", "Australia"},
    {"94", "New Zealand"},
    {"955", "Malaysia"},
    {"977", "ISSN (International Standard Serial Number)"},
    {"978", "ISBN (International Standard Book Number)"},
    {"979", "ISMN (International Standard Music Number)"},
    {"980", "Refund Receipts"},
    {"99", "Coupons"},
}};

} // namespace

// The span refers to constant data with static storage, so it stays valid for the whole run and
// the caller has nothing to free.
std::span<const Row> Rows()
{
    return kRows;
}

// Starts with the headings and appends the rows in stored order, giving 85 lines for the 84 rows.
QString HeldForm()
{
    QString text = QStringLiteral("Prefix\tCountry");
    for (const Row& row : kRows) {
        // The separator goes in front of each row, so the text ends with "Coupons". A CR after the
        // last row would make the window's split yield one more, empty line.
        text += QLatin1Char('\r');
        // Read as Latin-1, one character per byte, so the table's texts have to stay within ASCII
        // to come out as written.
        text += QLatin1String(row.Prefix);
        text += QLatin1Char('\t');
        text += QLatin1String(row.Country);
    }
    return text;
}

} // namespace EANPrefixTable
