#include "platform/spsc_queue.h"

#include <gtest/gtest.h>
#include <thread>

using namespace tonmarra;

TEST(SpscQueue, RefusesWhenFullAndKeepsOrder) {
    SpscQueue<int, 4> q;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(q.push(i));
    EXPECT_FALSE(q.push(99));
    int v = -1;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.pop(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(q.pop(v));
    EXPECT_TRUE(q.empty());
}

// Two threads hammering the queue: every item arrives once, in order.
TEST(SpscQueue, ProducerAndConsumerThreadsLoseNothing) {
    SpscQueue<std::uint64_t, 8> q;
    constexpr std::uint64_t count = 200000;
    std::thread producer([&] {
        for (std::uint64_t i = 1; i <= count;)
            if (q.push(i))
                ++i;
            else
                std::this_thread::yield();
    });
    std::uint64_t expected = 1, v = 0;
    while (expected <= count) {
        if (q.pop(v)) {
            ASSERT_EQ(v, expected);
            ++expected;
        } else {
            std::this_thread::yield();
        }
    }
    producer.join();
}
