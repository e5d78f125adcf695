#pragma once
#include <QString>

namespace tonmarra {

// Time of day as the program reads it. Tests install a virtual clock whose time moves only
// when something waits, so timed pauses cost nothing and stay reproducible.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since midnight, with a fraction.
    virtual double secondsSinceMidnight() = 0;
    // "hh:mm:ss", 24-hour.
    virtual QString timeText() = 0;
    // "mm-dd-yyyy".
    virtual QString dateText() = 0;
    // Blocks the calling thread for about this long without dispatching events.
    virtual void sleepFor(double seconds) = 0;
};

class SystemClock final : public Clock {
public:
    double secondsSinceMidnight() override;
    QString timeText() override;
    QString dateText() override;
    void sleepFor(double seconds) override;
};

Clock& clock();
// Installs another clock (tests); nullptr restores the system clock.
void setClock(Clock* clock);

// Sleeps until the clock has moved by at least `seconds` (absolute difference, so passing
// midnight ends the wait early). No window event is handled meanwhile.
void waitSeconds(double seconds);

} // namespace tonmarra
