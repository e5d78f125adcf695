#pragma once
#include <QString>

namespace tonmarra {

// The warning shown when the screen is not 640, 800 or 1024 pixels wide; empty when none is due.
QString videoResolutionWarning(int width, int height);

} // namespace tonmarra
