#include "games/drive_obstacles.h"

#include "platform/random.h"

#include <cmath>

namespace tonmarra {

namespace {
// Nearest integer, halves to even, as the window's sizes are rounded.
int roundEven(double v) {
    return int(std::nearbyint(v));
}
} // namespace

ObstacleField obstacleField(double w, double h) {
    return {65, 48, roundEven(0.55 * h), roundEven(w - 48), roundEven(h / 14), roundEven(w / 20)};
}

std::array<int, kObstacleCount> dealObstaclePictures(Random& random) {
    std::array<bool, kObstacleCount> taken{};
    std::array<int, kObstacleCount> dealt{};
    for (int i = 0; i < kObstacleCount; ++i) {
        const int k = int(random.rnd() * kObstacleCount);
        int pick = -1;
        if (!taken[std::size_t(k)]) {
            pick = k;
        } else {
            for (int j = k + 1; j < kObstacleCount && pick < 0; ++j)
                if (!taken[std::size_t(j)]) pick = j;
            for (int j = 0; j <= k && pick < 0; ++j)
                if (!taken[std::size_t(j)]) pick = j;
        }
        taken[std::size_t(pick)] = true;
        dealt[std::size_t(i)] = pick;
    }
    return dealt;
}

void scrambleObstacles(std::array<Obstacle, kObstacleCount>& obstacles, const ObstacleField& f,
                       Random& random) {
    for (Obstacle& o : obstacles) {
        o.top = int(random.rnd() * (f.topMax - f.topMin) + f.topMin);
        o.left = int(random.rnd() * (f.leftMax - f.leftMin) + f.leftMin);
        o.dir = int(random.rnd() * 8);
    }
}

void moveObstacle(Obstacle& o, const ObstacleField& f) {
    const bool up = o.dir == 0 || o.dir == 4 || o.dir == 5;
    const bool down = o.dir == 1 || o.dir == 6 || o.dir == 7;
    const bool left = o.dir == 2 || o.dir == 4 || o.dir == 6;
    const bool right = o.dir == 3 || o.dir == 5 || o.dir == 7;
    if (up) o.top -= f.stepY;
    if (down) o.top += f.stepY;
    if (left) o.left -= f.stepX;
    if (right) o.left += f.stepX;

    // The turns of each direction, tested in this order; a later one wins.
    switch (o.dir) {
    case 0:
        if (o.top < f.topMin) o.dir = 1;
        break;
    case 1:
        if (o.top > f.topMax) o.dir = 0;
        break;
    case 2:
        if (o.left < f.leftMin) o.dir = 3;
        break;
    case 3:
        if (o.left > f.leftMax) o.dir = 2;
        break;
    case 4: {
        int d = 4;
        if (o.top < f.topMin) d = 6;
        if (o.left < f.leftMin) d = 5;
        o.dir = d;
        break;
    }
    case 5: {
        int d = 5;
        if (o.top < f.topMin) d = 7;
        if (o.left > f.leftMax) d = 4;
        o.dir = d;
        break;
    }
    case 6: {
        int d = 6;
        if (o.top > f.topMax) d = 4;
        if (o.left < f.leftMin) d = 7;
        o.dir = d;
        break;
    }
    case 7: {
        int d = 7;
        if (o.top > f.topMax) d = 5;
        if (o.left > f.leftMax) d = 6;
        o.dir = d;
        break;
    }
    default:
        break;
    }
}

} // namespace tonmarra
