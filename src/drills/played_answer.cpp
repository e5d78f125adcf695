#include "drills/played_answer.h"

#include "platform/form.h"
#include "platform/note_input.h"
#include "settings/extra_settings.h"

#include <QPainter>
#include <QTimer>
#include <set>

namespace tonmarra {

namespace {
int pitchClass(int midi) {
    return ((midi % 12) + 12) % 12;
}
} // namespace

bool playedKeyNames(int playedMidi, KeyIndex asked, bool exactOctave) {
    const int askedMidi = midiOfKeyIndex(asked);
    return exactOctave ? playedMidi == askedMidi : pitchClass(playedMidi) == pitchClass(askedMidi);
}

int letterButtonForPlayed(int playedMidi, KeyIndex asked, QChar askedLetter, bool exactOctave) {
    const int right = letterIndexOf(askedLetter);
    if (right < 0) return 0;
    if (playedKeyNames(playedMidi, asked, exactOctave)) return right;
    const int own = letterIndexOf(letterOf(keyIndexOfMidi(playedMidi)));
    return own >= 0 && own != right ? own : (right + 1) % 7;
}

bool sameChord(const std::vector<int>& playedMidi, const std::vector<int>& writtenKeys) {
    std::set<int> played, written;
    for (int m : playedMidi)
        played.insert(pitchClass(m));
    for (int k : writtenKeys)
        written.insert(pitchClass(midiOfKeyIndex(k)));
    return !written.empty() && played == written;
}

namespace {
// The grey head, and a sharp to its left for a black key.
class PlayedNoteMark : public QWidget {
public:
    explicit PlayedNoteMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("played_note"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor grey(128, 128, 128);
        // The widget is 1300 wide: 500 for the sharp, then the 780-wide head.
        const double unit = width() / 1300.0;
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(QRectF(520 * unit, 0, 780 * unit, height()));
        if (sharp_) {
            p.setPen(QPen(grey, std::max(1.0, 40 * unit)));
            const double h = height();
            for (double x : {160.0, 320.0})
                p.drawLine(QPointF(x * unit, -0.2 * h), QPointF(x * unit, 1.2 * h));
            for (double y : {0.3, 0.7})
                p.drawLine(QPointF(60 * unit, y * h), QPointF(420 * unit, y * h));
        }
    }

public:
    bool sharp_ = false;
    QTimer hideTimer;
};
} // namespace

void showPlayedNote(Form& window, Clef clef, int playedMidi, int x) {
    const int key = keyIndexOfMidi(playedMidi);
    const bool black = !isWhiteKey(key);
    const int y = drillStaffY(black ? key - 1 : key, clef);
    // One mark per window, placed anew each time: the window keeps the placement of its controls.
    auto* mark = static_cast<PlayedNoteMark*>(
        window.findChild<QWidget*>(QStringLiteral("played_note"), Qt::FindDirectChildrenOnly));
    if (!mark) {
        mark = new PlayedNoteMark(&window);
        mark->hideTimer.setSingleShot(true);
        QObject::connect(&mark->hideTimer, &QTimer::timeout, mark, &QWidget::hide);
    }
    mark->sharp_ = black;
    window.place(mark, x - 910, y - 195, 1300, 390);
    mark->show();
    mark->raise();
    mark->update();
    mark->hideTimer.start(kPlayedNoteShownMs);
}

bool playedOctaveStrict() {
    return extraSettings().played_octave_strict;
}

} // namespace tonmarra
