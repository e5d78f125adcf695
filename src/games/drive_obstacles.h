#pragma once
// The road signs of the Drive game: how the fifteen pictures are dealt, where the signs are
// scattered, and how each one wanders and turns at the edges of its field.
#include <array>

namespace tonmarra {

class Random;

inline constexpr int kObstacleCount = 15;

// The field the signs wander in, from the window's logical size.
struct ObstacleField {
    int leftMin, topMin, topMax, leftMax, stepY, stepX;
    bool operator==(const ObstacleField&) const = default;
};
ObstacleField obstacleField(double windowWidth, double windowHeight);

struct Obstacle {
    int left = 0, top = 0;
    int dir = 0; // 0 up, 1 down, 2 left, 3 right, 4 up-left, 5 up-right, 6 down-left, 7 down-right
    bool operator==(const Obstacle&) const = default;
};

// Picture numbers for obstacles 0..14, each used once.
std::array<int, kObstacleCount> dealObstaclePictures(Random& random);
// New places and directions for all fifteen.
void scrambleObstacles(std::array<Obstacle, kObstacleCount>& obstacles, const ObstacleField& field,
                       Random& random);
// One step of a sign; past an edge it turns (it may stand outside by up to one step).
void moveObstacle(Obstacle& obstacle, const ObstacleField& field);

} // namespace tonmarra
