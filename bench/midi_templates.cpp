// Time to write the start-up MIDI templates (68 note files, 68 motif files, the chord template),
// which runs before the frame window appears. Target: under 20 ms.
//
// Usage: bench_midi_templates [folder] [runs]
// The files go to <folder>/midi_tmp (default: a fresh temporary folder on the system's temp disk);
// that midi_tmp is emptied and removed along the way.
// Four cases: the first start (empty folder); a later start (the files from the last start are
// there); a later start after a session that played a chord (the chord template differs); and
// files that all differ (each one must be replaced, as after an update that changed them).

#include "sound/midi_writer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool failed = false;

double medianMillis(int runs, const std::function<void()>& prepare) {
    std::vector<double> millis;
    for (int i = 0; i < runs; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        const bool ok = tonmarra::writeStartupTemplates();
        const auto end = std::chrono::steady_clock::now();
        failed = failed || !ok;
        millis.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(millis.begin(), millis.end());
    return millis[millis.size() / 2];
}

void emptyFolder() {
    fs::remove_all("midi_tmp");
    fs::create_directory("midi_tmp");
}

// As after an update that changed the files: every file differs, and has long been on disk.
void spoilEveryFile() {
    for (const auto& entry : fs::directory_iterator("midi_tmp"))
        std::ofstream(entry.path()) << "x";
    ::sync();
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir temp;
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(temp.path().toStdString());
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;

    std::error_code error;
    fs::create_directories(folder, error);
    fs::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot use %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    const double first = medianMillis(runs, emptyFolder);
    const double later = medianMillis(runs, [] {});
    const double afterChord = medianMillis(runs, [] { tonmarra::patchChordTemplate(27, 31, 34, 37, 3); });
    const double replaced = medianMillis(runs, spoilEveryFile);
    fs::remove_all("midi_tmp");
    if (failed) {
        std::fprintf(stderr, "writing the templates failed\n");
        return 1;
    }
    std::printf("midi start-up templates, 137 files, %s, median of %d runs (target < 20 ms):\n"
                "  first start (empty midi_tmp):   %7.2f ms\n"
                "  later start (files unchanged):  %7.2f ms\n"
                "  later start after a chord:      %7.2f ms\n"
                "  every file replaced:            %7.2f ms\n",
                folder.c_str(), runs, first, later, afterChord, replaced);
    return 0;
}
