#include "platform/canvas.h"

#include "platform/form.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace tonmarra {

QPointF toDevice(const ScaleRect& s, QSizeF device, double x, double y) {
    const double w = s.x2 - s.x1, h = s.y2 - s.y1;
    return {w == 0 ? 0 : (x - s.x1) * device.width() / w, h == 0 ? 0 : (y - s.y1) * device.height() / h};
}

namespace {
// Outlines are kept in logical units and mapped whole, so their curves stay curves on the device.
QTransform pathToDevice(const ScaleRect& s, QSizeF device) {
    const QPointF origin = toDevice(s, device, 0, 0), unit = toDevice(s, device, 1, 1);
    return {unit.x() - origin.x(), 0, 0, unit.y() - origin.y(), origin.x(), origin.y()};
}
} // namespace

Canvas::Canvas() { font = QFont(QStringLiteral("Liberation Sans"), 8); }
Canvas::~Canvas() = default;

void Canvas::setScale(double x1, double y1, double x2, double y2) { scale_ = {x1, y1, x2, y2}; }

void Canvas::setFont(const QString& family, double pointSize, bool bold, bool italic) {
    font = classicFont(family, pointSize, bold, italic);
}

Primitive Canvas::base(Primitive::Kind kind) const {
    Primitive p;
    p.kind = kind;
    p.scale = scale_;
    p.pen = foreColour;
    p.fill = fillColour;
    p.filled = fillSolid;
    p.penWidth = drawWidth;
    return p;
}

void Canvas::add(Primitive p) {
    primitives_.push_back(std::move(p));
    if (primitives_.size() > kFlattenLimit) flatten();
    if (onAdded)
        onAdded(primitives_.back());
    else if (onChanged)
        onChanged();
}

void Canvas::line(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    Primitive p = base(Primitive::Kind::Line);
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    if (colour) p.pen = *colour;
    currentX = x2, currentY = y2;
    add(std::move(p));
}

void Canvas::box(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    Primitive p = base(Primitive::Kind::Box);
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    if (colour) p.pen = *colour;
    currentX = x2, currentY = y2;
    add(std::move(p));
}

void Canvas::filledBox(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    Primitive p = base(Primitive::Kind::FilledBox);
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    if (colour) p.pen = *colour;
    p.fill = p.pen;
    p.filled = true;
    currentX = x2, currentY = y2;
    add(std::move(p));
}

void Canvas::circle(double x, double y, double r, std::optional<QColor> colour, double aspect) {
    Primitive p = base(Primitive::Kind::Ellipse);
    p.x1 = x, p.y1 = y, p.radius = r, p.aspect = aspect;
    if (colour) p.pen = *colour;
    currentX = x, currentY = y;
    add(std::move(p));
}

void Canvas::arc(double x, double y, double r, double start, double end, std::optional<QColor> colour,
                 double aspect) {
    Primitive p = base(Primitive::Kind::Ellipse);
    p.x1 = x, p.y1 = y, p.radius = r, p.aspect = aspect;
    p.arc = true, p.startAngle = start, p.endAngle = end;
    p.filled = false;
    if (colour) p.pen = *colour;
    currentX = x, currentY = y;
    add(std::move(p));
}

void Canvas::print(const QString& text, bool endLine) {
    Primitive p = base(Primitive::Kind::Text);
    p.x1 = currentX, p.y1 = currentY;
    p.text = text;
    p.font = font;
    p.opaqueText = !fontTransparent;
    p.textBack = backColour;
    const double w = textWidth(text), h = textHeight(text);
    if (endLine) {
        currentX = scale_.x1;
        currentY += h;
    } else {
        currentX += w;
    }
    add(std::move(p));
}

void Canvas::picture(const QImage& image, double x1, double y1, double x2, double y2) {
    Primitive p = base(Primitive::Kind::Picture);
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.picture = image;
    add(std::move(p));
}

void Canvas::fillPath(const QPainterPath& path, std::optional<QColor> colour) {
    Primitive p = base(Primitive::Kind::Path);
    p.path = path;
    if (colour) p.fill = p.pen = *colour;
    p.filled = true;
    add(std::move(p));
}

void Canvas::cls() {
    primitives_.clear();
    flattened_.reset();
    cache_ = QImage();
    cachedCount_ = 0;
    ++clearCount_;
    currentX = scale_.x1;
    currentY = scale_.y1;
    if (onChanged) onChanged();
}

namespace {
// Pixels per logical unit, horizontally and vertically, at the design size.
QSizeF unitsPerPixel(const ScaleRect& s, QSizeF design) {
    return {std::fabs(s.x2 - s.x1) / design.width(), std::fabs(s.y2 - s.y1) / design.height()};
}
// Fonts keep their point size at the design size and follow the surface beyond it.
double fontFactor(QSizeF design, QSizeF device) {
    return std::min(device.width() / design.width(), device.height() / design.height());
}
} // namespace

double Canvas::textWidth(const QString& text) const {
    QFont f = font;
    f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return QFontMetricsF(f).horizontalAdvance(text) * unitsPerPixel(scale_, designSize_).width();
}

double Canvas::textHeight(const QString&) const {
    QFont f = font;
    f.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0))));
    return QFontMetricsF(f).height() * unitsPerPixel(scale_, designSize_).height();
}

namespace {
void draw(QPainter& painter, const Primitive& p, QSizeF device, QSizeF design) {
    auto pt = [&](double x, double y) { return toDevice(p.scale, device, x, y); };
    QPen pen(p.pen);
    pen.setWidthF(std::max(1, p.penWidth) * fontFactor(design, device));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    switch (p.kind) {
    case Primitive::Kind::Line:
        painter.setPen(pen);
        painter.drawLine(pt(p.x1, p.y1), pt(p.x2, p.y2));
        break;
    case Primitive::Kind::Box:
    case Primitive::Kind::FilledBox: {
        painter.setPen(pen);
        painter.setBrush(p.filled ? QBrush(p.fill) : Qt::NoBrush);
        painter.drawRect(QRectF(pt(p.x1, p.y1), pt(p.x2, p.y2)).normalized());
        break;
    }
    case Primitive::Kind::Ellipse: {
        const QPointF c = pt(p.x1, p.y1);
        const QPointF edge = pt(p.x1 + p.radius, p.y1 + p.radius * p.aspect);
        const double rx = std::fabs(edge.x() - c.x()), ry = std::fabs(edge.y() - c.y());
        const QRectF r(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        painter.setPen(pen);
        if (p.arc) {
            painter.setBrush(Qt::NoBrush);
            double span = p.endAngle - p.startAngle;
            if (span < 0) span += 2 * std::numbers::pi;
            // Angles turn counter-clockwise as seen on the surface, whichever way the logical y axis
            // grows (a classic toolkit's arcs do not follow the scale); Qt's angles are the same.
            const int start = int(std::lround(p.startAngle * 180 / std::numbers::pi * 16));
            const int len = int(std::lround(span * 180 / std::numbers::pi * 16));
            painter.drawArc(r, start, len);
        } else {
            painter.setBrush(p.filled ? QBrush(p.fill) : Qt::NoBrush);
            painter.drawEllipse(r);
        }
        break;
    }
    case Primitive::Kind::Text: {
        QFont f = p.font;
        f.setPixelSize(std::max(1, int(std::lround(p.font.pointSizeF() * 96.0 / 72.0 * fontFactor(design, device)))));
        painter.setFont(f);
        const QPointF at = pt(p.x1, p.y1);
        const QFontMetricsF m(f);
        const QRectF r(at, QSizeF(m.horizontalAdvance(p.text), m.height()));
        if (p.opaqueText) painter.fillRect(r, p.textBack);
        painter.setPen(p.pen);
        painter.drawText(QPointF(at.x(), at.y() + m.ascent()), p.text);
        break;
    }
    case Primitive::Kind::Picture:
        painter.drawImage(QRectF(pt(p.x1, p.y1), pt(p.x2, p.y2)).normalized(), p.picture);
        break;
    case Primitive::Kind::Path:
        painter.setPen(Qt::NoPen);
        painter.setBrush(p.fill);
        painter.drawPath(pathToDevice(p.scale, device).map(p.path));
        break;
    }
}
} // namespace

QRectF Canvas::bounds(const Primitive& p, QSizeF device) const {
    auto pt = [&](double x, double y) { return toDevice(p.scale, device, x, y); };
    const double margin = std::max(1, p.penWidth) * fontFactor(designSize_, device) / 2 + 2;
    QRectF r;
    switch (p.kind) {
    case Primitive::Kind::Line:
    case Primitive::Kind::Box:
    case Primitive::Kind::FilledBox:
    case Primitive::Kind::Picture:
        r = QRectF(pt(p.x1, p.y1), pt(p.x2, p.y2)).normalized();
        break;
    case Primitive::Kind::Ellipse: {
        const QPointF c = pt(p.x1, p.y1);
        const QPointF edge = pt(p.x1 + p.radius, p.y1 + p.radius * p.aspect);
        const double rx = std::fabs(edge.x() - c.x()), ry = std::fabs(edge.y() - c.y());
        r = QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
        break;
    }
    case Primitive::Kind::Text: {
        QFont f = p.font;
        f.setPixelSize(std::max(1, int(std::lround(p.font.pointSizeF() * 96.0 / 72.0 * fontFactor(designSize_, device)))));
        const QFontMetricsF m(f);
        // Italic and overhanging glyphs reach beyond the advance.
        r = QRectF(pt(p.x1, p.y1), QSizeF(m.horizontalAdvance(p.text), m.height()))
                .adjusted(-m.height() / 2, 0, m.height() / 2, 0);
        break;
    }
    case Primitive::Kind::Path:
        r = pathToDevice(p.scale, device).map(p.path).boundingRect();
        break;
    }
    return r.adjusted(-margin, -margin, margin, margin);
}

void Canvas::replay(QPainter& painter, QSizeF device) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (flattened_) painter.drawImage(QRectF(QPointF(0, 0), device), *flattened_);
    for (const Primitive& p : primitives_) draw(painter, p, device, designSize_);
    painter.restore();
}

void Canvas::paint(QPainter& painter, QSizeF device, qreal pixelRatio) {
    if (primitives_.size() < kCacheThreshold && !flattened_) {
        if (!cache_.isNull()) cache_ = QImage();
        replay(painter, device);
        return;
    }
    const QSize pixels = (device * pixelRatio).toSize();
    if (cache_.size() != pixels || cache_.devicePixelRatio() != pixelRatio || cachedCount_ > primitives_.size()) {
        cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(pixelRatio);
        cache_.fill(Qt::transparent);
        cachedCount_ = 0;
    }
    if (cachedCount_ < primitives_.size() || (cachedCount_ == 0 && flattened_)) {
        QPainter layer(&cache_);
        layer.setRenderHint(QPainter::Antialiasing, true);
        layer.setRenderHint(QPainter::TextAntialiasing, true);
        if (cachedCount_ == 0 && flattened_) layer.drawImage(QRectF(QPointF(0, 0), device), *flattened_);
        for (std::size_t i = cachedCount_; i < primitives_.size(); ++i)
            draw(layer, primitives_[i], device, designSize_);
        cachedCount_ = primitives_.size();
    }
    painter.drawImage(QPointF(0, 0), cache_);
}

void Canvas::flatten() {
    const std::size_t drop = std::min(kFlattenBatch, primitives_.size());
    const QSize size = flattenSize_.toSize();
    // The picture is painted on in place; a copy of this canvas that shares it gets its own first.
    if (!flattened_ || flattened_->size() != size || flattened_.use_count() > 1) {
        auto image = std::make_shared<QImage>(size, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        if (flattened_) {
            QPainter painter(image.get());
            painter.drawImage(QRectF(QPointF(0, 0), flattenSize_), *flattened_);
        }
        flattened_ = std::move(image);
    }
    {
        QPainter painter(flattened_.get());
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (std::size_t i = 0; i < drop; ++i) draw(painter, primitives_[i], flattenSize_, designSize_);
    }
    primitives_.erase(primitives_.begin(), primitives_.begin() + static_cast<std::ptrdiff_t>(drop));
    // What the paint cache holds is still what the surface shows, as long as it had drawn every
    // item now flattened; otherwise it starts again from the flattened picture.
    if (cachedCount_ >= drop) cachedCount_ -= drop;
    else cache_ = QImage(), cachedCount_ = 0;
}

} // namespace tonmarra
