/*
 * Throws one kind of exception and catches it by the shared base, to check that text, number and
 * actual type survive.
 */
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(Errors, KindsShareOneBaseAndKeepTheirMessage)
{
    try {
        throw OutOfBoundsException(QStringLiteral("index 7"), 3);
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("index 7"));
        EXPECT_EQ(e.ErrorNumber(), 3);
        EXPECT_STREQ(e.KindName(), "OutOfBoundsException");
        EXPECT_STREQ(e.what(), "index 7");
        EXPECT_NE(dynamic_cast<const OutOfBoundsException*>(&e), nullptr);
        // The base matches both kinds; a cast to the sibling must not.
        EXPECT_EQ(dynamic_cast<const NilObjectException*>(&e), nullptr);
    }
}
