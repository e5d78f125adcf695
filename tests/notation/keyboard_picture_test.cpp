#include "notation/keyboard_picture.h"

#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "settings/app_state.h"
#include "support/virtual_clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tonmarra {
namespace {

using Kind = Primitive::Kind;

class KeyboardLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { resetAppState(); }
    void TearDown() override { resetAppState(); }
};

struct Place {
    int index;
    int key;
    bool white;
    double x;
};

void expectPlaces(const KeyboardLayout& layout, const std::vector<Place>& want) {
    for (const Place& p : want) {
        SCOPED_TRACE(testing::Message() << "index " << p.index);
        const KeyboardKey* k = layout.key(p.index);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->key, p.key);
        EXPECT_EQ(k->white, p.white);
        EXPECT_DOUBLE_EQ(k->x, p.x);
        EXPECT_DOUBLE_EQ(k->y, layout.keyTop);
    }
}

// Worked by hand: white n at 4 + 22.5 n; the black running x starts at 20 (treble) or -2.5
// (bass), grows 22.5 per key and another 22.5 after A# and D#.
TEST_F(KeyboardLayoutTest, DrillKeysStandWhereTheRunningXPutsThem) {
    const KeyboardLayout treble = drillKeyboardLayout(Clef::Treble, false, false);
    EXPECT_EQ(treble.keys.size(), 36u);
    EXPECT_EQ(treble.keys.front().key, 32);
    EXPECT_EQ(treble.keys.back().key, 67);
    EXPECT_DOUBLE_EQ(treble.keyTop, 1);
    expectPlaces(treble, {{32, 32, true, 4},
                          {33, 33, false, 20},
                          {34, 34, true, 26.5},
                          {35, 35, false, 42.5},
                          {37, 37, false, 65},    // A#3
                          {39, 39, true, 94},     // middle C, white key 4
                          {40, 40, false, 110},   // C#4 after the gap that follows A#
                          {45, 45, false, 177.5}, // F#4 after the gap that follows D#
                          {66, 66, false, 447.5},
                          {67, 67, true, 454}});
    // The 21st white key ends where the right partial key begins.
    EXPECT_DOUBLE_EQ(treble.key(67)->x + treble.key(67)->width, kRightPartialKeyX);

    const KeyboardLayout bass = drillKeyboardLayout(Clef::Bass, false, false);
    EXPECT_EQ(bass.keys.size(), 37u);
    EXPECT_EQ(bass.keys.front().key, 11);
    EXPECT_EQ(bass.keys.back().key, 47);
    expectPlaces(bass, {{11, 11, false, -2.5},
                        {12, 12, true, 4},
                        {13, 13, false, 20},
                        {16, 16, false, 65},
                        {39, 39, true, 364},
                        {46, 46, true, 454},
                        {47, 47, false, 470}});
}

TEST_F(KeyboardLayoutTest, EveryBlackKeyStands16PointsRightOfTheWhiteKeyBelowIt) {
    for (Clef clef : {Clef::Treble, Clef::Bass})
        for (const KeyboardLayout& layout :
             {drillKeyboardLayout(clef, false, false), positionKeyboardLayout(clef, true, false)}) {
            int whites = 0;
            const KeyboardKey* previousWhite = nullptr;
            for (const KeyboardKey& k : layout.keys) {
                if (k.white) {
                    previousWhite = &k;
                    ++whites;
                } else if (previousWhite) {
                    EXPECT_DOUBLE_EQ(k.x, previousWhite->x + 16) << "key " << k.key;
                }
            }
            EXPECT_EQ(whites, 21);
        }
}

TEST_F(KeyboardLayoutTest, PositionKeysAreNumberedWhiteThenBlackFromTheLeft) {
    const KeyboardLayout treble = positionKeyboardLayout(Clef::Treble, false, false);
    EXPECT_DOUBLE_EQ(treble.keyTop, 1.25);
    EXPECT_DOUBLE_EQ(treble.stripHeight, 79);
    EXPECT_EQ(treble.middleCIndex, 4);
    expectPlaces(treble, {{0, 32, true, 4},
                          {4, 39, true, 94},
                          {20, 67, true, 454},
                          {21, 33, false, 20},
                          {23, 37, false, 65},
                          {24, 40, false, 110},
                          {35, 66, false, 447.5}});
    EXPECT_EQ(treble.key(36), nullptr);

    const KeyboardLayout bass = positionKeyboardLayout(Clef::Bass, false, false);
    EXPECT_EQ(bass.middleCIndex, 16);
    expectPlaces(bass, {{0, 12, true, 4},
                        {16, 39, true, 364},
                        {21, 11, false, -2.5},
                        {22, 13, false, 20},
                        {23, 16, false, 65},
                        {36, 47, false, 470}});
}

struct LabelCase {
    const char* what;
    KeyboardKind kind;
    Clef clef;
    bool blackLabels;
    int index;
    double x, y;
    const char* caption;
    bool visible;
};

TEST_F(KeyboardLayoutTest, LabelsCarryLettersAndMarkMiddleC) {
    const LabelCase cases[] = {
        {"drill F3", KeyboardKind::Drill, Clef::Treble, false, 32, 7, 56, "F", false},
        {"drill G3", KeyboardKind::Drill, Clef::Treble, false, 34, 29.5, 56, "G", false},
        {"drill middle C", KeyboardKind::Drill, Clef::Treble, false, 39, 97, 56, "MC", true},
        {"drill bass middle C", KeyboardKind::Drill, Clef::Bass, false, 39, 367, 56, "MC", true},
        {"drill bass A1", KeyboardKind::Drill, Clef::Bass, false, 12, 7, 56, "A", false},
        {"drill black label", KeyboardKind::Drill, Clef::Treble, true, 33, 20, 5, "", false},
        {"position F3", KeyboardKind::Position, Clef::Treble, false, 0, 7, 56, "F", false},
        {"position middle C sits left", KeyboardKind::Position, Clef::Treble, false, 4, 93, 56, "MC", true},
        {"position bass middle C", KeyboardKind::Position, Clef::Bass, false, 16, 363, 56, "MC", true},
        {"position E6", KeyboardKind::Position, Clef::Treble, false, 20, 457, 56, "E", false},
        {"position, black labels: white at +2", KeyboardKind::Position, Clef::Treble, true, 0, 6, 56, "F",
         false},
        {"position, black labels: middle C at +2", KeyboardKind::Position, Clef::Treble, true, 4, 96, 56,
         "MC", true},
        {"position black label", KeyboardKind::Position, Clef::Bass, true, 21, -2.5, 5, "", false},
        {"position black label after a gap", KeyboardKind::Position, Clef::Bass, true, 23, 65, 5, "", false},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyboardLayout layout = c.kind == KeyboardKind::Drill
                                          ? drillKeyboardLayout(c.clef, c.blackLabels, false)
                                          : positionKeyboardLayout(c.clef, c.blackLabels, false);
        const KeyboardLabel* l = layout.label(c.index);
        ASSERT_NE(l, nullptr);
        EXPECT_DOUBLE_EQ(l->x, c.x);
        EXPECT_DOUBLE_EQ(l->y, c.y);
        EXPECT_EQ(l->caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(l->visible, c.visible);
    }
    // Only the middle-C label shows after building; black keys have labels only when asked.
    const KeyboardLayout drill = drillKeyboardLayout(Clef::Treble, false, false);
    for (const auto& [index, label] : drill.labels)
        EXPECT_EQ(label.visible, index == 39) << index;
    EXPECT_EQ(drill.label(33), nullptr);
    EXPECT_EQ(drill.labels.size(), 21u);
    EXPECT_EQ(positionKeyboardLayout(Clef::Bass, true, false).labels.size(), 37u);
    EXPECT_EQ(positionKeyboardLayout(Clef::Bass, true, false).label(21)->foreColour, paletteColour(14));
}

TEST_F(KeyboardLayoutTest, SolfegeNamesTheWhiteKeysAndMiddleC) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    const KeyboardLayout drill = drillKeyboardLayout(Clef::Treble, false, false);
    EXPECT_EQ(drill.label(32)->caption, QStringLiteral("Fa"));
    EXPECT_EQ(drill.label(36)->caption, QStringLiteral("La"));
    EXPECT_EQ(drill.label(41)->caption, QString::fromUtf8("Ré"));
    EXPECT_EQ(drill.label(39)->caption, QStringLiteral("CDo"));
    const KeyboardLayout position = positionKeyboardLayout(Clef::Bass, false, false);
    EXPECT_EQ(position.label(0)->caption, QStringLiteral("La"));
    EXPECT_EQ(position.label(2)->caption, QStringLiteral("Do"));
    EXPECT_EQ(position.label(20)->caption, QStringLiteral("Sol"));
    EXPECT_EQ(position.label(16)->caption, QStringLiteral("CDo"));

    appState().note_name_language = 2;
    appState().custom_note_names = {"a1", "b2", "c3", "d4", "e5", "f6", "g7", "mid"};
    applyNoteLanguage();
    const KeyboardLayout custom = drillKeyboardLayout(Clef::Bass, false, false);
    EXPECT_EQ(custom.label(12)->caption, QStringLiteral("a1"));
    EXPECT_EQ(custom.label(39)->caption, QStringLiteral("mid"));
}

struct HitCase {
    const char* what;
    double x, y;
    int index;
};

TEST_F(KeyboardLayoutTest, AClickGoesToTheKeyOnTop) {
    KeyboardLayout layout = drillKeyboardLayout(Clef::Treble, false, false);
    const HitCase cases[] = {
        {"black key over its white key", 21, 10, 33},
        {"same x below the black key", 21, 50, 32},
        {"black key's right edge is open", 32, 10, 34},
        {"white key's left edge is closed", 26.5, 60, 34},
        {"white key below middle C's label", 100, 60, 39},
        {"margin left of the first key", 3, 30, -1},
        {"under the keys", 30, 76.5, -1},
        {"right partial key", 478, 30, -1},
        {"last white key", 470, 60, 67},
        {"last black key", 450, 10, 66},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(keyAt(layout, c.x, c.y), c.index) << c.what;

    // A visible label takes the click for its key even where it reaches past the key.
    KeyboardLayout position = positionKeyboardLayout(Clef::Treble, true, false);
    EXPECT_EQ(keyAt(position, 35, 10), 1); // beside the black key, its label hidden
    position.label(21)->visible = true;
    EXPECT_EQ(keyAt(position, 35, 10), 21);
    KeyboardLayout plain = positionKeyboardLayout(Clef::Treble, false, false);
    EXPECT_EQ(keyAt(plain, 93.5, 60), 4); // middle C's label, 1 pt over the B3 key
    plain.label(4)->visible = false;
    EXPECT_EQ(keyAt(plain, 93.5, 60), 3);

    const KeyboardLayout bass = drillKeyboardLayout(Clef::Bass, false, false);
    EXPECT_EQ(keyAt(bass, 0, 10), 11); // G#1, cut by the left edge
    EXPECT_EQ(keyAt(bass, 472, 10), 47);
}

TEST_F(KeyboardLayoutTest, KeysTakeTheirPicturesSizeUnlessStretched) {
    const QSizeF white(30, 90), black(15, 45);
    const KeyboardLayout own = drillKeyboardLayout(Clef::Treble, false, false, white, black);
    EXPECT_DOUBLE_EQ(own.key(32)->width, 30);
    EXPECT_DOUBLE_EQ(own.key(32)->height, 90);
    EXPECT_DOUBLE_EQ(own.key(33)->width, 15);
    EXPECT_DOUBLE_EQ(own.stripHeight, 90);
    EXPECT_DOUBLE_EQ(own.key(34)->x, 26.5); // places never change
    EXPECT_EQ(keyAt(own, 34, 44), 33);      // the taller black key takes this point

    const KeyboardLayout stretched = drillKeyboardLayout(Clef::Treble, false, true, white, black);
    EXPECT_TRUE(stretched.stretch);
    EXPECT_DOUBLE_EQ(stretched.key(32)->width, kWhiteKeyWidth);
    EXPECT_DOUBLE_EQ(stretched.key(32)->height, kWhiteKeyHeight);
    EXPECT_DOUBLE_EQ(stretched.key(33)->height, kBlackKeyHeight);
    EXPECT_DOUBLE_EQ(stretched.stripHeight, kWhiteKeyHeight);
    EXPECT_EQ(keyAt(stretched, 34, 44), 34);
    // The position strip is 79 points high either way.
    EXPECT_DOUBLE_EQ(positionKeyboardLayout(Clef::Bass, false, false, white, black).stripHeight, 79);
}

// ---- the strip widget, with key pictures of known sizes and colours ----

QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

class KeyboardStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        ASSERT_TRUE(dir.isValid());
        save(solid(30, 100, Qt::white), "qv_key_w.1");
        save(solid(30, 100, QColor(250, 250, 240)), "qv_key_w.0");
        save(solid(16, 55, Qt::black), "qv_key_b.1");
        save(solid(30, 100, Qt::gray), "qv_keywp.1");
        save(solid(30, 100, Qt::yellow), "keywhite.mag");
        save(solid(16, 55, Qt::red), "keyblack.mag");
        paths::setDataDir(dir.path());
        window.setDesignSizeTwips(9600, 6690);
        window.show();
    }
    void TearDown() override {
        paths::setDataDir(QString());
        resetAppState();
    }
    void save(const QImage& img, const char* name) { ASSERT_TRUE(img.save(dir.filePath(name), "PNG")); }

    // A point of the strip in points, as a widget position.
    QPoint at(double x, double y) {
        return QPoint(int(x * strip->width() / kStripWidth),
                      int(y * strip->height() / strip->layout().stripHeight));
    }

    QTemporaryDir dir;
    test::VirtualClock clock;
    Form window{FormKind::TopLevel};
    KeyboardPicture* strip = new KeyboardPicture(&window);
};

TEST_F(KeyboardStripTest, BuildingPlacesTheStripAndGivesEveryKeyItsPicture) {
    // The drill strip spans the window from its left edge, wide window or not: at 925 its last
    // keys ran off the right edge.
    appState().wide_window = true;
    strip->buildDrillKeyboard(window, Clef::Treble, true, false, 4630);
    EXPECT_DOUBLE_EQ(window.placement(strip).left(), 0);
    EXPECT_DOUBLE_EQ(window.placement(strip).top(), 4630);
    // 480.5 x 75 points are 9610 x 1500 twips.
    EXPECT_NEAR(window.placement(strip).width(), 9610, 1e-6);
    EXPECT_NEAR(window.placement(strip).height(), 1500, 1e-6);
    EXPECT_EQ(strip->keyPicture(32).pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(strip->keyPicture(33).pixelColor(5, 5), QColor(Qt::black));
    EXPECT_FALSE(strip->color_black.isNull());

    auto* position = new KeyboardPicture(&window);
    appState().wide_window = false;
    position->buildPositionKeyboard(window, Clef::Bass, 365, true);
    EXPECT_DOUBLE_EQ(window.placement(position).left(), 0);
    EXPECT_EQ(position->keyPicture(0).pixelColor(5, 5), QColor(250, 250, 240));
    EXPECT_TRUE(position->color_white.isNull()); // highlight pictures load only when asked
}

TEST_F(KeyboardStripTest, LightingAndUnlightingSwapThePictures) {
    strip->buildPositionKeyboard(window, Clef::Treble, 365, true);
    strip->loadHighlightPictures();
    strip->lightKey(4);
    strip->lightKey(24);
    EXPECT_TRUE(strip->isLit(4));
    EXPECT_EQ(strip->keyPicture(4).pixelColor(1, 1), QColor(Qt::yellow));
    EXPECT_EQ(strip->keyPicture(24).pixelColor(1, 1), QColor(Qt::red));
    strip->unlightKey(4);
    strip->unlightKey(24);
    EXPECT_FALSE(strip->isLit(4));
    EXPECT_EQ(strip->keyPicture(4).pixelColor(1, 1), QColor(250, 250, 240));
    EXPECT_EQ(strip->keyPicture(24).pixelColor(1, 1), QColor(Qt::black));
    // An index with no key is ignored.
    strip->lightKey(36);
    EXPECT_FALSE(strip->isLit(36));
}

TEST_F(KeyboardStripTest, MouseOnTheOverlapPressesReleasesAndClicksTheBlackKey) {
    strip->buildDrillKeyboard(window, Clef::Treble, false, false, 4630);
    QSignalSpy down(strip, &KeyboardPicture::keyMouseDown);
    QSignalSpy up(strip, &KeyboardPicture::keyMouseUp);
    QSignalSpy click(strip, &KeyboardPicture::keyClicked);
    QTest::mouseClick(strip, Qt::LeftButton, {}, at(24, 20));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 33);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).toInt(), 33);
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 33);

    // Released over another key: the pressed key gets the release but no click.
    QTest::mousePress(strip, Qt::LeftButton, {}, at(10, 60));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, at(60, 60));
    EXPECT_EQ(down.last().at(0).toInt(), 32);
    EXPECT_EQ(up.last().at(0).toInt(), 32);
    EXPECT_EQ(click.count(), 1);

    // The middle-C label clicks as its key.
    QTest::mouseClick(strip, Qt::LeftButton, {}, at(98, 58));
    EXPECT_EQ(click.last().at(0).toInt(), 39);
}

struct PressCase {
    int key;
    std::vector<std::array<double, 5>> lines; // x1, y1, x2, y2, width
};

TEST_F(KeyboardStripTest, PressingDrawsTheLinesBesideTheNeighbouringBlackKeys) {
    strip->buildDrillKeyboard(window, Clef::Treble, false, false, 4630);
    strip->key_press = loadPicture(QStringLiteral("qv_keywp.1"));
    // L = key x + 1: C4 at 94, B3 at 71.5, D4 at 116.5.
    const PressCase cases[] = {
        {39, {{109.5, 1.5, 109.5, 42, 1}}},                         // C: right only
        {44, {{177, 1.5, 177, 42, 1}}},                             // F4 at 161.5: right only
        {38, {{77.5, 2, 77.5, 40.5, 3}}},                           // B: left only
        {43, {{145, 2, 145, 40.5, 3}}},                             // E4 at 139: left only
        {41, {{132, 1.5, 132, 42, 1}, {122.5, 2, 122.5, 40.5, 3}}}, // D: both
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        const double before = clock.secondsSinceMidnight();
        strip->pressKey(c.key);
        EXPECT_GE(clock.secondsSinceMidnight() - before, 0.3);
        EXPECT_EQ(strip->keyPicture(c.key).pixelColor(1, 1), QColor(Qt::gray));
        const auto& got = strip->keyLayer(c.key).primitives();
        ASSERT_EQ(got.size(), c.lines.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, Kind::Line);
            EXPECT_DOUBLE_EQ(got[i].x1, c.lines[i][0]);
            EXPECT_DOUBLE_EQ(got[i].y1, c.lines[i][1]);
            EXPECT_DOUBLE_EQ(got[i].x2, c.lines[i][2]);
            EXPECT_DOUBLE_EQ(got[i].y2, c.lines[i][3]);
            EXPECT_EQ(got[i].penWidth, int(c.lines[i][4]));
            EXPECT_EQ(got[i].pen, paletteColour(0));
        }
        strip->releaseKey(c.key);
        EXPECT_TRUE(strip->keyLayer(c.key).primitives().empty());
        EXPECT_EQ(strip->keyPicture(c.key).pixelColor(1, 1), QColor(Qt::white));
    }
}

TEST_F(KeyboardStripTest, PressingABlackKeyOutlinesItInWhite) {
    strip->buildDrillKeyboard(window, Clef::Treble, false, false, 4630);
    strip->pressKey(40); // C#4 at 110
    const auto& got = strip->keyLayer(40).primitives();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0].kind, Kind::Line);
    EXPECT_DOUBLE_EQ(got[0].x1, 110.5);
    EXPECT_EQ(got[0].pen, paletteColour(15));
    EXPECT_EQ(got[0].penWidth, 3);
    EXPECT_DOUBLE_EQ(got[1].x1, 122);
    EXPECT_EQ(got[2].kind, Kind::Box);
    EXPECT_DOUBLE_EQ(got[2].x1, 112.75);
    EXPECT_DOUBLE_EQ(got[2].y1, 32.5);
    EXPECT_DOUBLE_EQ(got[2].x2, 119.75);
    EXPECT_DOUBLE_EQ(got[2].y2, 40);
    EXPECT_EQ(got[2].pen, paletteColour(0));
    EXPECT_FALSE(got[2].filled);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(got[i].penWidth, 1);
        EXPECT_EQ(got[i].pen, paletteColour(15));
    }
    EXPECT_DOUBLE_EQ(got[3].x1, 113.5);
    EXPECT_DOUBLE_EQ(got[3].x2, 119);
    strip->releaseKey(40);
    EXPECT_TRUE(strip->keyLayer(40).primitives().empty());
    EXPECT_EQ(strip->keyPicture(40).pixelColor(1, 1), QColor(Qt::black));
}

TEST_F(KeyboardStripTest, HelpShowsAndHidesTheWhiteLabels) {
    strip->buildDrillKeyboard(window, Clef::Bass, false, false, 4630);
    strip->setWhiteLabelsVisible(true);
    for (int k = 12; k <= 46; ++k)
        if (isWhiteKey(k)) {
            EXPECT_TRUE(strip->isLabelVisible(k)) << k;
        }
    strip->setWhiteLabelsVisible(false);
    strip->setLabelVisible(39, true);
    EXPECT_FALSE(strip->isLabelVisible(12));
    EXPECT_TRUE(strip->isLabelVisible(39));
    strip->setLabelCaption(12, QStringLiteral("A#"));
    EXPECT_EQ(strip->labelCaption(12), QStringLiteral("A#"));
}

// A wrong played key greys inside its own outline, on every kind of strip, and comes back by
// itself once the moment has passed on the program's clock; a key the strip lacks shows nothing.
TEST_F(KeyboardStripTest, AWrongPlayedKeyGreysForAMomentThenLooksAsBefore) {
    struct Case {
        const char* what;
        KeyboardKind kind;
        KeyIndex played;
        int index; // the control greyed, -1 for none
    };
    const std::vector<Case> cases = {
        {"a white drill key", KeyboardKind::Drill, 39, 39},
        {"a black drill key", KeyboardKind::Drill, 40, 40},
        {"a white position key (middle C, the fifth white key)", KeyboardKind::Position, 39, 4},
        {"a black position key (C#4)", KeyboardKind::Position, 40, 24},
        {"a key below the strip", KeyboardKind::Drill, 10, -1},
        {"a key above the strip", KeyboardKind::Position, 80, -1},
    };
    const QColor grey = playedGrey();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == KeyboardKind::Drill)
            strip->buildDrillKeyboard(window, Clef::Treble, false, false, 4630);
        else
            strip->buildPositionKeyboard(window, Clef::Treble, 4630, false);
        strip->showPlayedKey(c.played);
        EXPECT_EQ(strip->playedKey(), c.index);
        if (c.index < 0) continue;
        const KeyboardKey* k = strip->keyControl(c.index);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->key, c.played);
        // Below the black keys and above the labels on a white key; anywhere on a black one.
        const QPoint inside = at(k->x + k->width / 2, k->white ? 48 : 20);
        EXPECT_EQ(strip->grab().toImage().pixelColor(inside), grey);

        clock.advance(kPlayedNoteShownMs / 1000.0 - 0.2);
        QTest::qWait(120);
        EXPECT_EQ(strip->playedKey(), c.index) << "still inside the moment";
        clock.advance(0.25);
        QTest::qWait(120);
        EXPECT_EQ(strip->playedKey(), -1);
        EXPECT_NE(strip->grab().toImage().pixelColor(inside), grey);
    }
}

} // namespace
} // namespace tonmarra
