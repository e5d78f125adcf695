#include "drills/scale_identify.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tonmarra {
namespace {

TEST(ScaleIdentifyRules, AnswersMatchByTheNamesEnding) {
    struct Case {
        const char* name;
        int answer;
        bool right;
    };
    const Case cases[] = {
        {"C", scale_identify::Major, true},      {"Ab", scale_identify::Major, true},
        {"Bb", scale_identify::Major, true},     {"Bb", scale_identify::Harmonic, false},
        {"Bbm", scale_identify::Harmonic, true}, {"C#m", scale_identify::Harmonic, true},
        {"Bbm", scale_identify::Melodic, false}, {"BbmM", scale_identify::Melodic, true},
        {"C mM", scale_identify::Melodic, true}, {"C mM", scale_identify::Harmonic, false},
        {"C m", scale_identify::Major, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scaleAnswerMatches(QString::fromLatin1(c.name), c.answer), c.right)
            << c.name << " " << c.answer;
}

TEST(ScaleIdentifyRules, AnswerTextAndTheListOfScales) {
    resetAppState();
    applyNoteLanguage();
    EXPECT_EQ(scaleAnswerText(QStringLiteral("C#m")), QStringLiteral("C# Minor Harmonic"));
    EXPECT_EQ(scaleAnswerText(QStringLiteral("E")), QStringLiteral("E Major"));
    appState().note_name_language = 1;
    applyNoteLanguage();
    EXPECT_EQ(scaleAnswerText(QStringLiteral("BbmM")), QStringLiteral("Sib Minor Melodic"));
    resetAppState();
    applyNoteLanguage();

    const auto& list = scaleIdentifyList();
    EXPECT_EQ(std::set<QString>(list.begin(), list.end()),
              std::set<QString>(scaleNames().begin(), scaleNames().end()));
    EXPECT_EQ(list[1], QStringLiteral("Ab"));
    EXPECT_EQ(list[37], QStringLiteral("G#mM"));
}

class ScaleIdentifyDrill : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("midi_tmp")));
        setScreenSizePx(1024, 768);
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(7);
    }
    void TearDown() override {
        appState().closing_all = true;
        if (window && window->isLoaded()) window->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        paths::setDataDir(QString());
        setScreenSizePx(0, 0);
        show_normal_pointer();
    }

    scale_identify* open() {
        show_busy_pointer();
        window = new scale_identify();
        window->showForm();
        return window;
    }
    int rightAnswer() const {
        for (int i = 0; i < 3; ++i)
            if (scaleAnswerMatches(window->drill.current, i)) return i;
        return -1;
    }
    int playsOf(const QString& suffix) const {
        return int(std::count_if(media.plays().begin(), media.plays().end(),
                                 [&](const auto& p) { return p.fileName.endsWith(suffix); }));
    }

    test::TempCurrentDir dir;
    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    QPointer<scale_identify> window;
};

TEST_F(ScaleIdentifyDrill, OpensWithNothingToAnswer) {
    scale_identify* w = open();
    EXPECT_EQ(w->caption(), QStringLiteral("Identify Scale"));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_tech_scale_id"), true));
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(pointerIsBusy());
    EXPECT_EQ(w->drill.current, QStringLiteral("x"));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->but[i]->isEnabled()) << i;
    EXPECT_TRUE(w->but2[0]->isEnabled());
    EXPECT_FALSE(w->but2[1]->isEnabled());
    // The two picture buttons say what they do, and their pictures fill them.
    for (QPushButton* b : w->but2) {
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_GE(b->iconSize().width(), b->width() * 3 / 4);
        EXPECT_GE(b->iconSize().height(), b->height() * 3 / 4);
    }
    EXPECT_EQ(w->placement(w->but[1]), QRectF(3480, 4644, 2655, 595));
    EXPECT_EQ(w->placement(w->Label1), QRectF(1912.5, 2554, 5775, 595));
}

TEST_F(ScaleIdentifyDrill, ANewScaleIsWrittenAtItsOwnPitchAndPlayed) {
    scale_identify* w = open();
    w->but2[0]->click();
    const QString name = w->drill.current;
    EXPECT_TRUE(std::find(scaleNames().begin(), scaleNames().end(), name) != scaleNames().end());
    const ScaleNotes expected = scaleNotes(scaleTypeOf(name), scaleStart(w->drill.leftHand, name).key, name);
    EXPECT_EQ(w->drill.notes, expected);
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/scl_file.mid")), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w->but[i]->isEnabled()) << i;

    w->but2[1]->click();
    EXPECT_EQ(playsOf(QStringLiteral("midi_tmp/scl_file.mid")), 2);
    EXPECT_EQ(w->drill.current, name);
}

TEST_F(ScaleIdentifyDrill, AWrongAnswerShakesTheFacesAndMayBeTriedAgain) {
    scale_identify* w = open();
    w->but2[0]->click();
    const int right = rightAnswer();
    ASSERT_GE(right, 0);
    w->but[(right + 1) % 3]->click();
    EXPECT_EQ(playsOf(QStringLiteral("uhuh.wav")), 1);
    EXPECT_TRUE(w->Label1->text().isEmpty());
    EXPECT_TRUE(w->but[right]->isEnabled());

    w->but[right]->click();
    EXPECT_EQ(w->Label1->text(), scaleAnswerText(w->drill.current));
    EXPECT_EQ(w->drill.position, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w->but[i]->isEnabled()) << i;
}

TEST_F(ScaleIdentifyDrill, TwentyFiveRightAnswersEndTheSession) {
    scale_identify* w = open();
    std::set<bool> hands;
    for (int n = 0; n < 25; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(w->but2[0]->isEnabled());
        w->but2[0]->click();
        hands.insert(w->drill.leftHand);
        w->but[rightAnswer()]->click();
    }
    EXPECT_EQ(hands.size(), 2u);
    EXPECT_TRUE(w->session.done);
    EXPECT_EQ(w->drill.rows, 5);
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 25 of 25\nSkipped: 0\n")));
    EXPECT_FALSE(w->but2[0]->isEnabled());
    EXPECT_FALSE(w->but2[1]->isEnabled());
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1);

    // Quit still works: the question, then the menu entry comes back and the music stops.
    media.clear();
    w->but[scale_identify::Quit]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Identify Scale"));
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_tech_scale_id")));
    EXPECT_EQ(shell.childClosings, 1);
    EXPECT_TRUE(media.log(MediaKind::Sequencer).contains(QStringLiteral("Sequencer Close")));
}

} // namespace
} // namespace tonmarra
