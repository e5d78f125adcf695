#include "games/game_session.h"

#include "platform/random.h"

#include <cmath>
#include <cstdlib>

namespace tonmarra {

GameSession& fallingNoteSession() {
    static GameSession session;
    return session;
}

GameSession& pianoSession() {
    static GameSession session;
    return session;
}

SpeedLevel speedLevelOf(int intervalMs) {
    for (const SpeedLevel& level : kSpeedLevels)
        if (level.intervalMs == intervalMs) return level;
    return {intervalMs, "", 0, 0};
}

int nextGameInterval(int intervalMs) {
    return intervalMs == 300 ? 600 : intervalMs - 100;
}

int speedClassInterval(int intervalMs) {
    // A speed of its own is scored as itself; only other intervals are classed.
    if (speedLevelOf(intervalMs).factor != 0) return intervalMs;
    if (intervalMs >= 50 && intervalMs <= 250) return 300;
    if (intervalMs >= 251 && intervalMs <= 500) return 400;
    if (intervalMs >= 501 && intervalMs <= 750) return 500;
    if (intervalMs >= 751 && intervalMs <= 1000) return 600;
    return intervalMs;
}

ScoringValues speedScoring(int intervalMs, int userLevel) {
    const SpeedLevel level = speedLevelOf(intervalMs);
    const int a = level.factor;
    const int c = (level.index - userLevel) * 10;
    ScoringValues v;
    v.reward = std::int16_t(50 * a - c);
    v.skip_unnamed = std::int16_t(-40 * a - c);
    v.skip_named = std::int16_t(-15 * a);
    v.help_cost = std::int16_t(-15 * a);
    v.wrong_cost = std::int16_t(-25 * a - c);
    v.step = std::int16_t(15 * a);
    return v;
}

ScoringValues pianoScoring(int noteType, int userLevel) {
    const int a = noteType == 0 ? 1 : noteType == 3 ? 3 : 2;
    const int e = userLevel <= 1 ? 0 : 15 * a - 15;
    ScoringValues v;
    v.reward = std::int16_t(50 * a + e);
    v.skip_unnamed = std::int16_t(e - 40 * a);
    v.help_cost = std::int16_t(-10 * a);
    v.wrong_cost = std::int16_t(e - 25 * a);
    v.step = std::int16_t(15 * a);
    return v;
}

void addPoints(GameSession& game, int amount) {
    const int points = game.points + amount;
    game.points = std::int16_t(points < 0 ? 0 : points);
}

bool applyBonus(GameSession& game, int step, bool reset) {
    game.points = std::int16_t(game.points + step);
    if (!game.bonus_active && !reset) return false;
    game.points = std::int16_t(game.points + step);
    const int total = game.bonus_total + step;
    game.bonus_total = std::int16_t(total < 0 ? 0 : total);
    return true;
}

bool applyPenalty(GameSession& game, int step, bool reset) {
    game.points = std::int16_t(game.points - step);
    if (!game.penalty_active && !reset) return false;
    game.points = std::int16_t(game.points - step);
    const int total = game.penalty_total + step;
    game.penalty_total = std::int16_t(total < 0 ? 0 : total);
    return true;
}

bool countDown(GameSession& game, double secondsSinceMidnight) {
    const int s = int(secondsSinceMidnight);
    if (std::abs(s - game.last_second) < 1) return false;
    game.last_second = s;
    if (game.seconds_left > 0) --game.seconds_left;
    return true;
}

void startFacesForNote(GameSession& game) {
    game.bonus_pending = true;
    game.penalty_pending = true;
    game.bonus_active = false;
    game.penalty_active = false;
}

bool faceDrawSucceeds(Random& random, int oneIn) {
    const int r = random.coin() + 1;
    return r % oneIn == 0;
}

int digitAt(int value, int position) {
    const int scaled = int(value / std::pow(10, position));
    return std::abs(scaled % 10);
}

} // namespace tonmarra
