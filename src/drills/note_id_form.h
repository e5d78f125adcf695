#pragma once
// The note identification drill, an ear drill: a note is played, a blinking question mark
// stands where it will be written, and the user finds its key on the keyboard. After a wrong key
// a hint arrow tells whether the note lies lower or higher.
#include "drills/key_drill_window.h"

#include <QTimer>

class QLabel;

namespace tonmarra {

// One window class for both clefs: the tag "Treble " or "Bass " decides which.
class note_id_form : public KeyDrillWindow {
    Q_OBJECT
public:
    note_id_form();

    // The "&Treble" or "&Bass" entry of the note identification menu.
    static QString menuItemFor(Clef clef);

    enum Button { Hint = 4, Play = 5, MiddleC = 6 };

    QLabel* question = nullptr;
    QTimer question_timer;
    // Ids of the hint arrows among the strip's pictures.
    int hint_down = -1;
    int hint_up = -1;
    // The last wrong key for the current question; 0 before any.
    KeyIndex lastWrongKey = 0;

    void questionTimerTick();

protected:
    void onLoad() override;
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Note Identification"); }
    QString menuItem() const override { return menuItemFor(clefOf(tag)); }
    void reveal(bool skipped) override;
    void beforeKeyAnswer() override { hideHints(); }
    void afterWrongKey(int key) override { lastWrongKey = KeyIndex(key); }
    void otherButtonClick(int index) override;
    int currentNoteX() const override { return wideSpacing().noteX(session.position); }

private:
    void playQuestion();
    void showQuestionAt(int left);
    void showHint();
    void hideHints();
};

} // namespace tonmarra
