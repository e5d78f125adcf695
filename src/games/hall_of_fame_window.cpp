#include "games/hall_of_fame_window.h"

#include "games/hall_of_fame.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "settings/settings_file.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QValidator>

namespace tonmarra {

namespace {

const QColor kLightGrey = textColours(TextOnColour::NamePrompt).groundColour();
const QColor kBrown(0x80, 0x40, 0x00);                         // &H00004080&
const QColor kDarkText(0x00, 0x00, 0x06);                      // &H00060000&
const QString kSansFamily = QStringLiteral("Liberation Sans"); // for "Arial" and "MS Sans Serif"

QFont makeFont(double pointSize, bool bold, bool italic = false) {
    QFont font(kSansFamily);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void setTextColour(QWidget* w, QColor colour) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    w->setPalette(palette);
}

QLabel* makeLabel(QWidget* parent, const QString& text, QColor colour, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    setTextColour(label, colour);
    return label;
}

// Each typed character goes in as its upper-case form; what the settings file cannot hold
// (a double quote in the quoted name) is refused at the key.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (input.size() > kHallNameMax || !isStorableText(input, true)) return Invalid;
        return Acceptable;
    }
};

} // namespace

// ---- ImageControl ----

ImageControl::ImageControl(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void ImageControl::setPicture(const QImage& image) {
    picture_ = image;
    setPixmap(QPixmap::fromImage(image));
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}

QString flagPictureName(int i) {
    return QStringLiteral("hf_flag%1.png").arg(i);
}

// ---- hf_input ----

hf_input* hf_input::instance() {
    static QPointer<hf_input> window;
    if (!window) window = new hf_input();
    return window;
}

hf_input::hf_input() : Form(FormKind::Modal) {
    destroyOnUnload = false;
    // A fixed dialog border without a close box: the name cannot be refused.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("You Did It!"));
    setDesignSizeTwips(5175, 4275);
    setFixedSize(designSizePx().toSize());
    setBackColour(kLightGrey);

    // Yellow on the light grey could hardly be read: the greeting stands on a dark blue banner.
    const TextColours banner = textColours(TextOnColour::Banner);
    Label1 = makeLabel(this, QStringLiteral("Congratulations!"), banner.textColour(), makeFont(30, true));
    Label1->setWordWrap(false);
    Label1->setAttribute(Qt::WA_TranslucentBackground, false);
    Label1->setAutoFillBackground(true);
    QPalette bannerPalette = Label1->palette();
    bannerPalette.setColor(QPalette::Window, banner.groundColour());
    Label1->setPalette(bannerPalette);
    place(Label1, 0, 240, 5175, 735);
    Label2 = makeLabel(this, QStringLiteral("Please enter your name for the Hall of Fame"),
                       textColours(TextOnColour::NamePrompt).textColour(), makeFont(15, true, true));
    place(Label2, 360, 1200, 4455, 1095);

    Text1 = new QLineEdit(this);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setFont(makeFont(12, true));
    Text1->setMaxLength(kHallNameMax);
    Text1->setValidator(new NameValidator(Text1));
    QPalette palette = Text1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 255));
    palette.setColor(QPalette::Base, Qt::white);
    Text1->setPalette(palette);
    place(Text1, 840, 2640, 3495, 495);
    connect(Text1, &QLineEdit::returnPressed, this, [this] { command1_click(); });

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setDefault(true);
    place(Command1, 1980, 3360, 1215, 495);
    connect(Command1, &QPushButton::clicked, this, [this] { command1_click(); });
    // A record needs a name: OK stays off while the box holds none.
    connect(Text1, &QLineEdit::textChanged, this,
            [this](const QString& text) { Command1->setEnabled(!text.trimmed().isEmpty()); });
    Command1->setEnabled(false);
}

void hf_input::form_activate() {
    Text1->clear();
    Text1->setFocus();
}

void hf_input::command1_click() {
    if (Text1->text().trimmed().isEmpty()) {
        QApplication::beep();
        Text1->setFocus();
        return;
    }
    entered_name = Text1->text().trimmed();
    hideForm();
}

void hf_input::onQueryUnload(bool& cancel) {
    // Only OK closes the window while it asks.
    if (isVisible()) cancel = true;
}

void hf_input::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Emptied each time it is shown, not on every activation, so a player who switches to
    // another program and back keeps what was typed.
    form_activate();
}

// ---- hall_of_fame ----

hall_of_fame::hall_of_fame() : Form(FormKind::Modal) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
    setCaption(QString());
    setBackColour(kBrown);
    // The screen scale stretched over the whole client area; fonts keep their size at 640 x 480
    // and grow with the maximised window.
    setDesignSizeTwips(640 * 15, 480 * 15);
    setLayoutScale(-1, 0, 641, 479);
    useScreenScale(canvas());

    Image2.resize(kFlagCount);
    for (int i = 0; i < kFlagCount; ++i) {
        Image2[i] = new ImageControl(this);
        Image2[i]->setPicture(loadPicture(flagPictureName(i)));
        Image2[i]->setCursor(Qt::PointingHandCursor);
        place(Image2[i], 0, 0, kFlagSize, kFlagSize);
        Image2[i]->hide();
        connect(Image2[i], &ImageControl::clicked, this, [this, i] { image2_click(i); });
    }

    plate.resize(kHallRanks);
    Label1.resize(kHallRanks);
    for (int i = 0; i < kHallRanks; ++i) {
        plate[i] = new ImageControl(this);
        place(plate[i], 0, 0, kPlateWidth, kPlateHeight);
        plate[i]->hide();
        // With large system fonts the entries get a smaller size so they stay on their plates.
        Label1[i] = makeLabel(this, QString(), kDarkText, makeFont(appState().large_fonts ? 10 : 12, true));
        Label1[i]->setWordWrap(false);
        Label1[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        place(Label1[i], 0, 0, kPlateWidth, kPlateHeight - 10);
    }
    plate[0]->setPicture(loadPicture(QStringLiteral("hf_plate.png")));

    Image1 = new ImageControl(this);
    Image1->setPicture(loadPicture(QStringLiteral("hf_trophy.png")));
    place(Image1, 0, 146, kTrophySize, kTrophySize);
    Image1->hide();

    main_flag = new ImageControl(this);
    place(main_flag, 0, 254, kMainFlagSize, kMainFlagSize);
    main_flag->hide();

    country = makeLabel(this, QStringLiteral("Click A Flag"), Qt::white, makeFont(12, true));
    country->setWordWrap(false);
    place(country, 0, 287, 160, 20);
    country->hide();

    flag_pointer = new ImageControl(this);
    flag_pointer->setPicture(loadPicture(QStringLiteral("hf_pointer.png")));
    flag_pointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(flag_pointer, 0, 0, kFlagSize, kFlagSize);
    flag_pointer->hide();

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    place(Command1, 0, 370, 81, 30);
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { command1_click(); });
}

void hall_of_fame::form_activate() {
    Canvas& c = canvas();
    useScreenScale(c);
    c.cls();
    const QString heading = hallHeading(hallListToDisplay());
    c.setFont(kSansFamily, 30, true, true);
    c.foreColour = kDarkText;
    c.currentX = 4;
    c.currentY = 3;
    c.print(heading);
    c.foreColour = paletteColour(15);
    c.currentX = 0;
    c.currentY = 0;
    c.print(heading);

    const HallList& entries = hallList(hallListToDisplay());
    const double w = placement(plate[0]).width();
    const double right = 640 - w - 50;
    for (int i = 0; i < kHallRanks; ++i) {
        if (i > 0) plate[i]->setPicture(plate[0]->picture());
        const double x = i < 5 ? 50 : right;
        const int row = i < 5 ? i : i - 5;
        place(plate[i], x, 60 + 70 * row, w, placement(plate[i]).height());
        place(Label1[i], x, 68 + 70 * row, w, placement(Label1[i]).height());
        Label1[i]->setText(hallLabelCaption(entries[std::size_t(i)]));
        plate[i]->show();
        Label1[i]->show();
        Label1[i]->raise();
    }

    auto centre = [this](QWidget* control, double top) {
        const QRectF r = placement(control);
        place(control, (640 - r.width()) / 2, top, r.width(), r.height());
    };
    centre(Command1, 370);
    centre(Image1, 146);
    centre(main_flag, 254);
    centre(country, 287);

    const double f = placement(Image2[0]).width();
    const double g = std::floor((640 - 12 * f) / 13);
    for (int i = 0; i < kFlagCount; ++i) {
        const int k = i < 12 ? i : i - 12;
        place(Image2[i], f * k + g * (k + 1), i < 12 ? 413 : 446, f, placement(Image2[i]).height());
        Image2[i]->show();
    }
    if (flag_pointer->isVisible()) flag_pointer->raise();

    Command1->show();
    Image1->show();
    main_flag->show();
    country->show();
    show_normal_pointer();
}

void hall_of_fame::image2_click(int i) {
    if (i < 0 || i >= kFlagCount) return;
    flag_pointer->hide();
    const QRectF flag = placement(Image2[i]);
    place(flag_pointer, flag.left(), flag.top(), placement(flag_pointer).width(),
          placement(flag_pointer).height());
    flag_pointer->show();
    flag_pointer->raise();
    flag_pointer->repaint();
    playMidi(flagTune(i));
    main_flag->setPicture(Image2[i]->picture());
    country->setText(flagCountry(i));
}

void hall_of_fame::command1_click() {
    unloadForm();
}

// ---- the real screens ----

QString askHallName() {
    hf_input* w = hf_input::instance();
    w->load();
    center_on_screen(w);
    show_normal_pointer();
    w->showModal();
    return w->entered_name;
}

void showHallOfFameWindow() {
    auto* w = new hall_of_fame();
    w->setWindowState(Qt::WindowMaximized);
    w->showModal();
}

} // namespace tonmarra
