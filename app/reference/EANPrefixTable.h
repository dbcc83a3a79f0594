#pragma once
// The leading digits of EAN numbers, each prefix or range with the country or
// use it stands for, as one fixed table in ascending text order of the prefix.

#include <QString>
#include <span>

namespace EANPrefixTable {

struct Row {
    const char* Prefix;
    const char* Country;
};

// The 84 rows, in stored order.
std::span<const Row> Rows();

// The list's initial content: the heading line "Prefix" TAB "Country", then one
// line per row (prefix TAB country), lines separated by CR, none after the last.
QString HeldForm();

} // namespace EANPrefixTable
