#include "settings/user_log.h"

#include "platform/clock.h"
#include "settings/input_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kFieldMax = 40;
constexpr qint64 kMaxReadBytes = 64 * 1024;
constexpr char kEndOfFile = 26; // Ctrl+Z

QString cleanField(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c != u'"' && c.unicode() <= 0xff) out += c;
    out.truncate(kFieldMax);
    return out;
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

std::vector<LogRecord> parseUserLog(const QByteArray& bytes) {
    std::vector<LogRecord> records;
    // A CR alone ends a line too (a log whose line ends were rewritten); a CR LF then leaves
    // only a blank line behind, which is skipped.
    QString text = QString::fromLatin1(bytes);
    text.replace(u'\r', u'\n');
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (records.size() >= kUserLogRecords) break;
        const QString trimmed = line.trimmed().toString();
        if (trimmed.startsWith(QChar(kEndOfFile))) break;
        if (trimmed.isEmpty()) continue;
        InputReader in(trimmed);
        LogRecord r;
        for (QString& field : r.fields) {
            const auto item = in.readText();
            if (!item) break;
            field = cleanField(*item);
        }
        records.push_back(r);
    }
    return records;
}

std::vector<LogRecord> readUserLog(const QString& path) {
    // Only a plain file is read: opening a named pipe, say, would wait for a writer.
    if (!QFileInfo(path).isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return parseUserLog(file.read(kMaxReadBytes));
}

bool append_session_to_log(const AppState& state, const QString& path) {
    const LogRecord current = sessionRecord(state, clock());
    const QByteArray bytes = formatUserLog(current, readUserLog(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool append_session_to_log() {
    return append_session_to_log(appState());
}

} // namespace tonmarra
