#include "app/command_map.h"
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"

#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

struct IconRow {
    int icon;
    const char* caption;
    const char* tip;
    const char* menuCaption; // caption of the menu entry the icon runs, "" for the two without
};

// The icon table as the program documents it.
const IconRow kIcons[] = {
    {0, "Dict.", "Bass Chord Dictionary", "&Chord Dictionary"},
    {1, "Read", "Bass Chord Read", "Chord &Read"},
    {2, "Key ", "Bass Key Signatures", "&Key Signatures"},
    {3, "Piano", "Bass Piano Keys", "&Piano Keys"},
    {4, "Scale", "Bass Scales / Chords", "S&cales / Chords"},
    {5, "Read", "Bass Sight Read", "&Sight Read"},
    {6, "Drill", "BassSight Read Drill", "Sight Read &Drill"},
    {7, "Dict.", "Treble Chord Dictionary", "&Chord Dictionary"},
    {8, "Read", "Treble Chord Read", "Chord &Read"},
    {9, "Key", "Treble Key Signatures", "&Key Signatures"},
    {10, "Piano", "Treble Piano Keys", "&Piano Keys"},
    {11, "Scale", "Treble Scales / Chords", "S&cales / Chords"},
    {12, "Read", "Treble Sight Read", "&Sight Read"},
    {13, "Drill", "Treble Sight Read Drill", "Sight Read &Drill"},
    {14, "Exit", "Exit \"A Tonmarra\"", "E&xit"},
    {15, "Lang.", "Note Name Language Support", "&Language"},
    {16, "Log", "View User Log", "&User Log"},
    {17, "Play", "Play Music - Random Midi File", ""},
    {18, "Setup", "Setup - User Level / Note Type", "&Setup - User Level / Note Type"},
    {19, "Sound", "Stop Current Music", ""},
    {20, "Int.", "Intervals", "&Intervals"},
    {21, "Note", "Bass Note Identification", "&Bass"},
    {22, "Note", "Treble Note Identification", "&Treble"},
    {23, "Rhyt.", "Rhythm", "&Rhythm"},
    {24, "Scale", "Scale Identification", "&Scale Identification"},
    {26, "Help", "Start Help File", "&Contents"},
    {27, "Drive", "Bass Drive Game", "Drive &Game Bass"},
    {28, "Drive", "Treble Drive Game", "Drive &Game Treble"},
    {29, "Note", "Bass Note Game", "&Note Game Bass"},
    {30, "Note", "Treble Note Game", "&Note Game Treble"},
    {31, "Piano", "Piano Key Game", "Piano Key &Game"},
    {32, "Symb.", "Music Symbol Game", "&Music Symbol Game"},
    {33, "Setup", "Printer Setup", "&Printer Setup"},
    {34, "Scale", "Print Scales / Chords", "S&cales / Chords"},
    {35, "Sight", "Print Sight Reading Fun Paper", "&Sight Reading Fun"},
    {36, "Staff", "Print Empty Staff", "&Empty Staff"},
    {37, "String", "Print String - Printer Text", "Print S&tring"},
    {38, "Terms", "Musical Terms Help", "&Musical Terms"},
    {39, "www", "Visit Web Site", "&Visit Web Site"},
};

// Menu entries by control name, with their caption and parent menu caption.
struct EntryRow {
    const char* name;
    const char* caption;
    const char* menu;
};
const EntryRow kEntries[] = {
    {"mnu_LH_chord_dict", "&Chord Dictionary", "&Bass"},
    {"mnu_RH_chord_read", "Chord &Read", "&Treble"},
    {"mnuLHSightRead", "&Sight Read", "&Bass"},
    {"mnu_sr_rh_drill", "Sight Read &Drill", "&Treble"},
    {"mnu_tech_note_id_bass", "&Bass", "&Note Identification"},
    {"mnu_tech_scale_id", "&Scale Identification", "&Ear Training"},
    {"mnuLHdemo_instruct", "&Instructions", "&Games"},
    {"mnuOPmsg_instruct", "I&nstructions", "&Games"},
    {"mnuOPHF_drive_bass", "&Bass", "&Drive Game"},
    {"mnuOPHF_piano", "&Piano Game", "&Hall of Fame"},
    {"mnuOPreset_h_f", "&Reset", "&Games"},
    {"mnuOP_envir", "&Environment", "&Options"},
    {"mnuOPsound", "&Toggle Sound", "&Options"},
    {"mnuOPclassics", "&Play Classics", "&Options"},
    {"mnuOP_input", "&Input…", "&Options"},
    {"mnu_print_current_screen", "&Active Menu Option", "&Print"},
    {"mnuWindow_close", "Close &All", "&Window"},
    {"mnuHelpBass", "&Bass   - notes", "&Help"},
    {"mnuHelpTreble", "&Treble - notes", "&Help"},
    {"mnuhelp_kst_minor", "M&inor", "T&reble - key sig."},
    {"mnuHelpAbout", "&About ...", "&Help"},
};

QString parentMenuCaption(QAction* a) {
    for (QObject* w : a->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(w)) return m->title();
    return {};
}

} // namespace

TEST(CommandMap, IconsMatchTheirMenuEntries) {
    const auto& icons = iconTable();
    for (const IconRow& r : kIcons) {
        SCOPED_TRACE(r.icon);
        EXPECT_STREQ(icons[r.icon].caption, r.caption);
        EXPECT_STREQ(icons[r.icon].tip, r.tip);
        // The icon runs the entry that names it in the menu tables.
        bool found = std::string(r.menuCaption).empty();
        for (const MenuSpec& m : menuTable()) {
            if (m.rows.empty() && std::string(m.name) == icons[r.icon].command) found = m.caption == std::string(r.menuCaption);
            for (const MenuRow& row : m.rows)
                if (std::string(row.name) == icons[r.icon].command) {
                    EXPECT_STREQ(row.caption, r.menuCaption);
                    if (row.icon >= 0) {
                        EXPECT_EQ(row.icon, r.icon);
                    }
                    found = true;
                }
        }
        EXPECT_TRUE(found) << icons[r.icon].command;
    }
    EXPECT_EQ(iconPictureSource(35), 34);
    EXPECT_EQ(iconPictureSource(36), 34);
    EXPECT_EQ(iconPictureSource(37), 33);
    EXPECT_EQ(iconPictureSource(38), 26);
    EXPECT_EQ(iconPictureSource(12), 12);
}

TEST(CommandMap, FrameBuildsEveryMenuEntry) {
    MDIForm1 frame;
    QStringList topCaptions;
    for (QAction* a : frame.menuBar()->actions()) topCaptions << a->text();
    EXPECT_EQ(topCaptions, (QStringList{"E&xit", "&Bass", "&Treble", "&Ear Training", "&Games", "&Options", "&Print",
                                        "&Window", "&Help"}));
    for (const EntryRow& e : kEntries) {
        SCOPED_TRACE(e.name);
        QAction* a = frame.menuAction(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(parentMenuCaption(a), QString::fromLatin1(e.menu));
    }
    // Every drop-down list begins with a separator.
    for (QAction* top : frame.menuBar()->actions())
        if (QMenu* m = top->menu()) {
            ASSERT_FALSE(m->actions().isEmpty());
            EXPECT_TRUE(m->actions().first()->isSeparator()) << top->text().toStdString();
        }
}

TEST(CommandMap, UnregisteredCommandsStayDisabledAndRegisteredOnesRun) {
    MDIForm1 frame;
    QAction* sight = frame.menuAction(QStringLiteral("mnuRHSightRead"));
    EXPECT_FALSE(sight->isEnabled());
    EXPECT_FALSE(frame.iconButton(12)->isEnabled());
    int runs = 0;
    frame.registerCommand(QStringLiteral("mnuRHSightRead"), [&] { ++runs; });
    EXPECT_TRUE(sight->isEnabled());
    EXPECT_TRUE(frame.iconButton(12)->isEnabled());
    sight->trigger();
    frame.iconButton(12)->click();
    EXPECT_EQ(runs, 2);
    // A window that is open disables its entry and its icon until it closes.
    frame.setMenuEnabled(QStringLiteral("mnuRHSightRead"), false);
    EXPECT_FALSE(sight->isEnabled());
    EXPECT_FALSE(frame.iconButton(12)->isEnabled());
    EXPECT_FALSE(frame.runCommand(QStringLiteral("mnuRHSightRead")));
    EXPECT_EQ(runs, 2);
}

// Every menu entry and icon reaches a command: one left unregistered would stay a dead, greyed
// entry that no other test notices.
TEST(CommandMap, EveryMenuEntryAndIconHasARegisteredCommand) {
    MDIForm1 frame;
    frame.endProgram = [] {};
    registerCommands(frame);
    for (const MenuSpec& m : menuTable()) {
        if (m.rows.empty()) {
            EXPECT_TRUE(frame.menuAction(QString::fromLatin1(m.name))->isEnabled()) << m.name;
            continue;
        }
        for (std::size_t i = 0; i < m.rows.size(); ++i) {
            const MenuRow& row = m.rows[i];
            const bool opensSubMenu = i + 1 < m.rows.size() && m.rows[i + 1].level > row.level;
            if (std::string(row.caption) == "-" || opensSubMenu) continue;
            QAction* a = frame.menuAction(QString::fromLatin1(row.name));
            ASSERT_NE(a, nullptr) << row.name;
            EXPECT_TRUE(a->isEnabled()) << m.caption << " / " << row.caption << " (" << row.name << ")";
        }
    }
    for (int i = 0; i < kIconCount; ++i) {
        if (std::string(iconTable()[std::size_t(i)].command).empty()) continue;
        EXPECT_TRUE(frame.iconButton(i)->isEnabled()) << "icon " << i << " " << iconTable()[std::size_t(i)].tip;
    }
}

TEST(CommandMap, ToolTipShowsFromTheSecondMoveAfterHalfASecond) {
    MDIForm1 frame;
    frame.resize(1024, 768);
    frame.lay_out_icon_panel();
    frame.onButtonMouseMove(5); // first move over button 5: nothing yet
    EXPECT_FALSE(frame.iconButton(5)->highlighted());
    EXPECT_FALSE(frame.tool_tip_timer.isActive());
    frame.onButtonMouseMove(5); // second move: highlight and the half-second timer
    EXPECT_TRUE(frame.iconButton(5)->highlighted());
    EXPECT_TRUE(frame.tool_tip_timer.isActive());
    EXPECT_EQ(frame.tool_tip_timer.interval(), 500);
    frame.onToolTipTimer();
    EXPECT_FALSE(frame.tool_tip_timer.isActive());
    EXPECT_EQ(frame.tool_tip->text(), QStringLiteral(" Bass Sight Read "));
    EXPECT_FALSE(frame.tool_tip->isHidden());
    // Straight onto another button: the first loses its highlight and the tip goes.
    frame.onButtonMouseMove(20);
    EXPECT_FALSE(frame.iconButton(5)->highlighted());
    EXPECT_TRUE(frame.tool_tip->isHidden());
    EXPECT_EQ(frame.current_button, 20);
}

namespace {
void sendMove(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}
} // namespace

TEST(CommandMap, PointerOverThePianoShowsTheHintAndTheStopButtonUntilItLeaves) {
    MDIForm1 frame;
    frame.resize(1024, 768);
    frame.show();
    frame.first_activate();
    frame.Picture1->show();
    sendMove(frame.Image1);
    EXPECT_FALSE(frame.Label2->isHidden());
    EXPECT_FALSE(frame.kill_sound_but->isHidden());
    sendMove(frame.menu_bar); // onto the panel background
    EXPECT_TRUE(frame.Label2->isHidden());
    EXPECT_TRUE(frame.kill_sound_but->isHidden());
    EXPECT_TRUE(frame.Combo1->isHidden());
}

TEST(CommandMap, MovesOverAButtonReachTheToolTipLogic) {
    MDIForm1 frame;
    frame.resize(1024, 768);
    frame.show();
    frame.first_activate();
    frame.registerCommand(QStringLiteral("mnu_tech_interval"), [] {});
    sendMove(frame.iconButton(20));
    sendMove(frame.iconButton(20));
    EXPECT_TRUE(frame.iconButton(20)->highlighted());
    EXPECT_TRUE(frame.tool_tip_timer.isActive());
}
