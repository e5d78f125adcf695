#include "games/game_window.h"

#include "platform/note_input.h"

#include "games/hall_of_fame.h"
#include "notation/answer_keys.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "sound/sound_player.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace tonmarra {

namespace {

// The window is 642 x 479 screen units; one unit is one design pixel (15 twips).
constexpr int kDesignWidthTwips = 642 * 15;
constexpr int kDesignHeightTwips = 479 * 15;
constexpr double kDigitWidth = 24;
constexpr double kDigitHeight = 36;
constexpr double kFaceSize = 32;
constexpr double kClockTop = 0;
constexpr int kCaptionShadow = 12;
constexpr int kCaptionFace = 14;

QLabel* makeImage(QWidget* parent) {
    QLabel* image = makePictureLabel(parent);
    image->hide();
    return image;
}

DigitDisplay makeDisplay(GameWindow& window, int digits) {
    DigitDisplay d;
    for (int i = 0; i < digits; ++i) {
        d.images.push_back(makeImage(&window));
        d.shown.push_back(0);
    }
    return d;
}

void setDigitPicture(GameWindow& window, DigitDisplay& display, std::size_t position, int d) {
    display.images[position]->setPixmap(QPixmap::fromImage(window.digit[std::size_t(d)]));
    display.shown[position] = d;
}

// Prints a text at (x, y) in a palette colour, on the window's transparent or opaque background.
void printAt(GameWindow& window, double x, double y, const QString& text, int colour, bool opaque = false) {
    Canvas& c = window.canvas();
    c.fontTransparent = !opaque;
    c.backColour = window.backColour();
    c.foreColour = paletteColour(colour);
    c.currentX = x;
    c.currentY = y;
    c.print(text, true);
    c.fontTransparent = true;
}

} // namespace

GameWindow::GameWindow(QWidget* parent) : Form(FormKind::MdiChild, parent) {
    setDesignSizeTwips(kDesignWidthTwips, kDesignHeightTwips);
    setLayoutScale(-1, 0, 641, 479);
    useScreenScale(canvas());
    answerPlayedNotes(this, [this](const PlayedNote& note) { playedNote(note); });
    setBackColour(paletteColour(1));
    canvas().foreColour = paletteColour(14);
    canvas().setFont(QStringLiteral("MS Sans Serif"), 12, true);

    points = makeDisplay(*this, 4);
    bonus = makeDisplay(*this, 3);
    penalty = makeDisplay(*this, 3);
    clock = makeDisplay(*this, 3);
    for (DigitDisplay* d : {&points, &bonus, &penalty, &clock})
        for (QLabel* image : d->images)
            place(image, 0, 0, kDigitWidth, kDigitHeight);

    bonus_face = makeImage(this);
    penalty_face = makeImage(this);
    for (QLabel* face : {bonus_face, penalty_face}) {
        face->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        face->installEventFilter(this);
        place(face, 0, 434, kDigitWidth, kDigitHeight);
    }
    note_face = makeImage(this);
    face_left = makeImage(this);
    face_right = makeImage(this);
    Image1 = makeImage(this);
    place(Image1, 528, kClockTop, 30, 36);
    for (QLabel*& line : line_) {
        line = makeImage(this);
        place(line, 0, 0, 73, 2);
    }
}

QPushButton* GameWindow::addButton(const QString& caption, double pointSize) {
    return addRowButton(this, but, caption, pointSize, [this](int index) { butClick(index); });
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == bonus_face) bonusFaceClick();
        if (watched == penalty_face) penaltyFaceClick();
    }
    return Form::eventFilter(watched, event);
}

void GameWindow::bonusFaceClick() {
    game().bonus_active = true;
    setVisibleNow(bonus_face, false);
}

void GameWindow::penaltyFaceClick() {
    game().penalty_active = false;
    setVisibleNow(penalty_face, false);
}

void GameWindow::setVisibleNow(QWidget* control, bool visible) {
    if (control->isHidden() != visible) return;
    control->setVisible(visible);
    if (isVisible()) repaint(control->geometry());
}

void GameWindow::moveNow(QWidget* control, double left, double top) {
    const QRect before = control->geometry();
    const QRectF at = placement(control);
    place(control, left, top, at.width(), at.height());
    if (isVisible() && control->isVisible()) repaint(before.united(control->geometry()));
}

void showDigits(GameWindow& window, DigitDisplay& display, int value) {
    for (std::size_t k = 0; k < display.images.size(); ++k) {
        const int d = digitAt(value, int(k));
        if (d != display.shown[k]) setDigitPicture(window, display, k, d);
    }
}

void add_points(GameWindow& window, GameSession& game, int amount) {
    addPoints(game, amount);
    showDigits(window, window.points, game.points);
}

void apply_bonus(GameWindow& window, GameSession& game, int step, bool reset) {
    if (applyBonus(game, step, reset)) showDigits(window, window.bonus, game.bonus_total);
    if (reset) std::fill(window.bonus.shown.begin(), window.bonus.shown.end(), 0);
}

void apply_penalty(GameWindow& window, GameSession& game, int step, bool reset) {
    if (applyPenalty(game, step, reset)) showDigits(window, window.penalty, game.penalty_total);
    if (reset) std::fill(window.penalty.shown.begin(), window.penalty.shown.end(), 0);
}

void score_success(GameWindow& window, GameSession& game) {
    apply_penalty(window, game, game.scoring.step, false);
    apply_bonus(window, game, game.scoring.step, false);
    add_points(window, game, game.scoring.reward);
}

void reset_counters(GameWindow& window, GameSession& game) {
    game.points = 0;
    game.bonus_total = 0;
    game.penalty_total = 0;
    add_points(window, game, 0);
    // The totals are shown through the reset form on a scratch copy, leaving the points alone.
    GameSession scratch = game;
    apply_bonus(window, scratch, 0, true);
    apply_penalty(window, scratch, 0, true);
    game.bonus_total = scratch.bonus_total;
    game.penalty_total = scratch.penalty_total;
}

void set_speed_scoring(GameWindow& window, GameSession& game) {
    game.scoring = speedScoring(window.Timer1.interval(), appState().user_level);
}

void set_piano_scoring(GameSession& game) {
    game.scoring = pianoScoring(appState().note_type, appState().user_level);
}

void count_down(GameWindow& window, GameSession& game) {
    if (countDown(game, clock().secondsSinceMidnight())) showDigits(window, window.clock, game.seconds_left);
}

void draw_counter_captions(GameWindow& window, bool countersVisible) {
    const QString pointsCaption = countersVisible ? QStringLiteral("Points") : QString(15, QLatin1Char(' '));
    printAt(window, 2, 36, pointsCaption, kCaptionShadow, !countersVisible);
    printAt(window, 37, 411, QStringLiteral("Bonus"), kCaptionShadow);
    printAt(window, 547, 411, QStringLiteral("Penalty"), kCaptionShadow);
    printAt(window, 0, 35, pointsCaption, kCaptionFace, !countersVisible);
    printAt(window, 35, 410, QStringLiteral("Bonus"), kCaptionFace);
    printAt(window, 545, 410, QStringLiteral("Penalty"), kCaptionFace);
}

void draw_speed_word(GameWindow& window, bool countersVisible) {
    draw_counter_captions(window, countersVisible);
    const QString word = QString::fromLatin1(speedLevelOf(window.Timer1.interval()).word);
    if (word.isEmpty()) return;
    const double line = window.canvas().textHeight();
    printAt(window, 2, 271 + line, word, kCaptionShadow);
    printAt(window, -1, 270 + line, word, kCaptionFace);
}

void redraw_speed_word(GameWindow& window) {
    const double line = window.canvas().textHeight();
    // From the left edge, where the face of the old word starts.
    printAt(window, -1, 271 + line, QString(20, QLatin1Char(' ')), kCaptionShadow, true);
    const QString word = QString::fromLatin1(speedLevelOf(window.Timer1.interval()).word);
    printAt(window, 2, 271 + line, word, kCaptionShadow);
    printAt(window, -1, 270 + line, word, kCaptionFace);
}

void load_game_pictures(GameWindow& window, bool withNoteFaces) {
    window.face_left->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("face_l.grf"))));
    window.face_right->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("face_r.grf"))));
    window.face_left->hide();
    window.face_right->hide();
    for (int d = 0; d < 10; ++d)
        window.digit[std::size_t(d)] = loadPicture(QStringLiteral("digit%1.png").arg(d));
    // The pictures and what the displays remember stay the same.
    for (DigitDisplay* display : {&window.points, &window.bonus, &window.penalty})
        for (std::size_t k = 0; k < display->images.size(); ++k)
            setDigitPicture(window, *display, k, 0);
    setDigitPicture(window, window.clock, 0, 0);
    setDigitPicture(window, window.clock, 1, 2);
    setDigitPicture(window, window.clock, 2, 1);
    window.bonus_face->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("face_bon.grf"))));
    window.penalty_face->setPixmap(QPixmap::fromImage(loadPicture(QStringLiteral("face_pen.grf"))));
    if (withNoteFaces) {
        window.note_face_orig = loadPicture(QStringLiteral("g_face.grf"));
        window.note_hit = loadPicture(QStringLiteral("org_face.grf"));
        window.note_face->setPixmap(QPixmap::fromImage(window.note_face_orig));
    }
    const QImage line = loadPicture(QStringLiteral("ledger.png"));
    for (QLabel* l : window.line_)
        l->setPixmap(QPixmap::fromImage(line));
}

void layout_game_window(GameWindow& window, int letterTop, int commandTop, int lastButton) {
    useScreenScale(window.canvas());
    const auto& names = appState().display_note_names;
    for (int i = 0; i <= 6 && i < int(window.but.size()); ++i) {
        if (!window.but[i]) continue;
        window.place(window.but[i], (i + 1) * 19 + i * 70, letterTop, 70, 35);
        labelAnswerButton(window.but[i], i, names[std::size_t(i)]);
    }
    for (int i = 7; i <= 10 && i < int(window.but.size()); ++i)
        window.place(window.but[i], (i - 6) * 24 + (i - 7) * 80 + 100, commandTop, 80, 35);
    layout_counters(window);
    for (int i = 0; i <= lastButton && i < int(window.but.size()); ++i)
        if (window.but[i]) window.but[i]->show();
    set_counters_visible(window, true);
}

void layout_counters(GameWindow& window) {
    // The clock and its stop watch sit in the top right corner, across from the points.
    for (int i = 2; i >= 0; --i) {
        const double x = 560 + (2 - i) * 24;
        window.place(window.clock.images[i], x, kClockTop, kDigitWidth, kDigitHeight);
        window.place(window.penalty.images[i], x - 20, 434, kDigitWidth, kDigitHeight);
        window.place(window.bonus.images[i], x - 536, 434, kDigitWidth, kDigitHeight);
    }
    window.place(window.bonus_face, window.placement(window.bonus.images[1]).left(), 434, kFaceSize,
                 kFaceSize);
    window.place(window.penalty_face, window.placement(window.penalty.images[1]).left(), 434, kFaceSize,
                 kFaceSize);
    for (int i = 3; i >= 0; --i)
        window.place(window.points.images[std::size_t(i)], (3 - i) * 24, 0, kDigitWidth, kDigitHeight);
    window.place(window.Image1, 528, kClockTop, 30, 36);
    window.place(window.face_left, 300, 67, kFaceSize, kFaceSize);
    window.place(window.face_right, 300, 67, kFaceSize, kFaceSize);
}

void set_counters_visible(GameWindow& window, bool visible) {
    for (DigitDisplay* d : {&window.penalty, &window.bonus, &window.points, &window.clock})
        for (QLabel* image : d->images)
            image->setVisible(visible);
    window.Image1->setVisible(visible);
}

void flash_colours(GameWindow& window, bool countersVisible) {
    set_counters_visible(window, false);
    auto newBackground = [&](int colour) {
        window.setBackColour(paletteColour(colour));
        window.canvas().cls();
    };
    newBackground(int(random().rnd() * 16));
    for (int i = 0; i < 3; ++i) {
        if (window.isVisible()) window.repaint();
        waitSeconds(0.2);
        newBackground(int(random().rnd() * 16));
    }
    if (window.isVisible()) window.repaint();
    waitSeconds(0.2);
    newBackground(1);
    set_counters_visible(window, countersVisible);
}

MsgResult confirm_game_quit(const QString& gameName) {
    return dialogs().message(QStringLiteral("This will end your ") + gameName + QStringLiteral(" session."),
                             MsgButtons::OkCancel, MsgIcon::Information, QStringLiteral("Quit ") + gameName);
}

bool time_expired_play_again(GameWindow& window, const QString& gameName, int list) {
    // The natural end of a game, not a fault: the information icon.
    dialogs().message(QStringLiteral("Your Time Has Expired!"), MsgButtons::Ok, MsgIcon::Information, gameName);
    submit_score(window.game().points, list);
    const MsgResult again = dialogs().message(QStringLiteral("Would you like to") +
                                                  QStringLiteral(" Play Again ") + QStringLiteral("?"),
                                              MsgButtons::YesNo, MsgIcon::Question, gameName);
    if (again == MsgResult::Yes) return true;
    appState().closing_all = true;
    window.unloadForm();
    appState().closing_all = false;
    return false;
}

void draw_game_staff(GameWindow& window) {
    Canvas& c = window.canvas();
    const QColor white = paletteColour(15);
    for (int y = 105; y <= 225; y += 30)
        c.line(0, y, 640, y, white);
    c.line(0, 105, 0, 225, white);
    c.line(639, 105, 639, 225, white);
}

void set_answer_buttons_enabled(GameWindow& window, bool enabled) {
    for (int i = 0; i <= 12 && i < int(window.but.size()); ++i)
        if (window.but[i]) window.but[i]->setEnabled(enabled);
}

void draw_faces(GameWindow& window, GameSession& game, int oneIn) {
    if (game.bonus_pending && faceDrawSucceeds(random(), oneIn)) {
        window.setVisibleNow(window.bonus_face, true);
        game.bonus_pending = false;
    }
    if (game.penalty_pending && faceDrawSucceeds(random(), oneIn)) {
        window.setVisibleNow(window.penalty_face, true);
        game.penalty_pending = false;
        game.penalty_active = true;
    }
}

void hide_game_faces(GameWindow& window) {
    window.setVisibleNow(window.bonus_face, false);
    window.setVisibleNow(window.penalty_face, false);
}

} // namespace tonmarra
