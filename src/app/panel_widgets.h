#pragma once
#include <QFrame>
#include <QLabel>
#include <QToolButton>

namespace tonmarra {

// An icon button of the panel: picture above a short caption, out of keyboard tabbing, and
// reporting every mouse move over it.
class IconButton : public QToolButton {
    Q_OBJECT
public:
    IconButton(int index, QWidget* parent);
    int index() const { return index_; }
    void setHighlighted(bool on);
    bool highlighted() const { return highlighted_; }

signals:
    void mouseMoved(int index);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int index_;
    bool highlighted_ = false;
};

// The piano picture of the main window: it reports presses and moves.
class PianoImage : public QLabel {
    Q_OBJECT
public:
    explicit PianoImage(QWidget* parent);

signals:
    void pressed(Qt::MouseButton button);
    void moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A label or panel background that reports mouse moves.
class MoveLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void moved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The 3-D panel behind the icon buttons; it reports mouse moves over its background.
class PanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit PanelFrame(QWidget* parent);
signals:
    void moved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace tonmarra
