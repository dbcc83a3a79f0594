#pragma once
// One Data Matrix symbol size, and the table of all 48 that zint numbers 1 to 48.

#include <cstdint>
#include <memory>
#include <vector>

class ZephralDataMatrixSize {
public:
    using Ptr = std::shared_ptr<const ZephralDataMatrixSize>;

    // Every size in zint's order; the same objects on every call.
    static std::vector<Ptr> AllSizes();
    // The square sizes (zint 1 to 24).
    static std::vector<Ptr> SquareSizes();
    // The rectangular extension sizes (zint 31 to 48).
    static std::vector<Ptr> DMRESizes();
    // Whether a size has that zint number.
    static bool ValidZintVersion(std::int64_t zintVersion);
    // The size of that zint number; none for another number.
    static Ptr WithZintVersion(std::int64_t zintVersion);

    std::int64_t Columns() const { return mColumns; }
    bool DMRE() const { return mDMRE; }
    std::int64_t Rows() const { return mRows; }
    bool Square() const { return mRows == mColumns; }
    std::int64_t ZintVersion() const { return mZintVersion; }
    // The data codewords the size holds, error correction aside.
    std::int64_t DataCodewords() const { return mCodewords; }

    // Negative, zero or positive as this size sorts before, with or after the
    // other: by zint number, rows, columns, then DMRE last; 1 against none.
    std::int64_t Operator_Compare(const ZephralDataMatrixSize* other) const;

private:
    ZephralDataMatrixSize(std::int64_t zintVersion, std::int64_t rows, std::int64_t columns, bool dmre,
                          std::int64_t codewords);
    static const std::vector<Ptr>& Records();

    std::int64_t mColumns;
    bool mDMRE;
    std::int64_t mRows;
    std::int64_t mZintVersion;
    std::int64_t mCodewords;
};
