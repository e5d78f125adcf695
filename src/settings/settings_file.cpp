#include "settings/settings_file.h"

#include "platform/safe_file.h"

#include "settings/input_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <initializer_list>
#include <limits>

namespace tonmarra {

namespace {

constexpr int kPrintZone = 14;

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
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

bool SettingsFile::parse(const QByteArray& bytes, AppState& state, IntervalChoices& choices,
                         QStringList* corrected) {
    const AppState d;
    AppState s = state;
    FieldParser p(bytes, corrected);

    s.note_type = p.ranged(QStringLiteral("note_type"), 0, 3, d.note_type);
    s.user_level = p.ranged(QStringLiteral("user_level"), 0, 3, d.user_level);
    s.sound_on = p.flag();
    for (int i = 0; i < 3; ++i)
        p.number(); // reserved
    s.show_entry_screen = p.flag();
    s.print_string = p.text(QStringLiteral("print_string"), kPrintStringMax);
    s.show_piano_picture = p.flag();

    for (std::size_t k = 0; k < kSchemes.size(); ++k) {
        ColourScheme& scheme = s.*kSchemes[k];
        const ColourScheme& fallback = d.*kSchemes[k];
        for (const auto field : kSchemeFields)
            scheme.*field = p.ranged(QString::fromLatin1(kSchemeNames[k]), 0, 15, fallback.*field);
    }

    s.sight_drill_best_treble = p.ranged(QStringLiteral("sight_drill_best_treble"), 0, 32767, 0);
    s.sight_drill_best_bass = p.ranged(QStringLiteral("sight_drill_best_bass"), 0, 32767, 0);
    // The Drive game's scroll bars cannot take a value outside their range.
    s.drive_movement_speed =
        p.ranged(QStringLiteral("drive_movement_speed"), 150, 5000, d.drive_movement_speed);
    s.drive_note_speed = p.ranged(QStringLiteral("drive_note_speed"), 50, 1000, d.drive_note_speed);
    s.drive_obstacle_count = p.ranged(QStringLiteral("drive_obstacle_count"), 1, 15, d.drive_obstacle_count);
    s.reserved_text = p.text(QStringLiteral("reserved_text"), kReservedTextMax);
    // The Note game's speed button steps by 100 between 300 and 600 and must stay on that cycle.
    s.note_game_interval = p.ranged(QStringLiteral("note_game_interval"), 300, 600, d.note_game_interval);
    if (s.note_game_interval % 100 != 0) {
        p.correct(QStringLiteral("note_game_interval"));
        s.note_game_interval = d.note_game_interval;
    }
    s.note_name_language = p.ranged(QStringLiteral("note_name_language"), 0, 2, d.note_name_language);

    for (QString& name : s.custom_note_names)
        name = p.text(QStringLiteral("custom_note_names"), kCustomNoteNameMax, true);

    const auto hallEntry = [&](HallEntry& entry, const QString& field) {
        entry.name = p.text(field, kHallNameMax);
        entry.score = p.score(field);
    };
    for (int i = 0; i < 10; ++i) {
        hallEntry(s.hall_note_treble[i], QStringLiteral("hall_note_treble"));
        hallEntry(s.hall_note_bass[i], QStringLiteral("hall_note_bass"));
    }
    for (int i = 0; i < 10; ++i)
        hallEntry(s.hall_piano[i], QStringLiteral("hall_piano"));
    for (int i = 0; i < 10; ++i) {
        hallEntry(s.hall_drive_treble[i], QStringLiteral("hall_drive_treble"));
        hallEntry(s.hall_drive_bass[i], QStringLiteral("hall_drive_bass"));
    }

    IntervalChoices c;
    for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
        c.setInterval(i, p.flag());
    bool anyDirection = false;
    for (int i = 0; i < IntervalChoices::kDirectionCount; ++i) {
        const bool selected = p.flag();
        c.setDirectionFlag(i, selected);
        anyDirection = anyDirection || selected;
    }
    if (!p.ok()) return false;

    // The interval drill needs at least one interval to ask and one direction to go.
    if (c.tickedCount() == 0) {
        const IntervalChoices fallback;
        for (int i = 0; i < IntervalChoices::kIntervalCount; ++i)
            c.setInterval(i, fallback.interval(i));
        p.correct(QStringLiteral("interval choices"));
    }
    if (!anyDirection) {
        c.setDirection(IntervalChoices{}.direction());
        p.correct(QStringLiteral("interval direction"));
    }

    state = s;
    choices = c;
    return true;
}

namespace {

// Moves a file that cannot be read out of the way under a dated name; empty when it cannot.
} // namespace

SettingsLoadResult SettingsFile::load(AppState& state, IntervalChoices& choices) {
    SettingsLoadResult result;
    damagedInPlace_ = false;
    const QFileInfo info(path_);
    if (!info.exists()) {
        resetPersistentFields(state);
        choices = IntervalChoices{};
        result.status = SettingsLoadResult::Missing;
        return result;
    }

    bool parsed = false;
    QFile file(path_);
    if (info.isFile() && info.size() <= kMaxFileSize && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.read(kMaxFileSize + 1);
        file.close();
        parsed = bytes.size() <= kMaxFileSize && parse(bytes, state, choices, &result.corrected);
    }
    if (parsed) {
        result.status = SettingsLoadResult::Loaded;
        return result;
    }

    resetPersistentFields(state);
    choices = IntervalChoices{};
    result.status = SettingsLoadResult::Damaged;
    result.corrected.clear();
    result.keptAs = moveAside(path_);
    damagedInPlace_ = result.keptAs.isEmpty();
    return result;
}

bool SettingsFile::save(const AppState& state, const IntervalChoices& choices) {
    if (damagedInPlace_) {
        // The user's unreadable file is still where the new one would go: try once more to keep it.
        if (QFileInfo::exists(path_) && moveAside(path_).isEmpty()) return false;
        damagedInPlace_ = false;
    }
    const QByteArray bytes = format(state, choices);
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace tonmarra
