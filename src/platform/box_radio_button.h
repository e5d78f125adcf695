#pragma once
// An option button drawn on a coloured box: a click anywhere in the box chooses it, not only on
// its small circle or its text.
#include <QRadioButton>

namespace tonmarra {

class BoxRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

} // namespace tonmarra
