#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "drills/note_id_form.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/m_c_play_form.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// Behind the modal Middle "C" box the drill is already open at its full size, not a collapsed
// title bar on an empty frame.
TEST(NoteIdentificationOpening, TheDrillIsAtFullSizeBeforeTheMiddleCBoxShows) {
    test::CommandTestFolder env;
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    {
        MDIForm1 frame;
        frame.endProgram = [] {};
        frame.show();
        frame.resize(1024, 740);
        registerCommands(frame);

        bool boxShown = false;
        QSize drillSize, areaSize;
        bool drillVisible = false;
        QTimer::singleShot(0, [&] {
            m_c_play_form* box = m_c_play_form::instance();
            boxShown = box->isVisible();
            if (auto* drill = qobject_cast<note_id_form*>(frame.activeChild())) {
                drillVisible = drill->isVisible();
                drillSize = drill->size();
            }
            areaSize = frame.mdiArea()->viewport()->size();
            box->SSCommand1->click();
        });
        ASSERT_TRUE(frame.runCommand(QStringLiteral("mnu_tech_note_id_treb")));
        EXPECT_TRUE(boxShown);
        EXPECT_TRUE(drillVisible);
        // Maximised: the whole area but for the sub-window's thin frame.
        EXPECT_GE(drillSize.width(), areaSize.width() - 20);
        EXPECT_GE(drillSize.height(), areaSize.height() - 40);

        appState().closing_all = true;
        if (Form* drill = frame.activeChild()) drill->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    paths::setDataDir(QString());
    show_normal_pointer();
    resetAppState();
}

} // namespace
} // namespace tonmarra
