#include "settings/app_state.h"

namespace tonmarra {

AppState& appState() {
    static AppState state;
    return state;
}

void resetAppState() { appState() = AppState{}; }

} // namespace tonmarra
