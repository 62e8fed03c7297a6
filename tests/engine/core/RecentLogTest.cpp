// The bounded record of recent entries: what it keeps, in what order, and what it counts.
#include "engine/core/RecentLog.h"

#include <gtest/gtest.h>

namespace tether {
namespace {

TEST(RecentLogTest, KeepsTheLatestInOrderAndCountsEveryEntry) {
    struct Case {
        std::size_t keep;
        int added;
        std::size_t kept;  // entries held after the adds
        int oldest;        // the first of them
    } cases[] = {
        {4, 0, 0, -1}, {4, 3, 3, 0}, {4, 8, 8, 0}, {4, 9, 5, 4},
        {4, 1000, 8, 992}, {1, 5, 2, 3}, {0, 5, 2, 3},  // nothing kept is taken as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", added " << c.added);
        RecentLog<int> log(c.keep);
        for (int i = 0; i < c.added; ++i) log.push_back(i);
        EXPECT_EQ(log.total(), static_cast<std::size_t>(c.added));
        ASSERT_EQ(log.entries().size(), c.kept);
        if (c.kept == 0) continue;
        EXPECT_GE(log.entries().size(), std::min<std::size_t>(log.keep(), c.added));
        for (std::size_t i = 0; i < c.kept; ++i)
            EXPECT_EQ(log.entries()[i], c.oldest + static_cast<int>(i)) << "entry " << i;
        EXPECT_EQ(log.entries().back(), c.added - 1);
    }
}

TEST(RecentLogTest, ClearForgetsEntriesAndTheCount) {
    RecentLog<int> log(2);
    for (int i = 0; i < 5; ++i) log.push_back(i);
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.total(), 0u);
    log.push_back(7);
    EXPECT_EQ(log.entries(), std::vector<int>{7});
}

}  // namespace
}  // namespace tether
