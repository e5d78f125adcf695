#include "settings/diff_level.h"

#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

QImage imageOf(const QLabel* label) {
    return label->pixmap().toImage();
}

class SetupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        setPianoKeysWindowOpen(false, false);
        setPianoKeysWindowOpen(true, false);
        w = diff_level::instance();
        w->load();
    }
    void TearDown() override {
        w->hideForm();
        setPianoKeysWindowOpen(false, false);
        setPianoKeysWindowOpen(true, false);
        resetAppState();
        paths::setDataDir(QString());
    }
    diff_level* w = nullptr;
};

TEST_F(SetupWindow, ActivationShowsTheStoredLevelAndTypeWithTheirPictures) {
    struct Case {
        int level, type;
        const char* levelText;
        const char* typeText;
        bool natural, flat, sharp;
    };
    const Case cases[] = {
        {0, 0, "NOVICE", "NATURAL", true, false, false},
        {1, 1, "BEGINNER", "INCLUDE FLATS", true, true, false},
        {2, 2, "INTERMEDIATE", "INCLUDE SHARPS", true, false, true},
        {3, 3, "ADVANCED", "MIX", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        appState().user_level = std::int16_t(c.level);
        appState().note_type = std::int16_t(c.type);
        show_busy_pointer();
        w->form_activate();
        EXPECT_FALSE(pointerIsBusy());
        EXPECT_EQ(w->Label1->text(), QString::fromLatin1(c.levelText));
        EXPECT_EQ(w->Label2->text(), QString::fromLatin1(c.typeText));
        EXPECT_FALSE(w->level_picture->pixmap().isNull());
        EXPECT_EQ(imageOf(w->level_picture), imageOf(w->icon_level[c.level]));
        EXPECT_EQ(w->icon_type[0]->isVisibleTo(w), c.natural);
        EXPECT_EQ(w->icon_type[1]->isVisibleTo(w), c.flat);
        EXPECT_EQ(w->icon_type[2]->isVisibleTo(w), c.sharp);
        EXPECT_EQ(w->Label5->text(), QStringLiteral("Applicable To Piano Key Exercises Only"));
        for (QPushButton* b : w->type)
            EXPECT_TRUE(b->isEnabled());
    }
    // The third level shows the picture of the icon that opens this window.
    EXPECT_EQ(imageOf(w->icon_level[2]).convertToFormat(QImage::Format_ARGB32),
              loadPicture(QStringLiteral("icons/but2_18.png")).convertToFormat(QImage::Format_ARGB32));
}

TEST_F(SetupWindow, TheChosenLevelAndTypeReadOnTheirGround) {
    w->form_activate();
    for (QLabel* label : {w->Label1, w->Label2}) {
        const QColor ground = label->autoFillBackground() ? label->palette().color(QPalette::Window) : w->backColour();
        EXPECT_GE(contrastRatio(label->palette().color(QPalette::WindowText), ground), kMinTextContrast)
            << label->text().toStdString();
    }
}

TEST_F(SetupWindow, ChoosingWritesTheSettingsAtOnce) {
    w->form_activate();
    w->level[2]->click();
    EXPECT_EQ(appState().user_level, 2);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("INTERMEDIATE"));
    w->type[1]->click();
    EXPECT_EQ(appState().note_type, 1);
    EXPECT_EQ(w->Label2->text(), QStringLiteral("INCLUDE FLATS"));
    w->type[0]->click();
    EXPECT_FALSE(w->icon_type[1]->isVisibleTo(w));
    EXPECT_EQ(appState().note_type, 0);
}

TEST_F(SetupWindow, APianoKeysWindowRestrictsTheNoteTypes) {
    struct Case {
        int type;
        bool bassWindow;
        std::array<bool, 4> enabled;
    };
    for (const Case& c :
         {Case{0, false, {true, false, false, false}}, Case{3, true, {false, true, true, true}},
          Case{1, false, {false, true, true, true}}}) {
        SCOPED_TRACE(c.type);
        setPianoKeysWindowOpen(c.bassWindow, true);
        appState().note_type = std::int16_t(c.type);
        w->form_activate();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w->type[i]->isEnabled(), c.enabled[i]) << i;
        EXPECT_EQ(w->Label5->text(), QStringLiteral("Applicable To Piano Key Exercises Only\r\n"
                                                    "Exit Piano Key Windows To Enable All"));
        setPianoKeysWindowOpen(c.bassWindow, false);
    }
    // Once the window is gone every type is free again.
    w->form_activate();
    for (QPushButton* b : w->type)
        EXPECT_TRUE(b->isEnabled());
}

TEST_F(SetupWindow, ClosingOnlyHidesAndKeepsTheChoice) {
    QTimer::singleShot(0, [this] {
        w->level[3]->click();
        w->close(); // the system menu's Close
    });
    w->showModal();
    EXPECT_EQ(appState().user_level, 3);
    EXPECT_TRUE(w->isLoaded());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(diff_level::instance(), w);

    // Shown again, it shows the stored choice; OK hides it.
    QString shownLevel;
    QTimer::singleShot(0, [&] {
        shownLevel = w->Label1->text();
        w->Command1->click();
    });
    w->showModal();
    EXPECT_EQ(shownLevel, QStringLiteral("ADVANCED"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->caption(), QStringLiteral("Setup   "));
}

} // namespace
} // namespace tonmarra
