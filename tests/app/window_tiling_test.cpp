#include "app/window_tiling.h"

#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

TEST(FitToTile, KeepsTheDesignsProportionsCentredInTheTile) {
    struct Case {
        QRect tile;
        QSize border;
        QSizeF design;
        QRect want;
    };
    for (const Case& c : {
             // A tall tile: full width, centred vertically.
             Case{{0, 0, 400, 600}, {8, 30}, {640, 446}, {0, 148, 400, 303}},
             // A wide tile: full height, centred across.
             Case{{100, 50, 900, 300}, {8, 30}, {640, 446}, {352, 50, 395, 300}},
             // Already in proportion: unchanged.
             Case{{0, 0, 648, 476}, {8, 30}, {640, 446}, {0, 0, 648, 476}},
             // Nothing to keep: the whole tile.
             Case{{10, 10, 300, 200}, {8, 30}, {}, {10, 10, 300, 200}},
         }) {
        SCOPED_TRACE(testing::Message() << c.tile.width() << "x" << c.tile.height());
        EXPECT_EQ(fitToTile(c.tile, c.border, c.design), c.want);
    }
}

// Window > Tile in the real frame: each drill keeps the proportions of its design instead of
// being stretched to its tile, inside the frame's area and clear of the other windows.
class TileCommand : public ::testing::Test {
protected:
    void SetUp() override { paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR)); }
    void TearDown() override {
        paths::setDataDir(QString());
        show_normal_pointer();
        resetAppState();
    }
    test::CommandTestFolder env;
};

TEST_F(TileCommand, TiledDrillsKeepTheirProportions) {
    for (const QSize screen : {QSize(1024, 740), QSize(1920, 1050)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        MDIForm1 frame;
        frame.endProgram = [] {};
        frame.show();
        frame.resize(screen);
        registerCommands(frame);
        for (const char* command : {"mnuRHSightRead", "mnuLHSightRead", "mnuRHkeys"})
            ASSERT_TRUE(frame.runCommand(QString::fromLatin1(command))) << command;
        ASSERT_TRUE(frame.runCommand(QStringLiteral("mnuWindow_arrange(1)")));

        const QRect area = frame.mdiArea()->viewport()->rect();
        const QList<QMdiSubWindow*> subs = frame.mdiArea()->subWindowList();
        ASSERT_EQ(subs.size(), 3);
        for (QMdiSubWindow* sub : subs) {
            const auto* form = qobject_cast<const Form*>(sub->widget());
            ASSERT_NE(form, nullptr);
            SCOPED_TRACE(form->windowTitle().toStdString());
            EXPECT_FALSE(sub->isMaximized());
            const double shown = double(form->width()) / form->height();
            const double designed = form->designSizePx().width() / form->designSizePx().height();
            EXPECT_NEAR(shown / designed, 1.0, 0.02) << form->width() << "x" << form->height();
            EXPECT_TRUE(area.contains(sub->geometry()));
            for (QMdiSubWindow* other : subs) {
                if (other != sub) {
                    EXPECT_FALSE(sub->geometry().intersects(other->geometry()));
                }
            }
        }

        appState().closing_all = true;
        for (QMdiSubWindow* sub : subs)
            if (auto* form = qobject_cast<Form*>(sub->widget())) form->unloadForm();
        appState().closing_all = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace tonmarra
