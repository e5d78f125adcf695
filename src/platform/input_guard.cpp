#include "platform/input_guard.h"

#include "platform/answer_source.h"
#include "platform/form.h"
#include "platform/note_input.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyleHints>
#include <QTextEdit>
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

// Controls where a double-click is a gesture of its own: selecting a word, opening an entry,
// restoring a window from its title bar.
bool usesDoubleClick(QObject* watched) {
    for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QMdiSubWindow*>(w))
            return true;
        if (qobject_cast<Form*>(w) || w->isWindow()) return false;
    }
    return false;
}

} // namespace

bool InputGuard::isSecondPress(QObject* watched, QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const quint64 given = mouse->timestamp();
    if (event->type() == QEvent::MouseButtonDblClick) return !usesDoubleClick(watched);
    // The same press on its way up to a parent control carries the same time.
    if (given == pressGiven_ && mouse->button() == pressButton_) return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const bool second = given != 0 && pressGiven_ != 0 && mouse->button() == pressButton_ &&
                        given > pressGiven_ && given - pressGiven_ <= quint64(hints->mouseDoubleClickInterval()) &&
                        (mouse->globalPosition() - pressAt_).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (second) return !usesDoubleClick(watched);
    pressGiven_ = given;
    pressAt_ = mouse->globalPosition();
    pressButton_ = mouse->button();
    return false;
}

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
    const QEvent::Type type = event->type();
    if (!isGivenInput(type)) return false;
    const quint64 given = static_cast<QInputEvent*>(event)->timestamp();
    if (drops(given, steadyMs())) return true;
    if (type == QEvent::MouseButtonPress)
        setAnswerSource(AnswerSource::Mouse);
    else if (type == QEvent::KeyPress)
        setAnswerSource(AnswerSource::Keyboard);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (isSecondPress(watched, event)) {
            dropReleaseAfter_ = given;
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        if (droppedRelease_ && given == *droppedRelease_) return true;
        if (dropReleaseAfter_ && given >= *dropReleaseAfter_) {
            dropReleaseAfter_.reset();
            droppedRelease_ = given;
            return true;
        }
    }
    return false;
}

InputGuard* installInputGuard() {
    if (installed || !QCoreApplication::instance()) return installed;
    installed = new InputGuard;
    installed->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
    return installed;
}

void dropInputGivenUntilNow() {
    playedNotes().pauseEnded();
    if (installed) installed->pauseEnded(steadyMs());
}

} // namespace tonmarra
