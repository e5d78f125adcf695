#include "app/command_map.h"

namespace tonmarra {

namespace {

constexpr MenuRow kBass[] = {
    {"-", "", -1, 0},
    {"&Chord Dictionary", "mnu_LH_chord_dict", 0, 0},
    {"Chord &Read", "mnu_LH_chord_read", 1, 0},
    {"&Key Signatures", "mnuLH_ks", 2, 0},
    {"&Piano Keys", "mnuLHkeys", 3, 0},
    {"S&cales / Chords", "mnuLH_sc", 4, 0},
    {"&Sight Read", "mnuLHSightRead", 5, 0},
    {"Sight Read &Drill", "mnu_lh_sr_drill", 6, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kTreble[] = {
    {"-", "", -1, 0},
    {"&Chord Dictionary", "mnu_RH_chord_dict", 7, 0},
    {"Chord &Read", "mnu_RH_chord_read", 8, 0},
    {"&Key Signatures", "mnuRH_ks", 9, 0},
    {"&Piano Keys", "mnuRHkeys", 10, 0},
    {"S&cales / Chords", "mnuRH_sc", 11, 0},
    {"&Sight Read", "mnuRHSightRead", 12, 0},
    {"Sight Read &Drill", "mnu_sr_rh_drill", 13, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kEarTraining[] = {
    {"-", "", -1, 0},
    {"&Intervals", "mnu_tech_interval", 20, 0},
    {"&Note Identification", "mnu_tech_note_id", -1, 0},
    {"&Bass", "mnu_tech_note_id_bass", 21, 1},
    {"&Treble", "mnu_tech_note_id_treb", 22, 1},
    {"&Rhythm", "mnu_tech_rhythm", 23, 0},
    {"&Scale Identification", "mnu_tech_scale_id", 24, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kGames[] = {
    {"-", "", -1, 0},
    {"Drive &Game Bass", "mnuLHdemogame", 27, 0},
    {"Drive &Game Treble", "mnuRHdemogame", 28, 0},
    {"&Instructions", "mnuLHdemo_instruct", -1, 0},
    {"-", "", -1, 0},
    {"&Note Game Bass", "mnuLHnotegame", 29, 0},
    {"&Note Game Treble", "mnuRHnotegame", 30, 0},
    {"&Instructions", "mnuRHng_instruct", -1, 0},
    {"-", "", -1, 0},
    {"&Music Symbol Game", "mnuOPmsg", 32, 0},
    {"I&nstructions", "mnuOPmsg_instruct", -1, 0},
    {"-", "", -1, 0},
    {"Piano Key &Game", "mnuOPpianogame", 31, 0},
    {"&Instructions", "mnuOPnotegame_instruct", -1, 0},
    {"-", "", -1, 0},
    {"&Hall of Fame", "mnuOPHF", -1, 0},
    {"&Drive Game", "mnuOPHF_drive", -1, 1},
    {"&Bass", "mnuOPHF_drive_bass", -1, 2},
    {"&Treble", "mnuOPHF_drive_treble", -1, 2},
    {"&Note Game", "mnuOPHF_note", -1, 1},
    {"&Bass", "mnuOPHF_note_bass", -1, 2},
    {"&Treble", "mnuOPHF_note_treble", -1, 2},
    {"&Piano Game", "mnuOPHF_piano", -1, 1},
    {"&Reset", "mnuOPreset_h_f", -1, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kOptions[] = {
    {"-", "", -1, 0},
    {"&Setup - User Level / Note Type", "mnuOPdiff", 18, 0},
    {"-", "", -1, 0},
    {"&Environment", "mnuOP_envir", -1, 0},
    {"&Language", "mnuOP_language", 15, 0},
    {"&Toggle Sound", "mnuOPsound", -1, 0},
    {"&User Log", "mnuOP_user_log", 16, 0},
    {"&Progress…", "mnuOP_progress", -1, 0},
    {"&Input\xE2\x80\xA6", "mnuOP_input", -1, 0},
    {"-", "", -1, 0},
    {"&Play Classics", "mnuOPclassics", -1, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kPrint[] = {
    {"-", "", -1, 0},
    {"&Active Menu Option", "mnu_print_current_screen", -1, 0},
    {"&Empty Staff", "mnuPrint_staff", 36, 0},
    {"S&cales / Chords", "mnuPrint_scal_crd", 34, 0},
    {"&Sight Reading Fun", "mnuPrint_sr_notes", 35, 0},
    {"-", "", -1, 0},
    {"&Printer Setup", "mnuPrint_setup", 33, 0},
    {"Print S&tring", "mnuPrint_text", 37, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kWindow[] = {
    {"-", "", -1, 0},
    {"&Cascade", "mnuWindow_arrange(0)", -1, 0},
    {"&Tile", "mnuWindow_arrange(1)", -1, 0},
    {"-", "", -1, 0},
    {"Close &All", "mnuWindow_close", -1, 0},
    {"-", "", -1, 0},
};

constexpr MenuRow kHelp[] = {
    {"-", "", -1, 0},
    {"&Bass   - notes", "mnuHelpBass", -1, 0},
    {"&Treble - notes", "mnuHelpTreble", -1, 0},
    {"-", "", -1, 0},
    {"B&ass   - key sig.", "mnuHelp_ks_b", -1, 0},
    {"M&ajor", "mnuhelp_ksb_major", -1, 1},
    {"M&inor", "mnuhelp_ksb_minor", -1, 1},
    {"T&reble - key sig.", "mnuHelp_kd_t", -1, 0},
    {"M&ajor", "mnuhelp_kst_major", -1, 1},
    {"M&inor", "mnuhelp_kst_minor", -1, 1},
    {"-", "", -1, 0},
    {"&Contents", "mnuHelp_doc", 26, 0},
    {"&Musical Terms", "mnuHelp_terms", 38, 0},
    {"-", "", -1, 0},
    {"&About ...", "mnuHelpAbout", -1, 0},
    {"&Visit Web Site", "mnuHelpWeb", 39, 0},
    {"-", "", -1, 0},
};

constexpr MenuSpec kMenuBar[] = {
    {"E&xit", "mnuExit", {}},
    {"&Bass", "mnuLH", kBass},
    {"&Treble", "mnuRH", kTreble},
    {"&Ear Training", "mnu_technical", kEarTraining},
    {"&Games", "mnugames", kGames},
    {"&Options", "mnuop", kOptions},
    {"&Print", "mnuPrint", kPrint},
    {"&Window", "mnuWindow", kWindow},
    {"&Help", "mnuHelp", kHelp},
};

const std::array<IconSpec, kIconCount> kIcons = {{
    {"Dict.", "Bass Chord Dictionary", "mnu_LH_chord_dict"},
    {"Read", "Bass Chord Read", "mnu_LH_chord_read"},
    {"Key ", "Bass Key Signatures", "mnuLH_ks"},
    {"Piano", "Bass Piano Keys", "mnuLHkeys"},
    {"Scale", "Bass Scales / Chords", "mnuLH_sc"},
    {"Read", "Bass Sight Read", "mnuLHSightRead"},
    {"Drill", "BassSight Read Drill", "mnu_lh_sr_drill"},
    {"Dict.", "Treble Chord Dictionary", "mnu_RH_chord_dict"},
    {"Read", "Treble Chord Read", "mnu_RH_chord_read"},
    {"Key", "Treble Key Signatures", "mnuRH_ks"},
    {"Piano", "Treble Piano Keys", "mnuRHkeys"},
    {"Scale", "Treble Scales / Chords", "mnuRH_sc"},
    {"Read", "Treble Sight Read", "mnuRHSightRead"},
    {"Drill", "Treble Sight Read Drill", "mnu_sr_rh_drill"},
    {"Exit", "Exit \"A Tonmarra\"", "mnuExit"},
    {"Lang.", "Note Name Language Support", "mnuOP_language"},
    {"Log", "View User Log", "mnuOP_user_log"},
    {"Play", "Play Music - Random Midi File", kPlayRandomCommand},
    {"Setup", "Setup - User Level / Note Type", "mnuOPdiff"},
    {"Sound", "Stop Current Music", kStopSoundCommand},
    {"Int.", "Intervals", "mnu_tech_interval"},
    {"Note", "Bass Note Identification", "mnu_tech_note_id_bass"},
    {"Note", "Treble Note Identification", "mnu_tech_note_id_treb"},
    {"Rhyt.", "Rhythm", "mnu_tech_rhythm"},
    {"Scale", "Scale Identification", "mnu_tech_scale_id"},
    {"", "", ""},
    {"Help", "Start Help File", "mnuHelp_doc"},
    {"Drive", "Bass Drive Game", "mnuLHdemogame"},
    {"Drive", "Treble Drive Game", "mnuRHdemogame"},
    {"Note", "Bass Note Game", "mnuLHnotegame"},
    {"Note", "Treble Note Game", "mnuRHnotegame"},
    {"Piano", "Piano Key Game", "mnuOPpianogame"},
    {"Symb.", "Music Symbol Game", "mnuOPmsg"},
    {"Setup", "Printer Setup", "mnuPrint_setup"},
    {"Scale", "Print Scales / Chords", "mnuPrint_scal_crd"},
    {"Sight", "Print Sight Reading Fun Paper", "mnuPrint_sr_notes"},
    {"Staff", "Print Empty Staff", "mnuPrint_staff"},
    {"String", "Print String - Printer Text", "mnuPrint_text"},
    {"Terms", "Musical Terms Help", "mnuHelp_terms"},
    {"www", "Visit Web Site", "mnuHelpWeb"},
}};

} // namespace

std::span<const MenuSpec> menuTable() { return kMenuBar; }

const std::array<IconSpec, kIconCount>& iconTable() { return kIcons; }

int iconPictureSource(int icon) {
    switch (icon) {
    case 35:
    case 36: return 34;
    case 37: return 33;
    case 38: return 26;
    default: return icon;
    }
}

} // namespace tonmarra
