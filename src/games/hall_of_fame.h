#pragma once
// The Hall of Fame: the ten best scores, with the player's name, of five game lists kept in
// AppState. Rules only; the two windows that ask for a name and show a list are in
// hall_of_fame_window.h and are reached through `HallOfFameScreens`.
#include "notation/pitch.h"
#include "settings/app_state.h"

#include <QString>
#include <array>
#include <functional>

namespace tonmarra {

inline constexpr int kHallLists = 5;
inline constexpr int kHallRanks = 10;

// The lists as the program numbers them.
enum HallListId : int {
    kHallNoteBass = 0,
    kHallNoteTreble = 1,
    kHallPiano = 2,
    kHallDriveBass = 3,
    kHallDriveTreble = 4,
};

enum class HallGame { Note, Piano, Drive };

// The list of a game and clef; the Piano Key game has one list for both clefs.
int hallListFor(HallGame game, Clef clef);
// The AppState field of a list (0..4; anything else is clamped into range).
HallList& hallList(int list);
// "Note Game Hall of Fame - Bass " .. "Piano Game Hall of Fame".
QString hallHeading(int list);
// The caption of an entry's label: the name, CR LF, the score with a leading blank when it
// is not negative.
QString hallLabelCaption(const HallEntry& entry);

inline constexpr int kFlagCount = 24;
// The country of flag i (0..23); empty outside.
QString flagCountry(int i);
// The tune of flag i: "flg1" .. "flg24", without an extension.
QString flagTune(int i);

// The rank a score would take: the first whose score is strictly lower, so a tie goes below
// the older entries; -1 when the score does not qualify.
int qualifyingRank(const HallList& list, int score);
// Moves ranks `rank`..8 down one (rank 9 drops out) and stores the entry at `rank`.
void insertHallEntry(HallList& list, int rank, const QString& name, std::int16_t score);
// Every entry of all five lists becomes an empty name with score 0.
void clearAllHallLists();

// The list `hall_of_fame` shows next.
int hallListToDisplay();
void setHallListToDisplay(int list);

// What the rules need of the windows; tests install their own.
struct HallOfFameScreens {
    std::function<QString()> askName;     // shows `hf_input` modally, returns the trimmed name
    std::function<void()> showHallOfFame; // shows `hall_of_fame` modally for hallListToDisplay()
};
// nullptr-like (empty) members fall back to the real windows.
void setHallOfFameScreens(HallOfFameScreens screens);

// Called once the lists have changed (a new entry, or all emptied), so that the change is on
// disk at once rather than only at the end of the session. Empty: nothing is kept early.
void setRecordKeeper(std::function<void()> keep);

// A game offers its points at its end. Returns the rank the score took, or -1.
int submit_score(int score, int list);
// The Games menu's "&Hall of Fame" entries.
void show_list(int list);
// The Games menu's "&Reset": two questions, then every list is emptied. True when emptied.
bool reset_all();

} // namespace tonmarra
