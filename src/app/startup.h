#pragma once
#include <QString>

namespace tonmarra {

// The warning shown when the screen is not 640, 800 or 1024 pixels wide; empty when none is due.
QString videoResolutionWarning(int width, int height);

// Gives every window of the program its icon. Reading the picture (and looking over the image
// plugins) is left until the main window has been painted; the desktop then updates its task bar.
void setProgramIcon();

} // namespace tonmarra
