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
// Creates the user folder and makes it the current directory. When it cannot be used (it is a
// file, or cannot be made or entered) a private temporary folder, removed at exit, becomes the
// current directory instead, so the program's scratch files never land in the folder it was
// started from, and nothing is kept; returns false then.
bool enterUserDir();
// Whether the user folder could be entered: without it nothing is read from or written to it.
bool userDirUsable();
// Tests mark the folder usable again.
void setUserDirUsable(bool usable);

// A shipped file by name, found case-insensitively in the data folder ("UHUH.WAV" finds
// "uhuh.wav"). "\" in a name is a folder separator. Empty when there is no such file.
QString findData(const QString& name);
// A file the program reads by a relative name: its own scratch files ("midi_tmp/...") from the
// current directory, everything else from the data folder only. Empty when there is none.
QString resolve(const QString& name);

} // namespace paths
} // namespace tonmarra
