#include "drills/chord_read_treb.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"
#include "theory/chord_controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace tonmarra {
namespace {

class ChordReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        resetChordState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 800;
        setScreenSizePx(800, 600);
        applyNoteLanguage();
        random().seed(31);
    }
    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<chord_read_treb>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetChordState();
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    chord_read_treb* open(Clef clef) {
        chord_read_treb* w = chord_read_treb::open(clef);
        windows.emplace_back(w);
        return w;
    }

    static QString shown(chord_read_treb* w) { return chordRecordOf(w->clef()).symbol; }
    static int rightButton(chord_read_treb* w) {
        const auto& names = w->answer_names;
        return int(std::find(names.begin(), names.end(), shown(w)) - names.begin());
    }
    static void answerRight(chord_read_treb* w) {
        const int i = rightButton(w);
        ASSERT_LT(i, chord_read_treb::kLetterButtons) << shown(w).toStdString();
        w->but[std::size_t(i)]->click();
    }
    static int wrongButton(chord_read_treb* w) {
        return (rightButton(w) + 1) % chord_read_treb::kLetterButtons;
    }
    static QString skip(chord_read_treb* w) {
        QString text;
        QTimer::singleShot(0, [&] {
            prompt* p = prompt::instance();
            text = p->isVisible() && p->Command1->isVisible() ? p->Label1->text() : QStringLiteral("?");
            p->Command1->click();
        });
        w->but[chord_read_treb::Skip]->click();
        return text;
    }
    static int heads(const Canvas& c) {
        int n = 0;
        for (const Primitive& p : c.primitives())
            if (p.kind == Primitive::Kind::Ellipse && p.radius == 26) ++n;
        return n;
    }
    static QStringList captions(chord_read_treb* w) {
        QStringList out;
        for (int i = 0; i < chord_read_treb::kLetterButtons; ++i)
            out << w->but[std::size_t(i)]->text();
        return out;
    }
    int playsOf(const QString& name) const {
        return int(std::count_if(media.plays().begin(), media.plays().end(),
                                 [&](const auto& p) { return p.fileName.endsWith(name); }));
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    std::vector<QPointer<chord_read_treb>> windows;
};

TEST_F(ChordReadTest, OpensWithAMajorChordOnNaturalRootsAndLetterButtons) {
    chordTypeOf(Clef::Treble) = kMinor7;
    chord_read_treb* w = open(Clef::Treble);
    EXPECT_EQ(w->caption(), QStringLiteral("Chord Read - Treble"));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_RH_chord_read"), true));
    EXPECT_FALSE(shell.menuEnabled.value(QStringLiteral("mnu_RH_chord_dict"), true));
    EXPECT_EQ(chordTypeOf(Clef::Treble), kMajor);
    EXPECT_TRUE(w->controls.Option1[kMajor]->isChecked());
    EXPECT_TRUE(w->controls.Option2[0]->isChecked());
    EXPECT_EQ(captions(w), (QStringList{"&A", "&B", "&C", "&D", "&E", "&F", "&G"}));
    EXPECT_EQ(QStringList(w->answer_names.begin(), w->answer_names.end()),
              (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(shown(w).size(), 1);
    EXPECT_EQ(heads(w->canvas()), 9);
    EXPECT_EQ(w->but[chord_read_treb::Quit]->text(), QStringLiteral("&Quit"));
    EXPECT_TRUE(w->but[chord_read_treb::Help]->isVisible());
    EXPECT_FALSE(pointerIsBusy());
    EXPECT_EQ(shell.panelHides, 1);
}

TEST_F(ChordReadTest, ARightAnswerPlacesAPictureSoundsTheRootAndDrawsANewChord) {
    appState().sound_on = true;
    chord_read_treb* w = open(Clef::Treble);
    const QString first = shown(w);
    const KeyIndex root = chordRecordOf(Clef::Treble).rootKey;
    w->but[std::size_t(wrongButton(w))]->click();
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);
    EXPECT_EQ(playsOf(QStringLiteral("uhuh.wav")), 1);
    EXPECT_EQ(shown(w), first);

    answerRight(w);
    EXPECT_EQ(appState().treble_answers, 2);
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_EQ(playsOf(QStringLiteral("midtmp") + QString::number(root) + QStringLiteral(".mid")), 1);
    EXPECT_TRUE(w->Image1[0]->isVisible());
    EXPECT_EQ(w->placement(w->Image1[0]).topLeft(), QPointF(58, 446));
    EXPECT_EQ(w->position, 1);
    EXPECT_NE(shown(w).left(1), first.left(1)); // never the same letter twice
    EXPECT_EQ(heads(w->canvas()), 9);
    EXPECT_EQ(w->canvas().clearCount(), 1);
}

TEST_F(ChordReadTest, TheSymbolLabelNamesAChordOnlyOnceItIsAnswered) {
    appState().sound_on = true;
    chord_read_treb* w = open(Clef::Treble);
    QLabel* symbolLabel = w->controls.Label2[4];
    EXPECT_TRUE(symbolLabel->text().isEmpty());
    w->controls.Option1[kMinor7]->click(); // a new chord of another type
    EXPECT_TRUE(symbolLabel->text().isEmpty());
    w->but[std::size_t(wrongButton(w))]->click();
    EXPECT_TRUE(symbolLabel->text().isEmpty());

    // While the answered chord's root sounds, the label names it; the next chord clears it.
    const QString answered = shown(w);
    QString labelWhilePlaying;
    media.onCommand = [&](MediaKind, const QString& command, bool) {
        if (command == QLatin1String("play") && labelWhilePlaying.isEmpty()) labelWhilePlaying = symbolLabel->text();
    };
    answerRight(w);
    media.onCommand = nullptr;
    EXPECT_EQ(labelWhilePlaying, answered);
    EXPECT_TRUE(symbolLabel->text().isEmpty());

    const QString skipped = shown(w);
    skip(w);
    EXPECT_TRUE(symbolLabel->text().isEmpty()) << "the next chord is asked without its name";
    EXPECT_NE(shown(w), skipped);
}

TEST_F(ChordReadTest, AnOptionIsChosenByAClickAnywhereInItsColouredBox) {
    chord_read_treb* w = open(Clef::Treble);
    for (QRadioButton* option : {w->controls.Option1[kMinor7], w->controls.Option1[kAug], w->controls.Option2[1]}) {
        SCOPED_TRACE(option->text().toStdString());
        ASSERT_TRUE(option->isVisible());
        ASSERT_FALSE(option->isChecked());
        // The far right of the box, past the end of the short caption.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->width() - 2, option->height() - 2));
        EXPECT_TRUE(option->isChecked());
    }
}

// The scheme's navy and green gave the options' captions about 3.9:1; each caption now reads on
// its box, before and after a type is chosen.
TEST_F(ChordReadTest, EveryOptionAndCaptionReadsOnItsGround) {
    chord_read_treb* w = open(Clef::Treble);
    const auto expectReadable = [&] {
        std::vector<QWidget*> controls;
        for (QRadioButton* o : w->controls.Option1) controls.push_back(o);
        for (QRadioButton* o : w->controls.Option2) controls.push_back(o);
        for (QLabel* l : w->controls.Label2) controls.push_back(l);
        for (QWidget* c : controls) {
            if (!c || !c->isVisibleTo(w)) continue;
            const QPalette p = c->palette();
            EXPECT_GE(contrastRatio(p.color(QPalette::WindowText), p.color(QPalette::Window)), kMinTextContrast)
                << c->objectName().toStdString() << " " << p.color(QPalette::WindowText).name().toStdString()
                << " on " << p.color(QPalette::Window).name().toStdString();
        }
    };
    expectReadable();
    w->controls.Option1[kMinor7]->click();
    expectReadable();
}

TEST_F(ChordReadTest, FlatsAndATypeRelabelTheButtonsAndAskOnlyThoseChords) {
    chord_read_treb* w = open(Clef::Treble);
    w->controls.Option1[kMinor7]->click();
    EXPECT_FALSE(w->controls.Combo1->isEnabled());
    EXPECT_FALSE(w->controls.Label2[6]->isEnabled());
    w->controls.Option2[1]->click();
    EXPECT_EQ(captions(w), (QStringList{"&Abm7", "&Bbm7", "&C#m7", "&Dbm7", "&Ebm7", "&F#m7", "&Gbm7"}));
    EXPECT_EQ(heads(w->canvas()), 16);
    EXPECT_TRUE(w->controls.Label2[3]->isVisible());
    for (int i = 0; i < 10; ++i) {
        EXPECT_LT(rightButton(w), 7) << shown(w).toStdString();
        answerRight(w);
    }
    EXPECT_EQ(appState().treble_correct, 10);

    // Solfege names caption the buttons (their letter and number answer, not their first letter);
    // the symbols keep their letters.
    appState().note_name_language = 1;
    applyNoteLanguage();
    w->controls.Option1[kMajor]->click();
    EXPECT_EQ(captions(w).front(), QStringLiteral("Lab"));
    EXPECT_EQ(w->answer_names[0], QStringLiteral("Ab"));
}

TEST_F(ChordReadTest, TheExtensionListRelabelsOnceTheFillIsDone) {
    chord_read_treb* w = open(Clef::Bass);
    EXPECT_FALSE(w->combo_fill_pending);
    w->controls.Combo1->setCurrentIndex(5);
    EXPECT_EQ(captions(w).front(), QStringLiteral("&A9-"));
    EXPECT_TRUE(shown(w).endsWith(QLatin1String("9-")));
    EXPECT_TRUE(w->controls.Label2[5]->isVisible());
    w->controls.Option1[kMinor]->click();
    EXPECT_TRUE(w->controls.Combo1->isEnabled());
    EXPECT_EQ(captions(w).front(), QStringLiteral("&Am9-"));
}

TEST_F(ChordReadTest, SkipNamesTheChordFillsAPlaceButCountsOnlyTheAnswer) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    chord_read_treb* w = open(Clef::Bass);
    w->controls.Option1[kDom7]->click();
    const QString symbol = shown(w);
    const KeyIndex root = chordRecordOf(Clef::Bass).rootKey;
    const QString text = skip(w);
    EXPECT_EQ(text, QStringLiteral("Chord = ") +
                        appState().display_note_names[std::size_t(letterIndexOf(symbol.front()))] +
                        QStringLiteral("7"));
    EXPECT_EQ(appState().bass_answers, 1);
    EXPECT_EQ(appState().bass_correct, 0);
    EXPECT_TRUE(w->Image1[0]->isVisible());
    EXPECT_EQ(w->position, 1);
    // The bass motif sounds where the root is written: A and B an octave, the rest two below.
    const int letter = letterIndexOf(symbol.front());
    EXPECT_EQ(root, randomChordRoot(letter, true).key - (letter <= 1 ? 12 : 24));
    EXPECT_EQ(playsOf(QStringLiteral("midtmp") + QString::number(root) + QStringLiteral(".mid")), 1);
}

TEST_F(ChordReadTest, ARowOfEightFliesAwayAndTheClefGrowsAStroke) {
    chord_read_treb* w = open(Clef::Treble);
    for (int i = 0; i < 7; ++i)
        answerRight(w);
    EXPECT_EQ(w->position, 7);
    answerRight(w);
    EXPECT_EQ(w->rows, 1);
    EXPECT_EQ(w->position, 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(w->Image1[std::size_t(i)]->isVisible());
    EXPECT_EQ(w->placement(w->Image1[0]).top(), 0);
    EXPECT_TRUE(w->controls.Option1[0]->isVisible());
    EXPECT_TRUE(w->controls.Combo1->isVisible());
    EXPECT_FALSE(w->controls.Label2[3]->isVisible()); // a triad again after the row
    EXPECT_EQ(playsOf(QStringLiteral("8noterwd.mid")), 1);
    // The first stroke of the treble clef, its dot, in the indicator colour.
    const QColor indicator = paletteColour(appState().treble_chord_colours.clef_indicator);
    const bool grown = std::any_of(
        w->canvas().primitives().begin(), w->canvas().primitives().end(), [&](const Primitive& p) {
            return p.kind == Primitive::Kind::Ellipse && p.pen == indicator && p.x1 == 6 && p.y1 == 239;
        });
    EXPECT_TRUE(grown);
}

TEST_F(ChordReadTest, EightRowsEndTheDrillWithTheTuneAndAFireworkThatPausesWhenInactive) {
    appState().sound_on = false;
    chord_read_treb* w = open(Clef::Treble);
    const std::size_t before = w->canvas().primitives().size();
    w->timer1Tick();
    EXPECT_EQ(w->canvas().primitives().size(), before);
    for (int i = 0; i < 63; ++i)
        answerRight(w);
    EXPECT_EQ(w->rows, 7);
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 0);
    answerRight(w);
    EXPECT_EQ(w->rows, 8);
    EXPECT_TRUE(chord_read_treb::drillCompleted(Clef::Treble));
    EXPECT_EQ(playsOf(QStringLiteral("hall_of.mid")), 1);
    EXPECT_EQ(appState().treble_correct, 64);
    ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
    EXPECT_TRUE(w->scoreLabel->text().startsWith(QStringLiteral("Right at the first try: 64 of 64\nSkipped: 0\n")));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w->but[std::size_t(i)]->isEnabled(), i == chord_read_treb::Quit) << i;
    EXPECT_FALSE(w->controls.Option1[0]->isVisible());
    EXPECT_EQ(heads(w->canvas()), 0);
    EXPECT_EQ(w->canvas().scale(), (ScaleRect{0, 0, 9600, 6800}));
    ASSERT_TRUE(w->Timer1.isActive());
    const std::size_t drawn = w->canvas().primitives().size();
    w->timer1Tick();
    EXPECT_GT(w->canvas().primitives().size(), drawn);

    chord_read_treb* other = open(Clef::Bass);
    EXPECT_FALSE(w->Timer1.isActive());
    shell.activateChild(w);
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_FALSE(other->Timer1.isActive());
}

TEST_F(ChordReadTest, SharpsLabelChoosesFlatsAndQuitGivesBothEntriesBack) {
    chord_read_treb* w = open(Clef::Bass);
    QTest::mouseClick(w->Label1, Qt::LeftButton);
    EXPECT_TRUE(w->controls.Option2[1]->isChecked());
    EXPECT_EQ(captions(w)[2], QStringLiteral("&C#"));

    dialogs.answer(MsgResult::Cancel);
    w->but[chord_read_treb::Quit]->click();
    EXPECT_TRUE(w->isLoaded());
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Quit Bass Chord Read"));
    dialogs.answer(MsgResult::Ok);
    w->but[chord_read_treb::Quit]->click();
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_read")));
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnu_LH_chord_dict")));
    EXPECT_EQ(shell.childClosings, 1);
}

} // namespace
} // namespace tonmarra
