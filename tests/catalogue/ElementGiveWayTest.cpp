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
#include "catalogue/Generators.h"
#include "engine/BarcodeSettings.h"
#include "support/MixedElementLists.h"
#include "support/Oracles.h"
#include "symbologies/code128/ZephralGS1128.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QByteArray>
#include <QScopeGuard>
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

// Whether the elements are past the symbol's capacity, as libzint finds
// them: its own error for data too long, the elements' syntax unchecked.
bool PastCapacity(const QByteArray& symbology, const Elements& elements)
{
    QByteArray carried;
    for (const Element& element : elements) carried += "[" + element.identifier + "]" + element.data;
    zint_symbol* symbol = ZBarcode_Create();
    const bool stacked = symbology.contains("Stacked");
    symbol->symbology = stacked ? BARCODE_DBAR_EXPSTK : BARCODE_DBAR_EXP;
    symbol->input_mode = GS1_MODE | GS1NOCHECK_MODE;
    if (stacked) symbol->option_2 = 2;
    const int code =
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(carried.constData()), int(carried.size()));
    ZBarcode_Delete(symbol);
    return code == ZINT_ERROR_TOO_LONG;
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

// The elements kept of a document's length refusal, by its entries.
Elements KeptOf(const QByteArray& symbology, const Elements& elements)
{
    const auto document = Document(symbology, elements);
    const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document);
    const std::int64_t beside = document->Count() - 2 * std::int64_t(elements.size());
    std::vector<bool> gone(elements.size(), false);
    for (const DocumentVerdict::Judgement& refusal : refusals) {
        std::vector<std::int64_t> named = refusal.entries;
        if (!refusal.ofList) named = {refusal.index};
        for (const std::int64_t entry : named) {
            if (entry >= beside) gone[std::size_t(entry - beside) / 2] = true;
        }
    }
    Elements kept;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (!gone[e]) kept.push_back(elements[e]);
    }
    return kept;
}

// The list's give-way: as few elements as the brute force finds, and what is
// left drawn.
void ExpectGivesWayAsFewAsTheBruteForce(const QByteArray& symbology, const Elements& elements)
{
    const Fewest fewest = BruteForce(symbology, elements);
    ASSERT_TRUE(fewest.found);
    const Elements kept = KeptOf(symbology, elements);
    EXPECT_EQ(elements.size() - kept.size(), fewest.count) << "kept " << Named(kept);
    EXPECT_FALSE(DocumentVerdict::Judged(Document(symbology, kept))) << Named(kept);
}

// The greedy choice, by the tool's verdict: every element refused alone set
// aside, then the longest (the first element's identifier the last, of as
// long the later) until the rest draws: by halving while what is left is
// past the capacity as libzint finds it, then one at a time by the tool's
// verdict; the count kept.
std::size_t GreedyKept(const QByteArray& symbology, const Elements& elements)
{
    std::vector<std::size_t> free;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (!DocumentVerdict::Judged(Document(symbology, {elements[e]}))) free.push_back(e);
    }
    const QByteArray first = elements.front().identifier;
    std::stable_sort(free.begin(), free.end(), [&](std::size_t a, std::size_t b) {
        const bool fa = elements[a].identifier == first, fb = elements[b].identifier == first;
        if (fa != fb) return fb;
        const qsizetype ca = Characters(elements[a]), cb = Characters(elements[b]);
        return ca != cb ? ca > cb : a > b;
    });
    const auto left = [&](std::size_t gone) {
        std::vector<bool> keeps(elements.size(), false);
        for (std::size_t i = gone; i < free.size(); ++i) keeps[free[i]] = true;
        Elements list;
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (keeps[e]) list.push_back(elements[e]);
        }
        return list;
    };
    if (free.empty()) return 0;
    std::size_t low = 0, high = free.size() - 1;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        (PastCapacity(symbology, left(middle)) ? low = middle + 1 : high = middle);
    }
    for (std::size_t gone = low; gone < free.size(); ++gone) {
        if (!DocumentVerdict::Judged(Document(symbology, left(gone)))) return free.size() - gone;
    }
    return 0;
}

Elements Mixed(std::mt19937& random)
{
    Elements elements;
    for (auto& [identifier, data] : TestSupport::MixedElementList(random)) elements.push_back({identifier, data});
    return elements;
}

// A (01) of indicator 9, then dates and a weight, each after a short
// variable element: more choices than the search for the fewest can judge.
Elements Alternating(int count)
{
    static const char* const fixed[][2] = {{"11", "991231"}, {"15", "210630"}, {"3103", "000123"}};
    static const char* const variable[][2] = {{"21", "A1"}, {"240", "AB"}, {"10", "AB1"}};
    Elements elements{{"01", "99501101530006"}};
    for (int i = 1; i < count; ++i) {
        const auto& element = i % 2 == 1 ? fixed[(i / 2) % 3] : variable[(i / 2 - 1) % 3];
        elements.push_back({element[0], element[1]});
    }
    return elements;
}

TEST(ElementGiveWayTest, LongMixedDataBarListsKeepNoFewerThanTheGreedyChoice)
{
    std::mt19937 random(1830);
    for (const QByteArray& symbology : {QByteArray("DataBar Expanded"), QByteArray("DataBar Expanded Stacked")}) {
        for (int turn = 0; turn < 13; ++turn) {
            const Elements elements = turn == 0 ? Alternating(62) : Mixed(random);
            SCOPED_TRACE(symbology.toStdString() + ": " + Named(elements));
            const std::size_t greedy = GreedyKept(symbology, elements);
            const Elements kept = KeptOf(symbology, elements);
            EXPECT_GE(kept.size(), greedy) << "kept " << Named(kept);
            EXPECT_GT(kept.size(), 0u);
            EXPECT_FALSE(DocumentVerdict::Judged(Document(symbology, kept))) << Named(kept);
        }
    }
}

// Lists whose first and last elements are alike but for their places (one
// identifier of the company's own, data of the same characters' sets),
// short elements between them, just past the symbol's capacity: as few
// give way as the brute force finds, and what is left draws; the list of
// eight of which the first (91) alone gives way keeps seven.
TEST(ElementGiveWayTest, AlikeElementsAtTheFirstAndLastPlacesGiveWayAsEveryChoiceJudgedSays)
{
    const Elements eight{{"91", "1a!"},  {"10", "A1B2"},   {"91", "a1"},       {"21", "A1B2"},
                         {"10", "A1B2"}, {"11", "991231"}, {"3103", "000123"}, {"91", "1a!"}};
    for (const QByteArray& symbology : {QByteArray("DataBar Expanded"), QByteArray("DataBar Expanded Stacked")}) {
        if (TooLong(symbology, eight)) {
            SCOPED_TRACE(symbology.toStdString() + ": " + Named(eight));
            const Elements kept = KeptOf(symbology, eight);
            EXPECT_EQ(kept.size(), 7u) << Named(kept);
            EXPECT_FALSE(DocumentVerdict::Judged(Document(symbology, kept))) << Named(kept);
        }
    }
    std::mt19937 random(1831);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const char* const sets[] = {"0123456789", "ABCXYZ", "abcxyz!%&", "1a!"};
    const auto data = [&](const char* set, int length) {
        QByteArray text;
        for (; length > 0; --length) text += set[pick(int(qstrlen(set)))];
        return text;
    };
    int cases = 0;
    for (const QByteArray& symbology : {QByteArray("DataBar Expanded"), QByteArray("DataBar Expanded Stacked")}) {
        for (int turn = 0; turn < 14; ++turn) {
            const char* set = sets[pick(4)];
            const int length = 1 + pick(4);
            Elements elements{{QByteArray::number(91 + pick(9)), data(set, length)}};
            const Element last{QByteArray::number(91 + pick(9)), data(set, length)};
            while (elements.size() < 12) {
                Elements with = elements;
                with.push_back(last);
                if (TooLong(symbology, with)) break;
                static const char* const others[] = {"10", "21", "240", "92"};
                elements.push_back(pick(5) == 0 ? Element{"11", "991231"}
                                                : Element{others[pick(4)], data(sets[pick(4)], 1 + pick(5))});
            }
            elements.push_back(last);
            if (!TooLong(symbology, elements)) continue;
            ++cases;
            SCOPED_TRACE(symbology.toStdString() + ": " + Named(elements));
            ExpectGivesWayAsFewAsTheBruteForce(symbology, elements);
        }
    }
    EXPECT_GE(cases, 10);
}

// Lists where one element comes again and again away from the ends, other
// elements between its places, just past the symbol's capacity: which of
// its places are kept changes the modes the symbol is encoded in around
// them, so that as few give way as the brute force finds, and what is left
// draws. The list of twelve keeps eight (its first and its fifth to
// seventh elements give way).
TEST(ElementGiveWayTest, AnElementRepeatedBetweenOthersGivesWayAsEveryChoiceJudgedSays)
{
    const Elements twelve{{"10", "12AB"},   {"10", "A1B2"}, {"11", "991231"}, {"91", "1234"},
                          {"11", "991231"}, {"10", "12AB"}, {"10", "12AB"},   {"10", "12AB"},
                          {"240", "AB"},    {"10", "AB1"},  {"10", "12AB"},   {"10", "12AB"}};
    ASSERT_TRUE(TooLong("DataBar Expanded", twelve));
    {
        const Elements kept = KeptOf("DataBar Expanded", twelve);
        EXPECT_EQ(kept.size(), 8u) << Named(kept);
        EXPECT_FALSE(DocumentVerdict::Judged(Document("DataBar Expanded", kept))) << Named(kept);
        EXPECT_EQ(twelve.size() - kept.size(), BruteForce("DataBar Expanded", twelve).count);
    }
    std::mt19937 random(1832);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const char* const sets[] = {"0123456789", "ABCXYZ", "abcxyz!%&", "1a!", "0123456789AB"};
    const auto data = [&](const char* set, int length) {
        QByteArray text;
        for (; length > 0; --length) text += set[pick(int(qstrlen(set)))];
        return text;
    };
    int cases = 0;
    for (const QByteArray& symbology : {QByteArray("DataBar Expanded"), QByteArray("DataBar Expanded Stacked")}) {
        for (int turn = 0; turn < 16; ++turn) {
            // One element's identifier and data, again at places between
            // others of every kind; an element first and last of its own.
            const Element again{pick(2) ? "10" : "92", data(sets[pick(5)], 2 + pick(3))};
            static const char* const others[] = {"10", "21", "240", "93"};
            const auto other = [&] {
                return pick(5) == 0 ? Element{"11", "991231"}
                                    : Element{others[pick(4)], data(sets[pick(5)], 1 + pick(4))};
            };
            Elements elements{other()};
            const Element last = other();
            while (elements.size() < 12) {
                Elements with = elements;
                with.push_back(last);
                if (TooLong(symbology, with)) break;
                elements.push_back(pick(2) ? again : other());
            }
            elements.push_back(last);
            if (!TooLong(symbology, elements) ||
                std::count_if(elements.begin() + 1, elements.end() - 1, [&](const Element& e) {
                    return e.identifier == again.identifier && e.data == again.data;
                }) < 2)
                continue;
            ++cases;
            SCOPED_TRACE(symbology.toStdString() + ": " + Named(elements));
            ExpectGivesWayAsFewAsTheBruteForce(symbology, elements);
        }
    }
    EXPECT_GE(cases, 10);
}

// SSCC-18 lists with no (00), past GS1-128's capacity (48 characters of
// identifiers and data), judged with a stand-in holding a valid (00): every
// choice the search tries is refused for standing without an SSCC first,
// and takes the stand-in's (00) put before it. The elements that give way
// are the document's own, each named by its entries; what is left after the
// stand-in's (00) draws, and keeps at least one element where the (00) and
// the shortest of them fit (by the count of characters).
TEST(ElementGiveWayTest, AnSSCCPutBeforeAChoiceFromTheStandInIsNoneOfTheDocumentsElements)
{
    const QByteArray head = "% Symbology: GS1-128\n% SSCC-18: Yes\n";
    const Element sscc{"00", "106141411234567897"};
    const auto standIn = BarcodeSettings::FromString(head + "% Element Application Identifier: " + sscc.identifier +
                                                     "\n% Element Data Field: " + sscc.data + "\n");
    const auto text = [&](const Elements& elements) {
        QByteArray written = head;
        for (const Element& element : elements) {
            written += "% Element Application Identifier: " + element.identifier +
                       "\n% Element Data Field: " + element.data + "\n";
        }
        return written;
    };
    std::mt19937 random(1833);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const char* const identifiers[] = {"10", "21", "91", "92", "93", "99"};
    int cases = 0;
    for (int turn = 0; turn < 12; ++turn) {
        Elements elements;
        qsizetype characters = 0;
        for (int count = 8 + pick(33); int(elements.size()) < count;) {
            QByteArray data;
            for (int length = 1 + pick(8); length > 0; --length) data += "ABC123"[pick(6)];
            elements.push_back({identifiers[pick(6)], data});
            characters += Characters(elements.back());
        }
        if (characters <= 48) continue;
        ++cases;
        SCOPED_TRACE(Named(elements));
        const auto document = BarcodeSettings::FromString(text(elements));
        const std::int64_t beside = document->Count() - 2 * std::int64_t(elements.size());
        std::vector<bool> gone(elements.size(), false);
        bool listed = false;
        for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(document, standIn.get())) {
            if (!refusal.ofList) continue;
            listed = true;
            for (const std::int64_t entry : refusal.entries) {
                ASSERT_GE(entry, beside) << "an entry of an element of the document";
                ASSERT_LT(entry, document->Count());
                gone[std::size_t(entry - beside) / 2] = true;
            }
        }
        ASSERT_TRUE(listed) << "the length refusal is listed";
        Elements kept{sscc};
        for (std::size_t e = 0; e < elements.size(); ++e) {
            if (!gone[e]) kept.push_back(elements[e]);
        }
        EXPECT_FALSE(DocumentVerdict::Judged(BarcodeSettings::FromString(text(kept)))) << Named(kept);
        const qsizetype shortest =
            Characters(*std::min_element(elements.begin(), elements.end(), [](const Element& a, const Element& b) {
                return Characters(a) < Characters(b);
            }));
        if (Characters(sscc) + shortest <= 48) {
            EXPECT_GT(kept.size(), 1u) << "an element kept beside the SSCC";
        }
    }
    EXPECT_GE(cases, 10);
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

// Lists of 4 to 12 elements of random lengths past a capacity, in which an
// element or two are refused beside another one (while that one is kept),
// measured and by characters: an element the search sets aside for such a
// refusal is tried back once the other one has gone. Every element given
// way is needed: put back alone, what is left is refused.
TEST(ElementGiveWayTest, AnElementRefusedBesideAnotherIsTriedBackOnceThatOneGoes)
{
    using ElementGiveWay::Outcome;
    std::mt19937 random(1844);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    int besideGone = 0;
    for (int turn = 0; turn < 300; ++turn) {
        const std::size_t n = 4 + std::size_t(pick(9));
        std::vector<qsizetype> lengths;
        std::int64_t total = 0;
        for (std::size_t o = 0; o < n; ++o) total += lengths.emplace_back(1 + pick(20));
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        const std::int64_t capacity = total * (3 + pick(6)) / 10;
        std::vector<std::ptrdiff_t> refusedBeside(n, -1); // the element each is refused beside
        for (int pairs = 1 + pick(2); pairs > 0; --pairs) {
            const std::size_t a = std::size_t(pick(int(n))), b = std::size_t(pick(int(n)));
            if (a != b && refusedBeside[a] < 0 && refusedBeside[b] != std::ptrdiff_t(a))
                refusedBeside[a] = std::ptrdiff_t(b);
        }
        const auto judge = [&](const std::vector<bool>& gone) {
            std::int64_t kept = 0;
            for (std::size_t o = 0; o < n; ++o) {
                if (gone[o]) continue;
                if (refusedBeside[o] >= 0 && !gone[std::size_t(refusedBeside[o])])
                    return ElementGiveWay::Judged{Outcome::ElementRefused, o, 1};
                kept += lengths[o];
            }
            return ElementGiveWay::Judged{kept > capacity ? Outcome::TooLong : Outcome::Ended, 0, 1};
        };
        for (const bool measured : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "turn " << turn << (measured ? ", measured" : ", by characters"));
            ElementGiveWay::Search search;
            for (std::size_t o = 0; o < n; ++o)
                search.elements.push_back({lengths[o], measured ? lengths[o] : 0, 0, false, false});
            if (measured) {
                search.capacity = capacity;
                search.fits = [&](const std::vector<bool>& gone) {
                    std::int64_t kept = 0;
                    for (std::size_t o = 0; o < n; ++o) kept += gone[o] ? 0 : lengths[o];
                    return kept <= capacity;
                };
            }
            search.judge = [&](const std::vector<std::size_t>& places) {
                std::vector<bool> gone(n, false);
                for (const std::size_t o : places) gone[o] = true;
                return judge(gone);
            };
            const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
            ASSERT_TRUE(found.gone);
            std::vector<bool> gone(n, false);
            for (const std::size_t o : *found.gone) gone[o] = true;
            EXPECT_EQ(judge(gone).outcome, Outcome::Ended);
            for (const std::size_t o : *found.gone) {
                besideGone += refusedBeside[o] >= 0 && gone[std::size_t(refusedBeside[o])];
                gone[o] = false;
                EXPECT_NE(judge(gone).outcome, Outcome::Ended) << "element " << o << " put back, the rest draws";
                gone[o] = true;
            }
        }
    }
    EXPECT_GT(besideGone, 50) << "elements given way beside one that went too";
}

// Lists of 4 to 12 elements of two or three kinds alike wherever they stand
// (each kind one length; some kinds, never all, refused beside one element)
// and that element, of the first identifier and too long to be kept, at any
// place: the search sets aside the elements refused beside it before it
// gives it way, and, tried back, they are kept. As few give way as the brute
// force over every choice finds, also where the greedy choice (every place
// up to that element) gives way fewer than the search's choice untried.
TEST(ElementGiveWayTest, ElementsOfKindsRefusedBesideOneThatGoesGiveWayAsEveryChoiceJudgedSays)
{
    using ElementGiveWay::Outcome;
    std::mt19937 random(1845);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    int setAside = 0;
    for (int turn = 0; turn < 200; ++turn) {
        const std::size_t n = 4 + std::size_t(pick(9));
        const std::size_t kinds = 2 + std::size_t(pick(2));
        std::vector<qsizetype> lengthOf;
        for (std::size_t k = 0; k < kinds; ++k) lengthOf.push_back(1 + pick(9));
        // Some kinds refused, never all: an element of one that is not.
        const unsigned refusedKinds = 1 + unsigned(pick((1 << kinds) - 2));
        std::size_t free = 0;
        while ((refusedKinds >> free) & 1) ++free;
        const std::size_t beside = std::size_t(pick(int(n)));
        const std::size_t freePlace = (beside + 1 + std::size_t(pick(int(n) - 1))) % n;
        std::vector<ElementGiveWay::Element> elements(n);
        std::vector<bool> refused(n, false);
        std::int64_t others = 0;
        for (std::size_t o = 0; o < n; ++o) {
            if (o == beside) continue;
            const std::size_t kind = o == freePlace ? free : std::size_t(pick(int(kinds)));
            elements[o] = {lengthOf[kind], 0, 0, false, false, kind + 1};
            refused[o] = (refusedKinds >> kind) & 1;
            others += lengthOf[kind];
        }
        elements[beside] = {others + 1 + pick(10), 0, 0, true, false, kinds + 1};
        const std::int64_t capacity = others + pick(int(elements[beside].characters - others));
        const auto judge = [&](const std::vector<bool>& gone) {
            std::int64_t kept = 0;
            for (std::size_t o = 0; o < n; ++o) {
                if (gone[o]) continue;
                if (refused[o] && !gone[beside]) return ElementGiveWay::Judged{Outcome::ElementRefused, o, 1};
                kept += elements[o].characters;
            }
            return ElementGiveWay::Judged{kept > capacity ? Outcome::TooLong : Outcome::Ended, 0, 1};
        };
        std::size_t fewest = n;
        for (std::uint32_t mask = 1; mask + 1 < (1u << n); ++mask) {
            std::vector<bool> gone(n);
            for (std::size_t o = 0; o < n; ++o) gone[o] = (mask >> o) & 1;
            if (judge(gone).outcome == Outcome::Ended)
                fewest = std::min(fewest, std::size_t(std::count(gone.begin(), gone.end(), true)));
        }
        SCOPED_TRACE(::testing::Message() << "turn " << turn << ", " << n << " elements, the long one at " << beside);
        ElementGiveWay::Search search;
        search.elements = elements;
        std::vector<bool> reported(n, false);
        search.judge = [&](const std::vector<std::size_t>& places) {
            std::vector<bool> gone(n, false);
            for (const std::size_t o : places) gone[o] = true;
            const ElementGiveWay::Judged answer = judge(gone);
            if (answer.outcome == Outcome::ElementRefused) reported[answer.element] = true;
            return answer;
        };
        const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
        ASSERT_TRUE(found.gone);
        std::vector<bool> gone(n, false);
        for (const std::size_t o : *found.gone) gone[o] = true;
        EXPECT_EQ(judge(gone).outcome, Outcome::Ended);
        EXPECT_EQ(found.gone->size(), fewest);
        setAside += std::count(reported.begin(), reported.end(), true) >= 2;
    }
    EXPECT_GT(setAside, 50) << "lists of two or more elements refused beside the long one";
}

// A refusal no choice ends is searched within the guard, then the greedy
// choice tried: each element alone once, a halving and each count after it;
// nothing is found, every judgement and measure counted.
TEST(ElementGiveWayTest, ARefusalNoChoiceEndsIsSearchedWithinTheGuard)
{
    for (const bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "measured" : "by characters");
        ElementGiveWay::Search search;
        const std::size_t n = 200;
        for (std::size_t o = 0; o < n; ++o) search.elements.push_back({2, 2, 0, false, false});
        std::size_t asked = 0;
        if (measured) {
            search.capacity = 40;
            search.fits = [&](const std::vector<bool>&) { return ++asked, true; };
        }
        search.judge = [&](const std::vector<std::size_t>&) {
            ++asked;
            return ElementGiveWay::Judged{ElementGiveWay::Outcome::Refused, 0, 1};
        };
        const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
        EXPECT_FALSE(found.gone);
        // The guard's, one past it, and the greedy choice's: n alone, 8 to
        // halve over 200, then each count, measured and judged.
        EXPECT_LE(asked, ElementGiveWay::kGuard + 2 + n + 2 * (8 + n));
    }
}

// Where a choice keeping more than the greedy one draws, but past the
// search's guard: lists of 40 to 120 elements of random lengths, some
// refused alone; of the others `kept` (2 to 7) drawn as the greedy choice
// leaves them (the refused ones, then the earliest places, gone), and `kept`
// + 1 drawn where they are the earliest places, which no greedy step leaves;
// every other choice is refused. The search, which keeps the most first,
// can reach that choice only past every choice keeping more, and those are
// more than the guard allows judgements (by arithmetic); it is asked more
// judgements than the guard allows, and gives up the better choice for the
// greedy one, never none.
TEST(ElementGiveWayTest, WhereTheSearchStopsAtItsGuardTheGreedyChoiceIsKept)
{
    std::mt19937 random(183);
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    for (int turn = 0; turn < 6; ++turn) {
        const std::size_t n = 40 + std::size_t(pick(81));
        const std::size_t kept = 2 + std::size_t(pick(6));
        SCOPED_TRACE(::testing::Message() << n << " elements, " << kept << " kept");
        std::vector<bool> refused(n, false);
        for (std::size_t o = 0; o < n; ++o) refused[o] = pick(7) == 0;
        const std::size_t free = std::size_t(std::count(refused.begin(), refused.end(), false));
        std::vector<bool> greedy(refused), better(refused);
        for (std::size_t o = 0, left = free, earliest = 0; o < n; ++o) {
            if (refused[o]) continue;
            if (left > kept) greedy[o] = true, --left;
            better[o] = earliest++ >= kept + 1;
        }
        // The choices keeping more than the better one and fewer than every
        // other element: of k kept, C(free, k) = C(free, k + 1) (k + 1) / (free - k).
        double more = 0, ways = 1;
        for (std::size_t k = free; k-- > kept + 2;) {
            ways = ways * double(k + 1) / double(free - k);
            more += ways;
        }
        ASSERT_GT(more, double(ElementGiveWay::kGuard)) << "the search cannot reach the better choice";
        ElementGiveWay::Search search;
        std::vector<qsizetype> lengths;
        for (std::size_t o = 0; o < n; ++o) lengths.push_back(1 + pick(30));
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        for (std::size_t o = 0; o < n; ++o) search.elements.push_back({lengths[o], 0, 0, false, false});
        std::size_t asked = 0;
        search.judge = [&](const std::vector<std::size_t>& places) {
            using ElementGiveWay::Outcome;
            ++asked;
            std::vector<bool> gone(n, false);
            for (const std::size_t o : places) gone[o] = true;
            for (std::size_t o = 0; o < n; ++o) {
                if (!gone[o] && refused[o]) return ElementGiveWay::Judged{Outcome::ElementRefused, o, 1};
            }
            return ElementGiveWay::Judged{gone == greedy || gone == better ? Outcome::Ended : Outcome::Refused, 0, 1};
        };
        const ElementGiveWay::Found found = ElementGiveWay::Fewest(search);
        EXPECT_GT(asked, ElementGiveWay::kGuard) << "judgements asked";
        ASSERT_TRUE(found.gone) << "nothing kept where the greedy choice keeps " << kept;
        std::vector<bool> gone(n, false);
        for (const std::size_t o : *found.gone) gone[o] = true;
        EXPECT_EQ(gone, greedy);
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

// A GS1-128 list of (10) elements past the symbol's capacity, every tenth
// one (23) (an identifier GS1 does not define, refused alone), beside
// entries of no element the tool refuses (the font after the list; the
// bars' height before it too; a colour the layer refuses as it reads it):
// the verdict makes as many encoders as
// without those entries but for a few, however long the list, as each
// element refused alone goes in one step. The encoders are counted as
// they are made, at least one for each judgement of the settings: before,
// each element refused alone went in a whole-list judgement of its own.
TEST(ElementGiveWayTest, BesideRefusedEntriesOfNoElementTheListIsJudgedAsOftenAsWithoutThemButForAFew)
{
    std::int64_t made = 0;
    Zephral::RegisterBuiltInGenerators();
    Zephral::RegisterGenerator(Zephral::Generators::GS1128, [&made]() -> std::shared_ptr<ZephralBarcodeGenerator> {
        ++made;
        return std::make_shared<ZephralGS1128>();
    });
    const auto restored = qScopeGuard([] { Zephral::RegisterBuiltInGenerators(); });
    const auto judgedOf = [&made](int count, const QByteArray& before, const QByteArray& after) {
        QByteArray text = "% Symbology: GS1-128\n% SSCC-18: No\n" + before;
        for (int i = 0; i < count; ++i) {
            text += i % 10 == 9 ? "% Element Application Identifier: 23\n% Element Data Field: 1\n"
                                : "% Element Application Identifier: 10\n% Element Data Field: ABC123\n";
        }
        made = 0;
        const std::vector<DocumentVerdict::Judgement> refusals =
            DocumentVerdict::Refusals(BarcodeSettings::FromString(text + after));
        EXPECT_FALSE(refusals.empty());
        return made;
    };
    for (const auto& [before, after] :
         {std::pair{QByteArray(), QByteArray("% Text Font: ))\n")},
          std::pair{QByteArray("% Bar Height: abc\n"), QByteArray("% Text Font: ))\n% Human Readable: Maybe\n")},
          std::pair{QByteArray(), QByteArray("% Foreground: notacolour\n")}}) {
        SCOPED_TRACE(before.toStdString() + after.toStdString());
        for (const int count : {50, 100, 200, 400}) {
            const std::int64_t without = judgedOf(count, {}, {});
            const std::int64_t beside = judgedOf(count, before, after);
            EXPECT_LE(beside - without, 24)
                << count << " elements: " << without << " encoders without, " << beside << " beside";
        }
    }
}

} // namespace
