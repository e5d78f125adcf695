// Start-up as a user sees it: the real program is started as a fresh process under an X server, and
// the bench times process start -> main window mapped -> main window painted, then reads the
// process's memory 3 s after the window appeared (and, on request, its CPU while it sits idle).
//
// Run under an X server of its own with no window manager and a black root, e.g.
//   Xvfb :20 -screen 0 1920x1080x24 -br &
//   DISPLAY=:20 build/bench/bench_window_startup [--runs N] [--sound-off] [--idle SECONDS]
//                                                [--idle-from SECONDS]   (after the mapping, 15 by default)
//                                                 [--program build/tonmarra]
// SDL_AUDIODRIVER and PULSE_SERVER pass on to the program. Each run has a fresh user folder with
// the entry screen off; the first run warms the file cache and is not counted. Every desktop has a
// session bus, which Qt connects to as it starts: without DBUS_SESSION_BUS_ADDRESS the bench starts
// a private one (dbus-daemon) for the program, unless --no-session-bus.
#include "settings/app_state.h"
#include "settings/interval_choices.h"
#include "settings/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Fields of /proc/PID/smaps_rollup in MB (Rss, Pss, Private_Dirty, ...).
std::map<std::string, double> smapsRollup(pid_t pid) {
    std::map<std::string, double> out;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    double kb = 0;
    std::string unit;
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || line.find("kB") == std::string::npos) continue;
        key = line.substr(0, colon);
        kb = std::atof(line.c_str() + colon + 1);
        out[key] = kb / 1024.0;
    }
    return out;
}

// The resident megabytes of each mapped file (and of anonymous memory), largest first.
void printMappings(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, double> byName;
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            const auto slash = line.find('/');
            const auto bracket = line.find('[');
            name = slash != std::string::npos ? line.substr(slash)
                   : bracket != std::string::npos ? line.substr(bracket)
                                                  : "[anonymous]";
        } else if (line.rfind("Rss:", 0) == 0) {
            byName[name] += std::atof(line.c_str() + 4) / 1024.0;
        }
    }
    std::vector<std::pair<double, std::string>> sorted;
    for (const auto& [n, mb] : byName)
        sorted.emplace_back(mb, n);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::printf("    %6.1f MB  %s\n", sorted[i].first, sorted[i].second.c_str());
}

// CPU seconds the process has used (user + system).
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < all.size()) {
        const auto space = all.find(' ', at);
        fields.push_back(all.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    // Fields from "state" on: utime and stime are the 12th and 13th.
    if (fields.size() < 13) return 0;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / double(sysconf(_SC_CLK_TCK));
}

// Any of a few small patches of the window is no longer the black the X server starts it with.
bool painted(xcb_connection_t* c, xcb_window_t w, int width, int height) {
    const int patch = 8;
    const int xs[] = {width / 2, width / 4, 3 * width / 4, width / 2, 20};
    const int ys[] = {height / 2, height / 4, 3 * height / 4, 10, height - 20};
    for (int i = 0; i < 5; ++i) {
        const int x = std::clamp(xs[i], 0, width - patch), y = std::clamp(ys[i], 0, height - patch);
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, x, y, patch, patch, ~0u), nullptr);
        if (!r) continue;
        const std::uint8_t* data = xcb_get_image_data(r);
        const int n = xcb_get_image_data_length(r);
        const bool any = std::any_of(data, data + n, [](std::uint8_t b) { return b != 0; });
        std::free(r);
        if (any) return true;
    }
    return false;
}

struct Run {
    double mappedMs = -1, paintedMs = -1;
    std::map<std::string, double> memory;
    double idleCpuPercent = -1;
};

Run runOnce(const std::string& program, bool soundOn, double idleSeconds, double idleFrom) {
    Run run;
    QTemporaryDir home;
    const QString user = home.path() + QStringLiteral("/tonmarra");
    QDir().mkpath(user);
    const QString runtime = home.path() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    chmod(runtime.toLocal8Bit().constData(), 0700);
    {
        const QString old = QDir::currentPath();
        QDir::setCurrent(user);
        tonmarra::AppState s;
        s.show_entry_screen = false;
        s.sound_on = soundOn;
        tonmarra::SettingsFile().save(s, tonmarra::intervalChoices());
        QDir::setCurrent(old);
    }

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display (set DISPLAY to an Xvfb)\n");
        std::exit(1);
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    // The main window: the first large top-level window mapped.
    xcb_window_t window = 0;
    int width = 0, height = 0;
    while (!window && msSince(start) < 20000) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
            xcb_get_geometry_reply_t* g =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, m->window), nullptr);
            if (g && !m->override_redirect && g->width >= 400 && g->height >= 300) {
                run.mappedMs = msSince(start);
                window = m->window;
                width = g->width;
                height = g->height;
            }
            std::free(g);
        }
        std::free(e);
    }
    if (window) {
        while (msSince(start) < 20000) {
            if (painted(c, window, width, height)) {
                run.paintedMs = msSince(start);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const Clock::time_point mapped = start + std::chrono::microseconds(long(run.mappedMs * 1000));
        std::this_thread::sleep_until(mapped + std::chrono::seconds(3));
        run.memory = smapsRollup(pid);
        if (std::getenv("BENCH_MAPPINGS")) printMappings(pid);
        if (idleSeconds > 0) {
            // Start-up work is over by 15 s; the start-up piece, and the 10 s of silence after it
            // that close the output, may need longer.
            std::this_thread::sleep_until(mapped + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(idleFrom)));
            const double cpu0 = cpuSeconds(pid);
            const Clock::time_point t0 = Clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
            run.idleCpuPercent = (cpuSeconds(pid) - cpu0) / (msSince(t0) / 1000) * 100;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(c);
    return run;
}

struct Spread {
    double median, low, high;
};
Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

} // namespace

// A session bus of the bench's own, ended with the bench; false when none could be started.
bool startSessionBus() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!out) return false;
    char address[512] = {}, pid[32] = {};
    const bool ok = std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out);
    pclose(out);
    if (!ok) return false;
    address[std::strcspn(address, "\n")] = '\0';
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    static const pid_t daemon = pid_t(std::atol(pid));
    std::atexit([] { kill(daemon, SIGTERM); });
    return true;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool sessionBus = true;
    int runs = 7;
    bool soundOn = true;
    double idleSeconds = 0;
    double idleFrom = 15;
    std::string program = QCoreApplication::applicationDirPath().toStdString() + "/../tonmarra";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--sound-off") soundOn = false;
        else if (a == "--idle" && i + 1 < argc) idleSeconds = std::atof(argv[++i]);
        else if (a == "--idle-from" && i + 1 < argc) idleFrom = std::atof(argv[++i]);
        else if (a == "--program" && i + 1 < argc) program = argv[++i];
        else if (a == "--no-session-bus") sessionBus = false;
    }
    if (!sessionBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !startSessionBus())
        std::fprintf(stderr, "no session bus (dbus-daemon did not start); the program will look for one\n");

    runOnce(program, soundOn, 0, 0); // warms the file cache
    std::vector<double> mapped, paint, rss, pss, anon, idle;
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(program, soundOn, idleSeconds, idleFrom);
        if (r.mappedMs < 0 || r.paintedMs < 0) {
            std::fprintf(stderr, "run %d: no main window painted\n", i);
            continue;
        }
        mapped.push_back(r.mappedMs);
        paint.push_back(r.paintedMs);
        rss.push_back(r.memory.count("Rss") ? r.memory.at("Rss") : 0);
        pss.push_back(r.memory.count("Pss") ? r.memory.at("Pss") : 0);
        anon.push_back(r.memory.count("Anonymous") ? r.memory.at("Anonymous") : 0);
        if (r.idleCpuPercent >= 0) idle.push_back(r.idleCpuPercent);
        if (std::getenv("BENCH_EACH"))
            std::printf("  run %d: mapped %.1f ms, painted %.1f ms, RSS %.1f MB, PSS %.1f MB\n", i, r.mappedMs,
                        r.paintedMs, rss.back(), pss.back());
    }
    if (mapped.empty()) return 1;
    auto print = [](const char* what, const std::vector<double>& v, const char* unit) {
        const Spread s = spread(v);
        std::printf("%-40s median %7.1f %s [%.1f-%.1f]\n", what, s.median, unit, s.low, s.high);
    };
    std::printf("%zu fresh runs, sound %s, SDL_AUDIODRIVER=%s, %s\n", mapped.size(), soundOn ? "on" : "off",
                std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "(unset)",
                std::getenv("DBUS_SESSION_BUS_ADDRESS") ? "session bus" : "no session bus");
    print("process start -> main window mapped:", mapped, "ms");
    print("process start -> main window painted:", paint, "ms");
    print("RSS 3 s after mapped:", rss, "MB");
    print("PSS 3 s after mapped:", pss, "MB");
    print("anonymous memory 3 s after mapped:", anon, "MB");
    if (!idle.empty()) print(("idle CPU " + std::to_string(int(idleFrom)) + " s after mapped:").c_str(), idle, "% of a core");
    return 0;
}
