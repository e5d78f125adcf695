#include "app/new_title.h"

#include <QApplication>

namespace tonmarra {

namespace {

// The pen brightens by 32 a drawing; past full red it stays full red.
int redOf(int level) { return std::min(level, 255); }

} // namespace

int entryBandBlue(int band) {
    if (band < 5 || band > 56) return 0;
    // Start at &HFF0000 and subtract &H50000 per band from band 56 down.
    double value = 0xFF0000;
    for (int b = 56; b > band; --b) value -= 327680;
    return (static_cast<int>(value) >> 16) & 0xFF;
}

new_title::new_title() : Form(FormKind::MdiChild) {
    setCaption(QStringLiteral("Music"));
    setBackColour(Qt::black);
    setDesignSizeTwips(9600, 7200);
}

void new_title::draw_entry_screen() {
    Canvas& c = canvas();
    c.cls();
    // The bands are drawn as the screen's background, so the letters show on top of them.
    c.setScale(0, 0, 639, 479);
    const double bandTwipsToUnits = 479.0 / (height() > 0 ? height() * 15.0 : 7200.0);
    for (int i = 56; i >= 0; --i) {
        const double top = (56 - i) * 120 * bandTwipsToUnits;
        const double h = 135 * bandTwipsToUnits;
        c.filledBox(0, top, 639, top + h, QColor(0, 0, entryBandBlue(i)));
    }

    c.setScale(0, 0, 319, 199);
    c.drawWidth = 3;
    constexpr int startReds[7] = {0, 64, 128, 192, 192, 255, 255};
    for (int letter = 0; letter < 5; ++letter) {
        constexpr double lefts[5] = {25, 85, 145, 205, 265};
        double L = lefts[letter], R = L + 30, T = 53, B = 133, X = 228;
        for (int pass = 0; pass < 7; ++pass) {
            int red = startReds[pass];
            for (int drawing = 0; drawing < 2; ++drawing) {
                const QColor pen(redOf(red), 0, 0);
                switch (letter) {
                case 0: // M
                    c.line(L, T, L, B, pen);
                    c.line(L, T, 40, B, pen);
                    c.line(R, T, 40, B, pen);
                    c.line(R, T, R, B, pen);
                    break;
                case 1: // U
                    c.line(L, T, L, B, pen);
                    c.line(L, B, R, B, pen);
                    c.line(R, T, R, B, pen);
                    break;
                case 2: // S
                    c.line(L, T, R, T, pen);
                    c.line(L, T, L, T + 40, pen);
                    c.line(L, T + 40, R, T + 40, pen);
                    c.line(R, T + 40, R, B, pen);
                    c.line(L, B, R, B, pen);
                    break;
                case 3: // I
                    c.line(L, T, R, T, pen);
                    c.line(L, B, R, B, pen);
                    c.line(X, T, X, B, pen);
                    break;
                case 4: // C
                    c.line(L, T, R, T, pen);
                    c.line(L, T, L, B, pen);
                    c.line(L, B, R, B, pen);
                    break;
                }
                if (red < 255) red += 32;
                L -= 1;
                R += 1;
                T += 1;
                B += 1;
                X -= 1;
            }
        }
    }
    c.drawWidth = 1;
    repaint();
}

} // namespace tonmarra
