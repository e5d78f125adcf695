#pragma once
#include <cstdint>
#include <random>

namespace tonmarra {

// The program's one uniform generator, r in [0, 1). Tests install a fixed seed.
class Random {
public:
    void seed(std::uint64_t value) { engine_.seed(value); }
    double rnd() { return std::generate_canonical<double, 53>(engine_); }
    // A whole number in [lo, hi]: Int(r * (hi - lo + 1)) + lo.
    int between(int lo, int hi) { return static_cast<int>(rnd() * (hi - lo + 1)) + lo; }
    // Int(r * 10000), read as odd or even by callers.
    int coin() { return static_cast<int>(rnd() * 10000); }
    // Succeeds one time in three.
    bool oneInThree() { return coin() % 3 == 0; }

private:
    std::mt19937_64 engine_{12345};
};

Random& random();

} // namespace tonmarra
