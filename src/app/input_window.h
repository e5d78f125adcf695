#pragma once
// Options > Input: the MIDI keyboards found, what they last played, and the settings for played
// notes. The list follows keyboards plugged in and out while the window is open.
#include "platform/form.h"
#include "platform/midi_parser.h"
#include "platform/pitch_detector.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace tonmarra {

class HeardNoteView;
class LevelMeter;
class Microphone;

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
    QCheckBox* microphone = nullptr;
    QComboBox* captureDevice = nullptr;
    LevelMeter* level = nullptr;
    HeardNoteView* heardStaff = nullptr;
    QLabel* heardNote = nullptr;
    QLabel* microphoneStatus = nullptr;
    QPushButton* help = nullptr;
    QPushButton* ok = nullptr;

    // The ports and status lines of every input device, as they are now.
    void refresh();

protected:
    void onLoad() override;

private:
    void showPlayed(const PlayedNote& note);
    void listen();
    void showHeard(const DetectedNote& note);
    // The program's microphone, or null where none was made (in some tests).
    static Microphone* findMicrophone();

    QTimer* levelTimer_ = nullptr;
};

// "C4", "F#5": a MIDI key's name with its octave (middle C is C4).
QString playedNoteName(int midiKey);

} // namespace tonmarra
