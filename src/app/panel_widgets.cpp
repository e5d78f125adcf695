#include "app/panel_widgets.h"

#include <QApplication>
#include <QMouseEvent>

namespace tonmarra {

IconButton::IconButton(int index, QWidget* parent) : QToolButton(parent), index_(index) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
}

void IconButton::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    // Highlighted: a raised, lit face.
    setAutoRaise(false);
    setBackgroundRole(on ? QPalette::Highlight : QPalette::Button);
    QPalette p = palette();
    p.setColor(QPalette::Button, on ? QColor(0xFF, 0xF7, 0xC0) : QApplication::palette().color(QPalette::Button));
    setPalette(p);
    setDown(false);
}

// Moves are taken here and not passed on: the panel behind takes any move that reaches it as
// the pointer leaving the buttons.
void IconButton::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(index_);
    QToolButton::mouseMoveEvent(event);
    event->accept();
}

PianoImage::PianoImage(QWidget* parent) : QLabel(parent) {
    setMouseTracking(true);
    setScaledContents(true);
}

void PianoImage::mousePressEvent(QMouseEvent* event) { emit pressed(event->button()); }

void PianoImage::mouseMoveEvent(QMouseEvent* event) {
    emit moved();
    event->accept();
}

void MoveLabel::mouseMoveEvent(QMouseEvent* event) {
    emit moved();
    event->accept();
}

PanelFrame::PanelFrame(QWidget* parent) : QFrame(parent) {
    setMouseTracking(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

void PanelFrame::mouseMoveEvent(QMouseEvent* event) {
    emit moved();
    QFrame::mouseMoveEvent(event);
}

} // namespace tonmarra
