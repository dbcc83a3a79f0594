#include "symbologies/twod/ZephralDataMatrixSize.h"

ZephralDataMatrixSize::ZephralDataMatrixSize(std::int64_t zintVersion, std::int64_t rows, std::int64_t columns,
                                             bool dmre)
    : mColumns(columns), mDMRE(dmre), mRows(rows), mZintVersion(zintVersion)
{
}

const std::vector<ZephralDataMatrixSize::Ptr>& ZephralDataMatrixSize::Records()
{
    static const std::vector<Ptr> records = [] {
        struct Row {
            std::int64_t rows, columns;
            bool dmre;
        };
        static const Row table[] = {
            {10, 10, false},   {12, 12, false},   {14, 14, false},   {16, 16, false},   {18, 18, false},
            {20, 20, false},   {22, 22, false},   {24, 24, false},   {26, 26, false},   {32, 32, false},
            {36, 36, false},   {40, 40, false},   {44, 44, false},   {48, 48, false},   {52, 52, false},
            {64, 64, false},   {72, 72, false},   {80, 80, false},   {88, 88, false},   {96, 96, false},
            {104, 104, false}, {120, 120, false}, {132, 132, false}, {144, 144, false}, {8, 18, false},
            {8, 32, false},    {12, 26, false},   {12, 36, false},   {16, 36, false},   {16, 48, false},
            {8, 48, true},     {8, 64, true},     {8, 80, true},     {8, 96, true},     {8, 120, true},
            {8, 144, true},    {12, 64, true},    {12, 88, true},    {16, 64, true},    {20, 36, true},
            {20, 44, true},    {20, 64, true},    {22, 48, true},    {24, 48, true},    {24, 64, true},
            {26, 40, true},    {26, 48, true},    {26, 64, true},
        };
        std::vector<Ptr> list;
        std::int64_t zint = 1;
        for (const Row& row : table)
            list.push_back(Ptr(new ZephralDataMatrixSize(zint++, row.rows, row.columns, row.dmre)));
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

bool ZephralDataMatrixSize::ValidZintVersion(std::int64_t zintVersion)
{
    for (const Ptr& size : Records())
        if (size->ZintVersion() == zintVersion) return true;
    return false;
}

std::int64_t ZephralDataMatrixSize::Operator_Compare(const ZephralDataMatrixSize* other) const
{
    if (!other) return 1;
    if (mZintVersion != other->mZintVersion) return mZintVersion - other->mZintVersion;
    if (mRows != other->mRows) return mRows - other->mRows;
    if (mColumns != other->mColumns) return mColumns - other->mColumns;
    if (mDMRE != other->mDMRE) return mDMRE ? 1 : -1;
    return 0;
}
