#include "drills/rhythm_form.h"

#include "notation/staff_painter.h"
#include "platform/dialogs.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "settings/diff_level.h"
#include "sound/sound_player.h"
#include "settings/progress_recorder.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tonmarra {

namespace {

constexpr int kBackground = 7;
constexpr int kIconButton = 23;
constexpr double kButtonPointSize = 9.75;
// Widths of the selection and command buttons; the layout fixes only their height and place.
constexpr double kSelectionWidth = 1500;
constexpr double kCommandWidth = 1500;
constexpr double kFrameWidth = 1500, kFrameHeight = 1500;
constexpr double kOptionLeft = 200, kOptionTop = 330, kOptionStep = 360, kOptionWidth = 1150,
                 kOptionHeight = 300;

double twips(int px) {
    return double(px) * rhythm::kTwipsPerPx;
}

std::array<double, 6> noteWidths() {
    std::array<double, 6> w{};
    for (std::size_t i = 0; i < w.size(); ++i)
        w[i] = twips(rhythm::kNoteWidthPx[i]);
    return w;
}

QLabel* picture(QWidget* parent) {
    QLabel* label = makePictureLabel(parent);
    label->hide();
    return label;
}

} // namespace

// ---- rules ----

RhythmRowLayout layOutRhythmRow(std::string_view pattern, int timeSignature, double gap,
                                const std::array<double, 6>& noteWidth, double timeSigWidth,
                                double barLineWidth) {
    RhythmRowLayout row;
    row.noteLeft.fill(-1);
    row.timeSigLeft = gap;
    // Counted in eighths: a bar of 2/4, 3/4 or 4/4 holds twice its beats, one of 6/8 six.
    const int barEighths = timeSignature == 6 ? 6 : 2 * timeSignature;
    int counted = 0;
    // The first note goes two gaps after the time signature.
    double right = row.timeSigLeft + timeSigWidth + gap;
    for (std::size_t i = 0; i < pattern.size() && i < row.noteLeft.size(); ++i) {
        const char c = pattern[i];
        if (!rhythm::isNoteCode(c)) break;
        if (counted == barEighths) {
            counted = 0;
            row.barLineLeft.push_back(right + gap);
            right = row.barLineLeft.back() + barLineWidth;
        }
        row.noteLeft[i] = right + gap;
        right = row.noteLeft[i] + noteWidth[std::size_t(c - '0')];
        counted += rhythm::noteCode(c).eighths;
    }
    row.barEndLeft = right + gap;
    return row;
}

// ---- the window ----

rhythm_form::rhythm_form() {
    tag = kTrebleTag;
    setCaption(QStringLiteral("Rhythm"));
    setBackColour(paletteColour(kBackground));
    session.colours.background = kBackground;

    for (std::size_t k = 0; k < rhythm.size(); ++k) {
        rhythm[k] = new PictureBox(this);
        rhythm[k]->setBackColour(Qt::white);
        rhythm[k]->hide();
        time_sig[k + 1] = picture(rhythm[k]);
        bar_end[k + 1] = picture(rhythm[k]);
        for (int j = 1; j <= 3; ++j)
            bar_line[3 * k + std::size_t(j)] = picture(rhythm[k]);
        for (int j = 0; j < rhythm::kPatternLength; ++j)
            rhythm_note[rhythm::kPatternLength * k + std::size_t(j)] = picture(rhythm[k]);
    }
    for (const char* caption : {"<Selection &1", "<Selection &2", "<Selection &3", "<Selection &4",
                                "&Play Rhythm", "&Repeat Rhythm", "&Skip", "&Setup", "&Quit"})
        addButton(QString::fromLatin1(caption), kButtonPointSize);
    check_icon = picture(this);

    t_sig_Frame = new QGroupBox(QStringLiteral("Time"), this);
    t_sig_Frame->setFont(classicFont(QStringLiteral("Arial"), kButtonPointSize, true));
    t_sig_Frame->hide();
    const char* captions[] = {nullptr, "6 / 8", "2 / 4", "3 / 4", "4 / 4"};
    for (int i = 1; i <= 4; ++i) {
        QRadioButton* option = new QRadioButton(QString::fromLatin1(captions[i]), t_sig_Frame);
        option->setFont(classicFont(QStringLiteral("Arial"), kButtonPointSize, true));
        t_sig_option[std::size_t(i)] = option;
        connect(option, &QRadioButton::clicked, this, [this, i] { setTimeSignature(i); });
    }
    t_sig_option[1]->hide();
    // Locked while a question is open, but never faded out of sight: the answer is read against
    // the time signature they show.
    for (QWidget* w : {static_cast<QWidget*>(t_sig_Frame), static_cast<QWidget*>(t_sig_option[1]),
                       static_cast<QWidget*>(t_sig_option[2]), static_cast<QWidget*>(t_sig_option[3]),
                       static_cast<QWidget*>(t_sig_option[4])}) {
        QPalette palette = w->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
        w->setPalette(palette);
    }

    for (int code = 0; code < int(note.size()); ++code)
        note[std::size_t(code)] = loadPicture(rhythm::notePictureName(code));
    for (int t : {2, 3, 4, 6})
        timeSigPictures_[std::size_t(t)] = loadPicture(rhythm::timeSigPictureName(t));
    bar_line_picture = loadPicture(rhythm::barLinePictureName());
    bar_end_picture = loadPicture(rhythm::barEndPictureName());
    check_picture = loadPicture(rhythm::tickPictureName());
}

QImage rhythm_form::t_sig(int t) const {
    return t >= 0 && t < int(timeSigPictures_.size()) ? timeSigPictures_[std::size_t(t)] : QImage();
}

void rhythm_form::onLoad() {
    EarDrillWindow::onLoad();
    setUpProgressPictures(*this, Clef::Bass, kBackground);
    session.position = 1;
    session.rows = 0;
    tag = kTrebleTag;
}

double rhythm_form::pictureTop() const {
    return (placement(rhythm[0]).height() - twips(rhythm::kPictureHeightPx)) / 2.1;
}

void rhythm_form::setUp() {
    const double W = kDrillWidth, H = kDrillHeight;
    useDrillScale(canvas());
    setLayoutScale(0, 0, W, H);
    session.clef = Clef::Treble;

    setFormIcon(iconPicture(kIconButton));

    setUpFaces(*this);
    const double faceTop = 0.05 * H;
    place(face_right, 0.82 * W, faceTop, kFaceSize, kFaceSize);
    place(face_left, 0.82 * W + 0.1 * kFaceSize, faceTop, kFaceSize, kFaceSize);

    t_sig_option[4]->setChecked(true);
    timeSignature = 4;
    place(t_sig_Frame, 0.82 * W, 0.15 * H, kFrameWidth, kFrameHeight);
    // The options sit in the frame's own twips.
    for (int i = 2; i <= 4; ++i)
        place(t_sig_option[std::size_t(i)], kOptionLeft, kOptionTop + kOptionStep * (i - 2), kOptionWidth,
              kOptionHeight);
    place(t_sig_option[1], kOptionLeft, kOptionTop + kOptionStep * 3, kOptionWidth, kOptionHeight);

    const double r = static_cast<int>(0.05872 * H);
    const double boxWidth = 0.63 * W, boxHeight = 0.15 * H;
    for (int i = 0; i < kRows; ++i) {
        const double top = (H / 4.5) * i + 0.075 * H;
        place(rhythm[std::size_t(i)], 0.01 * W, top, boxWidth, boxHeight);
        place(but[std::size_t(i)], 0.65 * W, top + (boxHeight - r) / 2, kSelectionWidth, r);
    }
    const double playTop = placement(but[2]).top();
    for (int i = Play; i <= Quit; ++i)
        place(but[std::size_t(i)], 0.82 * W, playTop + 0.085 * H * (i - Play), kCommandWidth, r);

    gap = 0.03 * boxWidth;

    const double tick = twips(rhythm::kTickSizePx);
    check_icon->setPixmap(QPixmap::fromImage(check_picture));
    place(check_icon, placement(but[0]).left() + (kSelectionWidth - tick) / 2, 0, tick, tick);
    checkOffset = static_cast<int>(0.3 * r) + tick;

    for (PictureBox* box : rhythm)
        box->show();
    showButtons(*this, 0, Quit);
    t_sig_Frame->show();
    // Nothing to choose, repeat or skip before the first rhythm is played.
    for (int i = 0; i < kRows; ++i)
        but[std::size_t(i)]->setEnabled(false);
    but[Repeat]->setEnabled(false);
    but[Skip]->setEnabled(false);
    get_user_limits();
    show_normal_pointer();
}

void rhythm_form::get_user_limits() {
    patternCount = rhythm::patternCountFor(appState().user_level);
}

void rhythm_form::setTimeSignature(int option) {
    timeSignature = option == 1 ? 6 : option;
}

void rhythm_form::enable_selections(bool swtch) {
    for (int i = 0; i < kRows; ++i)
        but[std::size_t(i)]->setEnabled(swtch);
    but[Play]->setEnabled(!swtch);
    for (int i = 1; i <= 4; ++i)
        t_sig_option[std::size_t(i)]->setEnabled(!swtch);
    t_sig_Frame->setEnabled(!swtch);
}

void rhythm_form::display_rhythms() {
    setVisibleNow(check_icon, false);
    for (std::size_t i = 1; i < bar_line.size(); ++i)
        bar_line[i]->hide();
    answer = static_cast<int>(random().rnd() * 4);
    for (int k = 0; k < kRows; ++k) {
        get_rhythm(k);
        display_rhythm(k);
    }
    playMidi(soundFile);
    but[Repeat]->setEnabled(true);
    but[Skip]->setEnabled(true);
    enable_selections(true);
}

int rhythm_form::get_rhythm(int k) {
    if (k == 0) usedPatterns.fill(-1);
    Random& r = random();
    int n = 0;
    for (;;) {
        n = static_cast<int>(r.rnd() * patternCount);
        if (std::find(usedPatterns.begin(), usedPatterns.begin() + k, n) == usedPatterns.begin() + k) break;
    }
    usedPatterns[std::size_t(k)] = n;
    if (k == answer) soundFile = rhythm::rhythmFileName(rhythm::tableDigit(timeSignature), n);
    return n;
}

void rhythm_form::display_rhythm(int k) {
    const std::size_t row = std::size_t(k);
    const std::string_view p = rhythm::pattern(rhythm::tableDigit(timeSignature), usedPatterns[row]);
    const double top = pictureTop();
    const double height = twips(rhythm::kPictureHeightPx);
    const std::array<double, 6> widths = noteWidths();
    const RhythmRowLayout at = layOutRhythmRow(p, timeSignature, gap, widths, twips(rhythm::kTimeSigWidthPx),
                                               twips(rhythm::kBarLineWidthPx));

    QLabel* sig = time_sig[row + 1];
    sig->setPixmap(QPixmap::fromImage(t_sig(timeSignature)));
    place(sig, at.timeSigLeft, top, twips(rhythm::kTimeSigWidthPx), height);
    sig->show();

    for (std::size_t j = 0; j < std::size_t(rhythm::kPatternLength); ++j) {
        QLabel* n = rhythm_note[rhythm::kPatternLength * row + j];
        if (at.noteLeft[j] < 0) {
            n->hide();
            continue;
        }
        const std::size_t code = std::size_t(p[j] - '0');
        n->setPixmap(QPixmap::fromImage(note[code]));
        place(n, at.noteLeft[j], top, widths[code], height);
        n->show();
    }
    // Each row has three bar lines; no pattern needs more. Those the pattern does not use stay
    // hidden, whatever the row showed before.
    for (std::size_t j = 0; j < 3; ++j) {
        QLabel* bar = bar_line[3 * row + 1 + j];
        if (j >= at.barLineLeft.size()) {
            bar->hide();
            continue;
        }
        bar->setPixmap(QPixmap::fromImage(bar_line_picture));
        place(bar, at.barLineLeft[j], top, twips(rhythm::kBarLineWidthPx), height);
        bar->show();
    }
    QLabel* end = bar_end[row + 1];
    end->setPixmap(QPixmap::fromImage(bar_end_picture));
    place(end, at.barEndLeft, top, twips(rhythm::kBarEndWidthPx), height);
    end->show();
}

void rhythm_form::butClick(int index) {
    if (index >= 0 && index < kRows) {
        selection(index);
        return;
    }
    switch (index) {
    case Play:
        display_rhythms();
        break;
    case Repeat:
        playMidi(soundFile);
        break;
    case Skip:
        skip();
        break;
    case Setup:
        diff_level::instance()->showModal();
        get_user_limits();
        break;
    case Quit:
        unloadForm();
        break;
    default:
        break;
    }
}

void rhythm_form::selection(int index) {
    recordAnswer({.window = drillTitle(), .asked = QString::number(answer + 1),
                  .answered = QString::number(index + 1), .right = index == answer});
    if (index != answer) {
        showWrongAnswer(*this);
        return;
    }
    rightAnswer(index);
}

void rhythm_form::skip() {
    countSkip(*this);
    but[Skip]->setEnabled(false);
    dialogs().message(QStringLiteral("Rhythm = Selection ") + QString::number(answer + 1));
    recordAnswer({.window = drillTitle(), .asked = QString::number(answer + 1), .skipped = true});
    rightAnswer(answer);
}

void rhythm_form::rightAnswer(int index) {
    DrillSession& s = session;
    const QRectF button = placement(but[std::size_t(index)]);
    moveNow(check_icon, placement(check_icon).left(), button.top() - checkOffset);
    setVisibleNow(check_icon, true);
    but[Skip]->setEnabled(false);

    advanceProgress(*this, s.position, s.rows, false, 0, 7, true, kPerRow, kLastRow);
    if (s.position == kPerRow) {
        s.position = 1;
        ++s.rows;
        if (s.rows == kLastRow + 1) {
            s.done = true;
            return;
        }
    } else {
        ++s.position;
    }
    enable_selections(false);
}

} // namespace tonmarra
