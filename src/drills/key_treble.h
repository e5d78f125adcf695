#pragma once
// The piano keys drill: a note on the staff, answered by clicking its key, in its octave, on the
// keyboard below. Natural notes go eight to a row; with accidentals five, each behind a bar line.
#include "drills/key_drill_window.h"

namespace tonmarra {

// One window class for both clefs: the tag "Treble " or "Bass " decides which.
class key_treble : public KeyDrillWindow {
    Q_OBJECT
public:
    key_treble();

    // The "&Piano Keys" menu entry of a clef.
    static QString menuItemFor(Clef clef);

    // Fixed when the window loads: a later change of note type changes the notes, not the rows.
    const RowSpacing& spacing() const { return spacing_; }

protected:
    void onLoad() override;
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Piano Keys"); }
    QString menuItem() const override { return menuItemFor(clefOf(tag)); }
    void reveal(bool skipped) override;
    int currentNoteX() const override { return spacing_.noteX(session.position); }

private:
    RowSpacing spacing_ = narrowSpacing();
};

} // namespace tonmarra
