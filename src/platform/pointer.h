#pragma once

namespace tonmarra {

// The screen-wide mouse pointer: a state, not a stack, so any number of "busy" calls are
// undone by one "normal".
void show_busy_pointer();
void show_normal_pointer();
bool pointerIsBusy();

} // namespace tonmarra
