#pragma once
// What the benches that drive real windows share: a clock whose pauses take no time, a shell that
// shows child windows as plain windows, and the figures they print.
#include "platform/clock.h"
#include "platform/form.h"
#include "platform/shell.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace tonmarra::bench {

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

// The value below which a fraction q of the samples lie; -1 for no samples.
inline double percentile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(q * double(v.size() - 1) + 0.5))];
}

inline double rssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

} // namespace tonmarra::bench
