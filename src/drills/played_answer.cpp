#include "drills/played_answer.h"

#include "platform/form.h"
#include "platform/note_input.h"
#include "settings/extra_settings.h"

#include <set>

namespace tonmarra {

namespace {
int pitchClass(int midi) {
    return ((midi % 12) + 12) % 12;
}
} // namespace

bool playedKeyNames(int playedMidi, KeyIndex asked, bool exactOctave) {
    const int askedMidi = midiOfKeyIndex(asked);
    return exactOctave ? playedMidi == askedMidi : pitchClass(playedMidi) == pitchClass(askedMidi);
}

int letterButtonForPlayed(int playedMidi, KeyIndex asked, QChar askedLetter, bool exactOctave) {
    const int right = letterIndexOf(askedLetter);
    if (right < 0) return 0;
    if (playedKeyNames(playedMidi, asked, exactOctave)) return right;
    const int own = letterIndexOf(letterOf(keyIndexOfMidi(playedMidi)));
    return own >= 0 && own != right ? own : (right + 1) % 7;
}

bool sameChord(const std::vector<int>& playedMidi, const std::vector<int>& writtenKeys) {
    std::set<int> played, written;
    for (int m : playedMidi)
        played.insert(pitchClass(m));
    for (int k : writtenKeys)
        written.insert(pitchClass(midiOfKeyIndex(k)));
    return !written.empty() && played == written;
}

void showPlayedNote(Form& window, Clef clef, int playedMidi, int x) {
    const int key = keyIndexOfMidi(playedMidi);
    const bool black = !isWhiteKey(key);
    showPlayedNoteHead(window, QPointF(x, drillStaffY(black ? key - 1 : key, clef)), QSizeF(780, 390), black);
}

bool playedOctaveStrict() {
    return extraSettings().played_octave_strict;
}

} // namespace tonmarra
