#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/key_treble.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "settings/diff_level.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// The setup window opened while a Piano Keys window of either clef is open keeps the note type
// on its side of natural / accidentals and says so; once the window closes, every type is free.
TEST(PianoKeysCommand, TheSetupWindowIsRestrictedWhileEitherPianoKeysWindowIsOpen) {
    test::CommandTestFolder env;
    {
        MDIForm1 frame;
        frame.show();
        registerDrillCommands(frame);
        diff_level* setup = diff_level::instance();
        const auto typesEnabled = [setup] {
            std::array<bool, 4> on{};
            for (int i = 0; i < 4; ++i)
                on[i] = setup->type[i]->isEnabled();
            return on;
        };

        for (const char* command : {"mnuRHkeys", "mnuLHkeys"}) {
            SCOPED_TRACE(command);
            appState().note_type = 3;
            ASSERT_TRUE(frame.runCommand(QString::fromLatin1(command)));
            QPointer<key_treble> drill = qobject_cast<key_treble*>(frame.activeChild());
            ASSERT_TRUE(drill);

            setup->form_activate();
            EXPECT_EQ(typesEnabled(), (std::array<bool, 4>{false, true, true, true}));
            EXPECT_TRUE(
                setup->Label5->text().endsWith(QStringLiteral("\r\nExit Piano Key Windows To Enable All")));

            appState().closing_all = true;
            EXPECT_TRUE(drill->unloadForm());
            appState().closing_all = false;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            setup->form_activate();
            EXPECT_EQ(typesEnabled(), (std::array<bool, 4>{true, true, true, true}));
            EXPECT_EQ(setup->Label5->text(), QStringLiteral("Applicable To Piano Key Exercises Only"));
        }
        setup->hideForm();
    }
    show_normal_pointer();
    resetAppState();
}

} // namespace
} // namespace tonmarra
