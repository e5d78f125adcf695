#pragma once
#include <array>

namespace tonmarra {

// Positions of the 40 icon buttons and the tool tip anchors, in twips. Button 25 has no place
// and stays hidden.
struct IconPanelLayout {
    struct Pos {
        int x = 0, y = 0;
        bool placed = false;
    };
    std::array<Pos, 40> buttons{};
    int tip_dx = 0, tip_dy = 0;
    int tip_left_column_x = 0, tip_right_column_right = 0;
    int tip_top_row_y = 0, tip_bottom_row_y = 0;
    int buttonWidth = 0, buttonHeight = 0;
    // Left edge of each slot between the columns, for the tool tip (slot 0 is the left column).
    std::array<int, 14> slotX{};
};

// How much the icon panel grows with the screen: 1 for frames up to 1024 pixels wide, beyond
// that in proportion to the width (the 1024 x 768 panel scaled up), as far as the columns of seven
// buttons still fit the panel's height. The piano picture and the song title grow with it.
double iconPanelScale(int frameWidthPx, int panelHeightPx);

// An icon button's size at a panel scale: the button in twips, its square picture in pixels.
struct IconButtonSize {
    double widthTwips = 0, heightTwips = 0;
    int picturePx = 0;
};
IconButtonSize iconButtonSize(double scale);

// Lays the panel out for a main window of the given outer width and a panel (the main window's
// inner area) of the given size; every rounding goes to the nearest integer, halves to even.
IconPanelLayout lay_out_icon_panel(double mainWindowWidth, double panelWidth, double panelHeight,
                                   double buttonWidth = 615, double buttonHeight = 855);

// Slot (1..13) of a button in the top row (14..24, 26) or the bottom row (27..39); 0 otherwise.
int iconSlot(int button);

// Where the tool tip of a button goes, given the tip's width w.
struct TipPlace {
    int left = 0, top = 0;
};
TipPlace placeToolTip(const IconPanelLayout& layout, int button, int tipWidth);

} // namespace tonmarra
