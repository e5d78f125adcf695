#include "app/commands.h"
#include "app/mdi_form1.h"
#include "notation/info_windows.h"
#include "platform/shell.h"
#include "settings/app_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// The Help menu's notes pages open the notes help of their clef, centred on the screen.
TEST(HelpCommands, NotesPagesOpenCentredForTheirClef) {
    resetAppState();
    setScreenSizePx(1024, 768);
    MDIForm1 frame;
    registerHelpCommands(frame);
    const std::pair<const char*, const char*> cases[] = {
        {"mnuHelpBass", "Bass Help - Notes"},
        {"mnuHelpTreble", "Treble Help - Notes"},
    };
    for (const auto& [command, caption] : cases) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(frame.menuAction(QString::fromLatin1(command)));
        EXPECT_TRUE(frame.menuAction(QString::fromLatin1(command))->isEnabled());
        QString shownCaption;
        QRect shownAt;
        QTimer::singleShot(0, [&] {
            help_form* f = help_form::instance();
            shownCaption = f->caption();
            shownAt = f->frameGeometry();
            f->Command1->click();
        });
        EXPECT_TRUE(frame.runCommand(QString::fromLatin1(command)));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownCaption, QString::fromLatin1(caption));
        // Centred up to the window frame, which is known only once the window is shown.
        EXPECT_NEAR(shownAt.center().x(), 1024 / 2, 4);
        EXPECT_NEAR(shownAt.center().y(), 768 / 2, 4);
    }
    setScreenSizePx(0, 0);
}

} // namespace
} // namespace tonmarra
