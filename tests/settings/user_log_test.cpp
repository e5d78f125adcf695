#include "settings/user_log.h"

#include "platform/safe_file.h"
#include "support/named_pipe.h"
#include "support/temp_current_dir.h"
#include "support/virtual_clock.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tonmarra;

namespace {

const QByteArray kEmptyRecord = "\"\" \"\" \"\" \"\" \"\" \"\"\r\n";
const QByteArray kEndLine = "\x1a\r\n";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray repeat(const QByteArray& line, int times) {
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

class UserLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.session_start_seconds = 10 * 3600;
        state.session_start_clock = QStringLiteral("10:00");
    }
    test::TempCurrentDir dir;
    test::VirtualClock clock{10 * 3600.0, QDate(2026, 12, 11)};
    AppState state;
};

} // namespace

TEST(UserLogFormat, CountTextAndClefPair) {
    struct Row {
        int treble, bass;
        const char* pair;
    };
    const Row rows[] = {
        {0, 0, "0   T,0   B"},    {12, 3, "12  T,3   B"},     {999, 10, "999 T,10  B"},
        {1000, 0, "1000T,0   B"}, {12345, 7, "12345T,7   B"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(clef_pair(r.treble, r.bass), QString::fromLatin1(r.pair));
    EXPECT_EQ(count_text(5), u"5   ");
}

TEST(UserLogFormat, ElapsedMinutes) {
    struct Row {
        double start, now;
        int minutes;
    };
    const Row rows[] = {
        {36000, 36000, 0},         // no time at all
        {36000, 36059.9, 0},       // not yet a whole minute
        {36000, 36060, 1},         //
        {36000, 36000 + 125.7, 2}, // seconds are dropped
        {86280, 180, 5},           // 23:58 to 00:03
        {86340, 0, 1},             // 23:59 to midnight
        {0, 86399, 1439},          // a whole day less a minute
    };
    for (const Row& r : rows)
        EXPECT_EQ(elapsed_minutes(r.start, r.now), r.minutes) << r.start << " " << r.now;
    EXPECT_EQ(elapsedText(5), u" 5");
    EXPECT_EQ(elapsedText(0), u" 0");
}

TEST_F(UserLogTest, TheZeroSessionIntoAMissingLog) {
    ASSERT_TRUE(append_session_to_log(state));
    const QByteArray expected =
        "\"0   T,0   B\" \"0   T,0   B\" \"10:00\" \"10:00\" \" 0\" \"12-11-2026\"\r\n" +
        repeat(kEmptyRecord, 15) + kEndLine;
    EXPECT_EQ(readAll(QStringLiteral("qorvi.ss")).toStdString(), expected.toStdString());
}

// Field 1 holds the answers that were not correct, field 2 the correct ones.
TEST_F(UserLogTest, AnswersAreRecordedAsIncorrectAndCorrectPerClef) {
    state.treble_answers = 10;
    state.treble_correct = 7;
    state.bass_answers = 1004;
    state.bass_correct = 1004;
    clock.setTime(11, 30, 42);
    ASSERT_TRUE(append_session_to_log(state));
    const std::vector<LogRecord> records = readUserLog();
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[0].fields[0], u"3   T,0   B");
    EXPECT_EQ(records[0].fields[1], u"7   T,1004B");
    EXPECT_EQ(records[0].fields[3], u"11:30");
    EXPECT_EQ(records[0].fields[4], u" 90");
    EXPECT_TRUE(records[1].isEmpty());
}

TEST_F(UserLogTest, ASessionAcrossMidnight) {
    state.session_start_seconds = 23 * 3600 + 58 * 60;
    state.session_start_clock = QStringLiteral("23:58");
    clock.setTime(23, 58);
    clock.advance(5 * 60 + 20);
    ASSERT_TRUE(append_session_to_log(state));
    const QByteArray file = readAll(QStringLiteral("qorvi.ss"));
    EXPECT_TRUE(
        file.startsWith("\"0   T,0   B\" \"0   T,0   B\" \"23:58\" \"00:03\" \" 5\" \"12-12-2026\"\r\n"))
        << file.left(80).toStdString();
}

TEST_F(UserLogTest, SeventeenSessionsKeepTheNewestSixteen) {
    for (int session = 1; session <= 17; ++session) {
        state.treble_answers = static_cast<std::int16_t>(session);
        state.treble_correct = static_cast<std::int16_t>(session);
        ASSERT_TRUE(append_session_to_log(state));
    }
    const QByteArray file = readAll(QStringLiteral("qorvi.ss"));
    EXPECT_EQ(file.count("\r\n"), 17);
    EXPECT_TRUE(file.endsWith("\"12-11-2026\"\r\n\x1a\r\n"));
    const std::vector<LogRecord> records = readUserLog();
    ASSERT_EQ(records.size(), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(records[i].fields[1], clef_pair(17 - i, 0)) << i;
}

TEST_F(UserLogTest, ALongerLogLosesItsOldestRecords) {
    QByteArray log;
    for (int i = 0; i < 20; ++i)
        log += "\"0   T,0   B\" \"" + QByteArray::number(i).leftJustified(4, ' ') +
               "T,0   B\" \"09:00\" \"09:10\" \" 10\" \"12-10-2026\"\r\n";
    writeAll(QStringLiteral("qorvi.ss"), log); // no Ctrl+Z line either
    ASSERT_TRUE(append_session_to_log(state));
    const std::vector<LogRecord> records = readUserLog();
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[0].fields[2], u"10:00");
    EXPECT_EQ(records[1].fields[1], u"0   T,0   B");
    EXPECT_EQ(records[15].fields[1], u"14  T,0   B");
}

TEST(UserLogParse, ToleratesWhatAnOldOrDamagedLogHolds) {
    struct Row {
        const char* what;
        QByteArray bytes;
        std::size_t records;
    };
    QByteArray garbage;
    std::uint32_t x = 99;
    for (int i = 0; i < 8192; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage.append(static_cast<char>(x >> 24));
    }
    const Row rows[] = {
        {"empty", QByteArray(), 0},
        {"only the end line", "\x1a\r\n", 0},
        {"blank lines", "\r\n\r\n  \n", 0},
        {"one record, line feeds only", "\"1   T,0   B\" \"2   T,0   B\" \"09:00\" \"09:10\" \" 10\" \"x\"\n",
         1},
        {"records after the end line are not read",
         "\"a\" \"b\" \"c\" \"d\" \"e\" \"f\"\r\n\x1a\r\n\"g\"\r\n", 1},
        {"a short record", "\"a\" \"b\" \"c\"\r\n", 1},
        {"lines ended by CR alone", "\"a\" \"b\" \"c\" \"d\" \"e\" \"f\"\r\"g\" \"h\"\r\"i\"\r\x1a\r", 3},
        {"binary garbage", garbage, 16},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<LogRecord> records = parseUserLog(r.bytes);
        if (r.records == 16) {
            EXPECT_LE(records.size(), 16u);
        } else {
            EXPECT_EQ(records.size(), r.records);
        }
        for (const LogRecord& rec : records)
            for (const QString& f : rec.fields)
                EXPECT_LE(f.size(), 40);
    }
    const std::vector<LogRecord> shortRecord = parseUserLog("\"a\" \"b\" \"c\"\r\n");
    ASSERT_EQ(shortRecord.size(), 1u);
    EXPECT_EQ(shortRecord[0].fields[2], u"c");
    EXPECT_TRUE(shortRecord[0].fields[5].isEmpty());
}

// Whatever the old log held, the new one is well formed: sixteen records and the end line.
TEST_F(UserLogTest, AGarbledLogIsReplacedByAWellFormedOne) {
    QByteArray garbage;
    for (int i = 0; i < 3000; ++i)
        garbage.append(static_cast<char>((i * 37) % 256));
    writeAll(QStringLiteral("qorvi.ss"), garbage);
    ASSERT_TRUE(append_session_to_log(state));
    const QByteArray file = readAll(QStringLiteral("qorvi.ss"));
    EXPECT_EQ(file.count("\r\n"), 17);
    EXPECT_TRUE(file.endsWith(kEndLine));
    EXPECT_EQ(readUserLog().size(), 16u);
}

// A log that is not a plain file (here a named pipe that nobody writes to) is not waited on: the
// session is still logged, into a new file.
TEST_F(UserLogTest, ALogThatIsNotAPlainFileIsNotWaitedOn) {
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("qorvi.ss")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    auto appended = std::async(std::launch::async, [this] { return append_session_to_log(state); });
    if (!test::finishesWithoutAWriter(appended, pipe)) FAIL() << "reading the log waited on a named pipe";
    EXPECT_TRUE(appended.get());
    EXPECT_EQ(readUserLog().size(), 16u);
}

TEST_F(UserLogTest, AFailedWriteLeavesTheOldLog) {
    EXPECT_FALSE(append_session_to_log(state, QStringLiteral("no such folder/qorvi.ss")));
}

namespace {

QByteArray wellFormedLog(int records) {
    std::vector<LogRecord> stored;
    for (int i = 0; i < records - 1; ++i) {
        LogRecord r;
        r.fields = {QStringLiteral("0   T,0   B"), QString::number(i).leftJustified(4) + QStringLiteral("T,0   B"),
                    QStringLiteral("09:00"), QStringLiteral("09:10"), QStringLiteral(" 10"),
                    QStringLiteral("12-10-2026")};
        stored.push_back(r);
    }
    LogRecord first;
    first.fields = {QStringLiteral("1   T,0   B"), QStringLiteral("2   T,0   B"), QStringLiteral("08:00"),
                    QStringLiteral("08:30"), QStringLiteral(" 30"), QStringLiteral("12-09-2026")};
    return formatUserLog(first, stored);
}

} // namespace

// What the log would never write marks it damaged, so that it is kept aside before a new one
// replaces it; what it writes (with any line ends) does not.
TEST(UserLogParse, TellsADamagedLogFromAWellFormedOne) {
    const QByteArray good = wellFormedLog(16);
    QByteArray crOnly = good;
    crOnly.replace("\r\n", "\r");
    QByteArray overLong = good;
    overLong.replace("09:10", QByteArray(400, '9'));
    QByteArray nul = good;
    nul[30] = '\0';
    QByteArray shortRecord = good;
    shortRecord.replace("\"09:00\" ", "");
    QByteArray seventeen = good;
    seventeen.insert(0, good.left(good.indexOf('\n') + 1));
    const struct {
        const char* what;
        QByteArray bytes;
        bool damaged;
    } rows[] = {
        {"well formed", good, false},
        {"line ends rewritten", crOnly, false},
        {"empty", QByteArray(), false},
        {"cut short", good.left(good.size() / 2), true},
        {"no end line", good.left(good.indexOf('\x1a')), true},
        {"an over-long line", overLong, true},
        {"a NUL byte", nul, true},
        {"a short record", shortRecord, true},
        {"more records than the log keeps", seventeen, true},
    };
    for (const auto& r : rows) {
        bool damaged = !r.damaged;
        parseUserLog(r.bytes, &damaged);
        EXPECT_EQ(damaged, r.damaged) << r.what;
    }
}

// A damaged log is kept aside byte for byte before anything is written; the sessions that could
// be read go on in the new log under the current one.
TEST_F(UserLogTest, ADamagedLogIsKeptAsideBeforeTheNewOneIsWritten) {
    QByteArray damaged = wellFormedLog(16);
    damaged.replace("\"09:10\" \" 10\" \"12-10-2026\"\r\n\"0   T,0   B\" \"3", QByteArray(300, 'x'));
    writeAll(QStringLiteral("qorvi.ss"), damaged);
    SessionLog log;
    const SessionLog::Opened opened = log.open();
    EXPECT_TRUE(opened.damaged);
    ASSERT_FALSE(opened.keptAs.isEmpty());
    EXPECT_EQ(readAll(opened.keptAs), damaged);
    ASSERT_TRUE(log.write(state));
    const std::vector<LogRecord> records = readUserLog();
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[0].fields[LogRecord::StartTime], u"10:00");
    EXPECT_EQ(records[1].fields[LogRecord::StartTime], u"08:00");
    EXPECT_EQ(readAll(opened.keptAs), damaged);
}

// The running session's record is written again and again in the same place: the log never
// holds the session twice, and the earlier sessions stay below it.
TEST_F(UserLogTest, TheRunningSessionIsRewrittenInPlace) {
    writeAll(QStringLiteral("qorvi.ss"), wellFormedLog(16));
    SessionLog log;
    EXPECT_FALSE(log.open().damaged);
    ASSERT_TRUE(log.write(state));
    clock.advance(5 * 60);
    state.treble_answers = 3;
    state.treble_correct = 2;
    ASSERT_TRUE(log.write(state));
    const std::vector<LogRecord> records = readUserLog();
    ASSERT_EQ(records.size(), 16u);
    EXPECT_EQ(records[0].fields[LogRecord::EndTime], u"10:05");
    EXPECT_EQ(records[0].fields[LogRecord::Correct], u"2   T,0   B");
    EXPECT_EQ(records[1].fields[LogRecord::StartTime], u"08:00");
    EXPECT_EQ(records[2].fields[LogRecord::Correct], u"0   T,0   B");
}

// A full disk while the record is written leaves the log as it was and says so to the caller.
TEST_F(UserLogTest, AFullDiskLeavesTheLogAsItWas) {
    const QByteArray before = wellFormedLog(16);
    writeAll(QStringLiteral("qorvi.ss"), before);
    SessionLog log;
    log.open();
    for (const FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        setFileFaultHook([step](FileStep s) { return s == step ? ENOSPC : 0; });
        QString error;
        EXPECT_FALSE(log.write(state, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(append_session_to_log(state));
        setFileFaultHook(nullptr);
        EXPECT_EQ(readAll(QStringLiteral("qorvi.ss")), before);
    }
}
