#include "drills/drill_session.h"

#include "notation/staff_painter.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

// The rows the drills use (eight narrow places or five wide ones) end inside the drill's scale,
// and the row picture's flight starts on the row.
TEST(ProgressRow, EveryPlaceLiesInsideTheDrill) {
    struct Row {
        bool wide;
        int places;
    };
    for (const Row row : {Row{false, 8}, Row{true, 5}}) {
        SCOPED_TRACE(row.wide);
        for (int place = 1; place <= row.places; ++place) {
            EXPECT_GE(progressLeft(place, row.wide), 0);
            EXPECT_LE(progressLeft(place, row.wide) + kProgressWidth, kDrillWidth) << place;
        }
    }
    EXPECT_LE(kProgressRowTop + kProgressHeight, kDrillHeight);
    EXPECT_EQ(flightTops().front(), kProgressRowTop);
}

TEST(ProgressPlaces, NarrowAndWideRows) {
    EXPECT_EQ(progressLeft(1, false), 835);
    EXPECT_EQ(progressLeft(8, false), 835 + 7 * 1125);
    EXPECT_EQ(progressLeft(3, false), 2 * 1125 + 835);
    EXPECT_EQ(progressLeft(1, true), 1460);
    EXPECT_EQ(progressLeft(5, true), 4 * 1800 + 1460);
    // The row picture of row r flies from the place of note r + 1.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(rowPictureLeft(r, false), progressLeft(r + 1, false));
        EXPECT_EQ(rowPictureLeft(r, true), progressLeft(r + 1, true));
    }
}

TEST(ProgressPlaces, FlightHasTwentyThreeStepsDownToTheLastTopNotBelowZero) {
    const std::vector<int> tops = flightTops();
    ASSERT_EQ(tops.size(), 23u);
    EXPECT_EQ(tops.front(), 6200);
    EXPECT_EQ(tops.back(), 40);
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_EQ(tops[i - 1] - tops[i], 280);
}

TEST(ProgressPlaces, BlinksAlternateStartingWithTheBlinkPicture) {
    std::vector<bool> shown;
    for (int i = 0; i < kBlinkCount; ++i)
        shown.push_back(blinkShowsBlinkPicture(i));
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST(PictureNames, ProgressPicturesMatchTheBackgroundAndTheBlinkUsesTheOtherClefInTheNextColour) {
    EXPECT_EQ(progressPictureName(Clef::Treble, 7), QStringLiteral("nft.7"));
    EXPECT_EQ(progressPictureName(Clef::Bass, 13), QStringLiteral("nfb.13"));
    EXPECT_EQ(blinkPictureName(Clef::Treble, 1), QStringLiteral("nfb.2"));
    EXPECT_EQ(blinkPictureName(Clef::Bass, 15), QStringLiteral("nft.0"));
    EXPECT_EQ(faceFileName(true), QStringLiteral("face_l.grf"));
    EXPECT_EQ(faceFileName(false), QStringLiteral("face_r.grf"));
}

TEST(ConfirmQuit, AsksWithTheDrillTitleAndCancelCancels) {
    resetAppState();
    test::ScriptedDialogs dialogs;
    dialogs.answer(MsgResult::Cancel);
    EXPECT_TRUE(confirmQuit(QStringLiteral("Treble Sight Reading")));
    dialogs.answer(MsgResult::Ok);
    EXPECT_FALSE(confirmQuit(QStringLiteral("Bass Sight Reading")));
    ASSERT_EQ(dialogs.messages().size(), 2u);
    const test::RecordedMessage& m = dialogs.messages()[0];
    EXPECT_EQ(m.text, QStringLiteral("This will end your Treble Sight Reading session."));
    EXPECT_EQ(m.title, QStringLiteral("Quit Treble Sight Reading"));
    EXPECT_EQ(m.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(m.icon, MsgIcon::Information);
}

TEST(ConfirmQuit, SilentWhileClosingAll) {
    resetAppState();
    appState().closing_all = true;
    test::ScriptedDialogs dialogs;
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(confirmQuit(QStringLiteral("Treble Sight Reading")));
    EXPECT_TRUE(dialogs.messages().empty());
    resetAppState();
}

TEST(Counters, EachClefCountsItsOwnAnswers) {
    resetAppState();
    countAnswer(Clef::Treble);
    countAnswer(Clef::Treble);
    countCorrect(Clef::Treble);
    countAnswer(Clef::Bass);
    const AppState& s = appState();
    EXPECT_EQ(s.treble_answers, 2);
    EXPECT_EQ(s.treble_correct, 1);
    EXPECT_EQ(s.bass_answers, 1);
    EXPECT_EQ(s.bass_correct, 0);
    resetAppState();
}

TEST(Firework, RandomNumbersStayInRangeAndFacesComeWithEvenThirds) {
    Random r;
    r.seed(99);
    int faces = 0;
    for (int i = 0; i < 3000; ++i) {
        const FireworkItem item = nextFireworkItem(r);
        ASSERT_GE(item.x, 0);
        ASSERT_LT(item.x, 9600);
        ASSERT_GE(item.y, 0);
        ASSERT_LT(item.y, 6800);
        ASSERT_GE(item.c, 0);
        ASSERT_LT(item.c, 16);
        ASSERT_EQ(item.face, item.x % 6 == 0);
        if (item.face) {
            ++faces;
            ASSERT_LT(item.x2, 9600);
            ASSERT_LT(item.y2, 6800);
        }
    }
    EXPECT_GT(faces, 0);
}

TEST(Firework, PlainItemIsTwoFilledEllipses) {
    Canvas canvas;
    useDrillScale(canvas);
    FireworkItem item;
    item.x = 1001, item.y = 2000, item.c = 12, item.b = paletteColour(9);
    drawFireworkItem(canvas, item, Clef::Treble);
    const auto& p = canvas.primitives();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, Kind::Ellipse);
    EXPECT_EQ(p[0].radius, 390);
    EXPECT_EQ(p[0].aspect, 0.5);
    EXPECT_TRUE(p[0].filled);
    EXPECT_EQ(p[0].pen, paletteColour(12));
    EXPECT_EQ(p[0].fill, paletteColour(12));
    EXPECT_EQ(p[1].radius, 195);
    EXPECT_EQ(p[1].aspect, 0.75);
    EXPECT_EQ(p[1].pen, paletteColour(9));
    EXPECT_EQ(p[1].fill, paletteColour(9));
    EXPECT_EQ(p[1].x1, 1001);
    EXPECT_EQ(p[1].y1, 2000);
}

TEST(Firework, FaceItemAddsEyesNoseSmileClefAndAccidental) {
    for (const int x2 : {3001, 3000}) {
        SCOPED_TRACE(x2);
        Canvas canvas;
        useDrillScale(canvas);
        FireworkItem item;
        item.x = 1200, item.y = 3000, item.c = 4, item.b = paletteColour(14);
        item.face = true, item.e = paletteColour(1), item.f = paletteColour(13);
        item.x2 = x2, item.y2 = 900;
        drawFireworkItem(canvas, item, Clef::Bass);
        const auto& p = canvas.primitives();
        ASSERT_GT(p.size(), 6u);
        const struct {
            double x, y;
        } dots[] = {{1200 - 105, 3000 - 75}, {1200 + 105, 3000 - 75}, {1200, 3000}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p[2 + i].x1, dots[i].x);
            EXPECT_EQ(p[2 + i].y1, dots[i].y);
            EXPECT_EQ(p[2 + i].radius, 30);
            EXPECT_EQ(p[2 + i].pen, paletteColour(1));
            EXPECT_EQ(p[2 + i].fill, paletteColour(13));
            EXPECT_TRUE(p[2 + i].filled);
        }
        const Primitive& smile = p[5];
        EXPECT_TRUE(smile.arc);
        EXPECT_EQ(smile.radius, 150);
        EXPECT_EQ(smile.aspect, 0.7);
        EXPECT_EQ(smile.startAngle, 3.4);
        EXPECT_EQ(smile.endAngle, 6);

        // The clef at the second point, then the accidental in colour b: a sharp for an odd x2.
        Canvas clef;
        useDrillScale(clef);
        drawDrillClef(clef, 900, 4, 0, x2, Clef::Bass);
        Canvas accidental;
        useDrillScale(accidental);
        accidental.foreColour = paletteColour(14);
        if (x2 % 2 != 0)
            drawSharp(accidental, x2, 900);
        else
            drawFlat(accidental, x2, 900);
        ASSERT_EQ(p.size(), 6 + clef.primitives().size() + accidental.primitives().size());
        for (std::size_t i = 0; i < clef.primitives().size(); ++i) {
            EXPECT_EQ(p[6 + i].x1, clef.primitives()[i].x1);
            EXPECT_EQ(p[6 + i].pen, paletteColour(4));
        }
        for (std::size_t i = 0; i < accidental.primitives().size(); ++i) {
            const Primitive& got = p[6 + clef.primitives().size() + i];
            EXPECT_EQ(got.x1, accidental.primitives()[i].x1);
            EXPECT_EQ(got.y2, accidental.primitives()[i].y2);
            EXPECT_EQ(got.pen, paletteColour(14));
        }
    }
}

} // namespace
} // namespace tonmarra

namespace tonmarra {
namespace {

TEST(DrillScore, TextSaysFirstTryRightSkippedAndTime) {
    struct Case {
        DrillScore score;
        const char* text;
    };
    for (const Case& c : {Case{{64, 60, 3, 307}, "Right at the first try: 60 of 64\nSkipped: 3\nTime: 5 min 07 s"},
                          Case{{25, 25, 0, 42}, "Right at the first try: 25 of 25\nSkipped: 0\nTime: 42 s"},
                          Case{{25, 0, 25, 3600}, "Right at the first try: 0 of 25\nSkipped: 25\nTime: 60 min 00 s"}})
        EXPECT_EQ(drillScoreText(c.score), QString::fromLatin1(c.text));
}

TEST(DrillScore, TimeRunsAcrossMidnight) {
    EXPECT_EQ(elapsedSeconds(10 * 3600.0, 10 * 3600.0 + 75.9), 75);
    EXPECT_EQ(elapsedSeconds(86400.0 - 30, 15), 45);
}

} // namespace
} // namespace tonmarra
