#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace tonmarra {

// How much a replaced file must survive. Settings and logs must survive a power cut; the
// program's own scratch files (sounds) are rebuilt from scratch and need not wait for the disk.
enum class Durability { Synced, Scratch };

// Replaces the file at `path` with `bytes` so that a full disk, a quota, a crash or a planted
// link can never leave it half written or empty: the bytes go to a new file beside it, created
// exclusively (never through an existing name or link), every byte is checked to have reached
// the disk, and only then is the new file renamed over the old one. On any failure the old file
// is left byte for byte as it was, the new one is removed, and `error` (when given) says why.
bool replaceFileChecked(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                        Durability durability = Durability::Synced);

// Moves an unreadable file out of the way under a new name beside it ("<name>.bad-<date>"), so
// that nothing the user had is overwritten, and lets its owner read and write it again; returns
// the new name, or empty when it could not move.
QString moveAside(const QString& path);

// The prefix of the temporary files `replaceFileChecked` makes beside `path`'s file name; what a
// killed save leaves behind starts with it.
QString partialFilePrefix(const QString& fileName);

// Removes what interrupted saves left in `dir`: files named with a partial-file prefix and a
// six-character tail. Returns how many were removed.
int removePartialFiles(const QString& dir);

// Fault injection for tests and the fuzzer: the hook sees every system call a checked write
// makes, in order, and answers 0 to let it run, an errno value to make it fail with that error,
// or kShortWrite to make a write put down only part of its bytes. Null removes the hook.
enum class FileStep { Create, Write, Sync, Close, Rename };
inline constexpr int kShortWrite = -1;
using FileFaultHook = std::function<int(FileStep)>;
void setFileFaultHook(FileFaultHook hook);

} // namespace tonmarra
