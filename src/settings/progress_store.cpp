#include "settings/progress_store.h"

#include "platform/safe_file.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <array>
#include <chrono>
#include <initializer_list>

namespace tonmarra {

namespace progress_schema {

namespace {

// Step n brings version n-1 to version n. A released step is never edited: a new column or
// table is a new step.
const std::array<const char*, 4> kStep1{
    "CREATE TABLE schema_version (version INTEGER NOT NULL)",
    "CREATE TABLE answers (id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, player TEXT NOT NULL,"
    " window TEXT NOT NULL, clef INTEGER NOT NULL, asked_key INTEGER NOT NULL, asked TEXT NOT NULL,"
    " answered TEXT NOT NULL, correct INTEGER NOT NULL, skipped INTEGER NOT NULL,"
    " response_ms INTEGER NOT NULL)",
    "CREATE INDEX answers_by_player_time ON answers (player, time_ms)",
    "INSERT INTO schema_version (version) VALUES (1)",
};
// How the answer was given, and the scores of games and timed drills.
const std::array<const char*, 3> kStep2{
    "ALTER TABLE answers ADD COLUMN source TEXT NOT NULL DEFAULT 'mouse'",
    "CREATE TABLE scores (id INTEGER PRIMARY KEY, time_ms INTEGER NOT NULL, player TEXT NOT NULL,"
    " window TEXT NOT NULL, clef INTEGER NOT NULL, score INTEGER NOT NULL)",
    "CREATE INDEX scores_by_player_time ON scores (player, time_ms)",
};

template <std::size_t N>
bool runStep(QSqlDatabase& db, const std::array<const char*, N>& statements, int version) {
    if (!db.transaction()) return false;
    QSqlQuery q(db);
    for (const char* sql : statements) {
        if (!q.exec(QString::fromLatin1(sql))) {
            db.rollback();
            return false;
        }
    }
    if (!q.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(version))) {
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace

int versionOf(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'schema_version'")) ||
        !q.next())
        return -1;
    if (q.value(0).toInt() == 0) {
        // A database with tables but no version is not one of ours.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) return -1;
        return q.value(0).toInt() == 0 ? 0 : -1;
    }
    if (!q.exec(QStringLiteral("SELECT version FROM schema_version")) || !q.next()) return -1;
    bool ok = false;
    const int version = q.value(0).toInt(&ok);
    return ok && version > 0 ? version : -1;
}

bool migrate(QSqlDatabase& db, int target) {
    const int version = versionOf(db);
    if (version < 0 || version > kVersion) return false;
    if (version < 1 && target >= 1 && !runStep(db, kStep1, 1)) return false;
    if (version < 2 && target >= 2 && !runStep(db, kStep2, 2)) return false;
    return true;
}

} // namespace progress_schema

namespace {

QString newConnectionName() {
    static QAtomicInteger<int> next = 0;
    return QStringLiteral("progress-") + QString::number(next.fetchAndAddRelaxed(1));
}

enum class Prepared { Ready, Unreadable, Newer };

// Opens the file, checks it is a sound database of ours and brings it to the current version.
Prepared openAndPrepare(const QString& path, const QString& connection) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open()) return Prepared::Unreadable;
    QSqlQuery q(db);
    // A file that is not a database fails here ("file is not a database").
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok"))
        return Prepared::Unreadable;
    q.finish();
    // Records of a newer program are left as they are; this one then records nothing.
    if (progress_schema::versionOf(db) > progress_schema::kVersion) return Prepared::Newer;
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.next() ||
        q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return Prepared::Unreadable;
    q.finish();
    return progress_schema::migrate(db) ? Prepared::Ready : Prepared::Unreadable;
}

void dropConnection(const QString& connection) {
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Qt binds a null text as SQL NULL, which the text columns refuse; an unset text is stored empty.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

void insertRow(QSqlQuery& insert, std::initializer_list<QVariant> values) {
    for (const QVariant& v : values)
        insert.addBindValue(v);
    insert.exec();
}

void moveLeftoversAside(const QString& path, const QString& keptAs) {
    // The journal belongs to the damaged file: it goes with it, and the next database must not
    // read it.
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo::exists(wal) && (keptAs.isEmpty() || !QFile::rename(wal, keptAs + QStringLiteral("-wal"))))
        QFile::remove(wal);
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

ProgressStore::ProgressStore() = default;

ProgressStore::~ProgressStore() {
    close();
}

ProgressOpenResult ProgressStore::open(const QString& path) {
    close();
    ProgressOpenResult result;
    const QString check = newConnectionName();
    const Prepared prepared = openAndPrepare(path, check);
    dropConnection(check);
    if (prepared == Prepared::Newer) return result;
    if (prepared != Prepared::Ready) {
        const QFileInfo info(path);
        // A file that is there but unreadable is kept; a folder that cannot hold one records nothing.
        if (!info.exists()) return result;
        result.keptAs = moveAside(path);
        if (result.keptAs.isEmpty()) return result;
        moveLeftoversAside(path, result.keptAs);
        const QString fresh = newConnectionName();
        const bool ok = openAndPrepare(path, fresh) == Prepared::Ready;
        dropConnection(fresh);
        if (!ok) return result;
        result.status = ProgressOpenResult::Replaced;
    } else {
        result.status = ProgressOpenResult::Opened;
    }
    path_ = path;
    stop_ = false;
    writer_ = std::thread(&ProgressStore::writerLoop, this, newConnectionName());
    return result;
}

void ProgressStore::record(AnswerRecord answer) {
    if (!isOpen()) return;
    const std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void ProgressStore::record(ScoreRecord score) {
    if (!isOpen()) return;
    const std::lock_guard lock(mutex_);
    scores_.push_back(std::move(score));
}

void ProgressStore::flush() {
    if (!isOpen()) return;
    std::unique_lock lock(mutex_);
    const quint64 ticket = ++flushRequested_;
    wake_.notify_one();
    flushed_.wait(lock, [&] { return flushDone_ >= ticket || stop_; });
}

void ProgressStore::close() {
    if (!writer_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
    flushed_.notify_all();
}

void ProgressStore::writerLoop(QString connection) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path_);
        const bool opened = db.open();
        QSqlQuery pragma(db);
        // In WAL mode NORMAL loses nothing a killed program committed; only a power cut may cost
        // the last batch.
        if (opened) pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        QSqlQuery insertAnswer(db);
        insertAnswer.prepare(QStringLiteral(
            "INSERT INTO answers (time_ms, player, window, clef, asked_key, asked, answered, correct,"
            " skipped, response_ms, source) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery insertScore(db);
        insertScore.prepare(
            QStringLiteral("INSERT INTO scores (time_ms, player, window, clef, score) VALUES (?, ?, ?, ?, ?)"));

        std::vector<AnswerRecord> answers;
        std::vector<ScoreRecord> scores;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, std::chrono::milliseconds(kBatchMs),
                           [&] { return stop_ || flushRequested_ > flushDone_; });
            const quint64 ticket = flushRequested_;
            const bool stopping = stop_;
            answers.swap(answers_);
            scores.swap(scores_);
            lock.unlock();
            if (opened && (!answers.empty() || !scores.empty()) && db.transaction()) {
                for (const AnswerRecord& a : answers)
                    insertRow(insertAnswer, {a.timeMs, text(a.player), text(a.window), a.clef, a.askedKey,
                                             text(a.asked), text(a.answered), int(a.right), int(a.skipped),
                                             a.responseMs, QString::fromLatin1(answerSourceName(a.source))});
                for (const ScoreRecord& s : scores)
                    insertRow(insertScore, {s.timeMs, text(s.player), text(s.window), s.clef, s.score});
                if (!db.commit()) db.rollback();
            }
            answers.clear();
            scores.clear();
            lock.lock();
            flushDone_ = ticket;
            flushed_.notify_all();
            if (stopping) break;
        }
        lock.unlock();
        insertAnswer.finish();
        insertScore.finish();
        pragma.finish();
    }
    dropConnection(connection);
}

ProgressStore& progressStore() {
    // Never destroyed: at exit Qt SQL's own globals may already be gone. The session's end
    // closes the store, committing the last answers, before the program ends.
    static ProgressStore* store = new ProgressStore;
    return *store;
}

} // namespace tonmarra
