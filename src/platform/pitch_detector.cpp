#include "platform/pitch_detector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {
// Pitch estimates below this confidence are speech, noise or the mixture at a note's change.
constexpr float kMinConfidence = 0.8f;
// Hops an estimate must hold before it answers.
constexpr int kStableHops = 4;
// An onset over a sounding note counts only when the sound grows by this much (a new strike),
// so a held note with vibrato or beating answers once.
constexpr float kRestrikeRiseDb = 4.f;
// Onsets this soon after an answer belong to the same note's attack (about 150 ms).
constexpr int kRestrikeHops = 26;
// Hops a new pitch without an onset must hold (about 60 ms).
constexpr int kMovedHops = 10;
// A sounding note ends after this long below the gate.
constexpr int kEndHops = 8;

void quietLog(int, const char_t*, void*) {}
} // namespace

struct PitchDetector::Aubio {
    fvec_t* hop = nullptr;
    fvec_t* pitchOut = nullptr;
    fvec_t* onsetOut = nullptr;
    aubio_pitch_t* pitch = nullptr;
    aubio_onset_t* onset = nullptr;
    ~Aubio() {
        if (pitch) del_aubio_pitch(pitch);
        if (onset) del_aubio_onset(onset);
        for (fvec_t* v : {hop, pitchOut, onsetOut})
            if (v) del_fvec(v);
    }
};

PitchDetector::PitchDetector(int sampleRate) : aubio_(std::make_unique<Aubio>()), sampleRate_(sampleRate) {
    // aubio reports on stderr; a fault here shows as no notes, which the tests catch.
    aubio_log_set_level_function(AUBIO_LOG_ERR, &quietLog, nullptr);
    aubio_log_set_level_function(AUBIO_LOG_WRN, &quietLog, nullptr);
    // About 46 ms of sound: three periods of the lowest key, in steps of about 6 ms.
    window_ = 1;
    while (window_ * 44100 < 2048 * std::max(sampleRate, 8000))
        window_ *= 2;
    hop_ = window_ / 8;
    aubio_->hop = new_fvec(uint_t(hop_));
    aubio_->pitchOut = new_fvec(1);
    aubio_->onsetOut = new_fvec(1);
    aubio_->pitch = new_aubio_pitch("yinfast", uint_t(window_), uint_t(hop_), uint_t(sampleRate));
    aubio_->onset = new_aubio_onset("hfc", uint_t(window_ / 2), uint_t(hop_), uint_t(sampleRate));
    if (aubio_->pitch) {
        aubio_pitch_set_unit(aubio_->pitch, "midi");
        // The deepest dip, not the first: the low piano strings otherwise read a semitone high.
        aubio_pitch_set_tolerance(aubio_->pitch, 0.1f);
        aubio_pitch_set_silence(aubio_->pitch, -110.f); // the gate here decides what is silence
    }
    if (aubio_->onset) aubio_onset_set_silence(aubio_->onset, kGateDb);
}

PitchDetector::~PitchDetector() = default;

void PitchDetector::feed(const float* samples, std::size_t count, std::vector<DetectedNote>& out) {
    smpl_t* hop = aubio_->hop->data;
    for (std::size_t i = 0; i < count; ++i) {
        float x = samples[i];
        if (!std::isfinite(x) || std::fabs(x) < 1e-20f) x = 0.f;
        hop[filled_++] = std::clamp(x, -1.f, 1.f);
        ++fed_;
        if (filled_ == hop_) {
            filled_ = 0;
            analyseHop(out);
        }
    }
}

void PitchDetector::analyseHop(std::vector<DetectedNote>& out) {
    const smpl_t* hop = aubio_->hop->data;
    double energy = 0;
    for (int i = 0; i < hop_; ++i)
        energy += double(hop[i]) * hop[i];
    const float db = energy > 0 ? std::max(-120.f, float(10.0 * std::log10(energy / hop_))) : -120.f;
    const float quietest = *std::min_element(std::begin(recentDb_), std::end(recentDb_));
    const float before = recentDb_[(hopIndex_ + 7) % 8];
    recentDb_[hopIndex_ % 8] = db;
    ++hopIndex_;
    levelDb_ = db;
    if (!aubio_->pitch || !aubio_->onset) return;

    // Nothing to find in silence: the analysis waits for sound.
    if (db < kGateDb - 20.f && !armed_ && sounding_ < 0) {
        candidate_ = -1;
        candidateHops_ = 0;
        return;
    }
    aubio_onset_do(aubio_->onset, aubio_->hop, aubio_->onsetOut);
    aubio_pitch_do(aubio_->pitch, aubio_->hop, aubio_->pitchOut);
    const bool onset = aubio_->onsetOut->data[0] > 0;
    const float midi = aubio_->pitchOut->data[0];
    const float confidence = aubio_pitch_get_confidence(aubio_->pitch);

    const bool loud = db >= kGateDb;
    // Out of real silence, not a tail wavering about the gate.
    const bool risesOutOfSilence = loud && before < kGateDb && quietest < kGateDb - 10.f;
    // Over a sounding note, only a new strike: the sound grows and is near the note's loudest.
    const bool strike = loud && onset &&
                        (sounding_ < 0 || (db - quietest >= kRestrikeRiseDb && db >= soundingPeakDb_ - 12.f &&
                                           hopIndex_ - answeredHop_ >= kRestrikeHops));
    if (risesOutOfSilence || strike) {
        armed_ = true;
        armedHops_ = 0;
        candidate_ = -1;
        candidateHops_ = 0;
    }

    if (armed_) ++armedHops_;
    // Until half the window holds the new sound, the estimate is still the sound before it.
    const bool settled = !armed_ || armedHops_ > window_ / hop_ / 2;
    // A struck note is followed well below the gate: high piano notes fade within tens of ms.
    const float floorDb = armed_ ? kGateDb - 20.f : kGateDb;
    const bool clear = db >= floorDb && confidence >= kMinConfidence && std::isfinite(midi) &&
                       midi >= kLowestKey - 0.5f && midi < kHighestKey + 0.5f;
    if (settled && clear) {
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
    // A new pitch without an onset (a voice or a recorder moving on, a soft attack) answers when
    // it holds longer.
    const bool struck = armed_ && candidateHops_ >= kStableHops;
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
