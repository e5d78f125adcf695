#pragma once
#include <QString>

class QAbstractButton;

namespace tonmarra {

// The keys of a note's answer button: its letter (A to G), and with note names that do not start
// with the letters (do, re, mi...) also its number in the scale from C (1 to 7), since the names'
// own first letters clash with each other and with the command buttons.
QString answerKeys(int letter, const QString& caption);
// Captions the answer button of `letter` (0 = A) with `caption` (the note's name as shown, with
// any chord suffix) and gives it its keys, named in its tool tip.
void labelAnswerButton(QAbstractButton* button, int letter, const QString& caption);

} // namespace tonmarra
