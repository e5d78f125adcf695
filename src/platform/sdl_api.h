#pragma once
#include "platform/shared_library.h"

#include <QString>
#include <SDL.h>

namespace tonmarra {

// The SDL functions the program calls. SDL (and the fifty-odd libraries it brings: X11, Wayland,
// the audio servers' clients) is opened by the sound engine's keeper thread as the program starts,
// or by the microphone when it is switched on, instead of being mapped before the main window shows.
// clang-format off
#define TONMARRA_SDL_FUNCTIONS(X)                                                                      \
    X(SDL_SetHint) X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_OpenAudioDevice)    \
    X(SDL_PauseAudioDevice) X(SDL_CloseAudioDevice) X(SDL_GetAudioDeviceStatus)                        \
    X(SDL_GetNumAudioDevices) X(SDL_GetAudioDeviceName)
// clang-format on

TONMARRA_FUNCTION_TABLE(SdlApi, TONMARRA_SDL_FUNCTIONS)

// Opens SDL once, on whichever thread asks first. Null when the library or one of its functions
// is missing; `error` then says which.
const SdlApi* loadSdl(QString* error = nullptr);

// The functions, once loadSdl has succeeded.
inline const SdlApi& sdl() {
    return *loadSdl();
}

} // namespace tonmarra
