// The 80 rhythm files of the rhythm drill: each plays one pattern of the four-beat or three-beat
// table on a single piano note, written byte by byte so every onset lands exactly on its eighth.
#include "drills/rhythm_patterns.h"
#include "generator.h"

#include <QByteArray>
#include <QFile>

namespace {

using namespace tonmarra::rhythm;

constexpr int kTicksPerQuarter = 480;
constexpr int kTicksPerEighth = kTicksPerQuarter / 2;
constexpr int kMicrosPerQuarter = 600000; // 100 beats a minute
constexpr int kKey = 72;                  // C above middle C
constexpr int kVelocity = 100;
// Each note is released a little before the next one starts, so repeated notes stay apart.
constexpr int kHeldPercent = 90;

void putVarLen(QByteArray& out, int value) {
    std::uint8_t bytes[5];
    int n = 0;
    bytes[n++] = std::uint8_t(value & 0x7F);
    while ((value >>= 7) > 0)
        bytes[n++] = std::uint8_t((value & 0x7F) | 0x80);
    while (n > 0)
        out.append(char(bytes[--n]));
}

void putBigEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray rhythmTrack(std::string_view p) {
    QByteArray track;
    // Tempo, then the piano.
    putVarLen(track, 0);
    track.append("\xFF\x51\x03", 3);
    putBigEndian(track, kMicrosPerQuarter, 3);
    putVarLen(track, 0);
    track.append("\xC0\x00", 2);

    int now = 0; // ticks written so far
    int at = 0;  // start of the current note code, in ticks
    for (char c : p) {
        if (!isNoteCode(c)) break;
        const NoteCode& code = noteCode(c);
        const int strokeTicks = code.eighths * kTicksPerEighth / code.strokes;
        for (int stroke = 0; stroke < code.strokes; ++stroke) {
            const int on = at + stroke * strokeTicks;
            const int off = on + strokeTicks * kHeldPercent / 100;
            putVarLen(track, on - now);
            track.append(char(0x90));
            track.append(char(kKey));
            track.append(char(kVelocity));
            putVarLen(track, off - on);
            track.append(char(0x80));
            track.append(char(kKey));
            track.append(char(0));
            now = off;
        }
        at += code.eighths * kTicksPerEighth;
    }
    // The file lasts until the last note's full value has passed.
    putVarLen(track, at - now);
    track.append("\xFF\x2F\x00", 3);
    return track;
}

QByteArray rhythmFile(std::string_view p) {
    QByteArray file("MThd", 4);
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2); // format 0
    putBigEndian(file, 1, 2); // one track
    putBigEndian(file, kTicksPerQuarter, 2);
    const QByteArray track = rhythmTrack(p);
    file.append("MTrk", 4);
    putBigEndian(file, std::uint32_t(track.size()), 4);
    file.append(track);
    return file;
}

RegisterGenerator rhythmFiles("rhythm files", [](const QString& dataDir) {
    bool ok = true;
    for (int digit : {4, 3}) {
        for (int n = 0; n < kPatternsPerTable; ++n) {
            QFile out(dataDir + QLatin1Char('/') + rhythmFileName(digit, n));
            ok &= out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  out.write(rhythmFile(pattern(digit, n))) > 0;
        }
    }
    return ok;
}, false);

} // namespace
