#pragma once
#include "platform/clock.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tonmarra::test {

// A clock whose time moves only when set, advanced or slept on; it installs itself for its
// lifetime. Passing midnight starts the next day.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double seconds = 10 * 3600.0, QDate date = QDate(2026, 12, 11))
        : seconds_(seconds), date_(date) {
        setClock(this);
    }
    ~VirtualClock() override { setClock(nullptr); }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    double secondsSinceMidnight() override { return seconds_; }
    QString timeText() override {
        const int whole = static_cast<int>(std::floor(seconds_));
        return QStringLiteral("%1:%2:%3")
            .arg(whole / 3600, 2, 10, QChar(u'0'))
            .arg(whole / 60 % 60, 2, 10, QChar(u'0'))
            .arg(whole % 60, 2, 10, QChar(u'0'));
    }
    QString dateText() override { return date_.toString(QStringLiteral("MM-dd-yyyy")); }
    // Any sleep moves the time by at least a microsecond, as a real one would: a sleep too short
    // to change the reading would otherwise leave a wait on this clock spinning for ever.
    void sleepFor(double seconds) override {
        const double step = std::max(seconds, 1e-6);
        slept_ += step;
        advance(step);
        if (onSleep) onSleep();
    }
    // Runs after every sleep: what a test does while the program waits.
    std::function<void()> onSleep;

    void setTime(int hours, int minutes, double seconds = 0) {
        seconds_ = hours * 3600.0 + minutes * 60.0 + seconds;
    }
    void setDate(QDate date) { date_ = date; }
    void advance(double seconds) {
        seconds_ += seconds;
        while (seconds_ >= 86400.0) {
            seconds_ -= 86400.0;
            date_ = date_.addDays(1);
        }
    }
    // Total time spent in sleepFor.
    double slept() const { return slept_; }

private:
    double seconds_;
    QDate date_;
    double slept_ = 0;
};

} // namespace tonmarra::test
