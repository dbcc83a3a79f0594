#pragma once
// Code 128 encoder: value, code set (automatic or forced A/B/C) and the symbol it makes.

#include "symbologies/code128/Code128Symbols.h"

#include <QString>
#include <cstdint>
#include <vector>

class ZephralCode128 {
public:
    ZephralCode128();

    // 0 automatic, 1 A, 2 B, 3 C; other numbers are ignored.
    std::int64_t CodeSet() const { return pCodeSet; }
    void SetCodeSet(std::int64_t codeSet);

    // The value keeps what the code set in force when it is set can carry.
    QString Value() const { return pValue; }
    void SetValue(const QString& value);

    static QString ElementPattern(std::int64_t value) { return Code128Symbols::ElementPattern(value); }
    static std::int64_t SymbolCharValue(std::int64_t codeSet, std::int64_t code)
    {
        return Code128Symbols::SymbolCharValue(codeSet, code);
    }
    std::int64_t Checksum() const;
    QString ElementWidths() const;

    // Append the start value and the data values (SHIFT and code-set characters
    // included) of the current value.
    void SymbolRepresentation(std::vector<std::int64_t>& values) const;
    void SymbolRepresentationAuto(std::vector<std::int64_t>& values) const;
    void SymbolRepresentationCodeSet(std::vector<std::int64_t>& values) const;

private:
    std::int64_t pCodeSet = Code128Symbols::Automatic;
    QString pValue;
};
