#include "theory/chord_dict_treb.h"

#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "notation/notes_help.h"
#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/pointer.h"
#include "platform/shell.h"
#include "settings/app_state.h"
#include "sound/midi_writer.h"
#include "sound/sound_player.h"
#include "theory/chord_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace tonmarra {

namespace {

constexpr int kStripTop = 365;
constexpr int kHelpTopTwips = 700;
constexpr double kButtonPointSize = 8.25;

// Draws the press strokes over the keys and lets the mouse through to them.
class PressOverlay : public QWidget {
public:
    PressOverlay(QWidget* parent, const Canvas& layer) : QWidget(parent), layer_(layer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        layer_.replay(painter, size());
    }

private:
    const Canvas& layer_;
};

QString sharpNameOf(int key) {
    return QString(letterOf(key)) + QLatin1Char('#');
}
QString flatNameOf(int key) {
    return QString(letterOf(key + 1)) + QLatin1Char('b');
}

} // namespace

QString chord_dict_treb::menuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnu_LH_chord_dict") : QStringLiteral("mnu_RH_chord_dict");
}

QString chord_dict_treb::readMenuItemFor(Clef clef) {
    return clef == Clef::Bass ? QStringLiteral("mnu_LH_chord_read") : QStringLiteral("mnu_RH_chord_read");
}

chord_dict_treb* chord_dict_treb::open(Clef clef) {
    show_busy_pointer();
    if (shell()) {
        shell()->setMenuEnabled(menuItemFor(clef), false);
        shell()->setMenuEnabled(readMenuItemFor(clef), false);
    }
    auto* window = new chord_dict_treb();
    window->tag = tagOf(clef);
    window->showForm();
    window->canvas().setFont(QStringLiteral("Arial"), kChordWindowWidthTwips * kChordFontPerTwip, true);
    drawChordStaff(*window, clef);
    return window;
}

chord_dict_treb::chord_dict_treb() : Form(FormKind::MdiChild) {
    setDesignSizeTwips(kChordWindowWidthTwips, kChordWindowHeightTwips);
    setLayoutScale(-1, 0, 641, 479);
    useScreenScale(canvas());
    tag = kTrebleTag;

    createChordControls(*this, controls, QStringLiteral("Sharp"), QStringLiteral("Flat"));
    auto makeButton = [this](const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setFont(classicFont(QStringLiteral("Arial"), kButtonPointSize, true));
        button->hide();
        return button;
    };
    Command1.push_back(makeButton(QStringLiteral("&Next Inv.")));
    Command1[0]->setEnabled(false);
    quit = makeButton(QStringLiteral("&Quit"));
    quit->setDefault(true);
    hlp = makeButton(QStringLiteral("&Help"));
    connect(Command1[0], &QPushButton::clicked, this, [this] { command1Click(); });
    connect(quit, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(hlp, &QPushButton::clicked, this, [this] { hlpClick(); });
    for (int i = 0; i < kChordTypeCount; ++i)
        connect(controls.Option1[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) option1Click(i);
        });

    Picture1 = new KeyboardPicture(this);
    Picture1->hide();
    // Centred in the window when the window is not wide.
    place(Picture1, 64, kStripTop, 513, 84);
    connect(Picture1, &KeyboardPicture::keyMouseDown, this,
            [this](int p, Qt::MouseButton) { keyMouseDown(p); });
    connect(Picture1, &KeyboardPicture::keyMouseUp, this, [this](int p, Qt::MouseButton) { keyMouseUp(p); });
    connect(Picture1, &KeyboardPicture::keyClicked, this, [this](int p) { keyClick(p); });
    pressOverlay_ = new PressOverlay(Picture1, pressLayer_);
}

const ColourScheme& chord_dict_treb::scheme() const {
    return clef() == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
}

void chord_dict_treb::onLoad() {
    if (shell()) shell()->hide_icon_panel();
    Picture1->loadHighlightPictures();
    setCaption(QStringLiteral("Chord Dictionary - ") +
               (clef() == Clef::Bass ? QStringLiteral("Bass") : QStringLiteral("Treble")));
    colourChordControls(*this, controls, scheme());
    for (int i = 0; i < kExtensionItemCount; ++i)
        controls.Combo1->addItem(extensionItemText(i));
    controls.Combo1->setCurrentIndex(0);
    const int type = chordTypeOf(clef());
    if (controls.Option1[std::size_t(type)]->isChecked())
        option1Click(type);
    else
        controls.Option1[std::size_t(type)]->setChecked(true);
    controls.Option2[0]->setChecked(true);
}

void chord_dict_treb::onFirstActivate() {
    placeChordControls(*this, controls);
    place(Command1[0], 8, 34, 65, 35);
    place(quit, 2, 436, 41, 35);
    place(hlp, 597, 436, 41, 35);
    showChordChoiceControls(controls);
    Picture1->buildPositionKeyboard(*this, clef(), kStripTop, true);
    pressLayer_.setScale(0, 0, kStripWidth, Picture1->layout().stripHeight);
    useScreenScale(canvas());
    Picture1->show();
    hlp->show();
    quit->show();
    Command1[0]->show();
    show_normal_pointer();
}

// The drills' end-of-session question, asked here in the same words.
void chord_dict_treb::onQueryUnload(bool& cancel) {
    if (appState().closing_all) return;
    const QString title = tag + QStringLiteral("Chord Dictionary");
    cancel = dialogs().message(QStringLiteral("This will end your ") + title + QStringLiteral(" session."),
                               MsgButtons::OkCancel, MsgIcon::Information,
                               QStringLiteral("Quit ") + title) == MsgResult::Cancel;
}

void chord_dict_treb::onUnload() {
    if (!shell()) return;
    shell()->setMenuEnabled(menuItemFor(clef()), true);
    shell()->setMenuEnabled(readMenuItemFor(clef()), true);
    shell()->child_window_closed();
}

void chord_dict_treb::option1Click(int type) {
    const ColourScheme& s = scheme();
    setControlBackColour(controls.Option1[std::size_t(previousOption_)], paletteColour(s.foreground));
    setControlBackColour(controls.Option1[std::size_t(type)], paletteColour(s.note));
    previousOption_ = type;
    chordTypeOf(clef()) = type;
    enableExtensionList(controls, type, s);
}

void chord_dict_treb::keyClick(int position) {
    const KeyboardKey* k = Picture1->keyControl(position);
    if (!k) return;
    const Clef c = clef();
    const ColourScheme& s = scheme();
    show_busy_pointer();
    canvas().cls();
    Picture1->setWhiteLabelsVisible(true);
    drawChordStaff(*this, c);
    repaint();

    QString root;
    if (k->white)
        root = QString(letterOf(k->key));
    else
        root = controls.Option2[0]->isChecked() ? sharpNameOf(k->key) : flatNameOf(k->key);
    const QString symbol = root + chordSuffix(chordTypeOf(c), extensionText(selectedExtensionItem(controls)));
    const int last = drawChord(controls, k->key, c, symbol, true);
    lastIndex_ = last;
    showChordInversion(last, 0);

    setControlBackColour(controls.Label2[std::size_t(shownInversion_)], paletteColour(s.background));
    shownInversion_ = 0;
    setControlBackColour(controls.Label2[0], paletteColour(s.note));
    show_normal_pointer();
    Command1[0]->setEnabled(true);
}

void chord_dict_treb::command1Click() {
    const ColourScheme& s = scheme();
    setControlBackColour(controls.Label2[std::size_t(shownInversion_)], paletteColour(s.background));
    shownInversion_ = shownInversion_ >= lastIndex_ ? 0 : shownInversion_ + 1;
    clearChordHighlight();
    setControlBackColour(controls.Label2[std::size_t(shownInversion_)], paletteColour(s.note));
    showChordInversion(lastIndex_, shownInversion_);
    Picture1->setWhiteLabelsVisible(true);
}

void chord_dict_treb::showChordInversion(int last, int inversion) {
    const Clef c = clef();
    ChordRecord& record = chordRecordOf(c);
    record.highlightSlots[4] = last;
    // Bass roots A, A#/Bb and B are written at A2/B2 but keyed below C2: lit and played an octave up.
    const int octave = c == Clef::Bass && record.chordKeys[std::size_t(last)] < 15 ? 12 : 0;
    std::array<int, 4> keys{0, 0, 0, octave};
    for (int i = 0; i <= last; ++i) {
        const std::size_t j = std::size_t((last + 1) * inversion + i);
        if (j >= record.chordKeys.size()) break;
        const int key = record.chordKeys[j] + octave;
        keys[std::size_t(i)] = key;
        const int p = chordKeyPosition(key, c);
        record.highlightSlots[std::size_t(i)] = p;
        const KeyboardKey* k = Picture1->keyControl(p);
        if (!k) continue;
        if (k->white && p < int(record.savedWhiteCaptions.size()))
            record.savedWhiteCaptions[std::size_t(p)] = Picture1->labelCaption(p);
        Picture1->lightKey(p);
        const QString& name = record.chordNames[j];
        Picture1->setLabelCaption(p, displayName(name) + name.mid(1));
        Picture1->setLabelVisible(p, true);
    }
    highlightShown_ = true;
    if (appState().sound_on) {
        patchChordTemplate(keys[0], keys[1], keys[2], keys[3], last);
        playMidi(QStringLiteral("midi_tmp\\crd_tmpl.mid"));
    }
}

void chord_dict_treb::clearChordHighlight() {
    // Nothing is lit before the first chord; the empty slots must not blank a key's label.
    if (!highlightShown_) return;
    highlightShown_ = false;
    ChordRecord& record = chordRecordOf(clef());
    for (int i = 0; i <= record.highlightSlots[4] && i < 4; ++i) {
        const int p = record.highlightSlots[std::size_t(i)];
        const KeyboardKey* k = Picture1->keyControl(p);
        if (!k) continue;
        Picture1->setLabelVisible(p, false);
        Picture1->unlightKey(p);
        if (k->white && p < int(record.savedWhiteCaptions.size()))
            Picture1->setLabelCaption(p, record.savedWhiteCaptions[std::size_t(p)]);
    }
}

void chord_dict_treb::keyMouseDown(int position) {
    clearChordHighlight();
    Picture1->repaint();
    pressPositionKey(position);
}

void chord_dict_treb::keyMouseUp(int position) {
    releasePositionKey(position);
}

void chord_dict_treb::pressPositionKey(int position) {
    const KeyboardKey* k = Picture1->keyControl(position);
    if (!k) return;
    const QColor black = paletteColour(0);
    const QColor white = paletteColour(15);
    Canvas& c = pressLayer_;
    c.cls();
    c.fillSolid = false;
    if (!k->white) {
        const double L = k->x;
        c.drawWidth = 3;
        c.line(L + 0.5, 2.75, L + 0.5, 41, white);
        c.line(L + 12, 2.75, L + 12, 41, white);
        c.box(L + 2.75, 32.5, L + 9.75, 40, black);
        c.drawWidth = 1;
        c.line(L + 3.5, 36, L + 9, 36, white);
        c.line(L + 2.75, 40.5, L + 3.5, 36, white);
        c.line(L + 9.75, 40.5, L + 9, 36, white);
    } else {
        const double X = 22.5 * position + 5;
        const int pc = k->key % 12;
        const bool left = pc != 3 && pc != 8;  // not C or F
        const bool right = pc != 2 && pc != 7; // not B or E
        c.drawWidth = 4;
        c.line(X, left ? 43 : 3, X, 74, black);
        c.line(X + 3.5, 76.5, X + 18, 76.5, white);
        c.drawWidth = 1;
        c.line(X + 1, 73.5, X + 1, 78, black);
        c.line(X + 20, 73.5, X + 20, 78, black);
        if (right) c.line(X + 14.5, 1.5, X + 14.5, 43, black);
        if (left) {
            c.drawWidth = 3;
            c.line(X + 5, 2, X + 5, 41.5, black);
            c.drawWidth = 1;
        }
        c.line(X + 2, 77, X + 20, 77, black);
        c.box(X + 20, right ? 40.5 : 1.5, X + 20.5, 76, black);
    }
    refreshPressLayer();
    if (clef() == Clef::Treble) waitSeconds(0.2);
}

void chord_dict_treb::releasePositionKey(int position) {
    if (!Picture1->keyControl(position)) return;
    // The strokes lie over the key on their own layer: clearing it gives the plain key back.
    pressLayer_.cls();
    refreshPressLayer();
}

void chord_dict_treb::refreshPressLayer() {
    pressOverlay_->setGeometry(Picture1->rect());
    pressOverlay_->raise();
    pressOverlay_->show();
    if (Picture1->isVisible()) pressOverlay_->repaint();
}

void chord_dict_treb::hlpClick() {
    clearChordHighlight();
    Picture1->setWhiteLabelsVisible(true);
    help_form* help = help_form::instance();
    help->load();
    QWidget* frame = help->isWindow() ? static_cast<QWidget*>(help) : help->window();
    frame->move(frame->x(), kHelpTopTwips / 15);
    center_horizontally(help);
    showNotesHelp(clef());
}

} // namespace tonmarra
