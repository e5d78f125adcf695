#include "app/input_window.h"

#include "app/help_viewer.h"
#include "platform/midi_keyboards.h"
#include "platform/note_input.h"
#include "settings/extra_settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace tonmarra {

QString playedNoteName(int midiKey) {
    static const char* const kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int octave = midiKey / 12 - 1;
    return QString::fromLatin1(kNames[midiKey % 12]) + QString::number(octave);
}

InputWindow::InputWindow() : Form(FormKind::Modal) {
    setDesignSizeTwips(6600, 5400);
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
    help = new QPushButton(QStringLiteral("&Help"), this);
    place(help, 3600, 4560, 1215, 495);
    ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    place(ok, 5040, 4560, 1215, 495);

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
    refresh();
}

void InputWindow::refresh() {
    QStringList names;
    QStringList lines;
    for (NoteInput* input : playedNotes().inputs()) {
        if (auto* keyboards = qobject_cast<MidiKeyboards*>(input)) names << keyboards->openPorts();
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

void InputWindow::showPlayed(const PlayedNote& note) {
    lastNote->setText(QStringLiteral("Last note played: ") + playedNoteName(note.key));
}

} // namespace tonmarra
