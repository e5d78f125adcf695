#include "app/command_map.h"
#include "app/commands.h"
#include "app/fault_notices.h"
#include "app/mdi_form1.h"
#include "app/panel_widgets.h"
#include "app/startup.h"
#include "games/hall_of_fame.h"
#include "platform/form.h"
#include "platform/key_router.h"
#include "platform/paths.h"
#include "settings/app_state.h"
#include "platform/safe_file.h"
#include "settings/progress_store.h"
#include "settings/settings_file.h"
#include "settings/user_log.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

using namespace tonmarra;
using namespace tonmarra::test;

namespace {

// A frame started the way the program starts it, in a fresh user folder, with scripted message
// boxes, a virtual clock and a fixed screen; ending the program only records that it ended.
struct StartedFrame : ::testing::Test {
    TempCurrentDir dir;
    ScriptedDialogs dialogs;
    VirtualClock clock{10 * 3600.0 + 5 * 60 + 30};
    bool ended = false;

    void SetUp() override {
        resetAppState();
        setScreenSizePx(1024, 768);
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    }
    void TearDown() override {
        setScreenSizePx(0, 0);
        paths::setDataDir(QString());
    }

    void startWith(bool entryScreen, bool sound) {
        // A settings file with the wanted switches, so start-up reads them like a user's.
        AppState s;
        s.show_entry_screen = entryScreen;
        s.sound_on = sound;
        ASSERT_TRUE(SettingsFile().save(s, intervalChoices()));
    }
    int midiTemplates() const {
        return QDir(dir.filePath(QStringLiteral("midi_tmp"))).entryList(QDir::Files).size();
    }
};

} // namespace

TEST(VideoResolution, WarnsOnlyBelowTheSmallestLayout) {
    const struct {
        int width, height;
        bool warns;
    } cases[] = {{640, 480, false},  {800, 600, false},   {1024, 768, false}, {1366, 768, false},
                 {1920, 1080, false}, {3840, 2160, false}, {639, 480, true},  {640, 479, true},
                 {1280, 400, true}};
    for (const auto& c : cases)
        EXPECT_EQ(!videoResolutionWarning(c.width, c.height).isEmpty(), c.warns) << c.width << 'x' << c.height;
    EXPECT_EQ(videoResolutionWarning(600, 400),
              QStringLiteral("Current Screen Size = 600 x 400\r\n\r\nParts of some windows may not fit, since A "
                             "Tonmarra needs a screen of at least 640 x 480.\r\n\r\nChoose a higher screen "
                             "resolution or a smaller scale in your desktop's display settings if parts of a "
                             "window are cut off."));
}

TEST_F(StartedFrame, WritesEveryTemplateBeforeShowingWithoutEntryScreen) {
    startWith(false, false);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    const double before = clock.secondsSinceMidnight();
    frame.form_load();
    EXPECT_LT(clock.secondsSinceMidnight() - before, 0.7); // no entry screen, no wait
    EXPECT_FALSE(appState().show_entry_screen);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("A Tonmarra "));
    EXPECT_EQ(midiTemplates(), 68 + 68 + 1);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(appState().session_start_clock, QStringLiteral("10:05"));
    EXPECT_EQ(appState().session_start_seconds, 10 * 3600.0f + 5 * 60);
    EXPECT_TRUE(dialogs.messages().empty()); // 1024 wide: no warning
}

// The first paint shows no panel, so its buttons are made only when it first shows; commands
// registered before then still reach them, and each button keeps its place among the children.
TEST_F(StartedFrame, IconButtonsAreMadeWhenThePanelFirstShows) {
    startWith(false, false);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    registerCommands(frame);
    frame.form_load();
    EXPECT_TRUE(frame.findChildren<IconButton*>().isEmpty());
    frame.first_activate();
    EXPECT_EQ(frame.findChildren<IconButton*>().size(), kIconCount);
    for (int i = 0; i < kIconCount; ++i) {
        SCOPED_TRACE(i);
        IconButton* b = frame.iconButton(i);
        EXPECT_EQ(b->index(), i);
        EXPECT_EQ(b->parentWidget(), frame.menu_bar);
        EXPECT_EQ(b->isHidden(), i == 25);
        EXPECT_EQ(b->isEnabled(), !std::string(iconTable()[std::size_t(i)].command).empty());
    }
}

// The panel's pictures are read only once the frame is up; the panel still never shows without them.
TEST_F(StartedFrame, ThePanelHasEveryPictureWhenItFirstShows) {
    for (const bool piano : {true, false}) {
        AppState s;
        s.show_entry_screen = false;
        s.show_piano_picture = piano;
        ASSERT_TRUE(SettingsFile().save(s, intervalChoices()));
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.form_load();
        frame.first_activate();
        EXPECT_FALSE(frame.menu_bar->isHidden());
        for (int i = 0; i < kIconCount; ++i)
            if (!frame.iconButton(i)->isHidden())
                EXPECT_FALSE(frame.iconButton(i)->icon().isNull()) << "icon " << i;
        EXPECT_FALSE(frame.kill_sound_but->icon().isNull());
        EXPECT_EQ(!frame.Image1->pixmap().isNull(), piano);
    }
}

// Without the entry screen the start-up piece and the practice records wait for the main window
// to be up, and then come by themselves; with it the piece plays while the entry screen stands.
TEST_F(StartedFrame, TheStartUpPieceAndTheRecordsComeOnceTheFrameIsUp) {
    for (const bool entryScreen : {false, true}) {
        InstalledRecordingMediaDevice media;
        startWith(entryScreen, true);
        {
            MDIForm1 frame;
            frame.endProgram = [this] { ended = true; };
            frame.form_load();
            EXPECT_EQ(media.plays().size(), entryScreen ? 1u : 0u);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !media.plays().empty() && progressStore().isOpen(); }, 3000))
                << "entry screen " << entryScreen;
            ASSERT_EQ(media.plays().size(), 1u);
            EXPECT_EQ(media.plays()[0].device, MediaKind::Sequencer);
            EXPECT_FALSE(media.plays()[0].waited);
        }
        progressStore().close();
    }
}

// The program's icon is read once the main window is up (at once when the entry screen shows first),
// and every window has it from then on.
TEST_F(StartedFrame, TheProgramIconComesOnceTheFrameIsUp) {
    for (const bool entryScreen : {false, true}) {
        SCOPED_TRACE(entryScreen);
        QApplication::setWindowIcon(QIcon());
        startWith(entryScreen, false);
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.form_load();
        EXPECT_EQ(QApplication::windowIcon().isNull(), !entryScreen);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }, 3000));
        EXPECT_FALSE(frame.windowIcon().isNull());
        progressStore().close();
    }
}

TEST_F(StartedFrame, EntryScreenStaysAtLeastSevenTenthsOfASecond) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    const double before = clock.secondsSinceMidnight();
    frame.form_load();
    EXPECT_GE(clock.secondsSinceMidnight() - before, 0.7);
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 0); // the entry screen is gone again
}

TEST_F(StartedFrame, AScreenBelowTheSmallestLayoutWarnsAndGoesOn) {
    setScreenSizePx(600, 400);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("Current Screen Size = 600 x 400")));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("A Tonmarra"));
    EXPECT_EQ(midiTemplates(), 137);
}

TEST_F(StartedFrame, ExitCancelledKeepsEverythingAndOkSavesBothFiles) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    const int before = int(dialogs.messages().size());

    dialogs.answer(MsgResult::Cancel);
    bool cancel = false;
    frame.exit_session(&cancel, true);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(ended);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("qorvi.set")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("qorvi.ss")));
    ASSERT_EQ(int(dialogs.messages().size()), before + 1);
    const RecordedMessage& ask = dialogs.messages().back();
    EXPECT_EQ(ask.text, QStringLiteral("This will end your Tonmarra  session."));
    EXPECT_EQ(ask.title, QStringLiteral("Exit Tonmarra "));
    EXPECT_EQ(ask.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(ask.icon, MsgIcon::Information);

    dialogs.answer(MsgResult::Ok);
    frame.exit_session(nullptr, false);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("qorvi.set")));
    QFile log(QStringLiteral("qorvi.ss"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_TRUE(bytes.startsWith("\"0   T,0   B\" \"0   T,0   B\" \"10:05\""));
    EXPECT_TRUE(bytes.endsWith("\x1a\r\n"));
}

// A child who makes the Hall of Fame keeps the place even if the session never ends properly;
// the settings read at start-up go back to disk with it.
TEST_F(StartedFrame, ANewRecordIsOnDiskAtOnceWithTheSettingsReadAtStartUp) {
    AppState earlier;
    earlier.sound_on = false;
    earlier.hall_piano[0] = {QStringLiteral("OLD"), 70};
    ASSERT_TRUE(SettingsFile().save(earlier, intervalChoices()));
    setHallOfFameScreens({[] { return QStringLiteral("MIA"); }, [] {}});
    {
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.form_load();
        ASSERT_EQ(submit_score(90, kHallPiano), 0);

        AppState onDisk;
        IntervalChoices choices;
        SettingsFile().load(onDisk, choices);
        EXPECT_EQ(onDisk.hall_piano[0], (HallEntry{QStringLiteral("MIA"), 90}));
        EXPECT_EQ(onDisk.hall_piano[1], (HallEntry{QStringLiteral("OLD"), 70}));
        EXPECT_FALSE(onDisk.sound_on);
    }
    // Without a frame nothing has been read, so nothing may be written.
    ASSERT_TRUE(QFile::remove(QStringLiteral("qorvi.set")));
    submit_score(95, kHallPiano);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("qorvi.set")));
    setHallOfFameScreens({});
}

// Settings changed in a window reach the disk on the keeper's tick, not only at the end.
TEST_F(StartedFrame, AChangedSettingIsWrittenOnTheKeepersTickAndAnUnchangedOneIsNot) {
    AppState earlier;
    earlier.user_level = 1;
    ASSERT_TRUE(SettingsFile().save(earlier, intervalChoices()));
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    EXPECT_TRUE(frame.settings_keeper.isActive());

    ASSERT_TRUE(QFile::remove(QStringLiteral("qorvi.set")));
    frame.keepChangedSettings();
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("qorvi.set"))) << "nothing changed, nothing written";

    appState().user_level = 3;
    appState().print_string = QStringLiteral("Anna's practice");
    frame.keepChangedSettings();
    AppState onDisk;
    IntervalChoices choices;
    SettingsFile().load(onDisk, choices);
    EXPECT_EQ(onDisk.user_level, 3);
    EXPECT_EQ(onDisk.print_string, QStringLiteral("Anna's practice"));
}

TEST_F(StartedFrame, ClosingTheFrameAsksAndNeverClosesByItself) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    dialogs.answer(MsgResult::Cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(StartedFrame, CloseAllAsksEvenWithNoChildAndThenDoesNothing) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    const int before = int(dialogs.messages().size());
    EXPECT_TRUE(frame.close_all_windows());
    ASSERT_EQ(int(dialogs.messages().size()), before + 1);
    EXPECT_EQ(dialogs.messages().back().text, QStringLiteral("This will Close All Active Windows "));
    EXPECT_EQ(dialogs.messages().back().title, QStringLiteral("Tonmarra "));
    EXPECT_FALSE(appState().closing_all);
}

TEST_F(StartedFrame, IconPanelReturnsOnTheTimerTickAfterTheLastChildCloses) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    // The first tick of Timer1 shows the panel.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.Picture1->isVisible(); }, 5000));
    frame.hide_icon_panel();
    EXPECT_FALSE(frame.Picture1->isVisible());
    frame.child_window_closed();
    EXPECT_TRUE(frame.Timer1.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.Timer1.isActive(); }, 5000));
    EXPECT_TRUE(frame.Picture1->isVisible());
}

TEST_F(StartedFrame, FirstActivationSetsTheScreenFlagsFromTheFrameWidth) {
    struct Case {
        int width;
        bool wide;
    };
    for (const Case c : {Case{1024, true}, Case{800, true}, Case{640, false}, Case{1280, false}}) {
        SCOPED_TRACE(c.width);
        resetAppState();
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.show();
        frame.resize(c.width, c.width * 3 / 4);
        frame.first_activate();
        EXPECT_EQ(frame.outerWidthTwips(), (c.width + 8) * 15);
        EXPECT_EQ(appState().wide_window, c.wide);
        EXPECT_FALSE(appState().large_fonts);
        EXPECT_FALSE(frame.menu_bar->isHidden());
        if (c.width == 640) {
            // 648 pixels of outer width: the song title moves up into the picture's lower part.
            EXPECT_EQ(frame.Label1->y(),
                      qRound((frame.Image1->y() * 15.0 + frame.Image1->height() * 15.0 * 0.9) / 15.0));
        }
    }
}

TEST_F(StartedFrame, AModernScreenStartsWithoutAMessage) {
    setScreenSizePx(1920, 1080);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    EXPECT_TRUE(dialogs.messages().empty());
}

// On a large frame the panel's buttons, their pictures and captions, the piano picture and the
// song title grow together; at 1024 they keep their classic sizes.
TEST_F(StartedFrame, TheIconPanelGrowsWithALargeFrame) {
    const struct {
        int width, height;
        double scale;
    } cases[] = {{1024, 768, 1.0}, {1920, 1080, 1.875}, {3840, 2160, 3.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.show();
        frame.resize(c.width, c.height);
        const double captionAt1024 = frame.iconButton(0)->font().pointSizeF();
        frame.first_activate();
        const QRect panel = frame.menu_bar->rect();
        for (int i = 0; i < kIconCount; ++i) {
            const IconButton* b = frame.iconButton(i);
            if (b->isHidden()) continue;
            EXPECT_NEAR(b->width(), 41 * c.scale, 1.0);
            EXPECT_NEAR(b->height(), 57 * c.scale, 1.0);
            EXPECT_TRUE(panel.contains(b->geometry())) << b->objectName().toStdString();
        }
        EXPECT_GE(frame.iconButton(0)->iconSize().height(), int(35 * c.scale));
        EXPECT_NEAR(frame.iconButton(0)->font().pointSizeF(), captionAt1024 * c.scale, 0.01);
        EXPECT_NEAR(frame.Image1->width(), 234 * c.scale, 1.0);
        EXPECT_NEAR(frame.Image1->height(), 289 * c.scale, 1.0);
        EXPECT_NEAR(frame.Label1->font().pointSizeF(), 12 * c.scale, 0.01);
        // The song title stays under the picture, the stop button on its lower right corner.
        EXPECT_GT(frame.Label1->y(), frame.Image1->geometry().bottom());
        EXPECT_TRUE(frame.Image1->geometry().contains(frame.kill_sound_but->geometry().topLeft()));
    }
}

TEST_F(StartedFrame, EndsCleanlyWithAChildWindowStillOpen) {
    auto* frame = new MDIForm1;
    frame->endProgram = [this] { ended = true; };
    frame->show();
    registerCommands(*frame);
    ASSERT_TRUE(frame->runCommand(QStringLiteral("mnuRHSightRead")));
    ASSERT_NE(frame->activeChild(), nullptr);
    delete frame; // takes the open drill with it
    EXPECT_EQ(shell(), nullptr);
}

namespace {

TEST_F(StartedFrame, PianoPictureSwitchedOffAndOnComesBackWithTheStopButtonLower) {
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    struct Restore {
        ~Restore() { paths::setDataDir(QString()); }
    } restore;
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    ASSERT_FALSE(frame.Image1->pixmap().isNull());
    const QPoint pictureAt = frame.Image1->pos();
    const int stopAtStart = frame.kill_sound_but->y();

    frame.setPianoPictureShown(false);
    EXPECT_TRUE(frame.Image1->pixmap().isNull());
    frame.setPianoPictureShown(true);
    EXPECT_FALSE(frame.Image1->pixmap().isNull());
    EXPECT_EQ(frame.Image1->pos(), pictureAt);
    // 0.3 of the button's height lower than at start-up.
    EXPECT_NEAR(frame.kill_sound_but->y() - stopAtStart, frame.kill_sound_but->height() * 0.3, 1.0);
}

} // namespace

// A shutdown's SIGTERM, through the program's own notifier, ends the session as Exit does but
// without asking: the changed settings and the session's record are on disk.
TEST_F(StartedFrame, ATerminationSignalSavesTheSessionWithoutAsking) {
    startWith(false, false);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    frame.settings_keeper.stop(); // only the signal may write
    appState().hall_piano[0] = {QStringLiteral("SIG"), 42};
    appState().treble_answers = 5;
    appState().treble_correct = 4;
    const std::size_t asked = dialogs.messages().size();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    for (int i = 0; i < 500 && !ended; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(ended);
    EXPECT_EQ(dialogs.messages().size(), asked);
    AppState onDisk;
    IntervalChoices choices;
    ASSERT_EQ(SettingsFile().load(onDisk, choices).status, SettingsLoadResult::Loaded);
    EXPECT_EQ(onDisk.hall_piano[0], (HallEntry{QStringLiteral("SIG"), 42}));
    const std::vector<LogRecord> log = readUserLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].fields[LogRecord::Correct], u"4   T,0   B");
    EXPECT_EQ(log[0].fields[LogRecord::StartTime], u"10:05");
}

// The session's record reaches the disk while the session runs, so a crash keeps it.
TEST_F(StartedFrame, TheRunningSessionIsInTheLogBeforeItEnds) {
    startWith(false, false);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    appState().bass_answers = 3;
    appState().bass_correct = 1;
    frame.keepChangedSettings();
    const std::vector<LogRecord> log = readUserLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].fields[LogRecord::Incorrect], u"0   T,2   B");
    EXPECT_FALSE(ended);
}

// A disk that fills up during the session: the files on disk stay as they were and the user is
// told once, not on every tick; once there is room again the changes are saved.
TEST_F(StartedFrame, AFailingSaveIsSaidOnceAndKeepsTheOldFile) {
    startWith(false, false);
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.form_load();
    frame.keepChangedSettings();
    const QByteArray before = [] {
        QFile f(QStringLiteral("qorvi.set"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    const std::size_t shown = dialogs.messages().size();
    setFileFaultHook([](FileStep step) { return step == FileStep::Write ? ENOSPC : 0; });
    appState().hall_piano[0] = {QStringLiteral("FULL"), 5};
    for (int tick = 0; tick < 3; ++tick)
        frame.keepChangedSettings();
    setFileFaultHook(nullptr);
    ASSERT_EQ(dialogs.messages().size(), shown + 1);
    EXPECT_TRUE(dialogs.messages().back().text.contains(QStringLiteral("could not save")));
    {
        QFile f(QStringLiteral("qorvi.set"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    }
    frame.keepChangedSettings();
    AppState onDisk;
    IntervalChoices choices;
    SettingsFile().load(onDisk, choices);
    EXPECT_EQ(onDisk.hall_piano[0], (HallEntry{QStringLiteral("FULL"), 5}));
    EXPECT_EQ(dialogs.messages().size(), shown + 1);
}

// With no usable user folder the program neither reads nor writes anything in the folder it was
// started from (where a planted settings file waits), and says that nothing will be kept.
TEST_F(StartedFrame, WithoutAUserFolderNothingInTheStartingFolderIsReadOrWritten) {
    AppState planted;
    planted.user_level = 3;
    planted.hall_piano[0] = {QStringLiteral("PLANTED"), 1};
    ASSERT_TRUE(SettingsFile().save(planted, intervalChoices()));
    QFile(QStringLiteral("blocker")).open(QIODevice::WriteOnly);
    const QStringList before = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QString start = QDir::currentPath();
    paths::setUserDir(start + QStringLiteral("/blocker/tonmarra"));
    EXPECT_FALSE(paths::enterUserDir());
    {
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.form_load();
        EXPECT_EQ(appState().user_level, AppState{}.user_level);
        EXPECT_NE(appState().hall_piano[0].name, u"PLANTED");
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_TRUE(dialogs.messages().front().text.contains(QStringLiteral("will not be kept")));
        appState().hall_piano[0] = {QStringLiteral("NEW"), 9};
        frame.keepChangedSettings();
        frame.exit_session(nullptr, false);
        EXPECT_TRUE(ended);
    }
    QDir::setCurrent(start);
    EXPECT_EQ(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    AppState onDisk;
    IntervalChoices choices;
    SettingsFile().load(onDisk, choices);
    EXPECT_EQ(onDisk.hall_piano[0].name, u"PLANTED");
    paths::setUserDir(QString());
    paths::setUserDirUsable(true);
}

// What keeps the program from sounding or finding its own files is said at start, with how to
// mend it.
TEST_F(StartedFrame, MissingSoundAndDataAreSaidAtStart) {
    startWith(false, false);
    QTemporaryDir emptyData;
    paths::setDataDir(emptyData.path());
    noteSoundFaults(true, true);
    {
        MDIForm1 frame;
        frame.endProgram = [this] { ended = true; };
        frame.form_load();
    }
    noteSoundFaults(false, false);
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    QStringList texts;
    for (const RecordedMessage& m : dialogs.messages())
        texts << m.text;
    const QString all = texts.join(u'\n');
    EXPECT_TRUE(all.contains(QStringLiteral("fluid-soundfont-gm"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("no sound device"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("reinstall Tonmarra"))) << all.toStdString();
    EXPECT_EQ(texts.size(), 3);
}

namespace {

// Child windows of the frame that are still open.
int openChildren(MDIForm1& frame) {
    int open = 0;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->isVisible()) ++open;
    return open;
}

// A frame with three drills open and none of them active.
struct ThreeChildren : StartedFrame {
    MDIForm1 frame;
    void open() {
        frame.endProgram = [this] { ended = true; };
        frame.show();
        registerCommands(frame);
        for (const char* command : {"mnuRHSightRead", "mnu_tech_interval", "mnu_tech_rhythm"})
            ASSERT_TRUE(frame.runCommand(QString::fromLatin1(command))) << command;
        ASSERT_EQ(openChildren(frame), 3);
        frame.hide_icon_panel();
        // No child is active, as while a message box or a drill of its own has the focus.
        frame.mdiArea()->setActiveSubWindow(nullptr);
        ASSERT_EQ(frame.mdiArea()->activeSubWindow(), nullptr);
    }
};

} // namespace

TEST_F(ThreeChildren, CloseAllClosesEveryChildAndThenThePanelReturns) {
    open();
    EXPECT_TRUE(frame.close_all_windows());
    EXPECT_EQ(openChildren(frame), 0);
    frame.child_window_closed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.Picture1->isVisible(); }, 5000));
}

TEST_F(ThreeChildren, ThePanelStaysAwayWhileAChildIsLeft) {
    open();
    appState().closing_all = true; // closed as Close All closes it, without the drill's question
    ASSERT_NE(frame.activeChild(), nullptr);
    ASSERT_TRUE(frame.activeChild()->unloadForm());
    appState().closing_all = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(openChildren(frame), 2);
    frame.child_window_closed();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.Timer1.isActive(); }, 5000));
    EXPECT_FALSE(frame.Picture1->isVisible());
}

// The entry screen is on the screen during its pause, not only drawn into a window nobody sees:
// the screen shows its red MUSIC letters while the program waits.
TEST_F(StartedFrame, EntryScreenIsOnTheScreenDuringItsPause) {
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    QImage seen;
    clock.onSleep = [&] {
        if (seen.isNull() && frame.isVisible() && frame.mdiArea()->subWindowList().size() == 1)
            seen = frame.screen()->grabWindow(frame.winId()).toImage();
    };
    frame.form_load();
    clock.onSleep = nullptr;
    ASSERT_FALSE(seen.isNull());
    int red = 0;
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x) {
            const QColor c = seen.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 60 && c.blue() < 60) ++red;
        }
    EXPECT_GT(red, 2000);
}

// Resizing the frame keeps the stop button and the song title where start-up put them, on a
// 640 wide screen (the title in the picture) and after the piano picture came back (the stop
// button lower).
TEST_F(StartedFrame, ResizingKeepsTheStopButtonAndTheSongTitle) {
    for (const bool pictureSwitched : {false, true}) {
        for (const int width : {640, 1024}) {
            SCOPED_TRACE(width);
            resetAppState();
            MDIForm1 frame;
            frame.endProgram = [this] { ended = true; };
            frame.show();
            frame.resize(width, width * 3 / 4);
            frame.first_activate();
            if (pictureSwitched) {
                frame.setPianoPictureShown(false);
                frame.setPianoPictureShown(true);
            }
            const QPoint stop = frame.kill_sound_but->pos(), title = frame.Label1->pos();
            frame.resize(width + 200, width * 3 / 4 + 150);
            frame.resize(width, width * 3 / 4);
            EXPECT_EQ(frame.kill_sound_but->pos(), stop);
            EXPECT_EQ(frame.Label1->pos(), title);
        }
    }
}

// In a drill inside the frame, Alt with a note's letter answers it, though the menu bar has
// "&Bass", "&Ear Training" and "&Games"; a letter the drill has not still opens its menu.
TEST_F(StartedFrame, AltLettersInADrillGoToTheDrillFirst) {
    installKeyRouter();
    MDIForm1 frame;
    frame.endProgram = [this] { ended = true; };
    frame.show();
    registerCommands(frame);
    ASSERT_TRUE(frame.runCommand(QStringLiteral("mnuRHSightRead")));
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    Form* drill = frame.activeChild();
    ASSERT_NE(drill, nullptr);
    auto buttonOf = [drill](const char* caption) {
        for (QPushButton* b : drill->findChildren<QPushButton*>())
            if (b->text() == QString::fromLatin1(caption)) return b;
        return static_cast<QPushButton*>(nullptr);
    };
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
    };
    for (auto [caption, key] : {std::pair{"&B", Qt::Key_B}, {"&E", Qt::Key_E}, {"&G", Qt::Key_G}}) {
        QPushButton* button = buttonOf(caption);
        ASSERT_NE(button, nullptr) << caption;
        QSignalSpy clicked(button, &QPushButton::clicked);
        press(key, Qt::AltModifier);
        EXPECT_EQ(clicked.count(), 1) << caption;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << caption;
    }
    press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), frame.menu(QStringLiteral("mnuop")));
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}
