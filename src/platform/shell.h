#pragma once
#include <QString>

class QWidget;

namespace tonmarra {

class Form;

// What child windows need of the frame window. The frame registers itself at start-up; lower
// layers reach it only through this interface.
class Shell {
public:
    virtual ~Shell() = default;
    // Adds a child window to the frame's multiple-document area.
    virtual void addChild(Form* form) = 0;
    virtual void removeChild(Form* form) = 0;
    // The active child window, or nullptr.
    virtual Form* activeChild() const = 0;
    virtual void activateChild(Form* form) = 0;
    virtual void hide_icon_panel() = 0;
    virtual void child_window_closed() = 0;
    // Enables or disables a menu entry by its control name ("mnuRHSightRead"); the icon
    // button that runs the same command follows it.
    virtual void setMenuEnabled(const QString& name, bool enabled) = 0;
};

Shell* shell();
void setShell(Shell* s);

// The screen size as the program reasons about it (pixels), and in twips.
int screenWidthPx();
int screenHeightPx();
inline int screenWidthTwips() {
    return screenWidthPx() * 15;
}
inline int screenHeightTwips() {
    return screenHeightPx() * 15;
}
// Tests fix the screen size.
void setScreenSizePx(int width, int height);

void center_on_screen(Form* form);
void center_horizontally(Form* form);
// Makes a top-level window cover the screen's work area and marks it maximised: such windows fill
// the screen even where no window manager maximises them.
void fillScreen(QWidget* window);
// The system menu cannot be trimmed by position on this platform; kept for the callers.
inline void trim_system_menu(Form*) {}

} // namespace tonmarra
