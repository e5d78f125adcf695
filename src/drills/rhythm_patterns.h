#pragma once
// The rhythms of the rhythm drill: note codes, the two tables of patterns, the names of the files
// that play them and of the pictures that write them. Header only: the asset generator writes
// the rhythm files and pictures from these same tables.
#include <QString>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tonmarra::rhythm {

// A pattern is seven characters: note codes '0'..'5', or 'X', which ends it early.
inline constexpr int kPatternLength = 7;
inline constexpr int kPatternsPerTable = 40;
inline constexpr char kEnd = 'X';

// One note code, measured in eighths so that every duration is a whole number.
struct NoteCode {
    int eighths; // duration: 1 = half a beat
    int strokes; // notes heard: the beamed pair is two eighths
};
inline constexpr std::array<NoteCode, 6> kNoteCodes{{
    {1, 1}, // 0 eighth note
    {2, 2}, // 1 two beamed eighths
    {2, 1}, // 2 quarter note
    {3, 1}, // 3 dotted quarter
    {4, 1}, // 4 half note
    {6, 1}, // 5 dotted half
}};

inline constexpr bool isNoteCode(char c) {
    return c >= '0' && c <= '5';
}
inline constexpr const NoteCode& noteCode(char c) {
    return kNoteCodes[std::size_t(isNoteCode(c) ? c - '0' : 2)];
}

// Four beats: 2/4 and 4/4; every pattern lasts 8 beats.
inline constexpr std::array<std::string_view, kPatternsPerTable> kFourBeatPatterns{
    "2112224", "1242222", "2212124", "214124X", "2211224", "112244X", "2221224", "2221422",
    "442222X", "4211222", "2111114", "2122114", "4301111", "2121124", "1122214", "1221214",
    "2111214", "121144X", "1112114", "411114X", "4211212", "1121214", "1222114", "1211224",
    "2212412", "2211124", "411124X", "1212412", "1112214", "1111224", "1111114", "4111111",
    "3011114", "2243011", "2243012", "3003114", "3003412", "2143003", "3030214", "2143030",
};

// Three beats: 3/4 and 6/8; every pattern lasts 9 beats.
inline constexpr std::array<std::string_view, kPatternsPerTable> kThreeBeatPatterns{
    "2122225", "2122125", "2212215", "2121225", "1222215", "2221225", "2211225", "2212225",
    "2222125", "2122215", "2121215", "2123025", "2221305", "2213025", "2125212", "2113025",
    "3022115", "1221225", "1122414", "2212125", "2222115", "3022225", "2223025", "0322225",
    "2220325", "5111222", "1115222", "2225111", "2125122", "1115111", "0400405", "4224112",
    "3024142", "3103105", "4142302", "4241302", "3021424", "3021414", "1430214", "1035103",
};

// 2/4 and 4/4 read the four-beat table, 3/4 and 6/8 the three-beat one.
inline constexpr int tableDigit(int timeSignature) {
    return timeSignature == 2 || timeSignature == 4 ? 4 : 3;
}
inline constexpr std::string_view pattern(int tableDigit, int n) {
    const auto& table = tableDigit == 4 ? kFourBeatPatterns : kThreeBeatPatterns;
    return table[std::size_t(n >= 0 && n < kPatternsPerTable ? n : 0)];
}

// "rythm407": the shipped file that plays pattern n of a table; it has no extension.
inline QString rhythmFileName(int tableDigit, int n) {
    return QStringLiteral("rythm%1%2").arg(tableDigit).arg(n, 2, 10, QLatin1Char('0'));
}

// How many patterns of each table the user level draws from.
inline constexpr int patternCountFor(int userLevel) {
    return userLevel <= 0 ? 10 : userLevel == 1 ? 20 : userLevel == 2 ? 30 : 40;
}

// Where each note of a pattern is heard, in eighths from the start.
inline std::vector<int> onsetsInEighths(std::string_view p) {
    std::vector<int> onsets;
    int at = 0;
    for (char c : p) {
        if (!isNoteCode(c)) break;
        const NoteCode& code = noteCode(c);
        for (int stroke = 0; stroke < code.strokes; ++stroke)
            onsets.push_back(at + stroke * code.eighths / code.strokes);
        at += code.eighths;
    }
    return onsets;
}

inline int lengthInEighths(std::string_view p) {
    int at = 0;
    for (char c : p) {
        if (!isNoteCode(c)) break;
        at += noteCode(c).eighths;
    }
    return at;
}

// ---- the pictures that write a rhythm ----

// Shipped picture files, drawn to these pixel sizes; the window places them at 15 twips to a
// pixel, as it was designed.
inline constexpr int kPictureHeightPx = 40;
inline constexpr std::array<int, 6> kNoteWidthPx{20, 31, 16, 22, 16, 22};
inline constexpr int kTimeSigWidthPx = 16;
inline constexpr int kBarLineWidthPx = 4;
inline constexpr int kBarEndWidthPx = 10;
inline constexpr int kTickSizePx = 30;
inline constexpr int kTwipsPerPx = 15;

inline QString notePictureName(int code) {
    return QStringLiteral("rhy_note%1.png").arg(code);
}
inline QString timeSigPictureName(int timeSignature) {
    return QStringLiteral("rhy_tsig%1.png").arg(timeSignature);
}
inline QString barLinePictureName() {
    return QStringLiteral("rhy_bar.png");
}
inline QString barEndPictureName() {
    return QStringLiteral("rhy_end.png");
}
inline QString tickPictureName() {
    return QStringLiteral("rhy_tick.png");
}

} // namespace tonmarra::rhythm
