#include "games/symbol_game.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "platform/paths.h"
#include "platform/pictures.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "settings/progress_query.h"
#include "settings/progress_recorder.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QFontMetricsF>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace tonmarra {
namespace {

class SymbolGame : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        random().seed(41);
    }
    void TearDown() override {
        if (window && window->isLoaded()) window->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }
    // Opened, with the butterfly's opening flight flown to its end.
    symbol_game* openAndPlay(int userLevel) {
        appState().user_level = std::int16_t(userLevel);
        window = new symbol_game();
        window->open();
        window->butterfly_timer.stop();
        for (int i = 0; i < 100 && !window->Label2->isVisibleTo(window); ++i)
            window->butterflyTick();
        return window;
    }
    // The label that still carries a definition, and a visible symbol it fits.
    static std::pair<int, int> aMatch(symbol_game* w) {
        for (int i = 0; i < w->symbols_in_play; ++i) {
            const QString text = w->Label1[i]->text();
            if (text.isEmpty()) continue;
            for (int j = 0; j < w->symbols_in_play; ++j)
                if (w->Image1[j]->isVisibleTo(w) && symbolDefinition(j) == text) return {i, j};
        }
        return {-1, -1};
    }
    int plays(const QString& name) const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(name, Qt::CaseInsensitive)) ++n;
        return n;
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
    QPointer<symbol_game> window;
};

TEST_F(SymbolGame, EachLevelPutsItsSymbolsInPlayAfterTheButterfly) {
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE(level);
        symbol_game* w = openAndPlay(level);
        const int n = 16 * (level + 1);
        EXPECT_EQ(w->symbols_in_play, n);
        EXPECT_EQ(w->Label2->text(), QString::number(n));
        for (int i = 0; i < kSymbolCount; ++i) {
            EXPECT_EQ(w->Label1[i]->isVisibleTo(w), i < n) << i;
            EXPECT_EQ(w->Image1[i]->isVisibleTo(w), i < n) << i;
            // Every label's definition fits its box.
            if (i < n) {
                const QLabel* label = w->Label1[i];
                EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), label->width())
                    << label->text().toStdString();
            }
        }
        // Labels and symbols in play never lie over one another.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                EXPECT_FALSE(w->placement(w->Label1[i]).intersects(w->placement(w->Image1[j]))) << i << " " << j;
        EXPECT_FALSE(w->vandermolt_picture->isVisibleTo(w));
        EXPECT_TRUE(w->Command1->isVisibleTo(w));
        EXPECT_FALSE(w->Command2->isVisibleTo(w));
        w->unloadForm();
    }
}

TEST_F(SymbolGame, TheButterflyFliesUntilItPassesItsStopOrVandermoltIsClicked) {
    window = new symbol_game();
    symbol_game* w = window;
    w->open();
    w->butterfly_timer.stop();
    EXPECT_TRUE(w->vandermolt_picture->isVisibleTo(w));
    // It starts with open wings and closes them on the first step, then opens them again.
    const auto showsWings = [w](const QImage& wings) {
        const QImage shown = w->Main->pixmap().toImage();
        return shown == wings.convertToFormat(shown.format());
    };
    ASSERT_FALSE(w->OpenWings.convertToFormat(w->CloseWings.format()) == w->CloseWings);
    EXPECT_TRUE(showsWings(w->OpenWings));
    w->butterflyTick();
    EXPECT_TRUE(showsWings(w->CloseWings));
    w->butterflyTick();
    EXPECT_TRUE(showsWings(w->OpenWings));
    int ticks = 2;
    while (!w->Label2->isVisibleTo(w) && ticks < 100) {
        w->butterflyTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 41); // 80 to the right a step, beyond 3200
    w->unloadForm();

    window = new symbol_game();
    w = window;
    w->open();
    w->butterfly_timer.stop();
    w->butterflyTick();
    w->vandermoltClick();
    w->butterflyTick();
    EXPECT_TRUE(w->Label2->isVisibleTo(w));
}

TEST_F(SymbolGame, ARightMatchClearsTheSymbolAndAWrongOneOnlySaysSo) {
    symbol_game* w = openAndPlay(0);
    // Wrong: "Bass (F) Clef" on the sharp.
    w->labelPressed(0);
    EXPECT_TRUE(w->Timer1.isActive());
    w->dropOnSymbol(11);
    EXPECT_FALSE(w->Timer1.isActive());
    EXPECT_EQ(plays(QStringLiteral("UHUH.WAV")), 1);
    EXPECT_TRUE(w->Image1[11]->isVisibleTo(w));
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("Bass (F) Clef"));
    EXPECT_EQ(w->symbols_matched, 0);

    // Right, with the truck: it drives in, takes the symbol and drives off.
    w->labelPressed(11);
    w->dropOnSymbol(11);
    EXPECT_EQ(w->symbols_matched, 1);
    EXPECT_TRUE(w->Label1[11]->text().isEmpty());
    EXPECT_TRUE(w->Label1[11]->isVisibleTo(w)) << "the label keeps its place in the grid";
    EXPECT_FALSE(w->Image1[11]->isVisibleTo(w));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("15"));
    EXPECT_EQ(plays(QStringLiteral("car.wav")), 2);
    EXPECT_FALSE(w->Picture2->isVisibleTo(w));

    // Without the truck a match only plays the fanfare.
    w->command3Click();
    EXPECT_EQ(w->Command3->text(), QStringLiteral("Truck O&n"));
    w->labelPressed(5);
    w->dropOnSymbol(5);
    EXPECT_EQ(plays(QStringLiteral("car.wav")), 2);
    EXPECT_EQ(plays(QStringLiteral("8noterwd.mid")), 1);
}

// Every drop on a symbol is an answer in the practice records, as in the other games; a drop
// beside the symbols is not.
TEST_F(SymbolGame, EachDropOnASymbolIsRecordedAsAnAnswer) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    ASSERT_EQ(progressStore().open(path).status, ProgressOpenResult::Opened);
    symbol_game* w = openAndPlay(0);
    w->command3Click();
    w->labelPressed(0);
    w->dropOnSymbol(11);
    w->labelPressed(3);
    w->dropElsewhere(w);
    w->labelPressed(11);
    w->dropOnSymbol(11);
    progressStore().close();

    const auto answers = readAnswers(path);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].window, QStringLiteral("Symbol Game"));
    EXPECT_EQ(answers[0].asked, QStringLiteral("Bass (F) Clef"));
    EXPECT_EQ(answers[0].answered, QStringLiteral("Sharp"));
    EXPECT_FALSE(answers[0].right);
    EXPECT_EQ(answers[1].asked, QStringLiteral("Sharp"));
    EXPECT_EQ(answers[1].answered, QStringLiteral("Sharp"));
    EXPECT_TRUE(answers[1].right);
    EXPECT_EQ(answers[1].askedKey, -1);
}

TEST_F(SymbolGame, EitherFermataFitsEitherFermata) {
    symbol_game* w = openAndPlay(3);
    w->labelPressed(27);
    w->dropOnSymbol(39);
    EXPECT_EQ(w->symbols_matched, 1);
    EXPECT_FALSE(w->Image1[39]->isVisibleTo(w));
    w->labelPressed(39);
    w->dropOnSymbol(27);
    EXPECT_EQ(w->symbols_matched, 2);
}

TEST_F(SymbolGame, MatchingEverySymbolBringsVandermoltBackAndQuitNeedsNoQuestion) {
    symbol_game* w = openAndPlay(0);
    w->command3Click(); // truck off: quicker
    for (int n = 0; n < 16; ++n) {
        const auto [label, symbol] = aMatch(w);
        ASSERT_GE(label, 0) << n;
        w->labelPressed(label);
        w->dropOnSymbol(symbol);
    }
    EXPECT_EQ(w->symbols_matched, 16);
    EXPECT_EQ(plays(QStringLiteral("hall_of.mid")), 1);
    EXPECT_TRUE(w->vandermolt_picture->isVisibleTo(w));
    EXPECT_TRUE(w->Command2->isVisibleTo(w));
    EXPECT_FALSE(w->Command1->isVisibleTo(w));
    EXPECT_FALSE(w->Label2->isVisibleTo(w));
    EXPECT_TRUE(w->butterfly_timer2.isActive());
    const auto& p = w->vandermolt_picture->canvas().primitives();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back().text, QStringLiteral("Thanks for helping me!"));
    EXPECT_EQ(QPointF(p.back().x1, p.back().y1), QPointF(2100, 6600));
    ASSERT_TRUE(p.back().opaqueText) << "the picture behind is no ground for text";
    EXPECT_GE(contrastRatio(p.back().pen, p.back().textBack), kMinTextContrast);

    w->Command2->click();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(window.isNull() || !window->isLoaded());
}

TEST_F(SymbolGame, QuittingEarlyAsksFirst) {
    symbol_game* w = openAndPlay(1);
    dialogs.answer(MsgResult::Cancel);
    w->Command1->click();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Quit Symbol Game"));
    EXPECT_TRUE(w->isLoaded());
    w->Command1->click();
    EXPECT_TRUE(window.isNull() || !window->isLoaded());
}

TEST_F(SymbolGame, ClickingASymbolShowsItsDefinition) {
    symbol_game* w = openAndPlay(0);
    QString shown;
    bool enlarged = false;
    QTimer::singleShot(0, [&] {
        shown = prompt::instance()->Label1->text();
        enlarged = w->help_symbol->isVisibleTo(w) || w->Timer2.isActive();
        prompt::instance()->Command1->click();
    });
    w->symbolClick(15);
    EXPECT_EQ(shown, QStringLiteral("Treble (G) Clef"));
    EXPECT_TRUE(enlarged);
    EXPECT_FALSE(w->help_symbol->isVisibleTo(w));
    EXPECT_FALSE(w->Timer2.isActive());
}

// The whole trip, timed on the clock: about a second fast, three seconds slow.
TEST_F(SymbolGame, TheTruckTripTakesAboutOneSecondFastAndThreeSlow) {
    symbol_game* w = openAndPlay(0);
    const auto trip = [&](int symbol) {
        const double before = clock.secondsSinceMidnight();
        w->labelPressed(symbol);
        w->dropOnSymbol(symbol);
        return clock.secondsSinceMidnight() - before;
    };
    EXPECT_EQ(w->Command4->text(), QStringLiteral("Truck &Slow"));
    EXPECT_NEAR(trip(3), 1.0, 0.2);
    w->command4Click();
    EXPECT_EQ(w->Command4->text(), QStringLiteral("Truck &Fast"));
    EXPECT_NEAR(trip(4), 3.0, 0.3);
    w->command4Click();
    EXPECT_EQ(w->Command4->text(), QStringLiteral("Truck &Slow"));
    EXPECT_NEAR(trip(5), 1.0, 0.2);
}

// The truck backs up to the symbol and drives off to the right: it faces right, and the
// symbol goes in at its back (its left end), passing behind the truck's side.
TEST_F(SymbolGame, TheTruckFacesTheWayItDrivesOffAndTakesTheSymbolAtItsBack) {
    symbol_game* w = openAndPlay(0);
    const QImage drawn = loadPicture(QStringLiteral("symgamtr.gra"));
    ASSERT_FALSE(drawn.isNull());
    const QImage shown = w->truck->pixmap().toImage();
    EXPECT_EQ(shown, drawn.mirrored(true, false).convertToFormat(shown.format()));
    w->labelPressed(6);
    w->dropOnSymbol(6);
    const QObjectList& stack = w->children();
    EXPECT_GT(stack.indexOf(w->truck), stack.indexOf(w->garbage_symbol));
}

// Dragging a definition shows the cross hairs the instructions speak of.
TEST_F(SymbolGame, ADraggedDefinitionShowsCrossHairs) {
    symbol_game* w = openAndPlay(0);
    w->labelPressed(2);
    EXPECT_EQ(w->Label1[2]->cursor().shape(), Qt::CrossCursor);
    w->dropElsewhere(w);
    EXPECT_NE(w->Label1[2]->cursor().shape(), Qt::CrossCursor);
}

// Through the mouse: a definition dropped on the painted middle of its symbol is judged right,
// and a click there names that symbol, at every level.
TEST_F(SymbolGame, DropsAndClicksFindTheSymbolThatIsDrawnThere) {
    for (int level : {0, 3}) {
        SCOPED_TRACE(level);
        symbol_game* w = openAndPlay(level);
        w->resize(1280, 960);
        QCoreApplication::processEvents();
        w->command3Click(); // truck off
        for (int j : {0, 8, 9, 14, 16 * (level + 1) - 1}) {
            SCOPED_TRACE(j);
            const QRectF frame = w->placement(w->Image1[j]);
            const QImage picture = w->Image1[j]->pixmap().toImage();
            // The painted pixel nearest the picture's middle, whatever resolution it was drawn at.
            QPointF painted = frame.center();
            double nearest = 1e18;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    if (qAlpha(picture.pixel(x, y)) < 128) continue;
                    const double d = std::pow(x + 0.5 - picture.width() / 2.0, 2) +
                                     std::pow(y + 0.5 - picture.height() / 2.0, 2);
                    if (d >= nearest) continue;
                    nearest = d;
                    painted = {frame.left() + (x + 0.5) * frame.width() / picture.width(),
                               frame.top() + (y + 0.5) * frame.height() / picture.height()};
                }
            const QPoint px(int(painted.x() * w->width() / 9600), int(painted.y() * w->height() / 7200));
            EXPECT_EQ(w->symbolUnder(painted), j);

            QString named;
            QTimer::singleShot(0, [&] {
                named = prompt::instance()->Label1->text();
                prompt::instance()->Command1->click();
            });
            QTest::mouseClick(w, Qt::LeftButton, {}, px);
            EXPECT_EQ(named, symbolDefinition(j));

            QLabel* label = w->Label1[j];
            QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFrom(w, px));
            EXPECT_FALSE(w->Image1[j]->isVisibleTo(w)) << "matched";
        }
        EXPECT_EQ(plays(QStringLiteral("UHUH.WAV")), 0);
        w->unloadForm();
    }
}

TEST(SymbolLabels, EveryLabelReadsClearlyAndTheColoursVary) {
    Random r;
    r.seed(6);
    std::set<QRgb> grounds;
    for (int i = 0; i < 2000; ++i) {
        const auto [back, fore] = symbolLabelColours(r);
        ASSERT_GE(contrastRatio(back, fore), kMinTextContrast) << fore.name().toStdString() << " on "
                                                               << back.name().toStdString();
        grounds.insert(back.rgb());
    }
    EXPECT_GE(grounds.size(), 8u);
    EXPECT_EQ(symbolDefinition(27), symbolDefinition(39));
    EXPECT_EQ(symbolDefinition(63), QStringLiteral("Moderate Soft"));
}

} // namespace
} // namespace tonmarra
