#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/intervals.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// "&Intervals" opens the drill and stays disabled until the drill closes.
TEST(IntervalsCommand, OpensTheDrillOnceAndComesBackWhenItCloses) {
    test::CommandTestFolder env;
    {
        MDIForm1 frame;
        frame.show();
        registerDrillCommands(frame);
        QAction* item = frame.menuAction(QStringLiteral("mnu_tech_interval"));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());

        ASSERT_TRUE(frame.runCommand(QStringLiteral("mnu_tech_interval")));
        QPointer<intervals> drill = qobject_cast<intervals*>(frame.activeChild());
        ASSERT_TRUE(drill);
        EXPECT_EQ(drill->caption(), QStringLiteral("Intervals"));
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(frame.runCommand(QStringLiteral("mnu_tech_interval")));
        EXPECT_FALSE(pointerIsBusy());

        appState().closing_all = true;
        EXPECT_TRUE(drill->unloadForm());
        EXPECT_TRUE(item->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    show_normal_pointer();
    resetAppState();
}

} // namespace
} // namespace tonmarra
