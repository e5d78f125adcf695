#include "sound/sound_player.h"

#include "notation/info_windows.h"
#include "platform/media_device.h"
#include "platform/input_guard.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"

namespace tonmarra {

namespace {

SoundPlayerHooks& hooks() {
    static SoundPlayerHooks h;
    return h;
}

const QString kOpen = QStringLiteral("Open");
const QString kPlay = QStringLiteral("play");
const QString kClose = QStringLiteral("Close");

// Every result is ignored on purpose: a missing file or device simply stays silent.
void play(MediaKind device, const QString& name, bool wait) {
    MediaDevice& d = mediaDevice();
    d.command(device, kClose);
    d.setFileName(device, soundFilePath(name));
    d.command(device, kOpen);
    if (wait) d.setWait(device, true);
    d.command(device, kPlay);
    // Input given while the sound played to its end is not an answer.
    if (wait) dropInputGivenUntilNow();
}

} // namespace

QString soundFilePath(const QString& name) {
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString found = paths::resolve(relative);
    if (!found.isEmpty()) return found;
    // Not there: the device gets the name in the program folder and fails silently.
    QString folder = appState().program_folder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + relative;
}

void setSoundPlayerHooks(SoundPlayerHooks h) {
    hooks() = std::move(h);
}

void playMidi(const QString& name) {
    play(MediaKind::Sequencer, name, false);
}

void playMidiWait(const QString& name) {
    play(MediaKind::Sequencer, name, true);
}

void playWave(const QString& name) {
    play(MediaKind::WaveAudio, name, false);
}

void stopMidi() {
    mediaDevice().command(MediaKind::Sequencer, kClose);
}

void playNoteMotif(int key) {
    show_busy_pointer();
    playMidiWait(motifFileName(key));
    show_normal_pointer();
}

void playNoteMotifIfSoundOn(int key) {
    if (appState().sound_on) playNoteMotif(key);
}

void playFanfare() {
    playMidi(QStringLiteral("8noterwd.mid"));
}

void stopSound() {
    stopMidi();
    if (hooks().hideSongTitle) hooks().hideSongTitle();
}

void toggleSound() {
    AppState& s = appState();
    s.sound_on = !s.sound_on;
    if (!s.sound_on) stopSound();
    if (s.sound_on) mediaDevice().prepare();
    const QString text = QStringLiteral("Optional sound is now turned ") +
                         (s.sound_on ? QStringLiteral("ON.") : QStringLiteral("OFF."));
    if (hooks().showPrompt)
        hooks().showPrompt(text);
    else
        showPrompt(text, 1, true, 0, 0);
    updateSoundMenuCaption();
}

void updateSoundMenuCaption() {
    const SoundPlayerHooks& h = hooks();
    if (!h.setSoundMenuCaption) return;
    const QString current =
        h.soundMenuCaption ? h.soundMenuCaption() : QString::fromLatin1(kSoundMenuCaption);
    h.setSoundMenuCaption(current.left(13) + QStringLiteral(" - ") +
                          (appState().sound_on ? QStringLiteral("OFF") : QStringLiteral("ON")));
}

} // namespace tonmarra
