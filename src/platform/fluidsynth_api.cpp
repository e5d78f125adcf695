#include "platform/fluidsynth_api.h"

#include "platform/shared_library.h"

namespace tonmarra {

namespace {

struct Loaded {
    SharedLibrary library{"libfluidsynth.so.3"};
    FluidSynthApi api;
    bool ok = false;
    Loaded() {
        ok = library.isOpen() && library.resolve(api);
        if (ok)
            for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
                api.fluid_set_log_function(level, nullptr, nullptr);
    }
};

} // namespace

const FluidSynthApi* loadFluidSynth(QString* error) {
    static Loaded loaded; // thread-safe, once
    if (!loaded.ok && error) *error = loaded.library.error();
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace tonmarra
