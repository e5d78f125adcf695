// Time from the right answer in the sight-reading drill, given by a click and by its letter key,
// to the next note on screen. Pauses cost nothing (an instant clock), the media device is silent
// and the sound switch is off, so what is measured is the program's own work: routing the key,
// judging, printing the name, the progress picture (and on every eighth answer the row flight and
// blinks), drawing the next note, and painting the window.
#include "bench_support.h"
#include "drills/sr_treble.h"
#include "platform/clock.h"
#include "platform/input_guard.h"
#include "platform/key_router.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
    InstantClock clock;
    setClock(&clock);
    BenchShell shell;
    setShell(&shell);
    AppState& state = appState();
    state.sound_on = false;
    state.screen_width_px = 1024;
    state.closing_all = true; // the bench closes its windows without the quit question
    tonmarra::random().seed(1);

    // As the program runs: the guard sees input first, then the access keys.
    installKeyRouter();
    installInputGuard();

    constexpr int kSessions = 20;
    std::vector<double> clicks, clickRowEnds, keys, keyRowEnds;
    int keysNotTaken = 0;
    for (int session = 0; session < kSessions; ++session) {
        const bool byKey = session % 4 >= 2;
        auto* w = new SRTreble();
        w->tag = session % 2 == 0 ? kTrebleTag : kBassTag;
        w->resize(1024, 700);
        w->showForm();
        w->activateWindow();
        QApplication::processEvents();
        for (int answer = 0; answer < 64; ++answer) {
            const QChar letter = w->session.name.front();
            const int before = answersGiven();
            const auto t0 = std::chrono::steady_clock::now();
            if (byKey)
                pressLetter(w, letter);
            else
                w->but[std::size_t(letterIndexOf(letter))]->click();
            QApplication::processEvents(); // the next note is painted
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (byKey && answersGiven() == before) ++keysNotTaken;
            (byKey ? keys : clicks).push_back(ms);
            if (answer % 8 == 7) (byKey ? keyRowEnds : clickRowEnds).push_back(ms);
        }
        w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::printf("sight-reading answers: %zu by click, %zu by key (window 1024x700, %s, sound off)\n",
                clicks.size(), keys.size(), qPrintable(QGuiApplication::platformName()));
    report("click", clicks, clickRowEnds);
    report("letter key", keys, keyRowEnds);
    // A key the drill did not take would make its figure meaningless.
    if (keysNotTaken > 0) std::printf("letter keys not taken as answers: %d\n", keysNotTaken);
    setShell(nullptr);
    setClock(nullptr);
    return 0;
}
