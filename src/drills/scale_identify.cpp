#include "drills/scale_identify.h"

#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"
#include "theory/scale_files.h"
#include "settings/progress_recorder.h"

#include <QIcon>
#include <QPushButton>
#include <algorithm>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tonmarra {

namespace {

constexpr int kBackground = 7;
constexpr int kNewScaleIcon = 17, kRepeatIcon = 24;
constexpr double kPictureButtonTop = 929, kPictureButtonWidth = 3015, kPictureButtonHeight = 1175;
constexpr std::array<double, 2> kPictureButtonLefts{600, 6000};
constexpr double kLabelWidth = 5775, kLabelHeight = 595, kLabelTop = 2554, kLabelPointSize = 24;
constexpr double kAnswerTop = 4644, kAnswerWidth = 2655, kAnswerHeight = 595;
constexpr std::array<double, 3> kAnswerLefts{360, 3480, 6600};
constexpr double kQuitLeft = 3600, kQuitTop = 5456, kQuitWidth = 2415, kQuitHeight = 478;
constexpr double kButtonPointSize = 12;

// A large picture button whose picture fills it at any window size.
class FilledPictureButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        const int margin = std::max(4, height() / 12);
        setIconSize(QSize(std::max(1, width() - 2 * margin), std::max(1, height() - 2 * margin)));
    }
};

} // namespace

const std::array<QString, kScaleCount>& scaleIdentifyList() {
    static const std::array<QString, kScaleCount> list{
        "A",    "Ab",  "A m",  "A mM", "B",   "Bb",   "B m",  "B mM", "Bbm",  "BbmM", "C",   "C#",  "C m",
        "C mM", "C#m", "C#mM", "D",    "Db",  "D m",  "D mM", "D#m",  "D#mM", "E",    "Eb",  "E m", "E mM",
        "F",    "F#",  "F#m",  "F#mM", "F m", "F mM", "G",    "Gb",   "G m",  "G mM", "G#m", "G#mM"};
    return list;
}

QString scaleAnswerEnding(int answer) {
    switch (answer) {
    case scale_identify::Harmonic:
        return QStringLiteral("m");
    case scale_identify::Melodic:
        return QStringLiteral("mM");
    default:
        return QString();
    }
}

bool scaleAnswerMatches(const QString& scaleName, int answer) {
    return scaleName.mid(2, 2) == scaleAnswerEnding(answer);
}

QString scaleAnswerText(const QString& scaleName) {
    if (scaleName.isEmpty()) return {};
    QString text = displayName(scaleName.left(1));
    const QChar mark = scaleName.size() > 1 ? scaleName[1] : QChar(' ');
    if (mark == QLatin1Char('#') || mark == QLatin1Char('b')) text += mark;
    switch (scaleTypeOf(scaleName)) {
    case ScaleType::Major:
        return text + QStringLiteral(" Major");
    case ScaleType::MinorHarmonic:
        return text + QStringLiteral(" Minor Harmonic");
    case ScaleType::MinorMelodic:
        return text + QStringLiteral(" Minor Melodic");
    }
    return text;
}

scale_identify::scale_identify() {
    tag = kTrebleTag;
    setCaption(QStringLiteral("Identify Scale"));
    for (const char* caption : {"M&ajor", "Minor &Harmonic", "Minor &Melodic", "&Quit"})
        addButton(QString::fromLatin1(caption), kButtonPointSize);
    for (std::size_t i = 0; i < but2.size(); ++i) {
        but2[i] = new FilledPictureButton(this);
        but2[i]->hide();
    }
    but2[0]->setToolTip(QStringLiteral("New Scale: play a new scale to name"));
    but2[1]->setToolTip(QStringLiteral("Repeat: play the same scale again"));
    but2[0]->setAccessibleName(QStringLiteral("New Scale"));
    but2[1]->setAccessibleName(QStringLiteral("Repeat"));
    connect(but2[0], &QPushButton::clicked, this, [this] { newScale(); });
    connect(but2[1], &QPushButton::clicked, this, [this] { repeatScale(); });
    Label1 = makeTextLabel(this, QString(), paletteColour(4), kLabelPointSize);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->hide();
}

void scale_identify::onLoad() {
    EarDrillWindow::onLoad();
    drill = ScaleIdDrill{};
    Label1->clear();
    setBackColour(paletteColour(kBackground));
    session.colours.background = kBackground;
    setUpProgressPictures(*this, Clef::Bass, kBackground);
    tag = kTrebleTag;
    but2[0]->setIcon(QIcon(QPixmap::fromImage(iconPicture(kNewScaleIcon))));
    but2[1]->setIcon(QIcon(QPixmap::fromImage(iconPicture(kRepeatIcon))));
}

void scale_identify::setUp() {
    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    setFormIcon(iconPicture(kRepeatIcon));
    setUpFaces(*this);
    for (std::size_t i = 0; i < but2.size(); ++i) {
        place(but2[i], kPictureButtonLefts[i], kPictureButtonTop, kPictureButtonWidth, kPictureButtonHeight);
        but2[i]->show();
    }
    // Repeat has nothing to play before the first scale.
    but2[1]->setEnabled(false);
    place(Label1, (kDrillWidth - kLabelWidth) / 2, kLabelTop, kLabelWidth, kLabelHeight);
    Label1->show();
    for (int i = Major; i <= Melodic; ++i)
        place(but[i], kAnswerLefts[std::size_t(i)], kAnswerTop, kAnswerWidth, kAnswerHeight);
    place(but[Quit], kQuitLeft, kQuitTop, kQuitWidth, kQuitHeight);
    showButtons(*this, Major, Quit);
    setAnswerButtonsEnabled(false);
    show_normal_pointer();
}

void scale_identify::setAnswerButtonsEnabled(bool enabled) {
    for (int i = Major; i <= Melodic; ++i)
        but[i]->setEnabled(enabled);
}

void scale_identify::newScale() {
    ScaleIdDrill& d = drill;
    d.answered = false;
    Label1->clear();
    Label1->repaint();
    d.leftHand = random().coin() % 2 == 1;
    const QString name = scaleIdentifyList()[std::size_t(random().between(0, kScaleCount - 1))];
    d.notes = writeScaleFiles(name, d.leftHand, nullptr);
    setAnswerButtonsEnabled(true);
    but2[1]->setEnabled(true);
    d.current = name;
}

void scale_identify::repeatScale() {
    playMidi(QString::fromLatin1(kScaleRunFile));
}

void scale_identify::butClick(int index) {
    if (index == Quit) {
        unloadForm();
        return;
    }
    answer(index);
}

void scale_identify::answer(int index) {
    ScaleIdDrill& d = drill;
    if (d.answered || session.done || d.current == QLatin1String("x")) return;
    recordAnswer({.window = drillTitle(), .asked = d.current, .answered = but[std::size_t(index)]->text(),
                  .right = scaleAnswerMatches(d.current, index)});
    if (!scaleAnswerMatches(d.current, index)) {
        showWrongAnswer(*this);
        return;
    }
    d.answered = true;
    Label1->setText(scaleAnswerText(d.current));
    advanceProgress(*this, d.position, d.rows, false, Major, Melodic, true, kPerRow, kLastRow);
    if (d.position == kPerRow) {
        d.position = 1;
        ++d.rows;
        if (d.rows == kLastRow + 1) {
            but2[0]->setEnabled(false);
            but2[1]->setEnabled(false);
            session.done = true;
        }
    } else {
        ++d.position;
    }
    setAnswerButtonsEnabled(false);
}

} // namespace tonmarra
