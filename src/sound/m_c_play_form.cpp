#include "sound/m_c_play_form.h"

#include "platform/return_button.h"
#include "platform/shell.h"
#include "platform/single_window.h"
#include "settings/app_state.h"
#include "sound/sound_player.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tonmarra {

namespace {
const QString kPlayCaption = QStringLiteral("&Play");
const QChar kQuote = QLatin1Char('"');
} // namespace

m_c_play_form* m_c_play_form::instance() {
    static QPointer<m_c_play_form> window;
    return single(window);
}

m_c_play_form::m_c_play_form() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    // A dialog of the program: no minimise or maximise button, no task bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setDesignSizeTwips(3645, 1935);
    setFixedSize(designSizePx().toSize());
    setBackColour(QColor(0, 255, 255));

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAutoFillBackground(true);
    Label1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 12, true));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 0));
    palette.setColor(QPalette::Window, QColor(0, 0, 0xC0));
    Label1->setPalette(palette);
    place(Label1, 240, 240, 3135, 735);

    SSCommand2 = new QPushButton(kPlayCaption, this);
    place(SSCommand2, 360, 1320, 1215, 495);
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    SSCommand1 = new QPushButton(QStringLiteral("&OK"), this);
    pressOnReturn(this, SSCommand1);
    place(SSCommand1, 2040, 1320, 1215, 495);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
}

void m_c_play_form::onLoad() {
    move(x(), static_cast<int>(screenHeightPx() * 0.2));
    center_horizontally(this);
    const AppState& s = appState();
    SSCommand2->setText(s.note_name_language > 0 ? s.middle_c_label : kPlayCaption);
    const QString c = kQuote + s.display_note_names[2] + kQuote;
    setCaption(QStringLiteral("Middle ") + c + QStringLiteral(" Initialization"));
    Label1->setText(QStringLiteral("Playing middle ") + c + QStringLiteral(" as point of reference."));
}

// Middle C sounds when the window comes up: at its activation, or, should the window system
// not activate it, as soon as it is on screen.
void m_c_play_form::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    playPending_ = true;
    QTimer::singleShot(0, this, [this] { playOncePerShowing(); });
}

void m_c_play_form::onActivate() {
    playOncePerShowing();
}

void m_c_play_form::playOncePerShowing() {
    if (!playPending_ || !isVisible()) return;
    playPending_ = false;
    repaint();
    SSCommand2_Click();
}

void m_c_play_form::SSCommand2_Click() {
    playMidiWait(kMiddleCNoteFile);
}

void m_c_play_form::SSCommand1_Click() {
    unloadForm();
}

} // namespace tonmarra
