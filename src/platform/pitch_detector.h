#pragma once
// Finds the notes sung or played into a microphone, one at a time: a note answers once when it
// starts (at an onset, or when the sound rises out of silence) and its pitch has held still for
// a few hops. Quiet sound and sound without a clear pitch (speech, hiss, room noise) answer
// nothing. YIN for the pitch, spectral flux for the onsets; fed with mono float blocks on any one
// thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace tonmarra {

struct DetectedNote {
    int key = 60;          // MIDI note number
    float cents = 0;       // how far the sound is from the key, -50..50
    float levelDb = -120;  // loudness of the sound when it was heard, dB below full scale
    bool on = true;        // false: the note has ended
    std::int64_t atSample = 0; // the input sample at which the note was decided
};

class PitchDetector {
public:
    // Below this the input counts as silence; a near voice or instrument is far above it.
    static constexpr float kGateDb = -55.f;
    static constexpr int kLowestKey = 28;  // E1
    static constexpr int kHighestKey = 108; // C8

    explicit PitchDetector(int sampleRate);
    ~PitchDetector();
    PitchDetector(const PitchDetector&) = delete;
    PitchDetector& operator=(const PitchDetector&) = delete;

    // Any number of samples; notes decided in them are appended to `out`. Infinite, NaN and
    // denormal samples count as silence and samples beyond full scale are clipped.
    void feed(const float* samples, std::size_t count, std::vector<DetectedNote>& out);

    // Loudness of the last hop, dB below full scale (-120 for silence).
    float levelDb() const { return levelDb_; }
    int sampleRate() const { return sampleRate_; }
    // Samples per analysis step: about 6 ms.
    int hop() const { return hop_; }
    std::int64_t samplesFed() const { return fed_; }

private:
    void analyseHop(std::vector<DetectedNote>& out);

    struct Analysis;
    std::unique_ptr<Analysis> analysis_;
    int sampleRate_;
    int hop_;
    int window_;
    int filled_ = 0;
    std::int64_t fed_ = 0;
    float levelDb_ = -120.f;
    float recentDb_[8] = {-120.f, -120.f, -120.f, -120.f, -120.f, -120.f, -120.f, -120.f};
    int hopIndex_ = 0;
    // Waiting for the pitch of a note that has just started.
    bool armed_ = false;
    int armedHops_ = 0;
    float armedPeakDb_ = -120.f;
    float armedNeedsDb_ = -120.f;
    int candidate_ = -1;
    int candidateHops_ = 0;
    double centsSum_ = 0;
    // The note sounding now, once answered; -1 when none.
    int sounding_ = -1;
    int quietHops_ = 0;
    float soundingPeakDb_ = -120.f;
    int answeredHop_ = 0;
};

} // namespace tonmarra
