#include "app/commands.h"
#include "app/mdi_form1.h"
#include "games/hall_of_fame.h"
#include "games/hall_of_fame_window.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class HallCommands : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        registerHallCommands(frame);
    }
    void TearDown() override {
        setHallOfFameScreens({});
        show_normal_pointer();
        resetAppState();
        paths::setDataDir(QString());
    }
    test::InstalledRecordingMediaDevice device;
    MDIForm1 frame;
};

TEST_F(HallCommands, EachListEntryShowsItsList) {
    std::vector<int> shown;
    setHallOfFameScreens({[] { return QString(); }, [&] { shown.push_back(hallListToDisplay()); }});
    const std::pair<const char*, int> entries[] = {
        {"mnuOPHF_drive_bass", 3},  {"mnuOPHF_drive_treble", 4}, {"mnuOPHF_note_bass", 0},
        {"mnuOPHF_note_treble", 1}, {"mnuOPHF_piano", 2},
    };
    for (const auto& [item, list] : entries) {
        SCOPED_TRACE(item);
        QAction* action = frame.menuAction(QString::fromLatin1(item));
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        shown.clear();
        EXPECT_TRUE(frame.runCommand(QString::fromLatin1(item)));
        EXPECT_EQ(shown, std::vector<int>{list});
    }
}

TEST_F(HallCommands, TheListWindowOpensMaximisedAndOkClosesIt) {
    appState().hall_note_bass[0] = {QStringLiteral("ANNA"), 120};
    bool maximised = false;
    QString heading, first;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<hall_of_fame*>(top);
            if (!w || !w->isVisible()) continue;
            maximised = w->isMaximized();
            w->form_activate();
            for (const Primitive& p : w->canvas().primitives())
                if (p.kind == Primitive::Kind::Text) heading = p.text;
            first = w->Label1[0]->text();
            w->Command1->click();
        }
    });
    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOPHF_note_bass")));
    EXPECT_TRUE(maximised);
    EXPECT_EQ(heading, QStringLiteral("Note Game Hall of Fame - Bass "));
    EXPECT_EQ(first, QStringLiteral("ANNA\r\n 120"));
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<hall_of_fame*>(top)) {
            EXPECT_FALSE(w->isVisible());
        }
}

TEST_F(HallCommands, ResetEmptiesEveryListAfterTwoYes) {
    for (int l = 0; l < kHallLists; ++l)
        hallList(l)[0] = {QStringLiteral("BEN"), 10};
    test::ScriptedDialogs dialogs;
    dialogs.answer(MsgResult::Yes);
    dialogs.answer(MsgResult::Yes);
    EXPECT_TRUE(frame.menuAction(QStringLiteral("mnuOPreset_h_f"))->isEnabled());
    EXPECT_TRUE(frame.runCommand(QStringLiteral("mnuOPreset_h_f")));
    EXPECT_EQ(dialogs.messages().size(), 2u);
    for (int l = 0; l < kHallLists; ++l)
        EXPECT_EQ(hallList(l), HallList{}) << l;
}

} // namespace
} // namespace tonmarra
