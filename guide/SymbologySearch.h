#pragma once
// The guide's keyword search. The query is cut into words at spaces; every
// catalogue symbology is scored against the words by its name, alternate
// names and descriptions, through the collections that list it (name and
// keywords, plus a bonus for its place in the collection) and through the
// types that list it. The three sets are added per symbology, normalised to
// the best score and sorted best first. Words are matched as plain text,
// ignoring letter case; nothing is kept between searches.

#include "guide/SymbologyResult.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class SymbologySearch {
public:
    // Longer queries are cut to this many characters before they are split.
    static constexpr int kMaximumQueryLength = 256;

    // The weights of the scoring.
    static constexpr double kNameWeight = 1000; // twice this when the name begins with the word
    static constexpr double kAlternateNameWeight = 500;
    static constexpr double kDescriptionWeight = 1;
    static constexpr double kCollectionNameWeight = 200;
    static constexpr double kKeywordWeight = 100;
    static constexpr double kTypeNameWeight = 10;

    std::vector<std::shared_ptr<SymbologyResult>> Results;

    // The query's results, normalised and sorted best first; an empty set for
    // a query without words.
    static std::shared_ptr<SymbologySearch> Search(const QString& query);

    // A new set with one result per symbology of either set, the results of a
    // symbology in both added (this one's as the left operand). Neither set
    // changes; with no other set, this very set.
    static std::shared_ptr<SymbologySearch> Add(const std::shared_ptr<SymbologySearch>& left,
                                                const std::shared_ptr<SymbologySearch>& right);

    // The words of a query: split at spaces, trimmed, empty ones dropped.
    static QStringList QueryToKeywords(const QString& query);

private:
    static std::shared_ptr<SymbologySearch> SearchSymbologies(const QStringList& words, double nameWeight,
                                                              double alternateNameWeight, double descriptionWeight);
    static std::shared_ptr<SymbologySearch> SearchCollections(const QStringList& words, double nameWeight,
                                                              double keywordWeight);
    static std::shared_ptr<SymbologySearch> SearchTypes(const QStringList& words, double nameWeight);
    void Normalize();
    void Sort();
};
