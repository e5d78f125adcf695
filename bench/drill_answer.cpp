// Time from the right answer in the sight-reading drill, given by a click and by its letter key,
// to the next note on screen. Pauses cost nothing (an instant clock), the media device is silent
// and the sound switch is off, so what is measured is the program's own work: routing the key,
// judging, printing the name, the progress picture (and on every eighth answer the row flight and
// blinks), drawing the next note, and painting the window.
//
// With --sound the sound switch is on, the pauses are real and the synthesizer plays on SDL's dummy
// driver: one session by letter keys, where "to next note" includes the motif played to its end,
// and each answer also gives the time from the key to the first audible sample of the
// note's motif (an upper bound: the key's handler returning, plus the engine's own figure from
// the play to that sample).
#include "bench_support.h"
#include "drills/sr_treble.h"
#include "platform/clock.h"
#include "platform/input_guard.h"
#include "platform/key_router.h"
#include "platform/media_engine.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace tonmarra;
using namespace tonmarra::bench;

int answersGiven() { return appState().treble_answers + appState().bass_answers; }

// The letter key, as the window system gives it: to the focused control, or to the window.
void pressLetter(QWidget* window, QChar letter) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const auto key = Qt::Key(Qt::Key_A + (letter.toUpper().unicode() - u'A'));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(letter.toLower()));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(letter.toLower()));
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

void report(const char* what, const std::vector<double>& all, const std::vector<double>& rowEnds) {
    std::printf("%s to next note, all answers: median %.3f ms, p90 %.3f ms, max %.3f ms\n", what,
                percentile(all, 0.5), percentile(all, 0.9), percentile(all, 1.0));
    std::printf("%s, answers that complete a row (flight and blinks): median %.3f ms, max %.3f ms\n", what,
                percentile(rowEnds, 0.5), percentile(rowEnds, 1.0));
}

// The engine, with the moment of the first "play" since `played` was cleared noted: the motif starts that long after the key
// plus the engine's own figure from the play to the first audible sample.
class TimedEngine final : public MediaDevice {
public:
    explicit TimedEngine(MediaEngine& engine) : engine_(engine) {}
    void setFileName(MediaKind device, const QString& fileName) override { engine_.setFileName(device, fileName); }
    void setWait(MediaKind device, bool wait) override { engine_.setWait(device, wait); }
    bool command(MediaKind device, const QString& command) override {
        if (played == std::chrono::steady_clock::time_point{} &&
            command.compare(QStringLiteral("play"), Qt::CaseInsensitive) == 0)
            played = std::chrono::steady_clock::now();
        return engine_.command(device, command);
    }
    void liveNote(int key, int velocity, bool on) override { engine_.liveNote(key, velocity, on); }
    void prepare() override { engine_.prepare(); }

    std::chrono::steady_clock::time_point played;

private:
    MediaEngine& engine_;
};

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool withSound = argc > 1 && QByteArray(argv[1]) == "--sound";
    if (withSound && !qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
    // With sound the pauses are real: the motif is played to its end before the next note, and an
    // instant pause would cut it off before it is heard.
    InstantClock clock;
    if (!withSound) setClock(&clock);
    BenchShell shell;
    setShell(&shell);
    // The motifs are written as small MIDI files into the user folder, a scratch one here.
    QTemporaryDir userFolder;
    paths::setUserDir(userFolder.path());
    paths::enterUserDir();
    QDir().mkdir(QLatin1String(kMidiFolder));
    writeStartupTemplates();
    std::unique_ptr<MediaEngine> engine;
    std::unique_ptr<TimedEngine> timed;
    if (withSound) {
        engine = std::make_unique<MediaEngine>();
        engine->waitUntilLoaded();
        timed = std::make_unique<TimedEngine>(*engine);
        setMediaDevice(timed.get());
    }
    AppState& state = appState();
    state.sound_on = withSound;
    state.screen_width_px = 1024;
    state.closing_all = true; // the bench closes its windows without the quit question
    tonmarra::random().seed(1);

    // As the program runs: the guard sees input first, then the access keys.
    installKeyRouter();
    installInputGuard();

    const int kSessions = withSound ? 1 : 20;
    std::vector<double> clicks, clickRowEnds, keys, keyRowEnds, motifs;
    int keysNotTaken = 0;
    for (int session = 0; session < kSessions; ++session) {
        const bool byKey = withSound || session % 4 >= 2;
        auto* w = new SRTreble();
        w->tag = session % 2 == 0 ? kTrebleTag : kBassTag;
        w->resize(1024, 700);
        w->showForm();
        w->activateWindow();
        QApplication::processEvents();
        for (int answer = 0; answer < 64; ++answer) {
            const QChar letter = w->session.name.front();
            const int before = answersGiven();
            const double latencyBefore = engine ? engine->lastStartLatency() : 0;
            const auto t0 = std::chrono::steady_clock::now();
            if (timed) timed->played = {};
            if (byKey)
                pressLetter(w, letter);
            else
                w->but[std::size_t(letterIndexOf(letter))]->click();
            QApplication::processEvents(); // the next note is painted
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (engine) {
                const auto waitFrom = std::chrono::steady_clock::now();
                // Negative until the motif just asked for has been heard.
                while ((engine->lastStartLatency() < 0 || engine->lastStartLatency() == latencyBefore) &&
                       std::chrono::steady_clock::now() - waitFrom < std::chrono::milliseconds(300))
                    QThread::msleep(1);
                if (timed->played > t0 && engine->lastStartLatency() >= 0 &&
                    engine->lastStartLatency() != latencyBefore)
                    motifs.push_back(std::chrono::duration<double, std::milli>(timed->played - t0).count() +
                                     1000 * engine->lastStartLatency());
            }
            if (byKey && answersGiven() == before) ++keysNotTaken;
            (byKey ? keys : clicks).push_back(ms);
            if (answer % 8 == 7) (byKey ? keyRowEnds : clickRowEnds).push_back(ms);
        }
        w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::printf("sight-reading answers: %zu by click, %zu by key (window 1024x700, %s, sound %s)\n",
                clicks.size(), keys.size(), qPrintable(QGuiApplication::platformName()), withSound ? "on" : "off");
    if (!clicks.empty()) report("click", clicks, clickRowEnds);
    report("letter key", keys, keyRowEnds);
    if (engine)
        std::printf("letter key to the motif's first sample (%zu of %zu heard): median %.3f ms, p90 %.3f ms, "
                    "max %.3f ms\n",
                    motifs.size(), keys.size(), percentile(motifs, 0.5), percentile(motifs, 0.9),
                    percentile(motifs, 1.0));
    // A key the drill did not take would make its figure meaningless.
    if (keysNotTaken > 0) std::printf("letter keys not taken as answers: %d\n", keysNotTaken);
    setShell(nullptr);
    setClock(nullptr);
    setMediaDevice(nullptr);
    return 0;
}
