#include "app/icon_panel_layout.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

struct LayoutCase {
    const char* screen;
    double mainWidth, panelWidth, panelHeight;
    int m, gv, xr, gh; // expected margin, vertical gap, right column x, horizontal gap
};

// Values worked out by hand from the layout rules (rounding halves to even).
const LayoutCase kCases[] = {
    // 1024 x 768: m = round(153.6); gv = round(4147 / 6); gh = round(5707 / 14)
    {"1024x768", 15360, 15240, 10440, 154, 691, 14471, 408},
    // 800 x 600: gh = round(2415 / 14) = round(172.5) = 172, the half goes to the even side
    {"800x600", 12000, 11880, 7965, 120, 290, 11145, 172},
    // 640 x 480: a panel too short for seven rows gives a negative gap, as the rule says
    {"640x480", 9600, 9480, 6045, 96, -22, 8769, 4}, // gh = round(4.5) = 4
};

} // namespace

TEST(IconPanelLayout, ColumnsRowsAndGapsFollowTheRules) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.screen);
        const IconPanelLayout l = lay_out_icon_panel(c.mainWidth, c.panelWidth, c.panelHeight);
        for (int i = 0; i <= 6; ++i) {
            EXPECT_EQ(l.buttons[i].x, c.m);
            EXPECT_EQ(l.buttons[i].y, c.m + i * (855 + c.gv));
            EXPECT_EQ(l.buttons[i + 7].x, c.xr);
            EXPECT_EQ(l.buttons[i + 7].y, l.buttons[i].y);
        }
        const int step = 615 + c.gh;
        EXPECT_EQ(l.buttons[14].x, c.m + step);
        EXPECT_EQ(l.buttons[14].y, c.m);
        EXPECT_EQ(l.buttons[24].x, c.m + 11 * step);
        EXPECT_EQ(l.buttons[26].x, c.m + 13 * step); // slot 12 of the top row stays empty
        EXPECT_FALSE(l.buttons[25].placed);
        EXPECT_EQ(l.buttons[27].x, c.m + step);
        EXPECT_EQ(l.buttons[27].y, l.buttons[6].y);
        EXPECT_EQ(l.buttons[39].x, c.m + 13 * step);
        EXPECT_EQ(l.tip_dx, 123);
        EXPECT_EQ(l.tip_left_column_x, c.m + 615 + 123);
        EXPECT_EQ(l.tip_right_column_right, c.xr - 123);
        EXPECT_EQ(l.tip_top_row_y, c.m + 855 + 123);
        EXPECT_EQ(l.tip_bottom_row_y, l.buttons[27].y - 369);
    }
}

TEST(IconPanelLayout, MarginRoundsHalvesToEven) {
    EXPECT_EQ(lay_out_icon_panel(9650, 9480, 8000).buttons[0].x, 96);  // 96.5 -> 96
    EXPECT_EQ(lay_out_icon_panel(9750, 9480, 8000).buttons[0].x, 98);  // 97.5 -> 98
}

TEST(IconPanelLayout, ToolTipPlaces) {
    const IconPanelLayout l = lay_out_icon_panel(15360, 15240, 10440);
    const int w = 1500;
    struct TipCase {
        int button, left, top;
    };
    const TipCase cases[] = {
        {0, 892, 154 + 855 + 123},             // below the top of the left column
        {3, 892, l.buttons[3].y + 123},        // beside the middle of the left column
        {6, 892, l.buttons[6].y - 369},        // above the bottom of the left column
        {7, 14348 - w, 154 + 855 + 123},       // right column: the tip ends tip_dx left of it
        {10, 14348 - w, l.buttons[10].y + 123},
        {13, 14348 - w, l.buttons[13].y - 369},
        {14, l.buttons[14].x, 1132},           // top row: its own slot
        {26, l.slotX[12], 1132},               // slot 13 starts one slot to the left
        {27, l.buttons[27].x, 9061},
        {38, l.slotX[11], 9061},               // slots 12 and 13 of the bottom row too
        {39, l.slotX[12], 9061},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.button);
        const TipPlace p = placeToolTip(l, c.button, w);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
    }
}

// Frames wider than 1024 pixels get the 1024 x 768 panel scaled up by the width, as long as the
// columns fit the height; the buttons stay inside the panel, apart from each other, and their
// pictures are large enough to see from across the room.
TEST(IconPanelLayout, LargeScreensScaleTheClassicPanelUp) {
    const struct {
        const char* screen;
        int width, panelHeight; // pixels
        double scale;
        int minPicture;
    } cases[] = {
        {"1024x768", 1024, 696, 1.0, 35},
        {"1366x768", 1366, 696, 1366 / 1024.0, 46},
        {"1920x1080", 1920, 1010, 1.875, 64},
        {"2560x1440", 2560, 1370, 2.5, 87},
        {"3840x2160", 3840, 2090, 3.75, 131},
        // An ultra-wide screen: the height limits the growth so seven buttons still fit a column.
        {"2560x1080", 2560, 1010, (1010 - 2 * 25.6 - 24) / 399.0, 81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const double scale = iconPanelScale(c.width, c.panelHeight);
        EXPECT_NEAR(scale, c.scale, 1e-9);
        const IconButtonSize size = iconButtonSize(scale);
        EXPECT_GE(size.picturePx, c.minPicture);
        const double panelW = c.width * 15.0, panelH = c.panelHeight * 15.0;
        const IconPanelLayout l =
            lay_out_icon_panel((c.width + 8) * 15.0, panelW, panelH, size.widthTwips, size.heightTwips);
        EXPECT_NEAR(l.buttonWidth, 615 * scale, 0.5);
        EXPECT_NEAR(l.buttonHeight, 855 * scale, 0.5);
        EXPECT_LE(size.picturePx * 15, l.buttonWidth);
        for (int a = 0; a < 40; ++a) {
            if (!l.buttons[a].placed) continue;
            const auto& p = l.buttons[a];
            EXPECT_GE(p.x, 0);
            EXPECT_GE(p.y, 0);
            EXPECT_LE(p.x + l.buttonWidth, panelW) << a;
            EXPECT_LE(p.y + l.buttonHeight, panelH) << a;
            for (int b = a + 1; b < 40; ++b) {
                if (!l.buttons[b].placed) continue;
                const bool apart = std::abs(p.x - l.buttons[b].x) >= l.buttonWidth ||
                                   std::abs(p.y - l.buttons[b].y) >= l.buttonHeight;
                EXPECT_TRUE(apart) << a << " overlaps " << b;
            }
        }
    }
}

TEST(IconPanelLayout, TheClassicScreensKeepTheClassicButtons) {
    for (int width : {640, 800, 1024}) {
        EXPECT_EQ(iconPanelScale(width, 400), 1.0) << width; // even where the columns are too tall
        const IconButtonSize size = iconButtonSize(iconPanelScale(width, 700));
        EXPECT_EQ(size.widthTwips, 615);
        EXPECT_EQ(size.heightTwips, 855);
    }
}
