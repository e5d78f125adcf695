#include "settings/progress_store.h"

#include "settings/extra_settings.h"
#include "settings/progress_query.h"
#include "settings/progress_recorder.h"
#include "support/scripted_dialogs.h"
#include "support/temp_current_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tonmarra;

namespace {

AnswerRecord answer(int n) {
    AnswerRecord a;
    a.timeMs = 1'700'000'000'000 + n;
    a.player = QStringLiteral("Zoë");
    a.window = QStringLiteral("Sight Reading");
    a.clef = n % 2;
    a.askedKey = 30 + n % 20;
    a.asked = QStringLiteral("C#");
    a.answered = n % 3 == 0 ? QStringLiteral("D") : QStringLiteral("C#");
    a.right = n % 3 != 0;
    a.skipped = n % 7 == 0;
    a.responseMs = 400 + n;
    a.source = n % 2 ? AnswerSource::Keyboard : AnswerSource::Played;
    return a;
}

// A plain connection for looking inside, closed with the object.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawDb() {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(kName, false); }
    QVariant scalar(const QString& sql) const {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }

private:
    static inline const QString kName = QStringLiteral("raw-test");
};

} // namespace

TEST(ProgressStore, AnEmptyFolderGetsTheCurrentSchemaInWalMode) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    ProgressStore store;
    EXPECT_EQ(store.open(path).status, ProgressOpenResult::Opened);
    store.close();
    RawDb raw(path);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT version FROM schema_version")).toInt(), progress_schema::kVersion);
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

TEST(ProgressStore, AnOlderDatabaseIsBroughtUpToDateKeepingItsAnswers) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    {
        RawDb raw(path);
        QSqlDatabase db = raw.db();
        ASSERT_TRUE(progress_schema::migrate(db, 1));
        ASSERT_EQ(progress_schema::versionOf(db), 1);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO answers (time_ms, player, window, clef, asked_key, asked, answered, correct, skipped,"
            " response_ms) VALUES (5, 'Ann', 'Piano Keys', 1, 27, 'E', 'F', 0, 0, 900)")));
    }
    ProgressStore store;
    ASSERT_EQ(store.open(path).status, ProgressOpenResult::Opened);
    store.record(answer(1));
    store.record(ScoreRecord{9, QStringLiteral("Ann"), QStringLiteral("Note Game"), 0, 120});
    store.close();

    const auto answers = readAnswers(path);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].player, QStringLiteral("Ann"));
    EXPECT_EQ(answers[0].askedKey, 27);
    EXPECT_EQ(answers[0].responseMs, 900);
    EXPECT_EQ(answers[0].source, AnswerSource::Mouse);
    EXPECT_EQ(answers[1], answer(1));
    ASSERT_EQ(readScores(path).size(), 1u);
    EXPECT_EQ(readScores(path)[0].score, 120);
    RawDb raw(path);
    QSqlDatabase db = raw.db();
    EXPECT_EQ(progress_schema::versionOf(db), progress_schema::kVersion);
}

TEST(ProgressStore, RecordedAnswersReadBackFieldForFieldAndByFilter) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    ProgressStore store;
    ASSERT_EQ(store.open(path).status, ProgressOpenResult::Opened);
    for (int n = 0; n < 30; ++n)
        store.record(answer(n));
    AnswerRecord other = answer(100);
    other.player = QStringLiteral("Ben");
    store.record(other);
    store.flush();

    const auto all = readAnswers(path);
    ASSERT_EQ(all.size(), 31u);
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(all[std::size_t(n)], answer(n)) << n;
    EXPECT_EQ(readPlayers(path), (QStringList{QStringLiteral("Ben"), QStringLiteral("Zoë")}));

    ProgressFilter f;
    f.player = QStringLiteral("Zoë");
    f.fromMs = answer(10).timeMs;
    f.toMs = answer(20).timeMs;
    const auto some = readAnswers(path, f);
    ASSERT_EQ(some.size(), 10u);
    EXPECT_EQ(some.front(), answer(10));
    EXPECT_EQ(some.back(), answer(19));
}

// Answers are on disk within a batch period without any flush.
TEST(ProgressStore, QueuedAnswersReachTheDiskWithinTheBatchPeriod) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    ProgressStore store;
    ASSERT_EQ(store.open(path).status, ProgressOpenResult::Opened);
    store.record(answer(1));
    for (int waited = 0; waited < 3 * ProgressStore::kBatchMs && readAnswers(path).empty(); waited += 50)
        usleep(50'000);
    EXPECT_EQ(readAnswers(path).size(), 1u);
}

// Run in a child process by the test below: it commits a first batch through the store, then
// dies in the middle of a second transaction, as a killed program would.
TEST(ProgressStoreChild, DiesMidBatch) {
    const QString path = qEnvironmentVariable("TONMARRA_PROGRESS_CHILD_DB");
    if (path.isEmpty()) GTEST_SKIP() << "only run by KilledWriterLeavesAReadableDatabase";
    ProgressStore store;
    if (store.open(path).status != ProgressOpenResult::Opened) _exit(3);
    for (int n = 0; n < 50; ++n)
        store.record(answer(n));
    store.flush();
    // More answers queued, and a transaction of the writer's kind left open mid-way.
    for (int n = 50; n < 5000; ++n)
        store.record(answer(n));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dying"));
    db.setDatabaseName(path);
    if (!db.open() || !db.transaction()) _exit(4);
    QSqlQuery q(db);
    for (int n = 0; n < 200; ++n)
        q.exec(QStringLiteral("INSERT INTO answers (time_ms, player, window, clef, asked_key, asked, answered,"
                              " correct, skipped, response_ms) VALUES (1, 'half', 'x', 0, 1, 'A', 'A', 1, 0, 1)"));
    ::kill(::getpid(), SIGKILL);
}

TEST(ProgressStore, KilledWriterLeavesAReadableDatabase) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TONMARRA_PROGRESS_CHILD_DB"), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ProgressStoreChild.DiesMidBatch")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();

    test::ScriptedDialogs dialogs;
    ProgressStore store;
    EXPECT_EQ(store.open(path).status, ProgressOpenResult::Opened);
    store.close();
    {
        RawDb raw(path);
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM answers WHERE player = 'half'")).toInt(), 0);
    }
    const auto kept = readAnswers(path);
    ASSERT_GE(kept.size(), 50u);
    for (std::size_t n = 0; n < kept.size(); ++n)
        EXPECT_EQ(kept[n], answer(int(n))) << n;
    EXPECT_TRUE(dialogs.messages().empty());
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};

class DamagedDatabase : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedDatabase, IsKeptAsideWithOneMessageAndANewOneStarted) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    test::ScriptedDialogs dialogs;
    openProgressRecords();
    recordAnswer(answer(1));
    progressStore().close();

    ASSERT_EQ(dialogs.messages().size(), 1u);
    const QString text = dialogs.messages()[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("progress.sqlite"))) << text.toStdString();
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("progress.sqlite.bad-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    EXPECT_TRUE(text.contains(kept[0])) << text.toStdString();
    QFile old(dir.filePath(kept[0]));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), GetParam().bytes);
    EXPECT_EQ(readAnswers(path).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDatabase,
    ::testing::Values(DamagedCase{"text", "these are not the answer records\n"},
                      DamagedCase{"truncatedHeader", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x7f')},
                      DamagedCase{"binaryNoise", QByteArray(4096, '\xa5')}),
    [](const auto& info) { return std::string(info.param.name); });

// A database of somebody else (or of a newer program) is not ours to change: left as it is, no
// message, nothing recorded.
TEST(ProgressStore, ANewerDatabaseIsLeftAlone) {
    test::TempCurrentDir dir;
    const QString path = dir.filePath(progress_schema::kFileName);
    {
        RawDb raw(path);
        QSqlQuery q(raw.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO schema_version VALUES (99)")));
    }
    test::ScriptedDialogs dialogs;
    ProgressStore store;
    EXPECT_EQ(store.open(path).status, ProgressOpenResult::Unusable);
    EXPECT_FALSE(store.isOpen());
    store.record(answer(1));
    EXPECT_TRUE(dialogs.messages().empty());
    RawDb raw(path);
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT version FROM schema_version")).toInt(), 99);
}

TEST(ProgressStore, AFolderThatCannotHoldTheDatabaseRecordsNothing) {
    test::TempCurrentDir dir;
    test::ScriptedDialogs dialogs;
    ProgressStore store;
    EXPECT_EQ(store.open(dir.filePath(QStringLiteral("missing/folder/progress.sqlite"))).status,
              ProgressOpenResult::Unusable);
    store.record(answer(1));
    store.flush();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST(ProgressRecorder, StampsThePlayerAndHowTheAnswerWasGiven) {
    test::TempCurrentDir dir;
    openProgressRecords();
    const QString before = extraSettings().player_name;
    extraSettings().player_name = QStringLiteral("Mia");
    setAnswerSource(AnswerSource::Keyboard);
    questionAsked();
    AnswerRecord a;
    a.window = QStringLiteral("Piano Keys");
    a.askedKey = 39;
    a.right = true;
    recordAnswer(a);
    extraSettings().player_name = before;
    progressStore().close();

    const auto read = readAnswers(dir.filePath(progress_schema::kFileName));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].player, QStringLiteral("Mia"));
    EXPECT_EQ(read[0].source, AnswerSource::Keyboard);
    EXPECT_GT(read[0].timeMs, 1'700'000'000'000);
    EXPECT_GE(read[0].responseMs, 0);
    EXPECT_LT(read[0].responseMs, 60'000);
}
