#include "games/piano_key_rules.h"

#include "platform/random.h"

#include <array>

namespace tonmarra {

namespace {

// White keys by position in the octave from F; black keys from F#.
constexpr std::array<int, 7> kWhiteOffset{8, 10, 0, 2, 3, 5, 7};
constexpr std::array<int, 5> kBlackOffset{9, 11, 1, 4, 6};

struct NamePair {
    const char* sharpName;
    const char* flatName;
};
constexpr std::array<NamePair, 7> kWhiteNames{{
    {"E#", "F"},
    {"G", ""},
    {"A", ""},
    {"B", "Cb"},
    {"B#", "C"},
    {"D", ""},
    {"E", "Fb"},
}};
constexpr std::array<NamePair, 5> kBlackNames{{
    {"F#", "Gb"},
    {"G#", "Ab"},
    {"A#", "Bb"},
    {"C#", "Db"},
    {"D#", "Eb"},
}};

int whiteBase(int w) {
    if (w <= 1) return 24;
    if (w <= 8) return 36;
    if (w <= 15) return 48;
    return 60;
}

int blackBase(int k) {
    if (k <= 22) return 24;
    if (k <= 27) return 36;
    if (k <= 32) return 48;
    return 60;
}

} // namespace

KeyIndex pianoKeySound(int k) {
    if (isBlackPianoKey(k)) return KeyIndex(blackBase(k) + kBlackOffset[std::size_t((k - 21) % 5)]);
    return KeyIndex(whiteBase(k) + kWhiteOffset[std::size_t(k % 7)]);
}

KeyNames pianoKeyNames(int k) {
    const NamePair& n =
        isBlackPianoKey(k) ? kBlackNames[std::size_t((k - 21) % 5)] : kWhiteNames[std::size_t(k % 7)];
    return {QString::fromLatin1(n.sharpName), QString::fromLatin1(n.flatName)};
}

bool pianoAnswerAccepted(int k, const QString& answer, const QString& forced) {
    const KeyNames names = pianoKeyNames(k);
    const bool sharpOk = forced != QLatin1String("b") && answer == names.sharpName;
    const bool flatOk = forced != QLatin1String("#") && !names.flatName.isEmpty() && answer == names.flatName;
    return sharpOk || flatOk;
}

int choosePianoKey(int previous, int noteType, Random& random) {
    // D#6, the last black key, is left out as the keyboard's last key ever was.
    const int n = noteType == 0 ? kPianoWhiteKeys : 35;
    int k = previous;
    while (k == previous)
        k = int(random.rnd() * n);
    return k;
}

QString pianoForcing(int k, int noteType, int userLevel, Random& random) {
    const QString sharp = QStringLiteral("#"), flat = QStringLiteral("b");
    if (noteType == 0) return {};
    if (isBlackPianoKey(k)) {
        if (noteType == 1) return flat;
        if (noteType == 2) return sharp;
        return random.coin() % 2 == 1 ? flat : sharp;
    }
    if (userLevel <= 1) return {};
    if (random.coin() % 3 != 0) return {};
    const int m = k % 7;
    if (noteType == 1) return m == 6 ? flat : QString();
    if (noteType == 2) return m == 0 || m == 4 ? sharp : QString();
    const int c = random.coin() % 2;
    if (m == 4) return sharp;
    if (m == 0 && c == 0) return sharp;
    if (m == 6 && c == 1) return flat;
    return {};
}

} // namespace tonmarra
