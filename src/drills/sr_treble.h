#pragma once
// The sight-reading drill: one whole note at a time on a treble or bass staff, named with one of
// seven letter buttons; eight rows of eight notes make a session.
#include "drills/drill_session.h"

namespace tonmarra {

// One window class for both clefs: the tag "Treble " or "Bass " decides which. Each command
// creates its own window, so the two clefs are independent windows.
class SRTreble : public DrillWindow {
    Q_OBJECT
public:
    SRTreble();

    // The "&Sight Read" menu entry of a clef.
    static QString menuItemFor(Clef clef);

    static constexpr int kNotesPerRow = 8;
    static constexpr int kLastRow = 7;

protected:
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Sight Reading"); }
    QString menuItem() const override { return menuItemFor(clefOf(tag)); }
    void butClick(int index) override;
    void playedNote(const PlayedNote& note) override;

private:
    void askNote(int x);
    void reveal(bool skipped);
};

// Where the buttons and notes go, in drill units.
int letterButtonLeft(int index);  // 0..6
int commandButtonLeft(int index); // 7..10
int noteLeft(int position);       // 1..8
int nameLeft(int position);

} // namespace tonmarra
