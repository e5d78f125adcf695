#pragma once
// What the drills answered on the on-screen keyboard share: the keyboard strip under the staff,
// keys that look pressed while the mouse is down and answer like buttons when clicked, the notes
// help with every key named, and the way an answered note finishes its row.
#include "drills/drill_session.h"

namespace tonmarra {

class KeyboardPicture;

// Where the notes of a row go. Narrow rows hold 8 notes; wide rows 5, each followed by a bar line.
struct RowSpacing {
    bool wide = false;
    int perRow = 8;
    int lastRow = 7;
    int noteX(int position) const { return wide ? 1800 * position + 75 : 1125 * position + 125; }
    int nameX(int position) const { return wide ? 1800 * position - 40 : 1125 * position + 10; }
    // Strokes of the clef indicator after `rows` complete rows: a wide session of 5 rows still
    // ends with the whole clef of 8 strokes.
    int indicatorSteps(int rows) const;
};
RowSpacing narrowSpacing();
RowSpacing wideSpacing();

// The keys of the strip answer as the buttons of these indexes.
inline constexpr int kFirstKey = 11;
inline constexpr int kLastKey = 67;

// The white keys whose labels the notes help shows: 12..46 for the bass, 32..67 for the treble.
KeyIndex helpLabelLow(Clef clef);
KeyIndex helpLabelHigh(Clef clef);

class KeyDrillWindow : public DrillWindow {
    Q_OBJECT
public:
    KeyDrillWindow();

    KeyboardPicture* Picture1 = nullptr;

    // The buttons every keyboard drill has first; drills number their own from 4 on.
    enum CommonButton { Help = 0, Skip = 1, Setup = 2, Quit = 3 };

protected:
    static constexpr int kStaffTop = 1470;
    static constexpr int kStripTop = 4630;
    static constexpr int kButtonWidth = 735;
    static constexpr int kButtonHeight = 495;
    // Buttons at the left edge of a narrow window.
    static constexpr int kButtonLeft = 60;

    void onLoad() override;
    // Keys answer the question; the four common buttons do the same in every keyboard drill.
    void butClick(int index) override;
    // A played key answers as the key clicked, in its octave; any key of the piano, not only the strip's.
    void playedNote(const PlayedNote& note) override;
    // Where the current note is written, for the grey note of a wrong played key.
    virtual int currentNoteX() const = 0;
    // Writes the answered (or skipped) note's name and moves on to the next question.
    virtual void reveal(bool skipped) = 0;
    // Hooks around a key's answer: before it is judged, and after a wrong one has shaken the faces.
    virtual void beforeKeyAnswer() {}
    virtual void afterWrongKey(int key) {}
    // A button of the drill's own, beyond the common four.
    virtual void otherButtonClick(int index) {}
    // The window font from its width, the drill scale and the keyboard strip for `clef`.
    void layOutKeyboard(Clef clef);
    // Quit at the top left, Skip and Setup at the left above the keyboard: the strip spans the
    // window at every size, so no button may stand beside it.
    void placeCommonButtons();
    // Colours, icon of the icon-panel button, caption, faces, progress pictures, staff and clef.
    void dressWindow(const ColourScheme& scheme, int iconButton);
    // "&Help": every key of the clef's range named while the notes help is open.
    void showNotesHelpWithKeyNames();
    // Writes the note's name over it at once, in the skip colour for a skipped note.
    void showName(const RowSpacing& spacing, bool skipped);
    // Moves the progress on; after the last note of a row the next row starts on a fresh staff. True when that completed the session (then
    // `done` is set and the caller stops).
    bool finishAnswer(const RowSpacing& spacing, int firstButton, int lastButton);
    // A new question drawn at the current position.
    void askAndDraw(const RowSpacing& spacing);

private:
    void answerKey(int key);
};

} // namespace tonmarra
