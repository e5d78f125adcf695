#include "notation/info_windows.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tonmarra {
namespace {

// Opens a window modally; once it is up, presses Return on whatever has the focus in it.
// True when Return closed it (the modal call came back and the window is gone).
bool returnCloses(Form* window, const std::function<void()>& openModal) {
    QPointer<Form> watched = window;
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        QWidget* target = watched && watched->focusWidget() ? watched->focusWidget() : watched.data();
        if (!target) return;
        pressed = true;
        QTest::keyClick(target, Qt::Key_Return);
    });
    // A window Return does not close is closed after a while, so a failure does not hang.
    QTimer::singleShot(2000, [watched] {
        if (watched && watched->isVisible()) watched->hide();
    });
    openModal();
    return pressed && (!watched || !watched->isVisible());
}

TEST(InfoWindows, ReturnClosesTheHelpTheInstructionsAndThePrompt) {
    {
        SCOPED_TRACE("the help page");
        help_form* help = help_form::instance();
        EXPECT_TRUE(returnCloses(help, [help] { help->showModal(); }));
    }
    {
        SCOPED_TRACE("the instructions");
        Instruct* instruct = Instruct::instance();
        EXPECT_TRUE(returnCloses(instruct, [instruct] { instruct->showModal(); }));
    }
    {
        SCOPED_TRACE("the prompt window");
        EXPECT_TRUE(returnCloses(prompt::instance(), [] {
            showPrompt(QStringLiteral("Optional sound is now turned OFF."), 1, true, 0, 0);
        }));
    }
}

} // namespace
} // namespace tonmarra
