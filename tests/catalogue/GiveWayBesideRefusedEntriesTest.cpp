// Element lists the tool refuses (too long for the symbol, an element
// refused alone, both; an SSCC-18's valid (00) first) in GS1-128, SSCC-18,
// the UPC-A Plus GS1-128 coupon and DataBar Expanded, generated from a
// seed, beside one entry of no element the tool refuses: every key the
// symbol's encoder and the artwork read (BarcodeBase::ReadKeys,
// ArtisticLayer::Keys), each with the first text of a list of every form's
// refused texts the tool refuses it for, before the elements, between two
// of them and after them. Whatever refuses the entry (the settings, the
// layer, the drawing), the elements set aside are those set aside without
// it, as few as a brute force over every choice finds (each choice drawn
// by the symbol's encoder, never judged by the verdict), a valid (00) never
// among them, and the entry is refused at its place.
#include "catalogue/DocumentVerdict.h"
#include "catalogue/Generators.h"
#include "engine/ArtisticLayer.h"
#include "engine/BarcodeBase.h"
#include "engine/BarcodeSettings.h"
#include "engine/SettingsText.h"
#include "support/EncoderOracles.h"
#include "symbologies/common/ElementStringSettings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Element {
    QByteArray identifier;
    QByteArray data;
};
using Elements = std::vector<Element>;

// A symbol of element lists: its settings before the elements, its first
// element where it takes one, and lists past its capacity of its own.
struct Symbol {
    Zephral::Generators kind;
    QByteArray head;
    std::optional<Element> first;
    std::vector<QByteArray> variable; // the identifiers of its short elements
};

const Symbol kSymbols[] = {
    {Zephral::Generators::GS1128, "% Symbology: GS1-128\n", std::nullopt, {"21", "10", "91", "93", "98"}},
    {Zephral::Generators::GS1128,
     "% Symbology: GS1-128\n% SSCC-18: Yes\n",
     Element{"00", "106141411234567897"},
     {"21", "10", "92", "99"}},
    {Zephral::Generators::UPCAPlusGS1128,
     "% Symbology: UPC-A Plus GS1-128\n% Value: 036000291452\n",
     Element{"8110", "106141416543213500110000310123196000"},
     {"21"}},
    {Zephral::Generators::DataBarExpanded, "% Symbology: DataBar Expanded\n", std::nullopt, {"91", "92", "10"}},
};

// A document: the symbol's head, its elements and one entry of no element
// at the place given (before the element of that number), if any; the
// element each entry belongs to (-1 for none) in owner.
struct Document {
    std::shared_ptr<BarcodeSettings> settings;
    std::vector<int> owner;
    std::int64_t besidePlace = -1;
};

Document Made(const Symbol& symbol, const Elements& elements, const std::optional<std::pair<QString, QString>>& beside,
              std::size_t place)
{
    Document made;
    made.settings = BarcodeSettings::FromString(symbol.head);
    made.owner.assign(std::size_t(made.settings->Count()), -1);
    const auto add = [&](const QString& key, const QString& value, int owner) {
        made.settings->Add(key, value);
        made.owner.push_back(owner);
    };
    for (std::size_t e = 0; e <= elements.size(); ++e) {
        if (beside && e == place) {
            made.besidePlace = made.settings->Count();
            add(beside->first, beside->second, -1);
        }
        if (e == elements.size()) break;
        add(QStringLiteral("Element Application Identifier"), QString::fromUtf8(elements[e].identifier), int(e));
        add(QStringLiteral("Element Data Field"), QString::fromUtf8(elements[e].data), int(e));
    }
    return made;
}

std::string Named(const Elements& elements)
{
    std::string named;
    for (const Element& element : elements)
        named += "(" + element.identifier.toStdString() + ")" + element.data.toStdString() + " ";
    return named;
}

Elements Without(const Elements& elements, const std::set<int>& gone)
{
    Elements kept;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (!gone.contains(int(e))) kept.push_back(elements[e]);
    }
    return kept;
}

// Whether the symbol's encoder draws the list beside the symbol's head, by
// its own word (as a print would be made), not by the verdict under test.
bool Draws(const Symbol& symbol, const Elements& elements)
{
    return TestSupport::EncoderDraws(std::dynamic_pointer_cast<BarcodeBase>(Zephral::BarcodeGenerator(symbol.kind)),
                                     Made(symbol, elements, std::nullopt, 0).settings);
}

// The fewest elements whose going leaves a list the tool draws, every
// choice of each count tried; -1 where none does.
int FewestByBruteForce(const Symbol& symbol, const Elements& elements)
{
    const int n = int(elements.size());
    for (int count = 0; count < n; ++count) {
        std::vector<bool> chosen(std::size_t(n), false);
        std::fill(chosen.end() - count, chosen.end(), true);
        do {
            std::set<int> gone;
            for (int e = 0; e < n; ++e) {
                if (chosen[std::size_t(e)]) gone.insert(e);
            }
            if (Draws(symbol, Without(elements, gone))) return count;
        } while (std::next_permutation(chosen.begin(), chosen.end()));
    }
    return -1;
}

// The elements the refusals set aside, and whether the entry beside them is
// refused at its place.
struct GivenWay {
    std::set<int> gone;
    bool besideRefused = false;
};

GivenWay GivenWayOf(const Document& document)
{
    GivenWay given;
    for (const DocumentVerdict::Judgement& refusal : DocumentVerdict::Refusals(document.settings)) {
        std::vector<std::int64_t> named = refusal.entries;
        if (!refusal.ofList) named = {refusal.index};
        for (const std::int64_t entry : named) {
            if (entry < 0 || entry >= std::int64_t(document.owner.size())) continue;
            if (document.owner[std::size_t(entry)] >= 0) given.gone.insert(document.owner[std::size_t(entry)]);
            if (!refusal.ofList && entry == document.besidePlace) given.besideRefused = true;
        }
    }
    return given;
}

// Texts of every form the tool refuses for one key or another: a colour of
// no colour's letters (refused as the layer reads it), of too few digits
// or of CMYK past 1 (refused as written), a yes/no of neither, a number of
// letters, negative, fractional, out of every range or beside what an
// automatic setting draws, a length in no unit, a font no face has, a value
// of a letter for a check digit, an empty text.
const char* const kRefusedTexts[] = {"zz", "#12",        "0 0 0 2", "Maybe", "x",   "-7",           "1.5",
                                     "5",  "1000000000", "2 pc",    "))",    "0x2", "03600029145X", ""};

// Every key the symbol's encoder and the artwork read but those that
// choose the encoder and the elements' own, each with every refused text
// the tool refuses it for beside a list it draws.
std::vector<std::pair<QString, QString>> RefusedEntries(const Symbol& symbol, const Elements& drawn)
{
    const auto generator = Zephral::BarcodeGenerator(symbol.kind);
    const auto* encoder = dynamic_cast<const BarcodeBase*>(generator.get());
    if (!encoder) return {};
    QStringList keys = encoder->ReadKeys();
    for (const ArtisticLayer::Key& key : ArtisticLayer::Keys()) keys << key.key;
    std::vector<std::pair<QString, QString>> entries;
    for (const QString& key : keys) {
        if (SettingsText::IsElementKey(key) || SettingsText::SameKey(key, QStringLiteral("Library")) ||
            SettingsText::SameKey(key, QStringLiteral("Symbology")) ||
            SettingsText::SameKey(key, QStringLiteral("Symbology ID")) ||
            std::any_of(entries.begin(), entries.end(),
                        [&](const auto& e) { return SettingsText::SameKey(e.first, key); }))
            continue;
        for (const char* text : kRefusedTexts) {
            const auto judged = DocumentVerdict::Judged(
                Made(symbol, drawn, std::pair{key, QString::fromUtf8(text)}, drawn.size()).settings);
            if (judged && SettingsText::SameKey(judged->key, key)) entries.emplace_back(key, QString::fromUtf8(text));
        }
    }
    return entries;
}

// Generated lists of the symbol of each kind of the list's refusal: too
// long for it, an element refused alone in it (its data too long for its
// identifier, a character no set holds, an identifier GS1 does not define,
// one the coupon does not take), both; after the symbol's first element.
std::vector<Elements> Lists(std::mt19937& random, const Symbol& symbol)
{
    const auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    static const Element refused[] = {
        {"10", "XXXXXXXXXXXXXXXXXXXXX"}, {"21", "AB\xe2\x82\xac"}, {"23", "1"}, {"17", "261399"}};
    const bool dataBar = symbol.kind == Zephral::Generators::DataBarExpanded;
    std::vector<Elements> lists;
    if (symbol.kind == Zephral::Generators::GS1128 && !symbol.first) {
        // 55 characters of 48, of which the (01) alone gives way.
        lists.push_back({{"01", "99501101530006"},
                         {"98", "289256"},
                         {"10", "YYB"},
                         {"10", "CYY"},
                         {"93", "CBCYZCC"},
                         {"21", "2"},
                         {"21", "3"},
                         {"21", "0"},
                         {"21", "8"}});
    }
    for (int turn = 0; turn < 6; ++turn) {
        const bool tooLong = turn % 3 != 1;
        const bool withRefused = turn % 3 != 0;
        Elements elements;
        if (symbol.first) elements.push_back(*symbol.first);
        const auto shortElement = [&] {
            QByteArray data;
            for (int length = 1 + pick(dataBar ? 3 : 6); length > 0; --length)
                data += "ABC123ab!"[pick(dataBar ? 9 : 6)];
            return Element{symbol.variable[std::size_t(pick(int(symbol.variable.size())))], data};
        };
        while (elements.size() < 3 || (tooLong && Draws(symbol, elements))) elements.push_back(shortElement());
        if (tooLong && elements.size() < 8) elements.push_back(shortElement());
        if (withRefused) {
            Element one = refused[pick(4)];
            if (symbol.kind == Zephral::Generators::UPCAPlusGS1128 && pick(2)) one = {"10", "AB1"};
            elements.insert(elements.begin() + std::ptrdiff_t(symbol.first ? 1 : 0) +
                                pick(int(elements.size()) - (symbol.first ? 1 : 0) + 1),
                            one);
        }
        if (elements.size() <= (dataBar ? 9u : 10u)) lists.push_back(std::move(elements));
    }
    return lists;
}

TEST(GiveWayBesideRefusedEntries, TheListGivesWayAsWithoutTheEntryOfAnyKeyAtAnyPlace)
{
    std::mt19937 random(20270104);
    int cases = 0;
    for (const Symbol& symbol : kSymbols) {
        SCOPED_TRACE(symbol.head.toStdString());
        Elements drawn;
        if (symbol.first) drawn.push_back(*symbol.first);
        drawn.push_back({symbol.variable.front(), "A1"});
        ASSERT_TRUE(Draws(symbol, drawn));
        const std::vector<std::pair<QString, QString>> entries = RefusedEntries(symbol, drawn);
        EXPECT_GE(entries.size(), 60u) << "refused entries";
        const std::vector<Elements> lists = Lists(random, symbol);
        ASSERT_GE(lists.size(), 4u);
        // Each list given way without the entry, and the fewest by brute force.
        std::vector<std::set<int>> alone;
        for (const Elements& elements : lists) {
            SCOPED_TRACE(Named(elements));
            alone.push_back(GivenWayOf(Made(symbol, elements, std::nullopt, 0)).gone);
            ASSERT_EQ(int(alone.back().size()), FewestByBruteForce(symbol, elements));
        }
        // Each key's texts before the elements, between two and after them in turn.
        std::map<QString, int> turns;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const auto& [key, text] = entries[k];
            const int where = turns[key]++ % 3;
            const std::size_t l = k % lists.size();
            const Elements& elements = lists[l];
            const int between = 1 + std::uniform_int_distribution<int>(0, int(elements.size()) - 2)(random);
            const std::size_t place = where == 0 ? 0 : where == 2 ? elements.size() : std::size_t(between);
            SCOPED_TRACE(key.toStdString() + ": " + text.toStdString() + " before element " + std::to_string(place) +
                         " of " + Named(elements));
            ++cases;
            const Document document = Made(symbol, elements, std::pair{key, text}, place);
            const GivenWay given = GivenWayOf(document);
            EXPECT_EQ(given.gone, alone[l]) << "as without the entry";
            EXPECT_TRUE(given.besideRefused) << "the entry refused at its place";
            EXPECT_TRUE(Draws(symbol, Without(elements, given.gone)));
            if (symbol.first && symbol.first->identifier == "00") {
                EXPECT_FALSE(given.gone.contains(0)) << "the valid (00)";
            }
        }
    }
    EXPECT_GT(cases, 1500);
}

// A coupon's list too long beside a value it refuses: the trials leave the
// value out, then take what stands in for it (a new encoder's, empty and
// refused too, then the catalogue's sample), and the (8110) alone gives way,
// the value refused at its place. Where the settings hold no value, nothing stands in for one:
// the list is refused whole, nothing given way, as where the value is never
// tried.
TEST(GiveWayBesideRefusedEntries, ARefusedValueGivesWayToWhatStandsInForItAndWithoutOneTheListIsRefusedWhole)
{
    const QByteArray list = "% Element Application Identifier: 8110\n"
                            "% Element Data Field: 106141416543213500110000310123196000\n"
                            "% Element Application Identifier: 21\n% Element Data Field: ABCDEFGHIJ\n"
                            "% Element Application Identifier: 21\n% Element Data Field: ABCDEFG\n"
                            "% Element Application Identifier: 21\n% Element Data Field: AB\n";
    const QByteArray head = "% Symbology: UPC-A Plus GS1-128\n";
    struct Case {
        QByteArray value;
        std::vector<std::int64_t> gone;
    };
    const Case cases[] = {
        {"% Value: 03600029145X\n", {2, 3}}, {"% Value: \n", {2, 3}}, {"% Value: ABC\n", {2, 3}}, {"", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        const std::vector<DocumentVerdict::Judgement> refusals =
            DocumentVerdict::Refusals(BarcodeSettings::FromString(head + c.value + list));
        ASSERT_FALSE(refusals.empty());
        EXPECT_TRUE(refusals.front().ofList);
        EXPECT_EQ(refusals.front().entries, c.gone);
        const bool valueRefused = std::any_of(refusals.begin(), refusals.end(), [](const auto& refusal) {
            return SettingsText::SameKey(refusal.key, QStringLiteral("Value")) && refusal.index == 1;
        });
        EXPECT_EQ(valueRefused, !c.value.isEmpty());
        EXPECT_EQ(refusals.size(), c.value.isEmpty() ? 1u : 2u);
    }
}

// A coupon's value the encoder refuses (a check digit of a letter, a wrong
// one, letters, none) beside every kind of element list: none, elements
// each refused alone, one of them beside valid ones, a list too long, a list
// that draws. Wherever the judging of the list stops (a list of no element
// is refused and nothing gives way), the value is refused at its place, and
// the list's refusal is named as well where the encoder refuses the list
// beside a value it draws.
TEST(GiveWayBesideRefusedEntries, ACouponsRefusedValueIsNamedWhateverItsElementsAre)
{
    const Symbol& coupon = kSymbols[2];
    ASSERT_EQ(coupon.kind, Zephral::Generators::UPCAPlusGS1128);
    const Element offer{"8110", "106141416543213500110000310123196000"};
    const std::vector<Elements> lists = {
        {},
        {{"92", "A1b2C3d4"}},
        {{"92", "A1b2C3d4"}, {"10", "AB1"}},
        {{"8100", "12345"}},
        {{"8101", "0614141123"}, {"92", "A1b2C3d4"}},
        {offer, {"8101", "0614141123"}, {"21", "ABCDEFGHIJ"}, {"21", "KKKKKKKKKK"}},
        {offer},
        {{"21", "ABC"}},
    };
    const std::vector<QByteArray> values = {"03600029145X", "036000291453", "ABC", "0360002914"};
    const auto head = [](const QByteArray& value) {
        return QByteArray("% Symbology: UPC-A Plus GS1-128\n% Value: ") + value + "\n";
    };
    int cases = 0;
    for (const QByteArray& value : values) {
        Symbol refused = coupon;
        refused.head = head(value);
        // Refused by the encoder beside a list it draws with a value it takes.
        ASSERT_TRUE(Draws(coupon, {offer}));
        ASSERT_FALSE(Draws(refused, {offer})) << value.toStdString();
        for (const Elements& elements : lists) {
            SCOPED_TRACE(value.toStdString() + " beside " + Named(elements));
            ++cases;
            const Document document = Made(refused, elements, std::nullopt, 0);
            const std::vector<DocumentVerdict::Judgement> refusals = DocumentVerdict::Refusals(document.settings);
            EXPECT_EQ(std::count_if(refusals.begin(), refusals.end(),
                                    [](const DocumentVerdict::Judgement& refusal) {
                                        return SettingsText::SameKey(refusal.key, QStringLiteral("Value")) &&
                                               refusal.index == 1 && !refusal.ofList;
                                    }),
                      1)
                << "the value refused at its place";
            // The list refused beside a value the encoder takes is refused beside this one too.
            const bool listRefused = !Draws(coupon, elements);
            EXPECT_EQ(refusals.size() > 1, listRefused) << "beside the value's, the list's refusals";
        }
    }
    EXPECT_EQ(cases, 32);
}

} // namespace
