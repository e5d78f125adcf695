#include "theory/chord_controls.h"

#include "notation/staff_painter.h"
#include "platform/box_radio_button.h"
#include "platform/form.h"
#include "platform/text_colours.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tonmarra {

namespace {

constexpr double kControlPointSize = 8.25;
constexpr double kSymbolPointSize = 13.5;

// Lefts of the inversion captions, in screen units.
constexpr std::array<int, 4> kCaptionLefts{88, 216, 369, 537};
const std::array<const char*, 4> kCaptions{"Root Position", "1st Inversion", "2nd Inversion",
                                           "3rd Inversion"};

// The highest head of any chord (D6 over the treble staff) reaches up to y 17.
constexpr int kCaptionTop = 0, kCaptionHeight = 14;

constexpr int kOptionLeft = 88, kOptionPitch = 64, kOptionWidth = 62, kOptionHeight = 17;
constexpr int kEvenOptionTop = 317, kOddOptionTop = 335;

QLabel* makeLabel(Form& window, const QString& text, double pointSize) {
    auto* label = new QLabel(text, &window);
    label->setFont(classicFont(QStringLiteral("MS Sans Serif"), pointSize, true));
    label->setAutoFillBackground(true);
    label->hide();
    return label;
}

} // namespace

namespace {

// The scheme's colours are the user's: the text keeps the colour asked for where it reads on its
// ground, and turns black or white where it would not.
void applyControlColours(QWidget* control, const QColor& ground, const QColor& text) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ground);
    palette.setColor(QPalette::Base, ground);
    palette.setColor(QPalette::Button, ground);
    const QColor shown = readableTextOn(ground, text);
    palette.setColor(QPalette::WindowText, shown);
    palette.setColor(QPalette::Text, shown);
    palette.setColor(QPalette::ButtonText, shown);
    control->setPalette(palette);
    control->setProperty("textColour", text);
    control->update();
}

QColor askedTextColour(const QWidget* control) {
    const QVariant asked = control->property("textColour");
    return asked.isValid() ? asked.value<QColor>() : control->palette().color(QPalette::WindowText);
}

} // namespace

void setControlBackColour(QWidget* control, const QColor& colour) {
    if (!control) return;
    applyControlColours(control, colour, askedTextColour(control));
    control->setAutoFillBackground(true);
}

void setControlForeColour(QWidget* control, const QColor& colour) {
    if (!control) return;
    applyControlColours(control, control->palette().color(QPalette::Window), colour);
}

QColor controlBackColour(const QWidget* control) {
    return control ? control->palette().color(QPalette::Window) : QColor();
}

void createChordControls(Form& window, ChordControls& c, const QString& option0, const QString& option1) {
    c.window = &window;
    for (int i = 0; i < 4; ++i)
        c.Label2[std::size_t(i)] =
            makeLabel(window, QString::fromLatin1(kCaptions[std::size_t(i)]), kControlPointSize);
    c.Label2[4] = makeLabel(window, QString(), kSymbolPointSize);
    c.Label2[5] = makeLabel(window, QString(), 7);
    c.Label2[5]->setWordWrap(true);
    c.Label2[6] = makeLabel(window, QStringLiteral("Interval"), kControlPointSize);

    for (int i = 0; i < kChordTypeCount; ++i) {
        auto* option = new BoxRadioButton(chordTypeCaption(i), &window);
        option->setFont(classicFont(QStringLiteral("MS Sans Serif"), kControlPointSize, true));
        option->hide();
        c.Option1[std::size_t(i)] = option;
    }

    c.Picture2 = new QWidget(&window);
    c.Picture2->hide();
    auto* box = new QVBoxLayout(c.Picture2);
    box->setContentsMargins(2, 0, 2, 0);
    box->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto* option = new BoxRadioButton(i == 0 ? option0 : option1, c.Picture2);
        option->setFont(classicFont(QStringLiteral("MS Sans Serif"), kControlPointSize, true));
        box->addWidget(option);
        c.Option2[std::size_t(i)] = option;
    }

    c.Combo1 = new QComboBox(&window);
    c.Combo1->setFont(classicFont(QStringLiteral("MS Sans Serif"), kControlPointSize, true));
    c.Combo1->hide();
}

void colourChordControls(Form& window, ChordControls& c, const ColourScheme& scheme) {
    const QColor n = paletteColour(scheme.note);
    const QColor b = paletteColour(scheme.background);
    const QColor f = paletteColour(scheme.foreground);
    for (QRadioButton* option : c.Option2) {
        setControlForeColour(option, n);
        setControlBackColour(option, b);
    }
    for (QLabel* label : c.Label2) {
        setControlBackColour(label, b);
        setControlForeColour(label, f);
    }
    for (QRadioButton* option : c.Option1) {
        setControlBackColour(option, f);
        setControlForeColour(option, b);
    }
    setControlForeColour(c.Label2[4], paletteColour(12));
    setControlBackColour(c.Label2[4], paletteColour(15));
    c.Label2[4]->clear();
    setControlBackColour(c.Label2[6], n);
    setControlForeColour(c.Label2[6], b);
    setControlBackColour(c.Picture2, b);
    setControlBackColour(c.Combo1, f);
    setControlForeColour(c.Combo1, b);
    window.canvas().foreColour = f;
    window.setBackColour(b);
}

QRect chordCaptionRect(int inversion) {
    return {kCaptionLefts[std::size_t(std::clamp(inversion, 0, 3))], kCaptionTop, 110, kCaptionHeight};
}

void placeChordControls(Form& window, ChordControls& c) {
    for (int i = 0; i < 4; ++i) {
        const QRect r = chordCaptionRect(i);
        window.place(c.Label2[std::size_t(i)], r.x(), r.y(), r.width(), r.height());
    }
    window.place(c.Label2[4], 4, 2, 80, 26);
    window.place(c.Label2[5], 88, 292, 545, 24);
    window.place(c.Label2[6], 420, kEvenOptionTop, 72, 16);
    for (int i = 0; i < kChordTypeCount; ++i)
        window.place(c.Option1[std::size_t(i)], kOptionLeft + (i / 2) * kOptionPitch,
                     i % 2 == 0 ? kEvenOptionTop : kOddOptionTop, kOptionWidth, kOptionHeight);
    window.place(c.Picture2, 8, 296, 74, 56);
    window.place(c.Combo1, 420, 334, 72, 20);
    for (int i = 0; i < 5; ++i)
        c.Label2[std::size_t(i)]->show();
}

void showChordChoiceControls(ChordControls& c) {
    for (QRadioButton* option : c.Option1)
        option->show();
    c.Picture2->show();
    c.Label2[6]->show();
    c.Combo1->show();
}

void enableExtensionList(ChordControls& c, int type, const ColourScheme& scheme) {
    const bool on = type < 2;
    c.Combo1->setEnabled(on);
    c.Label2[6]->setEnabled(on);
    setControlBackColour(c.Label2[6], paletteColour(on ? scheme.note : scheme.foreground));
}

void drawChordStaff(Form& window, Clef clef) {
    const ColourScheme& scheme =
        clef == Clef::Bass ? appState().bass_chord_colours : appState().treble_chord_colours;
    Canvas& canvas = window.canvas();
    useScreenScale(canvas);
    drawScreenStaff(canvas, kChordStaffTop, paletteColour(scheme.staff));
    if (clef == Clef::Bass)
        drawScreenBassClef(canvas, kChordStaffTop, paletteColour(scheme.clef), 0, 0);
    else
        drawScreenTrebleClef(canvas, kChordStaffTop, paletteColour(scheme.clef), 0, 0);
}

} // namespace tonmarra
