#include "platform/pointer.h"

#include <QApplication>
#include <QCursor>

namespace tonmarra {

namespace {
bool busy = false;
}

void show_busy_pointer() {
    if (busy) return;
    busy = true;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void show_normal_pointer() {
    if (!busy) return;
    busy = false;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool pointerIsBusy() { return busy; }

} // namespace tonmarra
