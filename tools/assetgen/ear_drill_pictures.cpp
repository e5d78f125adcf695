// Pictures of the note identification drill: the blinking question mark that stands where the
// heard note will be written, and the two hint arrows shown over a wrongly chosen key (pointing
// left to lower keys, right to higher ones).
#include "generator.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// A bold question mark in a yellow disc, 32 x 40 pixels (480 x 600 drill units).
QImage drawQuestion() {
    QImage img = emptyPicture(32, 40);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(128, 0, 0), 2));
    p.setBrush(QColor(255, 230, 40));
    p.drawEllipse(QRectF(1, 5, 30, 30));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(26);
    p.setFont(font);
    p.setPen(QColor(128, 0, 0));
    p.drawText(QRectF(0, 4, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
    return img;
}

// A fat arrow 24 x 18 pixels; `right` points it to the higher keys.
QImage drawHintArrow(bool right) {
    QImage img = emptyPicture(24, 18);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 9);
    arrow.lineTo(11, 1);
    arrow.lineTo(11, 5.5);
    arrow.lineTo(23, 5.5);
    arrow.lineTo(23, 12.5);
    arrow.lineTo(11, 12.5);
    arrow.lineTo(11, 17);
    arrow.closeSubpath();
    if (right) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    p.setBrush(QColor(255, 60, 60));
    p.drawPath(arrow);
    return img;
}

RegisterGenerator earDrillPictures("ear drill pictures", [](const QString& dataDir) {
    bool ok = savePicture(drawQuestion(), dataDir, QStringLiteral("question.png"));
    ok &= savePicture(drawHintArrow(false), dataDir, QStringLiteral("hint_dn.png"));
    ok &= savePicture(drawHintArrow(true), dataDir, QStringLiteral("hint_up.png"));
    return ok;
});

} // namespace
