#pragma once
// What a wrong played key leaves for a moment, so the child sees what was played: a grey note on
// a staff, or a grey key on a keyboard picture. Both are painted at once and go by themselves
// after the same moment, timed by the program's clock.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <functional>

namespace tonmarra {

class Form;

inline constexpr int kPlayedNoteShownMs = 800;
QColor playedGrey();

// Runs `onEnd` once the moment has passed since the last `start`, as `clock()` reads the time: a
// blocking pause of the window counts, so the mark never outstays a moment spent without events.
class PlayedMoment : public QObject {
public:
    explicit PlayedMoment(std::function<void()> onEnd, QObject* parent = nullptr);
    void start();
    void stop();
    bool running() const { return poll_.isActive(); }

private:
    void check();
    std::function<void()> onEnd_;
    QTimer poll_;
    double startedAt_ = 0;
};

// The grey head centred at `centre` (window units), `head` wide and high, with a sharp to its left
// for a black key. One mark per window: showing it again moves it and starts its moment anew.
void showPlayedNoteHead(Form& window, QPointF centre, QSizeF head, bool sharp);
// The window's grey note while it shows, else nullptr.
QWidget* shownPlayedNote(const QWidget& window);

} // namespace tonmarra
