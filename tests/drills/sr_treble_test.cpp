#include "drills/sr_treble.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "settings/diff_level.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

// Watches every pause of the program while passing it on to the virtual clock.
class WatchingClock final : public Clock {
public:
    WatchingClock(Clock& inner, std::function<void()> onSleep) : inner_(inner), onSleep_(std::move(onSleep)) {
        setClock(this);
    }
    ~WatchingClock() override { setClock(&inner_); }
    double secondsSinceMidnight() override { return inner_.secondsSinceMidnight(); }
    QString timeText() override { return inner_.timeText(); }
    QString dateText() override { return inner_.dateText(); }
    void sleepFor(double seconds) override {
        onSleep_();
        inner_.sleepFor(seconds);
    }

private:
    Clock& inner_;
    std::function<void()> onSleep_;
};

std::vector<Primitive> clefPrimitives(Clef clef, int colour, int steps) {
    Canvas c;
    useDrillScale(c);
    drawDrillClef(c, 1470, colour, steps, 0, clef);
    return c.primitives();
}

void expectSameShapes(const std::vector<Primitive>& got, std::size_t from,
                      const std::vector<Primitive>& want) {
    ASSERT_GE(got.size(), from + want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "primitive " << from + i);
        EXPECT_EQ(got[from + i].kind, want[i].kind);
        EXPECT_EQ(got[from + i].x1, want[i].x1);
        EXPECT_EQ(got[from + i].y1, want[i].y1);
        EXPECT_EQ(got[from + i].x2, want[i].x2);
        EXPECT_EQ(got[from + i].pen, want[i].pen);
    }
}

// The last note head drawn (the outer ellipse of a whole note).
const Primitive* lastNoteHead(const Canvas& c) {
    const auto& p = c.primitives();
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (it->kind == Kind::Ellipse && it->radius == 390 && !it->arc) return &*it;
    return nullptr;
}

QImage asImage(const QLabel* label) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage shipped(const QString& name) {
    return loadPicture(name).convertToFormat(QImage::Format_ARGB32);
}

class SightReading : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(2024);
    }

    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<SRTreble>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    // As the "&Sight Read" command opens it.
    SRTreble* open(Clef clef) {
        show_busy_pointer();
        auto* w = new SRTreble();
        w->tag = tagOf(clef);
        shell.setMenuEnabled(SRTreble::menuItemFor(clef), false);
        w->showForm();
        windows.emplace_back(w);
        return w;
    }

    static void answerRight(SRTreble* w) {
        w->but[std::size_t(letterIndexOf(w->session.name.front()))]->click();
    }
    static int wrongButton(SRTreble* w) { return (letterIndexOf(w->session.name.front()) + 3) % 7; }

    int playsOf(const QString& name) const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(name)) ++n;
        return n;
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    std::vector<QPointer<SRTreble>> windows;
};

TEST_F(SightReading, FirstActivationLaysOutTheDrillAndAsksANaturalNote) {
    SRTreble* w = open(Clef::Treble);
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(pointerIsBusy());
    EXPECT_EQ(w->caption(), QStringLiteral("Treble Sight Reading"));

    struct ButtonRow {
        const char* caption;
        double left, top, width;
    };
    const ButtonRow rows[] = {
        {"&A", 325, 4680, 1000},      {"&B", 1650, 4680, 1000},    {"&C", 2975, 4680, 1000},
        {"&D", 4300, 4680, 1000},     {"&E", 5625, 4680, 1000},    {"&F", 6950, 4680, 1000},
        {"&G", 8275, 4680, 1000},     {"&Help", 960, 5400, 1200},  {"&Skip", 3120, 5400, 1200},
        {"Set&up", 5280, 5400, 1200}, {"&Quit", 7440, 5400, 1200},
    };
    ASSERT_EQ(w->but.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->but[i]->text(), QString::fromLatin1(rows[i].caption));
        EXPECT_EQ(w->placement(w->but[i]), QRectF(rows[i].left, rows[i].top, rows[i].width, 500));
        EXPECT_TRUE(w->but[i]->isVisibleTo(w));
        EXPECT_TRUE(w->but[i]->isEnabled());
    }

    const ColourScheme& scheme = appState().treble_reading_colours;
    EXPECT_EQ(w->backColour(), paletteColour(scheme.background));
    EXPECT_EQ(w->session.clef, Clef::Treble);

    EXPECT_EQ(w->placement(w->face_right), QRectF(4440, 1920, 480, 480));
    EXPECT_EQ(w->placement(w->face_left), QRectF(4560, 1920, 480, 480));
    EXPECT_FALSE(w->face_left->isVisibleTo(w));
    EXPECT_FALSE(w->face_right->isVisibleTo(w));
    EXPECT_EQ(asImage(w->face_left), shipped(QStringLiteral("face_l.grf")));
    EXPECT_EQ(asImage(w->Image1[0]), shipped(QStringLiteral("nft.1")));
    EXPECT_EQ(asImage(w->Image1[7]), shipped(QStringLiteral("nft.1")));
    EXPECT_EQ(asImage(w->Image1[8]), shipped(QStringLiteral("nfb.2")));

    EXPECT_EQ(w->session.position, 1);
    EXPECT_EQ(w->session.rows, 0);
    EXPECT_EQ(w->session.name.size(), 1);
    EXPECT_TRUE(isWhiteKey(w->session.key));
    EXPECT_GE(w->session.key, noteRangeLow(Clef::Treble));
    EXPECT_LE(w->session.key, noteRangeHigh(Clef::Treble));
    const Primitive* head = lastNoteHead(w->canvas());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x1, 1250);
    EXPECT_EQ(head->y1, w->session.noteY);
    // Staff and whole clef first.
    expectSameShapes(w->canvas().primitives(), 7, clefPrimitives(Clef::Treble, scheme.clef, 0));
}

TEST_F(SightReading, SixtyFourRightAnswersCompleteTheSession) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        resetAppState();
        appState().screen_width_px = 640;
        appState().sound_on = soundOn;
        media.clear();
        const double sleptBefore = clock.slept();

        SRTreble* w = open(Clef::Treble);
        QStringList motifs;
        for (int i = 0; i < 64; ++i) {
            ASSERT_FALSE(w->session.done) << "answer " << i;
            motifs << motifFileName(w->session.key);
            answerRight(w);
            if (i < 63) {
                const Primitive* head = lastNoteHead(w->canvas());
                ASSERT_NE(head, nullptr);
                ASSERT_EQ(head->x1, noteLeft(w->session.position)) << "answer " << i;
                ASSERT_EQ(head->y1, w->session.noteY);
            }
        }

        const AppState& s = appState();
        EXPECT_EQ(s.treble_answers, 64);
        EXPECT_EQ(s.treble_correct, 64);
        EXPECT_EQ(s.bass_answers, 0);
        EXPECT_TRUE(w->session.done);
        EXPECT_EQ(w->session.rows, 8);
        EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), soundOn ? 8 : 0);

        QStringList motifsPlayed;
        for (const auto& p : media.plays())
            if (p.fileName.contains(QStringLiteral("midtmp"))) {
                EXPECT_TRUE(p.waited);
                motifsPlayed << p.fileName;
            }
        ASSERT_EQ(motifsPlayed.size(), soundOn ? 64 : 0);
        for (int i = 0; i < motifsPlayed.size(); ++i)
            EXPECT_TRUE(motifsPlayed[i].endsWith(motifs[i])) << i;

        ASSERT_FALSE(media.plays().empty());
        EXPECT_TRUE(media.plays().back().fileName.endsWith(QStringLiteral("hall_of.mid")));
        EXPECT_FALSE(media.plays().back().waited);

        for (int i = 0; i <= 9; ++i)
            EXPECT_FALSE(w->but[i]->isEnabled()) << i;
        EXPECT_TRUE(w->but[10]->isEnabled());
        EXPECT_TRUE(w->Timer1.isActive());
        EXPECT_FALSE(pointerIsBusy());
        // Eight rows of eight blinks of 0.1 s, and half a second before the final tune.
        // (Each wait may run over by a short slice of the clock.)
        EXPECT_GE(clock.slept() - sleptBefore, 8 * 0.8 + 0.5 - 1e-9);
        EXPECT_LT(clock.slept() - sleptBefore, 8 * 0.8 + 0.5 + 0.05);

        // Seven rows cleared the staff; the last one keeps it and colours the whole clef.
        EXPECT_EQ(w->canvas().clearCount(), 7);
        const auto& p = w->canvas().primitives();
        const std::vector<Primitive> whole = clefPrimitives(Clef::Treble, s.treble_reading_colours.clef, 0);
        const std::vector<Primitive> indicator =
            clefPrimitives(Clef::Treble, s.treble_reading_colours.clef_indicator, 8);
        expectSameShapes(p, p.size() - indicator.size() - whole.size(), whole);
        expectSameShapes(p, p.size() - indicator.size(), indicator);

        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(SightReading, EachCompletedRowClearsTheStaffAndGrowsTheClefIndicator) {
    appState().sound_on = false;
    SRTreble* w = open(Clef::Bass);
    const ColourScheme& scheme = appState().bass_reading_colours;
    for (int row = 1; row <= 7; ++row) {
        SCOPED_TRACE(row);
        for (int i = 0; i < 8; ++i)
            answerRight(w);
        EXPECT_EQ(w->session.rows, row);
        EXPECT_EQ(w->session.position, 1);
        EXPECT_EQ(w->canvas().clearCount(), row);
        const auto& p = w->canvas().primitives();
        const std::vector<Primitive> whole = clefPrimitives(Clef::Bass, scheme.clef, 0);
        const std::vector<Primitive> indicator = clefPrimitives(Clef::Bass, scheme.clef_indicator, row);
        // staff (7 lines), whole clef, indicator, then the first note of the new row
        expectSameShapes(p, 7, whole);
        expectSameShapes(p, 7 + whole.size(), indicator);
        EXPECT_EQ(p.at(7 + whole.size() + indicator.size()).x1, 1250);
        for (QLabel* image : w->Image1)
            EXPECT_FALSE(image->isVisibleTo(w));
    }
}

TEST_F(SightReading, RevealPrintsTheNameOverTheNoteAndPlacesTheProgressPicture) {
    // The row keeps its place in the drill at every screen width.
    for (const int screenWidth : {640, 800, 1024, 1280, 1920}) {
        SCOPED_TRACE(screenWidth);
        appState().screen_width_px = std::int16_t(screenWidth);
        SRTreble* w = open(Clef::Treble);
        for (int place = 1; place <= 3; ++place) {
            const QString name = w->session.name;
            const int y = w->session.noteY;
            answerRight(w);
            const auto& p = w->canvas().primitives();
            auto text =
                std::find_if(p.rbegin(), p.rend(), [](const Primitive& q) { return q.kind == Kind::Text; });
            ASSERT_NE(text, p.rend());
            EXPECT_EQ(text->text, name);
            EXPECT_EQ(text->x1, 1125 * place + 10);
            EXPECT_EQ(text->y1, y - 185);
            EXPECT_EQ(text->pen, paletteColour(appState().treble_reading_colours.foreground));
            EXPECT_TRUE(w->Image1[place - 1]->isVisibleTo(w));
            EXPECT_EQ(w->placement(w->Image1[place - 1]),
                      QRectF(1125 * (place - 1) + 835, 6200, 825, 435));
        }
        for (int i = 3; i < 8; ++i)
            EXPECT_FALSE(w->Image1[i]->isVisibleTo(w));
        // The row picture flies from its place to the top and blinks with picture 8 at the bottom.
        for (int i = 3; i < 8; ++i)
            answerRight(w);
        EXPECT_EQ(w->placement(w->Image1[0]).topLeft(), QPointF(835, 0));
        EXPECT_EQ(w->placement(w->Image1[8]).topLeft(), QPointF(835, 6200));
        EXPECT_FALSE(w->Image1[8]->isVisibleTo(w));
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(SightReading, SkippingEveryNoteCountsAllAnswersAndNoneCorrect) {
    SRTreble* w = open(Clef::Bass);
    for (int i = 0; i < 64; ++i) {
        ASSERT_FALSE(w->session.done);
        w->but[8]->click();
    }
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(appState().bass_answers, 64);
    EXPECT_EQ(appState().bass_correct, 0);
    EXPECT_EQ(appState().treble_answers, 0);
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1);
    EXPECT_EQ(playsOf(QStringLiteral("uhuh.wav")), 0);
}

TEST_F(SightReading, WrongAnswerShakesTheFaceAndKeepsTheNote) {
    appState().sound_on = false;
    SRTreble* w = open(Clef::Treble);
    answerRight(w);
    const DrillSession before = w->session;
    const std::size_t drawn = w->canvas().primitives().size();
    media.clear();

    // Which faces show at each pause, consecutive repeats folded.
    std::vector<std::pair<bool, bool>> shown;
    const double sleptBefore = clock.slept();
    {
        WatchingClock watch(clock, [&] {
            const std::pair<bool, bool> now{w->face_left->isVisibleTo(w), w->face_right->isVisibleTo(w)};
            if (shown.empty() || shown.back() != now) shown.push_back(now);
        });
        QTest::mouseClick(w->but[std::size_t(wrongButton(w))], Qt::LeftButton);
    }
    const std::pair<bool, bool> L{true, false}, R{false, true};
    EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{L, R, L, R, L, R}));
    EXPECT_GE(clock.slept() - sleptBefore, 1.2 - 1e-9);
    EXPECT_LT(clock.slept() - sleptBefore, 1.2 + 0.05);
    EXPECT_FALSE(w->face_left->isVisibleTo(w));
    EXPECT_FALSE(w->face_right->isVisibleTo(w));

    ASSERT_EQ(media.plays().size(), 1u);
    EXPECT_EQ(media.plays()[0].device, MediaKind::WaveAudio);
    EXPECT_TRUE(media.plays()[0].fileName.endsWith(QStringLiteral("uhuh.wav")));

    EXPECT_EQ(w->session.key, before.key);
    EXPECT_EQ(w->session.name, before.name);
    EXPECT_EQ(w->session.noteY, before.noteY);
    EXPECT_EQ(w->session.position, before.position);
    EXPECT_EQ(w->session.rows, before.rows);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);
    EXPECT_EQ(appState().treble_answers, 2);
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_FALSE(w->Image1[1]->isVisibleTo(w));

    // The same note can still be answered.
    answerRight(w);
    EXPECT_EQ(w->session.position, 3);
    EXPECT_EQ(appState().treble_correct, 2);
}

TEST_F(SightReading, SolfegeButtonsAndNamesStillCheckTheLetter) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    SRTreble* w = open(Clef::Treble);
    // No underlined first letter: "Si", "Sol" and "&Skip" would all take S.
    const QStringList want{QStringLiteral("La"),         QStringLiteral("Si"), QStringLiteral("Do"),
                           QString::fromUtf8("R\u00e9"), QStringLiteral("Mi"), QStringLiteral("Fa"),
                           QStringLiteral("Sol")};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w->but[i]->text(), want[i]);

    const QString letter = w->session.name;
    answerRight(w);
    EXPECT_EQ(appState().treble_correct, 1);
    const auto& p = w->canvas().primitives();
    auto text = std::find_if(p.rbegin(), p.rend(), [](const Primitive& q) { return q.kind == Kind::Text; });
    ASSERT_NE(text, p.rend());
    EXPECT_EQ(text->text, appState().display_note_names[std::size_t(letterIndexOf(letter.front()))]);
}

TEST_F(SightReading, CancelInTheQuitQuestionKeepsTheDrillAsItWas) {
    SRTreble* w = open(Clef::Treble);
    for (int i = 0; i < 3; ++i)
        answerRight(w);
    const DrillSession before = w->session;
    const std::size_t drawn = w->canvas().primitives().size();

    dialogs.answer(MsgResult::Cancel);
    QTest::mouseClick(w->but[10], Qt::LeftButton);
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close()); // the window's own close box asks the same
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Treble Sight Reading"));
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("This will end your Treble Sight Reading session."));

    ASSERT_FALSE(QPointer<SRTreble>(w).isNull());
    EXPECT_TRUE(w->isLoaded());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnuRHSightRead")));
    EXPECT_EQ(shell.childClosings, 0);
    EXPECT_EQ(w->session.position, before.position);
    EXPECT_EQ(w->session.key, before.key);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);
    for (QPushButton* b : w->but)
        EXPECT_TRUE(b->isEnabled());

    dialogs.answer(MsgResult::Ok);
    QTest::mouseClick(w->but[10], Qt::LeftButton);
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuRHSightRead")));
    EXPECT_EQ(shell.childClosings, 1);
}

TEST_F(SightReading, CloseAllClosesWithoutAsking) {
    SRTreble* w = open(Clef::Bass);
    dialogs.answer(MsgResult::Cancel);
    appState().closing_all = true;
    EXPECT_TRUE(w->unloadForm());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuLHSightRead")));
    EXPECT_EQ(shell.childClosings, 1);
}

// The end of the session shows the score over the celebration: questions right at the first try
// (not after a wrong answer, not skipped), the skips and the time, in the drill's colours.
TEST_F(SightReading, TheEndShowsTheScoreInTheDrillColours) {
    appState().sound_on = false;
    SRTreble* w = open(Clef::Treble);
    int wrongOnes = 0, skips = 0;
    for (int i = 0; i < 64; ++i) {
        ASSERT_FALSE(w->scoreLabel->isVisibleTo(w)) << i;
        if (i == 1) clock.advance(300);
        if (i % 10 == 3) {
            ++wrongOnes;
            const int wrong = (letterIndexOf(w->session.name.front()) + 1) % 7;
            w->but[std::size_t(wrong)]->click();
            answerRight(w);
        } else if (i % 10 == 7) {
            ++skips;
            w->but[8]->click();
        } else {
            answerRight(w);
        }
    }
    ASSERT_TRUE(w->session.done);
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    const QStringList lines = w->scoreLabel->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Right at the first try: %1 of 64").arg(64 - wrongOnes - skips));
    EXPECT_EQ(lines[1], QStringLiteral("Skipped: %1").arg(skips));
    // Five minutes passed, and the pauses of the session on top.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Time: 5 min "))) << lines[2].toStdString();
    const ColourScheme& scheme = appState().treble_reading_colours;
    EXPECT_EQ(w->scoreLabel->palette().color(QPalette::WindowText), paletteColour(scheme.foreground));
    EXPECT_EQ(w->scoreLabel->palette().color(QPalette::Window), paletteColour(scheme.background));
    EXPECT_TRUE(w->rect().contains(w->scoreLabel->geometry()));
}

TEST_F(SightReading, CelebrationDrawsWhileActiveAndPausesBehindAnotherWindow) {
    appState().sound_on = false;
    SRTreble* w = open(Clef::Treble);
    const std::size_t drawnBefore = w->canvas().primitives().size();
    w->timer1Tick(); // no celebration before the session is complete
    EXPECT_EQ(w->canvas().primitives().size(), drawnBefore);

    for (int i = 0; i < 64; ++i)
        answerRight(w);
    ASSERT_TRUE(w->session.done);
    ASSERT_TRUE(w->Timer1.isActive());
    std::size_t drawn = w->canvas().primitives().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->canvas().primitives().size() > drawn + 3; }, 5000));
    // Every tick adds an item; nothing is erased.
    EXPECT_EQ(w->canvas().clearCount(), 7);

    SRTreble* other = open(Clef::Bass);
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_TRUE(w->session.timerWasOn);
    drawn = w->canvas().primitives().size();
    QTest::qWait(150);
    EXPECT_EQ(w->canvas().primitives().size(), drawn);

    shell.activateChild(w);
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_FALSE(other->Timer1.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->canvas().primitives().size() > drawn; }, 5000));
}

TEST_F(SightReading, TheTwoClefsAreIndependentWindows) {
    appState().sound_on = false;
    SRTreble* treble = open(Clef::Treble);
    SRTreble* bass = open(Clef::Bass);
    EXPECT_EQ(bass->caption(), QStringLiteral("Bass Sight Reading"));
    EXPECT_EQ(bass->backColour(), paletteColour(appState().bass_reading_colours.background));
    EXPECT_EQ(asImage(bass->Image1[0]), shipped(QStringLiteral("nfb.13")));
    EXPECT_EQ(asImage(bass->Image1[8]), shipped(QStringLiteral("nft.14")));
    EXPECT_GE(bass->session.key, noteRangeLow(Clef::Bass));
    EXPECT_LE(bass->session.key, noteRangeHigh(Clef::Bass));

    answerRight(bass);
    answerRight(bass);
    treble->but[8]->click();
    QTest::mouseClick(bass->but[std::size_t(wrongButton(bass))], Qt::LeftButton);
    EXPECT_EQ(appState().bass_answers, 3);
    EXPECT_EQ(appState().bass_correct, 2);
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);
    EXPECT_EQ(bass->session.position, 3);
    EXPECT_EQ(treble->session.position, 2);

    EXPECT_TRUE(bass->unloadForm());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuLHSightRead")));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnuRHSightRead")));
    EXPECT_TRUE(treble->isLoaded());
}

TEST_F(SightReading, SetupAndHelpButtonsOpenTheirWindowsModally) {
    SRTreble* w = open(Clef::Treble);
    bool setupSeen = false;
    QTimer::singleShot(0, [&] {
        diff_level* setup = diff_level::instance();
        setupSeen = setup->isVisible();
        setup->level[3]->click();
        setup->Command1->click();
    });
    w->but[9]->click();
    EXPECT_TRUE(setupSeen);
    EXPECT_FALSE(diff_level::instance()->isVisible());
    EXPECT_EQ(appState().user_level, 3);

    QString helpCaption;
    QTimer::singleShot(0, [&] {
        helpCaption = help_form::instance()->caption();
        help_form::instance()->Command1->click();
    });
    w->but[7]->click();
    EXPECT_EQ(helpCaption, QStringLiteral("Treble Help - Notes"));
    EXPECT_EQ(appState().treble_answers, 0);
    EXPECT_EQ(w->session.position, 1);
}

} // namespace
} // namespace tonmarra
