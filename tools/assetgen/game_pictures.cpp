// Pictures of the game windows: the happy bonus face and the sad penalty face, the sliding note
// with its face (plain, and glowing orange once the rocket has hit it), the ledger line that goes
// with it, and the cloud a rocket leaves at launch.
#include "generator.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <tuple>

namespace {

bool save(const QImage& image, const QString& dataDir, const QString& name) {
    return image.save(dataDir + QLatin1Char('/') + name, "PNG");
}

QImage transparentImage(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A round face 32 x 32: green and smiling for the bonus, blue-grey and frowning for the penalty.
QImage drawScoreFace(bool happy) {
    QImage img = transparentImage(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(32 / 128.0, 32 / 128.0);
    QRadialGradient skin(QPointF(52, 44), 80);
    skin.setColorAt(0, happy ? QColor(200, 255, 160) : QColor(200, 210, 240));
    skin.setColorAt(1, happy ? QColor(40, 190, 40) : QColor(90, 100, 170));
    p.setPen(QPen(QColor(20, 30, 20), 6));
    p.setBrush(skin);
    p.drawEllipse(QPointF(64, 64), 58, 58);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 40));
    p.drawEllipse(QPointF(44, 52), 8, 11);
    p.drawEllipse(QPointF(84, 52), 8, 11);

    p.setPen(QPen(QColor(20, 20, 40), 7, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    if (happy) {
        mouth.moveTo(38, 80);
        mouth.cubicTo(50, 104, 78, 104, 90, 80);
    } else {
        mouth.moveTo(40, 98);
        mouth.cubicTo(52, 78, 76, 78, 88, 98);
        // A tear under one eye.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 200, 255));
        p.drawEllipse(QPointF(88, 70), 5, 8);
        p.setPen(QPen(QColor(20, 20, 40), 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(mouth);
    return img;
}

// The sliding whole note, 53 x 29: an oval ring with a small face in its hollow.
QImage drawNoteFace(bool hit) {
    QImage img = transparentImage(53, 29);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ring = hit ? QColor(255, 140, 0) : QColor(255, 255, 255);
    const QColor hollow = hit ? QColor(255, 220, 120) : QColor(0, 0, 128);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(QRectF(1, 1, 51, 27));
    p.setBrush(hollow);
    p.save();
    p.translate(26.5, 14.5);
    p.rotate(-25);
    p.drawEllipse(QRectF(-12, -9, 24, 18));
    p.restore();

    const QColor ink = hit ? QColor(120, 40, 0) : QColor(255, 255, 0);
    p.setBrush(ink);
    p.drawEllipse(QPointF(22.5, 12), 1.8, 2.2);
    p.drawEllipse(QPointF(30.5, 12), 1.8, 2.2);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    if (hit) {
        // Surprised and delighted.
        p.drawEllipse(QPointF(26.5, 18.5), 2.5, 2.5);
    } else {
        mouth.moveTo(22, 17);
        mouth.cubicTo(24, 20, 29, 20, 31, 17);
        p.drawPath(mouth);
    }
    return img;
}

QImage drawLedgerLine() {
    QImage img(73, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// A puff of smoke 40 x 24.
QImage drawCloud() {
    QImage img = transparentImage(40, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.setBrush(QColor(235, 235, 240));
    for (const auto& [x, y, r] :
         {std::tuple{10.0, 15.0, 8.0}, {20.0, 10.0, 9.0}, {30.0, 15.0, 8.0}, {20.0, 17.0, 6.5}})
        p.drawEllipse(QPointF(x, y), r, r * 0.8);
    return img;
}

RegisterGenerator gamePictures("game pictures", [](const QString& dataDir) {
    bool ok = save(drawScoreFace(true), dataDir, QStringLiteral("face_bon.grf"));
    ok &= save(drawScoreFace(false), dataDir, QStringLiteral("face_pen.grf"));
    ok &= save(drawNoteFace(false), dataDir, QStringLiteral("g_face.grf"));
    ok &= save(drawNoteFace(true), dataDir, QStringLiteral("org_face.grf"));
    ok &= save(drawLedgerLine(), dataDir, QStringLiteral("ledger.png"));
    ok &= save(drawCloud(), dataDir, QStringLiteral("cloud.png"));
    return ok;
});

} // namespace
