#include "games/hall_of_fame.h"
#include "games/hall_of_fame_window.h"

#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

using test::InstalledRecordingMediaDevice;
using test::ScriptedDialogs;

HallList listOf(std::initializer_list<int> scores) {
    HallList list{};
    int i = 0;
    for (int s : scores) {
        list[std::size_t(i)] = {QStringLiteral("P%1").arg(i), std::int16_t(s)};
        ++i;
    }
    return list;
}

std::vector<int> scoresOf(const HallList& list) {
    std::vector<int> s;
    for (const HallEntry& e : list)
        s.push_back(e.score);
    return s;
}

// The rules with the two windows replaced: the name is answered, the list showing recorded.
class HallRules : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        setHallOfFameScreens({[this] {
                                  ++asked;
                                  return name;
                              },
                              [this] { shown.push_back(hallListToDisplay()); }});
    }
    void TearDown() override {
        setHallOfFameScreens({});
        show_normal_pointer();
        resetAppState();
        paths::setDataDir(QString());
    }
    InstalledRecordingMediaDevice device;
    QString name = QStringLiteral("ANNA");
    int asked = 0;
    std::vector<int> shown;
};

TEST_F(HallRules, ScoresGoBelowEqualScoresAndPushTheRestDown) {
    struct Case {
        const char* what;
        HallList before;
        int score;
        int rank;
        std::vector<int> after;
    };
    const HallList ties = listOf({500, 400, 300, 200, 200, 150, 100, 50, 20, 10});
    const Case cases[] = {
        {"tie goes below the older entries", ties, 200, 5, {500, 400, 300, 200, 200, 200, 150, 100, 50, 20}},
        {"above rank 0 moves everything down",
         ties,
         600,
         0,
         {600, 500, 400, 300, 200, 200, 150, 100, 50, 20}},
        {"just above rank 9", ties, 11, 9, {500, 400, 300, 200, 200, 150, 100, 50, 20, 11}},
        {"equal to rank 9 does not enter", ties, 10, -1, {500, 400, 300, 200, 200, 150, 100, 50, 20, 10}},
        {"empty list: any positive score is first", HallList{}, 1, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty list: 0 does not enter", HallList{}, 0, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty list: a negative score does not enter", HallList{}, -5, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a score beyond 16 bits is kept at the largest",
         HallList{},
         40000,
         0,
         {32767, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        appState().hall_drive_bass = c.before;
        asked = 0;
        shown.clear();
        EXPECT_EQ(submit_score(c.score, kHallDriveBass), c.rank);
        EXPECT_EQ(scoresOf(appState().hall_drive_bass), c.after);
        EXPECT_EQ(asked, c.rank >= 0 ? 1 : 0);
        if (c.rank >= 0) {
            EXPECT_EQ(appState().hall_drive_bass[std::size_t(c.rank)].name, name);
            EXPECT_EQ(shown, std::vector<int>{kHallDriveBass});
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(HallRules, AFullListDropsItsLastEntryAndKeepsTheOthersInOrder) {
    appState().hall_note_treble = listOf({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    const HallList before = appState().hall_note_treble;
    name = QStringLiteral("ZOE");
    ASSERT_EQ(submit_score(85, kHallNoteTreble), 2);
    const HallList& after = appState().hall_note_treble;
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], (HallEntry{QStringLiteral("ZOE"), 85}));
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(after[std::size_t(i)], before[std::size_t(i - 1)]) << i;
    // Only the list submitted to changes.
    EXPECT_EQ(appState().hall_note_bass, HallList{});
    EXPECT_EQ(appState().hall_drive_treble, HallList{});
}

// The keeper writes the lists to disk, so it must run after every change and see the change.
TEST_F(HallRules, RecordsAreKeptAfterEachChangeAndOnlyThen) {
    std::vector<HallList> kept;
    setRecordKeeper([&kept] { kept.push_back(appState().hall_piano); });
    appState().hall_piano = listOf({50, 40, 30, 20, 10, 9, 8, 7, 6, 5});

    submit_score(5, kHallPiano); // does not qualify
    EXPECT_TRUE(kept.empty());

    submit_score(45, kHallPiano);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][1], (HallEntry{name, 45}));

    ScriptedDialogs noAnswer;
    noAnswer.answer(MsgResult::No);
    reset_all();
    EXPECT_EQ(kept.size(), 1u);

    ScriptedDialogs twoYes;
    reset_all();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], HallList{});
    setRecordKeeper({});
}

TEST_F(HallRules, AQualifyingScoreStopsTheMusicThenPlaysTheFanfareBeforeAskingTheName) {
    QStringList events;
    device.onCommand = [&events](MediaKind, const QString& command, bool) { events << command; };
    setHallOfFameScreens({[&] {
                              events << QStringLiteral("ask") + (pointerIsBusy() ? " busy" : "");
                              return QStringLiteral("ANNA");
                          },
                          [&] { events << QStringLiteral("show %1").arg(hallListToDisplay()); }});
    submit_score(50, kHallPiano);
    ASSERT_GE(device.plays().size(), 1u);
    EXPECT_TRUE(device.plays().back().fileName.endsWith(QStringLiteral("hall_of.mid")));
    EXPECT_FALSE(device.plays().back().waited);
    ASSERT_GE(events.size(), 3);
    EXPECT_EQ(events.front(), QStringLiteral("Close")); // the music stops first
    EXPECT_EQ(events.mid(events.size() - 3),
              (QStringList{QStringLiteral("play"), QStringLiteral("ask busy"), QStringLiteral("show 2")}));
    EXPECT_EQ(appState().hall_piano[0], (HallEntry{QStringLiteral("ANNA"), 50}));

    // A score that does not qualify still stops the music but plays nothing.
    events.clear();
    device.clear();
    appState().hall_piano.fill({QStringLiteral("X"), 100});
    EXPECT_EQ(submit_score(100, kHallPiano), -1);
    EXPECT_EQ(events, QStringList{QStringLiteral("Close")});
    EXPECT_TRUE(device.plays().empty());
}

TEST_F(HallRules, ListsHeadingsAndLabels) {
    struct Row {
        HallGame game;
        Clef clef;
        int list;
        HallList AppState::*field;
        const char* heading;
    };
    const Row rows[] = {
        {HallGame::Note, Clef::Bass, 0, &AppState::hall_note_bass, "Note Game Hall of Fame - Bass "},
        {HallGame::Note, Clef::Treble, 1, &AppState::hall_note_treble, "Note Game Hall of Fame - Treble "},
        {HallGame::Piano, Clef::Treble, 2, &AppState::hall_piano, "Piano Game Hall of Fame"},
        {HallGame::Piano, Clef::Bass, 2, &AppState::hall_piano, "Piano Game Hall of Fame"},
        {HallGame::Drive, Clef::Bass, 3, &AppState::hall_drive_bass, "Drive Game Hall of Fame - Bass "},
        {HallGame::Drive, Clef::Treble, 4, &AppState::hall_drive_treble, "Drive Game Hall of Fame - Treble "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.heading);
        EXPECT_EQ(hallListFor(r.game, r.clef), r.list);
        EXPECT_EQ(&hallList(r.list), &(appState().*r.field));
        EXPECT_EQ(hallHeading(r.list), QString::fromLatin1(r.heading));
    }
    EXPECT_FALSE(hallHeading(kHallPiano).contains(QStringLiteral(" - ")));

    EXPECT_EQ(hallLabelCaption({}), QStringLiteral("\r\n 0"));
    EXPECT_EQ(hallLabelCaption({QStringLiteral("ANNA"), 350}), QStringLiteral("ANNA\r\n 350"));
    EXPECT_EQ(hallLabelCaption({QStringLiteral("BEN"), -7}), QStringLiteral("BEN\r\n-7"));
}

TEST_F(HallRules, ResetAsksTwiceAndEmptiesEveryListOnlyAfterTwoYes) {
    const HallList filled = listOf({9, 8, 7, 6, 5, 4, 3, 2, 1, 1});
    struct Case {
        std::vector<MsgResult> answers;
        bool emptied;
        std::size_t questions;
    };
    const Case cases[] = {
        {{MsgResult::No}, false, 1},
        {{MsgResult::Yes, MsgResult::No}, false, 2},
        {{MsgResult::Yes, MsgResult::Yes}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions);
        for (int l = 0; l < kHallLists; ++l)
            hallList(l) = filled;
        ScriptedDialogs dialogs;
        for (MsgResult a : c.answers)
            dialogs.answer(a);
        EXPECT_EQ(reset_all(), c.emptied);
        ASSERT_EQ(dialogs.messages().size(), c.questions);
        const auto& first = dialogs.messages()[0];
        EXPECT_EQ(first.text,
                  QStringLiteral("Reset Hall of Fame?\r\n\r\nErase ALL Hall of Fame records?"));
        EXPECT_EQ(first.buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_EQ(first.icon, MsgIcon::Stop);
        EXPECT_EQ(first.title, QStringLiteral("Reset Hall of Fame"));
        if (c.questions == 2) {
            const auto& second = dialogs.messages()[1];
            EXPECT_EQ(second.text,
                      QStringLiteral("Do you really want to erase ALL Hall of Fame records?"));
            EXPECT_EQ(second.buttons, MsgButtons::YesNoDefaultNo);
            EXPECT_EQ(second.icon, MsgIcon::Question);
            EXPECT_EQ(second.title, QStringLiteral("Reset Hall of Fame"));
        }
        for (int l = 0; l < kHallLists; ++l)
            EXPECT_EQ(hallList(l), c.emptied ? HallList{} : filled) << l;
    }
    // After the reset the first positive score takes rank 0.
    EXPECT_EQ(submit_score(1, kHallNoteBass), 0);
}

// ---- the name window ----

class NameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        w = hf_input::instance();
        w->load();
        w->show(); // without its modal loop
        QApplication::processEvents();
    }
    void TearDown() override { w->hideForm(); }
    hf_input* w = nullptr;
};

TEST_F(NameWindow, TypedNamesAreUpperCaseTrimmedAndAtMostSeventeenCharacters) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* stored;
    };
    const Case cases[] = {
        {"  anna lee  ", "  ANNA LEE  ", "ANNA LEE"},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ"},
        {"jo\"e", "JOE", "JOE"}, // the settings file cannot hold a double quote in a name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->show();
        w->form_activate();
        QTest::keyClicks(w->Text1, QString::fromLatin1(c.typed));
        EXPECT_EQ(w->Text1->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->entered_name, QString::fromLatin1(c.stored));
    }
}

TEST_F(NameWindow, BlankNameIsRefusedByOkAndByEnter) {
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(typed);
        w->show();
        w->form_activate();
        w->entered_name = QStringLiteral("OLD");
        QTest::keyClicks(w->Text1, QString::fromLatin1(typed));
        EXPECT_FALSE(w->Command1->isEnabled());
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QTest::keyClick(w->Text1, Qt::Key_Return);
        w->command1_click();
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->entered_name, QStringLiteral("OLD"));
    }
    QTest::keyClicks(w->Text1, QStringLiteral("x"));
    EXPECT_TRUE(w->Command1->isEnabled());
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->entered_name, QStringLiteral("X"));
}

TEST_F(NameWindow, EnterActsAsOkAndEachShowingStartsEmpty) {
    QTest::keyClicks(w->Text1, QStringLiteral("max"));
    QTest::keyClick(w->Text1, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->entered_name, QStringLiteral("MAX"));
    w->show();
    EXPECT_TRUE(w->Text1->text().isEmpty());
}

TEST_F(NameWindow, EveryTextReadsOnItsGround) {
    for (QLabel* label : {w->Label1, w->Label2}) {
        const QColor ground = label->autoFillBackground() ? label->palette().color(QPalette::Window) : w->backColour();
        EXPECT_GE(contrastRatio(label->palette().color(QPalette::WindowText), ground), kMinTextContrast)
            << label->text().toStdString();
    }
}

TEST_F(NameWindow, CannotBeClosedWithoutOk) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("You Did It!"));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

// ---- the list window ----

class ListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        w = new hall_of_fame();
        w->showForm(); // without its modal loop
        w->resize(1280, 960);
    }
    void TearDown() override {
        delete w.data();
        show_normal_pointer();
        resetAppState();
        paths::setDataDir(QString());
    }
    InstalledRecordingMediaDevice device;
    QPointer<hall_of_fame> w;
};

TEST_F(ListWindow, DrawsTheHeadingWithItsShadowAndTheEntriesOnTheirPlates) {
    appState().hall_piano = listOf({900, 800, 700, 600, 500, 400, 300, 200, 100, 0});
    appState().hall_piano[9] = {};
    setHallListToDisplay(kHallPiano);
    show_busy_pointer();
    w->form_activate();
    EXPECT_FALSE(pointerIsBusy());

    std::vector<Primitive> texts;
    for (const Primitive& p : w->canvas().primitives())
        if (p.kind == Primitive::Kind::Text) texts.push_back(p);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Piano Game Hall of Fame"));
    EXPECT_EQ(QPointF(texts[0].x1, texts[0].y1), QPointF(4, 3));
    EXPECT_EQ(texts[0].pen, QColor(0, 0, 6));
    EXPECT_EQ(texts[1].text, texts[0].text);
    EXPECT_EQ(QPointF(texts[1].x1, texts[1].y1), QPointF(0, 0));
    EXPECT_EQ(texts[1].pen, QColor(255, 255, 255));
    EXPECT_EQ(texts[0].scale, (ScaleRect{-1, 0, 641, 479}));
    EXPECT_TRUE(texts[0].font.bold() && texts[0].font.italic());
    EXPECT_EQ(texts[0].font.pointSizeF(), 30);

    const double plateW = w->placement(w->plate[0]).width();
    const double right = 640 - plateW - 50;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const double x = i < 5 ? 50 : right;
        const int row = i % 5;
        EXPECT_EQ(w->placement(w->plate[i]).topLeft(), QPointF(x, 60 + 70 * row));
        EXPECT_EQ(w->placement(w->Label1[i]).topLeft(), QPointF(x, 68 + 70 * row));
        EXPECT_TRUE(w->plate[i]->isVisible());
        EXPECT_FALSE(w->plate[i]->picture().isNull());
        EXPECT_EQ(w->Label1[i]->text(), hallLabelCaption(appState().hall_piano[std::size_t(i)]));
    }
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("P0\r\n 900"));
    EXPECT_EQ(w->Label1[9]->text(), QStringLiteral("\r\n 0"));

    for (auto [control, top] : {std::pair<QWidget*, double>{w->Command1, 370},
                                {w->Image1, 146},
                                {w->main_flag, 254},
                                {w->country, 287}}) {
        const QRectF r = w->placement(control);
        EXPECT_DOUBLE_EQ(r.left(), (640 - r.width()) / 2);
        EXPECT_EQ(r.top(), top);
        EXPECT_TRUE(control->isVisible());
    }
    EXPECT_EQ(w->country->text(), QStringLiteral("Click A Flag"));

    const double f = w->placement(w->Image2[0]).width();
    const double g = std::floor((640 - 12 * f) / 13);
    EXPECT_EQ(f, 32);
    EXPECT_EQ(g, 19);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const int k = i < 12 ? i : i - 12;
        EXPECT_EQ(w->placement(w->Image2[i]).topLeft(), QPointF(f * k + g * (k + 1), i < 12 ? 413 : 446));
        EXPECT_TRUE(w->Image2[i]->isVisible());
        EXPECT_FALSE(w->Image2[i]->picture().isNull());
    }
    // The last flag ends inside the window.
    EXPECT_LE(w->placement(w->Image2[11]).right(), 640);

    // Drawn again on the next activation, not piled up.
    w->form_activate();
    int count = 0;
    for (const Primitive& p : w->canvas().primitives())
        count += p.kind == Primitive::Kind::Text;
    EXPECT_EQ(count, 2);
}

TEST_F(ListWindow, ClickingAFlagPointsAtItPlaysItsTuneAndNamesTheCountry) {
    setHallListToDisplay(kHallNoteTreble);
    w->form_activate();
    struct Case {
        int i;
        const char* tune;
        const char* name;
    };
    const Case cases[] = {{0, "flg1", "AUSTRALIA"},     {12, "flg13", "Netherlands"},
                          {19, "flg20", "Switzerland"}, {21, "flg22", "UNITED KINGDOM"},
                          {23, "flg24", "U. S. A."},    {11, "flg12", "MEXICO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        device.clear();
        QTest::mouseClick(w->Image2[c.i], Qt::LeftButton);
        ASSERT_EQ(device.plays().size(), 1u);
        EXPECT_TRUE(device.plays()[0].fileName.endsWith(QLatin1Char('/') + QString::fromLatin1(c.tune)))
            << device.plays()[0].fileName.toStdString();
        EXPECT_FALSE(device.plays()[0].waited);
        EXPECT_EQ(w->country->text(), QString::fromLatin1(c.name));
        EXPECT_EQ(w->main_flag->picture(), w->Image2[c.i]->picture());
        EXPECT_EQ(w->placement(w->flag_pointer).topLeft(), w->placement(w->Image2[c.i]).topLeft());
        EXPECT_TRUE(w->flag_pointer->isVisible());
    }
    // The pointer lies over the flag but lets the click through to it.
    device.clear();
    QTest::mouseClick(w->Image2[11], Qt::LeftButton);
    EXPECT_EQ(device.plays().size(), 1u);
}

TEST_F(ListWindow, EveryFlagHasItsCountry) {
    const char* names[] = {"AUSTRALIA", "AUSTRIA",        "BRAZIL",      "CANADA",  "DENMARK",
                           "FINLAND",   "FRANCE",         "GERMANY",     "IRELAND", "ITALY",
                           "JAPAN",     "MEXICO",         "Netherlands", "NORWAY",  "NEW ZEALAND",
                           "PORTUGAL",  "RUSSIA",         "SPAIN",       "SWEDEN",  "Switzerland",
                           "TURKEY",    "UNITED KINGDOM", "ICELAND",     "U. S. A."};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(flagCountry(i), QString::fromLatin1(names[i])) << i;
        EXPECT_EQ(flagTune(i), QStringLiteral("flg%1").arg(i + 1));
    }
    // No two flag pictures are alike.
    for (int i = 0; i < 24; ++i)
        for (int j = i + 1; j < 24; ++j)
            EXPECT_NE(w->Image2[i]->picture(), w->Image2[j]->picture()) << i << " " << j;
}

TEST_F(ListWindow, OkUnloadsTheWindow) {
    w->form_activate();
    bool unloaded = false;
    QObject::connect(w, &Form::unloaded, [&] { unloaded = true; });
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

} // namespace
} // namespace tonmarra
