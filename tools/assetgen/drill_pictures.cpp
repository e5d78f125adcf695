// Pictures of the drill windows: the faces of a wrong answer, the progress notes in every window
// colour, the setup window's level and note-type pictures, and the bass sight-reading icon.
#include "generator.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

namespace {

// The classic 16-colour palette the windows take their colours from.
constexpr std::array<QRgb, 16> kPalette{
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};

// Black on light colours, white on dark ones.
QColor inkFor(QColor background) {
    const double luma = 0.299 * background.red() + 0.587 * background.green() + 0.114 * background.blue();
    return luma > 140 ? QColor(Qt::black) : QColor(Qt::white);
}

// A treble clef in a box 60 wide and 160 high (y down); the spiral winds round the G line at 96.
void drawTrebleClef(QPainter& p, QColor ink, double penWidth) {
    QPainterPath clef;
    clef.moveTo(31, 96);
    clef.cubicTo(20, 96, 18, 82, 29, 78);
    clef.cubicTo(44, 73, 54, 90, 46, 104);
    clef.cubicTo(38, 118, 12, 118, 7, 100);
    clef.cubicTo(2, 82, 20, 64, 34, 52);
    clef.cubicTo(48, 40, 52, 16, 42, 8);
    clef.cubicTo(32, 2, 24, 22, 27, 40);
    clef.lineTo(37, 138);
    clef.cubicTo(39, 154, 22, 160, 15, 148);
    p.setPen(QPen(ink, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clef);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(19, 145), penWidth * 1.2, penWidth * 1.2);
}

// A bass clef in a box 60 wide and 72 high (y down); its dots sit either side of the F line at 22.
void drawBassClef(QPainter& p, QColor ink, double penWidth) {
    QPainterPath clef;
    clef.moveTo(9, 16);
    clef.cubicTo(8, 2, 28, -2, 37, 6);
    clef.cubicTo(48, 16, 44, 38, 30, 50);
    clef.cubicTo(22, 58, 12, 64, 3, 68);
    p.setPen(QPen(ink, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clef);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(11, 16), penWidth * 1.5, penWidth * 1.5);
    p.drawEllipse(QPointF(54, 12), penWidth * 0.9, penWidth * 0.9);
    p.drawEllipse(QPointF(54, 32), penWidth * 0.9, penWidth * 0.9);
}

// A friendly round face whose eyes look to one side; it shakes its head at a wrong answer.
QImage drawFace(bool lookLeft) {
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(32 / 128.0, 32 / 128.0);
    const double look = lookLeft ? -1 : 1;

    QRadialGradient skin(QPointF(64 + 14 * look, 46), 70);
    skin.setColorAt(0, QColor(255, 240, 120));
    skin.setColorAt(1, QColor(250, 200, 30));
    p.setPen(QPen(QColor(60, 40, 0), 6));
    p.setBrush(skin);
    p.drawEllipse(QPointF(64, 64), 58, 58);

    // Eyes: white with the pupils to the side the face looks.
    p.setPen(QPen(QColor(60, 40, 0), 4));
    p.setBrush(Qt::white);
    for (double ex : {44.0, 84.0})
        p.drawEllipse(QPointF(ex + 4 * look, 54), 14, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 60));
    for (double ex : {44.0, 84.0})
        p.drawEllipse(QPointF(ex + 4 * look + 9 * look, 56), 7.5, 9.5);

    // Rosy cheeks and a gentle smile turned a little to the same side.
    p.setBrush(QColor(255, 120, 110, 150));
    p.drawEllipse(QPointF(30 + 6 * look, 84), 10, 7);
    p.drawEllipse(QPointF(98 + 6 * look, 84), 10, 7);
    p.setPen(QPen(QColor(60, 40, 0), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(46 + 8 * look, 90);
    mouth.cubicTo(54 + 8 * look, 102, 74 + 8 * look, 102, 82 + 8 * look, 90);
    p.drawPath(mouth);
    return img;
}

// A note with a little clef beside it, on a window colour; the treble and bass pictures differ by
// their clef.
QImage drawProgressNote(bool bass, int colour) {
    QImage img = newPicture(55, 29, QImage::Format_ARGB32_Premultiplied);
    const QColor background(kPalette[std::size_t(colour)]);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inkFor(background);

    // The clef, left.
    p.save();
    if (bass) {
        p.translate(5, 6);
        p.scale(16 / 60.0, 17 / 72.0);
        drawBassClef(p, ink, 9);
    } else {
        p.translate(6, 1.5);
        p.scale(12 / 60.0, 26 / 160.0);
        drawTrebleClef(p, ink, 11);
    }
    p.restore();

    // A quaver, right: a tilted filled head, a stem and a flag.
    const QPointF head(37, 21);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.save();
    p.translate(head);
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), 6.2, 4.4);
    p.restore();
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(head.x() + 5.4, head.y() - 1.5), QPointF(head.x() + 5.4, 2));
    QPainterPath flag;
    flag.moveTo(head.x() + 5.4, 2);
    flag.cubicTo(head.x() + 11, 7, head.x() + 16, 10, head.x() + 13, 17);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(flag);
    return img;
}

// Level pictures: a staircase of four steps, the steps climbed so far in colour.
QImage drawLevel(int level) {
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const std::array<QColor, 4> colours{QColor(60, 190, 60), QColor(40, 150, 240), QColor(250, 160, 20),
                                        QColor(230, 40, 40)};
    for (int i = 0; i < 4; ++i) {
        const double h = 5 + i * 5.5;
        const QRectF step(1.5 + i * 7.5, 30.5 - h, 6.5, h);
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(i <= level ? colours[std::size_t(level)] : QColor(235, 235, 235));
        p.drawRoundedRect(step, 1.5, 1.5);
    }
    // A star over the highest step reached.
    QPainterPath star;
    const QPointF c(4.75 + level * 7.5, 30.5 - (5 + level * 5.5) - 5);
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 4.6 : 2.0;
        const double a = -M_PI / 2 + k * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (k == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(120, 80, 0), 0.8));
    p.setBrush(QColor(255, 215, 0));
    p.drawPath(star);
    return img;
}

// Note-type pictures: one accidental each, narrow and centred, so that shown side by side (16
// pixels apart) they read flat, natural, sharp.
QImage drawAccidental(int kind) {
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(20, 20, 110);
    const QPen thin(ink, 1.6, Qt::SolidLine, Qt::FlatCap);
    const QPen thick(ink, 3.2, Qt::SolidLine, Qt::FlatCap);
    switch (kind) {
    case 0: // natural
        p.setPen(thin);
        p.drawLine(QPointF(12.5, 5), QPointF(12.5, 22));
        p.drawLine(QPointF(19.5, 10), QPointF(19.5, 27));
        p.setPen(thick);
        p.drawLine(QPointF(12.5, 13), QPointF(19.5, 10.5));
        p.drawLine(QPointF(12.5, 21.5), QPointF(19.5, 19));
        break;
    case 1: { // flat
        p.setPen(thin);
        p.drawLine(QPointF(12.5, 3), QPointF(12.5, 27));
        QPainterPath bowl;
        bowl.moveTo(12.5, 27);
        bowl.cubicTo(17, 24, 22, 20, 20.5, 16.5);
        bowl.cubicTo(19, 13.5, 15, 15, 12.5, 18);
        p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(bowl);
        break;
    }
    default: // sharp
        p.setPen(thin);
        p.drawLine(QPointF(13, 6), QPointF(13, 28));
        p.drawLine(QPointF(19, 4), QPointF(19, 26));
        p.setPen(thick);
        p.drawLine(QPointF(9.5, 13.5), QPointF(22.5, 10));
        p.drawLine(QPointF(9.5, 21.5), QPointF(22.5, 18));
        break;
    }
    return img;
}

// The bass sight-reading icon: a bass clef on a staff with a note, and a magnifying glass.
QImage drawSightReadBassIcon() {
    QImage img = emptyPicture(32, 32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 252, 235));
    p.drawRoundedRect(QRectF(0.5, 2.5, 31, 24), 3, 3);
    p.setPen(QPen(QColor(90, 90, 90), 0.8));
    for (int l = 0; l < 5; ++l)
        p.drawLine(QPointF(2, 7 + l * 3.6), QPointF(30, 7 + l * 3.6));
    p.save();
    p.translate(3, 7.5);
    p.scale(11 / 60.0, 12 / 72.0);
    drawBassClef(p, QColor(150, 0, 150), 8);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    p.save();
    p.translate(17.5, 10.6);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 2.8, 2.0);
    p.restore();
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.drawLine(QPointF(20, 10), QPointF(20, 3.5));

    // The magnifying glass over the lower right corner.
    p.setPen(QPen(QColor(120, 70, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25.5, 25.5), QPointF(30.5, 30.5));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(170, 220, 255, 140));
    p.drawEllipse(QPointF(21, 21), 5.5, 5.5);
    return img;
}

RegisterGenerator drillPictures("drill pictures", [](const QString& dataDir) {
    bool ok = savePicture(drawFace(true), dataDir, QStringLiteral("face_l.grf"));
    ok &= savePicture(drawFace(false), dataDir, QStringLiteral("face_r.grf"));
    for (int colour = 0; colour < 16; ++colour) {
        ok &= savePicture(drawProgressNote(false, colour), dataDir, QStringLiteral("nft.%1").arg(colour));
        ok &= savePicture(drawProgressNote(true, colour), dataDir, QStringLiteral("nfb.%1").arg(colour));
    }
    for (int level = 0; level < 4; ++level)
        ok &= savePicture(drawLevel(level), dataDir, QStringLiteral("level%1.png").arg(level));
    ok &= savePicture(drawAccidental(0), dataDir, QStringLiteral("type_natural.png"));
    ok &= savePicture(drawAccidental(1), dataDir, QStringLiteral("type_flat.png"));
    ok &= savePicture(drawAccidental(2), dataDir, QStringLiteral("type_sharp.png"));
    ok &= savePicture(drawSightReadBassIcon(), dataDir, QStringLiteral("sr_mgn.gra"));
    return ok;
});

} // namespace
