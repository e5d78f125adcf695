#include "notation/practise_misses.h"

#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/note_boxes.h"

#include <gtest/gtest.h>
#include <map>

using namespace tonmarra;

namespace {

class PractiseMisses : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        appState().user_level = 1;
        noteBoxes().clear();
        extraSettings().practise_misses = true;
        tonmarra::random().seed(4242);
    }
    void TearDown() override {
        extraSettings().practise_misses = false;
        noteBoxes().clear();
        resetAppState();
    }

    // Every natural of the treble range known well (quick right answers) but `missed`.
    void knowAllBut(KeyIndex missed) {
        for (int k = noteRangeLow(Clef::Treble); k <= noteRangeHigh(Clef::Treble); ++k)
            for (int i = 0; i < NoteBoxes::kBoxes; ++i)
                noteBoxes().answered(0, k, k != missed, false, 900);
    }

    std::map<int, int> draws(int n) {
        std::map<int, int> count;
        for (int i = 0; i < n; ++i) {
            bool naturalsOnly = true;
            ++count[chooseNote(Clef::Treble, naturalsOnly).key];
        }
        return count;
    }
};

} // namespace

TEST(NoteBoxes, MissesSendANoteBackAndOnlyQuickRightAnswersMoveItOn) {
    const struct {
        const char* name;
        std::vector<std::tuple<bool, bool, int>> answers; // right, skipped, ms
        int box;
    } cases[] = {
        {"never asked", {}, 0},
        {"one quick right", {{true, false, 800}}, 1},
        {"slow right stays", {{true, false, 800}, {true, false, NoteBoxes::kSlowMs + 1}}, 1},
        {"top box holds", std::vector<std::tuple<bool, bool, int>>(9, {true, false, 500}), NoteBoxes::kBoxes - 1},
        {"miss sends back", {{true, false, 500}, {true, false, 500}, {false, false, 500}}, 0},
        {"skip is a miss", {{true, false, 500}, {true, true, 500}}, 0},
    };
    for (const auto& c : cases) {
        NoteBoxes boxes;
        for (auto [right, skipped, ms] : c.answers)
            boxes.answered(0, 40, right, skipped, ms);
        EXPECT_EQ(boxes.box(0, 40), c.box) << c.name;
        EXPECT_EQ(boxes.box(1, 40), 0) << c.name << ": the other clef is another note";
        EXPECT_GT(boxes.weight(0, 40), 0) << c.name;
    }
}

TEST_F(PractiseMisses, AMissedNoteIsAskedMoreAndNoNoteOfTheRangeIsLeftOut) {
    const KeyIndex missed = 44; // F4
    knowAllBut(missed);
    const std::map<int, int> count = draws(3000);
    int naturals = 0;
    for (int k = noteRangeLow(Clef::Treble); k <= noteRangeHigh(Clef::Treble); ++k) {
        if (!isWhiteKey(k)) {
            EXPECT_EQ(count.count(k), 0u) << k;
            continue;
        }
        ++naturals;
        EXPECT_GT(count.count(k) ? count.at(k) : 0, 0) << "never asked: " << k;
        if (k != missed) {
            EXPECT_GT(count.at(missed), 8 * count.at(k)) << k;
        }
    }
    ASSERT_GT(naturals, 3);
}

TEST_F(PractiseMisses, TheSameSeedAsksTheSameNotes) {
    knowAllBut(46);
    const auto run = [] {
        tonmarra::random().seed(99);
        std::vector<NoteChoice> asked;
        for (int i = 0; i < 40; ++i) {
            bool naturalsOnly = false;
            asked.push_back(chooseNote(Clef::Treble, naturalsOnly));
        }
        return asked;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(PractiseMisses, OffTheClassicDrawIsUnchanged) {
    knowAllBut(44);
    extraSettings().practise_misses = false;
    Random model;
    model.seed(5);
    tonmarra::random().seed(5);
    for (int i = 0; i < 50; ++i) {
        int expected;
        do {
            expected = model.between(noteRangeLow(Clef::Treble), noteRangeHigh(Clef::Treble));
        } while (!isWhiteKey(expected));
        bool naturalsOnly = true;
        EXPECT_EQ(chooseNote(Clef::Treble, naturalsOnly).key, expected) << i;
    }
}

// The note games draw among their own keys with the same weights: one value of the random source
// picks the key whose share of the total weight it falls in.
TEST_F(PractiseMisses, AWeightedDrawUsesOneRandomValueAndFollowsTheWeights) {
    const std::vector<KeyIndex> keys{30, 32, 34};
    for (int i = 0; i < NoteBoxes::kBoxes; ++i) {
        noteBoxes().answered(-1, 30, true, false, 500);
        noteBoxes().answered(-1, 34, true, false, 500);
    }
    // Weights 1, 16, 1 over a total of 18.
    std::map<std::size_t, int> seen;
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Random drawn, model;
        drawn.seed(seed);
        model.seed(seed);
        const double r = model.rnd() * 18;
        const std::size_t expected = r < 1 ? 0 : r < 17 ? 1 : 2;
        const std::size_t got = drawPractised(keys, -1, drawn);
        ASSERT_EQ(got, expected) << seed;
        ASSERT_EQ(drawn.rnd(), model.rnd()) << "one value of the random source per draw, seed " << seed;
        ++seen[got];
    }
    EXPECT_EQ(seen.size(), 3u);
}
