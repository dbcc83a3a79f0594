// The keyword search over the built-in catalogue against scores worked out
// from the catalogue's readable sources and the weights, and the result sets'
// sums, normalisation and order.

#include "catalogue/Symbology.h"
#include "guide/SymbologySearch.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {

struct Expected {
    QString name;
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
        EXPECT_EQ(result->Symb()->Name().toStdString(), expected[i].name.toStdString())
            << query.toStdString() << " #" << i;
        EXPECT_DOUBLE_EQ(result->Raw(), expected[i].raw)
            << query.toStdString() << " " << expected[i].name.toStdString();
        EXPECT_DOUBLE_EQ(result->Normalized(), expected[i].raw / best)
            << query.toStdString() << " " << expected[i].name.toStdString();
    }
}

QJsonArray Source(const char* file)
{
    QFile source(TestSupport::SourceDir() + "/resources/data/catalogue/" + file);
    EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << file;
    return QJsonDocument::fromJson(source.readAll()).array();
}

QStringList TextsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& element : value.toArray()) {
        texts << element.toString();
    }
    return texts;
}

bool Has(const QString& text, const QString& word)
{
    return text.toLower().contains(word.toLower());
}
bool Starts(const QString& text, const QString& word)
{
    return text.toLower().startsWith(word.toLower());
}

// The search's rule worked out over the readable sources: for each word, a
// symbology's name beginning with it 2000, else an alternate name beginning
// with it 500, else the name holding it 1000, else an alternate name holding
// it 500, and its descriptions holding it 1; a collection's name holding it
// 200 and each keyword + "s" holding it 100, given to each member with the
// member's distance from the list's end (the first of n members n); each
// name + "s" of a type holding it 10 to each member. In order of the share of
// the best score, then the score, then the name ignoring letter case.
class ScoreOracle {
public:
    ScoreOracle()
        : mSymbologies(Source("Symbologies.json")), mCollections(Source("Collections.json")),
          mTypes(Source("Types.json"))
    {
    }

    std::vector<Expected> Results(const QStringList& words) const
    {
        std::map<QString, double> scores;
        for (const QJsonValue& symbology : mSymbologies) {
            const QString name = symbology["name"].toString();
            const QStringList alternates = TextsOf(symbology["alternateNames"]);
            double score = 0;
            for (const QString& word : words) {
                const auto anyAlternate = [&](bool (*test)(const QString&, const QString&)) {
                    return std::any_of(alternates.begin(), alternates.end(),
                                       [&](const QString& alternate) { return test(alternate, word); });
                };
                score += Starts(name, word)     ? 2000
                         : anyAlternate(Starts) ? 500
                         : Has(name, word)      ? 1000
                         : anyAlternate(Has)    ? 500
                                                : 0;
                score += Has(symbology["shortDescription"].toString(), word) ||
                                 Has(symbology["description"].toString(), word)
                             ? 1
                             : 0;
            }
            if (score > 0) scores[name] += score;
        }
        for (const QJsonValue& collection : mCollections) {
            double score = 0;
            for (const QString& word : words) {
                score += Has(collection["name"].toString(), word) ? 200 : 0;
                for (const QString& keyword : TextsOf(collection["keywords"])) {
                    score += Has(keyword + "s", word) ? 100 : 0;
                }
            }
            const QStringList members = TextsOf(collection["symbologies"]);
            for (qsizetype j = 0; score > 0 && j < members.size(); ++j) {
                scores[members[j]] += score + double(members.size() - j);
            }
        }
        for (const QJsonValue& type : mTypes) {
            double score = 0;
            for (const QString& word : words) {
                for (const QString& name : QStringList{type["name"].toString()} + TextsOf(type["alternateNames"])) {
                    score += Has(name + "s", word) ? 10 : 0;
                }
            }
            for (const QString& member : TextsOf(type["symbologies"])) {
                if (score > 0) scores[member] += score;
            }
        }
        std::vector<Expected> results;
        double best = 0;
        for (const auto& [name, score] : scores) {
            results.push_back({name, score});
            best = std::max(best, score);
        }
        std::sort(results.begin(), results.end(), [best](const Expected& a, const Expected& b) {
            if (a.raw / best != b.raw / best) return a.raw / best > b.raw / best;
            if (a.raw != b.raw) return a.raw > b.raw;
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        return results;
    }

    // Every name, alternate name, keyword and type name of the sources and
    // the words of the descriptions: the texts queries are drawn from.
    QStringList AllTexts() const
    {
        QStringList texts;
        for (const QJsonValue& symbology : mSymbologies) {
            texts << symbology["name"].toString() << TextsOf(symbology["alternateNames"])
                  << symbology["description"].toString().split(' ', Qt::SkipEmptyParts);
        }
        for (const QJsonValue& collection : mCollections) {
            texts << collection["name"].toString() << TextsOf(collection["keywords"]);
        }
        for (const QJsonValue& type : mTypes) {
            texts << type["name"].toString() << TextsOf(type["alternateNames"]);
        }
        return texts;
    }

private:
    QJsonArray mSymbologies, mCollections, mTypes;
};

QString AnyCase(const QString& text, QRandomGenerator& random)
{
    QString changed;
    for (const QChar c : text) {
        changed += random.bounded(2) ? c.toUpper() : c.toLower();
    }
    return changed;
}

// Queries of one to three words, each a piece of a text of the sources
// without blanks (or a piece plus "s"), in any letter case, a word now and
// then repeated, between runs of spaces: the whole ranking equals the rule's.
TEST(SymbologySearch, GeneratedQueriesScoreAsTheRuleSays)
{
    const ScoreOracle oracle;
    const QStringList texts = oracle.AllTexts();
    QRandomGenerator random(183);
    int withResults = 0;
    for (int round = 0; round < 400; ++round) {
        QStringList words;
        const int count = 1 + int(random.bounded(3));
        for (int i = 0; i < count; ++i) {
            if (i > 0 && random.bounded(6) == 0) {
                words << words.back();
                continue;
            }
            const QStringList pieces = texts[random.bounded(int(texts.size()))].split(' ', Qt::SkipEmptyParts);
            const QString piece = pieces.isEmpty() ? QStringLiteral("x") : pieces[random.bounded(int(pieces.size()))];
            const int from = int(random.bounded(int(piece.size())));
            QString word = piece.mid(from, 1 + int(random.bounded(int(piece.size()) - from)));
            if (random.bounded(5) == 0) word += 's';
            words << AnyCase(word, random);
        }
        QString query = QString(int(random.bounded(3)), ' ');
        for (const QString& word : words) {
            query += word + QString(1 + int(random.bounded(3)), ' ');
        }
        const auto expected = oracle.Results(words);
        withResults += expected.empty() ? 0 : 1;
        ExpectResults(query, expected);
    }
    EXPECT_GT(withResults, 300) << "the queries reach the catalogue";
}

TEST(SymbologySearch, EachRuleOfTheScore)
{
    const ScoreOracle oracle;
    const struct {
        const char* query;
        std::vector<Expected> leading; // worked out by hand, the best results first
    } cases[] = {
        // The name begins with the word 2000 and the description holds it 1.
        {"isbn", {{"ISBN", 2001}}},
        // An alternate name begins with it: 500 (ECC 200).
        {"ecc", {{"Data Matrix", 500}}},
        // The name holds it further on: 1000 (an alternate name holding it
        // too adds nothing), its description 1, and the two-dimensional
        // type's names "Matrix" + s and "Matrix code" + s 10 each.
        {"matrix", {{"Data Matrix", 1000 + 1 + 20}, {"QR Code", 20}, {"QR Code: App Store", 20}}},
        // Keyword + s, 100, plus the place in the collection: Retail's eight.
        {"grocerys",
         {{"UPC-A", 108},
          {"EAN-13", 107},
          {"UPC-E", 106},
          {"EAN-8", 105},
          {"DataBar Omnidirectional", 104},
          {"DataBar Stacked Omnidirectional", 103},
          {"DataBar Expanded", 102},
          {"UPC-A National Drug Code", 101}}},
        // A type's name + s, 10 for each member: "Numeric" + s and
        // "Alphanumeric" + s, equal scores by name.
        {"numerics",
         {{"Codabar", 10},
          {"Code 128", 10},
          {"Code 39", 10},
          {"Code 93", 10},
          {"Data Matrix", 10},
          {"EAN-13", 10},
          {"EAN-8", 10},
          {"Interleaved 2 of 5", 10},
          {"ISBN", 10},
          {"ISMN", 10},
          {"ISSN", 10},
          {"ITF-14", 10},
          {"PDF417", 10},
          {"QR Code", 10},
          {"UPC-A", 10},
          {"UPC-E", 10}}},
    };
    for (const auto& c : cases) {
        ExpectResults(QString::fromUtf8(c.query), c.leading, c.leading.size());
        ExpectResults(QString::fromUtf8(c.query), oracle.Results({QString::fromUtf8(c.query)}));
    }
    // Letter case and spaces around the words do not count; a word twice
    // counts twice, but a collection's place bonus once.
    ExpectResults(QStringLiteral("isbn ISBN"), {{"ISBN", 4002}});
    ExpectResults(QStringLiteral(" grocerys  Grocerys "), {{"UPC-A", 208}, {"EAN-13", 207}, {"UPC-E", 206}}, 3);
    for (const char* word : {"isbn", "label", "round", "code", "s", "qr", "ean", "book"}) {
        const QString once = QString::fromUtf8(word);
        ExpectResults(QStringLiteral("  %1 %2  ").arg(once, once.toUpper()), oracle.Results({once, once}));
        ExpectResults(once.toUpper(), oracle.Results({once}));
    }
    // No words; a tab does not split; plain text, not a pattern.
    for (const char* query : {"", " \t  ", "isbn\tbook", "i.bn", "isbn[", "code*", "^code"}) {
        ExpectResults(QString::fromUtf8(query), {});
    }
    const auto bracket = oracle.Results({QStringLiteral("(")});
    EXPECT_GT(bracket.size(), 5u) << "descriptions hold brackets";
    ExpectResults(QStringLiteral("("), bracket);
}

TEST(SymbologySearch, TheQueryIsCutToItsMaximumLength)
{
    const int cap = SymbologySearch::kMaximumQueryLength;
    const auto isbn = ScoreOracle().Results({QStringLiteral("isbn")});
    ASSERT_FALSE(isbn.empty());
    ExpectResults(QString(cap - 4, QLatin1Char(' ')) + QStringLiteral("isbn"), isbn);
    ExpectResults(QString(cap, QLatin1Char(' ')) + QStringLiteral("isbn"), {});
    EXPECT_EQ(SymbologySearch::QueryToKeywords(QString(100000, QLatin1Char('x'))).join(QString()).size(), cap);
}

TEST(SymbologySearch, QueriesOnTheRealCatalogue)
{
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
    auto left = std::make_shared<SymbologySearch>();
    left->Results = {std::make_shared<SymbologyResult>(Symb("ISBN"), 10),
                     std::make_shared<SymbologyResult>(Symb("ISSN"), 3)};
    auto right = std::make_shared<SymbologySearch>();
    right->Results = {std::make_shared<SymbologyResult>(Symb("ISBN"), 5),
                      std::make_shared<SymbologyResult>(Symb("UPC-A"), 7)};
    const auto leftBefore = left->Results;
    const auto rightBefore = right->Results;

    EXPECT_EQ(SymbologySearch::Add(left, nullptr), left);
    const auto sum = SymbologySearch::Add(left, right);
    ASSERT_EQ(sum->Results.size(), 3u);
    std::map<QString, std::shared_ptr<SymbologyResult>> byName;
    for (const auto& result : sum->Results) {
        byName[result->Symb()->Name()] = result;
    }
    EXPECT_DOUBLE_EQ(byName.at("ISBN")->Raw(), 15);
    EXPECT_EQ(byName.at("ISSN"), leftBefore[1]) << "carried over as the same object";
    EXPECT_EQ(byName.at("UPC-A"), rightBefore[1]);
    EXPECT_EQ(left->Results, leftBefore);
    EXPECT_EQ(right->Results, rightBefore);
    EXPECT_DOUBLE_EQ(leftBefore[0]->Raw(), 10);
}

TEST(SymbologyResult, SumsNormalisationAndOrder)
{
    SymbologyResult a(Symb("ISBN"), 10);
    SymbologyResult b(Symb("isbn"), 30);
    a.Normalize(10);
    b.Normalize(40);
    const auto sum = a + b;
    EXPECT_DOUBLE_EQ(sum->Raw(), 40);
    EXPECT_DOUBLE_EQ(sum->Normalized(), 1.0) << "against the larger maximum, 40";
    EXPECT_DOUBLE_EQ(a.Raw(), 10);

    SymbologyResult never(Symb("ISBN"), 4);
    EXPECT_DOUBLE_EQ((never + SymbologyResult(Symb("ISBN"), 4))->Normalized(), 0);
    try {
        (void)(a + SymbologyResult(Symb("ISSN"), 1));
        ADD_FAILURE() << "no failure";
    } catch (const UnsupportedOperationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Symbologies do not match."));
        EXPECT_EQ(e.ErrorNumber(), 0);
    }
    SymbologyResult zero(Symb("ISSN"), 5);
    zero.Normalize(0);
    EXPECT_DOUBLE_EQ(zero.Normalized(), 0);

    // Equal scores go by name ignoring case ("Interleaved 2 of 5" before
    // "ITF-14"); equal normalised scores by raw.
    SymbologyResult code(Symb("Interleaved 2 of 5"), 5), orbit(Symb("ITF-14"), 5), big(Symb("ISSN"), 10);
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
