#include "theory/scale_display.h"

#include "notation/pitch.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

std::vector<Primitive> headsOf(const Canvas& c) {
    std::vector<Primitive> out;
    for (const Primitive& p : c.primitives())
        if (p.kind == Kind::Ellipse && p.radius == 90) out.push_back(p);
    return out;
}
bool hasLine(const Canvas& c, double x1, double y1, double x2, double y2) {
    return std::any_of(c.primitives().begin(), c.primitives().end(), [&](const Primitive& p) {
        return p.kind == Kind::Line && p.x1 == x1 && p.y1 == y1 && p.x2 == x2 && p.y2 == y2;
    });
}

class ScaleDisplayPage : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("midi_tmp")));
        applyNoteLanguage();
    }
    void TearDown() override {
        window.reset();
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    // As the scale menu's "&Display" starts a page: the window set up, then its first tick.
    ScaleDisplayWindow& open(bool bass, const char* name, const char* title, bool step) {
        AppState& s = appState();
        s.scale_name = QString::fromLatin1(name);
        s.scale_title = QString::fromLatin1(title);
        s.scale_bass = bass;
        s.scale_step_mode = step;
        if (bass)
            window = std::make_unique<scale_d_bass>();
        else
            window = std::make_unique<scale_d_treb>();
        window->load();
        window->activated();
        window->startFresh(step);
        window->timer1Tick();
        return *window;
    }
    // Ticks while the timer runs, pressing "&Next Step" whenever a step waits for it.
    void runToEnd(ScaleDisplayWindow& w) {
        for (int guard = 0; guard < 200 && !w.state.finished; ++guard) {
            if (!w.Timer1.isActive()) w.nextStepClick();
            w.timer1Tick();
        }
        ASSERT_TRUE(w.state.finished);
    }
    int playsOf(const QString& suffix) const {
        return int(std::count_if(media.plays().begin(), media.plays().end(),
                                 [&](const auto& p) { return p.fileName.endsWith(suffix); }));
    }

    test::TempCurrentDir dir;
    test::VirtualClock clock;
    test::InstalledRecordingMediaDevice media;
    std::unique_ptr<ScaleDisplayWindow> window;
};

TEST_F(ScaleDisplayPage, CMajorRightHandRunsUpDownAndThroughTheChords) {
    ScaleDisplayWindow& w = open(false, "C", "C Major", false);
    EXPECT_TRUE(w.Timer1.isActive());
    runToEnd(w);

    const std::vector<Primitive> heads = headsOf(w.canvas());
    ASSERT_EQ(heads.size(), 15u + 14u + 24u);
    // Up from middle C on row 16, one ledger line, to C6 on row 2 with ledger rows 2 and 4.
    EXPECT_EQ(QPointF(heads[0].x1, heads[0].y1), QPointF(1665, 1530));
    EXPECT_TRUE(hasLine(w.canvas(), 1515, 1530, 1815, 1530));
    EXPECT_FALSE(hasLine(w.canvas(), 1515, 1710, 1815, 1710));
    EXPECT_EQ(QPointF(heads[14].x1, heads[14].y1), QPointF(9435, 270));
    EXPECT_TRUE(hasLine(w.canvas(), 9285, 270, 9585, 270));
    EXPECT_TRUE(hasLine(w.canvas(), 9285, 450, 9585, 450));
    EXPECT_FALSE(hasLine(w.canvas(), 9285, 90, 9585, 90));
    // Stems: A4 just below the middle line up on the right, B4 on it down on the left.
    EXPECT_TRUE(hasLine(w.canvas(), 4530, 1080, 4530, 630));
    EXPECT_TRUE(hasLine(w.canvas(), 4905, 990, 4905, 1440));
    // Down from B5 on row 3 of the second staff to a hollow final tonic.
    EXPECT_EQ(QPointF(heads[15].x1, heads[15].y1), QPointF(1695, 2160));
    EXPECT_EQ(QPointF(heads[28].x1, heads[28].y1), QPointF(9300, 3330));
    for (std::size_t i = 0; i < heads.size(); ++i)
        EXPECT_EQ(heads[i].filled, i != 28) << i;
    // The chords: C E G first, from column 101, 22 columns apart.
    EXPECT_EQ(QPointF(heads[29].x1, heads[29].y1), QPointF(1515, 5130));
    EXPECT_EQ(QPointF(heads[30].x1, heads[30].y1), QPointF(1845, 4950));
    // Nothing of the last chord reaches the right edge.
    for (const Primitive& p : w.canvas().primitives()) {
        if (p.kind == Kind::Ellipse && p.y1 > 3600) {
            EXPECT_LE(p.x1 + p.radius, 9600 - 150);
        }
        if (p.kind == Kind::Line && p.y1 > 3600 && p.x1 != p.x2 && p.x2 - p.x1 < 9000) {
            EXPECT_LE(p.x2, 9600 - 150);
        }
    }
    EXPECT_EQ(heads[29].pen, paletteColour(12));
    EXPECT_EQ(heads[0].pen, paletteColour(11));
    EXPECT_EQ(heads[15].pen, paletteColour(10));
    // The first chord (below the middle line) stems up; its beam joins the stem tops, three lines
    // thick toward the heads.
    for (int d : {0, 15, 30})
        EXPECT_TRUE(hasLine(w.canvas(), 1605, 16 * 90 + 3690 - 450 + d, 2265, 12 * 90 + 3690 - 450 + d));

    EXPECT_EQ(media.plays().size(), 1u);
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/scl_file.mid")), 1);
    EXPECT_FALSE(w.Command3->isHidden());
    EXPECT_TRUE(w.Command2->isHidden());
    EXPECT_FALSE(w.Timer1.isActive());

    std::vector<Primitive> titles;
    for (const Primitive& p : w.canvas().primitives())
        if (p.kind == Kind::Text) titles.push_back(p);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text, QStringLiteral("C Major Scale With Broken Chords"));
    EXPECT_EQ(titles[0].pen, paletteColour(4));
    EXPECT_EQ(titles[1].pen, paletteColour(14));
}

TEST_F(ScaleDisplayPage, AMelodicMinorHasNoChordStaffAndNoChordButton) {
    ScaleDisplayWindow& w = open(false, "A mM", "A Minor Melodic", false);
    runToEnd(w);
    EXPECT_EQ(headsOf(w.canvas()).size(), 29u);
    EXPECT_FALSE(hasLine(w.canvas(), 0, 4230, 9600, 4230));
    EXPECT_TRUE(w.Command3->isHidden());
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/scl_file.mid")), 1);
    EXPECT_EQ(w.canvas().primitives().front().kind == Kind::Text ? w.canvas().primitives().front().text
                                                                 : QString(),
              QStringLiteral("A Minor Melodic Scale "));
}

TEST_F(ScaleDisplayPage, DSharpMelodicMinorWritesItsSeventhsAgainstTheSignature) {
    ScaleDisplayWindow& w = open(false, "D#mM", "D# Minor Melodic", false);
    runToEnd(w);
    // Two double sharps going up (four small squares each) ...
    const auto squares = std::count_if(w.canvas().primitives().begin(), w.canvas().primitives().end(),
                                       [](const Primitive& p) { return p.kind == Kind::FilledBox; });
    EXPECT_EQ(squares, 8);
    // ... and natural-then-sharp on the seventh coming down: first down note at row 2, x 1695.
    const int y = 90 * 3 + 1800;
    EXPECT_TRUE(hasLine(w.canvas(), 1695 - 450 + 30, y - 90 - 75, 1695 - 450 + 30, y - 90 + 195));
    EXPECT_TRUE(hasLine(w.canvas(), 1695 - 270 + 30, y - 90 - 75, 1695 - 270 + 30, y - 90 + 285));
}

TEST_F(ScaleDisplayPage, StepModePlaysAndLightsEachNoteThenEachChord) {
    ScaleDisplayWindow& w = open(false, "C", "C Major", true);
    EXPECT_FALSE(w.Command2->isHidden());
    EXPECT_TRUE(headsOf(w.canvas()).empty());

    w.timer1Tick();
    EXPECT_EQ(headsOf(w.canvas()).size(), 1u);
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/nottmp39.mid")), 1);
    EXPECT_TRUE(w.Picture1->isLit(39));
    EXPECT_TRUE(w.Picture1->isLabelVisible(39));
    EXPECT_EQ(w.Picture1->labelCaption(39), QStringLiteral("C"));

    w.nextStepClick();
    w.timer1Tick();
    EXPECT_FALSE(w.Picture1->isLit(39));
    EXPECT_TRUE(w.Picture1->isLit(41));
    EXPECT_EQ(headsOf(w.canvas()).size(), 2u);

    runToEnd(w);
    int noteFiles = 0;
    for (const auto& p : media.plays())
        noteFiles += p.fileName.contains(QStringLiteral("nottmp"));
    EXPECT_EQ(noteFiles, 29);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(playsOf(brokenChordStepFileName(n).mid(8)), 1) << n;
    EXPECT_EQ(playsOf(QStringLiteral("scl_file.mid")), 0);
    // The last chord (G E C) stays lit.
    EXPECT_TRUE(w.Picture1->isLit(46));
    EXPECT_TRUE(w.Picture1->isLit(43));
    EXPECT_TRUE(w.Picture1->isLit(39));
    EXPECT_FALSE(w.Picture1->isLit(51));
    EXPECT_TRUE(w.Command2->isHidden());
    EXPECT_TRUE(w.Command3->isHidden());
}

TEST_F(ScaleDisplayPage, TheBassWindowPlaysAndLightsAnOctaveBelowItsKeys) {
    ScaleDisplayWindow& w = open(true, "F#", "F# Major", true);
    w.timer1Tick();
    // F# left hand: key 33 stands for the F#2 that sounds.
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/nottmp21.mid")), 1);
    EXPECT_TRUE(w.Picture1->isLit(21));
    EXPECT_EQ(w.Picture1->labelCaption(21), QStringLiteral("F#"));
    // Drawn on the bass staff: F#2 on row 15.
    EXPECT_EQ(headsOf(w.canvas())[0].y1, 90 * 16);
}

TEST_F(ScaleDisplayPage, ThePlayButtonSwitchesBetweenChordsAndScale) {
    ScaleDisplayWindow& w = open(false, "G m", "G Minor Harmonic", false);
    runToEnd(w);
    media.clear();
    w.Command3->click();
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/b_chrd.mid")), 1);
    EXPECT_EQ(w.Command3->text(), QStringLiteral("&Play Scale"));
    w.Command3->click();
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/scl_file.mid")), 1);
    EXPECT_EQ(w.Command3->text(), QStringLiteral("&Play Chords"));

    // Becoming active again hides it and names the chords first.
    w.Command3->click();
    w.deactivated();
    w.activated();
    EXPECT_TRUE(w.Command3->isHidden());
    EXPECT_EQ(w.Command3->text(), QStringLiteral("&Play Chords"));
}

TEST_F(ScaleDisplayPage, QuitStopsTheTimerAndHides) {
    ScaleDisplayWindow& w = open(false, "E", "E Major", true);
    w.show();
    w.Command1->click();
    EXPECT_FALSE(w.Timer1.isActive());
    EXPECT_FALSE(w.isVisible());
    // A fresh start begins a new page, whatever was left half done.
    w.activated();
    w.startFresh(false);
    runToEnd(w);
    EXPECT_EQ(headsOf(w.canvas()).size(), 53u);
}

TEST(ScaleFingers, ShownWhereTheHandCrosses) {
    struct Case {
        std::vector<int> fingers;
        bool up, left;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {{1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4, 5}, true, false, {0, 2, 3, 6, 7, 9, 10, 14}},
        {{5, 4, 3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3, 2, 1}, true, true, {0, 4, 5, 7, 8, 11, 12, 14}},
        {{4, 3, 2, 1, 3, 2, 1, 4, 3, 2, 1, 3, 2, 1}, false, false, {0, 3, 4, 6, 7, 10, 11, 13}},
        {{1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 1, 2, 3, 4}, false, true, {0, 2, 3, 6, 7, 9, 10, 13}},
    };
    for (const Case& c : cases) {
        std::vector<int> shown;
        for (int i = 0; i < int(c.fingers.size()); ++i)
            if (showsFinger(c.fingers, i, c.up, c.left)) shown.push_back(i);
        EXPECT_EQ(shown, c.shown);
    }
    EXPECT_FALSE(showsFinger({}, 0, true, false));
}

TEST(ScaleFingers, ChordFingersPerHand) {
    // Chord by chord: first, middle, last note.
    const int right[8][3] = {{1, 3, 5}, {1, 2, 5}, {1, 3, 5}, {1, 3, 5},
                             {5, 3, 1}, {5, 3, 1}, {5, 2, 1}, {5, 3, 1}};
    const int left[8][3] = {{5, 3, 1}, {5, 3, 1}, {5, 2, 1}, {5, 3, 1},
                            {1, 3, 5}, {1, 2, 5}, {1, 3, 5}, {1, 3, 5}};
    for (int n = 1; n <= 8; ++n)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(chordFinger(false, n, j), right[n - 1][j]) << n << " " << j;
            EXPECT_EQ(chordFinger(true, n, j), left[n - 1][j]) << n << " " << j;
        }
}

} // namespace
} // namespace tonmarra
