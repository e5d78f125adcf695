#include "notation/info_windows.h"

#include "platform/return_button.h"
#include "platform/shell.h"
#include "platform/single_window.h"
#include "platform/text_colours.h"

#include <QApplication>
#include <QPointer>
#include <QLabel>
#include <QPushButton>

namespace tonmarra {

namespace {

QPushButton* okButton(Form* form) {
    auto* b = new QPushButton(QStringLiteral("&OK"), form);
    pressOnReturn(form, b);
    return b;
}

// The instructions fill the window down to about 5200 twips (23 lines); OK stands below them.
constexpr int kInstructWidth = 8100, kInstructHeight = 5835;
constexpr double kInstructOkLeft = 6360, kInstructOkTop = 5370, kInstructOkWidth = 1215,
                 kInstructOkHeight = 375;

QPointer<help_form> helpFormInstance;
QPointer<Instruct> instructInstance;
QPointer<prompt> promptInstance;

} // namespace


help_form::help_form() : Form(FormKind::TopLevel) {
    setDesignSizeTwips(7365, 4020);
    setBackColour(Qt::white);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    Command1 = okButton(this);
    place(Command1, 5520, 3120, 1215, 495);
    Image1 = new PictureBox(this);
    Image1->setBackColour(Qt::transparent);
    place(Image1, 4680, 3120, 480, 480);
    Image2 = new PictureBox(this);
    Image2->setBackColour(Qt::transparent);
    place(Image2, 120, 3120, 615, 615);
    // The memory sentences of the notes help: yellow on black, captions set by the help.
    const double labelTops[4] = {3120, 3480, 3120, 3480};
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setAutoFillBackground(true);
        Label1[i]->setStyleSheet(QStringLiteral("QLabel{color:#FFFF00;background:#000000;}"));
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPointSizeF(9.75);
        f.setBold(true);
        Label1[i]->setFont(f);
        place(Label1[i], 720, labelTops[i], 3855, 255);
        Label1[i]->hide();
    }
    // The face beside "F A C E", over the left end of that label.
    Image3 = new PictureBox(this);
    Image3->setBackColour(Qt::black);
    place(Image3, 720, 3480, 255, 255);
    Image3->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });
}

help_form* help_form::instance() { return single(helpFormInstance); }

void help_form::onLoad() {
    trim_system_menu(this);
    Image1->setPicture(loadPicture(QStringLiteral("help_note.png")));
    Image2->setPicture(iconPicture(26));
    Image3->setPicture(loadPicture(QStringLiteral("help_face.png")));
}

Instruct::Instruct() : Form(FormKind::TopLevel) {
    setDesignSizeTwips(kInstructWidth, kInstructHeight);
    // A darker grey than the classic one, so the yellow heading and the white lines read on it.
    setBackColour(textColours(TextOnColour::InstructionText).groundColour());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    canvas().foreColour = textColours(TextOnColour::InstructionHeading).textColour();
    canvas().setFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    Command1 = okButton(this);
    place(Command1, kInstructOkLeft, kInstructOkTop, kInstructOkWidth, kInstructOkHeight);
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });
}

Instruct* Instruct::instance() { return single(instructInstance); }

prompt::prompt() : Form(FormKind::TopLevel) {
    setDesignSizeTwips(4215, 1695);
    setBackColour(QColor(0xC0, 0xC0, 0xC0));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    destroyOnUnload = false;
    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setStyleSheet(QStringLiteral("QLabel{color:#0000C0;font-weight:bold;font-size:9.75pt;}"));
    place(Label1, 120, 480, 3975, 255);
    Image1 = new PictureBox(this);
    Image1->setBackColour(QColor(0xC0, 0xC0, 0xC0));
    place(Image1, 1800, 840, 615, 615);
    Image1->hide();
    Command1 = okButton(this);
    place(Command1, 1440, 960, 1215, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { hideForm(); });
}

prompt* prompt::instance() { return single(promptInstance); }

void prompt::onLoad() { Image1->setPicture(iconPicture(33)); }

void showPrompt(const QString& text, int modal, bool withOk, int left, int top) {
    prompt* p = prompt::instance();
    p->load();
    p->Command1->setVisible(withOk);
    p->Label1->setText(text);
    if (left <= 0) center_on_screen(p);
    else p->move(left / 15, top / 15);

    // The raised frame, in twips of the window's outer size.
    Canvas& c = p->canvas();
    c.cls();
    const double W = p->width() * 15.0, H = p->height() * 15.0;
    c.setScale(0, 0, W, H);
    const QColor white(Qt::white), black(Qt::black);
    c.line(0, 0, W - 45, 0, white);
    c.line(0, 15, W - 60, 15, white);
    c.line(0, 0, 0, H, white);
    c.line(15, 0, 15, H - 45, white);
    c.line(15, H - 45, W, H - 45, black);
    c.line(30, H - 60, W, H - 60, black);
    c.line(W - 45, 0, W - 45, H, black);
    c.line(W - 60, 15, W - 60, H, black);

    if (modal == 1) {
        p->showModal();
    } else {
        p->showForm();
        p->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace tonmarra
