#include "platform/return_button.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace tonmarra {

namespace {

// Sees the key presses no control of the window took (a button or a label lets Return pass on
// to its window) and presses the button.
class ReturnPresser final : public QObject {
public:
    ReturnPresser(QWidget* window, QPushButton* button) : QObject(window), button_(button) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (!button_ || !button_->isVisible() || !button_->isEnabled()) return false;
        button_->click();
        return true;
    }

private:
    QPointer<QPushButton> button_;
};

} // namespace

void pressOnReturn(QWidget* window, QPushButton* button) {
    button->setDefault(true);
    window->installEventFilter(new ReturnPresser(window, button));
}

} // namespace tonmarra
