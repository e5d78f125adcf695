#include "app/fault_notices.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tonmarra {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct NoticeState {
    bool noSoundFont = false;
    std::function<bool()> noAudioDevice;
    bool saveFailureSaid = false;
};

NoticeState& state() {
    static NoticeState s;
    return s;
}

} // namespace

QStringList startFaultMessages(const StartFaults& f, const QString& userFolder, const QString& dataFolder) {
    QStringList out;
    if (f.userFolderUnusable)
        out << QStringLiteral("Tonmarra cannot use its folder ") + userFolder + QStringLiteral(".") + kCrLf +
                   QStringLiteral("Settings and scores will not be kept.");
    else if (f.userFolderReadOnly)
        out << QStringLiteral("Tonmarra cannot write in its folder ") + userFolder + QStringLiteral(".") + kCrLf +
                   QStringLiteral("Nothing will be saved: settings and scores of this session will not be kept.");
    else if (f.userFolderFull)
        out << QStringLiteral("The disk that holds Tonmarra's folder ") + userFolder +
                   QStringLiteral(" is full.") + kCrLf +
                   QStringLiteral("Nothing will be saved until some room is made: settings and scores of this "
                                  "session may not be kept.");
    if (f.noSoundFont)
        out << QStringLiteral("Tonmarra found no General MIDI SoundFont, so it cannot play notes or music.") + kCrLf +
                   kCrLf +
                   QStringLiteral("To hear them, install one (for example the package fluid-soundfont-gm) and "
                                  "start Tonmarra again.");
    if (f.noAudioDevice)
        out << QStringLiteral("Tonmarra found no sound device it can play through, so there will be no sound.") +
                   kCrLf + kCrLf +
                   QStringLiteral("Check that a sound card or headphones are connected and not in use by another "
                                  "program.");
    if (f.dataFolderDamaged)
        out << QStringLiteral("Tonmarra's own files in ") + dataFolder +
                   QStringLiteral(" are missing or damaged, so pictures, sounds or help may be missing.") + kCrLf +
                   kCrLf + QStringLiteral("Please reinstall Tonmarra.");
    if (f.midiFolderMissing && !f.userFolderUnusable)
        out << QStringLiteral("Tonmarra could not make its folder \"midi_tmp\" in ") + userFolder +
                   QStringLiteral(", so it cannot play notes.");
    return out;
}

bool folderIsWritable(const QString& dir) {
    struct statvfs fs{};
    const QByteArray name = QFile::encodeName(dir);
    if (::statvfs(name.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return false;
    return ::access(name.constData(), W_OK | X_OK) == 0;
}

bool folderIsFull(const QString& dir) {
    struct statvfs fs{};
    if (::statvfs(QFile::encodeName(dir).constData(), &fs) != 0) return false;
    return static_cast<qint64>(fs.f_bavail) * static_cast<qint64>(fs.f_frsize) < kFullFolderBytes;
}

bool dataFolderIsComplete(const QString& dir) {
    if (!QFileInfo(dir).isDir()) return false;
    for (const char* name : {"piano.grf", "uhuh.wav", "help/index.html"}) {
        const QFileInfo file(dir + QLatin1Char('/') + QLatin1String(name));
        if (!file.isFile() || file.size() == 0) return false;
    }
    return !QDir(dir + QStringLiteral("/icons")).isEmpty();
}

void noteSoundFaults(bool noSoundFont, bool noAudioDevice) {
    noteSoundFaults(noSoundFont, [noAudioDevice] { return noAudioDevice; });
}

void noteSoundFaults(bool noSoundFont, std::function<bool()> noAudioDevice) {
    state().noSoundFont = noSoundFont;
    state().noAudioDevice = std::move(noAudioDevice);
}

StartFaults checkStartFaults(bool midiFolderMade) {
    StartFaults f;
    f.userFolderUnusable = !paths::userDirUsable();
    if (!f.userFolderUnusable) {
        // The files are written relative to the current folder, which is the user folder.
        const QString here = QDir::currentPath();
        f.userFolderReadOnly = !folderIsWritable(here);
        f.userFolderFull = !f.userFolderReadOnly && folderIsFull(here);
    }
    f.noSoundFont = state().noSoundFont;
    f.noAudioDevice = state().noAudioDevice && state().noAudioDevice();
    f.dataFolderDamaged = !dataFolderIsComplete(paths::dataDir());
    f.midiFolderMissing = !midiFolderMade;
    return f;
}

void reportSaveFailure(const QString& file, const QString& error) {
    if (state().saveFailureSaid) return;
    state().saveFailureSaid = true;
    dialogs().message(QStringLiteral("Tonmarra could not save \"") + file + QStringLiteral("\" (") + error +
                          QStringLiteral(").") + kCrLf + kCrLf +
                          QStringLiteral("What was saved before is kept as it was. Make some room on the disk "
                                         "so that this session's settings and scores can be saved."),
                      MsgButtons::Ok, MsgIcon::Exclamation);
}

void resetFaultNotices() { state().saveFailureSaid = false; }

} // namespace tonmarra
