// Start-up, the first activation and the end of a session of the frame window.
#include "app/startup.h"
#include "app/mdi_form1.h"

#include "app/fault_notices.h"
#include "app/help_viewer.h"
#include "app/new_title.h"
#include "app/panel_widgets.h"
#include "games/hall_of_fame.h"
#include "notation/pitch.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/form.h"
#include "platform/media_device.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/safe_file.h"
#include "platform/termination_signals.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/progress_recorder.h"
#include "settings/settings_file.h"
#include "settings/user_log.h"
#include "sound/classics.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <functional>
#include <utility>

namespace tonmarra {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("Tonmarra ");

// The one settings file of the session: a damaged file found at start-up is remembered here,
// so the save at the end never replaces it.
SettingsFile& settingsFile() {
    static SettingsFile file;
    return file;
}

ExtraSettingsFile& extraSettingsFile() {
    static ExtraSettingsFile file;
    return file;
}

// A file that could not be read in full is kept aside; the user is told what was kept.
void reportSettingsLoad(const SettingsLoadResult& r) {
    QString text;
    switch (r.status) {
    case SettingsLoadResult::Damaged:
        text = QStringLiteral("The settings file \"qorvi.set\" could not be read, so Tonmarra starts with its "
                              "default settings.");
        break;
    case SettingsLoadResult::FromBackup:
        text = QStringLiteral("The settings file \"qorvi.set\" could not be read, so Tonmarra uses the copy it "
                              "kept of it, \"qorvi.set.bak\". The latest changes may be missing.");
        break;
    case SettingsLoadResult::Recovered:
        text = QStringLiteral("Part of the settings file \"qorvi.set\" could not be read. The settings and "
                              "scores that could be read are kept; the rest start from their defaults.");
        break;
    default:
        return;
    }
    if (!r.keptAs.isEmpty())
        text +=
            kCrLf + kCrLf + QStringLiteral("The old file was kept as \"") + r.keptAs + QStringLiteral("\".");
    dialogs().message(text, MsgButtons::Ok, MsgIcon::Exclamation);
}

void loadSettings() {
    // Without a user folder nothing is read: whatever lies in the current folder is not ours.
    if (!paths::userDirUsable()) return;
    // What a save killed half-way left behind is of no use to anyone.
    removePartialFiles(QDir::currentPath());
    removePartialFiles(QDir::currentPath() + QLatin1Char('/') + QLatin1String(kMidiFolder));
    extraSettingsFile().load(extraSettings());
    reportSettingsLoad(settingsFile().load());
    const SessionLog::Opened log = sessionLog().open();
    if (log.damaged && !log.keptAs.isEmpty())
        dialogs().message(QStringLiteral("The session log \"qorvi.ss\" could not be read in full. The sessions "
                                         "that could be read are kept in a new log.") +
                              kCrLf + kCrLf + QStringLiteral("The old file was kept as \"") + log.keptAs +
                              QStringLiteral("\"."),
                          MsgButtons::Ok, MsgIcon::Exclamation);
}

// Saves what changed (everything when `all`); a failure is said once in the session.
bool saveChangedFiles(QByteArray& keptSettings, ExtraSettings& keptExtra, bool all = false) {
    if (!paths::userDirUsable()) return false;
    bool ok = true;
    QString error;
    const QByteArray now = SettingsFile::format(appState(), intervalChoices());
    if (all || now != keptSettings) {
        if (settingsFile().save(appState(), intervalChoices(), &error)) {
            keptSettings = now;
        } else {
            reportSaveFailure(QDir::currentPath() + QStringLiteral("/qorvi.set"), error);
            ok = false;
        }
    }
    if (all || extraSettings() != keptExtra) {
        if (extraSettingsFile().save(extraSettings(), &error)) {
            keptExtra = extraSettings();
        } else {
            reportSaveFailure(QDir::currentPath() + QLatin1Char('/') + ExtraSettingsFile::kFileName, error);
            ok = false;
        }
    }
    if (sessionLog().isOpen() && !sessionLog().write(appState(), &error)) {
        reportSaveFailure(QDir::currentPath() + QLatin1Char('/') + kUserLogFileName, error);
        ok = false;
    }
    return ok;
}

bool make_temp_folder() {
    QDir().mkdir(QLatin1String(kMidiFolder));
    return QFileInfo(QLatin1String(kMidiFolder)).isDir();
}

void init_session() {
    AppState& s = appState();
    double now = std::floor(clock().secondsSinceMidnight());
    now -= std::fmod(now, 60.0);
    s.session_start_seconds = static_cast<float>(now);
    s.session_start_clock = clock().timeText().left(5);
    s.program_folder = QDir::currentPath() + QLatin1Char('/');
    s.active_colour = 15;
    s.screen_width_px = static_cast<std::int16_t>(screenWidthPx());
    s.screen_height_px = static_cast<std::int16_t>(screenHeightPx());
    applyNoteLanguage();
}

// Nothing handles events during the entry screen's pause, so it is shown and painted first: the
// frame must be on the screen (exposed, which a window manager may take a while to do) and the
// widget painted there. Neither input nor timers run meanwhile, as before.
void showPaintedNow(QWidget* widget) {
    struct PaintSeen : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    } seen;
    widget->installEventFilter(&seen);
    widget->update();
    const auto flags = QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers;
    QElapsedTimer waited;
    waited.start();
    QWindow* window = widget->window()->windowHandle();
    while (!(seen.painted && window && window->isExposed()) && waited.elapsed() < 3000)
        QCoreApplication::processEvents(flags, 20);
    widget->removeEventFilter(&seen);
    // What was painted reaches the display.
    QCoreApplication::processEvents(flags);
}

// Runs `work` once `window` has been exposed and painted for the first time, or after `latest`
// milliseconds should that not happen (a window that is never exposed).
void afterFirstPaint(QWidget* window, int latest, std::function<void()> work) {
    struct Watcher : QObject {
        std::function<void()> work;
        void run() {
            if (!work) return;
            // Posted: an exposed window paints before the event loop goes on.
            QTimer::singleShot(0, parent(), std::exchange(work, {}));
            deleteLater();
        }
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed()) run();
            return false;
        }
    };
    auto* watcher = new Watcher;
    watcher->setParent(window);
    watcher->work = std::move(work);
    if (QWindow* handle = window->windowHandle()) handle->installEventFilter(watcher);
    QTimer::singleShot(latest, watcher, [watcher] { watcher->run(); });
}

void build_midi_templates() {
    writeNoteMotifFiles();
    writeSingleNoteFiles();
    writeChordTemplate();
}

} // namespace

QString videoResolutionWarning(int width, int height) {
    // Every window scales to the screen; only a screen below the smallest layout truly cuts windows off.
    if (width >= 640 && height >= 480) return {};
    return QStringLiteral("Current Screen Size = ") + QString::number(width) + QStringLiteral(" x ") +
           QString::number(height) + kCrLf + kCrLf + QStringLiteral("Parts of some windows may not fit, since A ") +
           kProduct + QStringLiteral("needs a screen of at least 640 x 480.") + kCrLf + kCrLf +
           QStringLiteral("Choose a higher screen resolution or a smaller scale in your desktop's display "
                          "settings if parts of a window are cut off.");
}

void setProgramIcon() { QApplication::setWindowIcon(QIcon(paths::findData(QStringLiteral("tonmarra.png")))); }

void MDIForm1::form_load() {
    show_busy_pointer();
    resetFaultNotices();
    loadSettings();
    // Only now that the file has been read may a change be written to it.
    keptSettings_ = SettingsFile::format(appState(), intervalChoices());
    keptExtraSettings_ = extraSettings();
    setRecordKeeper([this] { keepChangedSettings(); });
    const bool midiFolderMade = make_temp_folder();
    init_session();
    settings_keeper.start();
    // A shutdown or a logout ends the session as Exit does, without asking.
    termination_ = std::make_unique<TerminationSignals>();
    connect(termination_.get(), &TerminationSignals::terminationRequested, this, [this] { end_session_now(); });
    const QString warning = videoResolutionWarning(screenWidthPx(), screenHeightPx());
    if (!warning.isEmpty()) dialogs().message(warning, MsgButtons::Ok, MsgIcon::None, kAppTitle);
    show_busy_pointer();
    setWindowTitle(QStringLiteral("A ") + kProduct);
    updateSoundMenuCaption();
    random().seed(static_cast<std::uint64_t>(clock().secondsSinceMidnight() * 1000));
    // What the main window's first paint does not need (the window icon, the SoundFont, the
    // practice records with their disk syncs, the start-up piece) waits for that paint, unless the
    // entry screen is shown first: the piece then plays while it stands.
    const auto startSession = [this] {
        setProgramIcon();
        if (paths::userDirUsable()) openProgressRecords();
        if (appState().sound_on) mediaDevice().prepare();
        load_play_form();
        if (appState().sound_on) {
            const bool starting = !firstActivationDone_;
            play_random_piece();
            if (starting) show_busy_pointer();
        }
    };
    if (appState().show_entry_screen) startSession();

    if (appState().show_entry_screen) {
        showFrame();
        auto* title = new new_title();
        title->showForm();
        title->draw_entry_screen();
        showPaintedNow(title);
        const double t0 = clock().secondsSinceMidnight();
        build_midi_templates();
        while (std::fabs(clock().secondsSinceMidnight() - t0) < 0.7)
            clock().sleepFor(0.01);
        title->unloadForm();
    } else {
        build_midi_templates();
    }

    placeMainControls();
    sort_catalogue();
    fill_piece_list();
    if (!isVisible()) showFrame();
    activateWindow();
    for (const QString& fault :
         startFaultMessages(checkStartFaults(midiFolderMade), paths::userDir(), paths::dataDir()))
        if (!ending_) dialogs().message(fault, MsgButtons::Ok, MsgIcon::Exclamation);
    if (!appState().show_entry_screen) afterFirstPaint(this, 500, startSession);
    // Some desktops (or none at all) never report the frame as active; set it up anyway.
    QTimer::singleShot(500, this, [this] {
        if (!firstActivationDone_ && isVisible()) first_activate();
    });
}

void MDIForm1::showFrame() {
    fillScreen(this);
    showMaximized();
}

void MDIForm1::setPianoPictureShown(bool shown) {
    if (!shown) {
        Image1->clear();
        return;
    }
    loadPianoPicture();
    // Placed again as at start-up, the stop button sitting a little lower from now on.
    stopButtonRise_ = 1.5;
    placeMainControls();
}

void MDIForm1::placeMainControls() {
    // Placement in twips against the frame's size (the screen, as the frame is maximised).
    const double W = frameGeometry().width() * 15.0, H = frameGeometry().height() * 15.0;
    const double iw = Image1->width() * 15.0, ih = Image1->height() * 15.0;
    const auto px = [](double twips) { return static_cast<int>(std::lround(twips / 15.0)); };
    Image1->move(px((W - iw) / 2), px((H - ih) / 2.2));
    Label2->move(Image1->pos());
    const double bw = kill_sound_but->width() * 15.0, bh = kill_sound_but->height() * 15.0;
    kill_sound_but->move(px(Image1->x() * 15.0 + iw - bw / 2),
                         px(Image1->y() * 15.0 + ih - bh * stopButtonRise_));
    const double cw = Combo1->width() * 15.0, ch = Combo1->height() * 15.0;
    Combo1->move(px((W - cw - W * 0.03) / 2), px((H - ch) / 2));
    Label1->adjustSize();
    // On a 640 wide screen (648 pixels of outer width) the song title sits in the picture's lower part.
    const double titleTop = firstActivationDone_ && outerWidthTwips() == 9720
                                ? Image1->y() * 15.0 + ih * 0.9
                                : Image1->y() * 15.0 + ih + 250 * panelScale_;
    Label1->move(px((W - Label1->width() * 15.0) / 2), px(titleTop));
}

void MDIForm1::first_activate() {
    if (firstActivationDone_) return;
    firstActivationDone_ = true;
    loadPanelPictures();
    lay_out_icon_panel();
    placeMainControls();
    const int outer = outerWidthTwips();
    AppState& s = appState();
    s.large_fonts = outer == 9696 || outer == 12384;
    s.wide_window = outer == 12120 || outer == 15480 || outer == 12384;
    menu_bar->show();
    show_normal_pointer();
}

bool MDIForm1::close_all_windows() {
    const MsgResult answer = dialogs().message(QStringLiteral("This will Close All Active Windows "),
                                               MsgButtons::OkCancel, MsgIcon::Information, kProduct);
    if (answer != MsgResult::Ok) return false;
    show_busy_pointer();
    appState().closing_all = true;
    // Unload the children one by one until none is left (or one refuses), whichever top-level
    // window has the focus meanwhile.
    for (int guard = 0; guard < 1000; ++guard) {
        Form* child = anyOpenChild();
        if (!child) break;
        if (!child->unloadForm()) break;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    appState().closing_all = false;
    show_normal_pointer();
    return true;
}

void MDIForm1::keepChangedSettings() {
    if (keptSettings_.isEmpty() || ending_) return;
    saveChangedFiles(keptSettings_, keptExtraSettings_);
}

bool MDIForm1::confirm_exit() {
    return dialogs().message(QStringLiteral("This will end your ") + kProduct + QStringLiteral(" session."),
                             MsgButtons::OkCancel, MsgIcon::Information,
                             QStringLiteral("Exit ") + kProduct) == MsgResult::Ok;
}

void MDIForm1::exit_session(bool* cancel, bool fromCloseRequest) {
    if (!confirm_exit()) {
        if (fromCloseRequest && cancel) *cancel = true;
        return;
    }
    end_session_now();
}

void MDIForm1::end_session_now() {
    if (ending_) return;
    show_busy_pointer();
    saveAtEnd();
    show_normal_pointer();
    // close_help_viewers_and_end
    closeHelpViewers();
    ending_ = true;
    stopSound();
    endProgram();
}

void MDIForm1::saveAtEnd() {
    // The answers of the last second are committed before the program ends.
    progressStore().close();
    if (!paths::userDirUsable()) return;
    if (keptSettings_.isEmpty()) {
        // The session never read its files (tests that skip start-up): write them as they stand.
        SettingsFile().save();
        append_session_to_log();
        return;
    }
    saveChangedFiles(keptSettings_, keptExtraSettings_, true);
    if (!sessionLog().isOpen()) append_session_to_log();
}

void MDIForm1::unload_path() {
    show_busy_pointer();
    stopMidi();
    saveAtEnd();
    show_normal_pointer();
}

} // namespace tonmarra
