#pragma once

namespace tonmarra {

// How the player gave the latest answer: the answer records keep it, so a parent can tell
// clicking from typing from playing.
enum class AnswerSource { Mouse, Keyboard, Played };

// The kind of the latest input event the program was given (the input guard sets it); an input
// device that answers with a played note sets Played.
AnswerSource lastAnswerSource();
void setAnswerSource(AnswerSource source);

const char* answerSourceName(AnswerSource source);

} // namespace tonmarra
