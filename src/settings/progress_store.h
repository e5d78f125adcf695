#pragma once
// The answer records: every answer of every drill and game, in one SQLite database beside the
// settings file. Answers are queued on the GUI thread and a writer thread with its own
// connection commits them in batches, so the GUI thread never waits for the disk and a killed
// program loses at most the last second of answers.
#include "platform/answer_source.h"

#include <QString>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QSqlDatabase;

namespace tonmarra {

struct AnswerRecord {
    qint64 timeMs = 0; // milliseconds since the epoch, UTC
    QString player{};
    QString window{};  // "Sight Reading", "Note Game", ...
    int clef = -1;     // 0 treble, 1 bass, -1 none
    int askedKey = -1; // piano key (0 = lowest A) when a note was asked, else -1
    QString asked{};
    QString answered{};
    bool right = false;
    bool skipped = false;
    int responseMs = 0;
    AnswerSource source = AnswerSource::Mouse;
    bool operator==(const AnswerRecord&) const = default;
};

// The end of a game or a timed drill.
struct ScoreRecord {
    qint64 timeMs = 0;
    QString player;
    QString window;
    int clef = -1;
    int score = 0;
    bool operator==(const ScoreRecord&) const = default;
};

namespace progress_schema {
inline constexpr int kVersion = 2;
inline const QString kFileName = QStringLiteral("progress.sqlite");
// Brings an open database from whatever version it has up to `target`; false when a step fails
// or the database is newer than this program knows.
bool migrate(QSqlDatabase& db, int target = kVersion);
// 0 for an empty database.
int versionOf(QSqlDatabase& db);
} // namespace progress_schema

struct ProgressOpenResult {
    enum Status { Opened, Replaced, Unusable };
    Status status = Unusable;
    QString keptAs; // where a damaged database was moved
};

class ProgressStore {
public:
    ProgressStore();
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // Opens (or creates) the database and starts the writer. A damaged or unreadable file is moved
    // aside and a new one started; Unusable leaves the store closed and recording nothing.
    ProgressOpenResult open(const QString& path);
    bool isOpen() const { return writer_.joinable(); }
    const QString& path() const { return path_; }

    // Queues the answer; the writer commits it within a second. Nothing happens when closed.
    void record(AnswerRecord answer);
    void record(ScoreRecord score);
    // Commits everything queued and returns once it is on disk.
    void flush();
    // Flushes and stops the writer.
    void close();

    // How often the writer commits.
    static constexpr int kBatchMs = 1000;

private:
    void writerLoop(QString connection);

    QString path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable flushed_;
    std::vector<AnswerRecord> answers_;
    std::vector<ScoreRecord> scores_;
    quint64 flushRequested_ = 0;
    quint64 flushDone_ = 0;
    bool stop_ = false;
    std::thread writer_;
};

// The program's store. Tests open their own.
ProgressStore& progressStore();

} // namespace tonmarra
