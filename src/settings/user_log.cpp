#include "settings/user_log.h"

#include "platform/clock.h"
#include "platform/safe_file.h"
#include "settings/input_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kFieldMax = 40;
constexpr qint64 kMaxReadBytes = 64 * 1024;
constexpr char kEndOfFile = 26; // Ctrl+Z

bool isLogCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u != u'"' && u <= 0xff && !(u >= 0x7f && u <= 0x9f);
}

QString cleanField(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (isLogCharacter(c)) out += c;
    out.truncate(kFieldMax);
    return out;
}

// A record line as the log writes it: six quoted texts parted by blanks or commas.
const QRegularExpression& recordLine() {
    static const QRegularExpression re(QStringLiteral(R"(^"[^"]*"(?:[ \t]*[ ,][ \t]*"[^"]*"){5}$)"));
    return re;
}

// A line the log would never write: over-long, cut short, not six quoted texts, or holding
// characters that are not text.
bool isDamagedLine(const QString& trimmed) {
    if (trimmed.size() > 6 * (kFieldMax + 3)) return true;
    for (const QChar c : trimmed)
        if (c.unicode() < 0x20 && c != u'\t') return true;
    if (!recordLine().match(trimmed).hasMatch()) return true;
    InputReader in(trimmed);
    for (int i = 0; i < 6; ++i) {
        const auto item = in.readText();
        if (!item || item->size() > kFieldMax || cleanField(*item) != *item) return true;
    }
    return false;
}

QString quoted(const QString& text) {
    return u'"' + cleanField(text) + u'"';
}

} // namespace

bool LogRecord::isEmpty() const {
    return std::all_of(fields.begin(), fields.end(), [](const QString& f) { return f.isEmpty(); });
}

QString count_text(int n) {
    QString text = QString::number(n);
    if (text.size() < 4) text += QString(4 - text.size(), u' ');
    return text;
}

QString clef_pair(int treble, int bass) {
    return count_text(treble) + QStringLiteral("T,") + count_text(bass) + QStringLiteral("B");
}

int elapsed_minutes(double startSeconds, double nowSeconds) {
    const int start = static_cast<int>(std::floor(startSeconds));
    int now = static_cast<int>(std::floor(nowSeconds));
    now -= now % 60;
    const int seconds = now >= start ? now - start : kSecondsPerDay - start + now;
    return seconds / 60;
}

QString elapsedText(int minutes) {
    return minutes < 0 ? QString::number(minutes) : u' ' + QString::number(minutes);
}

int incorrectCount(int answers, int correct) {
    return std::max(0, answers - correct);
}

LogRecord sessionRecord(const AppState& state, Clock& clock) {
    LogRecord r;
    // Field 1 holds what the log window calls " Incorrect": the answers that were not correct.
    r.fields[LogRecord::Incorrect] = clef_pair(incorrectCount(state.treble_answers, state.treble_correct),
                                               incorrectCount(state.bass_answers, state.bass_correct));
    r.fields[LogRecord::Correct] = clef_pair(state.treble_correct, state.bass_correct);
    r.fields[LogRecord::StartTime] = state.session_start_clock.left(5);
    r.fields[LogRecord::EndTime] = clock.timeText().left(5);
    r.fields[LogRecord::Elapsed] =
        elapsedText(elapsed_minutes(state.session_start_seconds, clock.secondsSinceMidnight()));
    r.fields[LogRecord::Date] = clock.dateText();
    return r;
}

QByteArray formatUserLog(const LogRecord& current, const std::vector<LogRecord>& stored) {
    QString text;
    const auto write = [&text](const LogRecord& r) {
        for (std::size_t i = 0; i < r.fields.size(); ++i) {
            if (i > 0) text += u' ';
            text += quoted(r.fields[i]);
        }
        text += QStringLiteral("\r\n");
    };
    write(current);
    for (std::size_t i = 0; i + 1 < kUserLogRecords; ++i)
        write(i < stored.size() ? stored[i] : LogRecord{});
    text += QChar(kEndOfFile);
    text += QStringLiteral("\r\n");
    return text.toLatin1();
}

std::vector<LogRecord> parseUserLog(const QByteArray& bytes, bool* damaged) {
    std::vector<LogRecord> records;
    bool bad = false, ended = false;
    // A CR alone ends a line too (a log whose line ends were rewritten); a CR LF then leaves
    // only a blank line behind, which is skipped.
    QString text = QString::fromLatin1(bytes);
    text.replace(u'\r', u'\n');
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QString trimmed = line.trimmed().toString();
        if (trimmed.startsWith(QChar(kEndOfFile))) {
            ended = true;
            break;
        }
        if (trimmed.isEmpty()) continue;
        if (records.size() >= kUserLogRecords) {
            bad = true; // more sessions than the log keeps: not ours to drop
            break;
        }
        bad = bad || isDamagedLine(trimmed);
        InputReader in(trimmed);
        LogRecord r;
        for (QString& field : r.fields) {
            const auto item = in.readText();
            if (!item) break;
            field = cleanField(*item);
        }
        records.push_back(r);
    }
    // A log the program wrote always ends with its Ctrl+Z line; without it, it was cut short.
    if (damaged) *damaged = bad || (!ended && !bytes.isEmpty());
    return records;
}

std::vector<LogRecord> readUserLog(const QString& path, bool* damaged) {
    if (damaged) *damaged = false;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return {};
    // Only a plain file is read: opening a named pipe, say, would wait for a writer.
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        if (damaged) *damaged = true;
        return {};
    }
    const QByteArray bytes = file.read(kMaxReadBytes + 1);
    const bool tooLarge = bytes.size() > kMaxReadBytes;
    std::vector<LogRecord> records = parseUserLog(bytes.left(kMaxReadBytes), damaged);
    if (damaged && tooLarge) *damaged = true;
    return records;
}

bool append_session_to_log(const AppState& state, const QString& path) {
    const LogRecord current = sessionRecord(state, clock());
    return replaceFileChecked(path, formatUserLog(current, readUserLog(path)));
}

bool append_session_to_log() {
    if (sessionLog().isOpen()) return sessionLog().write(appState());
    return append_session_to_log(appState());
}

SessionLog& sessionLog() {
    static SessionLog log;
    return log;
}

SessionLog::Opened SessionLog::open(const QString& path) {
    path_ = path;
    open_ = true;
    written_.clear();
    bool damaged = false;
    earlier_ = readUserLog(path_, &damaged);
    Opened result;
    if (damaged) {
        result.damaged = true;
        result.keptAs = moveAside(path_);
        // Where the unreadable log cannot be moved, it is not replaced either.
        keptInPlace_ = result.keptAs.isEmpty();
    } else {
        keptInPlace_ = false;
    }
    return result;
}

void SessionLog::close() {
    open_ = false;
    earlier_.clear();
    written_.clear();
}

bool SessionLog::write(const AppState& state, QString* error) {
    if (!open_) return false;
    if (keptInPlace_) {
        if ((QFileInfo::exists(path_) || QFileInfo(path_).isSymLink()) && moveAside(path_).isEmpty()) {
            if (error) *error = QStringLiteral("cannot move the unreadable ") + path_ + QStringLiteral(" aside");
            return false;
        }
        keptInPlace_ = false;
    }
    const QByteArray bytes = formatUserLog(sessionRecord(state, clock()), earlier_);
    if (bytes == written_) return true;
    if (!replaceFileChecked(path_, bytes, error)) return false;
    written_ = bytes;
    return true;
}

const std::vector<LogRecord>& earlierSessions() {
    static std::vector<LogRecord> read;
    if (sessionLog().isOpen()) return sessionLog().earlier();
    read = readUserLog();
    return read;
}

} // namespace tonmarra
