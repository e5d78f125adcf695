#pragma once
// How a note played on a keyboard or into the microphone answers a drill or a game: which button
// it stands for, so it takes exactly the path a click takes.
#include "notation/pitch.h"
#include "notation/played_mark.h"

#include <QChar>
#include <vector>

namespace tonmarra {

class Form;

// A played key (MIDI note number) names the written note `asked` when it sounds the same pitch
// class, or, with `exactOctave`, when it is the very key.
bool playedKeyNames(int playedMidi, KeyIndex asked, bool exactOctave);

// The letter button (0..6 for A..G) a played key presses when `askedLetter` is the right one: the
// asked letter when the key names the note, else another letter (the played key's own when that
// differs).
int letterButtonForPlayed(int playedMidi, KeyIndex asked, QChar askedLetter, bool exactOctave);

// Played chords are judged by pitch classes: the same set, in any octave, voicing or doubling.
bool sameChord(const std::vector<int>& playedMidi, const std::vector<int>& writtenKeys);

// A wrong played key shown for a moment as a grey note at x on a drill staff (drill units), so
// the child sees what was played. Black keys show on the line of the white key below, with a sharp.
void showPlayedNote(Form& window, Clef clef, int playedMidi, int x);

// The "Played notes must be in the written octave" setting.
bool playedOctaveStrict();

} // namespace tonmarra
