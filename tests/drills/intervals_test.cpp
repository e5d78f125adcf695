#include "drills/intervals.h"

#include "drills/drill_test_support.h"
#include "drills/interval_setup.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/interval_choices.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

// The key a written note sounds: the white key at its height, moved by its accidental.
std::optional<int> soundingKey(const QString& name, int y) {
    for (int k = 0; k < 88; ++k) {
        if (!isWhiteKey(k) || drillStaffY(k, Clef::Treble) != y) continue;
        if (name.isEmpty() || letterOf(k) != name.front()) return std::nullopt;
        const QString accidental = name.mid(1);
        if (accidental == QLatin1String("")) return k;
        if (accidental == QLatin1String("#")) return k + 1;
        if (accidental == QLatin1String("##")) return k + 2;
        if (accidental == QLatin1String("b")) return k - 1;
        if (accidental == QLatin1String("bb")) return k - 2;
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- rules ----

TEST(IntervalRules, SecondNoteIsSpelledFromTheFirst) {
    struct Case {
        const char* what;
        int type;
        bool up;
        int startKey; // drawn from the table; carries the first letter
        int firstKey;
        const char* firstName;
        const char* secondName;
        int secondKey;
    };
    const Case cases[] = {
        {"Cb up a major 3rd", 4, true, 51, 50, "Cb", "Eb", 54},
        {"E# up a major 3rd", 4, true, 43, 44, "E#", "G##", 48},
        {"A down a major 2nd", 2, false, 48, 48, "A", "G", 46},
        {"A down a minor 2nd", 1, false, 48, 48, "A", "G#", 47},
        {"G up an octave", 11, true, 46, 46, "G", "G", 58},
        {"unison keeps the name", 0, true, 44, 44, "F", "F", 44},
        {"unison of a respelled note", 0, false, 51, 50, "Cb", "Cb", 50},
        {"F# up a perfect 5th", 6, true, 45, 45, "F#", "C#", 52},
        {"Bb up a major 3rd", 4, true, 37, 37, "Bb", "D", 41},
        {"Db down a minor 3rd", 3, false, 40, 40, "Db", "Bb", 37},
        {"C down a perfect 4th wraps to G", 5, false, 39, 39, "C", "G", 34},
        {"Cb up a minor 2nd", 1, true, 51, 50, "Cb", "Dbb", 51},
        {"B# up a major 7th", 10, true, 50, 51, "B#", "A##", 62},
        {"Fb down a major 2nd", 2, false, 44, 43, "Fb", "Ebb", 41},
        {"G up a minor 6th", 7, true, 46, 46, "G", "Eb", 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int letterKey = isWhiteKey(c.startKey)
                                  ? c.startKey
                                  : c.startKey + (QLatin1String(c.firstName).endsWith(u'#') ? -1 : 1);
        const NoteChoice first{KeyIndex(c.firstKey), QString::fromLatin1(c.firstName),
                               drillStaffY(letterKey, Clef::Treble)};
        const IntervalSecond second = secondNote(c.type, c.up, KeyIndex(c.startKey), first);
        EXPECT_EQ(second.name, QString::fromLatin1(c.secondName));
        EXPECT_EQ(second.key, c.secondKey);
        const int steps = intervalKind(c.type).letterSteps;
        EXPECT_EQ(second.y, first.staffY - (c.up ? 1 : -1) * 210 * steps);
        EXPECT_EQ(soundingKey(second.name, second.y), c.secondKey);
    }
}

TEST(IntervalRules, StartKeysKeepBothNotesBetweenF3AndKey59) {
    // First-key ranges by interval, up and down.
    const int upHigh[] = {58, 57, 57, 54, 54, 53, 51, 49, 49, 47, 47, 46};
    const int downLow[] = {32, 34, 34, 36, 36, 38, 39, 41, 41, 43, 43, 44};
    const int downHigh[] = {58, 59, 59, 58, 58, 59, 58, 58, 58, 58, 58, 58};
    const double justBelowOne = 0.9999999;
    for (int type = 0; type < 12; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(intervalStartKey(type, true, 0), 32);
        EXPECT_EQ(intervalStartKey(type, true, justBelowOne), upHigh[type]);
        EXPECT_EQ(intervalStartKey(type, false, 0), downLow[type]);
        EXPECT_EQ(intervalStartKey(type, false, justBelowOne), downHigh[type]);
        const int semitones = intervalKind(type).semitones;
        // A respelled first note moves one key; both notes still stay on the drill's keys.
        EXPECT_LE(upHigh[type] + semitones, 59);
        EXPECT_GE(downLow[type] - semitones, 32);
    }
}

TEST(IntervalRules, DirectionFollowsTheSetupAndMixGoesBothWays) {
    Random r;
    r.seed(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(chooseDirection(IntervalChoices::Up, r));
        EXPECT_FALSE(chooseDirection(IntervalChoices::Down, r));
    }
    int down = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i)
        if (!chooseDirection(IntervalChoices::Mix, r)) ++down;
    EXPECT_GT(down, draws * 4 / 10);
    EXPECT_LT(down, draws * 6 / 10);
}

TEST(IntervalRules, ModesCycleWithTheirTitlesAndButtonCaptions) {
    EXPECT_EQ(nextMode(IntervalMode::EarTest), IntervalMode::Read);
    EXPECT_EQ(nextMode(IntervalMode::Read), IntervalMode::Display);
    EXPECT_EQ(nextMode(IntervalMode::Display), IntervalMode::EarTest);
    EXPECT_EQ(modeTitleOf(IntervalMode::EarTest), QStringLiteral("EAR TEST"));
    EXPECT_EQ(modeTitleOf(IntervalMode::Read), QStringLiteral("READ"));
    EXPECT_EQ(modeTitleOf(IntervalMode::Display), QStringLiteral("DISPLAY"));
    EXPECT_EQ(modeButtonCaption(IntervalMode::EarTest), QStringLiteral("Re&ad"));
    EXPECT_EQ(modeButtonCaption(IntervalMode::Read), QStringLiteral("Displ&ay"));
    EXPECT_EQ(modeButtonCaption(IntervalMode::Display), QStringLiteral("E&ar Test"));
    EXPECT_EQ(clefIndicatorSteps(1), 2);
    EXPECT_EQ(clefIndicatorSteps(3), 6);
    EXPECT_EQ(clefIndicatorSteps(4), 7);
    EXPECT_EQ(clefIndicatorSteps(5), 8);
}

// ---- the window ----

class IntervalsDrill : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QDir().mkpath(QStringLiteral("midi_tmp"));
        resetAppState();
        intervalChoices() = IntervalChoices{};
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        setScreenSizePx(640, 480);
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(4711);
    }

    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<intervals>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        interval_setup::instance()->hide();
        prompt::instance()->hide();
        intervalChoices() = IntervalChoices{};
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    // As the "&Intervals" command opens it.
    intervals* open() {
        show_busy_pointer();
        auto* w = new intervals();
        w->showForm();
        windows.emplace_back(w);
        return w;
    }

    static int buttonOf(intervals* w, const QString& caption) {
        for (int i = 0; i < intervals::kAnswerButtons; ++i)
            if (w->but[i]->isVisibleTo(w) && w->but[i]->text() == caption) return i;
        return -1;
    }
    static void answerRight(intervals* w) {
        const int i = buttonOf(w, w->intervalName);
        ASSERT_GE(i, 0) << w->intervalName.toStdString();
        w->but[std::size_t(i)]->click();
    }
    static int wrongButton(intervals* w) {
        for (std::size_t i = 0; i < w->answerTypes.size(); ++i)
            if (w->but[i]->text() != w->intervalName) return int(i);
        return -1;
    }

    // The interval file as patched, and the files the Sequencer played.
    QByteArray intervalFile() const {
        QFile f(folder.filePath(QStringLiteral("midi_tmp/interval.mid")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int intervalPlays() const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(QStringLiteral("midi_tmp/interval.mid"))) {
                EXPECT_TRUE(p.waited);
                ++n;
            }
        return n;
    }
    int playsOf(const QString& name) const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(name)) ++n;
        return n;
    }
    // Texts printed on the window since primitive `from`.
    static QStringList textsSince(intervals* w, std::size_t from) {
        QStringList texts;
        const auto& p = w->canvas().primitives();
        for (std::size_t i = from; i < p.size(); ++i)
            if (p[i].kind == Kind::Text) texts << p[i].text;
        return texts;
    }
    // Centres of the whole-note heads drawn since primitive `from`.
    static std::vector<QPointF> noteHeadsSince(intervals* w, std::size_t from) {
        std::vector<QPointF> heads;
        const auto& p = w->canvas().primitives();
        for (std::size_t i = from; i < p.size(); ++i)
            if (p[i].kind == Kind::Ellipse && p[i].radius == 390 && !p[i].arc)
                heads.emplace_back(p[i].x1, p[i].y1);
        return heads;
    }
    void expectQuestionConsistent(intervals* w) {
        const IntervalKind& kind =
            intervalKind(int(std::find(IntervalChoices::intervalCaptions().begin(),
                                       IntervalChoices::intervalCaptions().end(), w->intervalName) -
                             IntervalChoices::intervalCaptions().begin()));
        EXPECT_EQ(std::abs(w->secondKey - w->firstKey), kind.semitones);
        EXPECT_EQ(std::abs(w->secondY - w->firstY), 210 * kind.letterSteps);
        EXPECT_EQ(soundingKey(w->firstName, w->firstY), w->firstKey) << w->firstName.toStdString();
        EXPECT_EQ(soundingKey(w->secondName, w->secondY), w->secondKey) << w->secondName.toStdString();
        EXPECT_GE(std::min(w->firstKey, w->secondKey), 31); // F3, or Fb3 respelled... never below E3
        EXPECT_LE(std::max(w->firstKey, w->secondKey), 60);
        const QByteArray bytes = intervalFile();
        ASSERT_EQ(bytes.size(), 84);
        EXPECT_EQ(quint8(bytes[63]), w->firstKey + 21);
        EXPECT_EQ(quint8(bytes[66]), w->firstKey + 21);
        EXPECT_EQ(quint8(bytes[69]), w->secondKey + 21);
        EXPECT_EQ(quint8(bytes[72]), w->secondKey + 21);
    }

    test::TempCurrentDir folder;
    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    std::vector<QPointer<intervals>> windows;
};

TEST_F(IntervalsDrill, OpensInEarTestWaitingForPlay) {
    intervals* w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Intervals"));
    EXPECT_EQ(w->tag, QStringLiteral("Treble "));
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_tech_interval"), true));
    EXPECT_FALSE(pointerIsBusy());
    EXPECT_EQ(w->backColour(), paletteColour(1));
    EXPECT_EQ(intervalFile().size(), 84); // the template is written on load

    ASSERT_EQ(w->but.size(), 18u);
    const char* commands[] = {"&Skip", "Set&up", "Re&ad", "R&epeat", "&Play", "&Quit"};
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        const double top = i < 6 ? 4843 : i < 12 ? 5328 : 5812;
        EXPECT_EQ(w->placement(w->but[i]), QRectF(240 + 1560 * (i % 6), top, 1215, 378));
        EXPECT_TRUE(w->but[i]->isVisibleTo(w));
        EXPECT_EQ(w->but[i]->text(),
                  i < 12 ? IntervalChoices::intervalCaptions()[i] : QString::fromLatin1(commands[i - 12]));
    }
    // Nothing to answer or repeat before the first question.
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(w->but[i]->isEnabled()) << i;
    EXPECT_FALSE(w->but[intervals::Repeat]->isEnabled());
    EXPECT_TRUE(w->but[intervals::Play]->isEnabled());
    EXPECT_TRUE(w->but[intervals::Skip]->isEnabled());
    EXPECT_TRUE(media.plays().empty());
    EXPECT_TRUE(noteHeadsSince(w, 0).empty());
    EXPECT_EQ(textsSince(w, 0), QStringList({"EAR TEST", "EAR TEST"}));
}

TEST_F(IntervalsDrill, WholeEarTestSessionOfTwentyFiveIntervals) {
    appState().sound_on = true;
    intervals* w = open();
    for (int q = 0; q < 25; ++q) {
        SCOPED_TRACE(q);
        ASSERT_FALSE(w->session.done);
        const int playedBefore = intervalPlays();
        const qsizetype logBefore = media.log(MediaKind::Sequencer).size();
        QTest::mouseClick(w->but[intervals::Play], Qt::LeftButton);

        // Patched (the Sequencer closed first), then played and waited for; nothing drawn.
        ASSERT_EQ(intervalPlays(), playedBefore + 1);
        const QStringList log = media.log(MediaKind::Sequencer).mid(logBefore);
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[0], QStringLiteral("Sequencer Wait"));
        EXPECT_EQ(log[1], QStringLiteral("Sequencer Close+wait"));
        expectQuestionConsistent(w);
        EXPECT_TRUE(noteHeadsSince(w, 0).empty()); // the screen was redrawn for the question
        EXPECT_FALSE(w->but[intervals::Play]->isEnabled());
        EXPECT_TRUE(w->but[intervals::Repeat]->isEnabled());
        EXPECT_GE(w->secondKey, w->firstKey); // the choices go up unless set otherwise

        const std::size_t before = w->canvas().primitives().size();
        answerRight(w);
        if (q < 24) {
            // Both notes and the name are revealed; the next question waits for Play.
            const auto heads = noteHeadsSince(w, before);
            ASSERT_EQ(heads.size(), 2u);
            EXPECT_EQ(heads[0], QPointF(3200, w->firstY));
            EXPECT_EQ(heads[1], QPointF(6000, w->secondY));
            const QStringList texts = textsSince(w, before);
            EXPECT_EQ(texts.value(0), w->intervalName);
            EXPECT_TRUE(texts.contains(revealedName(w->firstName)));
            EXPECT_TRUE(w->but[intervals::Play]->isEnabled());
            for (std::size_t i = 0; i < w->answerTypes.size(); ++i)
                EXPECT_FALSE(w->but[i]->isEnabled());
        }
    }

    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(w->session.rows, 5);
    EXPECT_EQ(appState().treble_answers, 25);
    EXPECT_EQ(appState().treble_correct, 25);
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 25 of 25\nSkipped: 0\n")));
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1);
    EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), 5);
    EXPECT_TRUE(media.plays().back().fileName.endsWith(QStringLiteral("hall_of.mid")));
    for (int i = 0; i <= 16; ++i)
        EXPECT_FALSE(w->but[i]->isEnabled()) << i;
    EXPECT_TRUE(w->but[intervals::Quit]->isEnabled());
    EXPECT_TRUE(w->Timer1.isActive());
    // The last redraw shows the whole clef in the indicator colour.
    Canvas indicator;
    useDrillScale(indicator);
    drawDrillClef(indicator, 1470, 13, 8, 0, Clef::Treble);
    const auto& p = w->canvas().primitives();
    bool found = false;
    for (const Primitive& prim : p)
        if (prim.kind == indicator.primitives().front().kind && prim.pen == paletteColour(13) &&
            prim.x1 == indicator.primitives().front().x1 && prim.y1 == indicator.primitives().front().y1)
            found = true;
    EXPECT_TRUE(found);
    // Five rows: eight blinks of 0.1 s, then half a second each; half a second before the tune.
    EXPECT_GE(clock.slept(), 5 * 1.3 + 0.5 - 1e-9);
    EXPECT_LT(clock.slept(), 5 * 1.3 + 0.5 + 0.05);
}

TEST_F(IntervalsDrill, RowsPlaceTheWideProgressPicturesAndFanfareWithSoundOn) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        appState().sound_on = soundOn;
        media.clear();
        intervals* w = open();
        for (int q = 0; q < 5; ++q) {
            w->but[intervals::Play]->click();
            answerRight(w);
            if (q < 4) {
                EXPECT_TRUE(w->Image1[std::size_t(q)]->isVisibleTo(w));
                EXPECT_EQ(w->placement(w->Image1[std::size_t(q)]).topLeft(), QPointF(1800 * q + 1460, 6200));
            }
        }
        EXPECT_EQ(w->session.rows, 1);
        EXPECT_EQ(w->session.position, 1);
        EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), soundOn ? 1 : 0);
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(IntervalsDrill, ReadModeIsSilentUntilRepeatAndMovesOnAfterARightAnswer) {
    intervals* w = open();
    w->but[intervals::Mode]->click();
    const std::size_t drawn = 0; // the screen was redrawn for the question
    EXPECT_EQ(w->mode, IntervalMode::Read);
    EXPECT_EQ(w->but[intervals::Mode]->text(), QStringLiteral("Displ&ay"));
    EXPECT_FALSE(w->but[intervals::Play]->isEnabled());
    EXPECT_EQ(intervalPlays(), 0);
    expectQuestionConsistent(w);

    const auto heads = noteHeadsSince(w, drawn);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0], QPointF(3200, w->firstY));
    EXPECT_EQ(heads[1], QPointF(6000, w->secondY));
    // No letters, no interval name: only the title.
    EXPECT_EQ(textsSince(w, drawn), QStringList({"READ", "READ"}));

    w->but[intervals::Repeat]->click();
    EXPECT_EQ(intervalPlays(), 1);

    // A wrong answer shakes the face and keeps the question.
    const QString asked = w->intervalName;
    const KeyIndex key = w->firstKey;
    media.clear();
    QTest::mouseClick(w->but[std::size_t(wrongButton(w))], Qt::LeftButton);
    EXPECT_EQ(playsOf(QStringLiteral("uhuh.wav")), 1);
    EXPECT_FALSE(w->face_left->isVisibleTo(w));
    EXPECT_FALSE(w->face_right->isVisibleTo(w));
    EXPECT_EQ(w->session.position, 1);
    EXPECT_EQ(w->intervalName, asked);
    EXPECT_EQ(w->firstKey, key);
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);

    // A right answer asks the next one at once, again silently.
    for (int q = 0; q < 6; ++q) {
        answerRight(w);
        expectQuestionConsistent(w);
    }
    EXPECT_EQ(w->session.position, 2);
    EXPECT_EQ(w->session.rows, 1);
    EXPECT_EQ(intervalPlays(), 0);
    EXPECT_EQ(appState().treble_correct, 6);
}

TEST_F(IntervalsDrill, ReadSessionEndsAfterTheTwentyFifthWithoutAnotherQuestion) {
    appState().sound_on = false;
    intervals* w = open();
    w->but[intervals::Mode]->click();
    for (int q = 0; q < 25; ++q) {
        ASSERT_FALSE(w->session.done) << q;
        answerRight(w);
    }
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(appState().treble_correct, 25);
    EXPECT_EQ(intervalPlays(), 0);
    EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), 0);
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1); // whatever the sound switch says
    // The final screen: staff, clef and title, no new notes.
    EXPECT_TRUE(noteHeadsSince(w, 0).empty());
    EXPECT_EQ(textsSince(w, 0), QStringList({"READ", "READ"}));
}

TEST_F(IntervalsDrill, DisplayModeShowsNamesAndPlaysThePickedInterval) {
    intervals* w = open();
    w->but[intervals::Mode]->click();
    w->but[intervals::Mode]->click();
    EXPECT_EQ(w->mode, IntervalMode::Display);
    EXPECT_EQ(w->but[intervals::Mode]->text(), QStringLiteral("E&ar Test"));
    EXPECT_FALSE(w->but[intervals::Skip]->isEnabled());
    EXPECT_FALSE(w->but[intervals::Play]->isEnabled());

    media.clear();
    const int answersBefore = appState().treble_answers;
    w->but[11]->click();         // "Perfect 8th"
    const std::size_t drawn = 0; // redrawn for the example
    EXPECT_EQ(w->intervalName, QStringLiteral("Perfect 8th"));
    EXPECT_EQ(w->secondKey - w->firstKey, 12);
    EXPECT_EQ(w->secondName, w->firstName);
    EXPECT_EQ(intervalPlays(), 1);
    expectQuestionConsistent(w);
    const QStringList texts = textsSince(w, drawn);
    EXPECT_TRUE(texts.contains(QStringLiteral("Perfect 8th")));
    EXPECT_EQ(texts.count(w->firstName.left(1)), 2); // the letter over each note
    EXPECT_EQ(appState().treble_answers, answersBefore);
    EXPECT_EQ(w->session.position, 1);

    // Unison shows one note twice at the same height and plays it twice.
    w->but[0]->click();
    EXPECT_EQ(w->secondName, w->firstName);
    EXPECT_EQ(w->secondY, w->firstY);
    EXPECT_EQ(w->secondKey, w->firstKey);
    const QByteArray bytes = intervalFile();
    EXPECT_EQ(bytes[63], bytes[69]);

    // Back to the ear test: Play for the next question, nothing to answer before.
    w->but[intervals::Mode]->click();
    EXPECT_EQ(w->mode, IntervalMode::EarTest);
    EXPECT_EQ(w->but[intervals::Mode]->text(), QStringLiteral("Re&ad"));
    EXPECT_TRUE(w->but[intervals::Skip]->isEnabled());
    EXPECT_TRUE(w->but[intervals::Play]->isEnabled());
    EXPECT_FALSE(w->but[0]->isEnabled());
}

TEST_F(IntervalsDrill, SkipRevealsWithAPromptAndCountsNoRightAnswer) {
    intervals* w = open();
    // Before any question Skip asks one.
    w->but[intervals::Skip]->click();
    EXPECT_EQ(intervalPlays(), 1);
    EXPECT_EQ(appState().treble_answers, 0);
    EXPECT_TRUE(w->but[0]->isEnabled());

    QString promptText;
    bool promptModal = false;
    QTimer::singleShot(0, [&] {
        prompt* p = prompt::instance();
        promptText = p->Label1->text();
        promptModal = p->isVisible() && p->Command1->isVisible();
        p->Command1->click();
    });
    const std::size_t drawn = w->canvas().primitives().size();
    w->but[intervals::Skip]->click();
    EXPECT_EQ(promptText, QStringLiteral("Interval = ") + w->intervalName);
    EXPECT_TRUE(promptModal);
    EXPECT_EQ(noteHeadsSince(w, drawn).size(), 2u);
    EXPECT_TRUE(textsSince(w, drawn).contains(w->intervalName));
    EXPECT_EQ(w->session.position, 2);
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);
    // Answered: wait for Play (or Skip) for the next.
    EXPECT_TRUE(w->but[intervals::Play]->isEnabled());
    EXPECT_FALSE(w->but[0]->isEnabled());
    EXPECT_EQ(intervalPlays(), 1);

    w->but[intervals::Skip]->click();
    EXPECT_EQ(intervalPlays(), 2);
    EXPECT_EQ(w->session.position, 2);
    EXPECT_FALSE(w->but[intervals::Play]->isEnabled());
}

TEST_F(IntervalsDrill, SetupChoicesDecideWhatIsAsked) {
    intervals* w = open();
    bool setupSeen = false;
    QTimer::singleShot(0, [&] {
        interval_setup* s = interval_setup::instance();
        setupSeen = s->isVisible();
        for (int i = 0; i < 12; ++i)
            s->Check3D1[i]->setChecked(i == 4 || i == 7);
        s->Option3D1[1]->click(); // Down
        s->Command1->click();
    });
    w->but[intervals::Setup]->click();
    ASSERT_TRUE(setupSeen);
    EXPECT_FALSE(interval_setup::instance()->isVisible());
    EXPECT_FALSE(intervalChoices().interval(0));
    EXPECT_TRUE(intervalChoices().interval(4));
    EXPECT_EQ(intervalChoices().direction(), IntervalChoices::Down);

    // Two answer buttons left, in check-box order.
    EXPECT_EQ(w->answerTypes, (std::vector<int>{4, 7}));
    EXPECT_EQ(w->but[0]->text(), QStringLiteral("Major 3rd"));
    EXPECT_EQ(w->but[1]->text(), QStringLiteral("Minor 6th"));
    EXPECT_TRUE(w->but[1]->isEnabled());
    EXPECT_FALSE(w->but[intervals::Play]->isEnabled()); // that question is pending
    for (int i = 2; i < 12; ++i)
        EXPECT_FALSE(w->but[i]->isVisibleTo(w)) << i;
    // Closing the setup asked a question at once.
    EXPECT_EQ(intervalPlays(), 1);

    QSet<QString> seen;
    for (int q = 0; q < 40; ++q) {
        SCOPED_TRACE(q);
        seen.insert(w->intervalName);
        EXPECT_TRUE(w->intervalName == QLatin1String("Major 3rd") ||
                    w->intervalName == QLatin1String("Minor 6th"));
        EXPECT_LT(w->secondKey, w->firstKey);
        EXPECT_GT(w->secondY, w->firstY);
        expectQuestionConsistent(w);
        answerRight(w);
        if (w->session.done) break;
        w->but[intervals::Play]->click();
    }
    EXPECT_EQ(seen.size(), 2);
}

TEST_F(IntervalsDrill, SetupWindowShowsTheChoicesAndRefusesNoInterval) {
    intervalChoices().setInterval(3, false);
    intervalChoices().setDirection(IntervalChoices::Mix);
    interval_setup* s = interval_setup::instance();
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(s->caption(), QStringLiteral("Interval Setup"));
        EXPECT_EQ(s->Frame3D1->title(), QStringLiteral("Include Intervals"));
        EXPECT_EQ(s->Frame3D2->title(), QStringLiteral("Direction"));
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(s->Check3D1[i]->text(), IntervalChoices::intervalCaptions()[i]);
            EXPECT_EQ(s->Check3D1[i]->isChecked(), i != 3) << i;
            // "Unison" .. "Perfect 4th" on the left, the rest in a right-hand column.
            const bool left = s->Check3D1[i]->x() == s->Check3D1[0]->x();
            EXPECT_EQ(left, i < 6) << i;
        }
        EXPECT_GT(s->Check3D1[6]->x(), s->Check3D1[0]->x());
        EXPECT_EQ(s->Option3D1[0]->text(), QStringLiteral("Up"));
        EXPECT_EQ(s->Option3D1[2]->text(), QStringLiteral("Mix"));
        EXPECT_TRUE(s->Option3D1[2]->isChecked());
        EXPECT_EQ(s->Command1->text(), QStringLiteral("&OK"));

        for (QCheckBox* box : s->Check3D1)
            box->setChecked(false);
        s->Command1->click();
        EXPECT_TRUE(s->isVisible());
        s->close(); // the close box is OK too
        EXPECT_TRUE(s->isVisible());
        s->Check3D1[9]->setChecked(true);
        s->Command1->click();
    });
    s->showModal();
    EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("You must select at least one interval!."));
    EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Stop);
    EXPECT_EQ(dialogs.messages()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(intervalChoices().tickedCount(), 1);
    EXPECT_TRUE(intervalChoices().interval(9));
    EXPECT_EQ(intervalChoices().direction(), IntervalChoices::Mix);
}

TEST_F(IntervalsDrill, MixedDirectionAsksBothWays) {
    intervalChoices().setDirection(IntervalChoices::Mix);
    intervals* w = open();
    w->but[intervals::Mode]->click(); // read mode: one question per right answer
    int down = 0;
    const int questions = 24;
    for (int q = 0; q < questions; ++q) {
        expectQuestionConsistent(w);
        if (w->secondY > w->firstY) ++down;
        answerRight(w);
    }
    EXPECT_GT(down, 4);
    EXPECT_LT(down, questions - 4);
}

TEST_F(IntervalsDrill, RespelledFirstNotesStillGiveTheRightInterval) {
    appState().user_level = std::int16_t(UserLevel::Advanced);
    appState().note_type = std::int16_t(NoteType::Natural);
    intervalChoices().setDirection(IntervalChoices::Mix);
    intervals* w = open();
    w->but[intervals::Mode]->click();
    w->but[intervals::Mode]->click(); // display: examples on request, nothing counted
    int respelled = 0, accidentals = 0;
    for (int q = 0; q < 300; ++q) {
        w->but[std::size_t(q % 12)]->click();
        expectQuestionConsistent(w);
        if (w->firstName.size() > 1) ++accidentals;
        if (w->firstName.size() > 1 && isWhiteKey(w->firstKey)) ++respelled;
        if (testing::Test::HasFailure()) break;
    }
    // The user's Natural note type does not hold for the interval's first note, and is kept.
    EXPECT_GT(accidentals, 0);
    EXPECT_GT(respelled, 0);
    EXPECT_EQ(appState().note_type, std::int16_t(NoteType::Natural));
}

TEST_F(IntervalsDrill, CancelInTheQuitQuestionKeepsTheDrill) {
    intervals* w = open();
    w->but[intervals::Play]->click();
    answerRight(w);
    w->but[intervals::Play]->click();
    const QString asked = w->intervalName;
    const std::size_t drawn = w->canvas().primitives().size();
    media.clear();

    dialogs.answer(MsgResult::Cancel);
    QTest::mouseClick(w->but[intervals::Quit], Qt::LeftButton);
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Interval"));
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("This will end your Interval session."));
    ASSERT_FALSE(QPointer<intervals>(w).isNull());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(w->session.position, 2);
    EXPECT_EQ(w->intervalName, asked);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);
    EXPECT_TRUE(w->but[0]->isEnabled());
    EXPECT_TRUE(media.log().isEmpty()); // the sound is not stopped
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_tech_interval"), true));

    dialogs.answer(MsgResult::Ok);
    QTest::mouseClick(w->but[intervals::Quit], Qt::LeftButton);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_EQ(media.log(MediaKind::Sequencer), QStringList({"Sequencer Close"}));
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_tech_interval")));
    EXPECT_EQ(shell.childClosings, 1);
}

} // namespace
} // namespace tonmarra
