#pragma once
#include <QString>
#include <array>
#include <span>

namespace tonmarra {

// One line of a drop-down menu. A caption of "-" is a separator. `level` 1 entries belong to
// the sub-menu opened by the level-0 entry above them, level 2 to the level-1 entry above.
// `icon` is the icon button that runs the same command, -1 when none.
struct MenuRow {
    const char* caption;
    const char* name;
    int icon;
    int level;
};

struct MenuSpec {
    const char* caption;
    const char* name;
    std::span<const MenuRow> rows;
};

// The menu bar of the frame window, in order. "E&xit" is a top-level entry with no rows.
std::span<const MenuSpec> menuTable();

// The 40 icon buttons: a short caption, the tool tip text (without the blanks the tip adds)
// and the name of the menu entry whose command the button runs ("" for button 25, which has
// no command, and the two buttons without menu entries, which name their own command).
struct IconSpec {
    const char* caption;
    const char* tip;
    const char* command;
};
constexpr int kIconCount = 40;
const std::array<IconSpec, kIconCount>& iconTable();

// Buttons that show another button's picture: 35 and 36 take 34's, 37 takes 33's, 38 takes 26's.
int iconPictureSource(int icon);

// Names of the commands of the two icons without a menu entry.
inline constexpr const char* kPlayRandomCommand = "play_random_piece";
inline constexpr const char* kStopSoundCommand = "stopSound";

} // namespace tonmarra
