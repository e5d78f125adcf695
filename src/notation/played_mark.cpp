#include "notation/played_mark.h"

#include "platform/clock.h"
#include "platform/form.h"

#include <QPainter>
#include <algorithm>

namespace tonmarra {

namespace {
constexpr int kPollMs = 40;
const QString kMarkName = QStringLiteral("played_note");

// The mark is 1300 units wide: 520 for the sharp, then the 780-wide head.
constexpr double kMarkUnits = 1300, kHeadUnits = 780, kSharpUnits = kMarkUnits - kHeadUnits;

class PlayedNoteMark : public QWidget {
public:
    explicit PlayedNoteMark(QWidget* parent) : QWidget(parent), moment([this] { hide(); }) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(kMarkName);
    }

    PlayedMoment moment;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor grey = playedGrey();
        const double unit = width() / kMarkUnits;
        p.setPen(Qt::NoPen);
        p.setBrush(grey);
        p.drawEllipse(QRectF(kSharpUnits * unit, 0, kHeadUnits * unit, height()));
        if (property("sharp").toBool()) {
            p.setPen(QPen(grey, std::max(1.0, 40 * unit)));
            const double h = height();
            for (double x : {160.0, 320.0})
                p.drawLine(QPointF(x * unit, -0.2 * h), QPointF(x * unit, 1.2 * h));
            for (double y : {0.3, 0.7})
                p.drawLine(QPointF(60 * unit, y * h), QPointF(420 * unit, y * h));
        }
    }
};
} // namespace

QColor playedGrey() {
    return {128, 128, 128};
}

PlayedMoment::PlayedMoment(std::function<void()> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, [this] { check(); });
}

void PlayedMoment::start() {
    startedAt_ = clock().secondsSinceMidnight();
    poll_.start();
}

void PlayedMoment::stop() {
    poll_.stop();
}

void PlayedMoment::check() {
    const double elapsed = clock().secondsSinceMidnight() - startedAt_;
    // Passing midnight ends the moment early rather than never.
    if (elapsed >= 0 && elapsed * 1000 < kPlayedNoteShownMs) return;
    poll_.stop();
    onEnd_();
}

void showPlayedNoteHead(Form& window, QPointF centre, QSizeF head, bool sharp) {
    auto* mark = static_cast<PlayedNoteMark*>(window.findChild<QWidget*>(kMarkName, Qt::FindDirectChildrenOnly));
    if (!mark) mark = new PlayedNoteMark(&window);
    mark->setProperty("sharp", sharp);
    const double unit = head.width() / kHeadUnits;
    window.place(mark, centre.x() - head.width() / 2 - kSharpUnits * unit, centre.y() - head.height() / 2,
                 kMarkUnits * unit, head.height());
    mark->show();
    mark->raise();
    // Painted now: a wrong answer shakes the faces next, and nothing else is painted meanwhile.
    if (window.isVisible()) mark->repaint();
    mark->moment.start();
}

QWidget* shownPlayedNote(const QWidget& window) {
    auto* mark = window.findChild<QWidget*>(kMarkName, Qt::FindDirectChildrenOnly);
    return mark && mark->isVisible() ? mark : nullptr;
}

} // namespace tonmarra
