#pragma once
// The "Instructions" texts of the four games, printed on the instructions window.
#include <QString>
#include <QStringList>

namespace tonmarra {

enum class GameText { Note, Drive, PianoKey, MusicSymbol };

// The lines of a game's text, in order; an empty text is a blank line.
QStringList gameInstructionLines(GameText game);

// Fills the instructions window with a game's text, centres it and shows it modally.
void show_game_instructions(GameText game);

} // namespace tonmarra
