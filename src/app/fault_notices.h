#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace tonmarra {

// What keeps the program from keeping its files, making sound or finding its own data, found at
// start and said once, plainly, in the main window.
struct StartFaults {
    bool userFolderUnusable = false; // it could not be made or entered
    bool userFolderReadOnly = false;
    bool userFolderFull = false;
    bool noSoundFont = false;
    bool noAudioDevice = false;
    bool dataFolderDamaged = false;
    bool midiFolderMissing = false; // "midi_tmp" could not be made
};

// The messages for these faults, one for each that applies.
QStringList startFaultMessages(const StartFaults& faults, const QString& userFolder, const QString& dataFolder);

// Less room than a session's files take.
inline constexpr qint64 kFullFolderBytes = 512 * 1024;
bool folderIsWritable(const QString& dir);
bool folderIsFull(const QString& dir);
// The data folder holds what the program cannot start well without.
bool dataFolderIsComplete(const QString& dir);

// What the media engine found, noted before the frame starts. The audio device is asked about
// only when the start faults are checked, so its opening can go on meanwhile.
void noteSoundFaults(bool noSoundFont, bool noAudioDevice);
void noteSoundFaults(bool noSoundFont, std::function<bool()> noAudioDevice);
// The user folder, data folder and sound checks together.
StartFaults checkStartFaults(bool midiFolderMade);

// A save that fails during the session is said once; later failures stay quiet. `file` is the
// file's name as the user knows it. A new session (or a test) resets it.
void reportSaveFailure(const QString& file, const QString& error);
void resetFaultNotices();

} // namespace tonmarra
