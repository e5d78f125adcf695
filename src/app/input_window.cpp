#include "app/input_window.h"

#include "app/heard_note_view.h"
#include "app/help_viewer.h"
#include "platform/microphone.h"
#include "platform/midi_keyboards.h"
#include "platform/note_input.h"
#include "settings/extra_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace tonmarra {

QString playedNoteName(int midiKey) {
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int octave = midiKey / 12 - 1;
    return QString::fromLatin1(kNames[midiKey % 12]) + QString::number(octave);
}

InputWindow::InputWindow() : Form(FormKind::Modal) {
    setDesignSizeTwips(6600, 7200);
    setCaption(QStringLiteral("Input"));
    auto* title = new QLabel(QStringLiteral("MIDI keyboards found:"), this);
    place(title, 240, 180, 6120, 300);
    ports = new QListWidget(this);
    place(ports, 240, 480, 6120, 1500);
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    place(status, 240, 2040, 6120, 300);
    lastNote = new QLabel(QStringLiteral("Last note played: none yet"), this);
    place(lastNote, 240, 2460, 6120, 300);
    echo = new QCheckBox(QStringLiteral("Sound played notes through the piano"), this);
    place(echo, 240, 3000, 6120, 330);
    strictOctave = new QCheckBox(QStringLiteral("Played notes must be in the written octave"), this);
    place(strictOctave, 240, 3420, 6120, 330);
    microphone = new QCheckBox(QStringLiteral("Listen to the microphone"), this);
    place(microphone, 240, 3900, 3000, 330);
    captureDevice = new QComboBox(this);
    place(captureDevice, 3360, 3870, 3000, 390);
    level = new LevelMeter(this);
    place(level, 240, 4380, 6120, 240);
    heardStaff = new HeardNoteView(this);
    place(heardStaff, 240, 4740, 1800, 1290);
    heardNote = new QLabel(QStringLiteral("Last note heard: none yet"), this);
    place(heardNote, 2160, 4800, 4200, 300);
    microphoneStatus = new QLabel(this);
    microphoneStatus->setObjectName(QStringLiteral("microphoneStatus"));
    microphoneStatus->setWordWrap(true);
    place(microphoneStatus, 2160, 5160, 4200, 840);
    help = new QPushButton(QStringLiteral("&Help"), this);
    place(help, 3600, 6360, 1215, 495);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ok, 5040, 6360, 1215, 495);

    connect(echo, &QCheckBox::toggled, this, [](bool on) {
        extraSettings().midi_echo = on;
        playedNotes().setEcho(on);
    });
    connect(strictOctave, &QCheckBox::toggled, this, [](bool on) { extraSettings().played_octave_strict = on; });
    connect(help, &QPushButton::clicked, this, [] {
        openHelpViewer(HelpKind::Program);
        if (HelpViewer* viewer = helpViewer(HelpKind::Program)) viewer->showPage(QStringLiteral("input.html"));
    });
    connect(ok, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(&playedNotes(), &PlayedNotes::noteOn, this, &InputWindow::showPlayed);
    connect(microphone, &QCheckBox::toggled, this, [this](bool on) {
        extraSettings().microphone_on = on;
        listen();
    });
    connect(captureDevice, &QComboBox::activated, this, [this](int index) {
        extraSettings().capture_device = captureDevice->itemData(index).toString();
        if (extraSettings().microphone_on) listen();
    });
    if (Microphone* mic = findMicrophone()) connect(mic, &Microphone::noteHeard, this, &InputWindow::showHeard);
    // The meter is read only while the microphone listens.
    levelTimer_ = new QTimer(this);
    levelTimer_->setInterval(50);
    connect(levelTimer_, &QTimer::timeout, this, [this] {
        Microphone* mic = findMicrophone();
        level->setLevel(mic ? mic->levelDb() : -120.f);
    });
    for (NoteInput* input : playedNotes().inputs())
        connect(input, &NoteInput::statusChanged, this, &InputWindow::refresh);
    // Ports come and go between the devices' own looks too.
    auto* timer = new QTimer(this);
    timer->setInterval(MidiKeyboards::kScanIntervalMs);
    connect(timer, &QTimer::timeout, this, &InputWindow::refresh);
    timer->start();
}

void InputWindow::onLoad() {
    echo->setChecked(extraSettings().midi_echo);
    strictOctave->setChecked(extraSettings().played_octave_strict);
    captureDevice->addItem(QStringLiteral("Default capture device"), QString());
    for (const QString& name : Microphone::captureDevices())
        captureDevice->addItem(name, name);
    // A saved device that is not plugged in now is still offered, so it is not lost.
    if (captureDevice->findData(extraSettings().capture_device) < 0)
        captureDevice->addItem(extraSettings().capture_device, extraSettings().capture_device);
    captureDevice->setCurrentIndex(captureDevice->findData(extraSettings().capture_device));
    {
        const QSignalBlocker quiet(microphone);
        microphone->setChecked(extraSettings().microphone_on);
    }
    if (Microphone* mic = findMicrophone(); mic && mic->isListening()) levelTimer_->start();
    refresh();
}

void InputWindow::refresh() {
    QStringList names;
    QStringList lines;
    for (NoteInput* input : playedNotes().inputs()) {
        if (auto* keyboards = qobject_cast<MidiKeyboards*>(input)) names << keyboards->openPorts();
        if (auto* mic = qobject_cast<Microphone*>(input))
            microphoneStatus->setText(mic->status());
        else
            lines << input->status();
    }
    if (names.isEmpty()) names << QStringLiteral("(none)");
    QStringList shown;
    for (int i = 0; i < ports->count(); ++i)
        shown << ports->item(i)->text();
    if (shown != names) {
        ports->clear();
        ports->addItems(names);
    }
    status->setText(lines.join(QLatin1Char(' ')));
}

Microphone* InputWindow::findMicrophone() {
    for (NoteInput* input : playedNotes().inputs())
        if (auto* mic = qobject_cast<Microphone*>(input)) return mic;
    return nullptr;
}

void InputWindow::listen() {
    Microphone* mic = findMicrophone();
    if (!mic) return;
    mic->setListening(extraSettings().microphone_on, extraSettings().capture_device);
    if (mic->isListening()) {
        levelTimer_->start();
    } else {
        levelTimer_->stop();
        level->setLevel(-120.f);
    }
    refresh();
}

void InputWindow::showHeard(const DetectedNote& note) {
    heardStaff->showNote(note.key);
    heardNote->setText(QStringLiteral("Last note heard: ") + heardNoteText(note, playedNoteName(note.key)));
}

void InputWindow::showPlayed(const PlayedNote& note) {
    lastNote->setText(QStringLiteral("Last note played: ") + playedNoteName(note.key));
}

} // namespace tonmarra
