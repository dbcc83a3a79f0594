#pragma once
// Long generated lists of mixed GS1 element strings: a (01) first now and
// then, fixed-length dates, weights and amounts, short and long variable
// elements of many identifiers, their data of one kind of character or of
// several, and elements refused alone (too long, a character no set holds,
// a date of month 13). So many of their choices fit a DataBar symbol's bound
// yet are refused that a search for the fewest to give way may not end.

#include <QByteArray>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace TestSupport {

// Each element as its identifier and its data (UTF-8).
inline std::vector<std::pair<QByteArray, QByteArray>> MixedElementList(std::mt19937& random)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const char* const kinds[] = {"0123456789", "ABCXYZ019*,-./", "abcxyz!%&()+:;<=>?_", "a1B2!"};
    static const char* const variable[] = {"91", "92", "93", "94",  "95",  "96",  "97",  "98",
                                           "99", "10", "21", "240", "241", "250", "251", "400"};
    static const char* const fixed[][2] = {{"11", "991231"}, {"15", "210630"},   {"17", "261231"}, {"3103", "000123"},
                                           {"13", "240101"}, {"3102", "004567"}, {"3922", "12345"}};
    static const char* const refused[][2] = {
        {"10", "XXXXXXXXXXXXXXXXXXXXX"}, {"21", "AB\xe2\x82\xac"}, {"17", "261399"}};
    std::vector<std::pair<QByteArray, QByteArray>> elements;
    if (pick(2) == 0) elements.emplace_back("01", pick(2) ? "99501101530006" : "09501101530003");
    for (int count = 30 + pick(121); int(elements.size()) < count;) {
        const int kind = pick(20);
        if (kind < 6) {
            const auto& chosen = fixed[pick(7)];
            elements.emplace_back(chosen[0], chosen[1]);
        } else if (kind < 7) {
            const auto& chosen = refused[pick(3)];
            elements.emplace_back(chosen[0], chosen[1]);
        } else {
            const char* set = kinds[pick(4)];
            QByteArray data;
            for (int length = kind < 8 ? 8 + pick(12) : 1 + pick(6); length > 0; --length) {
                const char* from = pick(3) == 0 ? kinds[pick(4)] : set;
                data += from[pick(int(std::strlen(from)))];
            }
            elements.emplace_back(variable[pick(16)], data);
        }
    }
    return elements;
}

} // namespace TestSupport
