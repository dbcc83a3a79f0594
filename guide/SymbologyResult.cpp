/*
 * Scores, adds and orders search results. A result starts with only a raw score; its normalised
 * score stays 0 until Normalize divides by a maximum, so sets are added first and normalised
 * afterwards. Compare ranks a better score higher, while SortDelegate puts it earlier.
 */
#include "guide/SymbologyResult.h"

#include "catalogue/Symbology.h"

#include <algorithm>

SymbologyResult::SymbologyResult(std::shared_ptr<Zephral::Symbology> symbology, double raw)
    : mRaw(raw), mSymbology(std::move(symbology))
{
}

void SymbologyResult::Normalize(double maximum)
{
    mNormalizationMaximum = maximum;
    mNormalized = maximum > 0 ? mRaw / maximum : 0;
}

namespace {

bool SameSymbology(const Zephral::Symbology* a, const Zephral::Symbology* b)
{
    // Two results without a symbology count as the same; one with and one without do not.
    if (!a || !b) {
        return a == b;
    }
    return a->Compare(b) == 0;
}

int CompareNames(const Zephral::Symbology& a, const Zephral::Symbology& b)
{
    const int order = a.Name().compare(b.Name(), Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

std::shared_ptr<SymbologyResult> SymbologyResult::operator+(const SymbologyResult& other) const
{
    if (!SameSymbology(mSymbology.get(), other.mSymbology.get())) {
        throw UnsupportedOperationException(QStringLiteral("Symbologies do not match."), 0);
    }
    // Raw 3 of maximum 10 plus raw 4 of maximum 20 gives raw 7 and 7 / 20 = 0.35; the sum of two
    // results never normalised stays at 0.
    auto sum = std::make_shared<SymbologyResult>(mSymbology, mRaw + other.mRaw);
    sum->Normalize(std::max(mNormalizationMaximum, other.mNormalizationMaximum));
    return sum;
}

int SymbologyResult::Compare(const SymbologyResult* other) const
{
    if (!other) {
        return 1;
    }
    if (mNormalized != other->mNormalized) {
        return mNormalized > other->mNormalized ? 1 : -1;
    }
    if (mRaw != other->mRaw) {
        return mRaw > other->mRaw ? 1 : -1;
    }
    if (!mSymbology || !other->mSymbology) {
        throw Platform::NilObjectException(QStringLiteral("A search result has no symbology."));
    }
    return CompareNames(*mSymbology, *other->mSymbology);
}

int SymbologyResult::SortDelegate(const SymbologyResult* a, const SymbologyResult* b)
{
    // With only b missing this is 1 - 0 = 1, so b goes first; with both missing it is 0.
    if (!a || !b) {
        return (a ? 1 : 0) - (b ? 1 : 0);
    }
    if (a->mNormalized != b->mNormalized) {
        return a->mNormalized > b->mNormalized ? -1 : 1;
    }
    if (a->mRaw != b->mRaw) {
        return a->mRaw > b->mRaw ? -1 : 1;
    }
    if (!a->mSymbology || !b->mSymbology) {
        return 0;
    }
    return CompareNames(*a->mSymbology, *b->mSymbology);
}
