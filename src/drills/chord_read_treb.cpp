#include "drills/chord_read_treb.h"

#include "drills/played_answer.h"
#include "notation/answer_keys.h"
#include "notation/info_windows.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "sound/sound_player.h"
#include "theory/chord_controls.h"
#include "settings/progress_recorder.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tonmarra {

namespace {

constexpr double kLetterPointSize = 9.75;
constexpr int kLetterTop = 365, kLetterWidth = 75, kButtonHeight = 35;
constexpr int kCommandTop = 415, kCommandWidth = 90, kCommandHeight = 26;
constexpr int kChordFaceTop = 67, kChordFaceLeft = 300;
constexpr int kProgressTop = 446;
constexpr int kHelpTopTwips = 1200;
constexpr double kSkipPromptTop = 0.7;
constexpr int kRowsPerDrill = 8;
constexpr int kPlacesPerRow = 8;

} // namespace

QString chord_read_treb::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnu_LH_chord_read") : QStringLiteral("mnu_RH_chord_read");
}

QString chord_read_treb::dictionaryMenuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnu_LH_chord_dict") : QStringLiteral("mnu_RH_chord_dict");
}

bool& chord_read_treb::drillCompleted(Clef clef) {
    static bool treble = false, bass = false;
    return clef == Clef::Bass ? bass : treble;
}

chord_read_treb* chord_read_treb::open(Clef clef) {
    show_busy_pointer();
    drillCompleted(clef) = false;
    if (shell()) {
        shell()->setMenuEnabled(dictionaryMenuItemFor(clef), false);
        shell()->setMenuEnabled(menuItemFor(clef), false);
    }
    auto* window = new chord_read_treb();
    window->tag = tagOf(clef);
    window->showForm();
    drawChordStaff(*window, clef);
    chooseRandomChord(window->controls, clef, chordTypeOf(clef));
    return window;
}

chord_read_treb::chord_read_treb() {
    tag = kTrebleTag;
    setDesignSizeTwips(kChordWindowWidthTwips, kChordWindowHeightTwips);
    setLayoutScale(-1, 0, 641, 479);
    useScreenScale(canvas());

    for (int i = 0; i < kLetterButtons; ++i)
        addButton(QStringLiteral("&") + QChar('A' + i), kLetterPointSize);
    for (const char* caption : {"&Quit", "&Skip", "&Help"})
        addButton(QString::fromLatin1(caption), kLetterPointSize);

    createChordControls(*this, controls, QStringLiteral("Natural"), QStringLiteral("Flats/"));
    Label1 = new QLabel(QStringLiteral("Sharps"), controls.Picture2);
    Label1->setFont(classicFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Label1->setIndent(18);
    Label1->installEventFilter(this);
    controls.Picture2->layout()->addWidget(Label1);
    controls.letterButtons.assign(but.begin(), but.begin() + kLetterButtons);
    controls.answer_names = &answer_names;

    controls.Option1[0]->setChecked(true);
    controls.Option2[0]->setChecked(true);
    for (int i = 0; i < kChordTypeCount; ++i)
        connect(controls.Option1[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) option1Click(i);
        });
    for (QRadioButton* option : controls.Option2)
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) option2Click();
        });
    connect(controls.Combo1, &QComboBox::currentIndexChanged, this, [this](int) { combo1Click(); });
}

const ColourScheme& chord_read_treb::scheme() const {
    return clef() == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
}

void chord_read_treb::onLoad() {
    DrillWindow::onLoad();
    combo_fill_pending = true;
    first_answer = true;
    session.clef = clef();
    session.colours = scheme();
    setCaption(QStringLiteral("Chord Read - ") +
               (clef() == Clef::Bass ? QStringLiteral("Bass") : QStringLiteral("Treble")));
    setUpProgressPictures(*this, clef(), scheme().background);
    colourChordControls(*this, controls, scheme());
    setControlBackColour(controls.Option1[0], paletteColour(scheme().note));
    // Filling the list selects "none": the change the pending flag swallows.
    for (int i = 0; i < kExtensionItemCount; ++i)
        controls.Combo1->addItem(extensionItemText(i));
    chordTypeOf(clef()) = kMajor;
    setControlForeColour(Label1, paletteColour(scheme().note));
    setControlBackColour(Label1, paletteColour(scheme().background));
}

void chord_read_treb::onUnload() {
    if (shell()) shell()->setMenuEnabled(dictionaryMenuItemFor(clef()), true);
    DrillWindow::onUnload();
}

void chord_read_treb::setUp() {
    setUpFaces(*this);
    const QSizeF px = designSizePx();
    const double faceW = kFaceSize / 15 * 642 / px.width(), faceH = kFaceSize / 15 * 479 / px.height();
    place(face_left, kChordFaceLeft, kChordFaceTop, faceW, faceH);
    place(face_right, kChordFaceLeft, kChordFaceTop, faceW, faceH);
    const double progressW = kProgressWidth / 15 * 642 / px.width();
    const double progressH = kProgressHeight / 15 * 479 / px.height();
    for (QLabel* image : Image1)
        place(image, 0, kProgressTop, progressW, progressH);

    for (int i = 0; i < kLetterButtons; ++i) {
        place(but[i], (i + 1) * 19 + i * 70, kLetterTop, kLetterWidth, kButtonHeight);
        answer_names[std::size_t(i)] = QString(QChar('A' + i));
        labelAnswerButton(but[i], i, appState().display_note_names[std::size_t(i)]);
    }
    for (int i = Quit; i <= Help; ++i)
        place(but[i], (i - 6) * 92 + i * 90 - 630, kCommandTop, kCommandWidth, kCommandHeight);
    placeChordControls(*this, controls);
    showChordChoiceControls(controls);
    showButtons(*this, 0, Help);
    but[0]->setFocus();
    show_normal_pointer();
}

void chord_read_treb::setOptionControlsVisible(bool visible) {
    for (QRadioButton* option : controls.Option2)
        setVisibleNow(option, visible);
    for (QRadioButton* option : controls.Option1)
        setVisibleNow(option, visible);
    for (int i : {0, 1, 2, 3, 5, 6})
        setVisibleNow(controls.Label2[std::size_t(i)], visible);
    Label1->setVisible(visible);
    setVisibleNow(controls.Picture2, visible);
    setVisibleNow(controls.Combo1, visible);
}

void chord_read_treb::option1Click(int type) {
    const ColourScheme& s = scheme();
    setControlBackColour(controls.Option1[std::size_t(previousOption_)], paletteColour(s.foreground));
    setControlBackColour(controls.Option1[std::size_t(type)], paletteColour(s.note));
    previousOption_ = type;
    chordTypeOf(clef()) = type;
    enableExtensionList(controls, type, s);
    labelChordButtons(controls, type);
    redraw();
}

void chord_read_treb::option2Click() {
    labelChordButtons(controls, chordTypeOf(clef()));
    redraw();
}

void chord_read_treb::label1Click() {
    controls.Option2[1]->setChecked(true);
    controls.Option2[1]->setFocus();
}

void chord_read_treb::combo1Click() {
    if (combo_fill_pending) {
        combo_fill_pending = false;
        return;
    }
    labelChordButtons(controls, chordTypeOf(clef()));
    redraw();
}

bool chord_read_treb::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        label1Click();
        return true;
    }
    return DrillWindow::eventFilter(watched, event);
}

void chord_read_treb::butClick(int index) {
    if (first_answer) {
        first_answer = false;
        position = 0;
        rows = 0;
    }
    const Clef c = clef();
    if (index >= 0 && index < kLetterButtons) {
        countAnswer(c);
        const QString asked = chordRecordOf(c).symbol;
        recordAnswer({.window = drillTitle(), .clef = int(c), .asked = asked,
                      .answered = answer_names[std::size_t(index)],
                      .right = answer_names[std::size_t(index)] == asked});
        if (answer_names[std::size_t(index)] != asked) {
            showWrongAnswer(*this);
            return;
        }
        showChordSymbol(controls, chordRecordOf(c).symbol);
        progressStep();
        redraw();
        countCorrect(c);
        return;
    }
    switch (index) {
    case Quit:
        unloadForm();
        break;
    case Skip:
        skip();
        break;
    case Help:
        help();
        break;
    default:
        break;
    }
}

// A struck chord is right when it holds exactly the written chord's pitch classes; it then
// presses the button of the chord's symbol, else one of the others.
void chord_read_treb::playedChord(const std::vector<int>& keys) {
    const Clef c = clef();
    const ChordRecord& record = chordRecordOf(c);
    if (record.symbol.isEmpty()) return;
    const ChordLayout layout =
        layoutChord({record.rootKey, c, record.symbol, chordTypeOf(c), selectedExtensionItem(controls)});
    std::vector<int> written;
    for (const ChordNoteLayout& tone : layout.notes)
        written.push_back(tone.note.key);
    const bool right = sameChord(keys, written);
    for (int i = 0; i < kLetterButtons; ++i)
        if ((answer_names[std::size_t(i)] == record.symbol) == right && !but[i]->isHidden()) {
            butClick(i);
            return;
        }
}

void chord_read_treb::skip() {
    countSkip(*this);
    const QString symbol = chordRecordOf(clef()).symbol;
    showChordSymbol(controls, symbol);
    const int letter = symbol.isEmpty() ? -1 : letterIndexOf(symbol.front());
    const QString word = letter >= 0 ? appState().display_note_names[std::size_t(letter)] : symbol.left(1);
    prompt* p = prompt::instance();
    p->load();
    const int promptWidth = p->frameGeometry().width() * 15;
    showPrompt(QStringLiteral("Chord = ") + word + symbol.mid(1), 1, true,
               (screenWidthTwips() - promptWidth) / 2,
               static_cast<int>(kSkipPromptTop * screenHeightTwips()));
    if (isVisible()) repaint();
    progressStep();
    redraw();
    countAnswer(clef());
    recordAnswer({.window = drillTitle(), .clef = int(clef()), .asked = symbol, .skipped = true});
}

void chord_read_treb::help() {
    help_form* form = help_form::instance();
    form->load();
    QWidget* frame = form->isWindow() ? static_cast<QWidget*>(form) : form->window();
    frame->move(frame->x(), kHelpTopTwips / 15);
    center_horizontally(form);
    showNotesHelp(clef());
}

void chord_read_treb::redraw() {
    show_busy_pointer();
    canvas().cls();
    if (rows != kRowsPerDrill) {
        const Clef c = clef();
        const ColourScheme& s = scheme();
        drawChordStaff(*this, c);
        auto drawClef = [&](int steps) {
            if (c == Clef::Bass)
                drawScreenBassClef(canvas(), kChordStaffTop, paletteColour(s.clef_indicator), steps, 0);
            else
                drawScreenTrebleClef(canvas(), kChordStaffTop, paletteColour(s.clef_indicator), steps, 0);
        };
        // The clef grows one stroke in the indicator colour for every completed row.
        if (rows > 0) drawClef(rows);
        if (drillCompleted(c))
            drawClef(0);
        else
            chooseRandomChord(controls, c, chordTypeOf(c));
    }
    show_normal_pointer();
}

void chord_read_treb::progressStep() {
    show_busy_pointer();
    playNoteMotifIfSoundOn(chordRecordOf(clef()).rootKey);

    countQuestionDone(session);
    QLabel* place = Image1[std::size_t(std::clamp(position, 0, 7))];
    moveNow(place, (position + 1) * 75 - 17, kProgressTop);
    setVisibleNow(place, true);
    ++position;
    if (position < kPlacesPerRow) return;

    if (appState().sound_on) playFanfare();
    setOptionControlsVisible(false);

    const int x = rows * 75 + 58;
    QLabel* rowPicture = Image1[std::size_t(std::clamp(rows, 0, 7))];
    for (int top = 440; top >= 0; top -= 20)
        moveNow(rowPicture, x, top);
    QLabel* blinkPicture = Image1[8];
    moveNow(blinkPicture, x, kProgressTop);
    for (int blink = 0; blink < kBlinkCount; ++blink) {
        const bool showBlink = blinkShowsBlinkPicture(blink);
        setVisibleNow(blinkPicture, showBlink);
        setVisibleNow(rowPicture, !showBlink);
        waitSeconds(0.1);
    }
    for (int i = 0; i < 8; ++i)
        setVisibleNow(Image1[std::size_t(i)], false);

    if (rows == kRowsPerDrill - 1) {
        for (int i = 0; i < kLetterButtons; ++i)
            but[i]->setEnabled(false);
        but[Skip]->setEnabled(false);
        but[Help]->setEnabled(false);
        drillCompleted(clef()) = true;
        session.done = true;
        show_normal_pointer();
        showDrillScore(*this);
        // Drawing stays persistent: the canvas flattens old firework items itself.
        canvas().setScale(0, 0, 9600, 6800);
        Timer1.start();
        rows = kRowsPerDrill;
        waitSeconds(0.5);
        playMidi(QStringLiteral("hall_of.mid"));
        return;
    }
    ++rows;
    position = 0;
    setOptionControlsVisible(true);
}

} // namespace tonmarra
