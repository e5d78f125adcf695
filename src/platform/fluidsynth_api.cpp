#include "platform/fluidsynth_api.h"

namespace tonmarra {

const FluidSynthApi* loadFluidSynth(QString* error) {
    return openOnce<FluidSynthApi>("libfluidsynth.so.3", error, [](const FluidSynthApi& api) {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            api.fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace tonmarra
