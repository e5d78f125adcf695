#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tonmarra {

// A logical coordinate system given by two corners, as (x1, y1)-(x2, y2). x and y are scaled
// independently onto the surface; y may grow downward (y2 > y1) or upward.
struct ScaleRect {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    bool operator==(const ScaleRect&) const = default;
};

// One drawing operation in logical units, with the pen, fill and font in effect when it was
// drawn. The display list of these is what a surface shows and what tests read back.
struct Primitive {
    enum class Kind { Line, Box, FilledBox, Ellipse, Text, Picture, Path };
    Kind kind = Kind::Line;
    ScaleRect scale;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // line ends, box corners; ellipse centre in x1, y1
    double radius = 0, aspect = 1;         // ellipse: horizontal radius, vertical = radius * aspect
    bool arc = false;                      // ellipse drawn as an arc from startAngle to endAngle
    double startAngle = 0, endAngle = 0;   // radians, counter-clockwise from 3 o'clock
    QColor pen;
    QColor fill;
    bool filled = false; // ellipse or box interior filled with `fill`
    int penWidth = 1;    // pixels
    QString text;
    QFont font;          // point size as set; scaled with the surface when drawn
    bool opaqueText = false;
    QColor textBack;
    QImage picture;      // Picture: drawn into the box (x1, y1)-(x2, y2)
    QPainterPath path;   // Path: an outline in logical units, filled with `fill`
};

// The program's drawing surface: a window, a picture box or a printed page. Drawing is
// persistent: every call appends a primitive to a display list that the owner replays, so the
// drawing is crisp at any size and survives being covered. The state mirrors a classic
// form-based toolkit: fore and fill colour, fill style, pen width, font, current position.
class Canvas {
public:
    Canvas();
    virtual ~Canvas();

    // Logical coordinates from two corners.
    void setScale(double x1, double y1, double x2, double y2);
    const ScaleRect& scale() const { return scale_; }

    QColor foreColour{Qt::black};
    QColor fillColour{Qt::black};
    QColor backColour{Qt::white};
    bool fillSolid = false; // ellipses and outline boxes are filled with fillColour
    int drawWidth = 1;      // pen width in pixels
    QFont font;             // family and point size
    bool fontTransparent = true;
    double currentX = 0, currentY = 0;

    void setFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

    // Line from point to point, in the fore colour or the given colour. Moves the current
    // position to the end point.
    void line(double x1, double y1, double x2, double y2, std::optional<QColor> colour = {});
    // Rectangle outline (filled with the fill colour when fillSolid), or filled in its own colour.
    void box(double x1, double y1, double x2, double y2, std::optional<QColor> colour = {});
    void filledBox(double x1, double y1, double x2, double y2, std::optional<QColor> colour = {});
    // Ellipse with horizontal radius r and vertical radius r * aspect; outline in the given
    // colour or the fore colour, filled with the fill colour when fillSolid.
    void circle(double x, double y, double r, std::optional<QColor> colour = {}, double aspect = 1.0);
    // Open arc of that ellipse from `start` to `end` (radians, counter-clockwise from 3 o'clock).
    void arc(double x, double y, double r, double start, double end, std::optional<QColor> colour = {},
             double aspect = 1.0);
    // Text at the current position (its top-left). With endLine the position moves to the
    // start of the next line, otherwise just past the text.
    void print(const QString& text, bool endLine = true);
    // An outline in logical units filled with the given colour or the fill colour, without a pen.
    void fillPath(const QPainterPath& path, std::optional<QColor> colour = {});
    // A picture stretched into the logical box.
    void picture(const QImage& image, double x1, double y1, double x2, double y2);
    // Clears everything to the back colour and puts the current position at the top-left.
    void cls();

    // Size of a text in the current font, in logical units of the current scale.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = QStringLiteral("X")) const;

    // The pixel size the logical scale is laid out for: fonts keep their point size at this
    // size and grow or shrink with the surface beyond it.
    void setDesignSize(QSizeF pixels) { designSize_ = pixels; }
    QSizeF designSize() const { return designSize_; }

    const std::vector<Primitive>& primitives() const { return primitives_; }
    int clearCount() const { return clearCount_; }

    // Draws the whole display list onto a device of the given pixel size.
    void replay(QPainter& painter, QSizeF device) const;
    // Draws the display list for a widget of the given size and pixel ratio. A long list is kept
    // drawn in an image that only the items added since the last paint are drawn onto, so a
    // drawing that grows for an hour costs the same to repaint as it did in its first second.
    void paint(QPainter& painter, QSizeF device, qreal pixelRatio);
    // Lists shorter than this are replayed in full: cheaper than an image for each surface.
    static constexpr std::size_t kCacheThreshold = 256;

    // Called after every change, so a widget can schedule a repaint.
    std::function<void()> onChanged;
    // Called instead of onChanged when one primitive was added, so that a widget repaints only
    // what it covers (see bounds) rather than the whole surface for every item of an animation.
    std::function<void(const Primitive&)> onAdded;
    // The device area a primitive may touch on a surface of `device` size, pen and antialiasing
    // included.
    QRectF bounds(const Primitive& p, QSizeF device) const;

    // Long-running animations add primitives without end; past this many, the oldest items are
    // painted into a picture at `flattenSize` pixels so memory stays bounded. They go a small
    // batch at a time, so the animation never stops for one large flattening.
    static constexpr std::size_t kFlattenLimit = 20000;
    static constexpr std::size_t kFlattenBatch = 64;
    void setFlattenSize(QSizeF pixels) { flattenSize_ = pixels; }

private:
    Primitive base(Primitive::Kind kind) const;
    void add(Primitive p);
    void flatten();

    ScaleRect scale_;
    QSizeF designSize_{640, 480};
    QSizeF flattenSize_{1280, 960};
    std::vector<Primitive> primitives_;
    std::shared_ptr<QImage> flattened_;
    int clearCount_ = 0;
    // The paint cache: the list's first `cachedCount_` items drawn at `cache_`'s size.
    QImage cache_;
    std::size_t cachedCount_ = 0;
};

// Sets a canvas's pen width for a scope and puts the old width back at its end, so a glyph that
// needs its own width leaves the caller's as it was.
class ScopedPenWidth {
public:
    ScopedPenWidth(Canvas& canvas, int width) : canvas_(canvas), old_(canvas.drawWidth) {
        canvas.drawWidth = width;
    }
    ~ScopedPenWidth() { canvas_.drawWidth = old_; }
    ScopedPenWidth(const ScopedPenWidth&) = delete;
    ScopedPenWidth& operator=(const ScopedPenWidth&) = delete;

private:
    Canvas& canvas_;
    int old_;
};

// Maps a logical point of a scale onto a device of the given pixel size.
QPointF toDevice(const ScaleRect& scale, QSizeF device, double x, double y);

} // namespace tonmarra
