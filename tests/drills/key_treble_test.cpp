#include "drills/key_treble.h"

#include "drills/key_drill_test_support.h"
#include "notation/staff_painter.h"
#include "settings/diff_level.h"
#include "sound/midi_writer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tonmarra {
namespace {

using PianoKeys = test::KeyDrillTest<key_treble>;

// The primitives a note drawn alone would give.
std::vector<Primitive> notePrimitives(const DrillSession& s, int x, bool bar) {
    Canvas c;
    useDrillScale(c);
    drawDrillNote(c, x, s.noteY, s.name, s.colours.background, s.colours.note, s.colours.staff, bar);
    return c.primitives();
}

void expectDrawnLast(const Canvas& canvas, const std::vector<Primitive>& want) {
    const auto& got = canvas.primitives();
    ASSERT_GE(got.size(), want.size());
    const std::size_t from = got.size() - want.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "primitive " << i);
        EXPECT_EQ(got[from + i].kind, want[i].kind);
        EXPECT_EQ(got[from + i].x1, want[i].x1);
        EXPECT_EQ(got[from + i].y1, want[i].y1);
        EXPECT_EQ(got[from + i].x2, want[i].x2);
        EXPECT_EQ(got[from + i].y2, want[i].y2);
    }
}

std::vector<Primitive> clefPrimitives(Clef clef, int colour, int steps) {
    Canvas c;
    useDrillScale(c);
    drawDrillClef(c, 1470, colour, steps, 0, clef);
    return c.primitives();
}

TEST_F(PianoKeys, ButtonsKeyboardAndFirstNoteFollowTheWindowWidth) {
    struct Place {
        double left, top;
    };
    struct Case {
        bool wide;
        Place help, skip, setup, quit;
    };
    const Case cases[] = {
        {false, {60, 6195}, {60, 3625}, {60, 4120}, {60, 120}},
        // The keyboard spans a wide window too, so the buttons stay off it.
        {true, {60, 6195}, {60, 3625}, {60, 4120}, {60, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide ? "wide" : "narrow");
        appState().wide_window = c.wide;
        key_treble* w = open(Clef::Bass);
        EXPECT_EQ(w->caption(), QStringLiteral("Bass Piano Keys"));
        const Place places[] = {c.help, c.skip, c.setup, c.quit};
        const char* captions[] = {"&Help", "&Skip", "Set&up", "&Quit"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w->but[i]->text(), QString::fromLatin1(captions[i]));
            EXPECT_EQ(w->placement(w->but[i]), QRectF(places[i].left, places[i].top, 735, 495));
            EXPECT_TRUE(w->but[i]->isVisibleTo(w));
        }
        EXPECT_TRUE(w->but[key_treble::Quit]->isDefault());
        EXPECT_EQ(w->placement(w->Picture1).top(), 4630);
        EXPECT_TRUE(w->Picture1->isVisibleTo(w));
        EXPECT_EQ(w->Picture1->layout().clef, Clef::Bass);
        EXPECT_EQ(w->backColour(), paletteColour(appState().bass_keys_colours.background));
        EXPECT_FALSE(w->Picture1->key_press.isNull());

        const auto heads = noteHeads(w->canvas());
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0].x1, 1250);
        EXPECT_EQ(w->session.position, 1);
        close(w);
    }
}

TEST_F(PianoKeys, TheRightKeyInTheWrongOctaveIsAWrongAnswer) {
    key_treble* w = open(Clef::Treble);
    const DrillSession before = w->session;
    media.clear();
    clickKey(w, otherOctave(w));
    EXPECT_EQ(appState().treble_answers, 1);
    EXPECT_EQ(appState().treble_correct, 0);
    EXPECT_EQ(playsEndingWith(QStringLiteral("uhuh.wav")), 1);
    EXPECT_EQ(w->session.key, before.key);
    EXPECT_EQ(w->session.position, 1);

    const QString name = w->session.name;
    const int y = w->session.noteY;
    clickKey(w, w->session.key);
    EXPECT_EQ(appState().treble_answers, 2);
    EXPECT_EQ(appState().treble_correct, 1);
    EXPECT_EQ(w->session.position, 2);
    EXPECT_EQ(playsEndingWith(motifFileName(before.key)), 1);
    // The name is written over the answered note.
    const auto& p = w->canvas().primitives();
    auto text = std::find_if(p.rbegin(), p.rend(),
                             [](const Primitive& q) { return q.kind == Primitive::Kind::Text; });
    ASSERT_NE(text, p.rend());
    EXPECT_EQ(text->text, revealedName(name));
    EXPECT_EQ(text->x1, 1125 + 10);
    EXPECT_EQ(text->y1, y - 185);
}

TEST_F(PianoKeys, TheKeyLabelAnswersLikeItsKey) {
    appState().sound_on = false;
    key_treble* w = open(Clef::Treble);
    // Ask until the question is middle C, whose label is always shown.
    for (int i = 0; i < 200 && w->session.key != kMiddleC; ++i)
        w->but[key_treble::Skip]->click();
    ASSERT_EQ(w->session.key, kMiddleC);
    const int answers = appState().treble_answers;
    const KeyboardLabel* label = w->Picture1->layout().label(kMiddleC);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->visible);
    QTest::mouseClick(w->Picture1, Qt::LeftButton, {},
                      stripPoint(w, label->x + label->width / 2, label->y + label->height / 2));
    EXPECT_EQ(appState().treble_answers, answers + 1);
    EXPECT_EQ(appState().treble_correct, 1);
}

TEST_F(PianoKeys, NaturalNotesMakeEightRowsOfEightOtherNoteTypesFiveRowsOfFiveWithBars) {
    struct Case {
        int noteType;
        int perRow;
        std::vector<int> indicatorSteps; // after each row
    };
    const Case cases[] = {
        {0, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, 5, {2, 4, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noteType);
        resetAppState();
        appState().screen_width_px = 640;
        appState().sound_on = false;
        appState().note_type = std::int16_t(c.noteType);
        key_treble* w = open(Clef::Treble);
        const bool wide = c.perRow == 5;
        EXPECT_EQ(w->spacing().wide, wide);
        const ColourScheme& scheme = appState().treble_keys_colours;
        for (int row = 0; row < c.perRow; ++row) {
            for (int place = 1; place <= c.perRow; ++place) {
                ASSERT_FALSE(w->session.done);
                ASSERT_EQ(w->session.position, place);
                const int x = wide ? 1800 * place + 75 : 1125 * place + 125;
                if (row == 0 && place == 1) expectDrawnLast(w->canvas(), notePrimitives(w->session, x, wide));
                clickKey(w, w->session.key);
                if (place < c.perRow)
                    expectDrawnLast(w->canvas(), notePrimitives(w->session, x + (wide ? 1800 : 1125), wide));
            }
            SCOPED_TRACE(row);
            // The clef indicator is drawn last, before the first note of a new row.
            std::vector<Primitive> want =
                clefPrimitives(Clef::Treble, scheme.clef_indicator, c.indicatorSteps[std::size_t(row)]);
            if (row + 1 < c.perRow) {
                const auto note = notePrimitives(w->session, wide ? 1875 : 1250, wide);
                want.insert(want.end(), note.begin(), note.end());
            }
            expectDrawnLast(w->canvas(), want);
        }
        EXPECT_TRUE(w->session.done);
        EXPECT_EQ(appState().treble_correct, c.perRow * c.perRow);
        ASSERT_TRUE(w->scoreLabel->isVisibleTo(w));
        const int all = c.perRow * c.perRow;
        EXPECT_TRUE(w->scoreLabel->text().startsWith(
            QStringLiteral("Right at the first try: %1 of %1\nSkipped: 0\nTime: ").arg(all)));
        for (int i = 0; i <= 2; ++i)
            EXPECT_FALSE(w->but[i]->isEnabled());
        EXPECT_TRUE(w->but[key_treble::Quit]->isEnabled());
        // Keys no longer answer once the session is complete.
        clickKey(w, w->session.key);
        EXPECT_EQ(appState().treble_answers, c.perRow * c.perRow);
        close(w);
    }
}

TEST_F(PianoKeys, ANoteTypeChangedDuringTheDrillChangesTheNotesButNotTheRows) {
    appState().sound_on = false;
    key_treble* w = open(Clef::Bass);
    ASSERT_FALSE(w->spacing().wide);
    appState().note_type = 2; // sharps too
    bool sawSharp = false;
    for (int i = 0; i < 40; ++i) {
        clickKey(w, w->session.key);
        sawSharp |= w->session.name.contains(QLatin1Char('#'));
    }
    EXPECT_TRUE(sawSharp);
    EXPECT_FALSE(w->spacing().wide);
    EXPECT_EQ(w->session.rows, 5);
}

// A revealed name carries its accidental, is on screen before the note sounds, and a skipped
// note's name is in another colour than a right answer's.
TEST_F(PianoKeys, RevealedNamesCarryTheirAccidentalComeBeforeTheSoundAndMarkSkips) {
    appState().sound_on = true;
    appState().user_level = 3;
    appState().note_type = 3; // flats and sharps
    key_treble* w = open(Clef::Bass);
    for (int i = 0; i < 200 && w->session.name.size() < 2; ++i)
        w->but[key_treble::Skip]->click();
    const QString name = w->session.name;
    ASSERT_EQ(name.size(), 2) << "no note with an accidental was asked";

    auto lastText = [w]() -> const Primitive* {
        const auto& p = w->canvas().primitives();
        auto text = std::find_if(p.rbegin(), p.rend(), [](const Primitive& q) { return q.kind == Primitive::Kind::Text; });
        return text == p.rend() ? nullptr : &*text;
    };
    QString shownWhenSounding;
    media.onCommand = [&](MediaKind, const QString& command, bool) {
        if (command == QLatin1String("play") && shownWhenSounding.isEmpty() && lastText())
            shownWhenSounding = lastText()->text;
    };
    clickKey(w, w->session.key);
    media.onCommand = nullptr;
    EXPECT_EQ(shownWhenSounding, name);
    ASSERT_TRUE(lastText());
    const QColor rightColour = lastText()->pen;
    EXPECT_EQ(rightColour, paletteColour(appState().bass_keys_colours.foreground));

    const QString skipped = w->session.name;
    w->but[key_treble::Skip]->click();
    const Primitive* shown = lastText();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, skipped);
    EXPECT_NE(shown->pen, rightColour);
    EXPECT_NE(shown->pen, paletteColour(appState().bass_keys_colours.background));
}

TEST_F(PianoKeys, HelpNamesEveryKeyOfTheClefWhileItIsOpen) {
    key_treble* w = open(Clef::Bass);
    std::vector<int> shownDuring;
    int helpTop = -1;
    QTimer::singleShot(0, [&] {
        for (const auto& [index, label] : w->Picture1->layout().labels)
            if (label.visible) shownDuring.push_back(index);
        helpTop = help_form::instance()->window()->y();
        help_form::instance()->Command1->click();
    });
    w->but[key_treble::Help]->click();
    std::vector<int> want;
    for (int k = 12; k <= 46; ++k)
        if (isWhiteKey(k) && w->Picture1->layout().label(k)) want.push_back(k);
    EXPECT_EQ(shownDuring, want);
    EXPECT_EQ(helpTop, 700 / 15);
    for (const auto& [index, label] : w->Picture1->layout().labels)
        EXPECT_EQ(label.visible, index == kMiddleC) << index;
    EXPECT_EQ(appState().bass_answers, 0);
}

TEST_F(PianoKeys, SetupOpensModallyAndQuitAsksFirst) {
    key_treble* w = open(Clef::Treble);
    bool setupSeen = false;
    QTimer::singleShot(0, [&] {
        setupSeen = diff_level::instance()->isVisible();
        diff_level::instance()->Command1->click();
    });
    w->but[key_treble::Setup]->click();
    EXPECT_TRUE(setupSeen);

    dialogs.answer(MsgResult::Ok);
    w->but[key_treble::Quit]->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Treble Piano Keys"));
    EXPECT_FALSE(w->isLoaded());
    EXPECT_TRUE(shell.menuEnabled.value(QStringLiteral("mnuRHkeys")));
}

} // namespace
} // namespace tonmarra
