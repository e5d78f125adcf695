#pragma once
#include <QObject>
#include <QPointF>
#include <Qt>
#include <QtGlobal>
#include <optional>

class QEvent;

namespace tonmarra {

// A blocking pause (every timed wait and every sound played to its end) handles no input; clicks
// and keys given during it reach the program only afterwards, all at once, and each would be
// answered in turn, pause after pause, or taken as the answer to the next question. The guard
// drops the clicks and keys that were given before such a pause ended. It also makes one press
// answer once: the second press of a double-click, and its release, are dropped, except where a
// double-click means something (text, lists, a window's title bar).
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
    bool isSecondPress(QObject* watched, QEvent* event);

    // The last first press: when it was given, where (global pixels) and with which button.
    quint64 pressGiven_ = 0;
    QPointF pressAt_;
    Qt::MouseButton pressButton_ = Qt::NoButton;
    // A dropped second press: the release given after it is dropped too, and copies of that release
    // travelling up to parent controls carry the same time.
    std::optional<quint64> dropReleaseAfter_;
    std::optional<quint64> droppedRelease_;
    std::optional<qint64> offset_;  // steady ms minus given ms, smallest seen
    std::optional<qint64> cutoff_;  // given ms before which input is dropped
};

// The application's guard, filtering all of its events (deleting it uninstalls it).
InputGuard* installInputGuard();
// Called at the end of a blocking pause; nothing happens without an installed guard.
void dropInputGivenUntilNow();

} // namespace tonmarra
