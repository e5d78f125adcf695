#include "theory/chord_dict_treb.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/smf_reader.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"
#include "theory/chord_controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

using test::FakeShell;

class ChordDictTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        resetChordState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        applyNoteLanguage();
        QDir().mkpath(QStringLiteral("midi_tmp"));
        writeChordTemplate();
    }
    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<chord_dict_treb>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetChordState();
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    chord_dict_treb* open(Clef clef) {
        chord_dict_treb* w = chord_dict_treb::open(clef);
        windows.emplace_back(w);
        return w;
    }

    // A click as the user makes it: pressed and released on the key's own picture.
    static void clickKey(chord_dict_treb* w, int position) {
        const KeyboardKey* k = w->Picture1->keyControl(position);
        ASSERT_NE(k, nullptr);
        const double y = k->white ? k->y + k->height - 4 : k->y + k->height / 2;
        QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, stripPoint(w, k->x + k->width / 2, y));
    }
    static QPoint stripPoint(chord_dict_treb* w, double x, double y) {
        return QPoint(int(x * w->Picture1->width() / kStripWidth),
                      int(y * w->Picture1->height() / w->Picture1->layout().stripHeight));
    }
    static std::vector<int> litKeys(chord_dict_treb* w) {
        std::vector<int> out;
        for (const KeyboardKey& k : w->Picture1->layout().keys)
            if (w->Picture1->isLit(k.index)) out.push_back(k.key);
        return out;
    }
    // The notes of the chord template as last patched.
    static std::vector<int> templateNotes() {
        std::vector<int> out;
        const auto file = test::readSmf(kChordTemplateFile);
        if (!file || !file->firstNoteTrack()) return out;
        for (const test::SmfNoteOn& n : file->firstNoteTrack()->noteOns)
            out.push_back(n.key);
        return out;
    }
    int chordPlays() const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(QLatin1String("crd_tmpl.mid"))) ++n;
        return n;
    }
    static int heads(const Canvas& c) {
        int n = 0;
        for (const Primitive& p : c.primitives())
            if (p.kind == Primitive::Kind::Ellipse && p.radius == 26) ++n;
        return n;
    }
    static QColor back(QWidget* w) { return controlBackColour(w); }

    test::TempCurrentDir folder;
    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    FakeShell shell;
    std::vector<QPointer<chord_dict_treb>> windows;
};

TEST_F(ChordDictTest, OpensOnAnEmptyStaffAndGivesItsMenuEntriesBackWhenClosed) {
    chordTypeOf(Clef::Bass) = kDom7;
    chord_dict_treb* w = open(Clef::Bass);
    EXPECT_EQ(w->caption(), QStringLiteral("Chord Dictionary - Bass"));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_dict"), true));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_read"), true));
    EXPECT_EQ(shell.panelHides, 1);
    EXPECT_FALSE(pointerIsBusy());
    EXPECT_EQ(heads(w->canvas()), 0);
    EXPECT_EQ(w->canvas().scale(), (ScaleRect{-1, 0, 641, 479}));
    // The type chosen last time is selected again; the extension list is off for it.
    EXPECT_TRUE(w->controls.Option1[kDom7]->isChecked());
    EXPECT_EQ(back(w->controls.Option1[kDom7]), paletteColour(appState().bass_chord_colours.note));
    EXPECT_FALSE(w->controls.Combo1->isEnabled());
    EXPECT_TRUE(w->controls.Option2[0]->isChecked());
    EXPECT_EQ(w->controls.Combo1->count(), kExtensionItemCount);
    EXPECT_EQ(w->controls.Combo1->currentText(), QStringLiteral("none"));
    EXPECT_TRUE(w->Command1[0]->isVisible());
    EXPECT_FALSE(w->Command1[0]->isEnabled());
    EXPECT_TRUE(w->Picture1->isVisible());

    dialogs.answer(MsgResult::Cancel);
    w->quit->click();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Quit Bass Chord Dictionary"));
    dialogs.answer(MsgResult::Ok);
    w->quit->click();
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_dict")));
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_read")));
    EXPECT_EQ(shell.childClosings, 1);
}

TEST_F(ChordDictTest, AKeyDrawsItsChordLightsAndNamesItsNotesAndPlaysIt) {
    chord_dict_treb* w = open(Clef::Treble);
    clickKey(w, 4); // C4
    EXPECT_EQ(w->controls.Label2[4]->text(), QStringLiteral("C"));
    EXPECT_EQ(heads(w->canvas()), 9);
    EXPECT_EQ(w->lastIndex(), 2);
    EXPECT_FALSE(w->controls.Label2[3]->isVisible());
    EXPECT_EQ(litKeys(w), (std::vector<int>{39, 43, 46}));
    EXPECT_EQ(w->Picture1->labelCaption(4), QStringLiteral("C"));
    EXPECT_EQ(w->Picture1->labelCaption(6), QStringLiteral("E"));
    EXPECT_TRUE(w->Picture1->isLabelVisible(8));
    EXPECT_EQ(chordPlays(), 1);
    EXPECT_EQ(templateNotes(), (std::vector<int>{67, 64, 60}));
    EXPECT_TRUE(w->Command1[0]->isEnabled());
    EXPECT_EQ(back(w->controls.Label2[0]), paletteColour(appState().treble_chord_colours.note));
    EXPECT_FALSE(pointerIsBusy());

    // The next key clears the lit keys first and gives middle C its own label back.
    clickKey(w, 6); // E4: E G# B
    EXPECT_EQ(litKeys(w), (std::vector<int>{43, 47, 50}));
    EXPECT_EQ(w->Picture1->labelCaption(4), appState().middle_c_label);
    EXPECT_EQ(w->Picture1->labelCaption(chordKeyPosition(47, Clef::Treble)), QStringLiteral("G#"));
}

TEST_F(ChordDictTest, ALabelOnAKeyAnswersLikeTheKey) {
    chord_dict_treb* w = open(Clef::Treble);
    const KeyboardLabel* mc = w->Picture1->layout().label(4);
    ASSERT_TRUE(mc && mc->visible);
    QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, stripPoint(w, mc->x + 4, mc->y + 5));
    EXPECT_EQ(w->controls.Label2[4]->text(), QStringLiteral("C"));
    EXPECT_EQ(litKeys(w), (std::vector<int>{39, 43, 46}));
}

TEST_F(ChordDictTest, BlackKeysAreSpelledSharpOrFlatAsChosen) {
    chord_dict_treb* w = open(Clef::Treble);
    const int between = chordKeyPosition(35, Clef::Treble); // G#3 / Ab3
    clickKey(w, between);
    EXPECT_EQ(w->controls.Label2[4]->text(), QStringLiteral("G#"));
    EXPECT_EQ(chordRecordOf(Clef::Treble).chordKeys[2], 47);

    w->controls.Option2[1]->setChecked(true);
    clickKey(w, between);
    EXPECT_EQ(w->controls.Label2[4]->text(), QStringLiteral("Ab"));
    EXPECT_EQ(chordRecordOf(Clef::Treble).chordKeys[2], 35);
    EXPECT_EQ(litKeys(w), (std::vector<int>{35, 39, 42}));
    EXPECT_EQ(w->Picture1->labelCaption(between), QStringLiteral("Ab"));
}

TEST_F(ChordDictTest, BassChordsOnABAreLitAndPlayedAnOctaveUp) {
    chord_dict_treb* w = open(Clef::Bass);
    clickKey(w, 0); // A1
    EXPECT_EQ(chordRecordOf(Clef::Bass).chordKeys[2], 12);
    EXPECT_EQ(litKeys(w), (std::vector<int>{24, 28, 31}));
    // Three-note chords send 0 (here an octave up) as the silent fourth note.
    EXPECT_EQ(templateNotes(), (std::vector<int>{52, 49, 45}));

    clickKey(w, 2); // C2 stays where it is
    EXPECT_EQ(litKeys(w), (std::vector<int>{15, 19, 22}));
}

TEST_F(ChordDictTest, NextInversionCyclesThroughEveryPositionOfTheChord) {
    chord_dict_treb* w = open(Clef::Treble);
    clickKey(w, 4);
    const std::vector<std::vector<int>> triad{{39, 43, 46}, {43, 46, 51}, {46, 51, 55}, {39, 43, 46}};
    for (std::size_t i = 1; i < triad.size(); ++i) {
        w->Command1[0]->click();
        EXPECT_EQ(w->shownInversion(), int(i % 3));
        EXPECT_EQ(litKeys(w), triad[i]);
        EXPECT_EQ(back(w->controls.Label2[i % 3]), paletteColour(appState().treble_chord_colours.note));
        EXPECT_EQ(back(w->controls.Label2[(i + 2) % 3]),
                  paletteColour(appState().treble_chord_colours.background));
    }
    EXPECT_EQ(chordPlays(), 4);

    w->controls.Option1[kDom7]->click();
    clickKey(w, 4);
    EXPECT_TRUE(w->controls.Label2[3]->isVisible());
    for (int step = 1; step <= 4; ++step) {
        w->Command1[0]->click();
        EXPECT_EQ(w->shownInversion(), step % 4);
    }
    EXPECT_EQ(templateNotes(), (std::vector<int>{70, 67, 64, 60}));
}

TEST_F(ChordDictTest, WithTheSoundOffChordsAreLitButNotPlayed) {
    appState().sound_on = false;
    chord_dict_treb* w = open(Clef::Treble);
    clickKey(w, 4);
    w->Command1[0]->click();
    EXPECT_EQ(litKeys(w), (std::vector<int>{43, 46, 51}));
    EXPECT_EQ(chordPlays(), 0);
}

TEST_F(ChordDictTest, TheExtensionListFollowsTheTypeAndNinthsExplainTheirInversions) {
    chord_dict_treb* w = open(Clef::Treble);
    QComboBox* list = w->controls.Combo1;
    list->setCurrentIndex(2);
    w->controls.Option1[kDom7]->click();
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(w->controls.Label2[6]->isEnabled());
    EXPECT_EQ(back(w->controls.Label2[6]), paletteColour(appState().treble_chord_colours.foreground));
    EXPECT_EQ(back(w->controls.Option1[kMajor]), paletteColour(appState().treble_chord_colours.foreground));
    w->controls.Option1[kMajor]->click();
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(back(w->controls.Label2[6]), paletteColour(appState().treble_chord_colours.note));

    clickKey(w, 4);
    EXPECT_EQ(w->controls.Label2[4]->text(), QStringLiteral("C9 "));
    EXPECT_TRUE(w->controls.Label2[5]->isVisible());
    EXPECT_TRUE(w->controls.Label2[5]->text().contains(QStringLiteral("Play \"D\" where desired")));
    EXPECT_TRUE(w->controls.Label2[1]->font().strikeOut());
    EXPECT_TRUE(w->controls.Label2[3]->font().strikeOut());
    EXPECT_FALSE(w->controls.Label2[0]->font().strikeOut());

    list->setCurrentIndex(1); // the sixth: true inversions
    clickKey(w, 4);
    EXPECT_FALSE(w->controls.Label2[5]->isVisible());
    EXPECT_FALSE(w->controls.Label2[1]->font().strikeOut());
    EXPECT_EQ(chordTypeOf(Clef::Treble), kMajor);
}

TEST_F(ChordDictTest, APressedKeyShowsItsPressUntilReleased) {
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        SCOPED_TRACE(clef == Clef::Bass ? "bass" : "treble");
        chord_dict_treb* w = open(clef);
        const KeyboardKey* k = w->Picture1->keyControl(5);
        const QPoint at = stripPoint(w, k->x + k->width / 2, k->y + k->height - 4);
        const double before = clock.secondsSinceMidnight();
        QTest::mousePress(w->Picture1, Qt::LeftButton, {}, at);
        EXPECT_FALSE(w->pressLayer().primitives().empty());
        // The first stroke: a wide black line down the key's left edge, at 22.5 p + 5.
        const Primitive& first = w->pressLayer().primitives().front();
        EXPECT_DOUBLE_EQ(first.x1, 22.5 * 5 + 5);
        EXPECT_EQ(first.penWidth, 4);
        // Only the treble keyboard holds the press a moment.
        if (clef == Clef::Treble) {
            EXPECT_GE(clock.secondsSinceMidnight() - before, 0.2);
        } else {
            EXPECT_EQ(clock.secondsSinceMidnight(), before);
        }
        QTest::mouseRelease(w->Picture1, Qt::LeftButton, {}, at);
        EXPECT_TRUE(w->pressLayer().primitives().empty());
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }
}

TEST_F(ChordDictTest, HelpClearsTheChordAndShowsTheNotesHelpNearTheTop) {
    chord_dict_treb* w = open(Clef::Treble);
    clickKey(w, 4);
    bool helpShown = false;
    int helpTop = -1;
    QTimer::singleShot(0, [&] {
        helpShown = help_form::instance()->isVisible();
        helpTop = help_form::instance()->window()->y();
        help_form::instance()->Command1->click();
    });
    w->hlp->click();
    EXPECT_TRUE(helpShown);
    EXPECT_EQ(helpTop, 700 / 15);
    EXPECT_TRUE(litKeys(w).empty());
    EXPECT_EQ(w->Picture1->labelCaption(4), appState().middle_c_label);
    EXPECT_TRUE(w->Picture1->isLabelVisible(0));
}

} // namespace
} // namespace tonmarra
