#pragma once

namespace tonmarra {

// Starts the program: the application object, the single-instance check and the frame window.
int runApplication(int argc, char** argv);

} // namespace tonmarra
