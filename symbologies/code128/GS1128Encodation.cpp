/*
 * Turns GS1 element strings into Code 128 symbol values in two steps. AppendCodeSequence flattens
 * the elements into one list of character codes and FNC1 markers, and AppendSymbolValues walks
 * that list from front to back, choosing code sets as it goes. The marker lies outside the
 * character codes, so it ends a run of digits without a special test. The two Require functions
 * look at the element objects instead and only throw, so they protect a symbol when the caller
 * runs them before encoding.
 */
#include "symbologies/code128/GS1128Encodation.h"

#include "gs1/ApplicationIdentifierMetadata.h"
#include "gs1/GS1ElementString.h"
#include "platform/Errors.h"
#include "platform/MessageText.h"
#include "symbologies/code128/Code128Symbols.h"
#include "symbologies/common/LinearLimits.h"

#include <algorithm>

using namespace Code128Symbols;

namespace GS1128Encodation {

namespace {

// Characters above 127 are left out. Without the test a character with code 256 would later be
// taken for FNC1Marker.
void AppendCodes(std::vector<std::int64_t>& codes, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() <= 127) codes.push_back(c.unicode());
    }
}

// Codes 0 to 31 are missing from set B and codes 96 to 127 (IsBOnly) from set A. Those from 32 to
// 95 are in both and never force a change between the two.
bool IsAOnly(std::int64_t code)
{
    return code >= 0 && code <= 31;
}
bool IsBOnly(std::int64_t code)
{
    return code >= 96 && code <= 127;
}

} // namespace

void AppendCodeSequence(std::vector<std::int64_t>& codes, const std::vector<Element>& elements,
                        const SeparatorRule& needsSeparator)
{
    codes.push_back(FNC1Marker);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        AppendCodes(codes, elements[i].applicationIdentifier);
        AppendCodes(codes, elements[i].dataField);
        // An empty rule separates all elements; it is tested first because calling an empty
        // std::function throws.
        if (i + 1 < elements.size() && (!needsSeparator || needsSeparator(elements[i].applicationIdentifier))) {
            codes.push_back(FNC1Marker);
        }
    }
}

std::int64_t ParseContinuousChars(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                                  std::int64_t high)
{
    // A start of -1, which ParseNextPos returns when it finds nothing, gives an empty run instead
    // of a bad index.
    if (start < 0) return 0;
    std::int64_t n = 0;
    const auto size = static_cast<std::int64_t>(codes.size());
    while (start + n < size && codes[static_cast<std::size_t>(start + n)] >= low &&
           codes[static_cast<std::size_t>(start + n)] <= high) {
        ++n;
    }
    return n;
}

std::int64_t ParseNextPos(const std::vector<std::int64_t>& codes, std::int64_t start, std::int64_t low,
                          std::int64_t high)
{
    for (std::int64_t i = std::max<std::int64_t>(start, 0); i < static_cast<std::int64_t>(codes.size()); ++i) {
        const std::int64_t code = codes[static_cast<std::size_t>(i)];
        if (code >= low && code <= high) return i;
    }
    return -1;
}

void AppendSymbolValues(std::vector<std::int64_t>& values, const std::vector<std::int64_t>& all)
{
    const Lookahead ahead(all);
    const auto size = static_cast<std::int64_t>(all.size());
    const auto digitsAt = [&](std::int64_t i) { return ahead.digits[static_cast<std::size_t>(i)]; };

    // The size test keeps digitsAt(1) inside the list. For marker, 8, 1, 0, 1 the digit run at 1
    // is 4 long, so the symbol starts in C and continues with FNC1, 81, 1.
    std::int64_t set =
        StartSet((all.size() == 1 && all[0] == FNC1Marker) || (size > 1 && digitsAt(1) >= 2), ahead, values);

    // The codes still to encode are all[p..]; positions below are absolute.
    std::int64_t p = 0;
    while (p < size) {
        const std::int64_t front = all[static_cast<std::size_t>(p)];
        const std::int64_t digits = digitsAt(p);
        if (front == FNC1Marker) {
            values.push_back(FNC1);
            ++p;
        } else if (set != SetC && size - p >= 3 && digits == 2 && all[static_cast<std::size_t>(p + 2)] == FNC1Marker) {
            // Two digits closed by a marker cost two symbol characters either way, and this way C
            // stays in force for what follows. p does not move; the next round takes the pair.
            values.push_back(CodeC);
            set = SetC;
        } else if (set != SetC && digits >= 4) {
            // C takes digits in pairs, so an odd run gives its first digit to the set in force:
            // 12345 becomes 17, CodeC, 23, 45. A digit's value is its code less 32 in both A and
            // B.
            if (digits % 2 != 0) {
                values.push_back(front - 32);
                ++p;
            }
            values.push_back(CodeC);
            set = SetC;
        } else if (set == SetB) {
            if (IsAOnly(front)) {
                // Shift covers one symbol character and leaves B in force, which pays when a
                // B-only character comes before the next A-only one. Either way the value is that
                // of set A: code 10 gives 74.
                if (ahead.BOnlyComesFirst(p + 1)) {
                    values.push_back(Shift);
                } else {
                    values.push_back(CodeA);
                    set = SetA;
                }
                values.push_back(front + 64);
            } else {
                values.push_back(front - 32);
            }
            ++p;
        } else if (set == SetA) {
            if (IsBOnly(front)) {
                if (ahead.AOnlyComesFirst(p + 1)) {
                    values.push_back(Shift);
                } else {
                    values.push_back(CodeB);
                    set = SetB;
                }
                values.push_back(front - 32);
            } else {
                // Set A has two offsets, 64 up for codes 0 to 31 and 32 down for 32 to 95, hence
                // the lookup.
                values.push_back(SymbolCharValue(SetA, front));
            }
            ++p;
        } else if (digits >= 2) {
            values.push_back((front - '0') * 10 + (all[static_cast<std::size_t>(p + 1)] - '0'));
            p += 2;
        } else {
            // Reached in C with a lone digit or a non-digit. The search begins at p, not p + 1,
            // because the front character itself may decide the set.
            if (ahead.AOnlyComesFirst(p)) {
                values.push_back(CodeA);
                set = SetA;
            } else {
                values.push_back(CodeB);
                set = SetB;
            }
            values.push_back(SymbolCharValue(set, front));
            ++p;
        }
    }
}

void RequireCarried(const ElementStrings& elements)
{
    qsizetype characters = 0;
    for (const auto& element : elements) {
        // Counts UTF-16 units as given, including those AppendCodes would drop; separators are not
        // counted.
        if (element) characters += element->ApplicationIdentifier().size() + element->DataField().size();
    }
    if (characters > LinearLimits::GS1128DataCharacters) {
        throw Platform::InvalidArgumentException(
            QStringLiteral("A GS1-128 symbol carries at most %1 characters of application identifiers and data; "
                           "these element strings have %2.")
                .arg(LinearLimits::GS1128DataCharacters)
                .arg(characters));
    }
}

void RequireFieldLengths(const ElementStrings& elements)
{
    for (const auto& element : elements) {
        if (!element) continue;
        const QString& ai = element->ApplicationIdentifier();
        const std::int64_t longest = Zephral::ApplicationIdentifierMetadata::DataMaximumLength(ai);
        // A field of exactly the longest length passes, and a longest of 0 or less sets no limit.
        if (longest > 0 && element->DataField().size() > longest) {
            throw Platform::InvalidArgumentException(
                QStringLiteral("The data field of application identifier (%1) holds at most %2 characters; this one "
                               "has %3.")
                    .arg(Platform::ShortMessageText(ai))
                    .arg(longest)
                    .arg(element->DataField().size()));
        }
    }
}

} // namespace GS1128Encodation
