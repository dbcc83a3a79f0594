/*
 * Keeps one table of Data Matrix sizes, built on the first request and shared from then on, and
 * answers lookups by zint number or by shape from it. A size's number is not written in the table
 * but follows from its place there, so numbering and lookup both rest on the order of the rows.
 * The list methods return new vectors of pointers to the same constant objects, so a caller can
 * change its list without touching the table.
 */
#include "symbologies/twod/ZephralDataMatrixSize.h"

ZephralDataMatrixSize::ZephralDataMatrixSize(std::int64_t zintVersion, std::int64_t rows, std::int64_t columns,
                                             bool dmre, std::int64_t codewords)
    : mColumns(columns), mDMRE(dmre), mRows(rows), mZintVersion(zintVersion), mCodewords(codewords)
{
}

const std::vector<ZephralDataMatrixSize::Ptr>& ZephralDataMatrixSize::Records()
{
    static const std::vector<Ptr> records = [] {
        // Rows, columns, whether a rectangular extension size, data codewords.
        struct Row {
            std::int64_t rows, columns;
            bool dmre;
            std::int64_t codewords;
        };
        // A row's position is its number: 16 x 16 stands fourth, so it becomes zint 4 with 12
        // codewords. Inserting or moving a row renumbers the rows after it.
        static const Row table[] = {
            {10, 10, false, 3},     {12, 12, false, 5},      {14, 14, false, 8},      {16, 16, false, 12},
            {18, 18, false, 18},    {20, 20, false, 22},     {22, 22, false, 30},     {24, 24, false, 36},
            {26, 26, false, 44},    {32, 32, false, 62},     {36, 36, false, 86},     {40, 40, false, 114},
            {44, 44, false, 144},   {48, 48, false, 174},    {52, 52, false, 204},    {64, 64, false, 280},
            {72, 72, false, 368},   {80, 80, false, 456},    {88, 88, false, 576},    {96, 96, false, 696},
            {104, 104, false, 816}, {120, 120, false, 1050}, {132, 132, false, 1304}, {144, 144, false, 1558},
            {8, 18, false, 5},      {8, 32, false, 10},      {12, 26, false, 16},     {12, 36, false, 22},
            {16, 36, false, 32},    {16, 48, false, 49},     {8, 48, true, 18},       {8, 64, true, 24},
            {8, 80, true, 32},      {8, 96, true, 38},       {8, 120, true, 49},      {8, 144, true, 63},
            {12, 64, true, 43},     {12, 88, true, 64},      {16, 64, true, 62},      {20, 36, true, 44},
            {20, 44, true, 56},     {20, 64, true, 84},      {22, 48, true, 72},      {24, 48, true, 80},
            {24, 64, true, 108},    {26, 40, true, 70},      {26, 48, true, 90},      {26, 64, true, 118},
        };
        std::vector<Ptr> list;
        std::int64_t zint = 1;
        // The private constructor rules out std::make_shared; the lambda may call it because it
        // sits inside a member function.
        for (const Row& row : table)
            list.push_back(Ptr(new ZephralDataMatrixSize(zint++, row.rows, row.columns, row.dmre, row.codewords)));
        return list;
    }();
    return records;
}

std::vector<ZephralDataMatrixSize::Ptr> ZephralDataMatrixSize::AllSizes()
{
    return Records();
}

std::vector<ZephralDataMatrixSize::Ptr> ZephralDataMatrixSize::SquareSizes()
{
    std::vector<Ptr> list;
    for (const Ptr& size : Records())
        if (size->Square()) list.push_back(size);
    return list;
}

std::vector<ZephralDataMatrixSize::Ptr> ZephralDataMatrixSize::DMRESizes()
{
    std::vector<Ptr> list;
    for (const Ptr& size : Records())
        if (size->DMRE()) list.push_back(size);
    return list;
}

// The records are in zint's order, numbered from 1.
ZephralDataMatrixSize::Ptr ZephralDataMatrixSize::WithZintVersion(std::int64_t zintVersion)
{
    const std::vector<Ptr>& records = Records();
    // Checked before the subtraction and the cast, since 0 would turn into a huge index. Number 48
    // reads index 47; 49 gives a null pointer.
    if (zintVersion < 1 || zintVersion > static_cast<std::int64_t>(records.size())) return nullptr;
    return records[static_cast<std::size_t>(zintVersion - 1)];
}

bool ZephralDataMatrixSize::ValidZintVersion(std::int64_t zintVersion)
{
    return zintVersion >= 1 && zintVersion <= static_cast<std::int64_t>(Records().size());
}

std::int64_t ZephralDataMatrixSize::Operator_Compare(const ZephralDataMatrixSize* other) const
{
    if (!other) return 1;
    // No two table rows share a number, so 16 x 16 (4) against 10 x 10 (1) gives 3 here, and the
    // later steps are reached only with equal numbers.
    if (mZintVersion != other->mZintVersion) return mZintVersion - other->mZintVersion;
    if (mRows != other->mRows) return mRows - other->mRows;
    if (mColumns != other->mColumns) return mColumns - other->mColumns;
    if (mDMRE != other->mDMRE) return mDMRE ? 1 : -1;
    return 0;
}
