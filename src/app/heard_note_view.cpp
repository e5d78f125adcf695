#include "app/heard_note_view.h"

#include "notation/pitch.h"
#include "notation/staff_painter.h"

#include <QPainter>
#include <cmath>

namespace tonmarra {

namespace {
constexpr float kEmptyDb = -60.f;
constexpr int kStaffTop = 1470;
constexpr int kNoteX = 2700;
} // namespace

QString heardNoteText(const DetectedNote& note, const QString& keyName) {
    const int cents = int(std::lround(note.cents));
    if (std::abs(cents) <= 5) return keyName + QStringLiteral(", in tune");
    return keyName + QStringLiteral(", %1 cents %2")
                         .arg(std::abs(cents))
                         .arg(cents > 0 ? QStringLiteral("sharp") : QStringLiteral("flat"));
}

void LevelMeter::setLevel(float db) {
    if (db == db_) return;
    db_ = db;
    update();
}

void LevelMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, QColor(40, 40, 40));
    const auto xOf = [&r](float db) {
        return r.left() + int(double(r.width()) * std::clamp((db - kEmptyDb) / -kEmptyDb, 0.f, 1.f));
    };
    const int x = xOf(db_);
    const QColor colour = db_ > -3.f ? QColor(220, 40, 30) : db_ > -12.f ? QColor(230, 180, 20) : QColor(40, 190, 60);
    p.fillRect(QRect(QPoint(r.left(), r.top()), QPoint(x, r.bottom())), colour);
    p.setPen(Qt::white);
    const int gate = xOf(PitchDetector::kGateDb);
    p.drawLine(gate, r.top(), gate, r.bottom());
    p.setPen(Qt::black);
    p.drawRect(r);
}

HeardNoteView::HeardNoteView(QWidget* parent) : PictureBox(parent) {
    setBackColour(Qt::white);
    setBorder(true);
    draw();
}

void HeardNoteView::showNote(std::optional<int> midiKey) {
    key_ = midiKey;
    draw();
}

void HeardNoteView::draw() {
    Canvas& c = canvas();
    c.cls();
    // The staff and two ledger lines each side; notes further out are drawn past the edge.
    c.setScale(-300, kStaffTop - 1100, 3900, kStaffTop + 1680 + 1100);
    const Clef clef = key_ && *key_ < 60 ? Clef::Bass : Clef::Treble;
    drawDrillStaff(c, kStaffTop, 0, -300, 4199);
    drawDrillClef(c, kStaffTop, 0, 0, 0, clef);
    if (!key_) return;
    int letterKey = *key_ - 21;
    const bool sharp = !isWhiteKey(letterKey);
    if (sharp) --letterKey;
    const QString name = QString(letterOf(letterKey)) + (sharp ? QStringLiteral("#") : QString());
    drawDrillNote(c, kNoteX, drillStaffY(letterKey, clef), name, 15, 0, 0, false);
}

} // namespace tonmarra
