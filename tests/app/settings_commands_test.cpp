#include "app/commands.h"
#include "app/mdi_form1.h"
#include "notation/pitch.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "settings/language_form.h"
#include "settings/user_log_window.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class SettingsCommands : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        applyNoteLanguage();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        registerSettingsCommands(frame);
    }
    void TearDown() override {
        show_normal_pointer();
        user_log::instance()->hideForm();
        resetAppState();
        paths::setDataDir(QString());
    }
    test::TempCurrentDir dir;
    test::VirtualClock clock;
    MDIForm1 frame;
};

// Choosing Other with words of the user's own (and empty ones) changes the note names every
// window shows from then on; the window is gone afterwards.
TEST_F(SettingsCommands, LanguageAppliesTheChosenWordsWhenTheWindowCloses) {
    QPointer<language_form> opened;
    bool found = false;
    bool busyWhileShown = true;
    QTimer::singleShot(0, [&] {
        opened = qobject_cast<language_form*>(QApplication::activeModalWidget());
        if (!opened) return;
        found = true;
        busyWhileShown = pointerIsBusy();
        opened->language_Option[2]->click();
        // Every box needs a word: the window refuses empty names.
        for (std::size_t i = 0; i < opened->other_Label.size(); ++i)
            opened->other_Label[i]->setText(QStringLiteral("w%1").arg(i));
        opened->other_Label[2]->setText(QStringLiteral(" do "));
        opened->Command1->click();
    });
    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOP_language")));
    ASSERT_TRUE(found);
    EXPECT_FALSE(busyWhileShown);
    EXPECT_EQ(appState().note_name_language, 2);
    EXPECT_EQ(displayName(QStringLiteral("C#")), QStringLiteral("do"));
    EXPECT_EQ(displayName(QStringLiteral("A")), QStringLiteral("w0"));
    EXPECT_EQ(appState().middle_c_label, QStringLiteral("w7"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());

    // French afterwards: the user's words stay stored while the solfège names show.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<language_form*>(QApplication::activeModalWidget())) {
            w->language_Option[1]->click();
            w->Command1->click();
        }
    });
    frame.runCommand(QStringLiteral("mnuOP_language"));
    EXPECT_EQ(displayName(QStringLiteral("D")), QStringLiteral("Ré"));
    EXPECT_EQ(appState().middle_c_label, QStringLiteral("CDo"));
    EXPECT_EQ(appState().custom_note_names[2], QStringLiteral("do"));
}

TEST_F(SettingsCommands, UserLogShowsTheWindowUntilOk) {
    appState().treble_answers = 4;
    appState().treble_correct = 3;
    bool shown = false;
    QString percentages;
    QTimer::singleShot(0, [&] {
        user_log* w = user_log::instance();
        shown = w->isVisible() && QApplication::activeModalWidget() == w;
        percentages = w->Label4->text();
        w->Command1->click();
    });
    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOP_user_log")));
    EXPECT_TRUE(shown);
    EXPECT_EQ(percentages, QStringLiteral("Treble  75%,  Bass  0%,  Overall  75%"));
    EXPECT_FALSE(user_log::instance()->isVisible());
}

} // namespace
} // namespace tonmarra
