#include "theory/scale_menu.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"
#include "theory/scale_display.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tonmarra {
namespace {

// Runs the steps of a script one by one, each when its condition holds, while modal windows run
// their own loops; gives up (cancelling everything) if a step never comes.
class Script {
public:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { tick(); });
        poll_.start(1);
    }
    bool finished() const { return next_ == steps_.size(); }

private:
    void tick() {
        if (finished()) return poll_.stop();
        if (++polls_ > 5000) {
            scale_menu::instance()->command2Click();
            scaleDisplayOf(false)->quitClick();
            scaleDisplayOf(true)->quitClick();
            return;
        }
        if (steps_[next_].ready()) steps_[next_++].act();
    }
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int polls_ = 0;
    QTimer poll_;
};

class ScaleMenu : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("midi_tmp")));
        applyNoteLanguage();
        menu = scale_menu::instance();
        menu->printerSetup = [this] { ++setups; };
    }
    void TearDown() override {
        // The windows live for the whole run; the next test loads them afresh.
        menu->hideForm();
        menu->unloadForm();
        prompt::instance()->hide();
        resetAppState();
        applyNoteLanguage();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    static bool shown(QWidget* w) { return w->isVisible(); }

    test::TempCurrentDir dir;
    test::VirtualClock clock;
    test::InstalledRecordingMediaDevice media;
    scale_menu* menu = nullptr;
    int setups = 0;
};

TEST_F(ScaleMenu, LetterAndTypeOptionsChooseTheScale) {
    menu->setMode(ScaleMenuMode::Display, Clef::Treble);
    EXPECT_TRUE(menu->scal[0]->isChecked());
    EXPECT_TRUE(menu->scal_type[0]->isChecked());
    EXPECT_EQ(menu->Label1->text(), QStringLiteral("A Major"));
    EXPECT_EQ(appState().scale_name, QStringLiteral("A"));
    EXPECT_TRUE(menu->scal_type[4]->isHidden());
    EXPECT_TRUE(menu->scal_type[5]->isHidden());

    menu->scal[1]->click();
    EXPECT_FALSE(menu->scal_type[5]->isHidden());
    EXPECT_EQ(menu->scal_type[5]->text(), QStringLiteral("Bb Minor Melodic"));
    EXPECT_TRUE(menu->scal_type[0]->isChecked());
    EXPECT_EQ(menu->Label1->text(), QStringLiteral("B Major"));
    menu->scal_type[4]->click();
    EXPECT_EQ(menu->Label1->text(), QStringLiteral("Bb Minor Harmonic"));
    EXPECT_EQ(appState().scale_name, QStringLiteral("Bbm"));
    // One letter and one type at a time.
    EXPECT_FALSE(menu->scal[0]->isChecked());
    EXPECT_FALSE(menu->scal_type[0]->isChecked());

    menu->Check1->click();
    EXPECT_TRUE(appState().scale_step_mode);
}

TEST_F(ScaleMenu, EachModeShowsItsOwnControls) {
    menu->setMode(ScaleMenuMode::Display, Clef::Bass);
    EXPECT_EQ(menu->caption(), QStringLiteral("Display Scale / Chords - Bass "));
    EXPECT_EQ(menu->Command1->text(), QStringLiteral("&Display"));
    EXPECT_FALSE(menu->Check1->isHidden());
    EXPECT_TRUE(menu->Command3->isHidden());
    EXPECT_TRUE(menu->Frame3->isHidden());
    EXPECT_TRUE(appState().scale_bass);

    menu->setMode(ScaleMenuMode::Print, Clef::Treble);
    EXPECT_EQ(menu->caption(), QStringLiteral("Print Scale / Chords"));
    EXPECT_EQ(menu->Command1->text(), QStringLiteral("&Print"));
    EXPECT_TRUE(menu->Check1->isHidden());
    EXPECT_FALSE(menu->Command3->isHidden());
    EXPECT_FALSE(menu->bttype[1]->isHidden());
    EXPECT_FALSE(appState().scale_bass);
    menu->bttype[1]->click();
    EXPECT_TRUE(appState().scale_bass);
    menu->Command3->click();
    EXPECT_EQ(setups, 1);
}

TEST_F(ScaleMenu, SolfegeNamesTheOptionsButNotTheScale) {
    appState().note_name_language = 1;
    applyNoteLanguage();
    menu->setMode(ScaleMenuMode::Display, Clef::Treble);
    EXPECT_EQ(menu->scal[0]->text(), QStringLiteral("A / La"));
    menu->scal[2]->click();
    menu->scal_type[1]->click();
    EXPECT_EQ(menu->Label1->text(), QStringLiteral("C / Do Minor Harmonic"));
    EXPECT_EQ(appState().scale_name, QStringLiteral("C m"));
}

TEST_F(ScaleMenu, DisplayLoopShowsEachChosenScaleUntilCancel) {
    struct Seen {
        QString name, caption;
        std::size_t primitives = 0;
        bool plays = false;
        QColor back;
    };
    std::vector<Seen> seen;
    auto page = [&](bool bass) {
        ScaleDisplayWindow* d = scaleDisplayOf(bass);
        seen.push_back({d->scaleName(), menu->caption(), d->canvas().primitives().size(),
                        !media.plays().empty(), d->backColour()});
        d->Command1->click();
    };
    auto pageDone = [](bool bass) {
        ScaleDisplayWindow* d = scaleDisplayOf(bass);
        return [d] { return d->isVisible() && d->state.finished; };
    };
    Script script({
        {[&] { return shown(menu); },
         [&] {
             menu->scal[2]->click();
             menu->scal_type[2]->click();
             menu->Command1->click();
         }},
        {pageDone(true), [&] { page(true); }},
        {[&] { return shown(menu); },
         [&] {
             menu->scal[6]->click();
             menu->Command1->click();
         }},
        {pageDone(true), [&] { page(true); }},
        {[&] { return shown(menu); }, [&] { menu->Command2->click(); }},
    });
    openScaleMenu(ScaleMenuMode::Display, Clef::Bass);
    EXPECT_TRUE(script.finished());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, QStringLiteral("C mM"));
    EXPECT_EQ(seen[1].name, QStringLiteral("G"));
    EXPECT_GT(seen[1].primitives, seen[0].primitives); // the major has its chords
    EXPECT_TRUE(seen[0].plays);
    EXPECT_EQ(seen[0].back, paletteColour(13));
    EXPECT_EQ(appState().scale_title, QStringLiteral("G Major"));
    EXPECT_FALSE(appState().scale_menu_cancelled);
    EXPECT_FALSE(scaleDisplayOf(true)->isVisible());
    EXPECT_FALSE(pointerIsBusy());
}

TEST_F(ScaleMenu, PrintLoopPrintsEachSheetBehindThePrompt) {
    std::vector<QString> printed;
    QString promptText;
    Script script({
        {[&] { return shown(menu); },
         [&] {
             menu->scal[4]->click();
             menu->scal_type[3]->click();
             menu->bttype[1]->click();
             menu->Command1->click();
         }},
        {[&] { return shown(menu); }, [&] { menu->Command2->click(); }},
    });
    openScaleMenu(ScaleMenuMode::Print, Clef::Treble, [&] {
        printed.push_back(appState().scale_name + (appState().scale_bass ? " bass" : " treble"));
        promptText = prompt::instance()->isVisible() ? prompt::instance()->Label1->text() : QString();
    });
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(printed, std::vector<QString>{QStringLiteral("Eb bass")});
    EXPECT_EQ(promptText, QStringLiteral("Printing, Please Wait..."));
    EXPECT_FALSE(prompt::instance()->isVisible());
    EXPECT_FALSE(scaleDisplayOf(false)->isVisible());
    EXPECT_FALSE(scaleDisplayOf(true)->isVisible());
}

} // namespace
} // namespace tonmarra
