#pragma once
// Return and Enter press a window's OK button wherever the focus is in the window, as they press
// the default button of a message box: a child using only the keyboard is never stuck in a small
// window.
class QPushButton;
class QWidget;

namespace tonmarra {

// From now on Return and Enter in `window` press `button`, unless it is hidden or disabled.
void pressOnReturn(QWidget* window, QPushButton* button);

} // namespace tonmarra
