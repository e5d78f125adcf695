#pragma once
#include "platform/shared_library.h"

#include <QString>
#include <fluidsynth.h>

namespace tonmarra {

// The FluidSynth functions the program calls. The library (and its thirty-odd dependencies: audio
// drivers, codecs, glib) is opened when the first sound needs it, not when the program starts.
// clang-format off
#define TONMARRA_FLUIDSYNTH_FUNCTIONS(X)                                                               \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum)   \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_set_log_function) X(fluid_synth_sfload)           \
    X(fluid_synth_add_sfont) X(fluid_synth_get_sfont_by_id) X(fluid_synth_write_float)                 \
    X(fluid_synth_noteon) X(fluid_synth_noteoff) X(fluid_synth_cc) X(fluid_synth_pitch_bend)           \
    X(fluid_synth_program_change) X(fluid_synth_program_select) X(fluid_synth_bank_select)             \
    X(fluid_synth_set_channel_type) X(fluid_synth_channel_pressure) X(fluid_synth_key_pressure)        \
    X(fluid_synth_all_sounds_off) X(fluid_synth_get_active_voice_count) X(fluid_synth_alloc_voice)     \
    X(fluid_synth_start_voice) X(new_fluid_sfont) X(delete_fluid_sfont) X(fluid_sfont_set_data)        \
    X(fluid_sfont_get_data) X(fluid_sfont_get_preset) X(new_fluid_preset) X(delete_fluid_preset)       \
    X(fluid_preset_set_data) X(fluid_preset_get_data) X(fluid_preset_get_sfont) X(new_fluid_sample)    \
    X(delete_fluid_sample) X(fluid_sample_set_name) X(fluid_sample_set_sound_data)                     \
    X(fluid_sample_set_loop) X(fluid_sample_set_pitch) X(fluid_voice_optimize_sample)                  \
    X(fluid_voice_gen_set) X(fluid_voice_gen_incr) X(fluid_voice_add_mod) X(fluid_mod_sizeof)          \
    X(fluid_mod_set_source1) X(fluid_mod_set_source2) X(fluid_mod_set_dest) X(fluid_mod_set_amount)    \
    X(fluid_mod_get_dest) X(fluid_mod_get_source1) X(fluid_mod_get_flags1) X(fluid_mod_get_source2)    \
    X(fluid_mod_get_flags2) X(fluid_mod_get_amount) X(fluid_mod_test_identity)
// clang-format on

TONMARRA_FUNCTION_TABLE(FluidSynthApi, TONMARRA_FLUIDSYNTH_FUNCTIONS)

// Opens FluidSynth once, on whichever thread asks first, and silences its own log (the engine
// reports what matters once). Null when the library or one of its functions is missing; `error`
// then says which.
const FluidSynthApi* loadFluidSynth(QString* error = nullptr);

// The functions, once loadFluidSynth has succeeded.
inline const FluidSynthApi& fluid() {
    return *loadFluidSynth();
}

} // namespace tonmarra
