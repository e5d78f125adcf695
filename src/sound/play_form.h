#pragma once
// The classics player's playback window: the piece's title line, a small media control for the
// Sequencer device and an Exit button. The classics window shows it modal, one piece per showing.
#include "platform/form.h"

class QLabel;
class QPushButton;

namespace tonmarra {

// Stand-in for the media control: play from the start ("Prev"), play and stop, all on the
// Sequencer device.
class MediaControlBar : public QWidget {
    Q_OBJECT
public:
    explicit MediaControlBar(QWidget* parent = nullptr);

    QPushButton* prev_button = nullptr;
    QPushButton* play_button = nullptr;
    QPushButton* stop_button = nullptr;

    // The file the window opened; "play" after "stop" opens it again.
    QString fileName;

    void prevClick();
    void playClick();
    void stopClick();
};

class play_form : public Form {
    Q_OBJECT
public:
    play_form();
    // Lives for the whole session; "&Exit" only unloads it until it is shown again.
    static play_form* instance();

    MediaControlBar* MMControl1 = nullptr;
    QLabel* Label1 = nullptr; // the piece's title line
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr; // "&Exit"

    // "&Open...": shows the title of `current_classic` and plays it; when the device cannot
    // open or play it, says so and closes this window.
    void AI_OPEN_Click();
    // "&Exit": stops the piece and unloads the window.
    void Command1_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void showEvent(QShowEvent* event) override;

private:
    void openOncePerShowing();
    bool openPending_ = false;
};

} // namespace tonmarra
