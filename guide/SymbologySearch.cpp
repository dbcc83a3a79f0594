/*
 * Turns a query into a ranked list of symbologies. Search cuts the query into words and runs three
 * independent scorers, which return sets of raw scores. Add merges the sets by symbology name;
 * Normalize has to wait for that, because the best total is not known earlier, and Sort comes last
 * since it orders by the normalised score first. The collection and type scorers gather in a
 * ScoreMap, as one symbology can be reached through several lists.
 */
#include "guide/SymbologySearch.h"

#include "catalogue/Symbology.h"
#include "catalogue/SymbologyCollection.h"
#include "catalogue/SymbologyType.h"

#include <QHash>
#include <algorithm>

namespace {

bool Begins(const QString& text, const QString& word)
{
    return text.startsWith(word, Qt::CaseInsensitive);
}
bool Contains(const QString& text, const QString& word)
{
    return text.contains(word, Qt::CaseInsensitive);
}

// Scores by symbology name, in the order the names were first scored.
class ScoreMap {
public:
    void Add(const QString& name, double score)
    {
        // The index holds positions in the entry vector, not pointers, as the vector may move its
        // entries when it grows. A name scored 210 by one collection and 105 by another ends as
        // one entry of 315.
        auto found = mIndex.constFind(name);
        if (found == mIndex.constEnd()) {
            mIndex.insert(name, mEntries.size());
            mEntries.push_back({name, score});
        } else {
            mEntries[*found].second += score;
        }
    }

    std::shared_ptr<SymbologySearch> ToSearch() const
    {
        auto search = std::make_shared<SymbologySearch>();
        for (const auto& [name, score] : mEntries) {
            search->Results.push_back(std::make_shared<SymbologyResult>(Zephral::Symbology::Lookup(name), score));
        }
        return search;
    }

private:
    QHash<QString, std::size_t> mIndex;
    std::vector<std::pair<QString, double>> mEntries;
};

} // namespace

QStringList SymbologySearch::QueryToKeywords(const QString& query)
{
    QStringList words;
    // The cut comes before the split, so a word across the limit is kept in part. Only a space
    // separates words: a tab between two letters stays inside its word. A repeated word is kept
    // and scores again.
    for (const QString& fragment : query.left(kMaximumQueryLength).split(QLatin1Char(' '))) {
        const QString word = fragment.trimmed();
        if (!word.isEmpty()) {
            words << word;
        }
    }
    return words;
}

std::shared_ptr<SymbologySearch> SymbologySearch::Search(const QString& query)
{
    const QStringList words = QueryToKeywords(query);
    if (words.isEmpty()) {
        return std::make_shared<SymbologySearch>();
    }
    auto sum = Add(SearchSymbologies(words, kNameWeight, kAlternateNameWeight, kDescriptionWeight),
                   SearchCollections(words, kCollectionNameWeight, kKeywordWeight));
    sum = Add(sum, SearchTypes(words, kTypeNameWeight));
    sum->Normalize();
    sum->Sort();
    return sum;
}

std::shared_ptr<SymbologySearch> SymbologySearch::SearchSymbologies(const QStringList& words, double nameWeight,
                                                                    double alternateNameWeight,
                                                                    double descriptionWeight)
{
    auto search = std::make_shared<SymbologySearch>();
    for (const auto& symbology : Zephral::Symbology::Symbologies()) {
        const QString name = symbology->Name();
        const QStringList alternates = symbology->AlternateNames();
        const QString shortDescription = symbology->ShortDescription();
        const QString description = symbology->Description();
        double score = 0;
        for (const QString& word : words) {
            const auto anyAlternate = [&](bool (*test)(const QString&, const QString&)) {
                return std::any_of(alternates.begin(), alternates.end(),
                                   [&](const QString& alternate) { return test(alternate, word); });
            };
            // The first hit ends this chain, so a word earns at most one award for names, however
            // many alternates match. The description award is separate: a word that begins the
            // name and is also in a description gives 2 * 1000 + 1 = 2001. The awards of all words
            // add up, and one matching word is enough to be listed.
            if (Begins(name, word)) {
                score += 2 * nameWeight;
            } else if (anyAlternate(Begins)) {
                score += alternateNameWeight;
            } else if (Contains(name, word)) {
                score += nameWeight;
            } else if (anyAlternate(Contains)) {
                score += alternateNameWeight;
            }
            if (Contains(shortDescription, word) || Contains(description, word)) {
                score += descriptionWeight;
            }
        }
        if (score > 0) {
            search->Results.push_back(std::make_shared<SymbologyResult>(symbology, score));
        }
    }
    return search;
}

std::shared_ptr<SymbologySearch> SymbologySearch::SearchCollections(const QStringList& words, double nameWeight,
                                                                    double keywordWeight)
{
    ScoreMap scores;
    for (const auto& collection : Zephral::SymbologyCollection::Collections()) {
        const QString name = collection->Name();
        QStringList plurals = collection->Keywords();
        for (QString& keyword : plurals) {
            // The added s lets a plural query match: "label" becomes "labels", which contains both
            // "label" and "labels". Only the local list changes.
            keyword += QLatin1Char('s');
        }
        double score = 0;
        for (const QString& word : words) {
            if (Contains(name, word)) {
                score += nameWeight;
            }
            for (const QString& plural : plurals) {
                if (Contains(plural, word)) {
                    score += keywordWeight;
                }
            }
        }
        if (score > 0) {
            const std::int64_t count = collection->SymbologyCount();
            for (std::int64_t j = collection->SymbologyFirstIndex(); j <= collection->SymbologyLastIndex(); ++j) {
                // The bonus falls along the collection: with a count of 3 and indexes 0 to 2, the
                // symbologies gain 3, 2 and 1 on top of the shared score.
                scores.Add(collection->SymbologyAt(j)->Name(), score + double(count - j));
            }
        }
    }
    return scores.ToSearch();
}

std::shared_ptr<SymbologySearch> SymbologySearch::SearchTypes(const QStringList& words, double nameWeight)
{
    ScoreMap scores;
    for (const auto& type : Zephral::SymbologyType::Types()) {
        double score = 0;
        for (const QString& word : words) {
            for (const QString& typeName : type->Names()) {
                // Each matching name of the type counts, so two names that contain the word give
                // 20.
                if (Contains(typeName + QLatin1Char('s'), word)) {
                    score += nameWeight;
                }
            }
        }
        if (score > 0) {
            for (const auto& symbology : type->Symbologies()) {
                scores.Add(symbology->Name(), score);
            }
        }
    }
    return scores.ToSearch();
}

std::shared_ptr<SymbologySearch> SymbologySearch::Add(const std::shared_ptr<SymbologySearch>& left,
                                                      const std::shared_ptr<SymbologySearch>& right)
{
    if (!right) {
        return left;
    }
    QHash<QString, std::size_t> index;
    std::vector<std::shared_ptr<SymbologyResult>> held;
    const auto store = [&](const std::shared_ptr<SymbologyResult>& result, bool add) {
        // Results are matched by symbology name; those without a symbology share one key.
        const QString name = result->Symb() ? result->Symb()->Name() : QString();
        auto found = index.constFind(name);
        if (found == index.constEnd()) {
            index.insert(name, held.size());
            // The result is shared, not copied, so normalising the sum also changes it in the set
            // it came from. Search keeps none of those sets.
            held.push_back(result);
        } else if (add) {
            held[*found] = *held[*found] + *result;
        } else {
            // A repeated name in the left set replaces the earlier result, while one from the
            // right set is added to it.
            held[*found] = result;
        }
    };
    if (left) {
        for (const auto& result : left->Results) {
            store(result, false);
        }
    }
    for (const auto& result : right->Results) {
        store(result, true);
    }
    auto sum = std::make_shared<SymbologySearch>();
    sum->Results = std::move(held);
    return sum;
}

void SymbologySearch::Normalize()
{
    // The best raw score becomes 1: raw scores of 2000 and 500 give 1 and 0.25.
    double maximum = 0;
    for (const auto& result : Results) {
        maximum = std::max(maximum, result->Raw());
    }
    for (const auto& result : Results) {
        result->Normalize(maximum);
    }
}

void SymbologySearch::Sort()
{
    // Stable, so results that tie keep the order in which Add stored them.
    std::stable_sort(Results.begin(), Results.end(),
                     [](const std::shared_ptr<SymbologyResult>& a, const std::shared_ptr<SymbologyResult>& b) {
                         return SymbologyResult::SortDelegate(a.get(), b.get()) < 0;
                     });
}
