#include "settings/environn.h"

#include "settings/app_state.h"
#include "settings/extra_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace tonmarra {
namespace {

// A palette that makes each colour number readable back from the swatch.
QColor numbered(int i) {
    return QColor(i * 10, 0, 0);
}

class EnvironmentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        w = std::make_unique<Environn>(&numbered, [this](bool shown) { pianoCalls.push_back(shown); });
        w->load();
    }
    void TearDown() override { resetAppState(); }
    static int colourOf(QLabel* swatch) { return swatch->palette().color(QPalette::Window).red() / 10; }
    static void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    std::unique_ptr<Environn> w;
    std::vector<bool> pianoCalls;
};

TEST_F(EnvironmentWindow, SwatchesShowThePaletteTheActiveColourAndEveryField) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(colourOf(w->Image1[i]), i);
        EXPECT_EQ(w->placement(w->Image1[i]), QRectF(i < 8 ? 480 * i : 5040 + 480 * (i - 8), 0, 510, 390));
    }
    EXPECT_EQ(colourOf(w->Image3), 15);
    // Treble piano keys: 1, 12, 2, 15, 15, 14.
    const int want[] = {1, 12, 2, 15, 15, 14};
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(colourOf(w->item[3][row]), want[row]) << row;
    EXPECT_EQ(w->placement(w->item[4][0]), QRectF(2400 + 1320, 3240 + 120, 375, 165));
}

TEST_F(EnvironmentWindow, AnItemTakesTheActiveColourFromItsSwatchOrItsLabel) {
    // Before any palette click the active colour is white.
    click(w->item[0][0]);
    EXPECT_EQ(appState().bass_reading_colours.background, 15);
    EXPECT_EQ(colourOf(w->item[0][0]), 15);

    click(w->Image1[4]);
    EXPECT_EQ(appState().active_colour, 4);
    EXPECT_EQ(colourOf(w->Image3), 4);
    click(w->itemLabel[4][3]); // "Staff" of the bass chord frame
    EXPECT_EQ(appState().bass_chord_colours.staff, 4);
    EXPECT_EQ(colourOf(w->item[4][3]), 4);
    EXPECT_EQ(w->itemLabel[4][3]->text(), QStringLiteral("Staff"));
}

TEST_F(EnvironmentWindow, ResetRestoresItsFrameOnly) {
    appState().treble_chord_colours = {3, 3, 3, 3, 3, 3};
    appState().bass_chord_colours = {5, 5, 5, 5, 5, 5};
    w->reset[5]->click();
    EXPECT_EQ(appState().treble_chord_colours, (ColourScheme{1, 12, 2, 15, 15, 12}));
    EXPECT_EQ(colourOf(w->item[5][5]), 12);
    EXPECT_EQ(appState().bass_chord_colours, (ColourScheme{5, 5, 5, 5, 5, 5}));
    w->reset[0]->click();
    EXPECT_EQ(appState().bass_reading_colours, (ColourScheme{13, 10, 9, 15, 15, 14}));
}

TEST_F(EnvironmentWindow, SwitchesChangeTheSettingsAndThePianoPicture) {
    EXPECT_TRUE(w->Check1->isChecked());
    EXPECT_TRUE(w->Check2->isChecked());
    w->Check1->click();
    EXPECT_FALSE(appState().show_entry_screen);
    w->Check2->click();
    w->Check2->click();
    EXPECT_TRUE(appState().show_piano_picture);
    EXPECT_EQ(pianoCalls, (std::vector<bool>{false, true}));
}

TEST(EnvironmentWindowNotation, EngravedNotationShowsAndChangesTheKeptSetting) {
    const ExtraSettings before = extraSettings();
    for (const bool saved : {true, false}) {
        extraSettings().engraved_notation = saved;
        Environn w(&numbered, {});
        w.load();
        EXPECT_EQ(w.Check3->text(), QStringLiteral("Engraved notation"));
        EXPECT_EQ(w.Check3->isChecked(), saved);
        w.Check3->click();
        EXPECT_EQ(extraSettings().engraved_notation, !saved);
        // Nothing else of the kept settings moves with it.
        ExtraSettings rest = extraSettings();
        rest.engraved_notation = before.engraved_notation;
        EXPECT_EQ(rest, before);
    }
    extraSettings() = before;
}

TEST_F(EnvironmentWindow, OkAndTheCloseBoxOnlyHide) {
    QTimer::singleShot(0, [this] { w->Command1->click(); });
    w->showModal();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
    QTimer::singleShot(0, [this] { w->close(); });
    w->showModal();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isLoaded());
}

} // namespace
} // namespace tonmarra
