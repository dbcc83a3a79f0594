// DataBar Expanded and Expanded Stacked lists of many short elements, past
// the symbol's capacity, generated from a seed over every kind of character
// the compaction encodes (digits, capitals and their punctuation, small
// letters and ISO 646 punctuation) and the compressed methods' elements
// ((01) of indicator 9 or 0, (3103), (17), (11)): the elements that give
// way with the length refusal are the fewest, and of as few the most
// characters. The oracle is a brute force over every choice of each count,
// the kept list judged by the tool's verdict; what is kept is also encoded
// by libzint.
#include "catalogue/DocumentVerdict.h"
#include "catalogue/ElementGiveWay.h"
#include "engine/BarcodeSettings.h"
#include "support/Oracles.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace {

struct Element {
    QByteArray identifier;
    QByteArray data;
};
using Elements = std::vector<Element>;

std::shared_ptr<BarcodeSettings> Document(const QByteArray& symbology, const Elements& elements)
{
    QByteArray text = "% Symbology: " + symbology + "\n";
    if (symbology.contains("Stacked")) text += "% Segments Per Row: 4\n";
    for (const Element& element : elements) {
        text += "% Element Application Identifier: " + element.identifier + "\n% Element Data Field: " + element.data +
                "\n";
    }
    return BarcodeSettings::FromString(text);
}

std::string Named(const Elements& elements)
{
    std::string named;
    for (const Element& element : elements)
        named += "(" + element.identifier.toStdString() + ")" + element.data.toStdString() + " ";
    return named;
}

bool TooLong(const QByteArray& symbology, const Elements& elements)
{
    const auto judged = DocumentVerdict::Judged(Document(symbology, elements));
    return judged && judged->ofList && judged->message.contains(QLatin1String("too long"));
}

// Short elements of one kind of character each, the kinds mixed; now and
// then a (01) first and a weight and dates after it.
Elements Generated(std::mt19937& random, const QByteArray& symbology)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const char* const kinds[] = {"0123456789", "ABCXYZ019*,-./", "abcxyz!%&()+:;<=>?_", "a1B2!"};
    static const char* const variable[] = {"91", "92", "93", "94", "95", "96", "97", "98", "99", "10", "21", "240"};
    Elements elements;
    if (pick(3) == 0) {
        elements.push_back({"01", pick(2) ? "99501101530006" : "09501101530003"});
        if (pick(2)) elements.push_back({"3103", "000123"});
    }
    const auto shortElement = [&] {
        if (pick(8) == 0) return Element{pick(2) ? "17" : "11", "261231"};
        const char* kind = kinds[pick(4)];
        QByteArray data;
        for (int length = 1 + pick(3); length > 0; --length) data += kind[pick(int(qstrlen(kind)))];
        return Element{variable[pick(12)], data};
    };
    while (elements.size() < 14 && !TooLong(symbology, elements)) elements.push_back(shortElement());
    for (int more = pick(6); more > 0; --more) elements.push_back(shortElement());
    return elements;
}

struct Fewest {
    std::size_t count = 0;
    qsizetype characters = 0;
    bool found = false;
};

qsizetype Characters(const Element& element)
{
    return element.identifier.size() + element.data.size();
}

// Every choice of each count, the most characters first, until one leaves
// a list the tool draws; never the whole list.
Fewest BruteForce(const QByteArray& symbology, const Elements& elements)
{
    const std::size_t n = elements.size();
    for (std::size_t count = 1; count < n; ++count) {
        std::vector<std::pair<qsizetype, std::vector<bool>>> choices;
        std::vector<bool> gone(n, false);
        std::fill(gone.end() - std::ptrdiff_t(count), gone.end(), true);
        do {
            qsizetype characters = 0;
            for (std::size_t e = 0; e < n; ++e) characters += gone[e] ? Characters(elements[e]) : 0;
            choices.emplace_back(characters, gone);
        } while (std::next_permutation(gone.begin(), gone.end()));
        std::stable_sort(choices.begin(), choices.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [characters, choice] : choices) {
            Elements kept;
            for (std::size_t e = 0; e < n; ++e) {
                if (!choice[e]) kept.push_back(elements[e]);
            }
            if (!DocumentVerdict::Judged(Document(symbology, kept))) return {count, characters, true};
        }
    }
    return {};
}

TEST(ElementGiveWayTest, DataBarListsOfShortElementsGiveWayAsEveryChoiceJudgedSays)
{
    std::mt19937 random(20270103);
    int cases = 0;
    for (const auto& [symbology, zint] : {std::pair{QByteArray("DataBar Expanded"), BARCODE_DBAR_EXP},
                                          std::pair{QByteArray("DataBar Expanded Stacked"), BARCODE_DBAR_EXPSTK}}) {
        for (int turn = 0; turn < 30; ++turn) {
            const Elements elements = Generated(random, symbology);
            // More choices than the brute force judges in time, or refused otherwise.
            if (elements.size() > 14 || !TooLong(symbology, elements)) continue;
            SCOPED_TRACE(symbology.toStdString() + ": " + Named(elements));
            ++cases;
            const Fewest fewest = BruteForce(symbology, elements);
            ASSERT_TRUE(fewest.found);
            const auto document = Document(symbology, elements);
            const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
            ASSERT_EQ(refusals.size(), 1u) << "only the length refused";
            ASSERT_TRUE(refusals.front().ofList) << refusals.front().message.toStdString();
            // The entries given way, two to an element after those beside.
            const std::int64_t beside = document->Count() - 2 * std::int64_t(elements.size());
            std::vector<bool> gone(elements.size(), false);
            for (const std::int64_t entry : refusals.front().entries) {
                ASSERT_GE(entry, beside);
                gone[std::size_t(entry - beside) / 2] = true;
            }
            Elements kept;
            QByteArray carried;
            std::size_t count = 0;
            qsizetype characters = 0;
            for (std::size_t e = 0; e < elements.size(); ++e) {
                if (gone[e]) {
                    ++count;
                    characters += Characters(elements[e]);
                    continue;
                }
                kept.push_back(elements[e]);
                carried += "[" + elements[e].identifier + "]" + elements[e].data;
            }
            EXPECT_EQ(count, fewest.count) << "the fewest elements: " << Named(kept);
            EXPECT_EQ(characters, fewest.characters) << "the most characters of as few: " << Named(kept);
            EXPECT_FALSE(DocumentVerdict::Judged(Document(symbology, kept))) << Named(kept);
            QString error;
            EXPECT_TRUE(TestSupport::ZintEncodes(
                zint, carried, {.option2 = zint == BARCODE_DBAR_EXPSTK ? 2 : -1, .inputMode = GS1_MODE}, &error))
                << carried.toStdString() << ": " << error.toStdString();
        }
    }
    EXPECT_GE(cases, 40) << "lists the brute force judges";
}

// The search alone, over generated lists whose judgement is known without
// the tool: each element's characters, some of the first identifier (some
// of them valid), some refused alone; a choice is too long where what it
// keeps has more characters than the capacity, refused where it keeps a
// refused element or no valid one of the first identifier while the list
// holds one (an element refused alone is not valid), and refused
// otherwise for one choice in seven (by a hash of
// the choice). The oracle tries every choice: the fewest elements, then
// the fewest of the first identifier, then the most characters.
struct Judging {
    std::vector<ElementGiveWay::Element> elements;
    std::vector<bool> refused;
    std::int64_t capacity = 0;

    ElementGiveWay::Judged Judge(const std::vector<bool>& gone) const
    {
        using ElementGiveWay::Outcome;
        std::int64_t kept = 0;
        bool keepsValid = false, holdsValid = false;
        std::uint64_t hash = 1469598103934665603ull;
        for (std::size_t o = 0; o < gone.size(); ++o) {
            holdsValid = holdsValid || (elements[o].validFirst && !refused[o]);
            hash = (hash ^ (gone[o] ? o + 1 : 0)) * 1099511628211ull;
            if (gone[o]) continue;
            if (refused[o]) return {Outcome::ElementRefused, o, 1};
            kept += elements[o].characters;
            keepsValid = keepsValid || elements[o].validFirst;
        }
        if (kept > capacity) return {Outcome::TooLong, 0, 1};
        if (holdsValid && !keepsValid) return {Outcome::Refused, 0, 1};
        return {hash % 7 == 3 ? Outcome::Refused : Outcome::Ended, 0, 1};
    }
};

TEST(ElementGiveWayTest, TheSearchTakesTheFewestThenTheFewestFirstThenTheMostCharacters)
{
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    int ended = 0;
    for (int turn = 0; turn < 400; ++turn) {
        Judging judging;
        const std::size_t n = 3 + std::size_t(pick(12));
        std::int64_t total = 0;
        // The longest first, as the verdict orders them.
        std::vector<qsizetype> characters;
        for (std::size_t o = 0; o < n; ++o) characters.push_back(1 + pick(pick(2) ? 4 : 20));
        std::sort(characters.begin(), characters.end(), std::greater<>());
        for (std::size_t o = 0; o < n; ++o) {
            const bool first = pick(5) == 0;
            // An element refused alone is not valid.
            const bool refused = pick(9) == 0;
            judging.elements.push_back({characters[o], 0, first, first && !refused && pick(2) == 0});
            judging.refused.push_back(refused);
            total += characters[o];
        }
        judging.capacity = total * (1 + pick(8)) / 10;
        // Every choice, as the rule ranks them.
        std::optional<std::tuple<std::size_t, std::size_t, std::int64_t>> best;
        for (std::uint32_t mask = 1; mask + 1 < (1u << n); ++mask) {
            std::vector<bool> gone(n);
            std::size_t count = 0, firsts = 0;
            std::int64_t characters = 0;
            for (std::size_t o = 0; o < n; ++o) {
                gone[o] = (mask >> o) & 1;
                if (!gone[o]) continue;
                ++count;
                firsts += judging.elements[o].ofFirst && !judging.refused[o];
                characters += judging.elements[o].characters;
            }
            if (judging.Judge(gone).outcome != ElementGiveWay::Outcome::Ended) continue;
            const std::tuple<std::size_t, std::size_t, std::int64_t> rank{count, firsts, -characters};
            if (!best || rank < *best) best = rank;
        }
        for (const bool measured : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "turn " << turn << (measured ? ", measured" : ", by characters"));
            ElementGiveWay::Search search;
            search.elements = judging.elements;
            if (measured) {
                for (auto& element : search.elements) element.share = element.characters;
                search.capacity = judging.capacity;
                search.fits = [&](const std::vector<bool>& gone) {
                    std::int64_t kept = 0;
                    for (std::size_t o = 0; o < n; ++o) kept += gone[o] ? 0 : judging.elements[o].characters;
                    return kept <= judging.capacity;
                };
            }
            search.judge = [&](const std::vector<std::size_t>& places) {
                std::vector<bool> gone(n, false);
                for (const std::size_t o : places) gone[o] = true;
                return judging.Judge(gone);
            };
            const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
            EXPECT_FALSE(found.cut);
            ASSERT_EQ(found.gone.has_value(), best.has_value());
            if (!best) continue;
            ++ended;
            std::vector<bool> gone(n, false);
            std::size_t firsts = 0;
            std::int64_t characters = 0;
            for (const std::size_t o : *found.gone) {
                gone[o] = true;
                firsts += judging.elements[o].ofFirst && !judging.refused[o];
                characters += judging.elements[o].characters;
            }
            EXPECT_EQ(judging.Judge(gone).outcome, ElementGiveWay::Outcome::Ended);
            EXPECT_EQ(std::make_tuple(found.gone->size(), firsts, -characters), *best);
        }
    }
    EXPECT_GT(ended, 400) << "most lists have a choice that ends the refusal";
}

// A refusal no choice ends is searched within the guard: every judgement
// and every measure counted.
TEST(ElementGiveWayTest, ARefusalNoChoiceEndsIsSearchedWithinTheGuard)
{
    for (const bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "measured" : "by characters");
        ElementGiveWay::Search search;
        for (int o = 0; o < 200; ++o) search.elements.push_back({2, 2, false, false});
        std::size_t asked = 0;
        if (measured) {
            search.capacity = 40;
            search.fits = [&](const std::vector<bool>&) { return ++asked, true; };
        }
        search.judge = [&](const std::vector<std::size_t>&) {
            ++asked;
            return ElementGiveWay::Judged{ElementGiveWay::Outcome::Refused, 0, 1};
        };
        const ElementGiveWay::Found found = ElementGiveWay::Fewest(search, 500);
        EXPECT_FALSE(found.gone);
        EXPECT_TRUE(found.cut);
        EXPECT_EQ(found.spent, asked);
        EXPECT_LE(asked, 502u);
    }
}

// Long DataBar lists of alike short elements after a (01) of indicator 9,
// its weight and a date, whose compressed methods hold two or three
// elements only: what is kept draws (libzint encodes it too), and any one
// element given way kept besides is too long.
TEST(ElementGiveWayTest, AlikeElementsAfterACompressedBeginningKeepAsManyAsFit)
{
    for (const auto& [symbology, zint] : {std::pair{QByteArray("DataBar Expanded"), BARCODE_DBAR_EXP},
                                          std::pair{QByteArray("DataBar Expanded Stacked"), BARCODE_DBAR_EXPSTK}}) {
        for (const QByteArray& data : {QByteArray("a1"), QByteArray("a1!a1"), QByteArray("A1"), QByteArray("12")}) {
            for (const bool date : {false, true}) {
                Elements elements{{"01", "99501101530006"}, {"3103", "000123"}};
                if (date) elements.push_back({"15", "261231"});
                for (int i = 0; i < 60; ++i) elements.push_back({QByteArray::number(91 + i % 9), data});
                SCOPED_TRACE(symbology.toStdString() + ": " + Named(elements));
                const auto document = Document(symbology, elements);
                const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
                ASSERT_EQ(refusals.size(), 1u);
                ASSERT_TRUE(refusals.front().ofList);
                const std::int64_t beside = document->Count() - 2 * std::int64_t(elements.size());
                std::vector<bool> gone(elements.size(), false);
                for (const std::int64_t entry : refusals.front().entries) gone[std::size_t(entry - beside) / 2] = true;
                const auto kept = [&](std::size_t besides) {
                    Elements list;
                    for (std::size_t e = 0; e < elements.size(); ++e) {
                        if (!gone[e] || e == besides) list.push_back(elements[e]);
                    }
                    return list;
                };
                EXPECT_FALSE(DocumentVerdict::Judged(Document(symbology, kept(elements.size()))));
                QByteArray carried;
                for (const Element& element : kept(elements.size()))
                    carried += "[" + element.identifier + "]" + element.data;
                QString error;
                EXPECT_TRUE(TestSupport::ZintEncodes(
                    zint, carried, {.option2 = zint == BARCODE_DBAR_EXPSTK ? 2 : -1, .inputMode = GS1_MODE}, &error))
                    << error.toStdString();
                for (std::size_t e = 0; e < elements.size(); ++e) {
                    if (!gone[e]) continue;
                    EXPECT_TRUE(TooLong(symbology, kept(e))) << "one more: " << Named(kept(e));
                }
            }
        }
    }
}

} // namespace
