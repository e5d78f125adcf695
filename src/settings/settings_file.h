#pragma once
#include "settings/app_state.h"
#include "settings/interval_choices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tonmarra {

// Longest texts the settings hold; longer ones read from a file are cut.
inline constexpr int kPrintStringMax = 40;
inline constexpr int kCustomNoteNameMax = 3;
inline constexpr int kHallNameMax = 17;
inline constexpr int kReservedTextMax = 255;

// Whether the settings file can hold this text: a quoted text cannot hold a double quote, a bare
// text neither a double quote nor a comma, and no text a line end, a control character or a
// character outside the file's single-byte character set. Text boxes refuse anything else.
bool isStorableText(const QString& text, bool quoted);

// What a load found.
struct SettingsLoadResult {
    enum Status {
        Loaded,  // the file was read; out-of-range values were replaced (see `corrected`)
        Missing, // no file: first run, defaults
        Damaged, // the file could not be read or parsed: defaults
        FromBackup, // the file could not be read; the backup beside it was read instead
        Recovered,  // only some lines could be read: their fields are kept, the rest are defaults
    };
    Status status = Missing;
    // For a file that could not be read in full, the name it was moved to so that nothing is lost; empty when it could
    // not be moved (it is then left alone and the next save will not replace it).
    QString keptAs;
    // The fields whose stored value was out of range and fell back to its default.
    QStringList corrected;
};

// Reads and writes "qorvi.set": every setting, the Hall of Fame lists and the interval choices.
class SettingsFile {
public:
    static inline const QString kFileName = QStringLiteral("qorvi.set");
    // Larger files are not settings files (a real one is a few kilobytes).
    static constexpr qint64 kMaxFileSize = 64 * 1024;

    explicit SettingsFile(QString path = kFileName) : path_(std::move(path)) {}

    // Fills the persistent fields of `state` and the interval choices from the file, or from the
    // defaults when the file is missing or cannot be parsed. Session fields are left alone.
    SettingsLoadResult load(AppState& state, IntervalChoices& choices);
    SettingsLoadResult load() { return load(appState(), intervalChoices()); }

    // Replaces the file through a checked write, then keeps the file it replaced as the backup;
    // on failure returns false (`error` says why) and the old file stays as it was.
    bool save(const AppState& state, const IntervalChoices& choices, QString* error = nullptr);
    bool save() { return save(appState(), intervalChoices()); }

    const QString& path() const { return path_; }
    // The previous good file, read when this one cannot be.
    QString backupPath() const { return path_ + QStringLiteral(".bak"); }

    // The file's bytes for these settings.
    static QByteArray format(const AppState& state, const IntervalChoices& choices);
    // Parses the file's bytes into `state` and `choices`; false when they are short or
    // malformed, in which case neither is changed.
    static bool parse(const QByteArray& bytes, AppState& state, IntervalChoices& choices,
                      QStringList* corrected = nullptr);
    enum ParseResult { Complete, Partial, Unreadable };
    // Reads every line that reads in full (a line with an item too many or too few is skipped,
    // its fields left at their defaults); lines before and after a missing or extra line still
    // count from the start and from the end. Unreadable (nothing changed) when no line but the
    // note names read.
    static ParseResult recover(const QByteArray& bytes, AppState& state, IntervalChoices& choices,
                               QStringList* corrected = nullptr);
    // Puts the persistent fields back to their first-run values.
    static void resetPersistentFields(AppState& state);

private:
    QString path_;
    // Set when a damaged file could not be moved aside: saving must not replace it.
    bool damagedInPlace_ = false;
    // The bytes of the last good file read or written, and of the backup as it stands.
    QByteArray lastGood_;
    QByteArray backupBytes_;
};

} // namespace tonmarra
