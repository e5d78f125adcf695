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
// The records of a log file, newest first, at most sixteen. Tolerates a missing Ctrl+Z line,
// blank lines, short records and more than sixteen records.
std::vector<LogRecord> parseUserLog(const QByteArray& bytes);
// The records of "qorvi.ss" (or `path`); none when it is missing or unreadable.
std::vector<LogRecord> readUserLog(const QString& path = kUserLogFileName);

// Puts the current session at the top of the log, keeping sixteen records. The file is replaced
// atomically; false when it could not be written (the old log then stays as it was).
bool append_session_to_log(const AppState& state, const QString& path = kUserLogFileName);
bool append_session_to_log();

} // namespace tonmarra
