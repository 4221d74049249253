#include "store/LargePages.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <vector>

// A container grows from small blocks into large-page ones and keeps every value on the way.
TEST(LargePages, AContainerGrowsIntoLargePagesWithItsValues) {
    std::vector<std::uint64_t, store::LargePageAllocator<std::uint64_t>> values;
    const std::size_t count = 3 * store::largePageSize / sizeof(std::uint64_t) + 5;
    for (std::uint64_t i = 0; i < count; ++i)
        values.push_back(i * 7);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % store::largePageSize, 0u);
    std::vector<std::uint64_t> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    for (std::uint64_t& e : expected)
        e *= 7;
    EXPECT_TRUE(std::equal(values.begin(), values.end(), expected.begin(), expected.end()));
}
