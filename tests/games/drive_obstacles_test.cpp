#include "games/drive_obstacles.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tonmarra {
namespace {

TEST(DriveObstacles, TheFieldFollowsTheWindowSize) {
    EXPECT_EQ(obstacleField(642, 479), (ObstacleField{65, 48, 263, 594, 34, 32}));
}

TEST(DriveObstacles, EachPictureIsDealtOnce) {
    Random r;
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        r.seed(seed);
        auto dealt = dealObstaclePictures(r);
        std::sort(dealt.begin(), dealt.end());
        for (int i = 0; i < kObstacleCount; ++i)
            EXPECT_EQ(dealt[std::size_t(i)], i) << "seed " << seed;
    }
}

TEST(DriveObstacles, ScrambledSignsLieInTheirField) {
    Random r;
    r.seed(4);
    std::array<Obstacle, kObstacleCount> signs{};
    const ObstacleField f = obstacleField(642, 479);
    for (int round = 0; round < 50; ++round) {
        scrambleObstacles(signs, f, r);
        for (const Obstacle& o : signs) {
            EXPECT_GE(o.top, f.topMin);
            EXPECT_LT(o.top, f.topMax);
            EXPECT_GE(o.left, f.leftMin);
            EXPECT_LT(o.left, f.leftMax);
            EXPECT_GE(o.dir, 0);
            EXPECT_LE(o.dir, 7);
        }
    }
}

TEST(DriveObstacles, SignsMoveAndTurnAtTheEdges) {
    const ObstacleField f = obstacleField(642, 479);
    struct Case {
        Obstacle before, after;
    };
    const Case cases[] = {
        {{300, 100, 0}, {300, 66, 0}},  // up, inside
        {{300, 60, 0}, {300, 26, 1}},   // up past the top: down
        {{300, 250, 1}, {300, 284, 0}}, // down past the bottom: up
        {{80, 100, 2}, {48, 100, 3}},   // left past the edge: right
        {{580, 100, 3}, {612, 100, 2}}, // right past the edge: left
        {{80, 60, 4}, {48, 26, 5}},     // up-left past both: the left edge wins, up-right
        {{300, 60, 4}, {268, 26, 6}},   // up-left past the top only: down-left
        {{580, 60, 5}, {612, 26, 4}},   // up-right past both: up-left
        {{80, 250, 6}, {48, 284, 7}},   // down-left past both: down-right
        {{580, 250, 7}, {612, 284, 6}}, // down-right past both: down-left
        {{300, 250, 7}, {332, 284, 5}}, // down-right past the bottom only: up-right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dir " << c.before.dir << " at " << c.before.left << "," << c.before.top);
        Obstacle o = c.before;
        moveObstacle(o, f);
        EXPECT_EQ(o, c.after);
    }
    // The up-left sign that turned up-right at the corner turns down-right on its next step.
    Obstacle corner{80, 60, 4};
    moveObstacle(corner, f);
    moveObstacle(corner, f);
    EXPECT_EQ(corner.dir, 7);
}

} // namespace
} // namespace tonmarra
