// How many questions a learner needs to master the notes of the range, with the classic uniform
// note choice and with "Practise the notes I miss". The learner already knows some notes; each
// other note starts often missed, and its chance of being missed falls with every right answer.
// Answers given while a note is still uncertain are slow. A note is mastered when its chance of a
// miss is below 10%; the range is mastered when every note is.
#include "notation/pitch.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/note_boxes.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace tonmarra;

namespace {

constexpr double kMastered = 0.10;
constexpr double kLearnRate = 0.75; // a right answer multiplies the chance of a miss by this
constexpr int kGiveUp = 100000;

int questionsToMaster(bool practise, std::uint64_t seed, Clef clef) {
    extraSettings().practise_misses = practise;
    noteBoxes().clear();
    tonmarra::random().seed(seed);
    std::mt19937_64 learner(seed * 7919 + 1);
    std::uniform_real_distribution<double> uniform(0, 1);

    std::map<int, double> miss;
    for (int k = noteRangeLow(clef); k <= noteRangeHigh(clef); ++k)
        if (isWhiteKey(k)) miss[k] = uniform(learner) < 0.4 ? 0.05 : 0.5 + 0.4 * uniform(learner);
    const auto mastered = [&] {
        return std::all_of(miss.begin(), miss.end(), [](const auto& m) { return m.second < kMastered; });
    };
    int questions = 0;
    while (!mastered() && questions < kGiveUp) {
        bool naturalsOnly = true;
        const int key = chooseNote(clef, naturalsOnly).key;
        ++questions;
        double& p = miss[key];
        const bool right = uniform(learner) >= p;
        const int ms = p < 0.3 ? 1200 : 4500;
        noteBoxes().answered(int(clef), key, right, false, ms);
        if (right) p *= kLearnRate;
    }
    return questions;
}

} // namespace

int main() {
    resetAppState();
    constexpr int kRuns = 200;
    std::printf("learner: 40%% of notes known, the rest missed 50-90%% of the time, each right answer x%.2f;\n"
                "mastered when every natural of the range is missed less than %.0f%% of the time; %d runs each\n",
                kLearnRate, kMastered * 100, kRuns);
    bool clearlyFewer = true;
    for (int level = 0; level <= 3; ++level) {
        appState().user_level = std::int16_t(level);
        appState().note_type = 0;
        for (Clef clef : {Clef::Treble, Clef::Bass}) {
            std::vector<int> uniform, practised;
            for (int run = 0; run < kRuns; ++run) {
                uniform.push_back(questionsToMaster(false, 1000 + run, clef));
                practised.push_back(questionsToMaster(true, 1000 + run, clef));
            }
            std::sort(uniform.begin(), uniform.end());
            std::sort(practised.begin(), practised.end());
            const auto mean = [](const std::vector<int>& v) {
                double s = 0;
                for (int x : v) s += x;
                return s / double(v.size());
            };
            int notes = 0;
            for (int k = noteRangeLow(clef); k <= noteRangeHigh(clef); ++k) notes += isWhiteKey(k);
            std::printf("level %d %-6s (%2d notes): uniform median %5d mean %7.1f | practise misses median %5d "
                        "mean %7.1f | %.0f%% fewer\n",
                        level, clef == Clef::Bass ? "bass" : "treble", notes, uniform[kRuns / 2], mean(uniform),
                        practised[kRuns / 2], mean(practised), 100 * (1 - mean(practised) / mean(uniform)));
            if (mean(practised) > 0.85 * mean(uniform)) clearlyFewer = false;
        }
    }
    extraSettings().practise_misses = false;
    return clearlyFewer ? 0 : 2;
}
