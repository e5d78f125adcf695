#include "settings/progress_figures.h"

#include "settings/progress_query.h"
#include "support/temp_current_dir.h"

#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

qint64 at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

struct Row {
    qint64 time;
    const char* player;
    const char* window;
    int clef, key;
    bool right, skipped;
    int ms;
};

// Two children over two days. Ann misses E4 (key 43) in the treble drill twice out of three and
// answers G4 (46) slowly; Ben's answers must never mix in.
const Row kFixture[] = {
    {at(2, 17), "Ann", "Sight Reading", 0, 43, false, false, 2000},
    {at(2, 17, 1), "Ann", "Sight Reading", 0, 43, true, false, 1000},
    {at(2, 17, 2), "Ann", "Sight Reading", 0, 46, true, false, 5000},
    {at(2, 17, 3), "Ann", "Sight Reading", 0, 46, true, false, 7000},
    {at(3, 9), "Ann", "Sight Reading", 0, 43, false, true, 9000},
    {at(3, 9, 1), "Ann", "Note Game", 1, 22, true, false, 800},
    {at(3, 9, 2), "Ann", "Note Game", 1, 22, true, false, 90'000},
    {at(3, 9, 3), "Ann", "Rhythm", -1, -1, false, false, 3000},
    {at(3, 10), "Ben", "Sight Reading", 0, 43, true, false, 500},
};

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(progress_schema::kFileName);
        ProgressStore store;
        ASSERT_EQ(store.open(path).status, ProgressOpenResult::Opened);
        for (const Row& r : kFixture) {
            AnswerRecord a;
            a.timeMs = r.time;
            a.player = QString::fromLatin1(r.player);
            a.window = QString::fromLatin1(r.window);
            a.clef = r.clef;
            a.askedKey = r.key;
            a.right = r.right;
            a.skipped = r.skipped;
            a.responseMs = r.ms;
            store.record(a);
        }
        store.record(ScoreRecord{at(3, 9, 5), QStringLiteral("Ann"), QStringLiteral("Note Game"), 1, 40});
        store.record(ScoreRecord{at(3, 9, 6), QStringLiteral("Ann"), QStringLiteral("Note Game"), 0, 75});
        store.record(ScoreRecord{at(3, 9, 7), QStringLiteral("Ben"), QStringLiteral("Note Game"), 0, 900});
        store.close();
    }

    ProgressFigures figuresFor(const QString& player, qint64 from = 0) {
        ProgressFilter f;
        f.player = player;
        f.fromMs = from;
        return progressFigures(readAnswers(path, f), readScores(path, f));
    }

    test::TempCurrentDir dir;
    QString path;
};

const NoteFigure* note(const ProgressFigures& f, int clef, int key) {
    for (const NoteFigure& n : f.notes)
        if (n.clef == clef && n.key == key) return &n;
    return nullptr;
}

} // namespace

TEST_F(ProgressFixture, NotesCountTheirAnswersRightAndMedianTime) {
    const ProgressFigures f = figuresFor(QStringLiteral("Ann"));
    ASSERT_EQ(f.notes.size(), 3u); // the rhythm answer names no note
    const NoteFigure* e4 = note(f, 0, 43);
    ASSERT_TRUE(e4);
    EXPECT_EQ(e4->answers, 3); // the skip counts as an answer that was not right
    EXPECT_EQ(e4->right, 1);
    EXPECT_EQ(e4->medianMs, 1500); // of the two given, the skip has no time
    const NoteFigure* g4 = note(f, 0, 46);
    ASSERT_TRUE(g4);
    EXPECT_DOUBLE_EQ(g4->accuracy(), 1.0);
    EXPECT_EQ(g4->medianMs, 6000);
    // The same key in the other clef is another note.
    EXPECT_FALSE(note(f, 1, 43));
    EXPECT_EQ(slowestNotes(f, 0), (std::vector<int>{46, 43}));
    EXPECT_EQ(slowestNotes(f, 0, 1), (std::vector<int>{46}));
}

TEST_F(ProgressFixture, DaysAndWindowsSumOnlyThePlayersAnswers) {
    const ProgressFigures f = figuresFor(QStringLiteral("Ann"));
    ASSERT_EQ(f.days.size(), 2u);
    EXPECT_EQ(f.days[0], (DayFigure{QDate(2026, 3, 2), 4, 3, 3500}));
    EXPECT_EQ(f.days[1].day, QDate(2026, 3, 3));
    EXPECT_EQ(f.days[1].answers, 4);
    EXPECT_EQ(f.days[1].right, 2);

    ASSERT_EQ(f.windows.size(), 3u);
    const WindowFigure& game = f.windows[0];
    EXPECT_EQ(game.window, QStringLiteral("Note Game"));
    EXPECT_EQ(game.answers, 2);
    EXPECT_TRUE(game.hasScore);
    EXPECT_EQ(game.bestScore, 75); // Ben's 900 is his
    // A question left on screen for a minute and a half counts as one minute.
    EXPECT_EQ(game.spentMs, 800 + kLongestCountedMs);
    EXPECT_EQ(f.windows[1].window, QStringLiteral("Rhythm"));
    EXPECT_FALSE(f.windows[1].hasScore);
    EXPECT_EQ(f.windows[2].answers, 5);
    EXPECT_EQ(f.windows[2].spentMs, 2000 + 1000 + 5000 + 7000 + 9000);
}

TEST_F(ProgressFixture, APeriodLeavesOutOlderAnswers) {
    const ProgressFigures f = figuresFor(QStringLiteral("Ann"), periodStartMs(Period::Today, QDateTime(QDate(2026, 3, 3), QTime(20, 0))));
    ASSERT_EQ(f.days.size(), 1u);
    EXPECT_EQ(f.days[0].day, QDate(2026, 3, 3));
    EXPECT_EQ(note(f, 0, 43)->answers, 1);
    EXPECT_FALSE(note(f, 0, 46));
}

TEST(ProgressPeriods, StartAtMidnightOfTheirFirstDay) {
    const QDateTime now(QDate(2026, 3, 31), QTime(8, 30));
    EXPECT_EQ(periodStartMs(Period::Today, now), QDateTime(QDate(2026, 3, 31), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(periodStartMs(Period::Week, now), QDateTime(QDate(2026, 3, 25), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(periodStartMs(Period::Month, now), QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(periodStartMs(Period::All, now), 0);
}

// Names are typed by children: a comma, a quote or a formula must stay one harmless field.
TEST(ProgressCsv, EveryAnswerIsOneLineWithItsTextsQuotedAndDefused) {
    AnswerRecord a;
    a.timeMs = QDateTime(QDate(2026, 3, 2), QTime(17, 0)).toMSecsSinceEpoch();
    a.player = QStringLiteral("Ann, \"the 2nd\"");
    a.window = QStringLiteral("Sight Reading");
    a.clef = 1;
    a.askedKey = 22;
    a.asked = QStringLiteral("=HYPERLINK(1)");
    a.answered = QStringLiteral("G");
    a.right = true;
    a.responseMs = 1234;
    a.source = AnswerSource::Keyboard;
    AnswerRecord b;
    b.timeMs = a.timeMs;
    b.window = QStringLiteral("Rhythm");
    b.skipped = true;
    const QStringList lines = QString::fromUtf8(answersCsv({a, b})).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // header, two answers, the empty rest after the last line end
    EXPECT_EQ(lines[0], QStringLiteral("time,player,window,clef,asked key,asked note,asked,answered,right,skipped,response ms,source"));
    EXPECT_EQ(lines[1], QStringLiteral("2026-03-02T17:00:00,\"Ann, \"\"the 2nd\"\"\",Sight Reading,bass,22,G2,"
                                       "'=HYPERLINK(1),G,1,0,1234,keyboard"));
    EXPECT_EQ(lines[2], QStringLiteral("2026-03-02T17:00:00,,Rhythm,,,,,,0,1,0,mouse"));
}
