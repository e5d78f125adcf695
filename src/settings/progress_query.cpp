#include "settings/progress_query.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace tonmarra {

namespace {

AnswerSource sourceNamed(const QString& name) {
    if (name == QLatin1String("keyboard")) return AnswerSource::Keyboard;
    if (name == QLatin1String("played")) return AnswerSource::Played;
    return AnswerSource::Mouse;
}

// Runs `read` on a connection of its own; in WAL mode reading never waits for the writer.
template <typename Read>
void withDatabase(const QString& path, Read read) {
    if (!QFileInfo(path).isFile()) return;
    static QAtomicInteger<int> next = 0;
    const QString name = QStringLiteral("progress-read-") + QString::number(next.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            read(db);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QString whereClause(const ProgressFilter& f) {
    QString where = QStringLiteral(" WHERE time_ms >= :from");
    if (f.toMs > 0) where += QStringLiteral(" AND time_ms < :to");
    if (f.player) where += QStringLiteral(" AND player = :player");
    return where;
}

void bindFilter(QSqlQuery& q, const ProgressFilter& f) {
    q.bindValue(QStringLiteral(":from"), f.fromMs);
    if (f.toMs > 0) q.bindValue(QStringLiteral(":to"), f.toMs);
    if (f.player) q.bindValue(QStringLiteral(":player"), *f.player);
}

} // namespace

std::vector<AnswerRecord> readAnswers(const QString& path, const ProgressFilter& filter) {
    std::vector<AnswerRecord> out;
    withDatabase(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT time_ms, player, window, clef, asked_key, asked, answered, correct,"
                                 " skipped, response_ms, source FROM answers") +
                  whereClause(filter) + QStringLiteral(" ORDER BY time_ms, id"));
        bindFilter(q, filter);
        if (!q.exec()) return;
        while (q.next()) {
            AnswerRecord a;
            a.timeMs = q.value(0).toLongLong();
            a.player = q.value(1).toString();
            a.window = q.value(2).toString();
            a.clef = q.value(3).toInt();
            a.askedKey = q.value(4).toInt();
            a.asked = q.value(5).toString();
            a.answered = q.value(6).toString();
            a.right = q.value(7).toInt() != 0;
            a.skipped = q.value(8).toInt() != 0;
            a.responseMs = q.value(9).toInt();
            a.source = sourceNamed(q.value(10).toString());
            out.push_back(std::move(a));
        }
    });
    return out;
}

std::vector<ScoreRecord> readScores(const QString& path, const ProgressFilter& filter) {
    std::vector<ScoreRecord> out;
    withDatabase(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT time_ms, player, window, clef, score FROM scores") +
                  whereClause(filter) + QStringLiteral(" ORDER BY time_ms, id"));
        bindFilter(q, filter);
        if (!q.exec()) return;
        while (q.next())
            out.push_back(ScoreRecord{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                                      q.value(3).toInt(), q.value(4).toInt()});
    });
    return out;
}

QStringList readPlayers(const QString& path) {
    QStringList out;
    withDatabase(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT DISTINCT player FROM answers ORDER BY player"))) return;
        while (q.next())
            out << q.value(0).toString();
    });
    return out;
}

} // namespace tonmarra
