#include "drills/note_id_form.h"

#include "drills/key_drill_test_support.h"
#include "sound/m_c_play_form.h"
#include "sound/midi_writer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace tonmarra {
namespace {

class NoteIdentification : public test::KeyDrillTest<note_id_form> {
protected:
    // Opening shows the middle-C window modally; the user presses OK there.
    note_id_form* openConfirmingMiddleC(Clef clef) {
        QTimer::singleShot(0, [this] {
            middleCShown = m_c_play_form::instance()->isVisible();
            // After the window has played its note.
            QTimer::singleShot(0, [] { m_c_play_form::instance()->SSCommand1->click(); });
        });
        return open(clef);
    }

    // Played files in order, as names relative to the user folder's midi_tmp.
    QStringList playedNotes() const {
        QStringList names;
        for (const auto& p : media.plays())
            if (p.fileName.contains(QStringLiteral("nottmp")))
                names << p.fileName.section(QLatin1Char('/'), -1);
        return names;
    }

    bool middleCShown = false;
};

QString noteFile(int key) {
    return QString(noteFileName(key))
        .replace(QLatin1Char('\\'), QLatin1Char('/'))
        .section(QLatin1Char('/'), -1);
}

TEST_F(NoteIdentification, OpeningPlaysMiddleCThenTheQuestionAndMarksItsPlace) {
    appState().wide_window = true;
    note_id_form* w = openConfirmingMiddleC(Clef::Treble);
    EXPECT_TRUE(middleCShown);
    EXPECT_EQ(w->caption(), QStringLiteral("Treble Note Identification"));
    EXPECT_EQ(playedNotes(), (QStringList{noteFile(kMiddleC), noteFile(w->session.key)}));
    for (const auto& p : media.plays())
        EXPECT_TRUE(p.waited);

    EXPECT_TRUE(w->question->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->question).topLeft(), QPointF(1635, 2000));
    EXPECT_TRUE(w->question_timer.isActive());
    EXPECT_TRUE(noteHeads(w->canvas()).empty()) << "the note is written only once answered";

    struct Place {
        int button;
        double left, top;
    };
    // A wide window too keeps every button off the keyboard, which spans its width.
    const Place places[] = {
        {note_id_form::Quit, 60, 120},
        {note_id_form::Skip, 60, 3625},
        {note_id_form::Setup, 60, 4120},
        {note_id_form::Help, 0.252 * 9600, 4120},
        {note_id_form::Hint, 0.627 * 9600, 4120},
        {note_id_form::Play, 0.44 * 9600, 4120},
        {note_id_form::MiddleC, 0.815 * 9600, 4120},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.button);
        EXPECT_EQ(w->placement(w->but[p.button]), QRectF(p.left, p.top, 735, 495));
        EXPECT_TRUE(w->but[p.button]->isVisibleTo(w));
    }
    EXPECT_EQ(w->but[note_id_form::MiddleC]->text(), QStringLiteral("&MC"));

    // The question mark blinks.
    w->questionTimerTick();
    EXPECT_FALSE(w->question->isVisibleTo(w));
    w->questionTimerTick();
    EXPECT_TRUE(w->question->isVisibleTo(w));
}

TEST_F(NoteIdentification, PlayAndMiddleCButtonsPlayTheirNotesToTheEnd) {
    note_id_form* w = openConfirmingMiddleC(Clef::Bass);
    media.clear();
    w->but[note_id_form::Play]->click();
    w->but[note_id_form::MiddleC]->click();
    EXPECT_EQ(playedNotes(), (QStringList{noteFile(w->session.key), noteFile(kMiddleC)}));
    EXPECT_FALSE(pointerIsBusy());
}

TEST_F(NoteIdentification, TheHintArrowPointsFromTheLastWrongKeyTowardsTheNote) {
    note_id_form* w = openConfirmingMiddleC(Clef::Treble);
    KeyboardPicture* strip = w->Picture1;

    w->but[note_id_form::Hint]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Please make an attempt before getting a hint!"));
    EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(strip->picture(w->hint_down).visible);
    EXPECT_FALSE(strip->picture(w->hint_up).visible);

    const int key = w->session.key;
    auto arrowX = [&](int wrongKey, int arrow) {
        const KeyboardKey* k = strip->keyControl(wrongKey);
        return std::round(k->x + k->width / 2 - pictureSizePt(strip->picture(arrow).image).width() / 2);
    };
    struct Step {
        int wrongKey;
        bool down;
    };
    // A key above the note, then one below it (both on the treble keyboard: 32..67).
    const int above = key + 3 <= 67 ? key + 3 : key - 1;
    const int below = key - 2 >= 32 ? key - 2 : key + 1;
    for (const Step& s : {Step{above, above > key}, Step{below, below > key}}) {
        SCOPED_TRACE(s.wrongKey);
        clickKey(w, s.wrongKey);
        EXPECT_EQ(w->lastWrongKey, s.wrongKey);
        w->but[note_id_form::Hint]->click();
        const int shown = s.down ? w->hint_down : w->hint_up;
        const int hidden = s.down ? w->hint_up : w->hint_down;
        EXPECT_TRUE(strip->picture(shown).visible);
        EXPECT_FALSE(strip->picture(hidden).visible);
        EXPECT_EQ(strip->picture(shown).x, arrowX(s.wrongKey, shown));
        EXPECT_EQ(strip->picture(shown).y, 30);
    }
    // Any answer hides the arrows; a right one also forgets the wrong key.
    clickKey(w, key);
    EXPECT_FALSE(strip->picture(w->hint_down).visible);
    EXPECT_FALSE(strip->picture(w->hint_up).visible);
    EXPECT_EQ(w->lastWrongKey, 0);
}

TEST_F(NoteIdentification, TwentyFiveAnswersWriteEachNoteThenEndTheSession) {
    appState().sound_on = false; // the drill's own notes play regardless
    note_id_form* w = openConfirmingMiddleC(Clef::Bass);
    for (int i = 0; i < 25; ++i) {
        ASSERT_FALSE(w->session.done) << i;
        const int position = w->session.position;
        const int y = w->session.noteY;
        const std::size_t headsBefore = noteHeads(w->canvas()).size();
        if (i % 2)
            clickKey(w, w->session.key);
        else
            w->but[note_id_form::Skip]->click();
        const auto heads = noteHeads(w->canvas());
        if (position < 5) {
            ASSERT_EQ(heads.size(), headsBefore + 1) << i;
            EXPECT_EQ(heads.back().x1, 1800 * position + 75);
            EXPECT_EQ(heads.back().y1, y);
            EXPECT_EQ(w->placement(w->question).topLeft(), QPointF(1800 * (position + 1) - 165, 2000));
        }
    }
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(appState().bass_answers, 25);
    EXPECT_EQ(appState().bass_correct, 12);
    // Every other note was skipped.
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 12 of 25\nSkipped: 13\n")));
    EXPECT_EQ(w->session.rows, 5);
    for (int b : {0, 1, 2, 4, 5, 6})
        EXPECT_FALSE(w->but[b]->isEnabled()) << b;
    EXPECT_TRUE(w->but[note_id_form::Quit]->isEnabled());
    EXPECT_FALSE(w->question->isVisibleTo(w));
    EXPECT_FALSE(w->question_timer.isActive());
    // Middle C, then one question per answer but the last.
    EXPECT_EQ(playedNotes().size(), 1 + 25);
}

TEST_F(NoteIdentification, SolfegeNamesTheMiddleCButton) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    note_id_form* w = openConfirmingMiddleC(Clef::Treble);
    EXPECT_EQ(w->but[note_id_form::MiddleC]->text(), QStringLiteral("CDo"));
}

} // namespace
} // namespace tonmarra
