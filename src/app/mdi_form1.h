#pragma once
#include "settings/extra_settings.h"
#include "app/icon_panel_layout.h"
#include "platform/shell.h"
#include "platform/termination_signals.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

namespace tonmarra {

class IconButton;
class PanelFrame;
class PianoImage;

class Form;

// The frame window: menu bar, the icon panel around the piano picture, and the area where
// every exercise, game and reference window opens.
class MDIForm1 : public QMainWindow, public Shell {
    Q_OBJECT
public:
    MDIForm1();
    ~MDIForm1() override;

    static MDIForm1* instance();

    // Start-up, in the order of the program's load event. False when another copy runs.
    void form_load();

    // Commands by the control name of their menu entry. A command that is not registered
    // leaves its menu entry and icon disabled.
    void registerCommand(const QString& name, std::function<void()> handler);
    bool runCommand(const QString& name);
    QAction* menuAction(const QString& name) const { return actions_.value(name); }
    QMenu* menu(const QString& name) const { return menus_.value(name); }

    // Shell
    void addChild(Form* form) override;
    void removeChild(Form* form) override;
    Form* activeChild() const override;
    void activateChild(Form* form) override;
    void hide_icon_panel() override;
    void child_window_closed() override;
    void setMenuEnabled(const QString& name, bool enabled) override;

    // Shutdown
    bool confirm_exit();
    void exit_session(bool* cancel, bool fromCloseRequest);
    // Ends the session as Exit does, without asking (a shutdown or a logout): the settings and
    // the session's log record are saved first.
    void end_session_now();
    bool close_all_windows();
    // The Environment window's switch: the piano picture cleared, or loaded and placed again.
    void setPianoPictureShown(bool shown);
    // How the program ends; tests replace it so the process goes on.
    std::function<void()> endProgram;

    // Controls other parts of the program use.
    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* kill_sound_but = nullptr;
    PianoImage* Image1 = nullptr;
    QWidget* Picture1 = nullptr;
    PanelFrame* menu_bar = nullptr;
    QLabel* tool_tip = nullptr;
    // The panel's icon button `index` (0..39), made with the others on first need.
    IconButton* iconButton(int index);
    QTimer Timer1, Timer2, song_title, tool_tip_timer;
    QMdiArea* mdiArea() const { return mdi_; }

    // Icon panel state.
    int current_button = 0;
    int last_tip_button = 0;
    const IconPanelLayout& panelLayout() const { return layout_; }
    void lay_out_icon_panel();
    void leave_button();
    void onButtonMouseMove(int index);
    void onToolTipTimer();
    void onImageMouseDown(Qt::MouseButton button);
    void onImageMouseMove();
    void onPanelMouseMove();

    // Outer width of the frame in twips, as the screen flags read it.
    int outerWidthTwips() const;
    bool firstActivationDone() const { return firstActivationDone_; }

    // The first time the frame becomes active (also run by tests).
    void first_activate();

    // Writes the settings file when a setting or a score has changed since it was last read or
    // written, and the session's log record. Runs on `settings_keeper` and after a new Hall of
    // Fame record; the first failure of the session is said, later ones stay quiet.
    void keepChangedSettings();
    QTimer settings_keeper;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenus();
    void buildPanel();
    // The icon buttons are made when the panel is first laid out or shown, or a button is asked
    // for: the frame's first paint shows no panel, and making them held the window back.
    void buildIconButtons();
    std::array<IconButton*, 40> but2_{};
    // Sizes the icon buttons, their pictures and captions, the piano picture, the stop button and
    // the song title for a panel grown `scale` times.
    void sizePanelControls(double scale);
    void loadPianoPicture();
    // The panel's pictures are decoded when the panel is first shown, not before the frame's
    // first paint, which shows no panel yet.
    void loadPanelPictures();
    bool panelPicturesLoaded_ = false;
    // The stop button stands `stopButtonRise_` of its height above the picture's lower edge.
    void placeMainControls();
    double stopButtonRise_ = 1.8;
    void showFrame();
    void onTimer1();
    // The active child window, else any other still open.
    Form* anyOpenChild() const;
    void onSubWindowActivated(QMdiSubWindow* window);
    void refreshWindowMenu();
    void updateCommandStates();
    void unload_path();
    void saveAtEnd();

    QMdiArea* mdi_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, std::function<void()>> commands_;
    QHash<QString, bool> disabled_;
    QHash<Form*, QMdiSubWindow*> children_;
    QPointer<Form> lastActive_;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    IconPanelLayout layout_;
    double panelScale_ = 1.0;
    // The piano picture's own size (the empty picture control keeps it too).
    QSizeF pianoSize_{234, 289};
    QSize comboSize_;
    bool firstActivationDone_ = false;
    bool ending_ = false;
    // The settings file's bytes as last read or written; empty until the file has been read.
    QByteArray keptSettings_;
    ExtraSettings keptExtraSettings_;
    std::unique_ptr<TerminationSignals> termination_;
};

} // namespace tonmarra
