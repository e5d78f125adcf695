// What recording an answer costs the GUI thread: the call that stamps and queues it, timed one by
// one while the writer thread commits the batches to a real database beside it. Answers come in
// bursts far faster than a child answers, so every batch is large and the queue is busy.
#include "settings/progress_query.h"
#include "settings/progress_recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace tonmarra;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    openProgressRecords();
    if (!progressStore().isOpen()) {
        std::fprintf(stderr, "could not open the answer records in %s\n", qPrintable(dir.path()));
        return 1;
    }
    constexpr int kBursts = 40;
    constexpr int kPerBurst = 500;
    std::vector<double> ms;
    ms.reserve(kBursts * kPerBurst);
    for (int burst = 0; burst < kBursts; ++burst) {
        for (int i = 0; i < kPerBurst; ++i) {
            AnswerRecord a;
            a.window = QStringLiteral("Sight Reading");
            a.clef = i % 2;
            a.askedKey = 30 + i % 20;
            a.asked = QStringLiteral("C");
            a.answered = i % 4 ? QStringLiteral("C") : QStringLiteral("D");
            a.right = i % 4 != 0;
            const auto t0 = std::chrono::steady_clock::now();
            recordAnswer(std::move(a));
            const auto t1 = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto t0 = std::chrono::steady_clock::now();
    progressStore().close();
    const double closeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const std::size_t stored = readAnswers(QDir::current().filePath(progress_schema::kFileName)).size();

    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::size_t(q * double(ms.size() - 1))]; };
    std::printf("answers recorded: %zu, stored: %zu\n", ms.size(), stored);
    std::printf("GUI thread per answer: median %.4f ms, p99 %.4f ms, max %.4f ms (limit 0.2 ms)\n", at(0.5),
                at(0.99), ms.back());
    std::printf("closing (last batch committed): %.1f ms\n", closeMs);
    return stored == ms.size() && at(0.99) <= 0.2 ? 0 : 2;
}
