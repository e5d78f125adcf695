#include "drills/keysig_treb.h"

#include "drills/played_answer.h"

#include "notation/info_windows.h"
#include "notation/staff_painter.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "sound/sound_player.h"
#include "theory/key_signature.h"
#include "theory/key_signature_help.h"
#include "settings/progress_recorder.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace tonmarra {

namespace {

// One key button: the key in each mode. A minor key missing from the drill hides its button.
struct KeyButtonRow {
    const char* major;
    const char* minor;
    bool hiddenInMinor;
};
constexpr std::array<KeyButtonRow, kKeyButtons> kKeyButtonRows{{
    {"A", "Am", false},
    {"Ab", "Abm", true},
    {"B", "Bm", false},
    {"Bb", "Bbm", false},
    {"C", "Cm", false},
    {"C#", "C#m", false},
    {"D", "Dm", false},
    {"Db", "D#m", false},
    {"E", "Em", false},
    {"Eb", "Ebm", true},
    {"F", "Fm", false},
    {"F#", "F#m", false},
    {"G", "Gm", false},
    {"Gb", "G#m", false},
}};

// Tonics near middle C, by letter A..G.
constexpr std::array<int, 7> kTonicKeys{36, 38, 39, 41, 43, 44, 46};

constexpr double kKeyButtonWidth = 975, kKeyButtonHeight = 495, kKeyButtonPointSize = 12;
constexpr double kCommandWidth = 1215, kCommandHeight = 495, kCommandTop = 5520, kCommandPointSize = 9.75;
constexpr double kQuitLeft = 840;
// but(14..17): Skip, Display, Help, Mode.
constexpr std::array<double, 4> kCommandLefts{2520, 4200, 7560, 5880};

constexpr int kStaffTop = 1470;
constexpr int kStaffLeft = 2250, kStaffWidth = 4950, kStaffColour = 15;
constexpr int kClefLeft = 2505, kClefColour = 14;
constexpr int kSignatureLeft = 4250;
constexpr double kModeWordX = 100, kModeWordY = 2000, kModeWordPointSize = 30;
constexpr double kLabelPointSize = 19.5;
constexpr double kSkipPromptTop = 0.7;

const QString kTitle = QStringLiteral("Key Signatures");

// The colours of each clef, as palette indexes.
struct ClefColours {
    int background, title, indicator, signature, modeWord, iconButton;
};
constexpr ClefColours kTrebleColours{1, 12, 13, 10, 13, 9};
constexpr ClefColours kBassColours{13, 9, 9, 11, 10, 2};
const ClefColours& coloursOf(bool bass) {
    return bass ? kBassColours : kTrebleColours;
}

const KeyButtonRow& rowOf(int index) {
    return kKeyButtonRows[std::size_t(std::clamp(index, 0, kKeyButtons - 1))];
}

} // namespace

QString keyButtonKey(int index, bool majorMode) {
    const KeyButtonRow& row = rowOf(index);
    return QString::fromLatin1(majorMode ? row.major : row.minor);
}

QString keyButtonCaption(int index, bool majorMode) {
    const QString key = keyButtonKey(index, majorMode);
    return displayName(key.left(1)) + key.mid(1);
}

bool keyButtonHidden(int index, bool majorMode) {
    return !majorMode && rowOf(index).hiddenInMinor;
}

int keyButtonLeft(int index) {
    const int k = index / 2;
    return 347 * (k + 1) + 975 * k;
}

int keyButtonTop(int index) {
    return index % 2 == 0 ? 3840 : 4680;
}

int tonicKeyOf(const QString& keyName, bool bass) {
    const int letter = keyName.isEmpty() ? -1 : letterIndexOf(keyName.front());
    if (letter < 0) return kMiddleC;
    int key = kTonicKeys[std::size_t(letter)];
    if (keyName.size() > 1 && keyName[1] == QLatin1Char('#')) ++key;
    if (keyName.size() > 1 && keyName[1] == QLatin1Char('b')) --key;
    return bass ? key - 12 : key;
}

QString keysig_treb::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnuLH_ks") : QStringLiteral("mnuRH_ks");
}

keysig_treb::keysig_treb() {
    tag = kTrebleTag;
    for (int i = 0; i < kKeyButtons; ++i)
        addButton(keyButtonCaption(i, true), kKeyButtonPointSize);
    for (const char* caption : {"&Skip", "&Display", "&Help", "&Minor"})
        addButton(QString::fromLatin1(caption), kCommandPointSize);

    Command1 = new QPushButton(QStringLiteral("&Quit"), this);
    Command1->setFont(classicFont(QStringLiteral("Arial"), kCommandPointSize, true));
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });

    Label1 = makeTextLabel(this, QString(), paletteColour(12), kLabelPointSize);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void keysig_treb::setLabel(const QString& text, int colour, bool italic) {
    Label1->setText(text);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, paletteColour(colour));
    Label1->setPalette(palette);
    QFont font = Label1->font();
    font.setItalic(italic);
    Label1->setFont(font);
}

void keysig_treb::setUp() {
    KeySigDrill& d = drill;

    useDrillScale(canvas());
    setLayoutScale(0, 0, kDrillWidth, kDrillHeight);
    for (int i = 0; i < kKeyButtons; ++i)
        place(but[i], keyButtonLeft(i), keyButtonTop(i), kKeyButtonWidth, kKeyButtonHeight);
    for (int i = Skip; i <= Mode; ++i)
        place(but[i], kCommandLefts[std::size_t(i - Skip)], kCommandTop, kCommandWidth, kCommandHeight);
    place(Command1, kQuitLeft, kCommandTop, kCommandWidth, kCommandHeight);
    place(Label1, 120, 120, 9000, 600);
    captionKeyButtons();
    showButtons(*this, 0, Mode);
    Command1->show();
    Label1->show();

    d.position = 1;
    d.rows = 0;
    setUpFaces(*this);

    d.bass = clefOf(tag) == Clef::Bass;
    session.clef = clefOf(tag);
    const ClefColours& colours = coloursOf(d.bass);
    setCaption(kTitle + QStringLiteral(" - ") + (d.bass ? kBassTag : kTrebleTag));
    setLabel(QStringLiteral("Read ") + kTitle, colours.title, false);
    setBackColour(paletteColour(colours.background));
    // The score at the end is written in the title's colour.
    session.colours.background = std::int16_t(colours.background);
    session.colours.foreground = std::int16_t(colours.title);
    setFormIcon(iconPicture(colours.iconButton));

    setUpProgressPictures(*this, session.clef, colours.background);

    showKey(true); // prints the mode word with it
    show_normal_pointer();
}

// Captions and key names of the mode; minor mode has no buttons for Abm and Ebm.
void keysig_treb::captionKeyButtons() {
    for (int i = 0; i < kKeyButtons; ++i) {
        drill.keyNames[std::size_t(i)] = keyButtonKey(i, drill.majorMode);
        but[i]->setText(keyButtonCaption(i, drill.majorMode));
        if (session.initialised) but[i]->setVisible(!keyButtonHidden(i, drill.majorMode));
    }
}

void keysig_treb::printModeWord() {
    Canvas& c = canvas();
    c.setFont(QStringLiteral("Arial"), kModeWordPointSize, true);
    c.foreColour = paletteColour(coloursOf(drill.bass).modeWord);
    c.currentX = kModeWordX;
    c.currentY = kModeWordY;
    c.print(drill.majorMode ? QStringLiteral("Major ") : QStringLiteral("Minor "), true);
}

void keysig_treb::showKey(bool choose) {
    KeySigDrill& d = drill;
    Canvas& c = canvas();
    const ClefColours& colours = coloursOf(d.bass);
    const Clef clef = d.bass ? Clef::Bass : Clef::Treble;

    c.cls();
    printModeWord();
    drawDrillStaff(c, kStaffTop, kStaffColour, kStaffLeft, kStaffWidth);

    if (choose && !d.displayMode) {
        int i;
        do {
            i = static_cast<int>(random().rnd() * kKeyButtons);
        } while (i == d.lastIndex || keyButtonHidden(i, d.majorMode));
        d.lastIndex = i;
        shownIndex_ = i;
        d.currentKey = d.keyNames[std::size_t(i)];
        d.currentCaption = but[i]->text();
    }

    drawDrillClef(c, kStaffTop, kClefColour, 0, kClefLeft, clef);
    if (d.rows > 0 && !d.displayMode) drawDrillClef(c, kStaffTop, colours.indicator, d.rows, kClefLeft, clef);
    drawDrillKeySignature(c, d.currentKey, d.bass, kSignatureLeft, kStaffTop, colours.signature, d.majorMode);

    if (d.displayMode) setLabel(Label1->text().left(22) + QStringLiteral(" - ") + d.currentCaption, 15, true);
}

void keysig_treb::butClick(int index) {
    KeySigDrill& d = drill;
    if (index >= 0 && index < kKeyButtons) {
        if (d.displayMode) {
            shownIndex_ = index;
            d.currentKey = d.keyNames[std::size_t(index)];
            d.currentCaption = but[index]->text();
            showKey(false);
            return;
        }
        if (session.done) return;
        recordAnswer({.window = drillTitle(), .clef = d.bass ? 1 : 0, .asked = d.currentKey,
                      .answered = d.keyNames[std::size_t(index)],
                      .right = d.keyNames[std::size_t(index)] == d.currentKey});
        if (d.keyNames[std::size_t(index)] != d.currentKey) {
            showWrongAnswer(*this);
            return;
        }
        rightAnswer();
        return;
    }
    switch (index) {
    case Skip:
        if (!d.displayMode && !session.done) skip();
        break;
    case Display:
        toggleDisplayMode();
        break;
    case Mode:
        toggleMajorMode();
        break;
    case Help:
        showKeySignatureHelp(d.bass, d.majorMode);
        break;
    default:
        break;
    }
}

// The tonic answers, in any octave: it presses the button of the key shown, or, played wrong,
// another one.
void keysig_treb::playedNote(const PlayedNote& note) {
    KeySigDrill& d = drill;
    if (d.displayMode || session.done || !session.initialised) return;
    const bool right = playedKeyNames(note.key, KeyIndex(tonicKeyOf(d.currentKey, d.bass)), false);
    for (int i = 0; i < kKeyButtons; ++i)
        if ((d.keyNames[std::size_t(i)] == d.currentKey) == right && !keyButtonHidden(i, d.majorMode)) {
            butClick(i);
            return;
        }
}

void keysig_treb::rightAnswer() {
    KeySigDrill& d = drill;
    playNoteMotifIfSoundOn(tonicKeyOf(d.currentKey, d.bass));
    advanceProgress(*this, d.position, d.rows, false, 0, Help, false, kNotesPerRow, kLastRow);

    if (d.position == kNotesPerRow) {
        d.position = 1;
        ++d.rows;
        if (d.rows > kLastRow) {
            const Clef clef = d.bass ? Clef::Bass : Clef::Treble;
            drawDrillClef(canvas(), kStaffTop, coloursOf(d.bass).indicator, 0, kClefLeft, clef);
            session.done = true;
            return;
        }
    } else {
        ++d.position;
    }
    showKey(true);
}

void keysig_treb::skip() {
    countSkip(*this);
    prompt* p = prompt::instance();
    p->load();
    const int promptWidth = p->frameGeometry().width() * 15;
    const int left = std::max(1, (screenWidthTwips() - promptWidth) / 2);
    showPrompt(kTitle.left(13) + QStringLiteral(" = ") + drill.currentCaption, 1, true, left,
               static_cast<int>(kSkipPromptTop * screenHeightTwips()));
    recordAnswer({.window = drillTitle(), .clef = drill.bass ? 1 : 0, .asked = drill.currentKey, .skipped = true});
    rightAnswer();
}

void keysig_treb::toggleDisplayMode() {
    KeySigDrill& d = drill;
    d.displayMode = !d.displayMode;
    if (d.displayMode) {
        but[Display]->setText(QStringLiteral("&") + QStringLiteral("Read "));
        setLabel(QStringLiteral("Display ") + kTitle, 15, true);
        but[Skip]->setEnabled(false);
    } else {
        but[Display]->setText(QStringLiteral("&") + QStringLiteral("Display "));
        setLabel(QStringLiteral("Read ") + kTitle, coloursOf(d.bass).title, false);
        but[Skip]->setEnabled(!session.done);
    }
    showKey(true);
}

void keysig_treb::toggleMajorMode() {
    KeySigDrill& d = drill;
    d.majorMode = !d.majorMode;
    but[Mode]->setText(d.majorMode ? QStringLiteral("&Minor") : QStringLiteral("&Major"));
    captionKeyButtons();
    if (d.displayMode && shownIndex_ >= 0) {
        // Keep showing the same button's key in the new mode, so the mode word, the signature and
        // the caption agree; a button that hides gives way to its natural neighbour.
        if (keyButtonHidden(shownIndex_, d.majorMode)) --shownIndex_;
        d.currentKey = d.keyNames[std::size_t(shownIndex_)];
        d.currentCaption = but[shownIndex_]->text();
    }
    showKey(true);
}

} // namespace tonmarra
