#include "platform/shell.h"

#include "platform/form.h"

#include <QGuiApplication>
#include <QScreen>

namespace tonmarra {

namespace {
Shell* currentShell = nullptr;
int fixedWidth = 0, fixedHeight = 0;
} // namespace

Shell* shell() {
    return currentShell;
}
void setShell(Shell* s) {
    currentShell = s;
}

int screenWidthPx() {
    if (fixedWidth > 0) return fixedWidth;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 1024;
}

int screenHeightPx() {
    if (fixedHeight > 0) return fixedHeight;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 768;
}

void setScreenSizePx(int width, int height) {
    fixedWidth = width;
    fixedHeight = height;
}

void center_on_screen(Form* form) {
    QWidget* w = form->isWindow() ? static_cast<QWidget*>(form) : form->window();
    w->move((screenWidthPx() - w->frameGeometry().width()) / 2,
            (screenHeightPx() - w->frameGeometry().height()) / 2);
}

void fillScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void center_horizontally(Form* form) {
    QWidget* w = form->isWindow() ? static_cast<QWidget*>(form) : form->window();
    w->move((screenWidthPx() - w->frameGeometry().width()) / 2, w->y());
}

} // namespace tonmarra
