// The keyword search over a small catalogue whose scores are worked out from
// the weights by hand, over the real catalogue, and the result sets' sums,
// normalisation and order.

#include "SearchTestSupport.h"

#include "catalogue/Symbology.h"
#include "guide/SymbologySearch.h"

#include <gtest/gtest.h>

using SearchTests::SearchCatalogue;

namespace {

struct Expected {
    const char* name;
    double raw;
};

std::shared_ptr<Zephral::Symbology> Symb(const char* name)
{
    return Zephral::Symbology::Lookup(QString::fromUtf8(name));
}

void ExpectResults(const QString& query, const std::vector<Expected>& expected, std::size_t compared = SIZE_MAX)
{
    const auto search = SymbologySearch::Search(query);
    if (compared == SIZE_MAX) {
        ASSERT_EQ(search->Results.size(), expected.size()) << query.toStdString();
    }
    ASSERT_GE(search->Results.size(), std::min(compared, expected.size())) << query.toStdString();
    const double best = expected.empty() ? 0 : expected.front().raw;
    for (std::size_t i = 0; i < std::min(compared, expected.size()); ++i) {
        const auto& result = search->Results[i];
        EXPECT_EQ(result->Symb()->Name(), QString::fromUtf8(expected[i].name)) << query.toStdString() << " #" << i;
        EXPECT_DOUBLE_EQ(result->Raw(), expected[i].raw) << query.toStdString() << " " << expected[i].name;
        EXPECT_DOUBLE_EQ(result->Normalized(), expected[i].raw / best)
            << query.toStdString() << " " << expected[i].name;
    }
}

TEST(SymbologySearch, ScoresOfTheSmallCatalogue)
{
    SearchCatalogue catalogue;
    const struct {
        const char* query;
        std::vector<Expected> results;
    } cases[] = {
        // Name begins 2000 and its long description 1, the type "Ringed" + s 10;
        // an alternate name that begins with the word 500 (also where the name
        // contains it further on: "Code Ring" with "Ringlet").
        {"ring", {{"Ring", 2011}, {"Orbit 12", 510}, {"Code Ring", 500}}},
        // Name contains 1000, alternate name contains 500; equal scores by name.
        {"ode", {{"Code Ring", 1000}, {"Orbit 12", 500}, {"Square", 500}}},
        {"code", {{"Code Ring", 2000}, {"Orbit 12", 500}, {"Square", 500}}},
        // Keyword + s 100 plus the place in the collection (3, 2, 1); the
        // description 1; letter case ignored.
        {"label", {{"Orbit 12", 104}, {"Ring", 102}, {"Code Ring", 101}}},
        {"LABELS", {{"Orbit 12", 104}, {"Ring", 102}, {"Code Ring", 101}}},
        // Collection name 200 plus place; in both descriptions still 1.
        {"round", {{"Orbit 12", 204}, {"Ring", 203}, {"Code Ring", 202}}},
        {"box", {{"Square", 712}, {"Orbit 12", 201}}},
        // "s" is in every keyword + s and every type name + s.
        {"s", {{"Square", 2322}, {"Orbit 12", 725}, {"Ring", 422}, {"Code Ring", 402}}},
        // A word twice counts twice; the place bonus once per collection.
        {"ring ring", {{"Ring", 4022}, {"Orbit 12", 1020}, {"Code Ring", 1000}}},
        {"things things", {{"Orbit 12", 403}, {"Ring", 402}, {"Code Ring", 401}}},
        {"  ring  ", {{"Ring", 2011}, {"Orbit 12", 510}, {"Code Ring", 500}}},
        // No words; a tab does not split; plain text, not a pattern.
        {"", {}},
        {" \t  ", {}},
        {"Ring\tCode", {}},
        {"r.ng", {}},
        {"(", {}},
        {"ring[", {}},
    };
    for (const auto& c : cases) {
        ExpectResults(QString::fromUtf8(c.query), c.results);
    }
}

TEST(SymbologySearch, TheQueryIsCutToItsMaximumLength)
{
    SearchCatalogue catalogue;
    const int cap = SymbologySearch::kMaximumQueryLength;
    ExpectResults(QString(cap - 4, QLatin1Char(' ')) + QStringLiteral("ring"),
                  {{"Ring", 2011}, {"Orbit 12", 510}, {"Code Ring", 500}});
    ExpectResults(QString(cap, QLatin1Char(' ')) + QStringLiteral("ring"), {});
    EXPECT_EQ(SymbologySearch::QueryToKeywords(QString(100000, QLatin1Char('x'))).join(QString()).size(), cap);
}

TEST(SymbologySearch, QueriesOnTheRealCatalogue)
{
    Zephral::Symbology::SetSymbologyTable(Zephral::CatalogueTables::SymbologyTable, Platform::DataTable::BuiltInKey());
    const struct {
        const char* query;
        std::vector<Expected> leading;
    } cases[] = {
        {"isbn", {{"ISBN", 2001}}},
        {"qr",
         {{"QR Code", 2306},
          {"QR Code: URL", 2305},
          {"QR Code: vCard", 2304},
          {"QR Code: Telephone", 2303},
          {"QR Code: App Store", 2302}}},
        {"gs1", {{"GS1-128", 2021}, {"GS1-128 Coupon", 2021}, {"DataBar Omnidirectional", 531}}},
        {"book", {{"ISBN", 1005}, {"ISSN", 503}, {"BIPAD", 502}, {"ISMN", 502}}},
        {"2d", {{"Data Matrix", 10}, {"QR Code", 10}, {"QR Code: App Store", 10}}},
    };
    for (const auto& c : cases) {
        ExpectResults(QString::fromUtf8(c.query), c.leading, c.leading.size());
    }
}

TEST(SymbologySearch, AddingSets)
{
    SearchCatalogue catalogue;
    auto left = std::make_shared<SymbologySearch>();
    left->Results = {std::make_shared<SymbologyResult>(Symb("Ring"), 10),
                     std::make_shared<SymbologyResult>(Symb("Square"), 3)};
    auto right = std::make_shared<SymbologySearch>();
    right->Results = {std::make_shared<SymbologyResult>(Symb("Ring"), 5),
                      std::make_shared<SymbologyResult>(Symb("Orbit 12"), 7)};
    const auto leftBefore = left->Results;
    const auto rightBefore = right->Results;

    EXPECT_EQ(SymbologySearch::Add(left, nullptr), left);
    const auto sum = SymbologySearch::Add(left, right);
    ASSERT_EQ(sum->Results.size(), 3u);
    std::map<QString, std::shared_ptr<SymbologyResult>> byName;
    for (const auto& result : sum->Results) {
        byName[result->Symb()->Name()] = result;
    }
    EXPECT_DOUBLE_EQ(byName.at("Ring")->Raw(), 15);
    EXPECT_EQ(byName.at("Square"), leftBefore[1]) << "carried over as the same object";
    EXPECT_EQ(byName.at("Orbit 12"), rightBefore[1]);
    EXPECT_EQ(left->Results, leftBefore);
    EXPECT_EQ(right->Results, rightBefore);
    EXPECT_DOUBLE_EQ(leftBefore[0]->Raw(), 10);
}

TEST(SymbologyResult, SumsNormalisationAndOrder)
{
    SearchCatalogue catalogue;
    SymbologyResult a(Symb("Ring"), 10);
    SymbologyResult b(Symb("ring"), 30);
    a.Normalize(10);
    b.Normalize(40);
    const auto sum = a + b;
    EXPECT_DOUBLE_EQ(sum->Raw(), 40);
    EXPECT_DOUBLE_EQ(sum->Normalized(), 1.0) << "against the larger maximum, 40";
    EXPECT_DOUBLE_EQ(a.Raw(), 10);

    SymbologyResult never(Symb("Ring"), 4);
    EXPECT_DOUBLE_EQ((never + SymbologyResult(Symb("Ring"), 4))->Normalized(), 0);
    try {
        (void)(a + SymbologyResult(Symb("Square"), 1));
        ADD_FAILURE() << "no failure";
    } catch (const UnsupportedOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Symbologies do not match."));
        EXPECT_EQ(e.ErrorNumber(), 0);
    }
    SymbologyResult zero(Symb("Square"), 5);
    zero.Normalize(0);
    EXPECT_DOUBLE_EQ(zero.Normalized(), 0);

    // Equal scores go by name ignoring case; equal normalised scores by raw.
    SymbologyResult code(Symb("Code Ring"), 5), orbit(Symb("Orbit 12"), 5), big(Symb("Square"), 10);
    code.Normalize(10);
    orbit.Normalize(10);
    big.Normalize(20);
    EXPECT_LT(SymbologyResult::SortDelegate(&code, &orbit), 0);
    EXPECT_GT(SymbologyResult::SortDelegate(&orbit, &code), 0);
    EXPECT_LT(SymbologyResult::SortDelegate(&big, &code), 0) << "same normalised score, higher raw first";
    EXPECT_LT(SymbologyResult::SortDelegate(nullptr, &code), 0);
    EXPECT_GT(SymbologyResult::SortDelegate(&code, nullptr), 0);
    EXPECT_EQ(SymbologyResult::SortDelegate(nullptr, nullptr), 0);
    EXPECT_GT(big.Compare(&code), 0);
    EXPECT_LT(code.Compare(&orbit), 0);
    EXPECT_EQ(code.Compare(nullptr), 1);
    SymbologyResult noSymbology(nullptr, 5);
    noSymbology.Normalize(10);
    EXPECT_EQ(SymbologyResult::SortDelegate(&noSymbology, &code), 0);
    EXPECT_THROW(noSymbology.Compare(&code), Platform::NilObjectException);
}

} // namespace
