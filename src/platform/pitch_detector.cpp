#include "platform/pitch_detector.h"

#include "platform/onset_detector.h"
#include "platform/yin.h"

#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {
// Pitch estimates below this confidence are speech, noise, the mixture at a note's change or a
// plucked string's first hops, which may read an octave high.
constexpr float kMinConfidence = 0.88f;
// Hops an estimate must hold before it answers.
constexpr int kStableHops = 4;
// How far above the gate a struck note must rise.
constexpr float kHeardAboveGateDb = 3.f;
// A note over a sounding one must come this near the sounding note's loudest.
constexpr float kBelowLoudestDb = 12.f;
// Growth over two hops that marks a note still swelling.
constexpr float kSwellingDb = 3.f;
// An onset over a sounding note counts only when the sound grows by this much (a new strike),
// so a held note with vibrato or beating answers once.
constexpr float kRestrikeRiseDb = 4.f;
// Onsets this soon after an answer belong to the same note's attack (about 150 ms).
constexpr int kRestrikeHops = 26;
// Hops a new pitch without an onset must hold (about 60 ms).
constexpr int kMovedHops = 10;
// A sounding note ends after this long below the gate.
constexpr int kEndHops = 8;

int windowFor(int sampleRate) {
    // About 46 ms of sound: three periods of the lowest key, in steps of about 6 ms.
    int window = 1;
    while (window * 44100 < 2048 * std::max(sampleRate, 8000))
        window *= 2;
    return window;
}

float hzOf(float key) {
    return 440.f * std::pow(2.f, (key - 69.f) / 12.f);
}
} // namespace

struct PitchDetector::Analysis {
    explicit Analysis(int sampleRate)
        : yin(windowFor(sampleRate), sampleRate, hzOf(kLowestKey - 0.5f), hzOf(kHighestKey + 0.5f)),
          onsets(yin.window() / 2), sound(std::size_t(yin.window()), 0.f) {}
    Yin yin;
    OnsetDetector onsets;
    std::vector<float> sound; // the last window of samples, oldest first
};

PitchDetector::PitchDetector(int sampleRate)
    : analysis_(std::make_unique<Analysis>(sampleRate)), sampleRate_(sampleRate) {
    window_ = analysis_->yin.window();
    hop_ = window_ / 8;
}

PitchDetector::~PitchDetector() = default;

void PitchDetector::feed(const float* samples, std::size_t count, std::vector<DetectedNote>& out) {
    float* hop = analysis_->sound.data() + (window_ - hop_);
    for (std::size_t i = 0; i < count; ++i) {
        float x = samples[i];
        if (!std::isfinite(x) || std::fabs(x) < 1e-20f) x = 0.f;
        hop[filled_++] = std::clamp(x, -1.f, 1.f);
        ++fed_;
        if (filled_ == hop_) {
            filled_ = 0;
            analyseHop(out);
            std::vector<float>& sound = analysis_->sound;
            std::copy(sound.begin() + hop_, sound.end(), sound.begin());
        }
    }
}

void PitchDetector::analyseHop(std::vector<DetectedNote>& out) {
    const float* hop = analysis_->sound.data() + (window_ - hop_);
    double energy = 0;
    for (int i = 0; i < hop_; ++i)
        energy += double(hop[i]) * hop[i];
    const float db = energy > 0 ? std::max(-120.f, float(10.0 * std::log10(energy / hop_))) : -120.f;
    const float quietest = *std::min_element(std::begin(recentDb_), std::end(recentDb_));
    const float before = recentDb_[(hopIndex_ + 7) % 8];
    const float twoBefore = recentDb_[(hopIndex_ + 6) % 8];
    recentDb_[hopIndex_ % 8] = db;
    ++hopIndex_;
    levelDb_ = db;

    // Nothing to find in silence: the analysis waits for sound.
    if (db < kGateDb - 20.f && !armed_ && sounding_ < 0) {
        candidate_ = -1;
        candidateHops_ = 0;
        return;
    }
    const float* sound = analysis_->sound.data();
    const bool onset = analysis_->onsets.onset(sound + window_ / 2);
    const PitchEstimate pitch = analysis_->yin.estimate(sound);
    const float midi = pitch.midi;
    const float confidence = pitch.confidence;

    const bool loud = db >= kGateDb;
    // Out of real silence, not a tail wavering about the gate.
    const bool risesOutOfSilence = loud && before < kGateDb && quietest < kGateDb - 10.f;
    // Over a sounding note, only a new strike: the sound grows and is near the note's loudest.
    const bool strike =
        loud && onset &&
        (sounding_ < 0 || (db - quietest >= kRestrikeRiseDb && db >= soundingPeakDb_ - kBelowLoudestDb &&
                           hopIndex_ - answeredHop_ >= kRestrikeHops));
    if (risesOutOfSilence || strike) {
        armed_ = true;
        armedHops_ = 0;
        armedPeakDb_ = db;
        // A tail flickering about the gate, or rising again out of it, is no new note.
        armedNeedsDb_ = kGateDb + kHeardAboveGateDb;
        if (sounding_ >= 0) armedNeedsDb_ = std::max(armedNeedsDb_, soundingPeakDb_ - kBelowLoudestDb);
        candidate_ = -1;
        candidateHops_ = 0;
    }

    if (armed_) {
        ++armedHops_;
        armedPeakDb_ = std::max(armedPeakDb_, db);
    }
    // Until half the window holds the new sound, the estimate is still the sound before it.
    const bool settled = !armed_ || armedHops_ > window_ / hop_ / 2;
    // A struck note is followed well below the gate: high piano notes fade within tens of ms.
    const float floorDb = armed_ ? kGateDb - 20.f : kGateDb;
    const bool clear = db >= floorDb && confidence >= kMinConfidence && std::isfinite(midi) &&
                       midi >= kLowestKey - 0.5f && midi < kHighestKey + 0.5f;
    // While a blown or bowed note still swells, its pitch is not yet its own: a recorder's high
    // notes sound an octave low for their first 50 ms.
    const bool swelling = armed_ && db - twoBefore > kSwellingDb;
    if (settled && clear && !swelling) {
        const int key = int(std::lround(midi));
        if (key != candidate_) {
            candidate_ = key;
            candidateHops_ = 0;
            centsSum_ = 0;
        }
        ++candidateHops_;
        centsSum_ += (midi - key) * 100.0;
    } else if (settled) {
        candidate_ = -1;
        candidateHops_ = 0;
    }
    const bool struck = armed_ && candidateHops_ >= kStableHops && armedPeakDb_ >= armedNeedsDb_;
    // A new pitch without an onset (a voice or a recorder moving on, a soft attack) answers when
    // it holds longer.
    const bool moved = !armed_ && candidate_ >= 0 && candidate_ != sounding_ && loud &&
                       candidateHops_ >= kMovedHops && hopIndex_ - answeredHop_ >= kRestrikeHops;
    if (struck || moved) {
        if (sounding_ >= 0) out.push_back({sounding_, 0.f, db, false, fed_});
        const float cents = std::clamp(float(centsSum_ / candidateHops_), -50.f, 50.f);
        out.push_back({candidate_, cents, db, true, fed_});
        sounding_ = candidate_;
        soundingPeakDb_ = db;
        answeredHop_ = hopIndex_;
        quietHops_ = 0;
        armed_ = false;
    } else if (armed_ && armedHops_ > 40) {
        armed_ = false; // no steady pitch within a quarter second: a knock, a word, a cough
    }

    if (sounding_ >= 0) {
        soundingPeakDb_ = std::max(soundingPeakDb_, db);
        quietHops_ = db < kGateDb - 6.f ? quietHops_ + 1 : 0;
        if (quietHops_ >= kEndHops) {
            out.push_back({sounding_, 0.f, db, false, fed_});
            sounding_ = -1;
        }
    }
}

} // namespace tonmarra
