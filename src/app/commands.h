#pragma once

namespace tonmarra {

class MDIForm1;

// Connects every built command to its menu entry and icon button.
void registerCommands(MDIForm1& frame);

// The Help menu's notes pages ("&Bass   - notes", "&Treble - notes").
void registerHelpCommands(MDIForm1& frame);

// The sight-reading drills ("&Sight Read" of both clefs) and the setup window.
void registerDrillCommands(MDIForm1& frame);

// The key signature drill ("&Key Signatures" of both clefs) and the Help menu's key-signature
// tables.
void registerKeySigCommands(MDIForm1& frame);

// The chord dictionary and the chord reading drill of both clefs.
void registerChordCommands(MDIForm1& frame);

// The scale display of both clefs ("S&cales / Chords") and "&Scale Identification".
void registerScaleCommands(MDIForm1& frame);

// The classics window ("&Play Classics"); the piece list takes no typing.
void registerClassicsCommands(MDIForm1& frame);

// The note-name language window ("&Language") and the user log ("&User Log").
void registerSettingsCommands(MDIForm1& frame);

// The Games menu's Hall of Fame lists and their "&Reset".
void registerHallCommands(MDIForm1& frame);
// The games and their instructions.
void registerGameCommands(MDIForm1& frame);

// The Print menu: the printed sheets, the printer set-up and the Print String window.
void registerPrintCommands(MDIForm1& frame);

} // namespace tonmarra
