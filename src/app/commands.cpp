#include "app/commands.h"

#include "app/command_map.h"
#include "app/help_about.h"
#include "app/help_viewer.h"
#include "app/mdi_form1.h"
#include "app/web_site.h"
#include "app/window_tiling.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/classics.h"
#include "sound/sound_player.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>

namespace tonmarra {

namespace {

void openHelp(MDIForm1& frame, HelpKind kind) {
    show_busy_pointer();
    frame.Timer2.start();
    openHelpViewer(kind);
}

} // namespace

void registerCommands(MDIForm1& frame) {
    MDIForm1* f = &frame;
    frame.registerCommand(QStringLiteral("mnuExit"), [f] { f->exit_session(nullptr, false); });

    // Window menu
    frame.registerCommand(QStringLiteral("mnuWindow_arrange(0)"), [f] { f->mdiArea()->cascadeSubWindows(); });
    frame.registerCommand(QStringLiteral("mnuWindow_arrange(1)"), [f] { tileKeepingProportions(*f->mdiArea()); });
    frame.registerCommand(QStringLiteral("mnuWindow_close"), [f] { f->close_all_windows(); });

    // Sound and the classics on the main window
    frame.registerCommand(QString::fromLatin1(kPlayRandomCommand), [] { play_random_piece(); });
    frame.registerCommand(QString::fromLatin1(kStopSoundCommand), [] { stopSound(); });
    frame.registerCommand(QStringLiteral("mnuOPsound"), [] { toggleSound(); });
    setClassicsControls({frame.Combo1, frame.Label1, &frame.song_title});
    QAction* soundItem = frame.menuAction(QStringLiteral("mnuOPsound"));
    setSoundPlayerHooks({[soundItem] { return soundItem->text(); },
                         [soundItem](const QString& caption) { soundItem->setText(caption); },
                         [f] { f->Label1->hide(); },
                         {}});
    QObject::connect(frame.Combo1, qOverload<int>(&QComboBox::activated), f, [](int p) { onPieceListSelected(p); });
    QObject::disconnect(&frame.song_title, nullptr, nullptr, nullptr);
    QObject::connect(&frame.song_title, &QTimer::timeout, f, [] { onSongTitleTimer(); });
    registerClassicsCommands(frame);

    // Help
    frame.registerCommand(QStringLiteral("mnuHelp_doc"), [f] { openHelp(*f, HelpKind::Program); });
    frame.registerCommand(QStringLiteral("mnuHelp_terms"), [f] { openHelp(*f, HelpKind::Terms); });
    registerHelpCommands(frame);
    registerDrillCommands(frame);
    registerKeySigCommands(frame);
    registerScaleCommands(frame);
    registerChordCommands(frame);
    registerSettingsCommands(frame);
    registerHallCommands(frame);
    registerGameCommands(frame);
    registerPrintCommands(frame);
    frame.registerCommand(QStringLiteral("mnuHelpAbout"), [] { helpAbout::instance()->showModal(); });
    frame.registerCommand(QStringLiteral("mnuHelpWeb"), [] { visitWebSite(); });
}

} // namespace tonmarra
