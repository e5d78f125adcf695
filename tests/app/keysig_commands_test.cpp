#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"
#include "drills/keysig_treb.h"
#include "notation/info_windows.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// "&Key Signatures" opens the drill for its clef; the entry and its icon stay off until it closes.
TEST(KeySigCommands, DrillOpensForItsClefOnceAndComesBackWhenItCloses) {
    test::CommandTestFolder env;
    struct Case {
        const char* command;
        int icon;
        const char* caption;
    };
    for (const Case& c :
         {Case{"mnuRH_ks", 9, "Key Signatures - Treble "}, Case{"mnuLH_ks", 2, "Key Signatures - Bass "}}) {
        SCOPED_TRACE(c.command);
        MDIForm1 frame;
        frame.show();
        registerKeySigCommands(frame);
        QAction* item = frame.menuAction(QString::fromLatin1(c.command));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(frame.iconButton(c.icon)->isEnabled());

        ASSERT_TRUE(frame.runCommand(QString::fromLatin1(c.command)));
        QPointer<keysig_treb> drill = qobject_cast<keysig_treb*>(frame.activeChild());
        ASSERT_TRUE(drill);
        EXPECT_EQ(drill->caption(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(item->isEnabled());
        EXPECT_FALSE(frame.iconButton(c.icon)->isEnabled());
        EXPECT_FALSE(frame.runCommand(QString::fromLatin1(c.command)));
        EXPECT_FALSE(pointerIsBusy());

        appState().closing_all = true;
        EXPECT_TRUE(drill->unloadForm());
        appState().closing_all = false;
        EXPECT_TRUE(item->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    show_normal_pointer();
    resetAppState();
}

TEST(KeySigCommands, HelpEntriesShowTheTableOfTheirClefAndMode) {
    resetAppState();
    applyNoteLanguage();
    setScreenSizePx(1024, 768);
    MDIForm1 frame;
    registerKeySigCommands(frame);
    struct Case {
        const char* command;
        const char* caption;
        const char* firstLine;
    };
    const Case cases[] = {
        {"mnuhelp_ksb_major", "Bass Help - Key Signatures", " Key of C, no sharps, no flats"},
        {"mnuhelp_ksb_minor", "Bass Help - Key Signatures", " Key of Am, no sharps, no flats"},
        {"mnuhelp_kst_major", "Treble Help - Key Signatures", " Key of C, no sharps, no flats"},
        {"mnuhelp_kst_minor", "Treble Help - Key Signatures", " Key of Am, no sharps, no flats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString caption, firstLine;
        QTimer::singleShot(0, [&] {
            help_form* f = help_form::instance();
            caption = f->caption();
            for (const Primitive& p : f->canvas().primitives())
                if (p.kind == Primitive::Kind::Text && firstLine.isEmpty()) firstLine = p.text;
            f->Command1->click();
        });
        EXPECT_TRUE(frame.runCommand(QString::fromLatin1(c.command)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(firstLine, QString(15, QLatin1Char(' ')) + QString::fromLatin1(c.firstLine));
    }
    setScreenSizePx(0, 0);
    show_normal_pointer();
}

} // namespace
} // namespace tonmarra
