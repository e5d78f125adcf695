#include "platform/sdl_api.h"

#include "platform/shared_library.h"

namespace tonmarra {

namespace {

struct Loaded {
    SharedLibrary library{"libSDL2-2.0.so.0"};
    SdlApi api;
    bool ok = library.isOpen() && library.resolve(api);
};

} // namespace

const SdlApi* loadSdl(QString* error) {
    static Loaded loaded; // thread-safe, once
    if (!loaded.ok && error) *error = loaded.library.error();
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace tonmarra
