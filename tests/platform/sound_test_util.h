#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Small tools for the sound tests: write tiny MIDI and WAV files, and measure what a rendering
// sounds like (level, pitch, onset).
namespace tonmarra::soundtest {

inline void putBe(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
inline void putLe(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
inline void putVarLen(QByteArray& b, std::uint32_t v) {
    QByteArray rev;
    rev.append(char(v & 0x7F));
    while (v >>= 7)
        rev.append(char((v & 0x7F) | 0x80));
    for (int i = rev.size() - 1; i >= 0; --i)
        b.append(rev[i]);
}

// One track's bytes, event by event (delta in ticks, then the raw event bytes).
struct Track {
    QByteArray bytes;
    Track& event(std::uint32_t delta, std::initializer_list<int> raw) {
        putVarLen(bytes, delta);
        for (int v : raw)
            bytes.append(char(v));
        return *this;
    }
    Track& tempo(std::uint32_t delta, std::uint32_t usPerQuarter) {
        return event(delta, {0xFF, 0x51, 0x03, int(usPerQuarter >> 16) & 0xFF, int(usPerQuarter >> 8) & 0xFF,
                             int(usPerQuarter) & 0xFF});
    }
    Track& end(std::uint32_t delta = 0) { return event(delta, {0xFF, 0x2F, 0x00}); }
};

inline QByteArray smf(int format, int division, const std::vector<Track>& tracks) {
    QByteArray b("MThd");
    putBe(b, 6, 4);
    putBe(b, std::uint32_t(format), 2);
    putBe(b, std::uint32_t(tracks.size()), 2);
    putBe(b, std::uint32_t(division), 2);
    for (const Track& t : tracks) {
        b.append("MTrk");
        putBe(b, std::uint32_t(t.bytes.size()), 4);
        b.append(t.bytes);
    }
    return b;
}

// A format-0 file holding one note of `seconds` (100 ticks at a tempo that makes them last so long).
inline QByteArray oneNoteSmf(int note, double seconds, int program = 0, double silenceAfter = 0) {
    Track t;
    t.tempo(0, std::uint32_t(std::lround(seconds * 1e6)));
    if (program) t.event(0, {0xC0, program});
    t.event(0, {0x90, note, 100}).event(100, {0x80, note, 0});
    t.end(std::uint32_t(std::lround(silenceAfter / seconds * 100)));
    return smf(0, 100, {t});
}

inline QByteArray wav(const std::vector<std::vector<float>>& channels, int rate, int bits) {
    const int nch = int(channels.size());
    const std::size_t frames = channels.front().size();
    QByteArray data;
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < nch; ++c) {
            const float v = std::clamp(channels[c][i], -1.0f, 1.0f);
            if (bits == 8)
                data.append(char(std::lround(v * 127 + 128)));
            else
                putLe(data, std::uint32_t(std::int16_t(std::lround(v * 32767))), 2);
        }
    QByteArray b("RIFF");
    putLe(b, std::uint32_t(36 + data.size()), 4);
    b.append("WAVEfmt ");
    putLe(b, 16, 4);
    putLe(b, 1, 2);
    putLe(b, std::uint32_t(nch), 2);
    putLe(b, std::uint32_t(rate), 4);
    putLe(b, std::uint32_t(rate * nch * bits / 8), 4);
    putLe(b, std::uint32_t(nch * bits / 8), 2);
    putLe(b, std::uint32_t(bits), 2);
    b.append("data");
    putLe(b, std::uint32_t(data.size()), 4);
    b.append(data);
    return b;
}

inline std::vector<float> sine(double hz, double seconds, int rate, double amplitude = 0.5) {
    std::vector<float> s(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float(amplitude * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

// The left+right average of interleaved stereo between two times.
inline std::vector<float> mono(const std::vector<float>& stereo, int rate, double from, double to) {
    const std::size_t frames = stereo.size() / 2;
    const std::size_t a = std::min(frames, std::size_t(std::max(0.0, from) * rate));
    const std::size_t b = std::min(frames, std::size_t(std::max(0.0, to) * rate));
    std::vector<float> m;
    for (std::size_t i = a; i < b; ++i)
        m.push_back(0.5f * (stereo[2 * i] + stereo[2 * i + 1]));
    return m;
}

inline double rms(const std::vector<float>& x) {
    if (x.empty()) return 0;
    double s = 0;
    for (float v : x)
        s += double(v) * v;
    return std::sqrt(s / double(x.size()));
}

inline float peak(const std::vector<float>& x) {
    float p = 0;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

// Strength of one frequency in x (Hann window), by direct correlation.
inline double magnitudeAt(const std::vector<float>& x, int rate, double hz) {
    double re = 0, im = 0;
    const double n = double(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / n);
        const double phase = 2 * M_PI * hz * double(i) / rate;
        re += w * x[i] * std::cos(phase);
        im += w * x[i] * std::sin(phase);
    }
    return std::hypot(re, im);
}

// Fundamental frequency: normalised autocorrelation finds the period roughly (the first lag whose
// correlation comes close to the best one, so an octave-low lag never wins), then the spectrum
// around it gives the exact peak. Autocorrelation alone reads a piano sharp, because a piano's
// upper partials are. 0 when there is no clear period between 50 and 2000 Hz.
inline double fundamentalHz(const std::vector<float>& x, int rate) {
    const int minLag = rate / 2000, maxLag = rate / 50;
    if (int(x.size()) < 2 * maxLag) return 0;
    const int n = int(x.size()) - maxLag;
    std::vector<double> r(std::size_t(maxLag) + 2, 0.0);
    double e0 = 0;
    for (int i = 0; i < n; ++i)
        e0 += double(x[i]) * x[i];
    if (e0 <= 0) return 0;
    double best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double s = 0, e1 = 0;
        for (int i = 0; i < n; ++i) {
            s += double(x[i]) * x[i + lag];
            e1 += double(x[i + lag]) * x[i + lag];
        }
        r[lag] = s / std::sqrt(e0 * e1 + 1e-30);
        if (lag <= maxLag) best = std::max(best, r[lag]);
    }
    if (best < 0.5) return 0;
    double rough = 0;
    for (int lag = minLag + 1; lag <= maxLag && rough == 0; ++lag)
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) rough = double(rate) / lag;
    if (rough == 0) return 0;
    double bestHz = rough, bestMag = 0;
    for (double hz = rough * 0.94; hz <= rough * 1.06; hz += rough * 0.0005) {
        const double m = magnitudeAt(x, rate, hz);
        if (m > bestMag) {
            bestMag = m;
            bestHz = hz;
        }
    }
    return bestHz;
}

// Time of the first sample louder than `threshold`, or a negative number.
inline double onsetSeconds(const std::vector<float>& stereo, int rate, float threshold = 1e-3f) {
    for (std::size_t i = 0; i < stereo.size(); ++i)
        if (std::fabs(stereo[i]) > threshold) return double(i / 2) / rate;
    return -1;
}

} // namespace tonmarra::soundtest
