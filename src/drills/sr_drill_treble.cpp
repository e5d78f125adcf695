#include "drills/sr_drill_treble.h"

#include "drills/played_answer.h"
#include "platform/note_input.h"

#include "drills/drill_session.h"
#include "notation/answer_keys.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/progress_recorder.h"
#include "platform/single_window.h"
#include "settings/diff_level.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace tonmarra {

namespace {

constexpr int kStaffTop = 1470;
constexpr int kStaffLeft = 15;
constexpr int kFirstNoteX = 1250;
constexpr int kNotesPerStaff = 8;
constexpr int kStatusTop = 6300;
constexpr double kNewStaffPause = 0.3;
constexpr int kDefaultDelay = 1000;

// Places of the controls, in drill units. The letters, the row of command buttons and the tops
// are as designed; the lefts and sizes of the lower controls keep them clear of each other and of
// the status line at the left.
constexpr double kLetterWidth = 1375, kLetterTop = 4680, kLetterHeight = 900;
constexpr double kCommandTop = 5900, kCommandWidth = 1050, kCommandHeight = 380;
constexpr double kCommandLefts[] = {100, 1200, 2300, 3400, 4500}; // buttons 7..11
constexpr double kModeLeft = 5600, kModeWidth = 1450;
constexpr double kDelayLeft = 7150, kDelayWidth = 2300;
constexpr double kLabel1Top = 5800, kLabel1Height = 200;
constexpr double kScrollTop = 6000, kScrollHeight = 240;
constexpr double kLabel2Left = 6300, kLabel2Top = 6350, kLabel2Width = 3200, kLabel2Height = 300;

int noteX(int position) {
    return 1125 * position + 125;
}
int nameX(int position) {
    return 1125 * position + 10;
}

QLabel* makeLabel(QWidget* parent, double pointSize) {
    auto* label = new QLabel(parent);
    label->setFont(classicFont(QStringLiteral("Arial"), pointSize, true));
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

} // namespace

// ---- rules ----

int brightColour(int index) {
    return index < 8 ? index + 8 : index;
}

QString timerText(int secondsLeft) {
    return QStringLiteral("Timer:") + QStringLiteral(" %1 ").arg(secondsLeft) + QStringLiteral("   ");
}

QString delayText(int milliseconds) {
    return QStringLiteral("Delay: ") + QString::number(milliseconds / 1000.0, 'f', 1) +
           QStringLiteral(" sec.");
}

QString previousBestText(int best) {
    return QStringLiteral("Previous Best:") + QStringLiteral(" %1").arg(best);
}

SpeedResult speedResult(int score, int best) {
    SpeedResult r;
    r.newBest = best < score;
    const QString head = r.newBest ? QStringLiteral("Congratulations, this is a new best:")
                                   : QStringLiteral("Sorry, this is not a new best:");
    r.text = head + QStringLiteral("\r\n\r\n") + QStringLiteral("     ") + QStringLiteral(" %1").arg(score) +
             QStringLiteral(" notes answered correctly.");
    return r;
}

std::int16_t& bestScoreOf(AppState& state, Clef clef) {
    return clef == Clef::Bass ? state.sight_drill_best_bass : state.sight_drill_best_treble;
}

// ---- the window ----

sr_drill_treble::sr_drill_treble(Clef windowClef) : Form(FormKind::TopLevel), clef(windowClef) {
    tag = tagOf(windowClef);
    destroyOnUnload = false;
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setDesignSizeTwips(int(kDrillWidth), int(kDrillHeight));
    canvas().fillSolid = true;
    beep = [] { QApplication::beep(); };
    answerPlayedNotes(this, [this](const PlayedNote& note) { playedNote(note); });

    auto addButton = [this](const QString& caption, double pointSize) {
        return addRowButton(this, but, caption, pointSize, [this](int index) { butClick(index); });
    };
    for (const char* letter : {"&A", "&B", "&C", "&D", "&E", "&F", "&G"})
        addButton(QString::fromLatin1(letter), 34.5);
    for (const char* caption : {"&Help", "&Skip", "Set&up", "&Reset"})
        addButton(QString::fromLatin1(caption), 12);
    addButton(QStringLiteral("&Quit"), 12)->setDefault(true);

    Command1 = new QPushButton(QStringLiteral("Co&ntinuous"), this);
    Command1->setFont(classicFont(QStringLiteral("Arial"), 12, true));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { command1Click(); });

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setRange(100, 5000);
    HScroll1->setSingleStep(100);
    HScroll1->setPageStep(500);
    HScroll1->setValue(kDefaultDelay);
    HScroll1->hide();
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { hScroll1Change(); });

    Label1 = makeLabel(this, 9.75);
    Label1->setText(delayText(kDefaultDelay));
    Label1->hide();
    Label2 = makeLabel(this, 12);
    Label2->hide();

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { timer1Tick(); });
}

sr_drill_treble* sr_drill_treble::instance() {
    static QPointer<sr_drill_treble> window;
    return single(window, Clef::Treble);
}

sr_drill_bass::sr_drill_bass() : sr_drill_treble(Clef::Bass) {}

sr_drill_bass* sr_drill_bass::instance() {
    static QPointer<sr_drill_bass> window;
    return single(window);
}

QString sr_drill_treble::title() const {
    return caption();
}

void sr_drill_treble::onLoad() {
    clef = clefOf(tag);
    continuous = false;
    needsLayout = true;
}

void sr_drill_treble::open() {
    load();
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    fillScreen(this);
    show();
    raise();
    activateWindow();
    activate();
}

bool sr_drill_treble::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        return QWidget::event(e);
    return Form::event(e);
}

void sr_drill_treble::onQueryUnload(bool& cancel) {
    if (appState().closing_all) return;
    // Closing the window is quitting the drill; the window itself stays for the next opening.
    cancel = true;
    butClick(Quit);
}

void sr_drill_treble::layOut() {
    useDrillFont(*this);
    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    place(Label2, kLabel2Left, kLabel2Top, kLabel2Width, kLabel2Height);
    for (int i = 0; i <= 6; ++i) {
        place(but[std::size_t(i)], kLetterWidth * i, kLetterTop, kLetterWidth, kLetterHeight);
        labelAnswerButton(but[std::size_t(i)], i, displayName(QString(QChar(u'A' + i))));
    }
    for (int i = Help; i <= Quit; ++i)
        place(but[std::size_t(i)], kCommandLefts[i - Help], kCommandTop, kCommandWidth, kCommandHeight);
    for (QPushButton* b : but)
        b->show();
    place(Command1, kModeLeft, kCommandTop, kModeWidth, kCommandHeight);
    place(Label1, kDelayLeft, kLabel1Top, kDelayWidth, kLabel1Height);
    place(HScroll1, kDelayLeft, kScrollTop, kDelayWidth, kScrollHeight);
    Command1->show();
    Label1->show();
    HScroll1->show();
}

void sr_drill_treble::activate() {
    canvas().cls();
    if (needsLayout) {
        needsLayout = false;
        layOut();
    }
    if (!continuous) {
        HScroll1->setEnabled(false);
        Label1->setEnabled(false);
        Command1->setText(QStringLiteral("Co&ntinuous"));
        HScroll1->setValue(kDefaultDelay);
        Label1->setText(delayText(kDefaultDelay));
        Timer1.setInterval(1000);
        Label2->setText(previousBestText(bestScoreOf(appState(), clef)));
        Label2->show();
        for (int i = 0; i <= Reset; ++i)
            but[std::size_t(i)]->setEnabled(true);
    }

    const AppState& state = appState();
    colours = clef == Clef::Bass ? state.bass_reading_colours : state.treble_reading_colours;
    setBackColour(paletteColour(colours.background));
    canvas().foreColour = paletteColour(colours.foreground);
    const QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::Text};
    for (QLabel* label : {Label1, Label2}) {
        QPalette p = label->palette();
        for (QPalette::ColorRole role : roles)
            p.setColor(role, paletteColour(colours.foreground));
        label->setPalette(p);
    }
    setCaption(tag + QStringLiteral("Sight Reading") + QStringLiteral(" Speed Drill"));

    secondsLeft = kSpeedDrillSeconds;
    score = 0;
    drawStaffAndClef();
    askNote(kFirstNoteX);
    position = 1;
    Timer1.start();
    show_normal_pointer();
}

void sr_drill_treble::drawStaffAndClef() {
    drawDrillStaff(canvas(), kStaffTop, colours.staff, kStaffLeft, 0);
    drawDrillClef(canvas(), kStaffTop, colours.clef, 0, 0, clef);
}

void sr_drill_treble::askNote(int x) {
    bool naturalsOnly = true;
    const NoteChoice choice = chooseNote(clef, naturalsOnly, 0);
    key = choice.key;
    name = choice.name;
    noteY = choice.staffY;
    answerLetter = name.isEmpty() ? QChar() : name.front();
    drawNote(x, noteY);
}

void sr_drill_treble::drawNote(int x, int y) {
    Canvas& c = canvas();
    // The staff painter draws a note in the middle space a touch flatter; this drill keeps every
    // head at the same shape. That space needs no ledger lines, so the two ellipses are the note.
    constexpr int kMiddleSpace = 2520;
    if (y != kMiddleSpace) {
        drawDrillNote(c, x, y, QString(), colours.background, colours.note, colours.staff, false);
        return;
    }
    const bool solid = c.fillSolid;
    c.fillSolid = true;
    c.foreColour = c.fillColour = paletteColour(colours.note);
    c.circle(x, y, 390, {}, 0.5);
    c.foreColour = c.fillColour = paletteColour(colours.background);
    c.circle(x, y, 195, {}, 0.75);
    c.fillSolid = solid;
    c.foreColour = paletteColour(colours.staff);
}

void sr_drill_treble::printStatus(const QString& text, int colour, bool opaque) {
    Canvas& c = canvas();
    c.foreColour = paletteColour(colour);
    c.currentX = 0;
    c.currentY = kStatusTop;
    c.fontTransparent = !opaque;
    c.print(text, true);
    c.fontTransparent = true;
}

MsgResult sr_drill_treble::ask(const QString& text, MsgButtons buttons, const QString& boxTitle) {
    const bool running = Timer1.isActive();
    Timer1.stop();
    const MsgResult result = dialogs().message(text, buttons, MsgIcon::Information, boxTitle);
    if (running && isVisible()) Timer1.start();
    return result;
}

void sr_drill_treble::timer1Tick() {
    if (continuous) {
        butClick(ContinuousStep);
        printStatus(QStringLiteral("Continuous Mode"), brightColour(colours.staff), false);
        return;
    }
    --secondsLeft;
    printStatus(timerText(secondsLeft), brightColour(colours.note), true);
    if (secondsLeft > 0) return;

    Timer1.stop();
    beep();
    const MsgResult answer = ask(QStringLiteral("Your Time Has Expired!") + QStringLiteral("\r\n\r\n") +
                                     QStringLiteral("Quit ") + title() + QStringLiteral("?"),
                                 MsgButtons::OkCancel, QStringLiteral("Quit ") + title());
    showSpeedResult();
    if (answer == MsgResult::Ok)
        closeSpeedDrill();
    else
        activate();
}

void sr_drill_treble::butClick(int index) {
    if (index >= 0 && index <= 6) {
        countAnswer(clef);
        recordAnswer({.window = QStringLiteral("Speed Drill"), .clef = int(clef), .askedKey = key, .asked = name,
                      .answered = QString(QChar(u'A' + index)), .right = answerLetter == QChar(u'A' + index)});
        if (answerLetter != QChar(u'A' + index)) {
            beep();
            return;
        }
        countCorrect(clef);
        ++score;
        reveal();
        return;
    }
    switch (index) {
    case Skip:
        countAnswer(clef);
        recordAnswer({.window = QStringLiteral("Speed Drill"), .clef = int(clef), .askedKey = key, .asked = name,
                      .skipped = true});
        reveal();
        break;
    case ContinuousStep:
        reveal();
        break;
    case Help: {
        Timer1.stop();
        help_form* help = help_form::instance();
        help->load();
        center_on_screen(help);
        showNotesHelp(clef);
        // Coming back from the help window is a new activation, and so a new run.
        activate();
        break;
    }
    case Setup:
        Timer1.stop();
        diff_level::instance()->showModal();
        activate();
        break;
    case Reset:
        if (ask(QStringLiteral("This will reset the previous best score to zero."), MsgButtons::OkCancel,
                kAppTitle) == MsgResult::Ok) {
            bestScoreOf(appState(), clef) = 0;
            activate();
        }
        break;
    case Quit:
        if (ask(QStringLiteral("This will end your ") + title() + QStringLiteral(" session."),
                MsgButtons::OkCancel, QStringLiteral("Quit ") + title()) == MsgResult::Ok) {
            showSpeedResult();
            closeSpeedDrill();
        }
        break;
    default:
        break;
    }
}

void sr_drill_treble::playedNote(const PlayedNote& note) {
    if (answerLetter.isNull()) return;
    const bool strict = playedOctaveStrict();
    if (!playedKeyNames(note.key, key, strict)) showPlayedNote(*this, clef, note.key, noteX(position));
    butClick(letterButtonForPlayed(note.key, key, answerLetter, strict));
}

void sr_drill_treble::reveal() {
    Canvas& c = canvas();
    c.foreColour = paletteColour(colours.foreground);
    c.currentX = nameX(position);
    c.currentY = noteY - 185;
    c.print(displayName(QString(answerLetter)), true);
    if (position == kNotesPerStaff) {
        position = 1;
        if (continuous) waitSeconds(kNewStaffPause);
        c.cls();
        drawStaffAndClef();
    } else {
        ++position;
    }
    askNote(noteX(position));
}

void sr_drill_treble::command1Click() {
    continuous = !continuous;
    canvas().cls();
    activate();
    printStatus(QString(20, QLatin1Char(' ')), brightColour(colours.staff), true);
    if (continuous) {
        Command1->setText(QStringLiteral("&Timer"));
        HScroll1->setEnabled(true);
        Label1->setEnabled(true);
        Label2->hide();
        printStatus(QStringLiteral("Continuous Mode"), brightColour(colours.staff), false);
        for (int i = 0; i <= Reset; ++i)
            but[std::size_t(i)]->setEnabled(false);
    } else {
        HScroll1->setEnabled(false);
        Label1->setEnabled(false);
        Label2->show();
        Timer1.setInterval(1000);
    }
}

void sr_drill_treble::hScroll1Change() {
    Label1->setText(delayText(HScroll1->value()));
    Timer1.setInterval(HScroll1->value());
}

void sr_drill_treble::showSpeedResult() {
    std::int16_t& best = bestScoreOf(appState(), clef);
    const SpeedResult r = speedResult(score, best);
    if (r.newBest) best = std::int16_t(score);
    recordScore(QStringLiteral("Speed Drill"), int(clef), score);
    dialogs().message(r.text);
}

void sr_drill_treble::closeSpeedDrill() {
    continuous = false;
    Timer1.stop();
    needsLayout = true;
    hideForm();
}

} // namespace tonmarra
