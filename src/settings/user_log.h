#pragma once
#include "settings/app_state.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

namespace tonmarra {

class Clock;

inline const QString kUserLogFileName = QStringLiteral("qorvi.ss");
inline constexpr int kUserLogRecords = 16;

// One session of the user log: six texts, in file order.
struct LogRecord {
    enum Field { Incorrect = 0, Correct = 1, StartTime = 2, EndTime = 3, Elapsed = 4, Date = 5 };
    std::array<QString, 6> fields;

    bool isEmpty() const;
    bool operator==(const LogRecord&) const = default;
};

// The digits of n, padded with blanks to four characters.
QString count_text(int n);
// "12  T,3   B" for 12 treble and 3 bass.
QString clef_pair(int treble, int bass);
// Whole minutes from the session's start to now (both seconds since midnight), across midnight.
int elapsed_minutes(double startSeconds, double nowSeconds);
// The elapsed minutes as the log writes them: a leading blank before a non-negative number.
QString elapsedText(int minutes);
// The answers that were not correct; never negative.
int incorrectCount(int answers, int correct);

// The record of the current session, timed by `clock`.
LogRecord sessionRecord(const AppState& state, Clock& clock);
// The whole log: the current record, the stored records 0 to 14 (positions without a record as
// empty texts) and the Ctrl+Z line.
QByteArray formatUserLog(const LogRecord& current, const std::vector<LogRecord>& stored);
// The records of a log file, newest first, at most sixteen. Reads what it can of a missing
// Ctrl+Z line, blank lines, short records and more than sixteen records; `damaged` tells
// whether the file holds anything the log would not have written (a line over-long, cut
// short or not text, no Ctrl+Z line, more records than it keeps).
std::vector<LogRecord> parseUserLog(const QByteArray& bytes, bool* damaged = nullptr);
// The records of "qorvi.ss" (or `path`); none when it is missing or unreadable (`damaged` is
// then true for an unreadable one).
std::vector<LogRecord> readUserLog(const QString& path = kUserLogFileName, bool* damaged = nullptr);

// Puts the current session at the top of the log, keeping sixteen records. The file is replaced
// through a checked write; false when it could not be written (the old log then stays as it was).
// Once the session's log is open, the session's record is written on top of the earlier ones.
bool append_session_to_log(const AppState& state, const QString& path = kUserLogFileName);
bool append_session_to_log();

// The log of the running session: the earlier sessions read once at its start, and the current
// session's record written on top of them again and again as the session runs, so a crash or a
// power cut keeps the session.
class SessionLog {
public:
    struct Opened {
        bool damaged = false; // the file held more than the log writes
        QString keptAs;       // where the damaged file was moved; empty when it could not be
    };
    // Reads the earlier sessions; a damaged log is moved aside before anything is written.
    Opened open(const QString& path = kUserLogFileName);
    void close();
    bool isOpen() const { return open_; }
    const std::vector<LogRecord>& earlier() const { return earlier_; }
    // Writes the current session on top of the earlier ones (nothing when the file already says
    // so); false, with the old file kept, when it could not be written.
    bool write(const AppState& state, QString* error = nullptr);

private:
    QString path_ = kUserLogFileName;
    bool open_ = false;
    bool keptInPlace_ = false;
    std::vector<LogRecord> earlier_;
    QByteArray written_;
};

SessionLog& sessionLog();
// The sessions before this one: the open session log's, or the file's when none is open.
const std::vector<LogRecord>& earlierSessions();

} // namespace tonmarra
