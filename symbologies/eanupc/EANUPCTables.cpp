/*
 * Answers which number set each character takes and which of its elements are bars. The lookups
 * take a leading digit, a check digit or an add-on's text, and return a string of set letters
 * whose single letters then go to SetPattern. An index outside a table gives an empty string,
 * which callers test before drawing.
 */
#include "symbologies/eanupc/EANUPCTables.h"

#include "engine/SettingsText.h"

#include <array>
#include <cmath>

namespace EANUPC {

namespace {

// The digit at a position, 0 for a missing or non-digit character.
std::int64_t DigitAt(const QString& text, qsizetype i)
{
    // Only the upper bound is tested, since the callers pass positions 0 to 4.
    if (i >= text.size()) return 0;
    const QChar c = text.at(i);
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : 0;
}

QString Row(const std::array<const char*, 10>& table, std::int64_t index)
{
    if (index < 0 || index > 9) return {};
    return QString::fromLatin1(table[static_cast<std::size_t>(index)]);
}

} // namespace

bool IsSet(const QString& set, char letter)
{
    return set.size() == 1 && set.at(0).toUpper() == QLatin1Char(letter);
}

QString NumberSets(std::int64_t leadingDigit)
{
    static constexpr std::array<const char*, 10> table = {
        "AAAAAACCCCCC", "AABABBCCCCCC", "AABBABCCCCCC", "AABBBACCCCCC", "ABAABBCCCCCC",
        "ABBAABCCCCCC", "ABBBAACCCCCC", "ABABABCCCCCC", "ABABBACCCCCC", "ABBABACCCCCC"};
    return Row(table, leadingDigit);
}

QString NumberSetsAddOn2(const QString& addOn)
{
    const double number = std::trunc(SettingsText::LeadingNumber(addOn));
    // Written as a negated range so that a not-a-number value is refused too. "07" gives 7 % 4 = 3
    // and so "BB".
    if (!(number >= 0 && number <= 99)) return {};
    static constexpr std::array<const char*, 4> table = {"AA", "AB", "BA", "BB"};
    return QString::fromLatin1(table[static_cast<std::size_t>(static_cast<std::int64_t>(number) % 4)]);
}

QString NumberSetsAddOn5(const QString& addOn)
{
    // "52495" gives 3 * (5 + 4 + 5) = 42 and 9 * (2 + 9) = 99; 141 % 10 = 1 selects "BABAA".
    const std::int64_t odd = 3 * (DigitAt(addOn, 0) + DigitAt(addOn, 2) + DigitAt(addOn, 4));
    const std::int64_t even = 9 * (DigitAt(addOn, 1) + DigitAt(addOn, 3));
    static constexpr std::array<const char*, 10> table = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                                          "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
    return Row(table, (odd + even) % 10);
}

QString UPCENumberSets(std::int64_t checkDigit)
{
    // Each row holds three B and three A, so the check digit shows in their order alone.
    static constexpr std::array<const char*, 10> table = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                          "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
    return Row(table, checkDigit);
}

QString SetPattern(const QString& set)
{
    if (IsSet(set, 'A') || IsSet(set, 'B')) return QStringLiteral("SBSB");
    if (IsSet(set, 'C')) return QStringLiteral("BSBS");
    return {};
}

} // namespace EANUPC
