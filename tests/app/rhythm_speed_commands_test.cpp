#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/rhythm_form.h"
#include "drills/sr_drill_treble.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// "&Rhythm" opens the drill and stays disabled until the drill closes.
TEST(RhythmCommand, OpensTheDrillOnceAndComesBackWhenItCloses) {
    test::TempCurrentDir folder;
    test::InstalledRecordingMediaDevice media;
    resetAppState();
    {
        MDIForm1 frame;
        frame.show();
        registerDrillCommands(frame);
        QAction* item = frame.menuAction(QStringLiteral("mnu_tech_rhythm"));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());

        ASSERT_TRUE(frame.runCommand(QStringLiteral("mnu_tech_rhythm")));
        QPointer<rhythm_form> drill = qobject_cast<rhythm_form*>(frame.activeChild());
        ASSERT_TRUE(drill);
        EXPECT_EQ(drill->caption(), QStringLiteral("Rhythm"));
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(frame.runCommand(QStringLiteral("mnu_tech_rhythm")));
        EXPECT_FALSE(pointerIsBusy());

        appState().closing_all = true;
        EXPECT_TRUE(drill->unloadForm());
        EXPECT_TRUE(item->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    show_normal_pointer();
    resetAppState();
}

// "Sight Read &Drill" of each clef shows that clef's speed drill, a window of its own.
TEST(SpeedDrillCommands, ShowTheDrillOfEachClef) {
    test::TempCurrentDir folder;
    test::InstalledRecordingMediaDevice media;
    test::ScriptedDialogs dialogs;
    resetAppState();
    {
        MDIForm1 frame;
        frame.show();
        registerDrillCommands(frame);
        struct Row {
            const char* command;
            sr_drill_treble* window;
            const char* caption;
        };
        const Row rows[] = {
            {"mnu_sr_rh_drill", sr_drill_treble::instance(), "Treble Sight Reading Speed Drill"},
            {"mnu_lh_sr_drill", sr_drill_bass::instance(), "Bass Sight Reading Speed Drill"},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.command);
            ASSERT_TRUE(frame.runCommand(QString::fromLatin1(row.command)));
            EXPECT_TRUE(row.window->isVisible());
            EXPECT_EQ(row.window->parentWidget(), nullptr);
            EXPECT_EQ(row.window->caption(), QString::fromLatin1(row.caption));
            EXPECT_TRUE(row.window->Timer1.isActive());
            EXPECT_FALSE(pointerIsBusy());
            row.window->closeSpeedDrill();
            EXPECT_FALSE(row.window->isVisible());
        }
        EXPECT_EQ(sr_drill_treble::instance()->clef, Clef::Treble);
        EXPECT_EQ(sr_drill_bass::instance()->clef, Clef::Bass);
    }
    show_normal_pointer();
    resetAppState();
}

} // namespace
} // namespace tonmarra
