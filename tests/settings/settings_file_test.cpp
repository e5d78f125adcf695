#include "settings/settings_file.h"

#include "platform/safe_file.h"
#include "support/temp_current_dir.h"

#include <cerrno>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tonmarra;

namespace {

// Each item of a line stands in a print zone of 14 columns; the literals below are one zone each.
const std::vector<std::string> kGoldenLines = {
    // note type, level, sound, three reserved, entry screen, print string (fills its zone), piano
    " 3            "
    " 2            "
    " 0            "
    " 0            "
    " 0            "
    " 0            "
    "-1            "
    "\"Anna, Room 4\""
    "              "
    " 0 \r\n",
    " 13           "
    " 10           "
    " 9            "
    " 15           "
    " 15           "
    " 14 \r\n",
    " 0            "
    " 12           "
    " 2            "
    " 15           "
    " 15           "
    " 14 \r\n",
    " 13           "
    " 10           "
    " 9            "
    " 15           "
    " 15           "
    " 14 \r\n",
    " 1            "
    " 12           "
    " 2            "
    " 15           "
    " 15           "
    " 14 \r\n",
    " 13           "
    " 10           "
    " 9            "
    " 15           "
    " 15           "
    " 12 \r\n",
    " 1            "
    " 12           "
    " 2            "
    " 15           "
    " 15           "
    " 12 \r\n",
    " 12           "
    " 7            "
    " 400          "
    " 600          "
    " 5            "
    "\"old\"         "
    " 500 \r\n",
    " 2 \r\n",
    "La\r\n",
    "Si\r\n",
    "Do\r\n",
    "Re\r\n",
    "Mi\r\n",
    "Fa\r\n",
    "So\r\n",
    "CD\r\n",
    // a 19-character item runs into the next zone and pads to the one after
    "\"ANNA\"        "
    " 350          "
    "\"ABCDEFGHIJKLMNOPQ\""
    "         "
    " 32000 \r\n",
};
const std::string kEmptyPairLine = "\"\"            "
                                   " 0            "
                                   "\"\"            "
                                   " 0 \r\n";
const std::string kEmptyPianoLine = "\"\"            "
                                    " 0 \r\n";
const std::string kPianoFirstLine = "\"CY\"          "
                                    "-5 \r\n";
// Unison, Major 2nd, Major 3rd, Perfect 4th, Minor 6th, Minor 7th, Perfect 8th; direction Mix.
const std::string kGoldenLastLine = "-1  0 -1  0 -1 -1  0 -1  0 -1  0 -1  0  0 -1 ";

std::vector<std::string> goldenLines() {
    std::vector<std::string> lines = kGoldenLines;
    for (int i = 1; i < 10; ++i)
        lines.push_back(kEmptyPairLine);
    lines.push_back(kPianoFirstLine);
    for (int i = 1; i < 10; ++i)
        lines.push_back(kEmptyPianoLine);
    for (int i = 0; i < 10; ++i)
        lines.push_back(kEmptyPairLine);
    lines.push_back(kGoldenLastLine);
    return lines;
}

QByteArray join(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l;
    return QByteArray::fromStdString(all);
}

// The settings the golden file holds.
void fillGolden(AppState& s, IntervalChoices& c) {
    SettingsFile::resetPersistentFields(s);
    s.note_type = 3;
    s.user_level = 2;
    s.sound_on = false;
    s.show_entry_screen = true;
    s.print_string = QStringLiteral("Anna, Room 4");
    s.show_piano_picture = false;
    s.treble_reading_colours.background = 0;
    s.sight_drill_best_treble = 12;
    s.sight_drill_best_bass = 7;
    s.drive_movement_speed = 400;
    s.drive_note_speed = 600;
    s.drive_obstacle_count = 5;
    s.reserved_text = QStringLiteral("old");
    s.note_game_interval = 500;
    s.note_name_language = 2;
    s.custom_note_names = {"La", "Si", "Do", "Re", "Mi", "Fa", "So", "CD"};
    s.hall_note_treble[0] = {QStringLiteral("ANNA"), 350};
    s.hall_note_bass[0] = {QStringLiteral("ABCDEFGHIJKLMNOPQ"), 32000};
    s.hall_piano[0] = {QStringLiteral("CY"), -5};
    c = IntervalChoices{};
    for (const int i : {1, 3, 6, 8, 10})
        c.setInterval(i, false);
    c.setDirection(IntervalChoices::Mix);
}

// The persistent fields, compared one group at a time so a failure names the field.
void expectSameSettings(const AppState& a, const AppState& b) {
    EXPECT_EQ(a.note_type, b.note_type);
    EXPECT_EQ(a.user_level, b.user_level);
    EXPECT_EQ(a.sound_on, b.sound_on);
    EXPECT_EQ(a.show_entry_screen, b.show_entry_screen);
    EXPECT_EQ(a.print_string, b.print_string);
    EXPECT_EQ(a.show_piano_picture, b.show_piano_picture);
    EXPECT_EQ(a.bass_reading_colours, b.bass_reading_colours);
    EXPECT_EQ(a.treble_reading_colours, b.treble_reading_colours);
    EXPECT_EQ(a.bass_keys_colours, b.bass_keys_colours);
    EXPECT_EQ(a.treble_keys_colours, b.treble_keys_colours);
    EXPECT_EQ(a.bass_chord_colours, b.bass_chord_colours);
    EXPECT_EQ(a.treble_chord_colours, b.treble_chord_colours);
    EXPECT_EQ(a.sight_drill_best_treble, b.sight_drill_best_treble);
    EXPECT_EQ(a.sight_drill_best_bass, b.sight_drill_best_bass);
    EXPECT_EQ(a.drive_movement_speed, b.drive_movement_speed);
    EXPECT_EQ(a.drive_note_speed, b.drive_note_speed);
    EXPECT_EQ(a.drive_obstacle_count, b.drive_obstacle_count);
    EXPECT_EQ(a.reserved_text, b.reserved_text);
    EXPECT_EQ(a.note_game_interval, b.note_game_interval);
    EXPECT_EQ(a.note_name_language, b.note_name_language);
    EXPECT_EQ(a.custom_note_names, b.custom_note_names);
    EXPECT_EQ(a.hall_note_treble, b.hall_note_treble);
    EXPECT_EQ(a.hall_note_bass, b.hall_note_bass);
    EXPECT_EQ(a.hall_piano, b.hall_piano);
    EXPECT_EQ(a.hall_drive_treble, b.hall_drive_treble);
    EXPECT_EQ(a.hall_drive_bass, b.hall_drive_bass);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList badCopies() {
    return QDir::current().entryList({QStringLiteral("qorvi.set.bad-*")}, QDir::Files);
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    test::TempCurrentDir dir;
};

} // namespace

TEST_F(SettingsFileTest, WritesTheGoldenBytes) {
    AppState s;
    IntervalChoices c;
    fillGolden(s, c);
    const QByteArray expected = join(goldenLines());
    EXPECT_EQ(SettingsFile::format(s, c).toStdString(), expected.toStdString());

    ASSERT_TRUE(SettingsFile().save(s, c));
    EXPECT_EQ(readAll(QStringLiteral("qorvi.set")), expected);
}

TEST_F(SettingsFileTest, AFirstRunFileHoldsTheDefaults) {
    AppState s;
    IntervalChoices c;
    SettingsFile file;
    EXPECT_EQ(file.load(s, c).status, SettingsLoadResult::Missing);
    ASSERT_TRUE(file.save(s, c));
    const QList<QByteArray> lines = readAll(QStringLiteral("qorvi.set")).split('\n');
    ASSERT_EQ(lines.size(), 48);
    EXPECT_EQ(lines[0].toStdString(), " 0            "
                                      " 0            "
                                      "-1            "
                                      " 0            "
                                      " 0            "
                                      " 0            "
                                      "-1            "
                                      "\"\"            "
                                      "-1 \r");
    EXPECT_EQ(lines[1].toStdString(), " 13           "
                                      " 10           "
                                      " 9            "
                                      " 15           "
                                      " 15           "
                                      " 14 \r");
    EXPECT_EQ(lines[6].toStdString(), " 1            "
                                      " 12           "
                                      " 2            "
                                      " 15           "
                                      " 15           "
                                      " 12 \r");
    EXPECT_EQ(lines[7].toStdString(), " 0            "
                                      " 0            "
                                      " 1500         "
                                      " 1000         "
                                      " 1            "
                                      "\"\"            "
                                      " 600 \r");
    EXPECT_EQ(lines[8].toStdString(), " 0 \r");
    EXPECT_EQ(lines[9].toStdString(), "A\r");
    EXPECT_EQ(lines[16].toStdString(), "MC\r");
    EXPECT_EQ(lines[17].toStdString(), kEmptyPairLine.substr(0, kEmptyPairLine.size() - 1));
    EXPECT_EQ(lines[27].toStdString(), kEmptyPianoLine.substr(0, kEmptyPianoLine.size() - 1));
    EXPECT_EQ(lines[47].toStdString(), "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1  0  0 ");
}

TEST_F(SettingsFileTest, LoadThenSaveGivesTheSameSettingsAndBytes) {
    const QByteArray golden = join(goldenLines());
    writeAll(QStringLiteral("qorvi.set"), golden);

    AppState loaded;
    loaded.treble_answers = 9; // a session field: loading leaves it alone
    IntervalChoices choices;
    SettingsFile file;
    const SettingsLoadResult result = file.load(loaded, choices);
    EXPECT_EQ(result.status, SettingsLoadResult::Loaded);
    EXPECT_TRUE(result.corrected.isEmpty()) << result.corrected.join(u',').toStdString();
    EXPECT_EQ(loaded.treble_answers, 9);

    AppState expected;
    IntervalChoices expectedChoices;
    fillGolden(expected, expectedChoices);
    expectSameSettings(loaded, expected);
    EXPECT_EQ(choices, expectedChoices);

    ASSERT_TRUE(file.save(loaded, choices));
    EXPECT_EQ(readAll(QStringLiteral("qorvi.set")), golden);
    EXPECT_TRUE(badCopies().isEmpty());
}

TEST_F(SettingsFileTest, TheGlobalSettingsLoadFromTheCurrentFolder) {
    writeAll(QStringLiteral("qorvi.set"), join(goldenLines()));
    resetAppState();
    intervalChoices() = IntervalChoices{};
    EXPECT_EQ(SettingsFile().load().status, SettingsLoadResult::Loaded);
    EXPECT_EQ(appState().print_string, u"Anna, Room 4");
    EXPECT_EQ(intervalChoices().direction(), IntervalChoices::Mix);
    EXPECT_FALSE(intervalChoices().interval(1));
    resetAppState();
    intervalChoices() = IntervalChoices{};
}

// Any run of blanks, a comma or a line end separates items; any non-zero flag is true.
TEST_F(SettingsFileTest, TheReaderAcceptsOtherSeparators) {
    std::string text = "3,2,0, 7 ,-8,9, 1,\"Anna, Room 4\",0\n"
                       "13,10,9,15,15,14\n0 12 2 15 15 14\n13\t10 9 15 15 14\r\n1,12,2,15,15,14\n"
                       "13,10,9,15,15,12\n1,12,2,15,15,12\n12,7,400,600,5,\"old\",500\n2\n"
                       "La\n  Si  \nDo\nRe\nMi\nFa\nSo\nCD\n"
                       "\"ANNA\",350,\"ABCDEFGHIJKLMNOPQ\",32000\n";
    for (int i = 1; i < 10; ++i)
        text += "\"\",0,\"\",0\n";
    text += "\"CY\",-5\n";
    for (int i = 1; i < 10; ++i)
        text += "\"\" 0\n";
    for (int i = 0; i < 10; ++i)
        text += "\"\",0,\"\",0\n";
    text += "1 0 1 0 1 1 0 1 0 1 0 1 0 0 5\r\n";

    AppState loaded;
    IntervalChoices choices;
    ASSERT_TRUE(SettingsFile::parse(QByteArray::fromStdString(text), loaded, choices));
    AppState expected;
    IntervalChoices expectedChoices;
    fillGolden(expected, expectedChoices);
    expectSameSettings(loaded, expected);
    EXPECT_EQ(choices, expectedChoices);
    // The reserved numbers are not kept.
    EXPECT_EQ(SettingsFile::format(loaded, choices), join(goldenLines()));
}

TEST_F(SettingsFileTest, AnEmptyPrintStringIsTwoQuotesAndLoadsEmpty) {
    AppState s;
    IntervalChoices c;
    fillGolden(s, c);
    s.print_string.clear();
    const QByteArray bytes = SettingsFile::format(s, c);
    EXPECT_TRUE(bytes.startsWith(" 3            "
                                 " 2            "
                                 " 0            "
                                 " 0            "
                                 " 0            "
                                 " 0            "
                                 "-1            "
                                 "\"\"            "
                                 " 0 \r\n"));
    AppState loaded;
    ASSERT_TRUE(SettingsFile::parse(bytes, loaded, c));
    EXPECT_TRUE(loaded.print_string.isEmpty());
}

// Every truncation of a good file is refused except the one that only drops the final blank.
TEST_F(SettingsFileTest, EveryTruncatedFileIsRefusedAndChangesNothing) {
    const QByteArray golden = join(goldenLines());
    for (qsizetype n = 0; n <= golden.size(); ++n) {
        AppState s;
        s.note_type = 1;
        IntervalChoices c;
        c.setDirection(IntervalChoices::Down);
        const bool parsed = SettingsFile::parse(golden.left(n), s, c);
        ASSERT_EQ(parsed, n >= golden.size() - 1) << n;
        if (!parsed) {
            ASSERT_EQ(s.note_type, 1) << n;
            ASSERT_EQ(c.direction(), IntervalChoices::Down) << n;
        }
    }
}

namespace {

struct DamagedCase {
    const char* what;
    QByteArray bytes;
};

std::vector<DamagedCase> damagedCases() {
    std::vector<DamagedCase> cases;
    const std::vector<std::string> lines = goldenLines();
    cases.push_back({"empty", QByteArray()});
    std::vector<std::string> quote = lines;
    quote.resize(1);
    quote[0] = " 3  2  0  0  0  0 -1 \"Anna, Room 4";
    cases.push_back({"unclosed quote", join(quote)});
    QByteArray garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage.append(static_cast<char>(x >> 24));
    }
    cases.push_back({"binary garbage", garbage});
    QByteArray huge = join(lines);
    huge.append(QByteArray(SettingsFile::kMaxFileSize, ' '));
    cases.push_back({"huge", huge});
    return cases;
}

} // namespace

// A file that cannot be read starts the program from the defaults and is kept, byte for byte,
// under another name; the next save writes a complete new file beside it.
TEST_F(SettingsFileTest, ADamagedFileIsKeptAndTheDefaultsAreUsed) {
    for (const DamagedCase& k : damagedCases()) {
        SCOPED_TRACE(k.what);
        for (const QString& old : badCopies())
            QFile::remove(old);
        QFile::remove(QStringLiteral("qorvi.set.bak")); // no good copy to fall back to
        writeAll(QStringLiteral("qorvi.set"), k.bytes);

        AppState s;
        IntervalChoices c;
        fillGolden(s, c); // whatever was there before must not survive
        s.bass_answers = 4;
        SettingsFile file;
        const SettingsLoadResult result = file.load(s, c);
        EXPECT_EQ(result.status, SettingsLoadResult::Damaged);
        expectSameSettings(s, AppState{});
        EXPECT_EQ(c, IntervalChoices{});
        EXPECT_EQ(s.bass_answers, 4);

        ASSERT_EQ(badCopies().size(), 1);
        EXPECT_TRUE(result.keptAs.endsWith(badCopies().front()));
        EXPECT_EQ(readAll(result.keptAs), k.bytes);
        EXPECT_FALSE(QFile::exists(QStringLiteral("qorvi.set")));

        ASSERT_TRUE(file.save(s, c));
        EXPECT_EQ(readAll(result.keptAs), k.bytes);
        AppState again;
        EXPECT_EQ(SettingsFile().load(again, c).status, SettingsLoadResult::Loaded);
    }
}

namespace {

struct RangeCase {
    const char* what;
    std::size_t line;
    std::string text;
    void (*check)(const AppState&, const IntervalChoices&);
};

} // namespace

// A value outside its range falls back to its default; the rest of the file is kept.
TEST_F(SettingsFileTest, ValuesOutOfRangeFallBackToTheirDefaults) {
    const std::string forty = "0123456789012345678901234567890123456789";
    const RangeCase cases[] = {
        {"level and note type", 0, " 7 -1  0  0  0  0 -1 \"x\"  0 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.note_type, 0);
             EXPECT_EQ(s.user_level, 0);
         }},
        {"long print string", 0, " 3  2  0  0  0  0 -1 \"" + forty + "abcdefghij\"  0 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.print_string, u"0123456789012345678901234567890123456789");
         }},
        {"colours", 1, " 13  16 -3  15  15  14 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.bass_reading_colours, (ColourScheme{13, 10, 9, 15, 15, 14}));
         }},
        {"colour of another scheme", 2, " 99  12  2  15  15  14 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.treble_reading_colours.background, 1);
         }},
        {"game speeds", 7, " 12  7  20  6000  0 \"old\"  450 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.sight_drill_best_treble, 12);
             EXPECT_EQ(s.drive_movement_speed, 1500);
             EXPECT_EQ(s.drive_note_speed, 1000);
             EXPECT_EQ(s.drive_obstacle_count, 1);
             EXPECT_EQ(s.note_game_interval, 600);
         }},
        {"best scores and a slow note game", 7, " 99999 -4  5000  50  15 \"old\"  700 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.sight_drill_best_treble, 0);
             EXPECT_EQ(s.sight_drill_best_bass, 0);
             EXPECT_EQ(s.drive_movement_speed, 5000);
             EXPECT_EQ(s.drive_note_speed, 50);
             EXPECT_EQ(s.drive_obstacle_count, 15);
             EXPECT_EQ(s.note_game_interval, 600);
         }},
        {"language", 8, " 3 \r\n",
         [](const AppState& s, const IntervalChoices&) { EXPECT_EQ(s.note_name_language, 0); }},
        {"long note name", 9, "Sole\r\n",
         [](const AppState& s, const IntervalChoices&) { EXPECT_EQ(s.custom_note_names[0], u"Sol"); }},
        {"blanks around a note name", 10, "  Ti  \r\n",
         [](const AppState& s, const IntervalChoices&) { EXPECT_EQ(s.custom_note_names[1], u"Ti"); }},
        {"long note name cut before a blank", 9, "Do  Re\r\n",
         [](const AppState& s, const IntervalChoices&) { EXPECT_EQ(s.custom_note_names[0], u"Do"); }},
        {"hall entry", 17, "\"ABCDEFGHIJKLMNOPQRST\"  70000 \"B\x01Y\" -40000 \r\n",
         [](const AppState& s, const IntervalChoices&) {
             EXPECT_EQ(s.hall_note_treble[0], (HallEntry{QStringLiteral("ABCDEFGHIJKLMNOPQ"), 0}));
             EXPECT_EQ(s.hall_note_bass[0], (HallEntry{QStringLiteral("BY"), 0}));
         }},
        {"no interval and no direction", 47, " 0  0  0  0  0  0  0  0  0  0  0  0  0  0  0 ",
         [](const AppState&, const IntervalChoices& c) { EXPECT_EQ(c, IntervalChoices{}); }},
        {"two directions", 47, "-1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1  0 ",
         [](const AppState&, const IntervalChoices& c) { EXPECT_EQ(c.direction(), IntervalChoices::Down); }},
    };
    for (const RangeCase& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<std::string> lines = goldenLines();
        lines[k.line] = k.text;
        AppState s;
        IntervalChoices c;
        QStringList corrected;
        ASSERT_TRUE(SettingsFile::parse(join(lines), s, c, &corrected));
        k.check(s, c);
        if (std::string(k.what) != "blanks around a note name" && std::string(k.what) != "two directions") {
            EXPECT_FALSE(corrected.isEmpty());
        }
        // The rest of the file is still read.
        EXPECT_EQ(s.hall_piano[0], (HallEntry{QStringLiteral("CY"), -5}));
        EXPECT_EQ(s.custom_note_names[7], u"CD");
    }
}

TEST_F(SettingsFileTest, AFailedSaveReportsFailureAndLeavesWhatWasThere) {
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("qorvi.set")));
    AppState s;
    IntervalChoices c;
    EXPECT_FALSE(SettingsFile().save(s, c));
    EXPECT_TRUE(QFileInfo(QStringLiteral("qorvi.set")).isDir());
    EXPECT_EQ(QDir::current().entryList(QDir::Files).size(), 0); // no temporary file left behind

    EXPECT_FALSE(SettingsFile(QStringLiteral("no such folder/qorvi.set")).save(s, c));
}

TEST_F(SettingsFileTest, AnUnwritableTextIsRefused) {
    struct Row {
        const char16_t* text;
        bool quoted;
        bool storable;
    };
    const Row rows[] = {
        {u"Anna, Room 4", true, true}, {u"Anna, Room 4", false, false},
        {u"say \"hi\"", true, false},  {u"Do", false, true},
        {u"R\u00e9", false, true},     {u"\"", false, false},
        {u"a\r\nb", true, false},      {u"tab\t", true, false},
        {u"\u266a", true, false},      {u"", true, true},
        {u"bell\u0007", true, false},  {u"del\u007f", true, false},
        {u"next line\u0085", true, false}, {u"\u009f", false, false},
        {u"\u00a0\u00e9", true, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isStorableText(QString::fromUtf16(r.text), r.quoted), r.storable)
            << QString::fromUtf16(r.text).toStdString() << " quoted " << r.quoted;
}

// A text that slipped past the text boxes is written without what the reader would misread,
// so the file still loads to the same items.
TEST_F(SettingsFileTest, UnwritableCharactersAreDroppedOnSave) {
    AppState s;
    IntervalChoices c;
    fillGolden(s, c);
    s.print_string = QStringLiteral("say \"hi\"");
    s.custom_note_names[0] = QStringLiteral("a,b");
    AppState loaded;
    ASSERT_TRUE(SettingsFile::parse(SettingsFile::format(s, c), loaded, c));
    EXPECT_EQ(loaded.print_string, u"say hi");
    EXPECT_EQ(loaded.custom_note_names[0], u"ab");
    EXPECT_EQ(loaded.custom_note_names[1], u"Si");
    EXPECT_EQ(loaded.hall_piano[0].name, u"CY");
}

namespace {

// A file with one bad line, and what must come back from it.
struct RecoveryCase {
    const char* what;
    std::vector<std::string> lines;
    void (*check)(const AppState& golden, const AppState& loaded, const IntervalChoices& choices);
};

std::vector<RecoveryCase> recoveryCases() {
    const std::vector<std::string> golden = goldenLines();
    std::vector<RecoveryCase> cases;
    auto edited = [&](std::size_t line, const std::string& text) {
        std::vector<std::string> l = golden;
        l[line] = text;
        return l;
    };
    const auto line1Lost = [](const AppState& g, const AppState& s, const IntervalChoices& c) {
        EXPECT_EQ(s.note_type, AppState{}.note_type);
        EXPECT_EQ(s.print_string, AppState{}.print_string);
        EXPECT_EQ(s.treble_reading_colours, g.treble_reading_colours);
        EXPECT_EQ(s.hall_note_treble, g.hall_note_treble);
        EXPECT_EQ(s.hall_piano, g.hall_piano);
        EXPECT_EQ(s.custom_note_names, g.custom_note_names);
        EXPECT_EQ(c.direction(), IntervalChoices::Mix);
    };
    cases.push_back({"line 1 with a number too many",
                     edited(0, " 3  2  0  0  0  0  0 -1 \"Anna, Room 4\"  0 \r\n"), line1Lost});
    cases.push_back({"line 1 with a number too few", edited(0, " 3  2  0  0  0 -1 \"Anna, Room 4\"  0 \r\n"),
                     line1Lost});
    cases.push_back({"line 1 with text for a number", edited(0, " 3 two 0 \r\n"), line1Lost});
    cases.push_back({"a Hall of Fame line with a number too many",
                     edited(17, "\"ANNA\" 350 \"ABCDEFGHIJKLMNOPQ\" 32000 7\r\n"),
                     [](const AppState& g, const AppState& s, const IntervalChoices&) {
                         EXPECT_EQ(s.hall_note_treble[0], HallEntry{});
                         EXPECT_EQ(s.hall_note_bass[0], HallEntry{});
                         EXPECT_EQ(s.note_type, g.note_type);
                         EXPECT_EQ(s.hall_piano, g.hall_piano);
                         EXPECT_EQ(s.hall_drive_bass, g.hall_drive_bass);
                     }});
    cases.push_back({"a decimal number on line 8", edited(7, " 12  7  400  600.5  5 \"old\"  500 \r\n"),
                     [](const AppState& g, const AppState& s, const IntervalChoices&) {
                         EXPECT_EQ(s.drive_note_speed, AppState{}.drive_note_speed);
                         EXPECT_EQ(s.sight_drill_best_treble, 0);
                         EXPECT_EQ(s.print_string, g.print_string);
                         EXPECT_EQ(s.hall_piano, g.hall_piano);
                     }});
    std::vector<std::string> missing = golden;
    missing.erase(missing.begin() + 30); // a Piano Key line
    cases.push_back({"a line missing", missing, [](const AppState& g, const AppState& s, const IntervalChoices& c) {
                         EXPECT_EQ(s.note_type, g.note_type);
                         EXPECT_EQ(s.hall_note_treble, g.hall_note_treble);
                         EXPECT_EQ(s.hall_piano[0], g.hall_piano[0]); // counted from the start
                         EXPECT_EQ(s.hall_drive_treble, g.hall_drive_treble); // counted from the end
                         EXPECT_EQ(c.direction(), IntervalChoices::Mix);
                     }});
    std::vector<std::string> onlyFirst(golden.begin(), golden.begin() + 1);
    cases.push_back({"only line 1", onlyFirst, [](const AppState& g, const AppState& s, const IntervalChoices&) {
                         EXPECT_EQ(s.note_type, g.note_type);
                         EXPECT_EQ(s.print_string, g.print_string);
                         EXPECT_EQ(s.hall_piano, AppState{}.hall_piano);
                     }});
    cases.push_back({"last line short", edited(47, "-1  0 -1  0 -1 -1  0 -1  0 -1  0 -1  0  0 "),
                     [](const AppState& g, const AppState& s, const IntervalChoices& c) {
                         EXPECT_EQ(c, IntervalChoices{});
                         EXPECT_EQ(s.hall_drive_bass, g.hall_drive_bass);
                     }});
    return cases;
}

} // namespace

// A file that reads only in part gives back every line that reads in full; the file itself is
// kept aside untouched and the next save writes a complete one.
TEST_F(SettingsFileTest, EveryLineThatReadsIsRecoveredFromADamagedFile) {
    AppState golden;
    IntervalChoices goldenChoices;
    fillGolden(golden, goldenChoices);
    for (const RecoveryCase& k : recoveryCases()) {
        SCOPED_TRACE(k.what);
        for (const QString& old : badCopies())
            QFile::remove(old);
        const QByteArray bytes = join(k.lines);
        writeAll(QStringLiteral("qorvi.set"), bytes);

        AppState s;
        s.bass_answers = 4;
        IntervalChoices c;
        SettingsFile file;
        const SettingsLoadResult result = file.load(s, c);
        EXPECT_EQ(result.status, SettingsLoadResult::Recovered);
        k.check(golden, s, c);
        EXPECT_EQ(s.bass_answers, 4);
        ASSERT_FALSE(result.keptAs.isEmpty());
        EXPECT_EQ(readAll(result.keptAs), bytes);

        ASSERT_TRUE(file.save(s, c));
        AppState again;
        IntervalChoices againChoices;
        EXPECT_EQ(SettingsFile().load(again, againChoices).status, SettingsLoadResult::Loaded);
        EXPECT_EQ(againChoices, c);
        EXPECT_EQ(readAll(result.keptAs), bytes);
        QFile::remove(QStringLiteral("qorvi.set"));
        QFile::remove(QStringLiteral("qorvi.set.bak"));
    }
}

// Each save keeps the file it replaces as "qorvi.set.bak"; a file that cannot be read then gives
// way to that copy.
TEST_F(SettingsFileTest, TheBackupOfThePreviousGoodFileIsReadWhenTheFileIsNot) {
    AppState first;
    IntervalChoices c;
    fillGolden(first, c);
    ASSERT_TRUE(SettingsFile().save(first, c));
    SettingsFile file;
    AppState s;
    ASSERT_EQ(file.load(s, c).status, SettingsLoadResult::Loaded);
    s.hall_piano[0] = {QStringLiteral("NEW"), 99};
    ASSERT_TRUE(file.save(s, c));
    EXPECT_EQ(readAll(QStringLiteral("qorvi.set.bak")), SettingsFile::format(first, c));

    writeAll(QStringLiteral("qorvi.set"), QByteArray(300, '\0'));
    AppState loaded;
    IntervalChoices loadedChoices;
    const SettingsLoadResult result = SettingsFile().load(loaded, loadedChoices);
    EXPECT_EQ(result.status, SettingsLoadResult::FromBackup);
    expectSameSettings(loaded, first);
    EXPECT_EQ(readAll(result.keptAs), QByteArray(300, '\0'));
}

// A save that fails (a full disk) leaves both the file and its backup as they were.
TEST_F(SettingsFileTest, AFullDiskLeavesTheFileAndItsBackupAlone) {
    AppState s;
    IntervalChoices c;
    fillGolden(s, c);
    SettingsFile file;
    ASSERT_TRUE(file.save(s, c));
    s.hall_piano[0] = {QStringLiteral("NEXT"), 7};
    ASSERT_TRUE(file.save(s, c));
    const QByteArray main = readAll(QStringLiteral("qorvi.set"));
    const QByteArray backup = readAll(QStringLiteral("qorvi.set.bak"));
    s.hall_piano[0] = {QStringLiteral("LOST"), 1};
    setFileFaultHook([](FileStep step) { return step == FileStep::Write ? ENOSPC : 0; });
    QString error;
    const bool saved = file.save(s, c, &error);
    setFileFaultHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(QStringLiteral("qorvi.set")), main);
    EXPECT_EQ(readAll(QStringLiteral("qorvi.set.bak")), backup);
}
