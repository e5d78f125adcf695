#pragma once
#include "platform/note_input.h"

namespace tonmarra::test {

// A keyboard a test plays: its notes reach the program as a real device's do, on the GUI thread.
class FakeNoteInput : public NoteInput {
public:
    FakeNoteInput() { playedNotes().attach(this); }
    QString status() const override { return QStringLiteral("Test keyboard"); }

    // A note-on now (or at `timeNs`) and, unless `hold`, its note-off.
    void play(int midiKey, std::int64_t timeNs = 0, bool hold = false) {
        const std::int64_t at = timeNs ? timeNs : steadyNowNs();
        emit played(PlayedNote{midiKey, 90, true, at});
        if (!hold) emit played(PlayedNote{midiKey, 0, false, at});
    }
    // Keys struck together, then let go.
    void chord(std::initializer_list<int> keys) {
        const std::int64_t at = steadyNowNs();
        for (int key : keys)
            emit played(PlayedNote{key, 90, true, at});
        for (int key : keys)
            emit played(PlayedNote{key, 0, false, at});
    }
};

} // namespace tonmarra::test
