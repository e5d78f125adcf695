#include "notation/pitch.h"
#include "notation/practise_misses.h"

#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/note_boxes.h"
#include "settings/progress_recorder.h"

#include <algorithm>
#include <array>

namespace tonmarra {

namespace {

struct PitchClass {
    bool white;
    char letter; // the letter of a white key; for a black key the letter of its sharp spelling
};

// Indexed by key mod 12 (key 0 is A).
constexpr std::array<PitchClass, 12> kPitchClasses{{
    {true, 'A'},
    {false, 'A'},
    {true, 'B'},
    {true, 'C'},
    {false, 'C'},
    {true, 'D'},
    {false, 'D'},
    {true, 'E'},
    {true, 'F'},
    {false, 'F'},
    {true, 'G'},
    {false, 'G'},
}};

struct RangeRow {
    KeyIndex trebleLow, trebleHigh, bassLow, bassHigh;
};

// Indexed by user level.
constexpr std::array<RangeRow, 4> kNoteRanges{{
    {39, 46, 27, 34}, // Novice: C4-G4, C3-G3
    {39, 51, 27, 39}, // Beginner: C4-C5, C3-C4
    {39, 60, 19, 39}, // Intermediate: C4-A5, E2-C4
    {32, 67, 12, 46}, // Advanced: F3-E6, A1-G4
}};

constexpr KeyIndex kTrebleTopKey = 66;
constexpr KeyIndex kBassTopKey = 45;
constexpr int kStepY = 210;

struct LanguageRow {
    std::array<const char16_t*, 7> names;
    const char16_t* middleC;
};

constexpr std::array<LanguageRow, 2> kLanguages{{
    {{u"A", u"B", u"C", u"D", u"E", u"F", u"G"}, u"MC"},
    {{u"La", u"Si", u"Do", u"R\u00e9", u"Mi", u"Fa", u"Sol"}, u"CDo"},
}};

int mod12(int key) {
    return ((key % 12) + 12) % 12;
}

int clampedLevel(int level) {
    return std::clamp(level, 0, 3);
}

} // namespace

bool isWhiteKey(int key) {
    return kPitchClasses[mod12(key)].white;
}

int octaveOf(int key) {
    const int shifted = key + 9;
    return shifted >= 0 ? shifted / 12 : -((11 - shifted) / 12);
}

QChar letterOf(int key) {
    return QChar::fromLatin1(kPitchClasses[mod12(key)].letter);
}

int letterIndexOf(QChar letter) {
    const char16_t c = letter.unicode();
    return c >= u'A' && c <= u'G' ? c - u'A' : -1;
}

KeyIndex noteRangeLow(Clef clef, int userLevel) {
    const RangeRow& row = kNoteRanges[clampedLevel(userLevel)];
    return clef == Clef::Bass ? row.bassLow : row.trebleLow;
}

KeyIndex noteRangeHigh(Clef clef, int userLevel) {
    const RangeRow& row = kNoteRanges[clampedLevel(userLevel)];
    return clef == Clef::Bass ? row.bassHigh : row.trebleHigh;
}

KeyIndex noteRangeLow(Clef clef) {
    return noteRangeLow(clef, appState().user_level);
}
KeyIndex noteRangeHigh(Clef clef) {
    return noteRangeHigh(clef, appState().user_level);
}

KeyIndex staffTopKey(Clef clef) {
    return clef == Clef::Bass ? kBassTopKey : kTrebleTopKey;
}

std::int16_t drillStaffY(int letterKey, Clef clef) {
    const int top = staffTopKey(clef);
    int whiteKeys = 0;
    for (int k = letterKey; k <= top; ++k)
        if (isWhiteKey(k)) ++whiteKeys;
    return static_cast<std::int16_t>(kStepY * (1 + whiteKeys));
}

NoteChoice chooseNote(Clef clef, bool& naturalsOnly, KeyIndex fixedKey) {
    const AppState& state = appState();
    const auto noteType = static_cast<NoteType>(state.note_type);
    if (noteType == NoteType::Natural) naturalsOnly = true;

    int key = fixedKey;
    if (fixedKey == 0 && practisingMisses()) {
        std::vector<KeyIndex> keys;
        for (int k = noteRangeLow(clef); k <= noteRangeHigh(clef); ++k)
            if (!naturalsOnly || isWhiteKey(k)) keys.push_back(KeyIndex(k));
        if (!keys.empty()) key = keys[drawPractised(keys, int(clef), random())];
    } else if (fixedKey == 0) {
        const int lo = noteRangeLow(clef);
        const int hi = noteRangeHigh(clef);
        do {
            key = random().between(lo, hi);
        } while (naturalsOnly && !isWhiteKey(key));
    }
    // A fixed key is taken as it is: drawing again could never change it, so a black fixed key
    // with the naturals-only flag set must not loop for ever.

    int letterKey = key;
    QString accidental;
    const auto sharp = [&] {
        letterKey = key - 1;
        accidental = QStringLiteral("#");
    };
    const auto flat = [&] {
        letterKey = key + 1;
        accidental = QStringLiteral("b");
    };
    if (key == staffTopKey(clef)) {
        // The flat spelling would sit above the highest written position.
        sharp();
    } else if (!isWhiteKey(key)) {
        switch (noteType) {
        case NoteType::InclFlats:
            flat();
            break;
        case NoteType::Mix:
            if (random().coin() % 2 == 1)
                sharp();
            else
                flat();
            break;
        default:
            sharp();
            break;
        }
    }

    NoteChoice choice;
    choice.name = QString(letterOf(letterKey)) + accidental;
    choice.staffY = drillStaffY(letterKey, clef);

    // Enharmonic respelling of some white keys; the conditions are tested in this order and the
    // one-in-three draw is made only when the others allow it.
    const bool extremeTreble = clef == Clef::Treble && (key == 67 || key == 32);
    if (!extremeTreble && state.user_level >= static_cast<int>(UserLevel::Intermediate) && !naturalsOnly &&
        random().oneInThree()) {
        NoteType g = noteType;
        if (g == NoteType::Mix) g = random().coin() % 2 == 0 ? NoteType::InclFlats : NoteType::InclSharps;
        const int pc = mod12(key);
        if (g == NoteType::InclFlats && (pc == 3 || pc == 8)) {
            key -= 1;
            choice.name += QStringLiteral("b");
        } else if (g == NoteType::InclSharps && (pc == 2 || pc == 7)) {
            key += 1;
            choice.name += QStringLiteral("#");
        }
    }
    choice.key = static_cast<KeyIndex>(key);
    questionAsked();
    return choice;
}

bool practisingMisses() {
    return extraSettings().practise_misses;
}

std::size_t drawPractised(const std::vector<KeyIndex>& keys, int clef, Random& random) {
    if (keys.empty()) return 0;
    double total = 0;
    for (KeyIndex k : keys)
        total += noteBoxes().weight(clef, k);
    double r = random.rnd() * total;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        r -= noteBoxes().weight(clef, keys[i]);
        if (r < 0) return i;
    }
    return keys.size() - 1;
}

QString displayName(const QString& name) {
    if (name.isEmpty()) return name;
    const int index = letterIndexOf(name.front());
    if (index < 0) return name;
    return appState().display_note_names[index];
}

void applyNoteLanguage() {
    AppState& state = appState();
    const int language = state.note_name_language;
    if (language == 0 || language == 1) {
        const LanguageRow& row = kLanguages[language];
        for (int i = 0; i < 7; ++i)
            state.display_note_names[i] = QString::fromUtf16(row.names[i]);
        state.middle_c_label = QString::fromUtf16(row.middleC);
    } else if (language == 2) {
        for (int i = 0; i < 7; ++i)
            state.display_note_names[i] = state.custom_note_names[i];
        state.middle_c_label = state.custom_note_names[7];
    }
}

Clef clefOf(const QString& tag) {
    return tag == kBassTag ? Clef::Bass : Clef::Treble;
}

QString tagOf(Clef clef) {
    return clef == Clef::Bass ? kBassTag : kTrebleTag;
}

} // namespace tonmarra
