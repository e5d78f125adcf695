#include "games/game_instructions.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/shell.h"
#include "platform/text_colours.h"

namespace tonmarra {

namespace {

const char* const kNoteText[] = {
    "",
    "GAME INSTRUCTIONS",
    "",
    "Note names are used to save the notes from disappearing at the treble",
    "or bass clef. If they disappear, the note will never have an opportunity",
    "to be in Vandermolt's music book. Your objective is to save the ",
    "note from this tragic fate by giving the correct note name and sending",
    "a rocket to blast it off into Vandermolt's music book.",
    "",
    "Rockets are proximity detonated, if they get close enough to a note",
    "they will detonate. ",
    "",
    "If the rocket detonates you have SAVED the note, jettisoning it into",
    "Vandermolt's music book where it will live happily ever after. The note",
    "will reward you by flashing colors.",
    "",
    "THINGS TO KNOW",
    "",
    "Drag the rocket to its launch position.",
    "Mouse right button launches rocket.",
    "Points are based on the combination of game speed and user level.",
    "Be on the look-out for the BONUS and PENALTY indicators. Click the",
    "happy and sad face indicators to enable bonuses and disable penalties.",
};

const char* const kDriveText[] = {
    "",
    "GAME INSTRUCTIONS",
    "",
    "Note names are used to start the race car that can drive away notes to",
    "prevent them from crashing into the treble or bass clef. If they crash, they",
    "will never be able to play their music. Your objective is to start the race",
    "car by giving the correct note name and then driving the note to safety.",
    "",
    "",
    "There are several obstacles (runaway road signs) that the race car must",
    "stay away from. If you bump into an obstacle you lose points. However,",
    "if you drive over them fast enough, you may not lose points.",
    "",
    "",
    "",
    "",
    "",
    "THINGS TO KNOW",
    "",
    "Drag (drive) the race car to the note and Drop it on top of it.",
    "Points are based on the combination of game speed and user level.",
    "Be on the look-out for the BONUS and PENALTY indicators. Click the",
    "happy and sad face indicators to enable bonuses and disable penalties.",
};

const char* const kPianoKeyText[] = {
    "",
    "GAME INSTRUCTIONS",
    "",
    "The piano keys randomly play their notes, but they often pause on any",
    "key. When the playing stops, you have to indicate the note associated with",
    "the key. If you guess the right note you will be rewarded with flashing",
    "colors.",
    "",
    "If a sharp or flat indicator is visible then this will force your answer",
    "to be either sharp or flat. Use the sharp & flat button to do so.",
    "",
    "",
    "",
    "",
    "",
    "THINGS TO KNOW",
    "",
    "Mouse left button  = Choose note.",
    "If the keys are playing, Quit is disabled until the next pause.",
    "Points are based on the combination of user level and note type.",
    "Be on the look-out for the BONUS and PENALTY indicators. Click the",
    "happy and sad face indicators to enable bonuses and disable penalties.",
};

const char* const kMusicSymbolText[] = {
    "",
    "GAME INSTRUCTIONS",
    "",
    "Vandermolt is getting a little fresh air from an open window as he works",
    "on his music. He is startled by a butterfly and accidentally drops his",
    "music book out the window. The book falls to the ground below scattering",
    "music symbols all over the place.",
    "",
    "Your job is to help Vandermolt clean up the mess by putting the now ruined",
    "symbols in the garbage. You do this by properly identifying each symbol.",
    "",
    "(Click Vandermolt's picture to immediately start game.)",
    "",
    "",
    "",
    "THINGS TO KNOW",
    "",
    "To identify a musical symbol drag a definition to one ",
    "of the symbols. Drag mode is indicated by cross hairs.",
    "",
    "The number of symbols is determined by the current user level.",
    "",
    "Click on any symbol for help.",
};

template <std::size_t N> QStringList toList(const char* const (&lines)[N]) {
    QStringList out;
    for (const char* line : lines)
        out << QString::fromLatin1(line);
    return out;
}

const QString kThingsToKnow = QStringLiteral("THINGS TO KNOW");

} // namespace

QStringList gameInstructionLines(GameText game) {
    switch (game) {
    case GameText::Note:
        return toList(kNoteText);
    case GameText::Drive:
        return toList(kDriveText);
    case GameText::PianoKey:
        return toList(kPianoKeyText);
    case GameText::MusicSymbol:
        return toList(kMusicSymbolText);
    }
    return {};
}

void show_game_instructions(GameText game) {
    Instruct* window = Instruct::instance();
    window->load();
    center_on_screen(window);
    Canvas& c = window->canvas();
    c.cls();
    const QColor heading = c.foreColour;
    const QStringList lines = gameInstructionLines(game);
    for (int i = 0; i < lines.size(); ++i) {
        // The heading keeps the window's own colour; the text is white, its second heading yellow.
        const QColor text = textColours(TextOnColour::InstructionText).textColour();
        if (i + 1 < lines.size() && lines[i + 1] == kThingsToKnow)
            c.foreColour = textColours(TextOnColour::InstructionHeading).textColour();
        if (i > 0 && lines[i - 1] == kThingsToKnow) c.foreColour = text;
        c.currentX = 0;
        c.print(QStringLiteral("     ") + lines[i], true);
        if (i == 2) c.foreColour = text;
    }
    c.foreColour = heading;
    window->showModal();
}

} // namespace tonmarra
