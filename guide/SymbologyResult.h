#pragma once
// One symbology scored by a keyword search: its raw score and the score
// normalised against the best of its result set. Two results of one
// symbology add up to a new one; results sort best first, then by name.

#include "platform/Errors.h"

#include <memory>

namespace Zephral {
class Symbology;
}

// Adding results of two different symbologies.
class UnsupportedOperationException : public Platform::RuntimeException {
public:
    using RuntimeException::RuntimeException;
    const char* KindName() const override { return "UnsupportedOperationException"; }
};

class SymbologyResult {
public:
    SymbologyResult(std::shared_ptr<Zephral::Symbology> symbology, double raw);

    double Normalized() const { return mNormalized; }
    double Raw() const { return mRaw; }
    std::shared_ptr<Zephral::Symbology> Symb() const { return mSymbology; }

    // Normalized becomes Raw / maximum, or 0 when the maximum is not above 0.
    void Normalize(double maximum);
    // A new result of the same symbology with the sum of the raw scores,
    // normalised against the larger of the two maximums; another symbology
    // is UnsupportedOperationException.
    std::shared_ptr<SymbologyResult> operator+(const SymbologyResult& other) const;
    // Ascending: normalised score, raw score, then name ignoring letter case;
    // any result ranks above none. A tie on scores needs both symbologies.
    int Compare(const SymbologyResult* other) const;
    // Best first (negative when a goes before b): scores descending, names
    // ascending; none goes first, and a result without a symbology ties.
    static int SortDelegate(const SymbologyResult* a, const SymbologyResult* b);

private:
    double mNormalized = 0;
    double mRaw = 0;
    std::shared_ptr<Zephral::Symbology> mSymbology;
    double mNormalizationMaximum = 0;
};
