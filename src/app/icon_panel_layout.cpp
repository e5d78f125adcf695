#include "app/icon_panel_layout.h"

#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {
// Rounds to the nearest integer, halves to the even neighbour.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
} // namespace

constexpr double kButtonWidthTwips = 615, kButtonHeightTwips = 855;
constexpr double kTwipsPerPixel = 15;

double iconPanelScale(int frameWidthPx, int panelHeightPx) {
    if (frameWidthPx <= 1024) return 1.0;
    const double byWidth = frameWidthPx / 1024.0;
    // Seven buttons, the two margins (1% of the width) and six gaps of at least 4 pixels.
    const double margin = frameWidthPx * 0.01;
    const double byHeight = (panelHeightPx - 2 * margin - 6 * 4) / (7 * kButtonHeightTwips / kTwipsPerPixel);
    return std::max(1.0, std::min(byWidth, byHeight));
}

IconButtonSize iconButtonSize(double scale) {
    IconButtonSize s;
    s.widthTwips = kButtonWidthTwips * scale;
    s.heightTwips = kButtonHeightTwips * scale;
    // The picture fills the button's width but for a 3-pixel border each side; the caption goes
    // under it.
    s.picturePx = static_cast<int>((kButtonWidthTwips / kTwipsPerPixel - 6) * scale);
    return s;
}

int iconSlot(int button) {
    if (button >= 14 && button <= 24) return button - 13;
    if (button == 26) return 13;
    if (button >= 27 && button <= 39) return button - 26;
    return 0;
}

IconPanelLayout lay_out_icon_panel(double mainWindowWidth, double panelWidth, double panelHeight,
                                   double buttonWidth, double buttonHeight) {
    IconPanelLayout l;
    const int m = roundEven(mainWindowWidth * 0.01);
    const int bw = roundEven(buttonWidth);
    const int bh = roundEven(buttonHeight);
    const int gv = roundEven((panelHeight - 2 * m - 7 * bh) / 6);
    const int xr = roundEven(panelWidth - (m + bw));
    const int gh = roundEven((panelWidth - 2 * m - 15 * bw) / 14);
    l.buttonWidth = bw;
    l.buttonHeight = bh;

    for (int i = 0; i <= 6; ++i) {
        const int y = i == 0 ? m : l.buttons[i - 1].y + bh + gv;
        l.buttons[i] = {m, y, true};
        l.buttons[i + 7] = {xr, y, true};
    }
    l.slotX[0] = m;
    for (int k = 1; k <= 13; ++k) l.slotX[k] = l.slotX[k - 1] + bw + gh;
    for (int b = 14; b <= 39; ++b) {
        const int slot = iconSlot(b);
        if (slot == 0) continue;
        const int y = b <= 26 ? m : l.buttons[6].y;
        l.buttons[b] = {l.slotX[slot], y, true};
    }

    l.tip_dy = roundEven(bw * 0.2);
    l.tip_dx = roundEven(bw * 0.2);
    l.tip_left_column_x = roundEven(l.buttons[0].x + bw + l.tip_dx);
    l.tip_right_column_right = roundEven(l.buttons[7].x - l.tip_dx);
    l.tip_top_row_y = roundEven(l.buttons[0].y + bh + l.tip_dy);
    l.tip_bottom_row_y = roundEven(l.buttons[27].y - 3 * l.tip_dy);
    return l;
}

TipPlace placeToolTip(const IconPanelLayout& l, int button, int w) {
    const auto& b = l.buttons[button];
    const int h = l.buttonHeight;
    if (button <= 6) {
        const int top = button == 0 ? b.y + h + l.tip_dy : button == 6 ? b.y - 3 * l.tip_dy : b.y + l.tip_dy;
        return {l.tip_left_column_x, top};
    }
    if (button <= 13) {
        const int top = button == 7 ? b.y + h + l.tip_dy : button == 13 ? b.y - 3 * l.tip_dy : b.y + l.tip_dy;
        return {l.tip_right_column_right - w, top};
    }
    const int slot = iconSlot(button);
    const int left = slot >= 12 ? l.slotX[slot - 1] : l.slotX[slot];
    return {left, button <= 26 ? l.tip_top_row_y : l.tip_bottom_row_y};
}

} // namespace tonmarra
