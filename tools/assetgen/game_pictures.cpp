// Pictures of the game windows: the happy bonus face and the sad penalty face, the sliding note
// with its face (plain, and glowing orange once it is saved), the ledger line that goes with it,
// the cloud a rocket leaves at launch, and the Drive game's race car and road signs.
#include "generator.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <tuple>

namespace {

// A round face 32 x 32: green and smiling for the bonus, blue-grey and frowning for the penalty.
QImage drawScoreFace(bool happy) {
    QImage img = emptyPicture(32, 32);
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
    QImage img = emptyPicture(53, 29);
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
    QImage img = newPicture(73, 2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// A puff of smoke 40 x 24.
QImage drawCloud() {
    QImage img = emptyPicture(40, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 160), 1));
    p.setBrush(QColor(235, 235, 240));
    for (const auto& [x, y, r] :
         {std::tuple{10.0, 15.0, 8.0}, {20.0, 10.0, 9.0}, {30.0, 15.0, 8.0}, {20.0, 17.0, 6.5}})
        p.drawEllipse(QPointF(x, y), r, r * 0.8);
    return img;
}

// The race car of the Drive game, seen from the side, nose to the left: `w` x `h` pixels.
QImage drawRaceCar(int w, int h) {
    QImage img = emptyPicture(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(w / 48.0, h / 28.0);
    QPainterPath body;
    body.moveTo(2, 19);
    body.lineTo(6, 13);
    body.lineTo(16, 11);
    body.lineTo(21, 5);
    body.lineTo(31, 5);
    body.lineTo(36, 11);
    body.lineTo(45, 12);
    body.lineTo(46, 20);
    body.lineTo(2, 21);
    body.closeSubpath();
    p.setPen(QPen(QColor(90, 0, 0), 1.2));
    p.setBrush(QColor(225, 20, 20));
    p.drawPath(body);
    // Windows, a racing number and a spoiler.
    p.setBrush(QColor(170, 220, 255));
    p.drawPolygon(QPolygonF({QPointF(22, 7), QPointF(30, 7), QPointF(33, 11), QPointF(19, 11)}));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(27, 15.5), 3.2, 3.2);
    p.setPen(QPen(QColor(20, 20, 20), 1.8));
    p.drawLine(QPointF(42, 12), QPointF(44, 7));
    p.drawLine(QPointF(41, 7), QPointF(47, 7));
    p.setPen(QPen(QColor(20, 20, 20), 1));
    for (double x : {12.0, 37.0}) {
        p.setBrush(QColor(25, 25, 25));
        p.drawEllipse(QPointF(x, 21), 5.5, 5.5);
        p.setBrush(QColor(190, 190, 190));
        p.drawEllipse(QPointF(x, 21), 2.2, 2.2);
    }
    return img;
}

// The fifteen road signs that wander over the Drive game, 32 x 32 each, all different.
QImage drawRoadSign(int i) {
    enum Shape { Octagon, Triangle, Yield, Circle, Diamond, Square };
    struct Sign {
        Shape shape;
        QRgb fill, border, ink;
        const char* text;
    };
    static const Sign kSigns[15] = {
        {Octagon, qRgb(210, 20, 20), qRgb(255, 255, 255), qRgb(255, 255, 255), "STOP"},
        {Triangle, qRgb(255, 255, 255), qRgb(210, 20, 20), qRgb(0, 0, 0), "!"},
        {Yield, qRgb(255, 255, 255), qRgb(210, 20, 20), qRgb(210, 20, 20), ""},
        {Circle, qRgb(255, 255, 255), qRgb(210, 20, 20), qRgb(0, 0, 0), "30"},
        {Diamond, qRgb(255, 210, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), "?"},
        {Circle, qRgb(20, 80, 200), qRgb(255, 255, 255), qRgb(255, 255, 255), "P"},
        {Square, qRgb(20, 130, 60), qRgb(255, 255, 255), qRgb(255, 255, 255), "GO"},
        {Circle, qRgb(210, 20, 20), qRgb(255, 255, 255), qRgb(255, 255, 255), "-"},
        {Triangle, qRgb(255, 210, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), "Z"},
        {Circle, qRgb(255, 255, 255), qRgb(210, 20, 20), qRgb(0, 0, 0), "50"},
        {Diamond, qRgb(255, 140, 0), qRgb(0, 0, 0), qRgb(0, 0, 0), "!"},
        {Square, qRgb(20, 80, 200), qRgb(255, 255, 255), qRgb(255, 255, 255), "i"},
        {Octagon, qRgb(130, 0, 160), qRgb(255, 255, 255), qRgb(255, 255, 255), "SLOW"},
        {Circle, qRgb(255, 255, 255), qRgb(210, 20, 20), qRgb(0, 0, 0), "10"},
        {Triangle, qRgb(255, 255, 255), qRgb(20, 80, 200), qRgb(20, 80, 200), "~"},
    };
    const Sign& s = kSigns[i];
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(QColor(s.border), 2.5));
    p.setBrush(QColor(s.fill));
    switch (s.shape) {
    case Octagon: {
        QPolygonF o;
        for (double a : {22.5, 67.5, 112.5, 157.5, 202.5, 247.5, 292.5, 337.5})
            o << QPointF(16 + 14.5 * std::cos(a * M_PI / 180), 16 + 14.5 * std::sin(a * M_PI / 180));
        p.drawPolygon(o);
        break;
    }
    case Triangle:
        p.drawPolygon(QPolygonF({QPointF(16, 2.5), QPointF(30, 29), QPointF(2, 29)}));
        break;
    case Yield:
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(30, 3), QPointF(16, 29.5)}));
        break;
    case Circle:
        p.drawEllipse(QPointF(16, 16), 14, 14);
        break;
    case Diamond:
        p.drawPolygon(QPolygonF({QPointF(16, 1.5), QPointF(30.5, 16), QPointF(16, 30.5), QPointF(1.5, 16)}));
        break;
    case Square:
        p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 4, 4);
        break;
    }
    const QString text = QString::fromLatin1(s.text);
    if (text == QLatin1String("-")) {
        p.fillRect(QRectF(7, 13.5, 18, 5), Qt::white);
    } else if (!text.isEmpty()) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        font.setPixelSize(text.size() >= 4 ? 8 : text.size() == 2 ? 12 : 15);
        p.setFont(font);
        p.setPen(QColor(s.ink));
        const QRectF box = s.shape == Triangle ? QRectF(0, 9, 32, 20) : QRectF(0, 0, 32, 32);
        p.drawText(box, Qt::AlignCenter, text);
    }
    return img;
}

// A sharp or flat sign in `ink`, filling a 32 x 40 box.
void drawAccidentalSign(QPainter& p, bool isSharp, QColor ink) {
    p.setRenderHint(QPainter::Antialiasing);
    if (isSharp) {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(12, 6), QPointF(12, 36));
        p.drawLine(QPointF(20, 4), QPointF(20, 34));
        p.setPen(QPen(ink, 5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(6, 17), QPointF(26, 12));
        p.drawLine(QPointF(6, 28), QPointF(26, 23));
    } else {
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(11, 3), QPointF(11, 36));
        QPainterPath bowl;
        bowl.moveTo(11, 36);
        bowl.cubicTo(19, 31, 26, 25, 23, 20);
        bowl.cubicTo(20, 16, 14, 18, 11, 23);
        p.setPen(QPen(ink, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bowl);
    }
}

// The player's chosen accidental: a bright sign on the game's dark background.
QImage drawChosenAccidental(bool isSharp) {
    QImage img = emptyPicture(32, 40);
    QPainter p(&img);
    drawAccidentalSign(p, isSharp, QColor(255, 255, 0));
    return img;
}

// The forcing indicator: the sign on a white badge with a red rim, 36 x 44.
QImage drawForcedAccidental(bool isSharp) {
    QImage img = emptyPicture(36, 44);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 20, 20), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 33, 41), 8, 8);
    p.translate(2, 2);
    drawAccidentalSign(p, isSharp, QColor(200, 0, 0));
    return img;
}

RegisterGenerator gamePictures("game pictures", [](const QString& dataDir) {
    bool ok = savePicture(drawScoreFace(true), dataDir, QStringLiteral("face_bon.grf"));
    ok &= savePicture(drawScoreFace(false), dataDir, QStringLiteral("face_pen.grf"));
    ok &= savePicture(drawNoteFace(false), dataDir, QStringLiteral("g_face.grf"));
    ok &= savePicture(drawNoteFace(true), dataDir, QStringLiteral("org_face.grf"));
    ok &= savePicture(drawLedgerLine(), dataDir, QStringLiteral("ledger.png"));
    ok &= savePicture(drawCloud(), dataDir, QStringLiteral("cloud.png"));
    ok &= savePicture(drawRaceCar(32, 19), dataDir, QStringLiteral("race_car.png"));
    ok &= savePicture(drawRaceCar(48, 28), dataDir, QStringLiteral("drive_by.png"));
    for (int i = 0; i < 15; ++i)
        ok &= savePicture(drawRoadSign(i), dataDir, QStringLiteral("sign%1.png").arg(i));
    ok &= savePicture(drawChosenAccidental(true), dataDir, QStringLiteral("pk_sharp.png"));
    ok &= savePicture(drawChosenAccidental(false), dataDir, QStringLiteral("pk_flat.png"));
    ok &= savePicture(drawForcedAccidental(true), dataDir, QStringLiteral("pk_force_sharp.png"));
    ok &= savePicture(drawForcedAccidental(false), dataDir, QStringLiteral("pk_force_flat.png"));
    return ok;
});

} // namespace
