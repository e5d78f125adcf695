#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/progress_window.h"
#include "notation/pitch.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "settings/language_form.h"
#include "settings/progress_store.h"
#include "settings/user_log_window.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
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

// With the store not open, the Progress window reads the records in the user folder, whatever
// folder the program happens to stand in.
TEST_F(SettingsCommands, ProgressReadsTheUserFolderNotTheCurrentOne) {
    const auto writeRecord = [](const QString& folder, const QString& player) {
        ProgressStore store;
        ASSERT_EQ(store.open(QDir(folder).filePath(progress_schema::kFileName)).status, ProgressOpenResult::Opened);
        AnswerRecord a;
        a.timeMs = 1;
        a.player = player;
        a.window = QStringLiteral("Sight Reading");
        store.record(a);
    };
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    writeRecord(user.path(), QStringLiteral("Ann"));
    writeRecord(dir.path(), QStringLiteral("Zed"));
    paths::setUserDir(user.path());
    ASSERT_FALSE(progressStore().isOpen());

    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOP_progress")));
    ProgressWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ProgressWindow*>(w)) window = p;
    paths::setUserDir(QString());
    ASSERT_NE(window, nullptr);
    QStringList players;
    for (int i = 0; i < window->player->count(); ++i)
        players << window->player->itemText(i);
    window->unloadForm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(players.contains(QStringLiteral("Ann"))) << players.join(u',').toStdString();
    EXPECT_FALSE(players.contains(QStringLiteral("Zed"))) << players.join(u',').toStdString();
}

} // namespace
} // namespace tonmarra
