#include "sound/play_form.h"

#include "platform/dialogs.h"
#include "platform/media_device.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/catalogue.h"
#include "sound/sound_player.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace tonmarra {

namespace {

const QString kOpen = QStringLiteral("Open");
const QString kPlay = QStringLiteral("play");

// A media button shows the desktop's own media symbol.
QPushButton* makeControlButton(QWidget* parent, QStyle::StandardPixmap symbol, const QString& tip) {
    auto* button = new QPushButton(parent);
    button->setIcon(parent->style()->standardIcon(symbol));
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// ---- the media control ----

MediaControlBar::MediaControlBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    prev_button = makeControlButton(this, QStyle::SP_MediaSkipBackward, QStringLiteral("Prev"));
    play_button = makeControlButton(this, QStyle::SP_MediaPlay, QStringLiteral("Play"));
    stop_button = makeControlButton(this, QStyle::SP_MediaStop, QStringLiteral("Stop"));
    for (QPushButton* b : {prev_button, play_button, stop_button}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(b);
    }
    connect(prev_button, &QPushButton::clicked, this, [this] { prevClick(); });
    connect(play_button, &QPushButton::clicked, this, [this] { playClick(); });
    connect(stop_button, &QPushButton::clicked, this, [this] { stopClick(); });
}

void MediaControlBar::prevClick() {
    mediaDevice().command(MediaKind::Sequencer, QStringLiteral("Prev"));
}

void MediaControlBar::playClick() {
    MediaDevice& device = mediaDevice();
    if (device.command(MediaKind::Sequencer, kPlay) || fileName.isEmpty()) return;
    // Stopped: the device let go of the file, so open it again.
    device.setFileName(MediaKind::Sequencer, fileName);
    if (device.command(MediaKind::Sequencer, kOpen)) device.command(MediaKind::Sequencer, kPlay);
}

void MediaControlBar::stopClick() {
    stopMidi();
}

// ---- the window ----

play_form* play_form::instance() {
    static QPointer<play_form> window;
    if (!window) window = new play_form();
    return window;
}

play_form::play_form() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    // No control box: the window closes through its own Exit button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("Play Classics"));
    setDesignSizeTwips(5655, 2580);
    setFixedSize(designSizePx().toSize());
    setBackColour(Qt::white);

    Label1 = makeTextLabel(this, QString(), QColor(0x80, 0, 0), 15);
    place(Label1, 0, 240, 5655, 420);

    MMControl1 = new MediaControlBar(this);
    place(MMControl1, 720, 1320, 1590, 495);

    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    place(Command1, 3360, 1320, 1575, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    const QColor purple(0x80, 0, 0x80);
    Label2 = makeTextLabel(this, QStringLiteral("Plays Midi files through FluidSynth and your speakers."), purple,
                       9.75);
    place(Label2, 0, 2040, 5655, 240);
    Label3 = makeTextLabel(this, QStringLiteral("See your desktop's Sound settings."), purple, 9.75);
    place(Label3, 0, 2280, 5655, 240);
}

void play_form::onLoad() {
    center_on_screen(this);
}

// The piece starts when the window comes up: at its activation, or, should the window system
// not activate it, as soon as it is on screen. Returning to the program later does not restart it.
void play_form::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    openPending_ = true;
    QTimer::singleShot(0, this, [this] { openOncePerShowing(); });
}

void play_form::onActivate() {
    openOncePerShowing();
}

void play_form::openOncePerShowing() {
    if (!openPending_ || !isVisible()) return;
    openPending_ = false;
    repaint();
    AI_OPEN_Click();
}

void play_form::AI_OPEN_Click() {
    const CatalogueEntry entry = catalogue_lookup(appState().current_classic);
    Label1->setText(entry.title + QStringLiteral(" - ") + entry.composer);

    stopMidi();
    MediaDevice& device = mediaDevice();
    MMControl1->fileName = soundFilePath(entry.stem + QStringLiteral(".mid"));
    device.setFileName(MediaKind::Sequencer, MMControl1->fileName);
    const bool playing =
        device.command(MediaKind::Sequencer, kOpen) && device.command(MediaKind::Sequencer, kPlay);
    show_normal_pointer();
    if (playing) return;

    dialogs().message(QStringLiteral("Action / device not available."), MsgButtons::Ok, MsgIcon::Exclamation,
                      QStringLiteral("A ") + QStringLiteral("Tonmarra "));
    unloadForm();
}

void play_form::Command1_Click() {
    stopMidi();
    unloadForm();
}

} // namespace tonmarra
