#pragma once
// What every command test starts from: a fresh user folder with its sound folder, a media device
// that records instead of playing, and the settings of a first start.
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/temp_current_dir.h"

#include <QDir>

namespace tonmarra::test {

struct CommandTestFolder {
    TempCurrentDir folder;
    InstalledRecordingMediaDevice media;
    CommandTestFolder() {
        QDir().mkpath(QStringLiteral("midi_tmp"));
        resetAppState();
    }
};

} // namespace tonmarra::test
