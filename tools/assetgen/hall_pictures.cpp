// Pictures of the Hall of Fame window: the 24 flags (32 x 32, the flag itself 32 x 24 in the
// middle), the trophy, the name plate and the frame that points at the chosen flag.
#include "generator.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr double kW = 32, kH = 24;

const QColor kRed(206, 17, 38);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 40, 104);
const QColor kNavy(1, 33, 105);
const QColor kGreen(0, 146, 70);
const QColor kYellow(255, 205, 0);

QPainterPath starPath(QPointF c, double outer, double inner, int points = 5, double turn = 0) {
    QPainterPath star;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    return star;
}

void star(QPainter& p, QPointF c, double r, QColor colour, int points = 5, double turn = 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(starPath(c, r, r * 0.42, points, turn));
}

void fill(QPainter& p, QRectF r, QColor c) {
    p.fillRect(r, c);
}

// Stripes across (horizontal) or down (vertical), in equal parts unless weights are given.
void stripes(QPainter& p, bool horizontal, std::initializer_list<QColor> colours,
             std::initializer_list<double> weights = {}) {
    std::vector<double> w(weights);
    if (w.empty()) w.assign(colours.size(), 1.0);
    double total = 0;
    for (double x : w)
        total += x;
    double at = 0;
    std::size_t i = 0;
    for (const QColor& c : colours) {
        const double part = w[i++] / total;
        if (horizontal)
            fill(p, QRectF(0, at * kH, kW, part * kH), c);
        else
            fill(p, QRectF(at * kW, 0, part * kW, kH), c);
        at += part;
    }
}

// A Nordic cross: the upright a little toward the hoist.
void nordic(QPainter& p, QColor field, QColor cross, std::optional<QColor> border = {}) {
    fill(p, QRectF(0, 0, kW, kH), field);
    const double cx = 11.5, cy = kH / 2;
    if (border) {
        fill(p, QRectF(cx - 4.5, 0, 9, kH), *border);
        fill(p, QRectF(0, cy - 4.5, kW, 9), *border);
    }
    const double half = border ? 2.25 : 2.75;
    fill(p, QRectF(cx - half, 0, half * 2, kH), cross);
    fill(p, QRectF(0, cy - half, kW, half * 2), cross);
}

// The Union Jack in the rectangle r.
void unionJack(QPainter& p, QRectF r) {
    p.save();
    p.setClipRect(r);
    fill(p, r, kNavy);
    const double unit = r.height() / 30.0;
    p.setPen(QPen(kWhite, 6 * unit));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.setPen(QPen(QColor(200, 16, 46), 2 * unit));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    const QPointF c = r.center();
    fill(p, QRectF(c.x() - 5 * unit, r.top(), 10 * unit, r.height()), kWhite);
    fill(p, QRectF(r.left(), c.y() - 5 * unit, r.width(), 10 * unit), kWhite);
    fill(p, QRectF(c.x() - 3 * unit, r.top(), 6 * unit, r.height()), QColor(200, 16, 46));
    fill(p, QRectF(r.left(), c.y() - 3 * unit, r.width(), 6 * unit), QColor(200, 16, 46));
    p.restore();
}

void australia(QPainter& p) {
    fill(p, QRectF(0, 0, kW, kH), kNavy);
    unionJack(p, QRectF(0, 0, kW / 2, kH / 2));
    star(p, {8, 18}, 3.2, kWhite, 7);
    star(p, {24, 19.5}, 1.9, kWhite, 7);
    star(p, {19.5, 10}, 1.9, kWhite, 7);
    star(p, {24, 4.5}, 1.9, kWhite, 7);
    star(p, {28.5, 9}, 1.9, kWhite, 7);
    star(p, {26.2, 12.5}, 1.0, kWhite, 5);
}

void austria(QPainter& p) {
    stripes(p, true, {QColor(237, 41, 57), kWhite, QColor(237, 41, 57)});
}

void brazil(QPainter& p) {
    fill(p, QRectF(0, 0, kW, kH), QColor(0, 151, 57));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(254, 221, 0));
    p.drawPolygon(QPolygonF(
        {QPointF(kW / 2, 2.5), QPointF(kW - 2.5, kH / 2), QPointF(kW / 2, kH - 2.5), QPointF(2.5, kH / 2)}));
    p.setBrush(QColor(0, 39, 118));
    p.drawEllipse(QPointF(kW / 2, kH / 2), 5.8, 5.8);
    p.setPen(QPen(kWhite, 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(kW / 2 - 9, kH / 2 - 4, 18, 14), 55 * 16, 70 * 16);
}

void canada(QPainter& p) {
    stripes(p, false, {QColor(216, 6, 33), kWhite, QColor(216, 6, 33)}, {1, 2, 1});
    // A simplified maple leaf: a three-lobed star shape on a short stem.
    QPainterPath leaf;
    const double cx = kW / 2, cy = 12;
    const std::array<QPointF, 23> pts{{
        {0, -7.5},   {1.4, -4.6},  {3.0, -5.4},  {2.4, -1.2},  {4.6, -3.6},  {5.2, -2.2},
        {7.2, -2.6}, {6.4, 0.2},   {7.4, 1.0},   {3.4, 4.0},   {3.8, 5.4},   {0.4, 4.8},
        {0.4, 8.0},  {-0.4, 8.0},  {-0.4, 4.8},  {-3.8, 5.4},  {-3.4, 4.0},  {-7.4, 1.0},
        {-6.4, 0.2}, {-7.2, -2.6}, {-5.2, -2.2}, {-4.6, -3.6}, {-2.4, -1.2},
    }};
    leaf.moveTo(cx + pts[0].x(), cy + pts[0].y());
    for (std::size_t i = 1; i < pts.size(); ++i)
        leaf.lineTo(cx + pts[i].x(), cy + pts[i].y());
    leaf.lineTo(cx - 3.0, cy - 5.4);
    leaf.lineTo(cx - 1.4, cy - 4.6);
    leaf.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(216, 6, 33));
    p.drawPath(leaf);
}

void denmark(QPainter& p) {
    nordic(p, QColor(200, 16, 46), kWhite);
}
void finland(QPainter& p) {
    nordic(p, kWhite, QColor(0, 47, 108));
}
void france(QPainter& p) {
    stripes(p, false, {QColor(0, 35, 149), kWhite, QColor(237, 41, 57)});
}
void germany(QPainter& p) {
    stripes(p, true, {QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)});
}
void ireland(QPainter& p) {
    stripes(p, false, {QColor(22, 155, 98), kWhite, QColor(255, 136, 62)});
}
void italy(QPainter& p) {
    stripes(p, false, {QColor(0, 146, 70), kWhite, QColor(206, 43, 55)});
}

void japan(QPainter& p) {
    fill(p, QRectF(0, 0, kW, kH), kWhite);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 0, 45));
    p.drawEllipse(QPointF(kW / 2, kH / 2), 7.2, 7.2);
}

void mexico(QPainter& p) {
    stripes(p, false, {QColor(0, 104, 71), kWhite, QColor(206, 17, 38)});
    // The eagle on its cactus, as a small brown bird over a green wreath.
    p.setPen(QPen(QColor(0, 104, 71), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(kW / 2 - 4, kH / 2 - 3.5, 8, 8), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(140, 85, 30));
    p.drawEllipse(QPointF(kW / 2, kH / 2 - 0.5), 2.6, 2.2);
    p.drawEllipse(QPointF(kW / 2 + 1.6, kH / 2 - 2.6), 1.1, 1.1);
}

void netherlands(QPainter& p) {
    stripes(p, true, {QColor(174, 28, 40), kWhite, QColor(33, 70, 139)});
}
void norway(QPainter& p) {
    nordic(p, QColor(186, 12, 47), QColor(0, 32, 91), kWhite);
}

void newZealand(QPainter& p) {
    fill(p, QRectF(0, 0, kW, kH), kNavy);
    unionJack(p, QRectF(0, 0, kW / 2, kH / 2));
    const std::array<QPointF, 4> stars{{{24, 19.5}, {20.5, 10.5}, {24, 4.5}, {28, 9}}};
    for (const QPointF& s : stars) {
        star(p, s, 2.5, kWhite);
        star(p, s, 1.7, QColor(200, 16, 46));
    }
}

void portugal(QPainter& p) {
    stripes(p, false, {QColor(0, 102, 0), QColor(255, 0, 0)}, {2, 3});
    const QPointF c(kW * 0.4, kH / 2);
    p.setPen(QPen(QColor(255, 204, 0), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.2, 5.2);
    p.drawLine(QPointF(c.x() - 5.2, c.y()), QPointF(c.x() + 5.2, c.y()));
    p.setPen(QPen(kWhite, 0.6));
    p.setBrush(QColor(255, 0, 0));
    p.drawRoundedRect(QRectF(c.x() - 2.3, c.y() - 2.8, 4.6, 5.4), 1.2, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRect(QRectF(c.x() - 1.4, c.y() - 1.8, 2.8, 3.4));
    p.setBrush(QColor(0, 56, 168));
    p.drawRect(QRectF(c.x() - 0.6, c.y() - 1.0, 1.2, 1.8));
}

void russia(QPainter& p) {
    stripes(p, true, {kWhite, QColor(0, 57, 166), QColor(213, 43, 30)});
}

void spain(QPainter& p) {
    stripes(p, true, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(170, 21, 27)}, {1, 2, 1});
    // The arms, as a small red and white shield under a crown, toward the hoist.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 21, 27));
    p.drawRoundedRect(QRectF(8, 9.5, 5, 6), 1.5, 1.5);
    p.setBrush(QColor(200, 160, 0));
    p.drawRect(QRectF(8.2, 8, 4.6, 1.3));
    p.setBrush(kWhite);
    p.drawRect(QRectF(10.2, 10.5, 2, 2));
}

void sweden(QPainter& p) {
    nordic(p, QColor(0, 106, 167), QColor(254, 204, 0));
}

void switzerland(QPainter& p) {
    // A square flag: white margins of the picture stay transparent.
    const QRectF sq(4, 0, kH, kH);
    fill(p, sq, QColor(218, 41, 28));
    const QPointF c = sq.center();
    fill(p, QRectF(c.x() - 2.5, c.y() - 7.5, 5, 15), kWhite);
    fill(p, QRectF(c.x() - 7.5, c.y() - 2.5, 15, 5), kWhite);
}

void turkey(QPainter& p) {
    fill(p, QRectF(0, 0, kW, kH), QColor(227, 10, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(12, kH / 2), 6, 6);
    p.setBrush(QColor(227, 10, 23));
    p.drawEllipse(QPointF(13.5, kH / 2), 4.8, 4.8);
    star(p, {20.5, kH / 2}, 2.8, kWhite, 5, -M_PI / 2);
}

void unitedKingdom(QPainter& p) {
    unionJack(p, QRectF(0, 0, kW, kH));
}
void iceland(QPainter& p) {
    nordic(p, QColor(2, 82, 156), QColor(220, 30, 53), kWhite);
}

void usa(QPainter& p) {
    for (int i = 0; i < 13; ++i)
        fill(p, QRectF(0, i * kH / 13, kW, kH / 13 + 0.01), i % 2 == 0 ? QColor(178, 34, 52) : kWhite);
    const QRectF canton(0, 0, kW * 0.42, kH * 7 / 13);
    fill(p, canton, QColor(60, 59, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < (row % 2 == 0 ? 4 : 3); ++col) {
            const double x = canton.left() + 1.9 + col * 3.4 + (row % 2 == 0 ? 0 : 1.7);
            const double y = canton.top() + 1.5 + row * 2.5;
            p.drawEllipse(QPointF(x, y), 0.65, 0.65);
        }
}

// In the order of the country table of the Hall of Fame window.
const std::array<std::function<void(QPainter&)>, 24> kFlags{
    australia, austria, brazil, canada,      denmark,     finland,       france,     germany,
    ireland,   italy,   japan,  mexico,      netherlands, norway,        newZealand, portugal,
    russia,    spain,   sweden, switzerland, turkey,      unitedKingdom, iceland,    usa,
};

QImage flag(int i) {
    QImage image = newPicture(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(0, 4);
    p.save();
    p.setClipRect(QRectF(0, 0, kW, kH));
    kFlags[std::size_t(i)](p);
    p.restore();
    // A thin dark edge keeps white flags apart from the brown window.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 30, 20), 1));
    p.setBrush(Qt::NoBrush);
    if (i == 19)
        p.drawRect(QRect(4, 0, 23, 23));
    else
        p.drawRect(QRect(0, 0, 31, 23));
    p.end();
    return image;
}

QImage trophy() {
    constexpr int size = 192;
    QImage image = newPicture(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(90, 60, 0);
    QLinearGradient gold(40, 0, 152, 0);
    gold.setColorAt(0, QColor(200, 150, 20));
    gold.setColorAt(0.35, QColor(255, 235, 120));
    gold.setColorAt(1, QColor(190, 135, 10));
    p.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // Handles behind the cup.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 14, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(18, 30, 56, 60), 90 * 16, 180 * 16);
    p.drawArc(QRectF(118, 30, 56, 60), -90 * 16, 180 * 16);
    p.setPen(QPen(QColor(235, 190, 50), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(18, 30, 56, 60), 90 * 16, 180 * 16);
    p.drawArc(QRectF(118, 30, 56, 60), -90 * 16, 180 * 16);

    // The bowl.
    QPainterPath bowl;
    bowl.moveTo(40, 24);
    bowl.lineTo(152, 24);
    bowl.cubicTo(152, 90, 130, 116, 104, 122);
    bowl.lineTo(88, 122);
    bowl.cubicTo(62, 116, 40, 90, 40, 24);
    bowl.closeSubpath();
    p.setPen(QPen(outline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gold);
    p.drawPath(bowl);
    p.drawEllipse(QRectF(40, 16, 112, 16));
    // Stem, knob and the two-step base.
    p.drawRect(QRectF(88, 122, 16, 22));
    p.drawEllipse(QRectF(78, 126, 36, 12));
    p.drawRoundedRect(QRectF(62, 144, 68, 14), 4, 4);
    p.setBrush(QColor(110, 60, 20));
    p.drawRoundedRect(QRectF(48, 158, 96, 24), 4, 4);
    // A star on the bowl.
    p.setPen(QPen(outline, 2));
    p.setBrush(QColor(255, 250, 200));
    p.drawPath(starPath({96, 66}, 20, 8.5));
    p.end();
    return image;
}

QImage plate() {
    QImage image = newPicture(400, 112, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient brass(0, 0, 0, 112);
    brass.setColorAt(0, QColor(255, 236, 160));
    brass.setColorAt(0.5, QColor(232, 196, 96));
    brass.setColorAt(1, QColor(196, 150, 50));
    p.setPen(QPen(QColor(90, 60, 10), 5));
    p.setBrush(brass);
    p.drawRoundedRect(QRectF(3, 3, 394, 106), 18, 18);
    p.setPen(QPen(QColor(255, 248, 215), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(12, 12, 376, 88), 12, 12);
    // Screws at both ends.
    for (double x : {24.0, 376.0}) {
        p.setPen(QPen(QColor(90, 60, 10), 2));
        p.setBrush(QColor(170, 130, 50));
        p.drawEllipse(QPointF(x, 56), 7, 7);
        p.drawLine(QPointF(x - 4, 52), QPointF(x + 4, 60));
    }
    p.end();
    return image;
}

QImage pointer() {
    QImage image = newPicture(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A bright frame around the chosen flag, open in the middle so the flag shows.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 20, 0), 8));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
    p.setPen(QPen(QColor(255, 230, 0), 5));
    p.drawRoundedRect(QRectF(4, 4, 56, 56), 8, 8);
    p.end();
    return image;
}

const RegisterGenerator hallPictures("hall of fame pictures", [](const QString& dataDir) {
    bool ok = true;
    for (int i = 0; i < 24; ++i)
        ok = savePicture(flag(i), dataDir, QStringLiteral("hf_flag%1.png").arg(i)) && ok;
    ok = savePicture(trophy(), dataDir, QStringLiteral("hf_trophy.png")) && ok;
    ok = savePicture(plate(), dataDir, QStringLiteral("hf_plate.png")) && ok;
    ok = savePicture(pointer(), dataDir, QStringLiteral("hf_pointer.png")) && ok;
    return ok;
});

} // namespace
