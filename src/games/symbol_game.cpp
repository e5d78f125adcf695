#include "games/symbol_game.h"

#include "games/game_window.h"
#include "games/symbol_board.h"
#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/text_colours.h"
#include "settings/app_state.h"
#include "settings/progress_recorder.h"
#include "sound/sound_player.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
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
constexpr double kWidth = kSymbolBoardWidth;
constexpr double kHeight = kSymbolBoardHeight;
// How far from its strokes a symbol still takes a click or a drop: a child's pointer is not exact.
constexpr double kSymbolReach = 45;
// The whole truck trip, in seconds, at each speed.
constexpr double kTruckTripFast = 1.0;
constexpr double kTruckTripSlow = 3.0;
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

std::pair<QColor, QColor> symbolLabelColours(Random& random) {
    const std::vector<TextColours> pairs = allTextColours(TextOnColour::SymbolLabel);
    const TextColours& t = pairs[std::min(pairs.size() - 1, std::size_t(random.rnd() * double(pairs.size())))];
    if (random.rnd() < 0.5) return {t.groundColour(), t.textColour()};
    return {t.textColour(), t.groundColour()};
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

        // Clicks and drops are judged by the painted shapes (symbolUnder), not by the frames.
        QLabel* symbol = makePictureLabel(this);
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

void symbol_game::setLabelColours(int index, const QColor& back, const QColor& fore) {
    QLabel* label = Label1[std::size_t(index)];
    QPalette p = label->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, fore);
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
    truck_delay = truckStepDelay(false);
    truck_on = true;

    // The truck backs up to the symbol and drives off forwards, so it faces right throughout.
    const QImage truckPicture = loadPicture(QStringLiteral("symgamtr.gra")).mirrored(true, false);
    truck->setPixmap(QPixmap::fromImage(truckPicture));
    const QSizeF truckSize = twipsOf(truckPicture);
    place(truck, kWidth, kTruckTop, truckSize.width(), truckSize.height());
    vandermolt_picture->hide();
    vandermolt_picture->setPicture(loadPicture(QStringLiteral("symgam.gra")));
    Label2->setText(QString::number(symbols_in_play));
    OpenWings = loadPicture(QStringLiteral("butterfly_open.png"));
    CloseWings = loadPicture(QStringLiteral("butterfly_closed.png"));
    setWings(true);

    // One font for every label, the largest up to 12 points in which the longest definition fits.
    const LabelGrid grid = labelGridFor(symbols_in_play);
    QFont labelFont = classicFont(QStringLiteral("Arial"), 12, true);
    for (double points = 12; points >= 6; points -= 0.5) {
        labelFont.setPointSizeF(points);
        const QFontMetricsF metrics(labelFont);
        double widest = 0;
        for (int i = 0; i < symbols_in_play; ++i)
            widest = std::max(widest, metrics.horizontalAdvance(symbolDefinition(i)));
        if (widest <= grid.width / kTwipsPerPixel - 6) break;
    }

    for (int i = 0; i < kSymbolCount; ++i) {
        const QImage picture = loadPicture(QStringLiteral("sym%1.png").arg(i));
        pictures_[std::size_t(i)] = picture;
        Image1[std::size_t(i)]->setPixmap(QPixmap::fromImage(picture));
        Image1[std::size_t(i)]->setProperty("definition", symbolDefinition(i));
        Image1[std::size_t(i)]->hide();
        const QSizeF size = picture.isNull() ? QSizeF(960, 720) : twipsOf(picture);
        place(Image1[std::size_t(i)], 0, 0, size.width(), size.height());

        QLabel* label = Label1[std::size_t(i)];
        label->hide();
        label->setFont(labelFont);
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

    const LabelGrid grid = labelGridFor(symbols_in_play);
    for (int i = 0; i < kSymbolCount; ++i) {
        const QRectF cell = grid.cell(i);
        place(Label1[std::size_t(i)], cell.x(), cell.y(), cell.width(), cell.height());
    }
    // The symbols in play are spread over all the ground the labels leave; the rest stay hidden.
    std::vector<QSizeF> sizes;
    for (int j = 0; j < symbols_in_play; ++j)
        sizes.push_back(placement(Image1[std::size_t(j)]).size());
    const std::vector<QRectF> spots =
        layOutSymbols(sizes, symbolBoard(symbols_in_play), symbolButtonArea(), random());
    for (int j = 0; j < symbols_in_play; ++j) {
        const QRectF& at = spots[std::size_t(j)];
        place(Image1[std::size_t(j)], at.x(), at.y(), at.width(), at.height());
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
    questionAsked();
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
    // The instructions promise cross hairs while a definition is dragged.
    Label1[std::size_t(index)]->setCursor(Qt::CrossCursor);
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
    const bool right = label->text() == symbolDefinition(j);
    recordAnswer({.window = kGameName, .asked = label->text(), .answered = symbolDefinition(j), .right = right});
    if (!right) {
        playWave(QStringLiteral("UHUH.WAV"));
        questionAsked();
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
    if (symbols_matched == symbols_in_play)
        finish();
    else
        questionAsked();
}

double symbol_game::truckStepDelay(bool slow) {
    return (slow ? kTruckTripSlow : kTruckTripFast) / kTruckSteps;
}

void symbol_game::runTruck(int symbol) {
    playWave(QStringLiteral("car.wav"));
    garbage_symbol->setPixmap(Image1[std::size_t(symbol)]->pixmap());
    const QRectF symbolAt = placement(Image1[std::size_t(symbol)]);
    place(truck, kWidth, kTruckTop, placement(truck).width(), placement(truck).height());
    place(garbage_symbol, 0, kTruckTop + 200, symbolAt.width(), symbolAt.height());
    Picture2->show();
    Picture2->raise();
    // The symbol slides in at the truck's open back, behind its side.
    garbage_symbol->show();
    garbage_symbol->raise();
    truck->show();
    truck->raise();
    // Each step keeps to its time from the start of the trip, however long drawing takes.
    const double start = clock().secondsSinceMidnight();
    int steps = 0;
    auto step = [&](QWidget* w, double left, double top) {
        moveNow(w, left, top);
        ++steps;
        const double due = start + steps * truck_delay;
        waitSeconds(std::max(0.0, due - clock().secondsSinceMidnight()));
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
    // Red on the brown floor could hardly be read: the thanks stand on a banner of their own.
    const TextColours banner = textColours(TextOnColour::Banner);
    c.foreColour = banner.textColour();
    c.backColour = banner.groundColour();
    c.fontTransparent = false;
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
    const bool nowSlow = truck_delay == truckStepDelay(false);
    truck_delay = truckStepDelay(nowSlow);
    Command4->setText(nowSlow ? QStringLiteral("Truck &Fast") : QStringLiteral("Truck &Slow"));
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
    }
    if (dragging_ && type == QEvent::MouseButtonRelease && watched == Label1[std::size_t(dragged_label)]) {
        const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
        const int j = symbolUnder(toLogical(at));
        if (j >= 0)
            dropOnSymbol(j);
        else
            dropElsewhere(childAt(at));
        return true;
    }
    return Form::eventFilter(watched, event);
}

void symbol_game::mouseReleaseEvent(QMouseEvent* event) {
    // The symbols let the mouse through to the window, which asks which shape was hit.
    if (event->button() == Qt::LeftButton && !dragging_) {
        const int j = symbolUnder(toLogical(event->position().toPoint()));
        if (j >= 0) {
            symbolClick(j);
            return;
        }
    }
    Form::mouseReleaseEvent(event);
}

QPointF symbol_game::toLogical(QPoint windowPx) const {
    return {windowPx.x() * kWidth / width(), windowPx.y() * kHeight / height()};
}

int symbol_game::symbolUnder(QPointF at) const {
    std::vector<SymbolShape> shapes;
    for (int j = 0; j < kSymbolCount; ++j)
        shapes.push_back({placement(Image1[std::size_t(j)]), pictures_[std::size_t(j)],
                          Image1[std::size_t(j)]->isVisibleTo(this)});
    return symbolAt(shapes, at, kSymbolReach);
}

} // namespace tonmarra
