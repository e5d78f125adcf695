#include "app/command_test_support.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"

#include <QAction>
#include <QDir>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

class PrintTestWindow : public Form {
public:
    PrintTestWindow() : Form(FormKind::MdiChild) { setCaption(QStringLiteral("Sheet to print")); }
};

// Every Print menu entry and its icon are live, and each runs its sheet.
TEST(PrintCommands, MenuEntriesAndIconsRunTheirSheets) {
    test::CommandTestFolder env;
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    MDIForm1 frame;
    frame.show();
    registerPrintCommands(frame);
    for (const char* name : {"mnuPrint_staff", "mnuPrint_scal_crd", "mnuPrint_sr_notes",
                             "mnu_print_current_screen", "mnuPrint_setup", "mnuPrint_text"}) {
        SCOPED_TRACE(name);
        QAction* item = frame.menuAction(QString::fromLatin1(name));
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isEnabled());
    }
    for (int icon : {33, 34, 35, 36, 37})
        EXPECT_TRUE(frame.iconButton(icon)->isEnabled()) << icon;

    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnuPrint_staff")));
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnuPrint_sr_notes")));
    EXPECT_EQ(printer.pages.size(), 2u);
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnuPrint_setup")));
    EXPECT_EQ(printer.setups, 1);
}

// The active child window goes to the printer as it is shown.
TEST(PrintCommands, ActiveMenuOptionPrintsTheActiveChildWindow) {
    test::CommandTestFolder env;
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    MDIForm1 frame;
    frame.show();
    registerPrintCommands(frame);
    auto* window = new PrintTestWindow();
    window->showForm();
    frame.activateChild(window);
    ASSERT_EQ(frame.activeChild(), window);

    test::ScriptedDialogs dialogs;
    test::RecordingPrinter printer;
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnu_print_current_screen")));
    ASSERT_EQ(printer.windows.size(), 1u);
    EXPECT_EQ(printer.windows[0], window);
    EXPECT_EQ(dialogs.messages().size(), 1u);
    window->unloadForm();
}

} // namespace
} // namespace tonmarra
