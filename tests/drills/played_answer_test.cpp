#include "drills/played_answer.h"

#include "drills/key_drill_test_support.h"
#include "drills/key_treble.h"
#include "drills/note_id_form.h"
#include "drills/sr_treble.h"
#include "settings/extra_settings.h"
#include "sound/m_c_play_form.h"
#include "platform/midi_keyboards.h"
#include "support/fake_note_input.h"
#include "support/jack_server.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

constexpr int kC4 = 60;

TEST(PlayedAnswer, ALetterDrillTakesThePitchInAnyOctaveUnlessStrict) {
    const KeyIndex c4 = kMiddleC, fSharp4 = kMiddleC + 6, b3 = kMiddleC - 1;
    struct Case {
        const char* what;
        int played;
        KeyIndex asked;
        QChar letter;
        bool strict;
        int button; // 0..6 for A..G
    };
    const std::vector<Case> cases = {
        {"the very key", kC4, c4, u'C', false, 2},
        {"two octaves up", kC4 + 24, c4, u'C', false, 2},
        {"an octave down, strict", kC4 - 12, c4, u'C', true, 3},
        {"the very key, strict", kC4, c4, u'C', true, 2},
        {"a wrong white key presses its own letter", kC4 + 4, c4, u'C', false, 4},
        {"a black key beside the asked letter presses another", kC4 + 1, c4, u'C', false, 3},
        {"F sharp by its key", kC4 + 6, fSharp4, u'F', false, 5},
        {"F natural for F sharp is wrong", kC4 + 5, fSharp4, u'F', false, 6},
        {"C flat is the B key", kC4 - 1, b3, u'C', false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(letterButtonForPlayed(c.played, c.asked, c.letter, c.strict), c.button) << c.what;
        EXPECT_EQ(playedKeyNames(c.played, c.asked, c.strict), c.button == letterIndexOf(c.letter)) << c.what;
    }
}

TEST(PlayedAnswer, ChordsAreJudgedByPitchClasses) {
    const std::vector<int> cMajorWritten{kMiddleC, kMiddleC + 4, kMiddleC + 7, kMiddleC + 12, kMiddleC + 16};
    EXPECT_TRUE(sameChord({48, 64, 67}, cMajorWritten));        // spread over octaves
    EXPECT_TRUE(sameChord({52, 55, 60, 64}, cMajorWritten));    // inverted and doubled
    EXPECT_FALSE(sameChord({60, 63, 67}, cMajorWritten));       // C minor
    EXPECT_FALSE(sameChord({60, 64, 67, 70}, cMajorWritten));   // a seventh too many
    EXPECT_FALSE(sameChord({60, 64}, {}));
}

// The drills themselves, answered by a played keyboard.
class PlayedDrill : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 640;
        appState().sound_on = false;
        applyNoteLanguage();
        random().seed(31);
        extraSettings() = ExtraSettings{};
    }
    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<Form>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        extraSettings() = ExtraSettings{};
        paths::setDataDir(QString());
        show_normal_pointer();
    }
    template <class W> W* open(Clef clef) {
        auto* w = new W();
        w->tag = tagOf(clef);
        w->showForm();
        shell.activateChild(w);
        windows.emplace_back(w);
        return w;
    }
    static QWidget* greyNote(QWidget* w) {
        auto* mark = w->findChild<QWidget*>(QStringLiteral("played_note"));
        return mark && mark->isVisible() ? mark : nullptr;
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    test::FakeNoteInput keyboard;
    std::vector<QPointer<Form>> windows;
};

// A whole row of Treble Sight Reading played, each note in another octave than written.
TEST_F(PlayedDrill, TrebleSightReadingRowAnsweredByPlayedNotes) {
    SRTreble* w = open<SRTreble>(Clef::Treble);
    ASSERT_TRUE(w->isActiveForm());
    for (int i = 0; i < SRTreble::kNotesPerRow; ++i) {
        ASSERT_EQ(w->session.position, i + 1);
        keyboard.play(midiOfKeyIndex(w->session.key) + (i % 2 ? 12 : -12));
    }
    EXPECT_EQ(w->session.rows, 1);
    EXPECT_EQ(w->session.position, 1);
    EXPECT_EQ(appState().treble_answers, 8);
    EXPECT_EQ(appState().treble_correct, 8);
    // Each played note echoed on the piano.
    EXPECT_EQ(media.liveNotes().size(), 16u);
    EXPECT_EQ(greyNote(w), nullptr);
}

// The same row played on a real MIDI port: a JACK server with its dummy driver carries the bytes
// to the program's keyboard listener, and from there through the hub into the drill.
TEST_F(PlayedDrill, TrebleSightReadingRowPlayedOnARealMidiPort) {
    test::JackServer server;
    if (!server.ok()) GTEST_SKIP() << qPrintable(server.why());
    auto out = test::JackServer::openOutput(QStringLiteral("row-keyboard"));
    ASSERT_TRUE(out);
    MidiKeyboards keys;
    keys.scan();
    playedNotes().attach(&keys);
    // JACK makes a new connection live a little later: probe before any window takes notes.
    {
        QSignalSpy spy(&keys, &NoteInput::played);
        for (int i = 0; i < 100 && spy.isEmpty(); ++i) {
            std::vector<unsigned char> probe{0x90, 0, 1};
            out->sendMessage(&probe);
            spy.wait(50);
        }
        ASSERT_FALSE(spy.isEmpty()) << "no note came through the JACK port";
        QTest::qWait(200);
    }

    SRTreble* w = open<SRTreble>(Clef::Treble);
    for (int i = 0; i < SRTreble::kNotesPerRow; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(w->session.position, i + 1);
        const int answered = appState().treble_answers;
        const auto key = static_cast<unsigned char>(midiOfKeyIndex(w->session.key) + (i % 2 ? 12 : 0));
        // Running status for the note-off: the status byte is not sent again.
        std::vector<unsigned char> on{0x91, key, 100}, off{key, 0};
        out->sendMessage(&on);
        out->sendMessage(&off);
        for (int wait = 0; wait < 100 && appState().treble_answers == answered; ++wait)
            QTest::qWait(20);
        ASSERT_EQ(appState().treble_answers, answered + 1);
    }
    EXPECT_EQ(w->session.rows, 1);
    EXPECT_EQ(appState().treble_correct, 8);
    EXPECT_EQ(greyNote(w), nullptr);
}

TEST_F(PlayedDrill, AWrongPlayedNoteCountsAsAWrongClickAndShowsGrey) {
    SRTreble* w = open<SRTreble>(Clef::Treble);
    const DrillSession before = w->session;
    keyboard.play(midiOfKeyIndex(w->session.key) + 2);
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);
    EXPECT_EQ(w->session.position, before.position);
    EXPECT_TRUE(media.plays().back().fileName.endsWith(QStringLiteral("uhuh.wav")));
    QWidget* grey = greyNote(w);
    ASSERT_NE(grey, nullptr);
    // It goes after a moment.
    QTest::qWait(kPlayedNoteShownMs + 300);
    EXPECT_EQ(greyNote(w), nullptr);

    // With the octave rule on, the right letter an octave away is wrong too.
    extraSettings().played_octave_strict = true;
    keyboard.play(midiOfKeyIndex(w->session.key) + 12);
    EXPECT_EQ(appState().treble_correct, 0);
    keyboard.play(midiOfKeyIndex(w->session.key));
    EXPECT_EQ(appState().treble_correct, 1);
}

TEST_F(PlayedDrill, PianoKeysTakeOnlyTheVeryKey) {
    auto* w = open<key_treble>(Clef::Treble);
    const KeyIndex key = w->session.key;
    keyboard.play(midiOfKeyIndex(key) + 12);
    EXPECT_EQ(appState().treble_correct, 0);
    EXPECT_EQ(w->session.key, key);
    EXPECT_NE(greyNote(w), nullptr);
    keyboard.play(midiOfKeyIndex(key));
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_EQ(w->session.position, 2);
}

// Only the window in use answers: a played note does nothing to one behind it.
TEST_F(PlayedDrill, OnlyTheActiveWindowTakesPlayedNotes) {
    SRTreble* back = open<SRTreble>(Clef::Bass);
    SRTreble* front = open<SRTreble>(Clef::Treble);
    ASSERT_FALSE(back->isActiveForm());
    keyboard.play(midiOfKeyIndex(front->session.key));
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_EQ(appState().bass_answers, 0);
    EXPECT_EQ(back->session.position, 1);
}

// The drills with a keyboard picture grey the wrong key on it too, for the same moment as the grey
// note; a key the picture lacks leaves only the note, and the right key leaves neither.
TEST_F(PlayedDrill, AWrongPlayedKeyGreysOnTheKeyboardPicture) {
    struct Case {
        const char* what;
        std::function<int(KeyIndex asked)> played; // a MIDI key
        bool right;
        bool onStrip;
    };
    const std::vector<Case> cases = {
        {"the very key", [](KeyIndex k) { return midiOfKeyIndex(k); }, true, true},
        {"the key above", [](KeyIndex k) { return midiOfKeyIndex(k) + 1; }, false, true},
        {"the key below", [](KeyIndex k) { return midiOfKeyIndex(k) - 1; }, false, true},
        {"a key far below the strip", [](KeyIndex) { return 24; }, false, false},
    };
    auto check = [&](KeyDrillWindow* w, const Case& c) {
        const KeyIndex asked = w->session.key;
        const int played = c.played(asked);
        keyboard.play(played);
        if (c.right) {
            EXPECT_EQ(greyNote(w), nullptr);
            EXPECT_EQ(w->Picture1->playedKey(), -1);
            return;
        }
        EXPECT_NE(greyNote(w), nullptr);
        EXPECT_EQ(w->Picture1->playedKey(), c.onStrip ? keyIndexOfMidi(played) : -1);
        // The faces' shake outlasts the moment: both go as soon as the window is free.
        QTest::qWait(120);
        EXPECT_EQ(greyNote(w), nullptr);
        EXPECT_EQ(w->Picture1->playedKey(), -1);
    };
    auto close = [](Form* w) {
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    };
    for (Clef clef : {Clef::Treble, Clef::Bass})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (clef == Clef::Bass ? "bass: " : "treble: ") << c.what);
            {
                SCOPED_TRACE("Piano Keys");
                auto* w = open<key_treble>(clef);
                check(w, c);
                close(w);
            }
            {
                SCOPED_TRACE("Note Identification");
                // Opening shows the middle-C window modally: OK there once it has played.
                QTimer::singleShot(0, [] {
                    QTimer::singleShot(0, [] { m_c_play_form::instance()->SSCommand1->click(); });
                });
                auto* w = open<note_id_form>(clef);
                check(w, c);
                close(w);
            }
        }
}

} // namespace
} // namespace tonmarra
