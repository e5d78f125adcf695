#pragma once
#include <QByteArray>
#include <QString>

namespace tonmarra {

// Replaces the file at `path` with `bytes` so that a full disk, a quota, a crash or a planted
// link can never leave it half written or empty: the bytes go to a new file beside it, created
// exclusively (never through an existing name or link), every byte is checked to have reached
// the disk, and only then is the new file renamed over the old one. On any failure the old file
// is left byte for byte as it was, the new one is removed, and `error` (when given) says why.
bool replaceFileChecked(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Moves an unreadable file out of the way under a new name beside it ("<name>.bad-<date>"), so
// that nothing the user had is overwritten; returns the new name, or empty when it could not move.
QString moveAside(const QString& path);

// The prefix of the temporary files `replaceFileChecked` makes beside `path`'s file name; what a
// killed save leaves behind starts with it.
QString partialFilePrefix(const QString& fileName);

} // namespace tonmarra
