#pragma once
// Text on a coloured ground. Every pair of colours the program uses for text on a colour is in
// one table, and each keeps a contrast of at least 4.5:1 (the WCAG AA level for normal text), so
// a child can read every label, caption and line whatever its colours.
#include <QColor>
#include <span>
#include <vector>

namespace tonmarra {

inline constexpr double kMinTextContrast = 4.5;

// The WCAG contrast ratio of two colours: 1 for equal ones up to 21 for black and white.
double contrastRatio(const QColor& a, const QColor& b);

// The text colour to use on `ground`: the preferred one where it reads, else black or white,
// whichever reads better. For colours the user chooses, which no table can hold.
QColor readableTextOn(const QColor& ground, const QColor& preferred);

// Where a pair is used.
enum class TextOnColour {
    SymbolLabel,        // the Music Symbol game's definitions: several pairs, one picked per label
    Banner,             // yellow on dark blue: "Congratulations!", the Setup window's level and type
    NamePrompt,         // the Hall of Fame name window's request, on its light grey
    InstructionHeading, // the instruction windows: heading and "THINGS TO KNOW"
    InstructionText,    // and their other lines
    NotesHelpTrebleStaff, // the notes help: names of the notes on the staff ...
    NotesHelpTrebleLedger, // ... and of the ledger-line notes, treble ...
    NotesHelpBassStaff,
    NotesHelpBassLedger, // ... and bass
    KeyHelpTreble,       // the key-signature help's table
    KeyHelpBass,
    UserLogHeading,      // the User Log: column headings, ...
    UserLogCurrent,      // ... this session ...
    UserLogEarlier,      // ... and the sessions before it
    DriveLetter,         // the Drive game's letters, waiting ...
    DriveLetterNamed,    // ... and the one named right
};

struct TextColours {
    TextOnColour use;
    QRgb ground;
    QRgb text;
    QColor groundColour() const { return QColor::fromRgb(ground); }
    QColor textColour() const { return QColor::fromRgb(text); }
};

// The whole table.
std::span<const TextColours> textColourTable();
// The first pair for a use, and all of them.
TextColours textColours(TextOnColour use);
std::vector<TextColours> allTextColours(TextOnColour use);

} // namespace tonmarra
