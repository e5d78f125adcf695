// Key pictures of the on-screen keyboard: plain white and black keys, the pressed white key and
// the lit keys of the chord dictionary and the piano key game. Sized so that, at 96 pixels to
// the inch, they show at the keyboard's design sizes: white 22.5 x 75 pt, black 12 x 41.25 pt.
#include "generator.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWhiteW = 30, kWhiteH = 100;
constexpr int kBlackW = 16, kBlackH = 55;

// A key seen from above: flat face, rounded front corners, a thin outline. `top` and `bottom`
// colour the face from the back of the key to its front.
QImage whiteKey(QColor top, QColor bottom, QColor outline) {
    QImage img = newPicture(kWhiteW, kWhiteH, QImage::Format_ARGB32_Premultiplied);
    img.fill(outline);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(1, -4, kWhiteW - 2, kWhiteH + 4 - 1), 3, 3);
    QLinearGradient g(0, 0, 0, kWhiteH);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(face);
    // The front edge of the key, a little darker.
    p.setBrush(bottom.darker(112));
    p.drawRoundedRect(QRectF(1, kWhiteH - 6, kWhiteW - 2, 5), 2, 2);
    return img;
}

QImage blackKey(QColor face, QColor front, QColor edge) {
    QImage img = newPicture(kBlackW, kBlackH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Sides catch a little light; the top face is flat; the front slopes down towards the player.
    p.setBrush(edge);
    p.drawRect(QRectF(1, 0, kBlackW - 2, kBlackH - 1));
    QLinearGradient g(0, 0, 0, kBlackH);
    g.setColorAt(0, face);
    g.setColorAt(1, face.lighter(130));
    p.setBrush(g);
    p.drawRect(QRectF(2.5, 0, kBlackW - 5, kBlackH - 10));
    p.setBrush(front);
    QPainterPath slope;
    slope.moveTo(2.5, kBlackH - 10);
    slope.lineTo(kBlackW - 2.5, kBlackH - 10);
    slope.lineTo(kBlackW - 1, kBlackH - 1);
    slope.lineTo(1, kBlackH - 1);
    slope.closeSubpath();
    p.drawPath(slope);
    return img;
}

RegisterGenerator keyboardPictures("keyboard pictures", [](const QString& dataDir) {
    const QImage white = whiteKey(QColor(255, 255, 255), QColor(238, 238, 232), QColor(70, 70, 70));
    bool ok = savePicture(white, dataDir, QStringLiteral("qv_key_w.1"));
    ok &= savePicture(white, dataDir, QStringLiteral("qv_key_w.0"));
    // Pressed: the key goes down into the shadow of its neighbours.
    ok &= savePicture(whiteKey(QColor(170, 170, 170), QColor(225, 225, 220), QColor(70, 70, 70)), dataDir,
               QStringLiteral("qv_keywp.1"));
    ok &= savePicture(blackKey(QColor(20, 20, 20), QColor(70, 70, 70), QColor(45, 45, 45)), dataDir,
               QStringLiteral("qv_key_b.1"));
    // Lit keys: a warm, clearly different colour that black labels and yellow labels both read on.
    ok &= savePicture(whiteKey(QColor(255, 214, 60), QColor(255, 170, 20), QColor(120, 70, 0)), dataDir,
               QStringLiteral("keywhite.mag"));
    ok &= savePicture(blackKey(QColor(200, 40, 20), QColor(240, 90, 50), QColor(120, 20, 10)), dataDir,
               QStringLiteral("keyblack.mag"));
    return ok;
});

} // namespace
