#include "games/symbol_game.h"

#include "games/game_window.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

namespace tonmarra {

namespace {

const char* const kDefinitions[kSymbolCount] = {
    "Bass (F) Clef",
    "Time Signature",
    "Eighth Rest",
    "Eighth Note",
    "Eighth Notes",
    "Flat",
    "Staff",
    "Natural",
    "Half Note (down)",
    "Dotted Half Note",
    "Half Note (up)",
    "Sharp",
    "Quarter Note (down)",
    "Quarter Note (up)",
    "Quarter Rest",
    "Treble (G) Clef",
    "Time Signature 3/4",
    "The End",
    "16th Note (up)",
    "16th Rest",
    "Whole Note",
    "Coda",
    "Measure",
    "Other Quarter Rest",
    "Whole Rest",
    "Crescendo Sign",
    "Diminuendo Sign",
    "Fermata",
    "Half Rest",
    "Pedal",
    "Repeat",
    "Repeat 1st - 2nd",
    "Repeat Between",
    "Slur",
    "Tie",
    "Key Signature",
    "Octave Sign",
    "Bar Lines",
    "Common Time",
    "Fermata",
    "32nd Note",
    "Piano, Soft",
    "Staccato",
    "Repeat From",
    "Chord",
    "Forte, Loud",
    "Double Flat",
    "Double Sharp",
    "Accent",
    "Moderately Fast",
    "Fast",
    "Slowly",
    "Arpeggio",
    "Crescendo",
    "Diminish",
    "Play - Start to Fine",
    "Very Loud",
    "Original Speed",
    "Very Slowly",
    "Smoothly Connected",
    "Trill",
    "Slow Down",
    "Moderate Loud",
    "Moderate Soft",
};

const QString kGameName = QStringLiteral("Symbol Game");
constexpr double kWidth = 9600;
constexpr double kHeight = 7200;
constexpr double kTwipsPerPixel = 15;
constexpr double kPanelTop = 4820;
constexpr double kPanelHeight = 1200;
constexpr double kTruckTop = kPanelTop + 100;
constexpr double kButterflyWidth = 600, kButterflyHeight = 480;

QSizeF twipsOf(const QImage& image) {
    const QSizeF size = image.deviceIndependentSize();
    return {size.width() * kTwipsPerPixel, size.height() * kTwipsPerPixel};
}

QPushButton* makeButton(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setFont(classicFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    b->hide();
    return b;
}

} // namespace

QString symbolDefinition(int index) {
    if (index < 0 || index >= kSymbolCount) return {};
    return QString::fromLatin1(kDefinitions[index]);
}

int symbolsForLevel(int userLevel) {
    return 16 * (std::clamp(userLevel, 0, 3) + 1);
}

std::pair<int, int> symbolLabelColours(Random& random) {
    int a = 7;
    while (a == 7 || a == 8)
        a = int(random.rnd() * 16);
    int b = 7;
    while (b == 7 || b == 8 || std::abs(b - a) == 8)
        b = int(random.rnd() * 8) + (a <= 7 ? 8 : 0);
    return {a, b};
}

symbol_game::symbol_game() : Form(FormKind::TopLevel) {
    setDesignSizeTwips(int(kWidth), int(kHeight));
    setLayoutScale(0, 0, kWidth, kHeight);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setBackColour(QColor(0x80, 0x80, 0x80));
    setCaption(QStringLiteral("Music Symbol Game"));

    Picture2 = new PictureBox(this);
    Picture2->setBackColour(QColor(0xC0, 0xC0, 0xC0));
    Picture2->hide();
    for (int i = 0; i < kSymbolCount; ++i) {
        QLabel* label = new QLabel(symbolDefinition(i), this);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setFont(classicFont(QStringLiteral("Arial"), 12, true));
        label->installEventFilter(this);
        label->hide();
        Label1[std::size_t(i)] = label;

        QLabel* symbol = makePictureLabel(this);
        symbol->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        symbol->installEventFilter(this);
        symbol->hide();
        Image1[std::size_t(i)] = symbol;
    }
    truck = makePictureLabel(this);
    truck->hide();
    garbage_symbol = makePictureLabel(this);
    garbage_symbol->hide();
    help_symbol = makePictureLabel(this);
    help_symbol->hide();

    Label2 = makeTextLabel(this, QString(), Qt::white, 21);
    Label2->setAutoFillBackground(true);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    Label2->setPalette(blue);
    Label2->hide();

    Command1 = makeButton(this, QStringLiteral("&Quit"));
    Command2 = makeButton(this, QStringLiteral("&Quit"));
    Command3 = makeButton(this, QStringLiteral("Truck O&ff"));
    Command4 = makeButton(this, QStringLiteral("Truck &Slow"));
    connect(Command1, &QPushButton::clicked, this, [this] { quitClick(); });
    connect(Command2, &QPushButton::clicked, this, [this] { quitClick(); });
    connect(Command3, &QPushButton::clicked, this, [this] { command3Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { command4Click(); });
    Command1->installEventFilter(this);
    Command3->installEventFilter(this);

    // Vandermolt's picture covers the window; the butterfly flies over it.
    vandermolt_picture = new PictureBox(this);
    vandermolt_picture->hide();
    connect(vandermolt_picture, &PictureBox::clicked, this, [this] { vandermoltClick(); });
    Main = makePictureLabel(this);
    Main->hide();

    Timer1.setInterval(100);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        ++blink_count;
        const auto [back, fore] = colours_[std::size_t(dragged_label)];
        const bool swapped = blink_count % 2 == 1;
        setLabelColours(dragged_label, swapped ? fore : back, swapped ? back : fore);
    });
    Timer2.setInterval(200);
    connect(&Timer2, &QTimer::timeout, this, [this] { help_symbol->setVisible(help_symbol->isHidden()); });
    butterfly_timer.setInterval(200);
    connect(&butterfly_timer, &QTimer::timeout, this, &symbol_game::butterflyTick);
    butterfly_timer2.setInterval(200);
    connect(&butterfly_timer2, &QTimer::timeout, this, &symbol_game::butterfly2Tick);
}

void symbol_game::open() {
    show_busy_pointer();
    fillScreen(this);
    showForm();
    // Without a window manager to activate it, the window sets itself up at once.
    if (!firstActivationDone()) activated();
}

void symbol_game::setLabelColours(int index, int back, int fore) {
    QLabel* label = Label1[std::size_t(index)];
    QPalette p = label->palette();
    p.setColor(QPalette::Window, paletteColour(back));
    p.setColor(QPalette::WindowText, paletteColour(fore));
    label->setPalette(p);
}

void symbol_game::setWings(bool open) {
    Main->setPixmap(QPixmap::fromImage(open ? OpenWings : CloseWings));
}

void symbol_game::moveNow(QWidget* control, double left, double top) {
    const QRect before = control->geometry();
    const QRectF at = placement(control);
    place(control, left, top, at.width(), at.height());
    if (isVisible() && control->isVisible()) repaint(before.united(control->geometry()));
}

void symbol_game::onLoad() {
    layout_pending = true;
    wings_open = false;
    symbols_in_play = symbolsForLevel(appState().user_level);
    truck_delay = 0;
    truck_on = true;

    const QImage truckPicture = loadPicture(QStringLiteral("symgamtr.gra"));
    truck->setPixmap(QPixmap::fromImage(truckPicture));
    const QSizeF truckSize = twipsOf(truckPicture);
    place(truck, kWidth, kTruckTop, truckSize.width(), truckSize.height());
    vandermolt_picture->hide();
    vandermolt_picture->setPicture(loadPicture(QStringLiteral("symgam.gra")));
    Label2->setText(QString::number(symbols_in_play));
    OpenWings = loadPicture(QStringLiteral("butterfly_open.png"));
    CloseWings = loadPicture(QStringLiteral("butterfly_closed.png"));
    setWings(true);
    Image4 = loadPicture(QStringLiteral("sym_drag.png"));

    for (int i = 0; i < kSymbolCount; ++i) {
        const QImage picture = loadPicture(QStringLiteral("sym%1.png").arg(i));
        Image1[std::size_t(i)]->setPixmap(QPixmap::fromImage(picture));
        Image1[std::size_t(i)]->setProperty("definition", symbolDefinition(i));
        Image1[std::size_t(i)]->hide();
        const QSizeF size = picture.isNull() ? QSizeF(960, 720) : twipsOf(picture);
        place(Image1[std::size_t(i)], 0, 0, size.width(), size.height());

        QLabel* label = Label1[std::size_t(i)];
        label->hide();
        label->setText(symbolDefinition(i));
        colours_[std::size_t(i)] = symbolLabelColours(random());
        setLabelColours(i, colours_[std::size_t(i)].first, colours_[std::size_t(i)].second);
    }
    butterfly_timer.start();
}

void symbol_game::onActivate() {
    if (!layout_pending) return;
    layout_pending = false;
    layOut();
}

void symbol_game::layOut() {
    place(help_symbol, 2100, 2600, 960, 720);
    symbols_matched = 0;
    // The picture fills the window at every screen width: the window scales what it holds.
    place(vandermolt_picture, 0, 0, kWidth, kHeight);
    place(Main, 0, 5000, kButterflyWidth, kButterflyHeight);
    place(Picture2, 0, kPanelTop, kWidth, kPanelHeight);
    butterfly_stop_x = 3200;

    for (int i = 0; i < kSymbolCount; ++i)
        place(Label1[std::size_t(i)], 2415 * (i % 4), 300 * (i / 4), 2415, 315);
    for (int j = 0; j < kSymbolCount; ++j) {
        QLabel* symbol = Image1[std::size_t(j)];
        const double height = placement(symbol).height();
        const double left = int(random().rnd() * 6600);
        double top = int(random().rnd() * 1800) + 4900;
        while (top + height > 7100)
            top = int(random().rnd() * 1800) + 4900;
        place(symbol, left, top, placement(symbol).width(), height);
    }

    place(Command2, 8200, 6000, 1300, 500);
    place(Command3, 8200, 4900, 1300, 500);
    place(Command4, 8200, 5450, 1300, 500);
    place(Command1, 8200, 6000, 1300, 500);
    place(Label2, 8300, 6600, 1100, 500);
    vandermolt_picture->show();
    vandermolt_picture->raise();
    Main->show();
    Main->raise();
}

void symbol_game::butterflyTick() {
    const QRectF at = placement(Main);
    moveNow(Main, at.left() + 80, at.top() - 15);
    // The flag names the picture due now; the butterfly starts with open wings, so it closes first.
    setWings(wings_open);
    wings_open = !wings_open;
    if (placement(Main).left() <= butterfly_stop_x) return;

    waitSeconds(0.2);
    butterfly_timer.stop();
    for (int i = 0; i < symbols_in_play; ++i) {
        Label1[std::size_t(i)]->show();
        Image1[std::size_t(i)]->show();
    }
    Main->hide();
    vandermolt_picture->canvas().cls();
    vandermolt_picture->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Command1, Command3, Command4})
        w->show();
    show_normal_pointer();
}

void symbol_game::butterfly2Tick() {
    const QRectF at = placement(Main);
    moveNow(Main, at.left() + 80, at.top() - 8);
    setWings(wings_open);
    wings_open = !wings_open;
    if (placement(Main).left() > 6740) butterfly_timer2.stop();
}

void symbol_game::vandermoltClick() {
    butterfly_stop_x = 0;
}

void symbol_game::labelPressed(int index) {
    blink_count = 0;
    dragged_label = index;
    Timer1.start();
    dragging_ = true;
    Label1[std::size_t(index)]->setCursor(QCursor(QPixmap::fromImage(Image4)));
}

void symbol_game::stopBlinking() {
    Timer1.stop();
    dragging_ = false;
    Label1[std::size_t(dragged_label)]->unsetCursor();
    const auto [back, fore] = colours_[std::size_t(dragged_label)];
    setLabelColours(dragged_label, back, fore);
}

void symbol_game::dropElsewhere(QWidget* target) {
    if (target != Command1) QApplication::beep();
    stopBlinking();
}

void symbol_game::dropOnSymbol(int j) {
    stopBlinking();
    QLabel* label = Label1[std::size_t(dragged_label)];
    if (label->text() != symbolDefinition(j)) {
        playWave(QStringLiteral("UHUH.WAV"));
        return;
    }
    ++symbols_matched;
    label->setText(QString());
    Image1[std::size_t(j)]->hide();
    Label2->setText(QString::number(symbols_in_play - symbols_matched));
    if (truck_on)
        runTruck(j);
    else
        playFanfare();
    if (symbols_matched == symbols_in_play) finish();
}

void symbol_game::runTruck(int symbol) {
    playWave(QStringLiteral("car.wav"));
    garbage_symbol->setPixmap(Image1[std::size_t(symbol)]->pixmap());
    const QRectF symbolAt = placement(Image1[std::size_t(symbol)]);
    place(truck, kWidth, kTruckTop, placement(truck).width(), placement(truck).height());
    place(garbage_symbol, 0, kTruckTop + 200, symbolAt.width(), symbolAt.height());
    Picture2->show();
    Picture2->raise();
    truck->show();
    truck->raise();
    garbage_symbol->show();
    garbage_symbol->raise();
    auto step = [this](QWidget* w, double left, double top) {
        moveNow(w, left, top);
        waitSeconds(truck_delay);
    };
    for (int x = 9500; x >= 6000; x -= 100)
        step(truck, x, kTruckTop);
    for (int x = 100; x <= 6100; x += 100)
        step(garbage_symbol, x, kTruckTop + 200);
    garbage_symbol->hide();
    playWave(QStringLiteral("car.wav"));
    for (int x = 6000; x <= 9600; x += 100)
        step(truck, x, kTruckTop);
    truck->hide();
    Picture2->hide();
}

void symbol_game::finish() {
    show_busy_pointer();
    playMidi(QStringLiteral("hall_of.mid"));
    Label2->hide();
    for (int i = 0; i < symbols_in_play; ++i)
        Label1[std::size_t(i)]->hide();
    Command3->hide();
    vandermolt_picture->setPicture(loadPicture(QStringLiteral("symgam.gra")));
    vandermolt_picture->show();
    vandermolt_picture->raise();
    Command1->hide();
    Command2->show();
    Command2->raise();
    Canvas& c = vandermolt_picture->canvas();
    c.setScale(0, 0, kWidth, kHeight);
    c.setFont(QStringLiteral("MS Sans Serif"), 18, true);
    c.foreColour = QColor(255, 0, 0);
    c.currentX = 2100;
    c.currentY = 6600;
    c.print(QStringLiteral("Thanks for helping me!"), true);
    place(Main, 0, 800, kButterflyWidth, kButterflyHeight);
    Main->show();
    Main->raise();
    butterfly_timer2.start();
    show_normal_pointer();
}

void symbol_game::symbolClick(int j) {
    help_symbol->setPixmap(Image1[std::size_t(j)]->pixmap());
    const QRectF at = placement(Image1[std::size_t(j)]);
    place(help_symbol, 2100, 2600, at.width() * 2, at.height() * 2);
    help_symbol->show();
    help_symbol->raise();
    Timer2.start();
    showPrompt(symbolDefinition(j), 1, true, 1000, 850);
    Timer2.stop();
    help_symbol->hide();
}

void symbol_game::command3Click() {
    truck_on = !truck_on;
    Command3->setText(truck_on ? QStringLiteral("Truck O&ff") : QStringLiteral("Truck O&n"));
}

void symbol_game::command4Click() {
    if (truck_delay == 0) {
        truck_delay = 0.001;
        Command4->setText(QStringLiteral("Truck &Fast"));
    } else {
        truck_delay = 0;
        Command4->setText(QStringLiteral("Truck &Slow"));
    }
}

void symbol_game::quitClick() {
    if (symbols_matched != symbols_in_play && confirm_game_quit(kGameName) != MsgResult::Ok) return;
    Timer1.stop();
    Timer2.stop();
    butterfly_timer.stop();
    butterfly_timer2.stop();
    unloadForm();
}

bool symbol_game::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return Form::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return Form::eventFilter(watched, event);

    for (int i = 0; i < kSymbolCount; ++i) {
        if (watched == Label1[std::size_t(i)] && type == QEvent::MouseButtonPress) {
            labelPressed(i);
            return true;
        }
        if (watched == Image1[std::size_t(i)] && type == QEvent::MouseButtonRelease && !dragging_) {
            symbolClick(i);
            return true;
        }
    }
    if (dragging_ && type == QEvent::MouseButtonRelease && watched == Label1[std::size_t(dragged_label)]) {
        QWidget* target = childAt(mapFromGlobal(mouse->globalPosition().toPoint()));
        for (int j = 0; j < kSymbolCount; ++j)
            if (target == Image1[std::size_t(j)] && target->isVisible()) {
                dropOnSymbol(j);
                return true;
            }
        dropElsewhere(target);
        return true;
    }
    return Form::eventFilter(watched, event);
}

} // namespace tonmarra
