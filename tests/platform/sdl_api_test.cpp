#include "platform/sdl_api.h"

#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

// Every function of the table is found, and the audio subsystem comes up through them (the
// tests run with SDL's dummy driver).
TEST(SdlApiTest, SdlOpensWithEveryFunctionTheProgramCalls) {
    QString why;
    const SdlApi* api = loadSdl(&why);
    ASSERT_NE(api, nullptr) << qPrintable(why);
    ASSERT_EQ(api->SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << api->SDL_GetError();
    EXPECT_GE(api->SDL_GetNumAudioDevices(0), 0);
    api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
