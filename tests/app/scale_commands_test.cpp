#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"
#include "drills/scale_identify.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"
#include "theory/scale_display.h"
#include "theory/scale_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// "S&cales / Chords" of each clef shows the scale menu for that hand and ends when it is cancelled.
TEST(ScaleCommands, ScalesEntryShowsTheMenuForItsClef) {
    test::CommandTestFolder env;
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    struct Case {
        const char* command;
        int icon;
        const char* caption;
        bool bass;
    };
    for (const Case& c : {Case{"mnuRH_sc", 11, "Display Scale / Chords - Treble ", false},
                          Case{"mnuLH_sc", 4, "Display Scale / Chords - Bass ", true}}) {
        SCOPED_TRACE(c.command);
        MDIForm1 frame;
        frame.show();
        registerScaleCommands(frame);
        QAction* item = frame.menuAction(QString::fromLatin1(c.command));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(frame.iconButton(c.icon)->isEnabled());

        QString caption;
        bool bass = !c.bass;
        QTimer::singleShot(0, [&] {
            scale_menu* menu = scale_menu::instance();
            caption = menu->isVisible() ? menu->caption() : QString();
            bass = appState().scale_bass;
            menu->Command2->click();
        });
        ASSERT_TRUE(frame.runCommand(QString::fromLatin1(c.command)));
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(bass, c.bass);
        EXPECT_FALSE(scale_menu::instance()->isVisible());
        EXPECT_FALSE(appState().scale_menu_cancelled);
        EXPECT_FALSE(pointerIsBusy());
    }
    paths::setDataDir(QString());
    resetAppState();
}

TEST(ScaleCommands, ScaleIdentificationOpensTheDrillOnce) {
    test::CommandTestFolder env;
    MDIForm1 frame;
    frame.show();
    registerScaleCommands(frame);
    QAction* item = frame.menuAction(QStringLiteral("mnu_tech_scale_id"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnu_tech_scale_id")));
    QPointer<scale_identify> drill = qobject_cast<scale_identify*>(frame.activeChild());
    ASSERT_TRUE(drill);
    EXPECT_EQ(drill->caption(), QStringLiteral("Identify Scale"));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(frame.iconButton(24)->isEnabled());
    EXPECT_FALSE(pointerIsBusy());

    appState().closing_all = true;
    EXPECT_TRUE(drill->unloadForm());
    appState().closing_all = false;
    EXPECT_TRUE(item->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    show_normal_pointer();
    resetAppState();
}

} // namespace
} // namespace tonmarra
