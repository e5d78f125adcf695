#include "games/game_session.h"

#include "platform/random.h"

#include <gtest/gtest.h>

namespace tonmarra {
namespace {

struct SpeedCase {
    int interval, userLevel;
    ScoringValues want; // reward, skip_unnamed, skip_named, help_cost, wrong_cost, step
};

TEST(GameScoring, SpeedAndUserLevelGiveTheScoringValues) {
    const SpeedCase cases[] = {
        {300, 3, {200, -160, -60, -60, -100, 60}}, // Fastest, Advanced
        {600, 0, {50, -40, -15, -15, -25, 15}},    // Slowest, Novice
        {500, 0, {90, -90, -30, -30, -60, 30}},    // Slow, Novice: c = 10
        {400, 1, {140, -130, -45, -45, -85, 45}},  // Fast, Beginner: c = 10
        {600, 3, {80, -10, -15, -15, 5, 15}},      // Slowest, Advanced: c = -30
        {700, 2, {20, 20, 0, 0, 20, 0}},           // not a speed level: 10 x level
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " ms, level " << c.userLevel);
        EXPECT_EQ(speedScoring(c.interval, c.userLevel), c.want);
    }
}

TEST(GameScoring, NoteTypeAndUserLevelGiveThePianoScoring) {
    struct Case {
        int noteType, userLevel;
        ScoringValues want;
    };
    const Case cases[] = {
        {3, 3, {180, -90, 0, -30, -45, 45}}, // Mix, Advanced
        {0, 0, {50, -40, 0, -10, -25, 15}},  // Natural, Novice
        {1, 1, {100, -80, 0, -20, -50, 30}}, // flats, Beginner: no extra
        {2, 2, {115, -65, 0, -20, -35, 30}}, // sharps, Intermediate: e = 15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.noteType << ", level " << c.userLevel);
        EXPECT_EQ(pianoScoring(c.noteType, c.userLevel), c.want);
    }
}

TEST(GameScoring, SpeedButtonCyclesAndSpeedClassesMapIntervals) {
    EXPECT_EQ(nextGameInterval(600), 500);
    EXPECT_EQ(nextGameInterval(500), 400);
    EXPECT_EQ(nextGameInterval(400), 300);
    EXPECT_EQ(nextGameInterval(300), 600);
    const std::pair<int, int> classes[] = {{50, 300},  {250, 300}, {251, 400},  {450, 400},  {501, 500},
                                           {750, 500}, {751, 600}, {1000, 600}, {2000, 2000}};
    for (auto [interval, level] : classes)
        EXPECT_EQ(speedClassInterval(interval), level) << interval;
    // The four speeds are scored as themselves.
    for (int interval : {300, 400, 500, 600})
        EXPECT_EQ(speedClassInterval(interval), interval);
    EXPECT_STREQ(speedLevelOf(500).word, "Slow");
    EXPECT_STREQ(speedLevelOf(450).word, "");
}

// score_success as the windows run it: penalty, bonus, then the reward.
GameSession scored(bool bonusActive, bool penaltyActive, int startPoints = 100) {
    GameSession g;
    g.points = std::int16_t(startPoints);
    g.scoring = speedScoring(600, 0); // reward 50, step 15
    g.bonus_active = bonusActive;
    g.penalty_active = penaltyActive;
    applyPenalty(g, g.scoring.step, false);
    applyBonus(g, g.scoring.step, false);
    addPoints(g, g.scoring.reward);
    return g;
}

TEST(GamePoints, ASuccessEarnsTheRewardPlusTheActiveBonusMinusTheActivePenalty) {
    struct Case {
        bool bonus, penalty;
        int points, bonusTotal, penaltyTotal;
    };
    for (const Case& c : {Case{false, false, 150, 0, 0}, Case{true, false, 165, 15, 0},
                          Case{false, true, 135, 0, 15}, Case{true, true, 150, 15, 15}}) {
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonus << ", penalty " << c.penalty);
        const GameSession g = scored(c.bonus, c.penalty);
        EXPECT_EQ(g.points, c.points);
        EXPECT_EQ(g.bonus_total, c.bonusTotal);
        EXPECT_EQ(g.penalty_total, c.penaltyTotal);
    }
    // From nothing, a penalised success still ends at 50 - 15.
    EXPECT_EQ(scored(false, true, 0).points, 35);
}

TEST(GamePoints, PointsNeverGoBelowZero) {
    GameSession g;
    addPoints(g, -40);
    EXPECT_EQ(g.points, 0);
    g.points = 30;
    addPoints(g, -40);
    EXPECT_EQ(g.points, 0);
}

TEST(GameClock, CountsDownOncePerWholeSecondFromTheFirstTick) {
    GameSession g;
    EXPECT_TRUE(countDown(g, 36000.2)); // a new game: last_second 0
    EXPECT_EQ(g.seconds_left, 119);
    EXPECT_FALSE(countDown(g, 36000.9));
    EXPECT_TRUE(countDown(g, 36001.0));
    EXPECT_EQ(g.seconds_left, 118);
    g.seconds_left = 0;
    countDown(g, 36005.0);
    EXPECT_EQ(g.seconds_left, 0);
}

TEST(GameFaces, AFaceShowsOnceInFortyDrawsOnAverage) {
    Random r;
    r.seed(5);
    int shown = 0;
    for (int i = 0; i < 40000; ++i)
        shown += faceDrawSucceeds(r);
    EXPECT_GT(shown, 850);
    EXPECT_LT(shown, 1150);
}

TEST(GameDigits, EachPositionIsTheLastDigitOfTheScaledValue) {
    EXPECT_EQ(digitAt(1234, 0), 4);
    EXPECT_EQ(digitAt(1234, 3), 1);
    EXPECT_EQ(digitAt(31234, 3), 1); // only the last four digits show
    EXPECT_EQ(digitAt(120, 2), 1);
    EXPECT_EQ(digitAt(7, 2), 0);
}

} // namespace
} // namespace tonmarra
