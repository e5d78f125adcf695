// The commands that open the games and show their instructions.
#include "app/commands.h"
#include "app/mdi_form1.h"
#include "games/demo_game.h"
#include "games/game_instructions.h"
#include "games/note_game.h"
#include "games/piano_game.h"
#include "games/symbol_game.h"

namespace tonmarra {

void registerGameCommands(MDIForm1& frame) {
    for (Clef clef : {Clef::Treble, Clef::Bass}) {
        frame.registerCommand(note_game::menuItemFor(clef), [clef] { (new note_game(clef))->open(); });
        frame.registerCommand(demo_game::menuItemFor(clef), [clef] { (new demo_game(clef))->open(); });
    }

    frame.registerCommand(piano_game::menuItem(), [] { (new piano_game())->open(); });
    frame.registerCommand(symbol_game::menuItem(), [] { (new symbol_game())->open(); });

    struct Instructions {
        const char* item;
        GameText text;
    };
    for (const Instructions& i : {Instructions{"mnuLHdemo_instruct", GameText::Drive},
                                  Instructions{"mnuRHng_instruct", GameText::Note},
                                  Instructions{"mnuOPmsg_instruct", GameText::MusicSymbol},
                                  Instructions{"mnuOPnotegame_instruct", GameText::PianoKey}}) {
        const GameText text = i.text;
        frame.registerCommand(QString::fromLatin1(i.item), [text] { show_game_instructions(text); });
    }
}

} // namespace tonmarra
