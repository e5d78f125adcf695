#pragma once
#include <QString>
#include <array>
#include <cstdint>

namespace tonmarra {

// Six palette indexes (0..15) that colour one kind of window for one clef.
struct ColourScheme {
    std::int16_t background = 0;
    std::int16_t foreground = 0;
    std::int16_t note = 0;
    std::int16_t staff = 0;
    std::int16_t clef = 0;
    std::int16_t clef_indicator = 0;
    bool operator==(const ColourScheme&) const = default;
};

struct HallEntry {
    QString name;
    std::int16_t score = 0;
    bool operator==(const HallEntry&) const = default;
};
using HallList = std::array<HallEntry, 10>;

// The one global record of settings and session state. The persistent fields come first, in
// the order the settings file holds them; the session fields after them are never written.
struct AppState {
    // ---- persistent ----
    std::int16_t note_type = 0;  // 0 Natural, 1 Incl. Flats, 2 Incl. Sharps, 3 Mix
    std::int16_t user_level = 0; // 0 Novice, 1 Beginner, 2 Intermediate, 3 Advanced
    bool sound_on = true;
    bool show_entry_screen = true;
    QString print_string;
    bool show_piano_picture = true;
    ColourScheme bass_reading_colours{13, 10, 9, 15, 15, 14};
    ColourScheme treble_reading_colours{1, 12, 2, 15, 15, 14};
    ColourScheme bass_keys_colours{13, 10, 9, 15, 15, 14};
    ColourScheme treble_keys_colours{1, 12, 2, 15, 15, 14};
    ColourScheme bass_chord_colours{13, 10, 9, 15, 15, 12};
    ColourScheme treble_chord_colours{1, 12, 2, 15, 15, 12};
    std::int16_t sight_drill_best_treble = 0;
    std::int16_t sight_drill_best_bass = 0;
    // The Drive game's scroll bars start at note speed 1000 ms, 1 obstacle, and signs that hop
    // every 1.5 s, slow enough for a beginner to steer round.
    std::int16_t drive_movement_speed = 1500;
    std::int16_t drive_note_speed = 1000;
    std::int16_t drive_obstacle_count = 1;
    QString reserved_text;
    std::int16_t note_game_interval = 600; // the Note game's slowest speed
    std::int16_t note_name_language = 0; // 0 letters, 1 solfege, 2 the user's own words
    std::array<QString, 8> custom_note_names{"A", "B", "C", "D", "E", "F", "G", "MC"};
    HallList hall_note_treble{};
    HallList hall_note_bass{};
    HallList hall_piano{};
    HallList hall_drive_treble{};
    HallList hall_drive_bass{};

    // ---- session: start-up and shell ----
    float session_start_seconds = 0;
    QString session_start_clock;
    QString program_folder;
    std::int16_t screen_width_px = 0;
    std::int16_t screen_height_px = 0;
    std::int16_t active_colour = 15;
    bool large_fonts = false;
    bool wide_window = false;
    bool closing_all = false;

    // ---- session: note names ----
    std::array<QString, 7> display_note_names{"A", "B", "C", "D", "E", "F", "G"};
    QString middle_c_label = QStringLiteral("MC");

    // ---- session: drill answer counters (the user log reports them) ----
    std::int16_t treble_answers = 0;
    std::int16_t treble_correct = 0;
    std::int16_t bass_answers = 0;
    std::int16_t bass_correct = 0;

    // ---- session: the scale menu's choice ----
    QString scale_name;  // "C", "C m", "C mM"
    QString scale_title; // the chosen type's caption
    bool scale_bass = false;
    bool scale_step_mode = false;
    bool scale_menu_cancelled = false;

    // ---- session: classics catalogue, positions 1 to 45 (index 0 unused) ----
    std::array<QString, 46> catalogue_sorted_titles{};
    std::array<std::int16_t, 46> catalogue_sorted_index{};
    std::int16_t current_classic = 0;
};

AppState& appState();
// Puts every field back to its first-run value (tests, and a settings file that cannot be read).
void resetAppState();

} // namespace tonmarra
