#pragma once
// The rules every game shares: points with their bonus and penalty totals, the count-down clock,
// the speed levels and the scoring values that follow from speed, user level and note type, and
// the chance draws of the bonus and penalty faces.
#include <QString>
#include <array>
#include <cstdint>

namespace tonmarra {

class Random;

// Negative amounts are costs.
struct ScoringValues {
    std::int16_t reward = 0;
    std::int16_t skip_unnamed = 0;
    std::int16_t skip_named = 0;
    std::int16_t help_cost = 0;
    std::int16_t wrong_cost = 0;
    std::int16_t step = 0;
    bool operator==(const ScoringValues&) const = default;
};

struct GameSession {
    std::int16_t points = 0;
    std::int16_t bonus_total = 0;
    std::int16_t penalty_total = 0;
    bool bonus_active = false;
    bool penalty_active = false;
    bool bonus_pending = false;
    bool penalty_pending = false;
    std::int16_t seconds_left = 120;
    int last_second = 0; // 0: a new game whose counters are not yet reset
    ScoringValues scoring;
};

// Shared by the Note game and the Drive game, which are never open together.
GameSession& fallingNoteSession();
// The Piano Key game's own.
GameSession& pianoSession();

inline constexpr std::int16_t kGameSeconds = 120;

// ---- speed levels of the falling-note games ----

struct SpeedLevel {
    int intervalMs;
    const char* word;
    int factor; // a
    int index;  // b
};
inline constexpr std::array<SpeedLevel, 4> kSpeedLevels{{
    {600, "Slowest", 1, 0},
    {500, "Slow", 2, 1},
    {400, "Fast", 3, 2},
    {300, "Fastest", 4, 3},
}};
// The level of an interval; any other interval gives a = b = 0 and no word.
SpeedLevel speedLevelOf(int intervalMs);
// The next speed of the Speed button: 600, 500, 400, 300, then 600 again.
int nextGameInterval(int intervalMs);
// An interval that is not one of the four speeds is scored as a neighbouring one: 50-250 ms as
// 300, 251-500 as 400, 501-750 as 500, 751-1000 as 600; anything else is left as it is. The four
// speeds themselves are scored as they are, so a speed scores the same however it was reached.
int speedClassInterval(int intervalMs);

// Falling-note games: from the timer interval and the user level (0..3).
ScoringValues speedScoring(int intervalMs, int userLevel);
// The Piano Key game: from the note type (0 Natural .. 3 Mix) and the user level.
ScoringValues pianoScoring(int noteType, int userLevel);

// ---- points ----

// The points arithmetic of the scoring operations, without the displays: the new values, and
// whether a total changed (its digits are then shown).
void addPoints(GameSession& game, int amount);
// Returns true when the bonus total was updated.
bool applyBonus(GameSession& game, int step, bool reset);
bool applyPenalty(GameSession& game, int step, bool reset);

// ---- the count-down clock ----

// One tick: when a whole second has passed since the last one, the clock goes down by one.
// Returns true when it did.
bool countDown(GameSession& game, double secondsSinceMidnight);

// ---- the bonus and penalty faces ----

// A new note: both faces pending, neither active.
void startFacesForNote(GameSession& game);
// One chance in `oneIn` per tick: Int(r * 10000) + 1 divisible by it (40 in the falling-note
// games, 20 while the Piano Key game's keys play).
bool faceDrawSucceeds(Random& random, int oneIn = 40);

// The digit at position k (0 = units) of a display: the last decimal digit of Int(value / 10^k).
int digitAt(int value, int position);

} // namespace tonmarra
