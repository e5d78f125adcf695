#pragma once
// Leitner boxes of the notes: how well the player knows each note of each clef, from the answers
// recorded. A miss puts a note back in the first box, a quick right answer moves it one box up, a
// slow one leaves it where it is. "Practise the notes I miss" asks the notes of low boxes more.
#include <QString>
#include <array>

namespace tonmarra {

struct AnswerRecord;

class NoteBoxes {
public:
    static constexpr int kBoxes = 5;
    // A right answer slower than this does not show the note is known.
    static constexpr int kSlowMs = 3000;
    static constexpr int kKeys = 88;

    // clef: 0 treble, 1 bass, -1 none (the note games without a clef). A note never answered is
    // in the first box.
    int box(int clef, int key) const;
    void answered(int clef, int key, bool right, bool skipped, int responseMs);
    void answered(const AnswerRecord& answer);
    void clear();
    // Relative chance of being asked: the first box 16 times the last; never zero.
    double weight(int clef, int key) const;

private:
    std::array<std::array<signed char, kKeys>, 3> boxes_{};
};

// The current player's boxes, kept up to date by every recorded answer.
NoteBoxes& noteBoxes();
// Rebuilds them from the records of `player` (start-up, and when the player changes).
void reloadNoteBoxes(const QString& player);

} // namespace tonmarra
