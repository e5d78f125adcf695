// The end-of-session celebration as a child who leaves it running sees it: a sight-reading session
// is answered to its end (pauses cost nothing), then the real celebration runs in real time, and
// every interval the bench samples the frames painted per second, the CPU the process used and its
// RSS.
// With --idle-drill SECONDS it instead leaves the drill open, unanswered, and reports the CPU it
// takes over that many seconds once its first 15 s are over.
// Run under an X server:  Xvfb :20 -screen 0 1920x1080x24 &
//   DISPLAY=:20 QT_QPA_PLATFORM=xcb build/bench/bench_fireworks [--minutes 10] [--every 10]
//   DISPLAY=:20 QT_QPA_PLATFORM=xcb build/bench/bench_fireworks --idle-drill 20
#include "bench_support.h"
#include "drills/sr_treble.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace tonmarra;
using namespace tonmarra::bench;

// Counts the paints the window receives: the frames the user sees.
class PaintCounter final : public QObject {
public:
    long paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    double minutes = 10, every = 10, idleSeconds = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--minutes") minutes = std::atof(argv[i + 1]);
        if (std::string(argv[i]) == "--every") every = std::atof(argv[i + 1]);
        if (std::string(argv[i]) == "--idle-drill") idleSeconds = std::atof(argv[i + 1]);
    }
    paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
    InstantClock clock;
    setClock(&clock);
    BenchShell shell;
    setShell(&shell);
    AppState& state = appState();
    state.sound_on = false;
    state.closing_all = true;
    tonmarra::random().seed(1);

    auto* w = new SRTreble();
    w->tag = kTrebleTag;
    w->resize(1920, 1000);
    w->showForm();
    QApplication::processEvents();
    if (idleSeconds > 0) {
        double cpu0 = 0;
        QElapsedTimer t;
        QTimer::singleShot(15000, [&] {
            cpu0 = cpuSeconds();
            t.start();
        });
        QTimer::singleShot(int(15000 + idleSeconds * 1000), [] { QCoreApplication::quit(); });
        app.exec();
        std::printf("open drill, unanswered, %.0f s after its first 15 s: %.3f %% of a core\n", idleSeconds,
                    (cpuSeconds() - cpu0) / (t.elapsed() / 1000.0) * 100);
        w->unloadForm();
        return 0;
    }
    for (int answer = 0; answer < 64 && !w->session.done; ++answer) {
        w->but[std::size_t(letterIndexOf(w->session.name.front()))]->click();
        QApplication::processEvents();
    }
    if (!w->session.done) {
        std::printf("the session did not end; nothing to measure\n");
        return 1;
    }
    PaintCounter counter;
    w->installEventFilter(&counter);

    std::printf("celebration in a %dx%d window on %s, sampled every %.0f s for %.0f min\n", w->width(),
                w->height(), qPrintable(QGuiApplication::platformName()), every, minutes);
    std::printf("%8s %10s %10s %9s\n", "time s", "frames/s", "CPU %", "RSS MB");
    QElapsedTimer since;
    since.start();
    long paints0 = 0;
    double cpu0 = cpuSeconds(), last = 0;
    std::vector<double> fps, cpu, rss;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        const double now = since.elapsed() / 1000.0, span = now - last;
        const double c = cpuSeconds();
        fps.push_back((counter.paints - paints0) / span);
        cpu.push_back((c - cpu0) / span * 100);
        rss.push_back(rssMb());
        std::printf("%8.0f %10.1f %10.1f %9.1f\n", now, fps.back(), cpu.back(), rss.back());
        std::fflush(stdout);
        paints0 = counter.paints, cpu0 = c, last = now;
        if (now >= minutes * 60 - 0.5) QCoreApplication::quit();
    });
    sample.start(int(every * 1000));
    app.exec();

    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const std::size_t half = fps.size() / 2;
    std::printf("frames/s: first sample %.1f, median %.1f, last %.1f; first half median %.1f, second half "
                "median %.1f\n",
                fps.front(), median(fps), fps.back(), median({fps.begin(), fps.begin() + half}),
                median({fps.begin() + half, fps.end()}));
    std::printf("CPU: median %.1f %% of a core (max %.1f %%)\n", median(cpu), *std::max_element(cpu.begin(), cpu.end()));
    std::printf("RSS: %.1f MB at the first sample, %.1f MB at the last (growth %.2f MB)\n", rss.front(),
                rss.back(), rss.back() - rss.front());
    w->unloadForm();
    setShell(nullptr);
    setClock(nullptr);
    return 0;
}
