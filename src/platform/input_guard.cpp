#include "platform/input_guard.h"

#include "platform/note_input.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QPointer>
#include <chrono>

namespace tonmarra {

namespace {

QPointer<InputGuard> installed;

// Input given this long before a pause ended was not waiting for it: the window system's clock
// has started again (it counts in 32 bits), and the guard learns the clocks anew.
constexpr qint64 kClockJumpMs = 60000;

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isGivenInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

void InputGuard::pauseEnded(qint64 nowMs) {
    if (offset_) cutoff_ = nowMs - *offset_;
}

bool InputGuard::drops(quint64 givenMs, qint64 nowMs) {
    if (givenMs == 0) return false; // made by the program itself, or a window system without times
    const qint64 given = qint64(givenMs);
    if (cutoff_ && given < *cutoff_ && *cutoff_ - given < kClockJumpMs) return true;
    const qint64 offset = nowMs - given;
    if (!offset_ || offset < *offset_ || offset - *offset_ > kClockJumpMs) offset_ = offset;
    return false;
}

bool InputGuard::eventFilter(QObject* watched, QEvent* event) {
    if (isGivenInput(event->type()) && drops(static_cast<QInputEvent*>(event)->timestamp(), steadyMs()))
        return true;
    return QObject::eventFilter(watched, event);
}

void installInputGuard() {
    if (installed || !QCoreApplication::instance()) return;
    installed = new InputGuard;
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

void dropInputGivenUntilNow() {
    playedNotes().pauseEnded();
    if (installed) installed->pauseEnded(steadyMs());
}

} // namespace tonmarra
