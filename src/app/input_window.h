#pragma once
// Options > Input: the MIDI keyboards found, what they last played, and the settings for played
// notes. The list follows keyboards plugged in and out while the window is open.
#include "platform/form.h"
#include "platform/midi_parser.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tonmarra {

class InputWindow : public Form {
    Q_OBJECT
public:
    InputWindow();

    static QString menuItem() { return QStringLiteral("mnuOP_input"); }

    QListWidget* ports = nullptr;
    QLabel* status = nullptr;
    QLabel* lastNote = nullptr;
    QCheckBox* echo = nullptr;
    QCheckBox* strictOctave = nullptr;
    QPushButton* help = nullptr;
    QPushButton* ok = nullptr;

    // The ports and status lines of every input device, as they are now.
    void refresh();

protected:
    void onLoad() override;

private:
    void showPlayed(const PlayedNote& note);
};

// "C4", "F#5": a MIDI key's name with its octave (middle C is C4).
QString playedNoteName(int midiKey);

} // namespace tonmarra
