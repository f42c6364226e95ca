// The cache a run keeps for the work that comes back to the same values.
#include <gtest/gtest.h>

#include <string>

#include "base/BoundedCache.h"

TEST(BoundedCache, KeepsTheMostRecentlyUsedWithinItsCountAndBytes) {
    base::BoundedCache<int, std::string> cache(3, 100);
    EXPECT_EQ(cache.find(1), nullptr);
    cache.keep(1, "one", 10);
    cache.keep(2, "two", 10);
    cache.keep(3, "three", 10);
    ASSERT_NE(cache.find(1), nullptr);
    EXPECT_EQ(*cache.find(1), "one");
    // 1 was used last: a fourth entry puts out 2, the least recently used.
    cache.keep(4, "four", 10);
    EXPECT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache.find(2), nullptr);
    EXPECT_NE(cache.find(1), nullptr);
    EXPECT_NE(cache.find(3), nullptr);
    // The bytes bound puts out as many as it takes, oldest first.
    cache.keep(5, "five", 85);
    EXPECT_EQ(cache.bytesHeld(), 95u);
    EXPECT_EQ(cache.find(4), nullptr);
    EXPECT_EQ(cache.find(1), nullptr);
    EXPECT_NE(cache.find(3), nullptr);
    // A value larger than the whole bound is not kept, and puts nothing out.
    cache.keep(6, "six", 101);
    EXPECT_EQ(cache.find(6), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.bytesHeld(), 95u);
}
