#pragma once
// What drills and games call when a question is put and answered; the answer is stamped with the
// time, the player, how it was given and how long it took, and queued for the answer records.
#include "settings/progress_store.h"

namespace tonmarra {

// "C4", "F#5": a piano key (0 = the lowest A) as the answer records name it; empty off the piano.
QString keyLabel(int key);

// A new question is on screen (or the pause after a wrong answer is over): the response time of
// the next answer counts from here.
void questionAsked();

// `answer` gives the window, clef, what was asked and answered, right and skipped; the rest is
// filled in here.
void recordAnswer(AnswerRecord answer);
void recordScore(const QString& window, int clef, int score);

// The player the answers are recorded for (the name last entered in the Hall of Fame, or chosen
// in the Progress window); empty names are ignored.
void setPlayerName(const QString& name);

// Opens the program's store in the current (user) folder and says once when a damaged database
// was kept aside; with no usable folder nothing is recorded.
void openProgressRecords();

} // namespace tonmarra
