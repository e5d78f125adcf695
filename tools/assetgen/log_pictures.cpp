// Pictures of the user log window: four ratings of the session, from "keep trying" to
// "excellent", and the notebook beside the percentages.
#include "generator.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

constexpr int kSize = 64;
const QColor kOutline(60, 40, 0);

// A painter on a transparent picture, drawing in a 128 x 128 box.
struct Picture {
    QImage image = newPicture(kSize, kSize);
    QPainter p;
    Picture() {
        image.fill(Qt::transparent);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kSize / 128.0, kSize / 128.0);
    }
    QImage done() {
        p.end();
        return image;
    }
};

QPainterPath starPath(QPointF centre, double outer, double inner) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

void drawStar(QPainter& p, QPointF centre, double outer, QColor fill, double pen) {
    p.setPen(QPen(kOutline, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(starPath(centre, outer, outer * 0.45));
}

// Eyes and a smile; `smile` from 0 (a small calm mouth) to 1 (a wide open grin).
void drawFeatures(QPainter& p, QPointF centre, double scale, double smile) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 60));
    for (double dx : {-18.0, 18.0})
        p.drawEllipse(QPointF(centre.x() + dx * scale, centre.y() - 12 * scale), 6 * scale, 8 * scale);
    p.setBrush(QColor(255, 120, 110, 150));
    for (double dx : {-32.0, 32.0})
        p.drawEllipse(QPointF(centre.x() + dx * scale, centre.y() + 10 * scale), 8 * scale, 5.5 * scale);

    const double half = (12 + 14 * smile) * scale;
    const double depth = (6 + 18 * smile) * scale;
    const double y = centre.y() + 14 * scale;
    QPainterPath mouth;
    mouth.moveTo(centre.x() - half, y);
    mouth.cubicTo(centre.x() - half * 0.6, y + depth, centre.x() + half * 0.6, y + depth, centre.x() + half,
                  y);
    if (smile > 0.6) {
        // An open grin: closed across the top and filled.
        mouth.closeSubpath();
        p.setPen(QPen(kOutline, 4 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(170, 40, 40));
    } else {
        p.setPen(QPen(kOutline, 5 * scale, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(mouth);
}

void drawFace(QPainter& p, QPointF centre, double radius, QColor inner, QColor outer, double smile) {
    QRadialGradient skin(QPointF(centre.x() - radius * 0.25, centre.y() - radius * 0.3), radius * 1.3);
    skin.setColorAt(0, inner);
    skin.setColorAt(1, outer);
    p.setPen(QPen(kOutline, 5));
    p.setBrush(skin);
    p.drawEllipse(centre, radius, radius);
    drawFeatures(p, centre, radius / 58.0, smile);
}

// 0 to 24 %: a calm face with an arrow pointing up, to try again.
QImage drawKeepTrying() {
    Picture pic;
    drawFace(pic.p, QPointF(56, 68), 50, QColor(200, 230, 255), QColor(110, 170, 230), 0.1);
    QPainterPath arrow;
    arrow.moveTo(112, 70);
    arrow.lineTo(112, 30);
    arrow.moveTo(100, 42);
    arrow.lineTo(112, 26);
    arrow.lineTo(124, 42);
    pic.p.setPen(QPen(QColor(40, 160, 60), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pic.p.setBrush(Qt::NoBrush);
    pic.p.drawPath(arrow);
    return pic.done();
}

// 25 to 49 %: a smiling face.
QImage drawGood() {
    Picture pic;
    drawFace(pic.p, QPointF(64, 64), 56, QColor(255, 245, 150), QColor(250, 200, 30), 0.45);
    return pic.done();
}

// 50 to 74 %: a grin and a star.
QImage drawVeryGood() {
    Picture pic;
    drawFace(pic.p, QPointF(58, 70), 52, QColor(255, 245, 150), QColor(250, 200, 30), 1.0);
    drawStar(pic.p, QPointF(106, 24), 20, QColor(255, 215, 0), 3);
    return pic.done();
}

// 75 % and more: a big golden star that beams, with sparkles.
QImage drawExcellent() {
    Picture pic;
    QRadialGradient gold(QPointF(54, 50), 70);
    gold.setColorAt(0, QColor(255, 250, 170));
    gold.setColorAt(1, QColor(255, 180, 0));
    pic.p.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pic.p.setBrush(gold);
    pic.p.drawPath(starPath(QPointF(64, 70), 60, 28));
    drawFeatures(pic.p, QPointF(64, 72), 0.5, 1.0);
    pic.p.setPen(QPen(QColor(255, 80, 120), 4, Qt::SolidLine, Qt::RoundCap));
    for (QPointF s : {QPointF(14, 16), QPointF(114, 14)}) {
        pic.p.drawLine(s - QPointF(8, 0), s + QPointF(8, 0));
        pic.p.drawLine(s - QPointF(0, 8), s + QPointF(0, 8));
    }
    return pic.done();
}

// A small spiral notebook with ruled lines and a pencil.
QImage drawNotebook() {
    Picture pic;
    QPainter& p = pic.p;
    p.setPen(QPen(kOutline, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 252, 235));
    p.drawRoundedRect(QRectF(22, 12, 84, 106), 8, 8);
    p.setPen(QPen(QColor(90, 140, 220), 3));
    for (int y = 42; y <= 102; y += 15)
        p.drawLine(QPointF(36, y), QPointF(96, y));
    p.setPen(QPen(QColor(220, 60, 60), 3));
    p.drawLine(QPointF(40, 30), QPointF(40, 112));
    // The spiral rings along the left edge.
    p.setPen(QPen(QColor(90, 90, 100), 4));
    p.setBrush(Qt::NoBrush);
    for (int y = 24; y <= 104; y += 16)
        p.drawEllipse(QRectF(14, y, 16, 9));
    // A pencil lying across the corner.
    p.save();
    p.translate(98, 92);
    p.rotate(-45);
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 40));
    p.drawRect(QRectF(-34, -6, 52, 12));
    p.setBrush(QColor(240, 150, 150));
    p.drawRect(QRectF(-44, -6, 10, 12));
    QPainterPath tip;
    tip.moveTo(18, -6);
    tip.lineTo(32, 0);
    tip.lineTo(18, 6);
    tip.closeSubpath();
    p.setBrush(QColor(240, 210, 160));
    p.drawPath(tip);
    p.restore();
    return pic.done();
}

const RegisterGenerator logPictures("log pictures", [](const QString& dataDir) {
    bool ok = savePicture(drawKeepTrying(), dataDir, QStringLiteral("log_rating0.png"));
    ok = savePicture(drawGood(), dataDir, QStringLiteral("log_rating1.png")) && ok;
    ok = savePicture(drawVeryGood(), dataDir, QStringLiteral("log_rating2.png")) && ok;
    ok = savePicture(drawExcellent(), dataDir, QStringLiteral("log_rating3.png")) && ok;
    ok = savePicture(drawNotebook(), dataDir, QStringLiteral("log_notebook.png")) && ok;
    return ok;
});

} // namespace
