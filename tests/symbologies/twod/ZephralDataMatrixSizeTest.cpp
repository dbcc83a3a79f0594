/*
 * Checks the table of 48 Data Matrix sizes, numbered from 1 as zint numbers them: 24 squares, 6
 * plain rectangles and 18 DMRE sizes. The checks build on one another, since number n is expected
 * at index n - 1 and the later lookups use that.
 */
#include "symbologies/twod/ZephralDataMatrixSize.h"

#include <gtest/gtest.h>

TEST(ZephralDataMatrixSize, ValidityIsAskedOfTheTableFirst)
{
    // Called before any other operation of the table.
    EXPECT_TRUE(ZephralDataMatrixSize::ValidZintVersion(1));
    // 0 and 49 are the nearest numbers outside the valid range of 1 to 48.
    for (const std::int64_t number : {0, -1, 49, 100}) EXPECT_FALSE(ZephralDataMatrixSize::ValidZintVersion(number));
    EXPECT_TRUE(ZephralDataMatrixSize::ValidZintVersion(48));
}

TEST(ZephralDataMatrixSize, TableHoldsZintsSizesInOrder)
{
    struct Row {
        std::int64_t zint, rows, columns;
        bool square, dmre;
    };
    // Holds the first and last size of each group, where a shifted or missing row would show: 1
    // and 24, 25 and 30, 31 and 48.
    const Row expected[] = {
        {1, 10, 10, true, false},  {10, 32, 32, true, false},  {24, 144, 144, true, false},
        {25, 8, 18, false, false}, {30, 16, 48, false, false}, {31, 8, 48, false, true},
        {36, 8, 144, false, true}, {40, 20, 36, false, true},  {48, 26, 64, false, true},
    };
    const auto all = ZephralDataMatrixSize::AllSizes();
    ASSERT_EQ(all.size(), 48u);
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->ZintVersion(), static_cast<std::int64_t>(i + 1));
    for (const Row& row : expected) {
        const auto& size = all[static_cast<std::size_t>(row.zint - 1)];
        EXPECT_EQ(size->Rows(), row.rows) << row.zint;
        EXPECT_EQ(size->Columns(), row.columns) << row.zint;
        EXPECT_EQ(size->Square(), row.square) << row.zint;
        EXPECT_EQ(size->DMRE(), row.dmre) << row.zint;
    }

    const auto square = ZephralDataMatrixSize::SquareSizes();
    const auto dmre = ZephralDataMatrixSize::DMRESizes();
    ASSERT_EQ(square.size(), 24u);
    ASSERT_EQ(dmre.size(), 18u);
    EXPECT_EQ(square.front()->ZintVersion(), 1);
    EXPECT_EQ(square.back()->ZintVersion(), 24);
    EXPECT_EQ(dmre.front()->ZintVersion(), 31);
    EXPECT_EQ(dmre.back()->ZintVersion(), 48);

    // Every list holds the same size objects.
    const auto again = ZephralDataMatrixSize::AllSizes();
    // Pointers are compared, not values, so an equal copy would fail here.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].get(), again[i].get());
    EXPECT_EQ(square[3].get(), all[3].get());
    // The DMRE sizes start at number 31, which is index 30 of the full list.
    EXPECT_EQ(dmre[0].get(), all[30].get());
}

TEST(ZephralDataMatrixSize, SizesCompareByTheirZintNumber)
{
    const auto all = ZephralDataMatrixSize::AllSizes();
    // The result is the difference of the numbers, not just its sign: index 2 is number 3, index 9
    // is number 10, and 3 - 10 = -7.
    EXPECT_EQ(all[2]->Operator_Compare(all[9].get()), -7);
    EXPECT_EQ(all[9]->Operator_Compare(all[2].get()), 7);
    EXPECT_EQ(all[5]->Operator_Compare(all[5].get()), 0);
    // A null size sorts before a real one.
    EXPECT_EQ(all[0]->Operator_Compare(nullptr), 1);
}
