#pragma once
// Notes played on a MIDI keyboard or into the microphone. Each device delivers its notes on the
// GUI thread; `PlayedNotes` sounds them, groups chords and hands them to the window that asks.
#include "platform/chord_detector.h"
#include "platform/midi_parser.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

namespace tonmarra {

class Form;

std::int64_t steadyNowNs();

// A device that plays notes into the program. `played` is emitted on the GUI thread only.
class NoteInput : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // One line for the Input window: what the device is doing, or what went wrong.
    virtual QString status() const = 0;

signals:
    void played(tonmarra::PlayedNote note);
    void statusChanged();
};

class PlayedNotes : public QObject {
    Q_OBJECT
public:
    PlayedNotes();

    // The device's notes come here from now on, until it is destroyed.
    void attach(NoteInput* input);
    // The devices attached and still alive.
    std::vector<NoteInput*> inputs() const;
    // A note from any device, on the GUI thread.
    void deliver(const PlayedNote& note);

    // Played notes sound through the synthesizer.
    void setEcho(bool on) { echo_ = on; }
    bool echo() const { return echo_; }

    // A blocking pause (the shaking faces) has ended: notes played during it are dropped, as
    // clicks given during it are.
    void pauseEnded() { cutoffNs_ = steadyNowNs(); }

signals:
    void noteOn(tonmarra::PlayedNote note);
    void noteOff(tonmarra::PlayedNote note);
    // Three or more keys struck together, lowest first.
    void chord(std::vector<int> keys);

private:
    void flushChord();

    std::vector<QPointer<NoteInput>> inputs_;
    bool echo_ = true;
    std::int64_t cutoffNs_ = 0;
    ChordDetector chords_;
    QTimer chordTimer_;
};

PlayedNotes& playedNotes();

// Hands played notes (and chords) to `form` while the player works in it: it is the active
// window and no modal window is over it. The connection ends with the form.
void answerPlayedNotes(Form* form, std::function<void(const PlayedNote&)> onNote,
                       std::function<void(const std::vector<int>&)> onChord = {});

// The MIDI note number of a piano key index and back (key 0 is the lowest A, MIDI 21).
inline int midiOfKeyIndex(int keyIndex) {
    return keyIndex + 21;
}
inline int keyIndexOfMidi(int midi) {
    return midi - 21;
}

} // namespace tonmarra
