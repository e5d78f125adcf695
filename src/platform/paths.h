#pragma once
#include <QString>

namespace tonmarra {

// Where files live. The data folder holds what the program ships (read-only); the user folder
// holds what it writes ("qorvi.set", "qorvi.ss", "midi_tmp") and is the current directory
// while the program runs, so relative names resolve there.
namespace paths {

QString dataDir();
QString userDir();
// Tests point both folders elsewhere.
void setDataDir(const QString& dir);
void setUserDir(const QString& dir);
// Creates the user folder and makes it the current directory.
bool enterUserDir();

// A shipped file by name, found case-insensitively in the data folder ("UHUH.WAV" finds
// "uhuh.wav"). "\" in a name is a folder separator. Empty when there is no such file.
QString findData(const QString& name);
// A file the program reads by a relative name: the user folder first (for "midi_tmp/..."),
// then the data folder. Empty when neither has it.
QString resolve(const QString& name);

} // namespace paths
} // namespace tonmarra
