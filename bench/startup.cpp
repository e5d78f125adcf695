// Start-up to the main window shown, and peak memory, over several fresh processes.
// Each run starts this program again as a child that goes through the real start-up (settings,
// the sound engine, templates, the frame) on the offscreen platform with the entry screen off,
// and reports the moment the frame is shown.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "platform/media_engine.h"
#include "platform/paths.h"
#include "settings/app_state.h"
#include "settings/interval_choices.h"
#include "settings/settings_file.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

int child(int argc, char** argv) {
    const double t0 = monotonicSeconds();
    QApplication app(argc, argv);
    const double t1 = monotonicSeconds();
    tonmarra::paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
    tonmarra::paths::enterUserDir();
    tonmarra::MediaEngine engine;
    tonmarra::setMediaDevice(&engine);
    const double t2 = monotonicSeconds();
    tonmarra::MDIForm1 frame;
    tonmarra::registerCommands(frame);
    const double t3 = monotonicSeconds();
    frame.form_load();
    const double t4 = monotonicSeconds();
    std::printf("%.6f\n", t4);
    if (std::getenv("BENCH_DETAIL"))
        std::fprintf(stderr, "app %.1f ms, engine %.1f ms, frame %.1f ms, start-up steps %.1f ms\n", (t1 - t0) * 1000,
                     (t2 - t1) * 1000, (t3 - t2) * 1000, (t4 - t3) * 1000);
    std::fflush(stdout);
    tonmarra::setMediaDevice(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);

    QTemporaryDir home;
    // A user folder whose settings have the entry screen off (sound stays on, as a user has it).
    {
        QDir().mkpath(home.path() + QStringLiteral("/tonmarra"));
        QDir::setCurrent(home.path() + QStringLiteral("/tonmarra"));
        tonmarra::AppState s;
        s.show_entry_screen = false;
        tonmarra::SettingsFile().save(s, tonmarra::intervalChoices());
    }
    setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<double> times;
    std::vector<long> peaks;
    for (int i = 0; i < runs; ++i) {
        int pipefd[2];
        if (pipe(pipefd) != 0) return 1;
        const double start = monotonicSeconds();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipefd[1], STDOUT_FILENO);
            close(pipefd[0]);
            execl("/proc/self/exe", argv[0], "--child", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipefd[1]);
        char buf[64] = {};
        const ssize_t n = read(pipefd[0], buf, sizeof buf - 1);
        close(pipefd[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (n <= 0) {
            std::fprintf(stderr, "run %d: the child reported nothing\n", i);
            continue;
        }
        times.push_back((std::atof(buf) - start) * 1000.0);
        peaks.push_back(usage.ru_maxrss); // kilobytes
    }
    if (times.empty()) return 1;
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    std::printf("start-up to main window shown: median %.1f ms (min %.1f, max %.1f) over %zu runs\n",
                times[times.size() / 2], times.front(), times.back(), times.size());
    std::printf("peak memory (max RSS): median %.1f MB (max %.1f MB)\n", peaks[peaks.size() / 2] / 1024.0,
                peaks.back() / 1024.0);
    std::printf("targets: under 300 ms, under 90 MB\n");
    return 0;
}
