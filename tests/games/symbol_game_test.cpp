#include "games/symbol_game.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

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
            EXPECT_EQ(w->placement(w->Label1[i]), QRectF(2415 * (i % 4), 300 * (i / 4), 2415, 315));
            const QRectF at = w->placement(w->Image1[i]);
            EXPECT_GE(at.top(), 4900);
            EXPECT_LE(at.bottom(), 7100);
            EXPECT_LT(at.left(), 6600);
        }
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

TEST_F(SymbolGame, TruckSpeedToggles) {
    symbol_game* w = openAndPlay(0);
    w->command4Click();
    EXPECT_EQ(w->truck_delay, 0.001);
    EXPECT_EQ(w->Command4->text(), QStringLiteral("Truck &Fast"));
    w->command4Click();
    EXPECT_EQ(w->truck_delay, 0);
    EXPECT_EQ(w->Command4->text(), QStringLiteral("Truck &Slow"));
}

TEST(SymbolLabels, ColoursComeFromOppositeHalvesAndNeverTwins) {
    Random r;
    r.seed(6);
    for (int i = 0; i < 2000; ++i) {
        const auto [back, fore] = symbolLabelColours(r);
        ASSERT_NE(back, 7);
        ASSERT_NE(back, 8);
        ASSERT_NE(fore, 7);
        ASSERT_NE(fore, 8);
        ASSERT_NE(back <= 7, fore <= 7);
        ASSERT_NE(std::abs(back - fore), 8);
    }
    EXPECT_EQ(symbolDefinition(27), symbolDefinition(39));
    EXPECT_EQ(symbolDefinition(63), QStringLiteral("Moderate Soft"));
}

} // namespace
} // namespace tonmarra
