#include "platform/pitch_detector.h"
#include "support/rendered_notes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace tonmarra;
using tonmarra::test::kTestRate;
using tonmarra::test::renderNotes;
using tonmarra::test::TestNote;

namespace {

constexpr double kSpacingS = 1.0;

// Piano keys from C2 to C7 at three loudnesses, and other instruments in their ranges; one
// note a second, each held 0.6 s. Rendered once for all the tests here.
const std::vector<TestNote>& testSet() {
    static const std::vector<TestNote> notes = [] {
        std::vector<TestNote> n;
        const auto add = [&n](int key, int velocity, int program) {
            n.push_back({key, velocity, program, 0.5 + kSpacingS * double(n.size()), 0.6});
        };
        for (int key : {36, 43, 52, 60, 69, 77, 84, 91, 96})
            for (int velocity : {40, 80, 120})
                add(key, velocity, 0);
        for (auto [key, program] : std::vector<std::pair<int, int>>{
                 {40, 24}, {57, 24}, {62, 40}, {79, 40}, {50, 53}, {64, 53}, {74, 73}, {88, 73}})
            add(key, 100, program);
        return n;
    }();
    return notes;
}

const std::vector<float>& testSetSound() {
    static const std::vector<float> sound = renderNotes(testSet(), testSet().back().startS + kSpacingS + 0.5);
    return sound;
}

std::vector<DetectedNote> detect(const std::vector<float>& sound, std::size_t block = 441) {
    PitchDetector detector(kTestRate);
    std::vector<DetectedNote> found;
    for (std::size_t at = 0; at < sound.size(); at += block)
        detector.feed(sound.data() + at, std::min(block, sound.size() - at), found);
    return found;
}

std::vector<DetectedNote> onsOnly(std::vector<DetectedNote> notes) {
    std::erase_if(notes, [](const DetectedNote& n) { return !n.on; });
    return notes;
}

std::vector<float> oneNote(int key, int program, double lengthS, double totalS) {
    return renderNotes({{key, 100, program, 0.2, lengthS}}, totalS);
}

} // namespace

TEST(PitchDetector, EachNoteOfTheTestSetAnswersOnceWithItsKey) {
    const std::vector<float>& sound = testSetSound();
    ASSERT_FALSE(sound.empty()) << "fluidsynth did not render the test set";
    const std::vector<DetectedNote> found = onsOnly(detect(sound));
    for (const TestNote& note : testSet()) {
        SCOPED_TRACE(testing::Message()
                     << "key " << note.key << " velocity " << note.velocity << " program " << note.program);
        const auto from = std::int64_t(note.startS * kTestRate);
        const auto to = std::int64_t((note.startS + kSpacingS) * kTestRate);
        std::vector<int> keys;
        for (const DetectedNote& d : found)
            if (d.atSample >= from && d.atSample < to) {
                keys.push_back(d.key);
                EXPECT_LE(std::fabs(d.cents), 50.f);
                EXPECT_GT(d.levelDb, PitchDetector::kGateDb - 20.f);
            }
        EXPECT_EQ(keys, std::vector<int>{note.key});
    }
}

TEST(PitchDetector, SilenceAndNoiseAnswerNothing) {
    struct Case {
        const char* what;
        std::vector<float> sound;
    };
    const std::vector<Case> cases = {
        {"digital silence", std::vector<float>(10 * kTestRate, 0.f)},
        {"room hiss", test::roomNoise(10, -60.f)},
        {"loud hiss", test::roomNoise(5, -20.f)},
        {"speech-like noise", test::speechLikeNoise(20)},
        {"loud speech-like noise", test::speechLikeNoise(10, -3.f, 3)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(detect(c.sound).empty()) << c.what;
}

TEST(PitchDetector, AHeldNoteAnswersOnceAndAStruckAgainNoteTwice) {
    struct Case {
        const char* what;
        std::vector<TestNote> notes;
        std::vector<int> keys;
    };
    const std::vector<Case> cases = {
        {"piano held 4 s", {{60, 100, 0, 0.2, 4.0}}, {60}},
        {"recorder held 4 s", {{74, 100, 73, 0.2, 4.0}}, {74}},
        {"violin held 4 s", {{67, 100, 40, 0.2, 4.0}}, {67}},
        {"voice held 4 s", {{57, 100, 53, 0.2, 4.0}}, {57}},
        {"piano key struck again", {{60, 100, 0, 0.2, 0.4}, {60, 100, 0, 0.7, 0.4}}, {60, 60}},
        {"piano, then a step up", {{60, 100, 0, 0.2, 0.5}, {62, 100, 0, 0.7, 0.5}}, {60, 62}},
    };
    // One rendering for all, each case in its own stretch of six seconds.
    constexpr double kStretchS = 6.0;
    std::vector<TestNote> all;
    for (std::size_t i = 0; i < cases.size(); ++i)
        for (TestNote n : cases[i].notes) {
            n.startS += kStretchS * double(i);
            all.push_back(n);
        }
    const std::vector<float> sound = renderNotes(all, kStretchS * double(cases.size()));
    ASSERT_FALSE(sound.empty());
    const std::vector<DetectedNote> found = onsOnly(detect(sound));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::vector<int> keys;
        for (const DetectedNote& d : found)
            if (d.atSample >= std::int64_t(kStretchS * double(i) * kTestRate) &&
                d.atSample < std::int64_t(kStretchS * double(i + 1) * kTestRate))
                keys.push_back(d.key);
        EXPECT_EQ(keys, cases[i].keys) << cases[i].what;
    }
}

TEST(PitchDetector, ASwellingNoteIsNotAnsweredByTheSubOctaveOfItsAttack) {
    // As a recorder's high notes: the sound swells for 90 ms and sounds an octave low for its
    // first 50 ms before the note's own pitch takes over.
    const auto hz = [](double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); };
    std::vector<float> sound(kTestRate, 0.f);
    const std::size_t start = kTestRate / 5;
    for (std::size_t i = 0; i + start < sound.size() - kTestRate / 5; ++i) {
        const double t = double(i) / kTestRate;
        const double level = std::pow(10.0, (-50.0 + 28.0 * std::min(1.0, t / 0.09)) / 20.0);
        const double own = std::clamp((t - 0.04) / 0.03, 0.0, 1.0);
        const double low = std::sin(2 * M_PI * hz(68) * t) + 0.4 * std::sin(4 * M_PI * hz(68) * t + 1);
        const double note = std::sin(2 * M_PI * hz(80) * t) + 0.3 * std::sin(4 * M_PI * hz(80) * t + 1);
        sound[start + i] = float(level * ((1 - own) * low + own * note));
    }
    std::vector<int> keys;
    for (const DetectedNote& d : onsOnly(detect(sound)))
        keys.push_back(d.key);
    EXPECT_EQ(keys, std::vector<int>{80});
}

TEST(PitchDetector, ATailRisingAgainIsNoNewNote) {
    // One voice whose loudness (dB) and blend from key `from` to key `to` (0..1) follow the
    // given curves; phases run on, so the blend itself brings no click.
    struct Case {
        const char* what;
        int from, to;
        std::function<double(double)> levelDb, blend;
        std::vector<int> keys;
    };
    const auto hz = [](double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); };
    const auto ramp = [](double t, double t0, double t1) {
        return std::clamp((t - t0) / (t1 - t0), 0.0, 1.0);
    };
    const std::vector<Case> cases = {
        {"a tail rising again 30 dB below the note",
         72,
         72,
         [&](double t) {
             return t < 0.43 ? -20.0 - 50.0 * ramp(t, 0.4, 0.43) : -70.0 + 25.0 * ramp(t, 0.43, 0.46);
         },
         [](double) { return 0.0; },
         {72}},
        {"a voice moving a step up, as loud",
         60,
         62,
         [](double) { return -20.0; },
         [&](double t) { return ramp(t, 0.5, 0.53); },
         {60, 62}},
    };
    for (const Case& c : cases) {
        std::vector<float> sound(kTestRate * 3 / 2, 0.f);
        double phaseFrom = 0, phaseTo = 0;
        for (std::size_t i = 0; i < std::size_t(kTestRate); ++i) {
            const double t = double(i) / kTestRate;
            phaseFrom += 2 * M_PI * hz(c.from) / kTestRate;
            phaseTo += 2 * M_PI * hz(c.to) / kTestRate;
            const double voiceFrom =
                std::sin(phaseFrom) + 0.5 * std::sin(2 * phaseFrom) + 0.3 * std::sin(3 * phaseFrom);
            const double voiceTo =
                std::sin(phaseTo) + 0.5 * std::sin(2 * phaseTo) + 0.3 * std::sin(3 * phaseTo);
            const double b = c.blend(t);
            sound[kTestRate / 5 + i] =
                float(std::pow(10.0, c.levelDb(t) / 20.0) * ((1 - b) * voiceFrom + b * voiceTo) / 1.4);
        }
        std::vector<int> keys;
        for (const DetectedNote& d : onsOnly(detect(sound)))
            keys.push_back(d.key);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(PitchDetector, ANoteEndsWhenTheSoundDies) {
    const std::vector<DetectedNote> found = detect(oneNote(69, 0, 0.5, 4.0));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].on);
    EXPECT_FALSE(found[1].on);
    EXPECT_EQ(found[1].key, 69);
    EXPECT_GT(found[1].atSample, found[0].atSample);
}

TEST(PitchDetector, ClippedAndBrokenInputIsSurvivedAndTheNextNoteHeard) {
    std::vector<float> clipped = oneNote(57, 0, 0.6, 1.5);
    for (float& x : clipped)
        x = std::clamp(x * 200.f, -1.f, 1.f);
    std::vector<float> overdriven = oneNote(64, 0, 0.6, 1.5);
    for (float& x : overdriven)
        x *= 1000.f; // far beyond full scale, as a broken driver might deliver
    std::vector<float> burst(kTestRate / 2);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        const float kinds[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::denorm_min(),
                               1e-39f,
                               std::numeric_limits<float>::max()};
        burst[i] = kinds[i % 6];
    }
    const std::vector<float> after = oneNote(72, 0, 0.6, 1.5);

    struct Case {
        const char* what;
        std::vector<float> sound;
        int key;
    };
    const std::vector<Case> cases = {
        {"clipped piano A3", clipped, 57},
        {"overdriven piano E4", overdriven, 64},
    };
    for (const Case& c : cases) {
        std::vector<int> keys;
        for (const DetectedNote& d : onsOnly(detect(c.sound)))
            keys.push_back(d.key);
        EXPECT_EQ(keys, std::vector<int>{c.key}) << c.what;
    }

    PitchDetector detector(kTestRate);
    std::vector<DetectedNote> found;
    detector.feed(burst.data(), burst.size(), found);
    EXPECT_TRUE(std::isfinite(detector.levelDb()));
    std::vector<float> silence(kTestRate / 2, 0.f);
    detector.feed(silence.data(), silence.size(), found);
    detector.feed(after.data(), after.size(), found);
    std::vector<int> keys;
    for (const DetectedNote& d : onsOnly(found)) {
        keys.push_back(d.key);
        EXPECT_TRUE(std::isfinite(d.cents));
        EXPECT_TRUE(std::isfinite(d.levelDb));
    }
    EXPECT_EQ(keys, std::vector<int>{72});
}

TEST(PitchDetector, BlockSizeDoesNotChangeWhatIsHeard) {
    const std::vector<float> sound = renderNotes({{48, 90, 0, 0.2, 0.5}, {55, 90, 0, 1.2, 0.5}}, 2.5);
    const std::vector<DetectedNote> reference = detect(sound, 441);
    ASSERT_FALSE(reference.empty());
    for (std::size_t block : {std::size_t(1), std::size_t(64), std::size_t(1000), std::size_t(48000)}) {
        const std::vector<DetectedNote> found = detect(sound, block);
        ASSERT_EQ(found.size(), reference.size()) << block;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].key, reference[i].key) << block;
            EXPECT_EQ(found[i].atSample, reference[i].atSample) << block;
        }
    }
}

TEST(PitchDetector, LevelFollowsTheSound) {
    PitchDetector detector(kTestRate);
    std::vector<DetectedNote> found;
    std::vector<float> silence(kTestRate / 10, 0.f);
    detector.feed(silence.data(), silence.size(), found);
    EXPECT_LE(detector.levelDb(), -100.f);
    std::vector<float> tone(kTestRate / 10);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(2.0 * M_PI * 440.0 * double(i) / kTestRate);
    detector.feed(tone.data(), tone.size(), found);
    EXPECT_NEAR(detector.levelDb(), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 1.0);
}
