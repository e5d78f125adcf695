// Pictures of the main window: the piano, the stop watch and digits the games show, and the
// program's icon.
#include "generator.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// A grand piano seen from above the keyboard: lid raised, a row of keys, a music stand with a
// little score on it.
QImage drawPiano() {
    QImage img = newPicture(234, 289, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Body of the piano.
    QPainterPath body;
    body.moveTo(20, 150);
    body.cubicTo(20, 40, 120, 20, 170, 30);
    body.cubicTo(220, 40, 220, 110, 214, 150);
    body.closeSubpath();
    QLinearGradient wood(0, 20, 0, 160);
    wood.setColorAt(0, QColor(60, 40, 30));
    wood.setColorAt(1, QColor(20, 12, 8));
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(wood);
    p.drawPath(body);

    // Raised lid, seen as a lighter band with its prop.
    p.setBrush(QColor(90, 62, 45));
    QPainterPath lid;
    lid.moveTo(30, 140);
    lid.cubicTo(40, 60, 120, 40, 168, 44);
    lid.lineTo(150, 30);
    lid.cubicTo(100, 26, 30, 50, 24, 140);
    lid.closeSubpath();
    p.drawPath(lid);
    p.setPen(QPen(QColor(200, 170, 90), 3));
    p.drawLine(QPointF(120, 60), QPointF(140, 120));

    // Music stand with a small score.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(40, 26, 18));
    p.drawRoundedRect(QRectF(62, 112, 110, 40), 4, 4);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(72, 116, 90, 32));
    p.setPen(QPen(Qt::black, 0.8));
    for (int s = 0; s < 2; ++s)
        for (int l = 0; l < 5; ++l) p.drawLine(QPointF(76, 120 + s * 14 + l * 2.2), QPointF(158, 120 + s * 14 + l * 2.2));
    p.setBrush(Qt::black);
    for (int n = 0; n < 6; ++n) p.drawEllipse(QPointF(84 + n * 12, 122 + (n % 3) * 2.2), 2.0, 1.5);

    // Keyboard: 22 white keys with black keys in groups of two and three.
    const QRectF kb(14, 160, 206, 56);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(25, 16, 10));
    p.drawRect(kb.adjusted(-6, -6, 6, 8));
    const int whites = 22;
    const double kw = kb.width() / whites;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(252, 250, 240));
    for (int i = 0; i < whites; ++i) p.drawRect(QRectF(kb.left() + i * kw, kb.top(), kw, kb.height()));
    p.setBrush(Qt::black);
    // White key i (starting at C) is followed by a black key unless it is E or B.
    for (int i = 0; i < whites - 1; ++i) {
        const int pc = i % 7;
        if (pc == 2 || pc == 6) continue;
        p.drawRect(QRectF(kb.left() + (i + 1) * kw - kw * 0.3, kb.top(), kw * 0.6, kb.height() * 0.62));
    }

    // Legs and pedals.
    p.setBrush(QColor(25, 16, 10));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRect(QRectF(22, 224, 14, 52));
    p.drawRect(QRectF(198, 224, 14, 52));
    p.drawRect(QRectF(96, 224, 42, 34));
    p.setBrush(QColor(220, 180, 60));
    for (int i = 0; i < 3; ++i) p.drawRoundedRect(QRectF(100 + i * 12, 258, 9, 6), 2, 2);
    return img;
}

QImage drawStopWatch() {
    QImage img = newPicture(48, 56, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(20, 2, 8, 8));
    p.drawLine(QPointF(36, 10), QPointF(40, 6));
    QRadialGradient face(QPointF(24, 32), 22);
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(210, 220, 235));
    p.setBrush(face);
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.drawEllipse(QPointF(24, 32), 20, 20);
    p.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(24, 32);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, -17), QPointF(0, -14));
        p.restore();
    }
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawLine(QPointF(24, 32), QPointF(33, 22));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(24, 32), QPointF(24, 19));
    return img;
}

// Seven-segment digits, lit red on black, as on a race clock.
QImage drawDigit(int d) {
    static const char* segments[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
    QImage img = newPicture(20, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QString on = QString::fromLatin1(segments[d]);
    auto seg = [&](char s, QLineF line) {
        p.setPen(QPen(on.contains(QLatin1Char(s)) ? QColor(255, 40, 30) : QColor(50, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(line);
    };
    seg('a', QLineF(5, 4, 15, 4));
    seg('b', QLineF(16, 5, 16, 15));
    seg('c', QLineF(16, 17, 16, 27));
    seg('d', QLineF(5, 28, 15, 28));
    seg('e', QLineF(4, 17, 4, 27));
    seg('f', QLineF(4, 5, 4, 15));
    seg('g', QLineF(5, 16, 15, 16));
    return img;
}

// The program icon: a treble clef over a few piano keys.
QImage drawIcon() {
    QImage img = newPicture(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 256);
    bg.setColorAt(0, QColor(70, 120, 220));
    bg.setColorAt(1, QColor(30, 60, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    // keys
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::white);
    for (int i = 0; i < 7; ++i) p.drawRect(QRectF(28 + i * 28.6, 160, 28.6, 70));
    p.setBrush(Qt::black);
    for (int i : {0, 1, 3, 4, 5}) p.drawRect(QRectF(28 + (i + 1) * 28.6 - 9, 160, 18, 42));
    // staff
    p.setPen(QPen(Qt::white, 4));
    for (int l = 0; l < 5; ++l) p.drawLine(QPointF(30, 40 + l * 24), QPointF(226, 40 + l * 24));
    // a simple treble clef: spiral, stem and tail
    QPainterPath clef;
    clef.moveTo(100, 150);
    clef.cubicTo(70, 150, 64, 110, 90, 100);
    clef.cubicTo(120, 90, 135, 120, 110, 132);
    clef.cubicTo(90, 140, 80, 118, 96, 112);
    clef.moveTo(104, 150);
    clef.lineTo(112, 20);
    clef.cubicTo(130, 30, 130, 55, 96, 80);
    clef.cubicTo(60, 105, 70, 130, 96, 118);
    p.setPen(QPen(QColor(255, 215, 0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clef);
    p.setBrush(QColor(255, 215, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(100, 156), 9, 9);
    // a note head
    p.setBrush(Qt::white);
    p.save();
    p.translate(178, 100);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 16, 11);
    p.restore();
    p.setPen(QPen(Qt::white, 5));
    p.drawLine(QPointF(192, 96), QPointF(192, 30));
    return img;
}

RegisterGenerator mainWindow("main window pictures", [](const QString& dataDir) {
    bool ok = savePicture(drawPiano(), dataDir, QStringLiteral("piano.grf"));
    ok &= savePicture(drawStopWatch(), dataDir, QStringLiteral("stop_watch.png"));
    for (int d = 0; d < 10; ++d) ok &= savePicture(drawDigit(d), dataDir, QStringLiteral("digit%1.png").arg(d));
    ok &= savePicture(drawIcon(), dataDir, QStringLiteral("tonmarra.png"));
    return ok;
});

} // namespace
