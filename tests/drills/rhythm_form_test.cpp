#include "drills/rhythm_form.h"

#include "drills/drill_test_support.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/diff_level.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>

namespace tonmarra {
namespace {

QImage asImage(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage shipped(const QString& name) {
    return loadPicture(name).convertToFormat(QImage::Format_ARGB32);
}

class RhythmDrill : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 640;
        random().seed(77);
    }

    void TearDown() override {
        appState().closing_all = true;
        if (window && window->isLoaded()) window->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    // As the "&Rhythm" command opens it.
    rhythm_form* open() {
        show_busy_pointer();
        window = new rhythm_form();
        window->showForm();
        return window;
    }

    void play() { window->but[rhythm_form::Play]->click(); }
    void answerRight() { window->but[std::size_t(window->answer)]->click(); }

    std::vector<QString> midiPlays() const {
        std::vector<QString> names;
        for (const auto& p : media.plays())
            if (p.device == MediaKind::Sequencer) names.push_back(QFileInfo(p.fileName).fileName());
        return names;
    }

    // The pictures of row k that are showing, by kind.
    int shownNotes(int k) const {
        int n = 0;
        for (int j = 0; j < 7; ++j)
            n += window->rhythm_note[std::size_t(7 * k + j)]->isVisibleTo(window) ? 1 : 0;
        return n;
    }
    int shownBars(int k) const {
        int n = 0;
        for (int j = 1; j <= 3; ++j)
            n += window->bar_line[std::size_t(3 * k + j)]->isVisibleTo(window) ? 1 : 0;
        return n;
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    QPointer<rhythm_form> window;
};

TEST_F(RhythmDrill, FirstActivationLaysOutTheRowsButtonsAndFrame) {
    rhythm_form* w = open();
    const double W = 9600, H = 6690;
    EXPECT_EQ(w->caption(), QStringLiteral("Rhythm"));
    EXPECT_EQ(w->backColour(), paletteColour(7));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_tech_rhythm"), true));
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(pointerIsBusy());

    const double r = int(0.05872 * H);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QRectF box = w->placement(w->rhythm[std::size_t(i)]);
        EXPECT_DOUBLE_EQ(box.left(), 0.01 * W);
        EXPECT_DOUBLE_EQ(box.top(), H / 4.5 * i + 0.075 * H);
        EXPECT_DOUBLE_EQ(box.width(), 0.63 * W);
        EXPECT_DOUBLE_EQ(box.height(), 0.15 * H);
        EXPECT_TRUE(w->rhythm[std::size_t(i)]->isVisibleTo(w));
        const QRectF b = w->placement(w->but[std::size_t(i)]);
        EXPECT_DOUBLE_EQ(b.left(), 0.65 * W);
        EXPECT_DOUBLE_EQ(b.center().y(), box.center().y());
        EXPECT_DOUBLE_EQ(b.height(), r);
        EXPECT_EQ(w->but[std::size_t(i)]->text(), QStringLiteral("<Selection &%1").arg(i + 1));
    }
    const QStringList commands{QStringLiteral("&Play Rhythm"), QStringLiteral("&Repeat Rhythm"),
                               QStringLiteral("&Skip"), QStringLiteral("&Setup"), QStringLiteral("&Quit")};
    for (int i = 4; i <= 8; ++i) {
        SCOPED_TRACE(i);
        const QRectF b = w->placement(w->but[std::size_t(i)]);
        EXPECT_EQ(w->but[std::size_t(i)]->text(), commands[i - 4]);
        EXPECT_DOUBLE_EQ(b.left(), 0.82 * W);
        EXPECT_NEAR(b.top(), w->placement(w->but[2]).top() + 0.085 * H * (i - 4), 1e-9);
        EXPECT_DOUBLE_EQ(b.height(), r);
        EXPECT_TRUE(w->but[std::size_t(i)]->isVisibleTo(w));
    }

    EXPECT_DOUBLE_EQ(w->placement(w->face_right).top(), 0.05 * H);
    EXPECT_DOUBLE_EQ(w->placement(w->face_right).left(), 0.82 * W);
    EXPECT_DOUBLE_EQ(w->placement(w->face_left).left(), 0.82 * W + 0.1 * 480);
    EXPECT_EQ(w->placement(w->t_sig_Frame).topLeft(), QPointF(0.82 * W, 0.15 * H));
    EXPECT_EQ(w->t_sig_Frame->title(), QStringLiteral("Time"));
    EXPECT_TRUE(w->t_sig_option[4]->isChecked());
    EXPECT_EQ(w->timeSignature, 4);
    EXPECT_FALSE(w->t_sig_option[1]->isVisibleTo(w));
    EXPECT_EQ(w->t_sig_option[1]->text(), QStringLiteral("6 / 8"));
    EXPECT_EQ(w->t_sig_option[2]->text(), QStringLiteral("2 / 4"));

    EXPECT_DOUBLE_EQ(w->gap, 0.03 * 0.63 * W);
    const QRectF tick = w->placement(w->check_icon);
    EXPECT_DOUBLE_EQ(tick.center().x(), w->placement(w->but[0]).center().x());
    EXPECT_DOUBLE_EQ(w->checkOffset, int(0.3 * r) + tick.height());
    EXPECT_FALSE(w->check_icon->isVisibleTo(w));
    EXPECT_EQ(asImage(w->Image1[0]), shipped(QStringLiteral("nfb.7")));
    EXPECT_EQ(asImage(w->Image1[8]), shipped(QStringLiteral("nft.8")));
    EXPECT_EQ(w->patternCount, 10);

    // Before the first rhythm only Play, Setup and Quit do anything.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w->but[std::size_t(i)]->isEnabled(), i == 4 || i == 7 || i == 8) << i;
}

TEST_F(RhythmDrill, PlayDrawsFourDifferentPatternsAndPlaysTheAnswersFile) {
    rhythm_form* w = open();
    std::set<int> seen;
    for (int question = 0; question < 24; ++question) { // the 25th completes the session
        SCOPED_TRACE(question);
        media.clear();
        play();
        ASSERT_GE(w->answer, 0);
        ASSERT_LE(w->answer, 3);
        const std::set<int> row(w->usedPatterns.begin(), w->usedPatterns.end());
        EXPECT_EQ(row.size(), 4u);
        for (int n : w->usedPatterns) {
            EXPECT_GE(n, 0);
            EXPECT_LT(n, 10); // Novice
            seen.insert(n);
        }
        const QString file = rhythm::rhythmFileName(4, w->usedPatterns[std::size_t(w->answer)]);
        EXPECT_EQ(w->soundFile, file);
        ASSERT_EQ(media.plays().size(), 1u);
        EXPECT_FALSE(media.plays()[0].waited);
        EXPECT_EQ(QFileInfo(media.plays()[0].fileName).fileName(), file);

        // Pending: the selections answer, Play and the time signatures wait.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(w->but[std::size_t(i)]->isEnabled());
        EXPECT_FALSE(w->but[rhythm_form::Play]->isEnabled());
        EXPECT_TRUE(w->but[rhythm_form::Repeat]->isEnabled());
        EXPECT_TRUE(w->but[rhythm_form::Skip]->isEnabled());
        EXPECT_FALSE(w->t_sig_Frame->isEnabled());
        EXPECT_FALSE(w->t_sig_option[3]->isEnabled());
        // Locked, yet still read in their own colours, not faded away.
        for (QWidget* sig : {static_cast<QWidget*>(w->t_sig_Frame), static_cast<QWidget*>(w->t_sig_option[3])}) {
            EXPECT_TRUE(sig->isVisible());
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
                EXPECT_EQ(sig->palette().color(QPalette::Disabled, role),
                          sig->palette().color(QPalette::Active, role));
        }
        answerRight();
    }
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(RhythmDrill, RowsShowTheirNotesBarsAndTimeSignature) {
    rhythm_form* w = open();
    play();
    const double top = w->pictureTop();
    EXPECT_DOUBLE_EQ(top, (0.15 * 6690 - 600) / 2.1);

    struct Case {
        int option; // t_sig_option index
        int pattern;
        int notes, bars;
    };
    // 214124X in 4/4: six notes, one bar; 4301111 in 2/4: three bars; 0400405 in 6/8: two bars.
    for (const Case& c : {Case{4, 3, 6, 1}, Case{2, 12, 7, 3}, Case{1, 30, 7, 2}, Case{3, 0, 7, 2}}) {
        SCOPED_TRACE(c.pattern);
        // Between questions, as the user would; 6/8 is clicked although its option stays hidden.
        w->enable_selections(false);
        w->t_sig_option[std::size_t(c.option)]->click();
        const int t = c.option == 1 ? 6 : c.option;
        EXPECT_EQ(w->timeSignature, t);
        // A row drawn again keeps no bar line of the rhythm it showed before.
        w->usedPatterns[2] = c.pattern;
        w->display_rhythm(2);
        EXPECT_EQ(shownNotes(2), c.notes);
        EXPECT_EQ(shownBars(2), c.bars);
        EXPECT_EQ(asImage(w->time_sig[3]), shipped(rhythm::timeSigPictureName(t)));

        const std::string_view p = rhythm::pattern(rhythm::tableDigit(t), c.pattern);
        const RhythmRowLayout want = layOutRhythmRow(p, t, w->gap, {300, 465, 240, 330, 240, 330}, 240, 60);
        EXPECT_EQ(w->placement(w->time_sig[3]), QRectF(want.timeSigLeft, top, 240, 600));
        for (int j = 0; j < c.notes; ++j) {
            QLabel* n = w->rhythm_note[std::size_t(14 + j)];
            EXPECT_EQ(n->parentWidget(), w->rhythm[2]);
            EXPECT_DOUBLE_EQ(w->placement(n).left(), want.noteLeft[std::size_t(j)]);
            EXPECT_DOUBLE_EQ(w->placement(n).top(), top);
            EXPECT_EQ(asImage(n), shipped(rhythm::notePictureName(p[std::size_t(j)] - '0')));
        }
        for (int j = 0; j < c.bars; ++j)
            EXPECT_DOUBLE_EQ(w->placement(w->bar_line[std::size_t(7 + j)]).left(),
                             want.barLineLeft[std::size_t(j)]);
        EXPECT_DOUBLE_EQ(w->placement(w->bar_end[3]).left(), want.barEndLeft);
        EXPECT_TRUE(w->bar_end[3]->isVisibleTo(w));
    }
}

TEST_F(RhythmDrill, TheTimeSignatureChoosesTheTableAndItsFiles) {
    rhythm_form* w = open();
    w->t_sig_option[3]->click();
    play();
    EXPECT_EQ(w->timeSignature, 3);
    EXPECT_TRUE(w->soundFile.startsWith(QStringLiteral("rythm3")));
    answerRight();
    w->t_sig_option[2]->click();
    play();
    EXPECT_TRUE(w->soundFile.startsWith(QStringLiteral("rythm4")));
    // The answer for pattern 7 of the four-beat table is rythm407.
    answerRight();
    w->t_sig_option[4]->click();
    for (int i = 0; i < 200; ++i) {
        play();
        if (w->usedPatterns[std::size_t(w->answer)] == 7) break;
        answerRight();
    }
    ASSERT_EQ(w->usedPatterns[std::size_t(w->answer)], 7);
    EXPECT_EQ(w->soundFile, QStringLiteral("rythm407"));
    media.clear();
    w->but[rhythm_form::Repeat]->click();
    ASSERT_EQ(midiPlays().size(), 1u);
    EXPECT_EQ(midiPlays()[0], QStringLiteral("rythm407"));
}

TEST_F(RhythmDrill, ARightSelectionTicksItAndAdvancesTheProgress) {
    rhythm_form* w = open();
    play();
    const int right = w->answer;
    answerRight();
    const QRectF tick = w->placement(w->check_icon);
    EXPECT_TRUE(w->check_icon->isVisibleTo(w));
    EXPECT_DOUBLE_EQ(tick.top(), w->placement(w->but[std::size_t(right)]).top() - w->checkOffset);
    EXPECT_TRUE(w->Image1[0]->isVisibleTo(w));
    EXPECT_EQ(w->placement(w->Image1[0]).topLeft(), QPointF(1460, 6200));
    EXPECT_EQ(w->session.position, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(w->but[std::size_t(i)]->isEnabled());
    EXPECT_TRUE(w->but[rhythm_form::Play]->isEnabled());
    EXPECT_FALSE(w->but[rhythm_form::Skip]->isEnabled());
    EXPECT_TRUE(w->t_sig_Frame->isEnabled());
    EXPECT_TRUE(w->t_sig_option[2]->isEnabled());

    // The next rhythm hides the tick again.
    play();
    EXPECT_FALSE(w->check_icon->isVisibleTo(w));
}

TEST_F(RhythmDrill, AWrongSelectionShakesTheFacesAndWaits) {
    rhythm_form* w = open();
    play();
    media.clear();
    const double slept = clock.slept();
    w->but[std::size_t((w->answer + 1) % 4)]->click();
    EXPECT_GE(clock.slept() - slept, 1.2 - 1e-9);
    ASSERT_EQ(media.plays().size(), 1u);
    EXPECT_TRUE(media.plays()[0].fileName.endsWith(QStringLiteral("uhuh.wav")));
    EXPECT_FALSE(w->face_left->isVisibleTo(w));
    EXPECT_FALSE(w->face_right->isVisibleTo(w));
    EXPECT_EQ(w->session.position, 1);
    EXPECT_FALSE(w->check_icon->isVisibleTo(w));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w->but[std::size_t(i)]->isEnabled());
    // And the user may try again.
    answerRight();
    EXPECT_EQ(w->session.position, 2);
}

TEST_F(RhythmDrill, SkipNamesTheSelectionAndCountsAsAStep) {
    rhythm_form* w = open();
    play();
    const int right = w->answer;
    w->but[rhythm_form::Skip]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("Rhythm = Selection %1").arg(right + 1));
    EXPECT_EQ(dialogs.messages()[0].title, kAppTitle);
    EXPECT_TRUE(w->check_icon->isVisibleTo(w));
    EXPECT_DOUBLE_EQ(w->placement(w->check_icon).top(),
                     w->placement(w->but[std::size_t(right)]).top() - w->checkOffset);
    EXPECT_EQ(w->session.position, 2);
    EXPECT_FALSE(w->but[rhythm_form::Skip]->isEnabled());
    EXPECT_TRUE(w->but[rhythm_form::Play]->isEnabled());
}

TEST_F(RhythmDrill, TwentyFiveStepsCompleteTheSession) {
    appState().sound_on = false;
    rhythm_form* w = open();
    for (int step = 0; step < 25; ++step) {
        ASSERT_FALSE(w->session.done) << step;
        play();
        if (step % 2 == 0)
            answerRight();
        else
            w->but[rhythm_form::Skip]->click();
        if (step < 24) {
            EXPECT_EQ(w->session.rows, (step + 1) / 5) << step;
        }
    }
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(w->session.rows, 5);
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 13 of 25\nSkipped: 12\n")));
    for (int i = 0; i <= 7; ++i)
        EXPECT_FALSE(w->but[std::size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(w->but[rhythm_form::Quit]->isEnabled());
    EXPECT_TRUE(w->Timer1.isActive());
    ASSERT_FALSE(midiPlays().empty());
    EXPECT_EQ(midiPlays().back(), QStringLiteral("hall_of.mid"));
    // The drill counts nothing in the note-reading counters.
    EXPECT_EQ(appState().treble_answers, 0);

    const std::size_t drawn = w->canvas().primitives().size();
    w->timer1Tick();
    EXPECT_GT(w->canvas().primitives().size(), drawn);
}

TEST_F(RhythmDrill, SetupChangesThePatternPool) {
    rhythm_form* w = open();
    QTimer::singleShot(0, [] {
        diff_level* setup = diff_level::instance();
        setup->level[3]->click();
        setup->Command1->click();
    });
    w->but[rhythm_form::Setup]->click();
    EXPECT_EQ(appState().user_level, 3);
    EXPECT_EQ(w->patternCount, 40);
    bool beyondNovice = false;
    for (int i = 0; i < 20 && !beyondNovice; ++i) {
        play();
        for (int n : w->usedPatterns)
            beyondNovice |= n >= 30;
        answerRight();
    }
    EXPECT_TRUE(beyondNovice);
}

TEST_F(RhythmDrill, QuitAsksStopsTheRhythmAndEnablesTheMenu) {
    rhythm_form* w = open();
    play();
    dialogs.answer(MsgResult::Cancel);
    w->but[rhythm_form::Quit]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("This will end your Rhythm session."));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Rhythm"));
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_tech_rhythm"), true));

    media.clear();
    w->but[rhythm_form::Quit]->click();
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_tech_rhythm")));
    EXPECT_EQ(shell.childClosings, 1);
    EXPECT_TRUE(media.log(MediaKind::Sequencer).contains(QStringLiteral("Sequencer Close")));
}

} // namespace
} // namespace tonmarra
