#pragma once
#include <QString>
#include <functional>

namespace tonmarra {

// The one place where sound leaves the program: MIDI files on the Sequencer device, WAV effects
// on the WaveAudio device, the sound switch and the stop button. Names are relative to the
// program folder ("8noterwd.mid", "midi_tmp\\midtmp39.mid"); a failed command is silent.

// Each play first closes what the device held, so a new sound cuts off the one before it.
void playMidi(const QString& name);
// Returns when the file has ended; meanwhile no window reacts.
void playMidiWait(const QString& name);
void playWave(const QString& name);
void stopMidi();
// The motif of a key, waited for, with the busy pointer.
void playNoteMotif(int key);
// The same, only while the sound switch is on.
void playNoteMotifIfSoundOn(int key);
void playFanfare();
// Stops the music and hides the main window's song title.
void stopSound();
// The sound switch: inverts it, stops the music when it goes off, says so and updates the menu.
void toggleSound();
// "&Toggle Sound - OFF" while the sound is on, "&Toggle Sound - ON" while it is off: the state
// the next toggle sets.
void updateSoundMenuCaption();

// The caption of the sound switch menu item before its state is appended.
inline constexpr char kSoundMenuCaption[] = "&Toggle Sound";

// The full name a device is given: the program folder followed by the relative name, with "\"
// as "/"; a shipped file is found in the data folder when the user folder has no such file.
QString soundFilePath(const QString& name);

// The main window's parts this service touches, registered by the main window. Any left empty
// is skipped, except showPrompt, which falls back to the prompt window.
struct SoundPlayerHooks {
    std::function<QString()> soundMenuCaption; // the caption of "mnuOPsound" now
    std::function<void(const QString&)> setSoundMenuCaption;
    std::function<void()> hideSongTitle;            // hides Label1, the song title
    std::function<void(const QString&)> showPrompt; // the modal, centred message with OK
};
void setSoundPlayerHooks(SoundPlayerHooks hooks);

} // namespace tonmarra
