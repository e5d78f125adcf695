#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"
#include "drills/chord_read_treb.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"
#include "theory/chord_dict_treb.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// Each chord window shuts both chord entries of its clef, with their icons, until it closes.
TEST(ChordCommands, EachWindowOpensForItsClefAndShutsBothChordEntriesUntilItCloses) {
    test::TempCurrentDir folder;
    QDir().mkpath(QStringLiteral("midi_tmp"));
    writeChordTemplate();
    test::InstalledRecordingMediaDevice media;
    resetAppState();
    resetChordState();
    struct Case {
        const char* command;
        const char* caption;
        const char* dict;
        const char* read;
        int dictIcon, readIcon;
    };
    const Case cases[] = {
        {"mnu_RH_chord_dict", "Chord Dictionary - Treble", "mnu_RH_chord_dict", "mnu_RH_chord_read", 7, 8},
        {"mnu_LH_chord_dict", "Chord Dictionary - Bass", "mnu_LH_chord_dict", "mnu_LH_chord_read", 0, 1},
        {"mnu_RH_chord_read", "Chord Read - Treble", "mnu_RH_chord_dict", "mnu_RH_chord_read", 7, 8},
        {"mnu_LH_chord_read", "Chord Read - Bass", "mnu_LH_chord_dict", "mnu_LH_chord_read", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        MDIForm1 frame;
        frame.show();
        registerChordCommands(frame);
        QAction* dict = frame.menuAction(QString::fromLatin1(c.dict));
        QAction* read = frame.menuAction(QString::fromLatin1(c.read));
        ASSERT_TRUE(dict && read);
        EXPECT_TRUE(dict->isEnabled());
        EXPECT_TRUE(read->isEnabled());

        ASSERT_TRUE(frame.runCommand(QString::fromLatin1(c.command)));
        Form* window = frame.activeChild();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->caption(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(dict->isEnabled());
        EXPECT_FALSE(read->isEnabled());
        EXPECT_FALSE(frame.iconButton(c.dictIcon)->isEnabled());
        EXPECT_FALSE(frame.iconButton(c.readIcon)->isEnabled());
        EXPECT_FALSE(frame.runCommand(QString::fromLatin1(c.command)));
        EXPECT_FALSE(pointerIsBusy());

        appState().closing_all = true;
        EXPECT_TRUE(window->unloadForm());
        appState().closing_all = false;
        EXPECT_TRUE(dict->isEnabled());
        EXPECT_TRUE(read->isEnabled());
        EXPECT_TRUE(frame.iconButton(c.readIcon)->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    show_normal_pointer();
    resetChordState();
    resetAppState();
}

} // namespace
} // namespace tonmarra
