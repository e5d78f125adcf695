#include "settings/settings_file.h"

#include "platform/safe_file.h"

#include "settings/input_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <initializer_list>
#include <limits>

namespace tonmarra {

namespace {

constexpr int kPrintZone = 14;

// C0 and C1 control characters: nothing a name or a title can show.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

bool isForbidden(QChar c, bool quoted) {
    return c == u'"' || (!quoted && c == u',') || isControl(c) || c.unicode() > 0xff;
}

// What the writer does with a text that slipped past the text boxes: drop what the reader would
// misread rather than write a file that loads differently.
QString storable(const QString& text, bool quoted) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isForbidden(c, quoted)) out += c;
    return out;
}

// A number as the file writes it: a minus sign or a blank, the digits, a trailing blank.
QString numberItem(int value) {
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(std::abs(value)) +
           QStringLiteral(" ");
}

QString flagItem(bool value) {
    return numberItem(value ? -1 : 0);
}

QString quotedItem(const QString& text) {
    return u'"' + storable(text, true) + u'"';
}

// Lines whose items stand in print zones of 14 columns, each line ended by CR LF.
class ZoneWriter {
public:
    void line(std::initializer_list<QString> items) {
        int column = 0;
        bool first = true;
        for (const QString& item : items) {
            if (!first) {
                // The next zone always lies beyond the current column, so at least one blank
                // separates two items even when an item fills its zone exactly.
                const int pad = kPrintZone - column % kPrintZone;
                text_ += QString(pad, u' ');
                column += pad;
            }
            text_ += item;
            column += static_cast<int>(item.size());
            first = false;
        }
        text_ += QStringLiteral("\r\n");
    }
    void raw(const QString& text) { text_ += text; }
    QByteArray bytes() const { return text_.toLatin1(); }

private:
    QString text_;
};

const std::array<ColourScheme AppState::*, 6> kSchemes{
    &AppState::bass_reading_colours, &AppState::treble_reading_colours, &AppState::bass_keys_colours,
    &AppState::treble_keys_colours,  &AppState::bass_chord_colours,     &AppState::treble_chord_colours};

const std::array<const char*, 6> kSchemeNames{"bass_reading_colours", "treble_reading_colours",
                                              "bass_keys_colours",    "treble_keys_colours",
                                              "bass_chord_colours",   "treble_chord_colours"};

const std::array<std::int16_t ColourScheme::*, 6> kSchemeFields{
    &ColourScheme::background, &ColourScheme::foreground, &ColourScheme::note,
    &ColourScheme::staff,      &ColourScheme::clef,       &ColourScheme::clef_indicator};

// Reads the items in file order; after the first missing or malformed item every further read
// is a no-op and `ok` stays false.
class FieldParser {
public:
    explicit FieldParser(const QByteArray& bytes, QStringList* corrected)
        : in_(QString::fromLatin1(bytes)), corrected_(corrected) {}

    bool ok() const { return ok_; }
    // True when nothing but blanks is left: a line with an item too many is not read.
    bool atEnd() { return in_.atEnd(); }

    long long number() {
        if (!ok_) return 0;
        const auto value = in_.readNumber();
        if (!value) {
            ok_ = false;
            return 0;
        }
        return *value;
    }

    bool flag() { return number() != 0; }

    std::int16_t ranged(const QString& field, long long lo, long long hi, std::int16_t fallback) {
        const long long value = number();
        if (!ok_) return fallback;
        if (value < lo || value > hi) {
            correct(field);
            return fallback;
        }
        return static_cast<std::int16_t>(value);
    }

    std::int16_t score(const QString& field) {
        return ranged(field, std::numeric_limits<std::int16_t>::min(),
                      std::numeric_limits<std::int16_t>::max(), 0);
    }

    QString text(const QString& field, int maxLength, bool bare = false) {
        if (!ok_) return {};
        const auto value = in_.readText(!bare);
        if (!value) {
            ok_ = false;
            return {};
        }
        QString clean;
        for (const QChar c : *value)
            if (!isControl(c)) clean += c;
        if (bare) clean = clean.trimmed();
        if (clean.size() > maxLength) {
            clean.truncate(maxLength);
            // A bare text cut before a blank would lose that blank on the next load.
            if (bare) clean = clean.trimmed();
            correct(field);
        } else if (clean.size() != value->size() && !bare) {
            correct(field);
        }
        return clean;
    }

    void correct(const QString& field) {
        if (corrected_ && !corrected_->contains(field)) corrected_->append(field);
    }

private:
    InputReader in_;
    QStringList* corrected_;
    bool ok_ = true;
};

} // namespace

bool isStorableText(const QString& text, bool quoted) {
    for (const QChar c : text)
        if (isForbidden(c, quoted)) return false;
    return true;
}

void SettingsFile::resetPersistentFields(AppState& state) {
    const AppState d;
    state.note_type = d.note_type;
    state.user_level = d.user_level;
    state.sound_on = d.sound_on;
    state.show_entry_screen = d.show_entry_screen;
    state.print_string = d.print_string;
    state.show_piano_picture = d.show_piano_picture;
    for (const auto scheme : kSchemes)
        state.*scheme = d.*scheme;
    state.sight_drill_best_treble = d.sight_drill_best_treble;
    state.sight_drill_best_bass = d.sight_drill_best_bass;
    state.drive_movement_speed = d.drive_movement_speed;
    state.drive_note_speed = d.drive_note_speed;
    state.drive_obstacle_count = d.drive_obstacle_count;
    state.reserved_text = d.reserved_text;
    state.note_game_interval = d.note_game_interval;
    state.note_name_language = d.note_name_language;
    state.custom_note_names = d.custom_note_names;
    state.hall_note_treble = d.hall_note_treble;
    state.hall_note_bass = d.hall_note_bass;
    state.hall_piano = d.hall_piano;
    state.hall_drive_treble = d.hall_drive_treble;
    state.hall_drive_bass = d.hall_drive_bass;
}

QByteArray SettingsFile::format(const AppState& s, const IntervalChoices& choices) {
    ZoneWriter w;
    w.line({numberItem(s.note_type), numberItem(s.user_level), flagItem(s.sound_on), numberItem(0),
            numberItem(0), numberItem(0), flagItem(s.show_entry_screen), quotedItem(s.print_string),
            flagItem(s.show_piano_picture)});
    for (const auto scheme : kSchemes) {
        const ColourScheme& c = s.*scheme;
        w.line({numberItem(c.background), numberItem(c.foreground), numberItem(c.note), numberItem(c.staff),
                numberItem(c.clef), numberItem(c.clef_indicator)});
    }
    w.line({numberItem(s.sight_drill_best_treble), numberItem(s.sight_drill_best_bass),
            numberItem(s.drive_movement_speed), numberItem(s.drive_note_speed),
            numberItem(s.drive_obstacle_count), quotedItem(s.reserved_text),
            numberItem(s.note_game_interval)});
    w.line({numberItem(s.note_name_language)});
    for (const QString& name : s.custom_note_names)
        w.line({storable(name, false)});
    for (int i = 0; i < 10; ++i)
        w.line({quotedItem(s.hall_note_treble[i].name), numberItem(s.hall_note_treble[i].score),
                quotedItem(s.hall_note_bass[i].name), numberItem(s.hall_note_bass[i].score)});
    for (int i = 0; i < 10; ++i)
        w.line({quotedItem(s.hall_piano[i].name), numberItem(s.hall_piano[i].score)});
    for (int i = 0; i < 10; ++i)
        w.line({quotedItem(s.hall_drive_treble[i].name), numberItem(s.hall_drive_treble[i].score),
                quotedItem(s.hall_drive_bass[i].name), numberItem(s.hall_drive_bass[i].score)});
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
        w.raw(flagItem(choices.interval(i)));
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i)
        w.raw(flagItem(choices.directionFlag(i)));
    return w.bytes();
}

namespace {

// Reads the fields of one line of the file into `s` and `c`.
using LineReader = std::function<void(FieldParser&, AppState&, IntervalChoices&)>;

// One reader per line, in file order.
const std::vector<LineReader>& lineReaders() {
    static const std::vector<LineReader> readers = [] {
        const AppState d;
        std::vector<LineReader> r;
        r.push_back([d](FieldParser& p, AppState& s, IntervalChoices&) {
            s.note_type = p.ranged(QStringLiteral("note_type"), 0, 3, d.note_type);
            s.user_level = p.ranged(QStringLiteral("user_level"), 0, 3, d.user_level);
            s.sound_on = p.flag();
            for (int i = 0; i < 3; ++i)
                p.number(); // reserved
            s.show_entry_screen = p.flag();
            s.print_string = p.text(QStringLiteral("print_string"), kPrintStringMax);
            s.show_piano_picture = p.flag();
        });
        for (std::size_t k = 0; k < kSchemes.size(); ++k)
            r.push_back([d, k](FieldParser& p, AppState& s, IntervalChoices&) {
                ColourScheme& scheme = s.*kSchemes[k];
                const ColourScheme& fallback = d.*kSchemes[k];
                for (const auto field : kSchemeFields)
                    scheme.*field = p.ranged(QString::fromLatin1(kSchemeNames[k]), 0, 15, fallback.*field);
            });
        r.push_back([d](FieldParser& p, AppState& s, IntervalChoices&) {
            s.sight_drill_best_treble = p.ranged(QStringLiteral("sight_drill_best_treble"), 0, 32767, 0);
            s.sight_drill_best_bass = p.ranged(QStringLiteral("sight_drill_best_bass"), 0, 32767, 0);
            // The Drive game's scroll bars cannot take a value outside their range.
            s.drive_movement_speed =
                p.ranged(QStringLiteral("drive_movement_speed"), 150, 5000, d.drive_movement_speed);
            s.drive_note_speed = p.ranged(QStringLiteral("drive_note_speed"), 50, 1000, d.drive_note_speed);
            s.drive_obstacle_count =
                p.ranged(QStringLiteral("drive_obstacle_count"), 1, 15, d.drive_obstacle_count);
            s.reserved_text = p.text(QStringLiteral("reserved_text"), kReservedTextMax);
            // The Note game's speed button steps by 100 between 300 and 600 and must stay on that cycle.
            s.note_game_interval =
                p.ranged(QStringLiteral("note_game_interval"), 300, 600, d.note_game_interval);
            if (s.note_game_interval % 100 != 0) {
                p.correct(QStringLiteral("note_game_interval"));
                s.note_game_interval = d.note_game_interval;
            }
        });
        r.push_back([d](FieldParser& p, AppState& s, IntervalChoices&) {
            s.note_name_language = p.ranged(QStringLiteral("note_name_language"), 0, 2, d.note_name_language);
        });
        for (std::size_t i = 0; i < d.custom_note_names.size(); ++i)
            r.push_back([i](FieldParser& p, AppState& s, IntervalChoices&) {
                s.custom_note_names[i] = p.text(QStringLiteral("custom_note_names"), kCustomNoteNameMax, true);
            });
        const auto hallEntry = [](FieldParser& p, HallEntry& entry, const QString& field) {
            entry.name = p.text(field, kHallNameMax);
            entry.score = p.score(field);
        };
        for (int i = 0; i < 10; ++i)
            r.push_back([i, hallEntry](FieldParser& p, AppState& s, IntervalChoices&) {
                hallEntry(p, s.hall_note_treble[i], QStringLiteral("hall_note_treble"));
                hallEntry(p, s.hall_note_bass[i], QStringLiteral("hall_note_bass"));
            });
        for (int i = 0; i < 10; ++i)
            r.push_back([i, hallEntry](FieldParser& p, AppState& s, IntervalChoices&) {
                hallEntry(p, s.hall_piano[i], QStringLiteral("hall_piano"));
            });
        for (int i = 0; i < 10; ++i)
            r.push_back([i, hallEntry](FieldParser& p, AppState& s, IntervalChoices&) {
                hallEntry(p, s.hall_drive_treble[i], QStringLiteral("hall_drive_treble"));
                hallEntry(p, s.hall_drive_bass[i], QStringLiteral("hall_drive_bass"));
            });
        r.push_back([](FieldParser& p, AppState&, IntervalChoices& c) {
            for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
                c.setInterval(i, p.flag());
            for (int i = 0; i < IntervalChoices::kDirectionCount; ++i)
                c.setDirectionFlag(i, p.flag());
        });
        return r;
    }();
    return readers;
}

// The custom note names are bare texts: any line reads as one, so they prove nothing about a file.
bool isBareTextLine(std::size_t line) {
    return line >= 9 && line < 9 + AppState{}.custom_note_names.size();
}

// The file's lines, each with its line end (an empty line then still reads as an empty text);
// a CR alone or an LF alone ends a line too, and blank lines after the last one are dropped.
QStringList fileLines(const QByteArray& bytes, std::size_t expected) {
    QString text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    while (static_cast<std::size_t>(lines.size()) > expected && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        line += u'\n';
    return lines;
}

} // namespace

SettingsFile::ParseResult SettingsFile::recover(const QByteArray& bytes, AppState& state,
                                                IntervalChoices& choices, QStringList* corrected) {
    const std::vector<LineReader>& readers = lineReaders();
    const std::size_t expected = readers.size();
    const QStringList lines = fileLines(bytes, expected);
    const std::size_t actual = static_cast<std::size_t>(lines.size());

    AppState s = state;
    resetPersistentFields(s);
    IntervalChoices c;
    QStringList fixed;
    std::size_t read = 0;
    bool anyProof = false;
    // Reads file line `at` as line `as`; keeps its fields only when the whole line reads.
    const auto readLine = [&](std::size_t at, std::size_t as) {
        AppState trial = s;
        IntervalChoices trialChoices = c;
        QStringList trialFixed;
        FieldParser p(lines[static_cast<qsizetype>(at)].toLatin1(), &trialFixed);
        readers[as](p, trial, trialChoices);
        if (!p.ok() || !p.atEnd()) return false;
        s = std::move(trial);
        c = trialChoices;
        for (const QString& f : trialFixed)
            if (!fixed.contains(f)) fixed.append(f);
        ++read;
        anyProof = anyProof || !isBareTextLine(as);
        return true;
    };
    if (actual == expected) {
        for (std::size_t i = 0; i < expected; ++i)
            readLine(i, i);
    } else {
        // A line missing or one too many: what comes before it and what comes after it still
        // stand in their places counted from the start and from the end.
        const std::size_t shorter = std::min(actual, expected);
        std::size_t top = 0;
        while (top < shorter && readLine(top, top))
            ++top;
        for (std::size_t back = 1; back <= shorter && expected - back > top && actual - back >= top; ++back)
            if (!readLine(actual - back, expected - back)) break;
    }
    if (!anyProof) return Unreadable;

    // The interval drill needs at least one interval to ask and one direction to go.
    if (c.tickedCount() == 0) {
        const IntervalChoices fallback;
        for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
            c.setInterval(i, fallback.interval(i));
        fixed.append(QStringLiteral("interval choices"));
    }
    bool anyDirection = false;
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i)
        anyDirection = anyDirection || c.directionFlag(i);
    if (!anyDirection) {
        c.setDirection(IntervalChoices{}.direction());
        fixed.append(QStringLiteral("interval direction"));
    }
    state = s;
    choices = c;
    if (corrected) *corrected = fixed;
    return read == expected && actual == expected ? Complete : Partial;
}

bool SettingsFile::parse(const QByteArray& bytes, AppState& state, IntervalChoices& choices,
                         QStringList* corrected) {
    AppState s = state;
    IntervalChoices c = choices;
    QStringList fixed;
    if (recover(bytes, s, c, &fixed) != Complete) return false;
    state = s;
    choices = c;
    if (corrected) *corrected = fixed;
    return true;
}

namespace {

enum class ReadOutcome { Missing, Unreadable, Read };

// The bytes of a plain file no larger than a settings file can be.
ReadOutcome readSmallFile(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return ReadOutcome::Missing;
    QFile file(path);
    if (!info.isFile() || info.size() > SettingsFile::kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return ReadOutcome::Unreadable;
    bytes = file.read(SettingsFile::kMaxFileSize + 1);
    return bytes.size() <= SettingsFile::kMaxFileSize ? ReadOutcome::Read : ReadOutcome::Unreadable;
}

} // namespace

SettingsLoadResult SettingsFile::load(AppState& state, IntervalChoices& choices) {
    SettingsLoadResult result;
    damagedInPlace_ = false;
    lastGood_.clear();
    backupBytes_.clear();
    QByteArray backup;
    const bool haveBackup = readSmallFile(backupPath(), backup) == ReadOutcome::Read;
    if (haveBackup) backupBytes_ = backup;

    QByteArray bytes;
    const ReadOutcome outcome = readSmallFile(path_, bytes);
    if (outcome == ReadOutcome::Missing) {
        resetPersistentFields(state);
        choices = IntervalChoices{};
        result.status = SettingsLoadResult::Missing;
        return result;
    }
    if (outcome == ReadOutcome::Read && parse(bytes, state, choices, &result.corrected)) {
        lastGood_ = bytes;
        result.status = SettingsLoadResult::Loaded;
        return result;
    }

    result.corrected.clear();
    if (haveBackup && parse(backup, state, choices)) {
        lastGood_ = backup;
        result.status = SettingsLoadResult::FromBackup;
    } else if (outcome == ReadOutcome::Read && recover(bytes, state, choices) == Partial) {
        result.status = SettingsLoadResult::Recovered;
    } else {
        resetPersistentFields(state);
        choices = IntervalChoices{};
        result.status = SettingsLoadResult::Damaged;
    }
    result.keptAs = moveAside(path_);
    damagedInPlace_ = result.keptAs.isEmpty();
    return result;
}

bool SettingsFile::save(const AppState& state, const IntervalChoices& choices, QString* error) {
    if (damagedInPlace_) {
        // The user's unreadable file is still where the new one would go: try once more to keep it.
        if ((QFileInfo::exists(path_) || QFileInfo(path_).isSymLink()) && moveAside(path_).isEmpty()) {
            if (error) *error = QStringLiteral("cannot move the unreadable ") + path_ + QStringLiteral(" aside");
            return false;
        }
        damagedInPlace_ = false;
    }
    const QByteArray bytes = format(state, choices);
    if (!replaceFileChecked(path_, bytes, error)) return false;
    // The backup is the file as it was before this save, so a file damaged later still has a
    // good copy beside it; it is only replaced now that the new file is safely down.
    const QByteArray& previous = lastGood_.isEmpty() ? bytes : lastGood_;
    if (previous != backupBytes_ && replaceFileChecked(backupPath(), previous)) backupBytes_ = previous;
    lastGood_ = bytes;
    return true;
}

} // namespace tonmarra
