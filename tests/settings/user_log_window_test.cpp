#include "settings/user_log_window.h"

#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <map>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

TEST(UserLogRules, PercentagesRoundHalvesToEvenAndAreZeroWithoutAnswers) {
    struct Case {
        int part, whole, percent;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{5, 0, 0}, Case{8, 10, 80}, Case{1, 8, 12}, Case{3, 8, 38},
                          Case{1, 40, 2}, Case{1, 200, 0}, Case{3, 200, 2}, Case{2, 3, 67}, Case{1, 3, 33},
                          Case{7, 7, 100}, Case{30000, 32000, 94}}) {
        SCOPED_TRACE(testing::Message() << c.part << "/" << c.whole);
        EXPECT_EQ(roundedPercent(c.part, c.whole), c.percent);
    }
}

TEST(UserLogRules, PercentageLineForGivenCounters) {
    struct Case {
        int trebleAnswers, trebleCorrect, bassAnswers, bassCorrect;
        const char* text;
    };
    for (const Case& c : {
             Case{0, 0, 0, 0, "Treble  0%,  Bass  0%,  Overall  0%"},
             Case{10, 8, 0, 0, "Treble  80%,  Bass  0%,  Overall  80%"},
             Case{8, 1, 8, 3, "Treble  12%,  Bass  38%,  Overall  25%"},
             Case{0, 0, 40, 1, "Treble  0%,  Bass  2%,  Overall  2%"},
             Case{4, 4, 6, 6, "Treble  100%,  Bass  100%,  Overall  100%"},
         }) {
        EXPECT_EQ(percentageLine(c.trebleAnswers, c.trebleCorrect, c.bassAnswers, c.bassCorrect),
                  QString::fromLatin1(c.text));
    }
}

TEST(UserLogRules, RatingBands) {
    struct Case {
        int percent, band;
    };
    for (const Case& c : {Case{0, 0}, Case{24, 0}, Case{25, 1}, Case{49, 1}, Case{50, 2}, Case{74, 2},
                          Case{75, 3}, Case{100, 3}}) {
        EXPECT_EQ(ratingBand(c.percent), c.band) << c.percent;
    }
}

TEST(UserLogRules, PrintZonesAdvanceToTheNextZoneStart) {
    struct Case {
        double x, next;
    };
    for (const Case& c : {Case{0, 100}, Case{1, 100}, Case{99.5, 100}, Case{100, 200}, Case{250, 300}})
        EXPECT_DOUBLE_EQ(nextPrintZone(c.x, 100), c.next) << c.x;
}

class UserLogWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        setScreenSizePx(1024, 768);
        clock.setTime(10, 30, 20);
        appState().session_start_seconds = 10 * 3600;
        appState().session_start_clock = QStringLiteral("10:00:00");
        w = user_log::instance();
        w->load();
    }
    void TearDown() override {
        w->hideForm();
        setScreenSizePx(0, 0);
        resetAppState();
        paths::setDataDir(QString());
    }
    void setCounters(int trebleAnswers, int trebleCorrect, int bassAnswers, int bassCorrect) {
        AppState& s = appState();
        s.treble_answers = std::int16_t(trebleAnswers);
        s.treble_correct = std::int16_t(trebleCorrect);
        s.bass_answers = std::int16_t(bassAnswers);
        s.bass_correct = std::int16_t(bassCorrect);
    }
    std::vector<Primitive> texts() const {
        std::vector<Primitive> out;
        for (const Primitive& p : w->canvas().primitives())
            if (p.kind == Primitive::Kind::Text && !p.text.trimmed().isEmpty()) out.push_back(p);
        return out;
    }
    int shownRating() const {
        int shown = -1;
        const auto pictures = w->ratingPictures();
        for (int band = 0; band < 4; ++band)
            if (pictures[band]->isVisibleTo(w)) {
                EXPECT_EQ(shown, -1) << "only one rating picture shows";
                shown = band;
            }
        return shown;
    }

    test::TempCurrentDir dir;
    test::VirtualClock clock;
    user_log* w = nullptr;
};

TEST_F(UserLogWindow, ANewSessionShowsZeroEverywhereAndTheFirstRating) {
    w->form_activate();
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Treble  0%,  Bass  0%,  Overall  0%"));
    EXPECT_EQ(shownRating(), 0);
    EXPECT_EQ(w->caption(), QStringLiteral("User Log"));
    EXPECT_EQ(w->pos(), QPoint((1024 * 15 - 8820) / 2 / 15, 650 / 15));
    EXPECT_FALSE(w->Image4->pixmap().isNull());
    for (QLabel* picture : w->ratingPictures())
        EXPECT_FALSE(picture->pixmap().isNull());
}

TEST_F(UserLogWindow, TheRatingPictureFollowsTheOverallPercentage) {
    struct Case {
        int answers, correct, band;
    };
    for (const Case& c : {Case{100, 24, 0}, Case{100, 25, 1}, Case{100, 49, 1}, Case{100, 50, 2},
                          Case{100, 74, 2}, Case{100, 75, 3}, Case{8, 2, 1}}) {
        SCOPED_TRACE(c.correct);
        // Split between the clefs: the overall figure counts both.
        setCounters(c.answers / 2, c.correct / 2, c.answers - c.answers / 2, c.correct - c.correct / 2);
        w->form_activate();
        EXPECT_EQ(shownRating(), c.band);
    }
}

TEST_F(UserLogWindow, PrintsTheHeadingTheCurrentSessionAndTheStoredRecordsInOrder) {
    setCounters(10, 8, 4, 1);
    std::vector<LogRecord> stored(2);
    stored[0].fields = {"1   T,2   B", "3   T,4   B", "09:00", "09:20", " 20", "12-10-2026"};
    stored[1].fields = {"0   T,0   B", "12  T,0   B", "08:00", "08:05", " 5", "12-09-2026"};
    {
        QFile file(kUserLogFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(formatUserLog(stored[0], {stored[1]}));
    }

    w->form_activate();
    const QString current = QStringLiteral("12-11-2026") + QString(4, u' ') + QStringLiteral(" 30");
    const std::vector<std::vector<QString>> lines{
        {QString(19, u' ') + QStringLiteral("Minutes")},
        {" Incorrect", "  Correct", "Start Time", "End Time", "Date" + QString(11, u' ') + "Elapsed"},
        {"2 treble, 3 bass", "8 treble, 1 bass", "10:00", "10:30", current},
        {"1 treble, 2 bass", "3 treble, 4 bass", "09:00", "09:20", "12-10-2026     20"},
        {"0 treble, 0 bass", "12 treble, 0 bass", "08:00", "08:05", "12-09-2026     5"},
    };
    // Headings, this session, the earlier ones: three colours, each readable on the ground.
    const std::vector<int> colourOfLine{0, 0, 1, 2, 2};
    std::map<int, QColor> pens;

    std::vector<Primitive> printed = texts();
    // The log holds sixteen records; the fourteen empty ones print only blanks.
    std::size_t at = 0;
    std::vector<double> columns;
    double previousY = -1;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        SCOPED_TRACE(line);
        ASSERT_LE(at + lines[line].size(), printed.size());
        const double y = printed[at].y1;
        EXPECT_GT(y, previousY);
        previousY = y;
        for (std::size_t item = 0; item < lines[line].size(); ++item, ++at) {
            const Primitive& p = printed[at];
            EXPECT_EQ(p.text, lines[line][item]);
            const auto [known, added] = pens.insert({colourOfLine[line], p.pen});
            EXPECT_EQ(p.pen, known->second);
            EXPECT_DOUBLE_EQ(p.y1, y);
            if (line == 1) columns.push_back(p.x1);
            if (line > 1) {
                // Every record stands in the heading's columns.
                EXPECT_NEAR(p.x1, columns[item], 1e-6);
            }
        }
    }
    EXPECT_EQ(at, printed.size());
    ASSERT_EQ(pens.size(), 3u);
    EXPECT_EQ(pens[0], QColor(Qt::yellow));
    EXPECT_NE(pens[1], pens[2]) << "earlier sessions stand apart from this one";
    for (const auto& [group, pen] : pens)
        EXPECT_GE(contrastRatio(pen, w->backColour()), kMinTextContrast) << group;
    for (QLabel* label : {w->Label1, w->Label2, w->Label3, w->Label4})
        EXPECT_GE(contrastRatio(label->palette().color(QPalette::WindowText), w->backColour()), kMinTextContrast)
            << label->text().toStdString();
    ASSERT_EQ(columns.size(), 5u);
    // The "Minutes" heading stands over the elapsed column.
    EXPECT_NEAR(printed[0].x1, columns[4], 1e-6);
    // Two empty lines come first, below the labels.
    EXPECT_GT(printed[0].y1, 2 * w->canvas().textHeight() - 1);
    EXPECT_EQ(w->Label4->text(), QStringLiteral("Treble  80%,  Bass  25%,  Overall  64%"));
    EXPECT_EQ(shownRating(), 2);
}

TEST_F(UserLogWindow, EachActivationRedrawsFromTheCurrentCounters) {
    w->form_activate();
    const std::size_t first = texts().size();
    setCounters(3, 3, 0, 0);
    clock.advance(120);
    w->form_activate();
    const std::vector<Primitive> printed = texts();
    ASSERT_EQ(printed.size(), first);
    EXPECT_EQ(printed[6].text, QStringLiteral("0 treble, 0 bass"));
    EXPECT_EQ(printed[7].text, QStringLiteral("3 treble, 0 bass"));
    EXPECT_EQ(printed[9].text, QStringLiteral("10:32"));
    EXPECT_EQ(printed[10].text, QStringLiteral("12-11-2026     32"));
    EXPECT_EQ(shownRating(), 3);
}

// The counts read as words however large they grow: no text runs into the next column or off
// the window, and the file keeps its short form.
TEST_F(UserLogWindow, LargeCountsStayInTheirColumnsAndInsideTheWindow) {
    setCounters(9999, 9000, 8888, 8000);
    LogRecord big;
    big.fields = {"1234T,5678B", "9999T,9999B", "23:59:59", "23:59:59", " 1439", "12-31-2026"};
    {
        QFile file(kUserLogFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(formatUserLog(big, {big}));
    }
    w->form_activate();
    EXPECT_TRUE(readUserLog()[0].fields[LogRecord::Incorrect].startsWith(QStringLiteral("1234T")));

    const std::vector<Primitive> printed = texts();
    bool sawWords = false;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const Primitive& p = printed[i];
        SCOPED_TRACE(p.text.toStdString());
        sawWords = sawWords || p.text == QStringLiteral("9999 treble, 9999 bass");
        Canvas measure;
        measure.setScale(0, 0, 8820, 6015);
        measure.setDesignSize(QSizeF(8820 / 15.0, 6015 / 15.0));
        measure.font = p.font;
        const double right = p.x1 + measure.textWidth(p.text);
        EXPECT_LE(right, 8820);
        if (i + 1 < printed.size() && printed[i + 1].y1 == p.y1) EXPECT_LT(right, printed[i + 1].x1);
    }
    EXPECT_TRUE(sawWords);
}

TEST(UserLogRules, CountsOfTheFileReadAsWords) {
    struct Case {
        const char* field;
        const char* shown;
    };
    for (const Case& c : {Case{"16  T,2   B", "16 treble, 2 bass"}, Case{"0   T,0   B", "0 treble, 0 bass"},
                          Case{"1234T,5678B", "1234 treble, 5678 bass"}, Case{"10:30", "10:30"},
                          Case{"", ""}, Case{"garbled T,B", "garbled T,B"}})
        EXPECT_EQ(readableClefPair(QString::fromLatin1(c.field)), QString::fromLatin1(c.shown)) << c.field;
}

TEST_F(UserLogWindow, OkAndCloseOnlyHide) {
    setCounters(2, 1, 0, 0);
    bool shown = false;
    QString label;
    QTimer::singleShot(0, [&] {
        shown = w->isVisible();
        label = w->Label4->text();
        w->Command1->click();
    });
    w->showModal();
    EXPECT_TRUE(shown);
    EXPECT_EQ(label, QStringLiteral("Treble  50%,  Bass  0%,  Overall  50%"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());

    QTimer::singleShot(0, [&] { w->close(); });
    w->showModal();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(user_log::instance(), w);
}

} // namespace
} // namespace tonmarra
