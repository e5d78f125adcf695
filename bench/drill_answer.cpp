// Time from a click on the right answer in the sight-reading drill to the next note on screen.
// Pauses cost nothing (an instant clock), the media device is silent and the sound switch is off,
// so what is measured is the program's own work: judging, printing the name, the progress
// picture (and on every eighth answer the row flight and blinks), drawing the next note, and
// painting the window.
#include "drills/sr_treble.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace tonmarra;

class InstantClock final : public Clock {
public:
    double secondsSinceMidnight() override { return now_; }
    QString timeText() override { return QStringLiteral("10:00:00"); }
    QString dateText() override { return QStringLiteral("01-01-2026"); }
    void sleepFor(double seconds) override { now_ += seconds; }

private:
    double now_ = 36000;
};

// Child windows show as plain windows; the newest is the active one.
class BenchShell final : public Shell {
public:
    void addChild(Form*) override {}
    void removeChild(Form* form) override {
        if (active_ == form) active_ = nullptr;
    }
    Form* activeChild() const override { return active_; }
    void activateChild(Form* form) override {
        form->show();
        if (active_ && active_ != form) active_->deactivated();
        active_ = form;
        form->activated();
    }
    void hide_icon_panel() override {}
    void child_window_closed() override {}
    void setMenuEnabled(const QString&, bool) override {}

private:
    Form* active_ = nullptr;
};

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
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

    constexpr int kSessions = 20;
    std::vector<double> all, rowEnds;
    for (int session = 0; session < kSessions; ++session) {
        auto* w = new SRTreble();
        w->tag = session % 2 == 0 ? kTrebleTag : kBassTag;
        w->resize(1024, 700);
        w->showForm();
        QApplication::processEvents();
        for (int answer = 0; answer < 64; ++answer) {
            QPushButton* right = w->but[std::size_t(letterIndexOf(w->session.name.front()))];
            const auto t0 = std::chrono::steady_clock::now();
            right->click();
            QApplication::processEvents(); // the next note is painted
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            all.push_back(ms);
            if (answer % 8 == 7) rowEnds.push_back(ms);
        }
        w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::printf("sight-reading answers: %zu (window 1024x700, offscreen)\n", all.size());
    std::printf("click to next note, all answers: median %.3f ms, p90 %.3f ms, max %.3f ms\n",
                percentile(all, 0.5), percentile(all, 0.9), percentile(all, 1.0));
    std::printf("answers that complete a row (flight and blinks): median %.3f ms, max %.3f ms\n",
                percentile(rowEnds, 0.5), percentile(rowEnds, 1.0));
    setShell(nullptr);
    setClock(nullptr);
    return 0;
}
