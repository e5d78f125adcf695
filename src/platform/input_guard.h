#pragma once
#include <QObject>
#include <QtGlobal>
#include <optional>

class QEvent;

namespace tonmarra {

// A blocking pause (the shaking faces after a wrong answer) handles no input; clicks and keys
// given during it reach the program only afterwards, all at once, and each would be answered in
// turn, pause after pause, so a child hammering a button would find the window stuck for a long
// while. The guard drops the clicks and keys that were given before such a pause ended.
//
// Input events carry the time they were given, in milliseconds of the window system's clock. The
// guard learns how that clock lines up with the steady clock from the input it sees arrive, and
// keeps the smallest difference (the input that waited least).
class InputGuard : public QObject {
public:
    // Input given before `nowMs` (steady clock) is dropped from now on.
    void pauseEnded(qint64 nowMs);
    // Whether an input event given at `givenMs` (window-system clock, 0 when unknown) that
    // arrives at `nowMs` is dropped; input that is kept teaches the guard the clocks' offset.
    bool drops(quint64 givenMs, qint64 nowMs);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<qint64> offset_;  // steady ms minus given ms, smallest seen
    std::optional<qint64> cutoff_;  // given ms before which input is dropped
};

// The application's guard, filtering all of its events.
void installInputGuard();
// Called at the end of a blocking pause; nothing happens without an installed guard.
void dropInputGivenUntilNow();

} // namespace tonmarra
