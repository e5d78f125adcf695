// Mutation fuzzer for the readers of files that a user, a crash or another program may have
// altered: the settings file, the session log, the WAV effects, the MIDI files, the SoundFont, the
// help pages and the pictures. It starts from files the program's own writers make (and the files of the data
// folder), damages them in many small ways and runs each reader on each damaged copy, checking
// what the reader promises. The "writes" target turns it round: every save of the program is made
// to fail at one of its system calls (a short write, a full disk, a quota, a refused permission or
// rename), and the old file must be there byte for byte and the failure reported. Run it by hand,
// preferably in a sanitizer build:
//
//   bench_fuzz_readers SEED [ITERATIONS] [settings|log|wave|midi|soundfont|help|pictures|writes|all]
//                      [--seconds N] [--only ITERATION] [--dump FILE] [--timeout SECONDS]
//
// Each iteration draws from its own generator seeded by (SEED, iteration), so a failure is
// reproduced with `--only ITERATION` and the damaged file written out with `--dump FILE`.
// A failed check prints the seed and iteration and ends the program with status 1; an
// iteration that runs longer than the timeout (default 10 s) ends it with status 2.
#include "app/help_viewer.h"
#include "platform/form.h"
#include "platform/paths.h"
#include "platform/mapped_soundfont.h"
#include "platform/midi_file.h"
#include "platform/safe_file.h"
#include "platform/wave_file.h"
#include "settings/app_state.h"
#include "settings/extra_settings.h"
#include "settings/interval_choices.h"
#include "settings/settings_file.h"
#include "settings/user_log.h"
#include "sound/midi_writer.h"
#include "support/tiny_soundfont.h"

#include <QGuiApplication>
#include <fluidsynth.h>
#include <QImage>
#include <QTextDocument>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tonmarra;

using Rng = std::mt19937_64;

std::uint64_t g_seed = 0;
std::uint64_t g_iteration = 0;
const char* g_reader = "";
QByteArray g_mutant;
QString g_dumpPath;
std::atomic<std::uint64_t> g_progress{0};
std::uint64_t g_accepted = 0; // damaged files the reader still took

void dumpMutant() {
    if (g_dumpPath.isEmpty()) return;
    QFile f(g_dumpPath);
    if (f.open(QIODevice::WriteOnly)) f.write(g_mutant);
}

[[noreturn]] void failCheck(const std::string& what) {
    std::fprintf(stderr, "FAIL reader=%s seed=%llu iteration=%llu: %s\n", g_reader,
                 static_cast<unsigned long long>(g_seed), static_cast<unsigned long long>(g_iteration),
                 what.c_str());
    dumpMutant();
    std::fflush(stderr);
    std::exit(1);
}

#define CHECK(cond, what)                                                                          \
    do {                                                                                           \
        if (!(cond)) failCheck(std::string(what) + " [" #cond "]");                                \
    } while (0)

std::size_t below(Rng& rng, std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}
bool chance(Rng& rng, int percent) {
    return int(below(rng, 100)) < percent;
}

// ---- mutations ----

const char* const kInterestingNumbers[] = {
    "0",           "-0",           "-1",         "+1",          "32767",       "32768",
    "-32768",      "-32769",       "65535",      "65536",       "2147483647",  "2147483648",
    "-2147483649", "4294967296",   "999999999999", "1000000000000", "9223372036854775807",
    "9223372036854775808", "-9223372036854775809", "99999999999999999999999999999999",
    "1e5",         "0x10",         "1.5",        "--1",         "-",           "+",
};

// Offsets of the numbers (optionally signed runs of digits) in a text file.
std::vector<std::pair<qsizetype, qsizetype>> numberSpans(const QByteArray& b) {
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (qsizetype i = 0; i < b.size();) {
        if ((b[i] >= '0' && b[i] <= '9') || ((b[i] == '-' || b[i] == '+') && i + 1 < b.size() &&
                                             b[i + 1] >= '0' && b[i + 1] <= '9')) {
            qsizetype j = i + 1;
            while (j < b.size() && b[j] >= '0' && b[j] <= '9')
                ++j;
            spans.emplace_back(i, j - i);
            i = j;
        } else {
            ++i;
        }
    }
    return spans;
}

QByteArray randomBytes(Rng& rng, std::size_t n) {
    QByteArray out;
    out.resize(qsizetype(n));
    for (auto& c : out)
        c = char(below(rng, 256));
    return out;
}

// Rewrites every line end as CR LF, LF or CR: all the same way or each line its own way.
QByteArray changeLineEnds(Rng& rng, const QByteArray& in) {
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    const int all = int(below(rng, 4)); // 3: each line its own way
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\r' || in[i] == '\n') {
            if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') ++i;
            out += ends[all == 3 ? below(rng, 3) : std::size_t(all)];
        } else {
            out += in[i];
        }
    }
    return out;
}

void putLe(QByteArray& b, qsizetype at, std::uint64_t v, int bytes, bool bigEndian) {
    for (int k = 0; k < bytes && at + k < b.size(); ++k) {
        const int shift = 8 * (bigEndian ? bytes - 1 - k : k);
        b[at + k] = char((v >> shift) & 0xFF);
    }
}

void mutateOnce(Rng& rng, QByteArray& b, bool text, const std::vector<QByteArray>& seeds) {
    const qsizetype n = b.size();
    const auto pos = [&](qsizetype limit) { return qsizetype(below(rng, std::size_t(limit))); };
    switch (below(rng, text ? 16 : 13)) {
    case 0: // flip a bit
        if (n) b[pos(n)] = char(b[pos(n)] ^ (1 << below(rng, 8)));
        break;
    case 1: // a random byte
        if (n) b[pos(n)] = char(below(rng, 256));
        break;
    case 2: // cut short
        b.truncate(pos(n + 1));
        break;
    case 3: // insert random bytes
        b.insert(pos(n + 1), randomBytes(rng, 1 + below(rng, 16)));
        break;
    case 4: { // delete a range
        if (!n) break;
        const qsizetype at = pos(n);
        b.remove(at, 1 + pos(std::min<qsizetype>(64, n - at)));
        break;
    }
    case 5: { // duplicate a range
        if (!n) break;
        const qsizetype at = pos(n);
        b.insert(pos(n + 1), b.mid(at, 1 + pos(std::min<qsizetype>(256, n - at))));
        break;
    }
    case 6: // NUL bytes
        b.insert(pos(n + 1), QByteArray(qsizetype(1 + below(rng, 4)), '\0'));
        break;
    case 7: // empty file
        if (chance(rng, 20)) b.clear();
        break;
    case 8: { // a long run of one byte
        static const char fill[] = {'9', 'A', ' ', '"', ',', '\n', '\r', '\x1a', '\0', '\xff'};
        b.insert(pos(n + 1), QByteArray(qsizetype(1 + below(rng, 80000)), fill[below(rng, sizeof fill)]));
        break;
    }
    case 9: { // splice with another good file
        const QByteArray& other = seeds[below(rng, seeds.size())];
        const qsizetype cut = pos(n + 1);
        b = b.left(cut) + other.mid(pos(other.size() + 1));
        break;
    }
    case 10: // a 16- or 32-bit field set to an edge value
    case 11: {
        if (n < 4) break;
        static const std::uint64_t edge[] = {0,          1,          2,          0x7F,       0x80,
                                             0xFF,       0x7FFF,     0x8000,     0xFFFF,     0x10000,
                                             0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 1000,
                                             44100,      384000,     384001,     999};
        std::uint64_t v = edge[below(rng, std::size(edge))];
        if (chance(rng, 20)) v = std::uint64_t(n) + below(rng, 16) - 8;
        putLe(b, pos(n - 3), v, chance(rng, 50) ? 2 : 4, chance(rng, 30));
        break;
    }
    case 12: // swap two bytes
        if (n > 1) std::swap(b[pos(n)], b[pos(n)]);
        break;
    case 13: { // a number replaced by an edge value
        const auto spans = numberSpans(b);
        if (spans.empty()) break;
        const auto [at, len] = spans[below(rng, spans.size())];
        b.replace(at, len, kInterestingNumbers[below(rng, std::size(kInterestingNumbers))]);
        break;
    }
    case 14: { // a quote removed or added
        const qsizetype q = b.indexOf('"', pos(n + 1));
        if (q >= 0 && chance(rng, 60))
            b.remove(q, 1);
        else
            b.insert(pos(n + 1), '"');
        break;
    }
    case 15: // line ends changed
        b = changeLineEnds(rng, b);
        break;
    }
}

QByteArray mutate(Rng& rng, const std::vector<QByteArray>& seeds, bool text) {
    QByteArray b = seeds[below(rng, seeds.size())];
    const int count = 1 + int(below(rng, chance(rng, 80) ? 3 : 12));
    for (int i = 0; i < count; ++i)
        mutateOnce(rng, b, text, seeds);
    return b;
}

std::span<const std::uint8_t> spanOf(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size())};
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// ---- settings file ----

std::vector<QByteArray> settingsSeeds() {
    std::vector<QByteArray> seeds;
    AppState s;
    IntervalChoices c;
    SettingsFile::resetPersistentFields(s);
    seeds.push_back(SettingsFile::format(s, c));

    s.note_type = 3;
    s.user_level = 2;
    s.sound_on = false;
    s.print_string = QStringLiteral("Anna, Room 4");
    s.treble_reading_colours.background = 0;
    s.sight_drill_best_treble = 12;
    s.sight_drill_best_bass = 31000;
    s.drive_movement_speed = 400;
    s.drive_note_speed = 600;
    s.drive_obstacle_count = 5;
    s.reserved_text = QStringLiteral("old");
    s.note_game_interval = 500;
    s.note_name_language = 2;
    s.custom_note_names = {"La", "Si", "Do", "Re", "Mi", "Fa", "So", "CD"};
    for (int i = 0; i < 10; ++i) {
        s.hall_note_treble[i] = {QStringLiteral("TREBLE%1").arg(i), std::int16_t(900 - 10 * i)};
        s.hall_note_bass[i] = {QStringLiteral("ABCDEFGHIJKLMNOPQ"), std::int16_t(32767 - i)};
        s.hall_piano[i] = {QStringLiteral("P %1").arg(i), std::int16_t(-5 * i)};
        s.hall_drive_treble[i] = {QStringLiteral("D\u00e9j\u00e0 %1").arg(i), std::int16_t(i)};
        s.hall_drive_bass[i] = {QString(), 0};
    }
    for (const int i : {1, 3, 6, 8, 10})
        c.setInterval(i, false);
    c.setDirection(IntervalChoices::Mix);
    seeds.push_back(SettingsFile::format(s, c));

    // Varied valid files: every field anywhere in its range, names of every length.
    Rng rng(20261214);
    const auto in = [&](int lo, int hi) { return std::int16_t(lo + int(below(rng, std::size_t(hi - lo + 1)))); };
    const auto name = [&](int max) {
        QString n;
        const int len = int(below(rng, std::size_t(max + 1)));
        for (int i = 0; i < len; ++i)
            n += QChar(char16_t(u'A' + below(rng, 26)));
        return n;
    };
    for (int k = 0; k < 8; ++k) {
        AppState r;
        IntervalChoices rc;
        r.note_type = in(0, 3);
        r.user_level = in(0, 3);
        r.sound_on = chance(rng, 50);
        r.show_entry_screen = chance(rng, 50);
        r.show_piano_picture = chance(rng, 50);
        r.print_string = name(kPrintStringMax);
        for (ColourScheme* scheme : {&r.bass_reading_colours, &r.treble_reading_colours, &r.bass_keys_colours,
                                     &r.treble_keys_colours, &r.bass_chord_colours, &r.treble_chord_colours})
            *scheme = {in(0, 15), in(0, 15), in(0, 15), in(0, 15), in(0, 15), in(0, 15)};
        r.sight_drill_best_treble = in(0, 32767);
        r.sight_drill_best_bass = in(0, 32767);
        r.drive_movement_speed = in(150, 5000);
        r.drive_note_speed = in(50, 1000);
        r.drive_obstacle_count = in(1, 15);
        r.note_game_interval = std::int16_t(100 * in(3, 6));
        r.note_name_language = in(0, 2);
        // Never empty: an empty line between mixed line ends (CR, then LF) reads as one CR LF.
        for (QString& n : r.custom_note_names)
            n = QStringLiteral("N") + name(kCustomNoteNameMax - 1);
        for (HallList* list : {&r.hall_note_treble, &r.hall_note_bass, &r.hall_piano, &r.hall_drive_treble,
                               &r.hall_drive_bass})
            for (HallEntry& e : *list)
                e = {name(kHallNameMax), in(-32768, 32767)};
        for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
            rc.setInterval(i, chance(rng, 60));
        rc.setInterval(int(below(rng, IntervalChoices::kIntervalCount)), true);
        rc.setDirection(static_cast<IntervalChoices::Direction>(below(rng, 3)));
        seeds.push_back(SettingsFile::format(r, rc));
    }
    return seeds;
}

// The limits every loaded setting must keep, whatever the file held.
void checkLoadedSettings(const AppState& s, const IntervalChoices& c) {
    CHECK(s.note_type >= 0 && s.note_type <= 3, "note type in range");
    CHECK(s.user_level >= 0 && s.user_level <= 3, "level in range");
    CHECK(s.print_string.size() <= kPrintStringMax, "print string length");
    CHECK(s.reserved_text.size() <= kReservedTextMax, "reserved text length");
    for (const auto* scheme : {&s.bass_reading_colours, &s.treble_reading_colours, &s.bass_keys_colours,
                               &s.treble_keys_colours, &s.bass_chord_colours, &s.treble_chord_colours})
        for (const int v : {scheme->background, scheme->foreground, scheme->note, scheme->staff, scheme->clef,
                            scheme->clef_indicator})
            CHECK(v >= 0 && v <= 15, "colour in range");
    CHECK(s.sight_drill_best_treble >= 0 && s.sight_drill_best_bass >= 0, "best scores");
    CHECK(s.drive_movement_speed >= 150 && s.drive_movement_speed <= 5000, "movement speed");
    CHECK(s.drive_note_speed >= 50 && s.drive_note_speed <= 1000, "note speed");
    CHECK(s.drive_obstacle_count >= 1 && s.drive_obstacle_count <= 15, "obstacles");
    CHECK(s.note_game_interval >= 300 && s.note_game_interval <= 600 && s.note_game_interval % 100 == 0,
          "note game interval");
    CHECK(s.note_name_language >= 0 && s.note_name_language <= 2, "language");
    for (const QString& name : s.custom_note_names)
        CHECK(name.size() <= kCustomNoteNameMax, "note name length");
    for (const HallList* list :
         {&s.hall_note_treble, &s.hall_note_bass, &s.hall_piano, &s.hall_drive_treble, &s.hall_drive_bass})
        for (const HallEntry& e : *list)
            CHECK(e.name.size() <= kHallNameMax, "hall name length");
    CHECK(c.tickedCount() > 0, "an interval is ticked");
}

void fuzzSettings(Rng& rng, const std::vector<QByteArray>& seeds, const QString& dir) {
    // Line ends alone changed: the file must load exactly as before.
    if (chance(rng, 10)) {
        const QByteArray& seed = seeds[below(rng, seeds.size())];
        g_mutant = changeLineEnds(rng, seed);
        AppState a, b;
        IntervalChoices ca, cb;
        CHECK(SettingsFile::parse(seed, a, ca), "a good file parses");
        CHECK(SettingsFile::parse(g_mutant, b, cb), "other line ends parse");
        CHECK(SettingsFile::format(a, ca) == SettingsFile::format(b, cb), "other line ends load the same");
        return;
    }
    g_mutant = mutate(rng, seeds, true);

    AppState before;
    before.print_string = QStringLiteral("before");
    before.bass_answers = 7;
    IntervalChoices beforeChoices;
    beforeChoices.setDirection(IntervalChoices::Down);
    AppState s = before;
    IntervalChoices c = beforeChoices;
    QStringList corrected;
    const bool parsed = SettingsFile::parse(g_mutant, s, c, &corrected);
    if (!parsed) {
        CHECK(SettingsFile::format(s, c) == SettingsFile::format(before, beforeChoices),
              "a refused file changes nothing");
    } else {
        ++g_accepted;
        checkLoadedSettings(s, c);
        // What was loaded is written so that it loads the same again.
        const QByteArray again = SettingsFile::format(s, c);
        AppState s2;
        IntervalChoices c2;
        QStringList corrected2;
        CHECK(SettingsFile::parse(again, s2, c2, &corrected2), "a rewritten file parses");
        CHECK(SettingsFile::format(s2, c2) == again, "a rewritten file loads the same");
        CHECK(corrected2.isEmpty(), "a rewritten file needs no correction");
    }
    CHECK(s.bass_answers == 7, "session fields are left alone");

    // Through the file: a refused file is kept byte for byte and the defaults are used.
    if (chance(rng, 10)) {
        QDir d(dir);
        for (const QString& name : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
            d.remove(name);
        const QString path = d.filePath(SettingsFile::kFileName);
        CHECK(writeFile(path, g_mutant), "the damaged file is written");
        SettingsFile file(path);
        AppState loaded = before;
        IntervalChoices loadedChoices = beforeChoices;
        const SettingsLoadResult r = file.load(loaded, loadedChoices);
        if (r.status == SettingsLoadResult::Loaded) {
            CHECK(parsed, "the file loads as it parses");
            CHECK(readFile(path) == g_mutant, "loading leaves the file alone");
        } else if (r.status == SettingsLoadResult::Recovered) {
            CHECK(!parsed, "only a file that does not parse in full is recovered");
            checkLoadedSettings(loaded, loadedChoices);
            CHECK(loaded.bass_answers == 7, "recovery leaves session fields alone");
            CHECK(!r.keptAs.isEmpty() && readFile(r.keptAs) == g_mutant, "the recovered file is kept");
            CHECK(file.save(loaded, loadedChoices), "the next save writes");
            AppState again;
            IntervalChoices againChoices;
            CHECK(SettingsFile::parse(readFile(path), again, againChoices), "the saved file reads in full");
        } else {
            CHECK(r.status == SettingsLoadResult::Damaged, "damaged, not missing");
            CHECK(!parsed || g_mutant.size() > SettingsFile::kMaxFileSize, "the file is refused as it parses");
            AppState defaults = before;
            SettingsFile::resetPersistentFields(defaults);
            CHECK(SettingsFile::format(loaded, loadedChoices) == SettingsFile::format(defaults, IntervalChoices{}),
                  "the defaults are used");
            CHECK(!r.keptAs.isEmpty(), "the damaged file is kept");
            CHECK(readFile(r.keptAs) == g_mutant, "the kept file holds the damaged bytes");
            CHECK(!QFileInfo::exists(path), "the damaged file is moved away");
            CHECK(file.save(loaded, loadedChoices), "the next save writes");
            CHECK(readFile(r.keptAs) == g_mutant, "the next save keeps the damaged file");
        }
    }
}

// ---- session log ----

std::vector<QByteArray> logSeeds() {
    std::vector<QByteArray> seeds;
    std::vector<LogRecord> stored;
    for (int i = 0; i < 15; ++i) {
        LogRecord r;
        r.fields = {clef_pair(i, 2 * i), clef_pair(10 + i, 100 * i), QStringLiteral("09:%1").arg(10 + i),
                    QStringLiteral("10:%1").arg(20 + i), elapsedText(i * 7), QStringLiteral("12-%1-2026").arg(10 + i)};
        stored.push_back(r);
    }
    LogRecord current;
    current.fields = {clef_pair(0, 0), clef_pair(0, 0), QStringLiteral("10:00"), QStringLiteral("10:00"),
                      elapsedText(0), QStringLiteral("12-11-2026")};
    seeds.push_back(formatUserLog(current, stored));
    seeds.push_back(formatUserLog(current, {}));
    stored.resize(5);
    seeds.push_back(formatUserLog(current, stored));
    Rng rng(1214);
    for (int k = 0; k < 6; ++k) {
        std::vector<LogRecord> some;
        const int count = int(below(rng, 16));
        for (int i = 0; i < count; ++i) {
            LogRecord r;
            r.fields = {clef_pair(int(below(rng, 10000)), int(below(rng, 10000))),
                        clef_pair(int(below(rng, 10000)), int(below(rng, 10000))),
                        QStringLiteral("%1:%2").arg(below(rng, 24), 2, 10, QLatin1Char('0')).arg(below(rng, 60), 2, 10, QLatin1Char('0')),
                        QStringLiteral("%1:%2").arg(below(rng, 24), 2, 10, QLatin1Char('0')).arg(below(rng, 60), 2, 10, QLatin1Char('0')),
                        elapsedText(int(below(rng, 1440))), QStringLiteral("%1-%2-20%3").arg(1 + below(rng, 12)).arg(1 + below(rng, 28)).arg(below(rng, 100))};
            some.push_back(r);
        }
        seeds.push_back(formatUserLog(current, some));
    }
    return seeds;
}

void checkRecords(const std::vector<LogRecord>& records) {
    CHECK(records.size() <= std::size_t(kUserLogRecords), "at most sixteen records");
    for (const LogRecord& r : records)
        for (const QString& f : r.fields) {
            CHECK(f.size() <= 40, "field length");
            for (const QChar ch : f)
                CHECK(ch.unicode() >= 0x20 && ch.unicode() <= 0xff && ch != u'"', "field characters");
        }
}

void fuzzLog(Rng& rng, const std::vector<QByteArray>& seeds, const QString& dir) {
    if (chance(rng, 10)) {
        const QByteArray& seed = seeds[below(rng, seeds.size())];
        g_mutant = changeLineEnds(rng, seed);
        CHECK(parseUserLog(g_mutant) == parseUserLog(seed), "other line ends read the same records");
        return;
    }
    g_mutant = mutate(rng, seeds, true);
    const std::vector<LogRecord> records = parseUserLog(g_mutant);
    checkRecords(records);
    if (!records.empty()) ++g_accepted;
    // What was read is written so that it reads the same again.
    LogRecord current;
    current.fields = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                      QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")};
    const std::vector<LogRecord> again = parseUserLog(formatUserLog(current, records));
    CHECK(again.size() == std::size_t(kUserLogRecords), "a rewritten log holds sixteen records");
    CHECK(again[0] == current, "the current session comes first");
    for (std::size_t i = 0; i + 1 < again.size(); ++i)
        CHECK(again[i + 1] == (i < records.size() ? records[i] : LogRecord{}), "the older records follow");

    if (chance(rng, 10)) {
        const QString path = QDir(dir).filePath(kUserLogFileName);
        CHECK(writeFile(path, g_mutant), "the damaged log is written");
        if (g_mutant.size() <= 64 * 1024) CHECK(readUserLog(path) == records, "the file reads as it parses");
        AppState state;
        state.session_start_clock = QStringLiteral("10:00");
        CHECK(append_session_to_log(state, path), "the session is appended");
        const std::vector<LogRecord> after = readUserLog(path);
        CHECK(after.size() == std::size_t(kUserLogRecords), "the new log holds sixteen records");
    }
}

// ---- WAV effects ----

QByteArray waveFile(int format, int channels, int rate, int bits, int frames, bool extensible, bool extraChunk) {
    QByteArray fmt;
    const auto u16 = [](QByteArray& b, int v) { b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [](QByteArray& b, std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            b.append(char((v >> (8 * k)) & 0xFF));
    };
    u16(fmt, extensible ? 0xFFFE : format);
    u16(fmt, channels);
    u32(fmt, std::uint32_t(rate));
    u32(fmt, std::uint32_t(rate * channels * bits / 8));
    u16(fmt, channels * bits / 8);
    u16(fmt, bits);
    if (extensible) {
        u16(fmt, 22);
        u16(fmt, bits);
        u32(fmt, 3);
        u16(fmt, format);
        fmt.append(QByteArray(14, '\x10'));
    }
    QByteArray data;
    for (int i = 0; i < frames * channels; ++i) {
        const double v = std::sin(i * 0.05) * 0.8;
        if (format == 3) {
            float f = float(v);
            char raw[4];
            std::memcpy(raw, &f, 4);
            data.append(raw, 4);
        } else if (bits == 8) {
            data.append(char(128 + int(v * 127)));
        } else {
            const std::int32_t s = std::int32_t(v * 2147483647.0);
            for (int k = 4 - bits / 8; k < 4; ++k)
                data.append(char((s >> (8 * k)) & 0xFF));
        }
    }
    QByteArray body = "WAVE";
    body += "fmt ";
    u32(body, std::uint32_t(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        u32(body, 5);
        body += "abcde";
        body += '\0';
    }
    body += "data";
    u32(body, std::uint32_t(data.size()));
    body += data;
    if (data.size() & 1) body += '\0';
    QByteArray out = "RIFF";
    u32(out, std::uint32_t(body.size()));
    return out + body;
}

std::vector<QByteArray> waveSeeds() {
    std::vector<QByteArray> seeds;
    for (const char* name : {"car.wav", "hit.wav", "uhuh.wav"}) {
        const QString path = paths::findData(QString::fromLatin1(name));
        if (!path.isEmpty()) seeds.push_back(readFile(path));
    }
    seeds.push_back(waveFile(1, 1, 22050, 16, 400, false, false));
    seeds.push_back(waveFile(1, 2, 44100, 8, 301, false, true));
    seeds.push_back(waveFile(1, 2, 48000, 24, 200, true, false));
    seeds.push_back(waveFile(1, 1, 11025, 32, 150, false, false));
    seeds.push_back(waveFile(3, 2, 8000, 32, 100, true, true));
    seeds.push_back(waveFile(1, 6, 96000, 16, 50, false, false));
    return seeds;
}

void fuzzWave(Rng& rng, const std::vector<QByteArray>& seeds) {
    g_mutant = mutate(rng, seeds, false);
    static const int rates[] = {44100, 48000, 22050, 8000, 192000};
    const int outputRate = rates[below(rng, std::size(rates))];
    QString error;
    const std::optional<WaveClip> clip = parseWaveFile(spanOf(g_mutant), outputRate, &error);
    if (!clip) {
        CHECK(!error.isEmpty(), "a refusal says why");
        return;
    }
    ++g_accepted;
    CHECK(clip->sampleRate == outputRate, "clip rate");
    CHECK(clip->samples.size() == clip->frames * 2, "clip size");
    CHECK(clip->frames <= std::uint64_t(600.0 * outputRate) + 1, "clip length bounded");
    for (const float v : clip->samples)
        CHECK(std::isfinite(v) && v >= -1.0f && v <= 1.0f, "sample in range");
}

// ---- MIDI files ----

std::vector<QByteArray> midiSeeds(const QString& dir) {
    std::vector<QByteArray> seeds;
    // The files the program writes into midi_tmp.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir);
    writeNoteMotifFiles();
    writeSingleNoteFiles();
    writeChordTemplate();
    writeIntervalTemplate();
    const std::array<int, 15> up{0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
    const std::array<int, 14> down{23, 21, 19, 17, 16, 14, 12, 11, 9, 7, 5, 4, 2, 0};
    writeScaleRunFile(up, down, 20);
    writeBrokenChordRun(up, 0, 20);
    const QStringList names = QDir(QStringLiteral("midi_tmp")).entryList(QDir::Files);
    for (int i = 0; i < names.size(); i += std::max<int>(1, int(names.size()) / 12))
        seeds.push_back(readFile(QStringLiteral("midi_tmp/") + names[i]));
    QDir::setCurrent(saved);
    // A few shipped tunes (several tracks, tempo maps).
    for (const char* name : {"Sonatina.mid", "TICK1.mid", "carrun.mid"}) {
        const QString path = paths::findData(QString::fromLatin1(name));
        if (!path.isEmpty()) seeds.push_back(readFile(path));
    }
    // A RIFF-wrapped copy of the first.
    if (!seeds.empty()) {
        QByteArray body = "RMIDdata";
        const std::uint32_t n = std::uint32_t(seeds.front().size());
        for (int k = 0; k < 4; ++k)
            body.append(char((n >> (8 * k)) & 0xFF));
        body += seeds.front();
        QByteArray riff = "RIFF";
        const std::uint32_t m = std::uint32_t(body.size());
        for (int k = 0; k < 4; ++k)
            riff.append(char((m >> (8 * k)) & 0xFF));
        seeds.push_back(riff + body);
    }
    return seeds;
}

void fuzzMidi(Rng& rng, const std::vector<QByteArray>& seeds) {
    g_mutant = mutate(rng, seeds, false);
    QString error;
    const std::optional<MidiSong> song = parseMidiFile(spanOf(g_mutant), 44100, &error);
    if (!song) {
        CHECK(!error.isEmpty(), "a refusal says why");
        return;
    }
    ++g_accepted;
    std::uint64_t last = 0;
    for (const MidiSongEvent& e : song->events) {
        CHECK(e.status >= 0x80 && e.status <= 0xEF, "channel message");
        CHECK(e.data1 < 0x80 && e.data2 < 0x80, "data bytes");
        CHECK(e.frame >= last, "play order");
        last = e.frame;
    }
    CHECK(song->lengthFrames >= last, "length covers the events");
    CHECK(song->lengthFrames <= std::uint64_t(kMaxMidiSeconds * 44100) + 1, "a player never waits longer than the limit");
    programsUsed(*song);
}

// ---- SoundFonts ----

// One synthesizer for every iteration: each accepted font is added, every preset is played across
// the keyboard, and the font is taken out again.
void fuzzSoundFont(Rng& rng, const std::vector<QByteArray>& seeds, const QString& dir) {
    static fluid_settings_t* settings = [] {
        fluid_settings_t* s = new_fluid_settings();
        fluid_settings_setint(s, "synth.dynamic-sample-loading", 1);
        return s;
    }();
    static fluid_synth_t* synth = new_fluid_synth(settings);
    g_mutant = mutate(rng, seeds, false);
    const QString path = dir + QStringLiteral("/fuzz.sf2");
    QFile file(path);
    CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(g_mutant) == g_mutant.size(),
          "scratch file written");
    file.close();
    QString why;
    std::unique_ptr<MappedSoundFont> font = MappedSoundFont::open(path, &why);
    if (!font) {
        CHECK(!why.isEmpty(), "a refusal says why");
        return;
    }
    ++g_accepted;
    int id = -1;
    MappedSoundFont* added = MappedSoundFont::addTo(synth, std::move(font), &id);
    CHECK(added != nullptr, "an accepted font is added");
    fluid_sfont_t* sfont = fluid_synth_get_sfont_by_id(synth, id);
    fluid_sfont_iteration_start(sfont);
    std::vector<float> out(2 * 64);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(sfont)) {
        const int bank = fluid_preset_get_banknum(preset), program = fluid_preset_get_num(preset);
        added->readAhead(bank, program);
        fluid_synth_program_select(synth, 0, id, bank, program);
        for (int key = 0; key < 128; key += 5) fluid_synth_noteon(synth, 0, key, 1 + (key * 7) % 127);
        for (int block = 0; block < 8; ++block) {
            fluid_synth_write_float(synth, 64, out.data(), 0, 2, out.data(), 1, 2);
            for (float v : out) CHECK(std::isfinite(v), "the synthesizer's output is a number");
        }
        fluid_synth_all_sounds_off(synth, 0);
    }
    added->releasePages();
    // The voices let go of the font's samples as the next block is rendered; as in the program,
    // the font goes only once none sounds.
    fluid_synth_write_float(synth, 64, out.data(), 0, 2, out.data(), 1, 2);
    CHECK(fluid_synth_get_active_voice_count(synth) == 0, "no voice sounds on");
    fluid_synth_sfunload(synth, id, 1);
}

// ---- help pages ----

std::vector<QByteArray> helpSeeds() {
    std::vector<QByteArray> seeds;
    const QString dir = paths::dataDir() + QStringLiteral("/help");
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.html")}, QDir::Files))
        seeds.push_back(readFile(dir + QLatin1Char('/') + name));
    return seeds;
}

void fuzzHelp(Rng& rng, const std::vector<QByteArray>& seeds) {
    g_mutant = mutate(rng, seeds, true);
    if (chance(rng, 30)) {
        // Elements left open, deep: what froze the viewer.
        static const char* const tags[] = {"<div>", "<b>", "<table><tr><td>", "<ul><li>", "<span>", "<p>",
                                           "<blockquote>", "<i><u>"};
        const QByteArray tag = tags[below(rng, std::size(tags))];
        g_mutant.insert(qsizetype(below(rng, std::size_t(g_mutant.size()) + 1)),
                        tag.repeated(qsizetype(1 + below(rng, 60000))));
    }
    const QString problem = helpPageProblem(g_mutant);
    if (!problem.isEmpty()) return;
    ++g_accepted;
    // An accepted page is laid out as the viewer would (the watchdog catches one that takes too long).
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(g_mutant));
    doc.setTextWidth(800);
    CHECK(doc.size().height() >= 0, "laid out");
}

// ---- pictures ----

std::vector<QByteArray> pictureSeeds() {
    std::vector<QByteArray> seeds;
    const QDir data(paths::dataDir());
    const QStringList names = data.entryList(QDir::Files);
    for (int i = 0; i < names.size(); i += std::max<int>(1, int(names.size()) / 24)) {
        const QByteArray bytes = readFile(data.filePath(names[i]));
        if (!QImage::fromData(bytes).isNull()) seeds.push_back(bytes);
    }
    for (const QString& name : QDir(data.filePath(QStringLiteral("icons"))).entryList(QDir::Files).mid(0, 4))
        seeds.push_back(readFile(data.filePath(QStringLiteral("icons/") + name)));
    return seeds;
}

void fuzzPicture(Rng& rng, const std::vector<QByteArray>& seeds, const QString& dir) {
    g_mutant = mutate(rng, seeds, false);
    // Through the program's own loader, from a data folder that holds the damaged picture.
    const QString previous = paths::dataDir();
    paths::setDataDir(dir);
    CHECK(writeFile(QDir(dir).filePath(QStringLiteral("fuzz.grf")), g_mutant), "the damaged picture is written");
    const QImage image = loadPicture(QStringLiteral("fuzz.grf"));
    paths::setDataDir(previous);
    if (image.isNull()) return;
    ++g_accepted;
    CHECK(image.width() > 0 && image.height() > 0, "a picture has a size");
}

// ---- failing writes ----

// Fails the `failAt`th system call of the checked writer with `err` (short writes before it
// when `shortWrites`), counting how many it saw.
struct WriteFault {
    int failAt = 0;
    int err = 0;
    bool shortWrites = false;
    int seen = 0;
    bool fired = false;
};

// One save of the program, with the files it must leave alone when it fails.
struct SaveCase {
    const char* name;
    QString file;                            // the file the save replaces
    std::function<void()> prepare;           // writes the old file(s)
    std::function<bool(QString* error)> run; // the save; false when it failed
    std::function<QByteArray()> expected;    // what the file holds after a save that worked
};

void fuzzWrites(Rng& rng, const QString& dir) {
    QDir d(dir);
    d.removeRecursively();
    QDir().mkpath(dir);
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir);
    const std::vector<QByteArray> settings = settingsSeeds();
    const std::vector<QByteArray> logs = logSeeds();
    AppState oldState, newState;
    IntervalChoices oldChoices, newChoices;
    SettingsFile::parse(settings[below(rng, settings.size())], oldState, oldChoices);
    SettingsFile::parse(settings[below(rng, settings.size())], newState, newChoices);
    newState.hall_piano[0] = {QStringLiteral("NEW"), std::int16_t(below(rng, 1000))};
    newState.session_start_clock = QStringLiteral("10:00");
    SettingsFile settingsFile;
    SessionLog log;
    ExtraSettings extra;
    extra.player_name = QStringLiteral("Anna");
    extra.midi_echo = chance(rng, 50);
    const std::array<int, 15> up{0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19, 21, 23, 24};
    const std::array<int, 14> down{23, 21, 19, 17, 16, 14, 12, 11, 9, 7, 5, 4, 2, 0};
    const std::vector<SaveCase> cases = {
        {"settings", SettingsFile::kFileName,
         [&] {
             SettingsFile first;
             first.save(oldState, oldChoices);
             first.save(oldState, oldChoices); // a backup beside it
             AppState loaded;
             IntervalChoices loadedChoices;
             settingsFile.load(loaded, loadedChoices);
         },
         [&](QString* e) { return settingsFile.save(newState, newChoices, e); },
         [&] { return SettingsFile::format(newState, newChoices); }},
        {"session log", kUserLogFileName,
         [&] {
             writeFile(kUserLogFileName, logs[below(rng, logs.size())]);
             log.open();
         },
         [&](QString* e) { return log.write(newState, e); }, [&] { return QByteArray(); }},
        {"extra settings", ExtraSettingsFile::kFileName, [&] { ExtraSettingsFile().save(ExtraSettings{}); },
         [&](QString* e) { return ExtraSettingsFile().save(extra, e); },
         [&] { return ExtraSettingsFile::format(extra); }},
        {"midi file", QString::fromLatin1(kScaleRunFile),
         [&] {
             QDir().mkdir(QLatin1String(kMidiFolder));
             writeScaleRunFile(up, down, 20);
         },
         [&](QString*) { return writeScaleRunFile(up, down, 21); }, [&] { return QByteArray(); }},
    };
    const SaveCase& c = cases[below(rng, cases.size())];
    c.prepare();
    const QByteArray before = readFile(c.file);
    const QByteArray backupBefore = readFile(c.file + QStringLiteral(".bak"));

    static const int errors[] = {ENOSPC, EDQUOT, EACCES, EIO, EROFS, EPERM};
    WriteFault fault;
    fault.failAt = 1 + int(below(rng, 12));
    fault.err = errors[below(rng, std::size(errors))];
    fault.shortWrites = chance(rng, 40);
    setFileFaultHook([&fault](FileStep step) {
        ++fault.seen;
        if (fault.seen == fault.failAt) {
            fault.fired = true;
            return fault.err;
        }
        return fault.shortWrites && step == FileStep::Write ? kShortWrite : 0;
    });
    QString error;
    const bool ok = c.run(&error);
    setFileFaultHook(nullptr);
    g_mutant = QByteArray(c.name) + " step " + QByteArray::number(fault.failAt) + " errno " +
               QByteArray::number(fault.err);

    const QByteArray after = readFile(c.file);
    if (!ok) {
        CHECK(fault.fired, "a save fails only when a call failed");
        CHECK(after == before, "a failed save leaves the old file byte for byte");
        CHECK(readFile(c.file + QStringLiteral(".bak")) == backupBefore, "a failed save leaves the backup alone");
        if (std::strcmp(c.name, "midi file") != 0) CHECK(!error.isEmpty(), "a failed save says why");
    } else {
        ++g_accepted;
        const QByteArray want = c.expected();
        if (!want.isEmpty()) CHECK(after == want, "a save that worked wrote every byte");
        CHECK(!after.isEmpty(), "a save that worked left a file");
        if (std::strcmp(c.name, "settings") == 0) {
            const QByteArray backup = readFile(c.file + QStringLiteral(".bak"));
            CHECK(backup == backupBefore || backup == before, "the backup is the old backup or the old file");
        }
    }
    // Nothing half-written is left behind under any name.
    for (const QString& folder : {dir, dir + QStringLiteral("/midi_tmp")})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            CHECK(!name.contains(QStringLiteral(".part-")), "no temporary file is left");
    QDir::setCurrent(saved);
}

} // namespace

int main(int argc, char** argv) {
    // Help pages are laid out as the viewer lays them out, which needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s SEED [ITERATIONS] [settings|log|wave|midi|help|pictures|writes|all] [--seconds N] "
                     "[--only ITERATION] [--dump FILE] [--timeout SECONDS]\n",
                     argv[0]);
        return 64;
    }
    g_seed = std::strtoull(argv[1], nullptr, 10);
    std::uint64_t iterations = 100000;
    std::string which = "all";
    double seconds = 0;
    double timeout = 10;
    long long only = -1;
    int positional = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--only" && i + 1 < argc) {
            only = std::atoll(argv[++i]);
        } else if (a == "--dump" && i + 1 < argc) {
            g_dumpPath = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else if (positional == 0) {
            iterations = std::strtoull(argv[i], nullptr, 10);
            ++positional;
        } else {
            which = a;
        }
    }
#ifdef TONMARRA_DATA_DIR_BUILD
    if (qEnvironmentVariableIsEmpty("TONMARRA_DATA_DIR")) paths::setDataDir(QStringLiteral(TONMARRA_DATA_DIR_BUILD));
#endif

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 70;
    }

    struct Reader {
        const char* name;
        std::vector<QByteArray> seeds;
        std::function<void(Rng&, const std::vector<QByteArray>&)> run;
    };
    std::vector<Reader> readers;
    const QString scratch = dir.path();
    if (which == "all" || which == "settings")
        readers.push_back({"settings", settingsSeeds(),
                           [&](Rng& r, const std::vector<QByteArray>& s) { fuzzSettings(r, s, scratch); }});
    if (which == "all" || which == "log")
        readers.push_back(
            {"log", logSeeds(), [&](Rng& r, const std::vector<QByteArray>& s) { fuzzLog(r, s, scratch); }});
    if (which == "all" || which == "wave")
        readers.push_back({"wave", waveSeeds(), [](Rng& r, const std::vector<QByteArray>& s) { fuzzWave(r, s); }});
    if (which == "all" || which == "midi")
        readers.push_back(
            {"midi", midiSeeds(scratch), [](Rng& r, const std::vector<QByteArray>& s) { fuzzMidi(r, s); }});
    if (which == "all" || which == "soundfont")
        readers.push_back({"soundfont", {tinySoundFont()},
                           [&](Rng& r, const std::vector<QByteArray>& s) { fuzzSoundFont(r, s, scratch); }});
    if (which == "all" || which == "help")
        readers.push_back({"help", helpSeeds(), [](Rng& r, const std::vector<QByteArray>& s) { fuzzHelp(r, s); }});
    const QString pictures = scratch + QStringLiteral("/pictures");
    QDir().mkpath(pictures);
    if (which == "all" || which == "pictures")
        readers.push_back({"pictures", pictureSeeds(),
                           [&](Rng& r, const std::vector<QByteArray>& s) { fuzzPicture(r, s, pictures); }});
    const QString writes = scratch + QStringLiteral("/writes");
    if (which == "all" || which == "writes")
        readers.push_back({"writes", {QByteArray("seeds come from the writers")},
                           [&](Rng& r, const std::vector<QByteArray>&) { fuzzWrites(r, writes); }});
    if (readers.empty()) {
        std::fprintf(stderr, "unknown reader %s\n", which.c_str());
        return 64;
    }
    for (const Reader& r : readers)
        if (r.seeds.empty()) {
            std::fprintf(stderr, "no good %s file to start from\n", r.name);
            return 70;
        }

    // A watchdog: an iteration that does not finish in time is a hang.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        std::uint64_t seen = g_progress.load();
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::uint64_t now = g_progress.load();
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::duration<double>(timeout)) {
                std::fprintf(stderr, "HANG reader=%s seed=%llu iteration=%llu (over %.0f s)\n", g_reader,
                             static_cast<unsigned long long>(g_seed), static_cast<unsigned long long>(g_iteration),
                             timeout);
                std::fflush(stderr);
                std::_Exit(2);
            }
        }
    });

    const auto start = std::chrono::steady_clock::now();
    std::uint64_t ran = 0;
    for (Reader& r : readers) {
        g_reader = r.name;
        const auto readerStart = std::chrono::steady_clock::now();
        std::uint64_t count = 0;
        g_accepted = 0;
        for (std::uint64_t i = only >= 0 ? std::uint64_t(only) : 0;
             only >= 0 ? i == std::uint64_t(only) : i < iterations; ++i) {
            if (seconds > 0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - readerStart).count() >
                                   seconds / double(readers.size()))
                break;
            g_iteration = i;
            // One generator per iteration, so any iteration can be run again alone.
            std::seed_seq seq{std::uint32_t(g_seed), std::uint32_t(g_seed >> 32), std::uint32_t(i),
                              std::uint32_t(i >> 32)};
            Rng rng(seq);
            try {
                r.run(rng, r.seeds);
            } catch (const std::exception& e) {
                failCheck(std::string("exception escaped: ") + e.what());
            } catch (...) {
                failCheck("exception escaped");
            }
            ++count;
            g_progress.fetch_add(1);
        }
        if (only >= 0) dumpMutant();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - readerStart).count();
        std::printf("%-8s seed %llu: %llu iterations in %.1f s (%llu damaged files read), no fault\n", r.name,
                    static_cast<unsigned long long>(g_seed), static_cast<unsigned long long>(count), took,
                    static_cast<unsigned long long>(g_accepted));
        std::fflush(stdout);
        ran += count;
    }
    done = true;
    watchdog.join();
    std::printf("all readers: %llu iterations in %.1f s\n", static_cast<unsigned long long>(ran),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}
