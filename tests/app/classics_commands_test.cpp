#include "app/commands.h"
#include "app/mdi_form1.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/catalogue.h"
#include "sound/classics.h"
#include "sound/classics_window.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// "&Play Classics" opens the classics window modal and centred; the frame's piece list takes no
// typing.
TEST(ClassicsCommands, PlayClassicsOpensTheWindowAndTheListIgnoresTyping) {
    resetAppState();
    sort_catalogue();
    setScreenSizePx(1024, 768);
    MDIForm1 frame;
    registerClassicsCommands(frame);

    QAction* item = frame.menuAction(QStringLiteral("mnuOPclassics"));
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isEnabled());
    bool shown = false;
    QString caption;
    QRect at;
    QTimer::singleShot(0, [&] {
        classics* w = classics::instance();
        shown = w->isVisible();
        caption = w->caption();
        at = w->frameGeometry();
        w->Command2->click();
    });
    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOPclassics")));
    EXPECT_TRUE(shown);
    EXPECT_EQ(caption, QStringLiteral("Play Classics"));
    EXPECT_NEAR(at.center().x(), 1024 / 2, 4);
    EXPECT_NEAR(at.center().y(), 768 / 2, 4);
    EXPECT_FALSE(classics::instance()->isVisible());

    frame.Combo1->addItems({QStringLiteral("Choose From List"), QStringLiteral("Barber of Seville"),
                            QStringLiteral("Canon in D")});
    frame.Combo1->setCurrentIndex(0);
    QTest::keyClick(frame.Combo1, 'C');
    EXPECT_EQ(frame.Combo1->currentIndex(), 0);

    show_normal_pointer();
    setScreenSizePx(0, 0);
    resetAppState();
}

} // namespace
} // namespace tonmarra
