#include "platform/sdl_api.h"

namespace tonmarra {

const SdlApi* loadSdl(QString* error) {
    return openOnce<SdlApi>("libSDL2-2.0.so.0", error);
}

} // namespace tonmarra
