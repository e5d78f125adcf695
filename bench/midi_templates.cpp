// Time to write the start-up MIDI templates (68 note files, 68 motif files, the chord template),
// which runs before the frame window appears. Target: well under 20 ms.
//
// Usage: bench_midi_templates [folder] [runs]
// The files go to <folder>/midi_tmp (default: a fresh temporary folder on the system's temp disk).

#include "sound/midi_writer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    QTemporaryDir temp;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(temp.path().toStdString());
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    std::error_code error;
    fs::create_directories(folder / "midi_tmp", error);
    fs::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot use %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    // The first run creates the files; the program normally finds them from the last start.
    if (!tonmarra::writeStartupTemplates()) {
        std::fprintf(stderr, "writing the templates failed\n");
        return 1;
    }

    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = tonmarra::writeStartupTemplates();
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "writing the templates failed\n");
            return 1;
        }
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(millis.begin(), millis.end());
    std::printf("midi start-up templates (137 files) in %s, %d runs: median %.2f ms, min %.2f ms, "
                "max %.2f ms (target < 20 ms)\n",
                folder.c_str(), runs, millis[millis.size() / 2], millis.front(), millis.back());
    return 0;
}
