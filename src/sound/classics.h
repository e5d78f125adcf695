#pragma once
#include "sound/catalogue.h"

class QComboBox;
class QLabel;
class QTimer;

namespace tonmarra {

// The main window's controls the classics player works with; the frame hands them over at
// start-up.
struct ClassicsControls {
    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QTimer* song_title = nullptr;
};
void setClassicsControls(const ClassicsControls& controls);

// Fills the list of pieces: "Choose From List", then the sorted titles; entry 0 selected.
void fill_piece_list();
// The list's selection event: plays the chosen piece once the list has been armed.
void onPieceListSelected(int position);
// Plays a catalogue entry with its title shown for a minute.
void play_catalogue_entry(int index);
// Hides the list and plays a random piece.
void play_random_piece();
// Tick of the song title timer: hides the title.
void onSongTitleTimer();
// The key press event of the list: keys that would type into it are discarded.
void discardPieceListKeys(QComboBox* combo);

// Loads the classics player's playback window without showing it (start-up).
void load_play_form();

} // namespace tonmarra
