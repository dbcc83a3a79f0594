/*
 * Checks that the flag is true while the scope object lives and false after it, however the block
 * is left.
 */
#include "platform/FlagScope.h"

#include <gtest/gtest.h>
#include <stdexcept>

using Platform::FlagScope;

TEST(FlagScope, SetsTheFlagForTheScopeAndClearsItAtTheEnd)
{
    bool flag = false;
    {
        const FlagScope scope(flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag);
}

TEST(FlagScope, ClearsTheFlagWhenAFailurePasses)
{
    bool flag = false;
    // The destructor clears the flag during unwinding, before the exception is caught.
    EXPECT_THROW(
        {
            const FlagScope scope(flag);
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_FALSE(flag);
}
