#include "platform/clock.h"

#include "platform/input_guard.h"

#include <QDateTime>
#include <chrono>
#include <algorithm>
#include <cmath>
#include <thread>

namespace tonmarra {

double SystemClock::secondsSinceMidnight() {
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

QString SystemClock::timeText() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }

QString SystemClock::dateText() { return QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")); }

void SystemClock::sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

namespace {
SystemClock systemClock;
Clock* current = &systemClock;
} // namespace

Clock& clock() { return *current; }

void setClock(Clock* c) { current = c ? c : &systemClock; }

void waitSeconds(double seconds) {
    Clock& c = clock();
    const double start = c.secondsSinceMidnight();
    for (;;) {
        const double elapsed = std::fabs(c.secondsSinceMidnight() - start);
        if (elapsed >= seconds) break;
        // Sleep in short slices so a wait never oversleeps by much, but never for so little that
        // the clock could not move (a tiny remainder would otherwise never be used up).
        c.sleepFor(std::clamp(seconds - elapsed, 0.0005, 0.005));
    }
    // What was clicked or pressed while nothing was listening is not an answer.
    dropInputGivenUntilNow();
}

} // namespace tonmarra
