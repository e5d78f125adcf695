// Pictures of the rhythm drill: the six notes of the rhythm codes, the time signatures, the bar
// line, the final double bar and the tick beside the right selection. They stand on the white
// rhythm boxes, so they are drawn black on transparent, at the sizes the drill places them by.
#include "drills/rhythm_patterns.h"
#include "generator.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

using namespace tonmarra::rhythm;

constexpr int kHeadY = 31; // centre of a note head
constexpr int kStemTop = 5;
constexpr double kHeadRx = 5, kHeadRy = 3.6;

// A note head with its stem up on the right; returns the stem's x.
double drawNote(QPainter& p, double left, bool filled) {
    const double cx = left + kHeadRx + 1;
    p.save();
    p.translate(cx, kHeadY);
    p.rotate(-20);
    p.setPen(QPen(Qt::black, filled ? 1 : 1.6));
    p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(0, 0), kHeadRx - (filled ? 0 : 0.8), kHeadRy - (filled ? 0 : 0.8));
    p.restore();
    const double stemX = cx + kHeadRx - 0.6;
    p.setPen(QPen(Qt::black, 1.3));
    p.drawLine(QPointF(stemX, kHeadY - 1), QPointF(stemX, kStemTop));
    return stemX;
}

void drawDot(QPainter& p, double x) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(x, kHeadY - 1), 1.8, 1.8);
}

QImage drawNoteCode(int code) {
    QImage img = emptyPicture(kNoteWidthPx[std::size_t(code)], kPictureHeightPx);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (code) {
    case 0: { // eighth: a flag hangs from the stem
        const double x = drawNote(p, 1, true);
        QPainterPath flag;
        flag.moveTo(x, kStemTop);
        flag.cubicTo(x + 1, kStemTop + 6, x + 9, kStemTop + 8, x + 6, kStemTop + 16);
        flag.cubicTo(x + 7, kStemTop + 10, x + 2, kStemTop + 9, x, kStemTop + 8);
        flag.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::black);
        p.drawPath(flag);
        break;
    }
    case 1: { // two eighths under one beam
        const double a = drawNote(p, 1, true);
        const double b = drawNote(p, 19, true);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(QRectF(a - 0.6, kStemTop, b - a + 1.2, 4));
        break;
    }
    case 2:
        drawNote(p, 1, true);
        break;
    case 3:
        drawNote(p, 1, true);
        drawDot(p, 18);
        break;
    case 4:
        drawNote(p, 1, false);
        break;
    case 5:
        drawNote(p, 1, false);
        drawDot(p, 18);
        break;
    default:
        break;
    }
    return img;
}

// The two figures of a time signature, stacked: 2/4, 3/4, 4/4, 6/8.
QImage drawTimeSignature(int timeSignature) {
    QImage img = emptyPicture(kTimeSigWidthPx, kPictureHeightPx);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(19);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString upper = QString::number(timeSignature);
    const QString lower = timeSignature == 6 ? QStringLiteral("8") : QStringLiteral("4");
    p.drawText(QRectF(0, 1, kTimeSigWidthPx, 19), Qt::AlignCenter, upper);
    p.drawText(QRectF(0, 19, kTimeSigWidthPx, 19), Qt::AlignCenter, lower);
    return img;
}

QImage drawBarLine() {
    QImage img = emptyPicture(kBarLineWidthPx, kPictureHeightPx);
    QPainter p(&img);
    p.fillRect(QRectF(1, 2, 2, kPictureHeightPx - 4), Qt::black);
    return img;
}

QImage drawBarEnd() {
    QImage img = emptyPicture(kBarEndWidthPx, kPictureHeightPx);
    QPainter p(&img);
    p.fillRect(QRectF(1, 2, 1.5, kPictureHeightPx - 4), Qt::black);
    p.fillRect(QRectF(5, 2, 4, kPictureHeightPx - 4), Qt::black);
    return img;
}

QImage drawTick() {
    QImage img = emptyPicture(kTickSizePx, kTickSizePx);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(3, 16);
    tick.lineTo(11, 25);
    tick.lineTo(27, 4);
    p.setPen(QPen(QColor(0, 90, 0), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(40, 200, 40), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return img;
}

RegisterGenerator rhythmPictures("rhythm pictures", [](const QString& dataDir) {
    bool ok = true;
    for (int code = 0; code < int(kNoteWidthPx.size()); ++code)
        ok &= savePicture(drawNoteCode(code), dataDir, notePictureName(code));
    for (int t : {2, 3, 4, 6})
        ok &= savePicture(drawTimeSignature(t), dataDir, timeSigPictureName(t));
    ok &= savePicture(drawBarLine(), dataDir, barLinePictureName());
    ok &= savePicture(drawBarEnd(), dataDir, barEndPictureName());
    ok &= savePicture(drawTick(), dataDir, tickPictureName());
    return ok;
});

} // namespace
