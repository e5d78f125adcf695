#include "platform/answer_source.h"

namespace tonmarra {

namespace {
AnswerSource latest = AnswerSource::Mouse;
}

AnswerSource lastAnswerSource() {
    return latest;
}

void setAnswerSource(AnswerSource source) {
    latest = source;
}

const char* answerSourceName(AnswerSource source) {
    switch (source) {
    case AnswerSource::Keyboard:
        return "keyboard";
    case AnswerSource::Played:
        return "played";
    case AnswerSource::Mouse:
        break;
    }
    return "mouse";
}

} // namespace tonmarra
