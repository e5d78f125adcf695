#pragma once
#include "platform/canvas.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace tonmarra {

enum class FormKind { MdiChild, TopLevel, Modal };

// Base of every window. It keeps the lifecycle of a classic form-based toolkit: load (once),
// the first activation (guarded), every activation, deactivation, query-unload (which may
// cancel) and unload. Controls are placed in a logical scale (twips of the designed client
// area unless a window sets another) and keep their logical place when the window is resized.
// The window itself is a persistent drawing surface (`canvas()`), painted under its controls.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(FormKind kind, QWidget* parent = nullptr);
    ~Form() override;

    FormKind kind() const { return kind_; }

    // The window's tag text; windows that serve either clef receive "Treble " or "Bass ".
    QString tag;

    void setCaption(const QString& caption);
    // The window's icon; the frame of a child window in the main window shows it too.
    void setFormIcon(const QImage& picture);
    QString caption() const { return windowTitle(); }

    // The client area as designed, in twips (15 to a pixel). Also the initial size.
    void setDesignSizeTwips(int width, int height);
    QSizeF designSizePx() const { return designPx_; }

    // Logical coordinates that `place` and the canvas use; twips of the design size by default.
    void setLayoutScale(double x1, double y1, double x2, double y2);
    const ScaleRect& layoutScale() const { return layout_; }
    // Puts a control at a logical rectangle; it follows the window's size from then on.
    void place(QWidget* control, double x, double y, double width, double height);
    QRectF placement(QWidget* control) const { return placed_.value(control); }

    void setBackColour(const QColor& colour);
    QColor backColour() const { return back_; }
    Canvas& canvas() { return canvas_; }

    // Lifecycle. `load` runs the load event once; `showForm` loads and shows the window in
    // its kind; `showModal` shows it modally and returns when it is hidden or unloaded.
    void load();
    void showForm();
    void showModal();
    void hideForm();
    // Asks the window to close: query-unload may refuse (false). On success the unload event
    // runs and the window goes away (destroyed when `destroyOnUnload`, else only hidden).
    bool unloadForm();
    bool isLoaded() const { return loaded_; }
    bool destroyOnUnload = true;

    // Activation, as the frame or the window system reports it.
    void activated();
    void deactivated();
    bool isActiveForm() const { return active_; }
    bool firstActivationDone() const { return firstActivationDone_; }

signals:
    void unloaded(tonmarra::Form* form);

protected:
    virtual void onLoad() {}
    virtual void onFirstActivate() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onQueryUnload(bool& cancel) {}
    virtual void onUnload() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void applyPlacement(QWidget* control);

    FormKind kind_;
    QSizeF designPx_{640, 480};
    ScaleRect layout_{0, 0, 9600, 7200};
    QHash<QWidget*, QRectF> placed_;
    QHash<QWidget*, double> baseFontPt_;
    QColor back_{192, 192, 192};
    Canvas canvas_;
    bool loaded_ = false;
    bool unloading_ = false;
    bool active_ = false;
    bool firstActivationDone_ = false;
    bool modalRunning_ = false;
};

// A picture box: a child surface with its own logical scale, back colour and persistent drawing.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    Canvas& canvas() { return canvas_; }
    void setBackColour(const QColor& colour);
    QColor backColour() const { return back_; }
    void setBorder(bool on) { border_ = on; update(); }
    // Shows a picture stretched over the whole box (the "Picture" of a classic picture box).
    void setPicture(const QImage& image);

signals:
    void mousePressed(Qt::MouseButton button, double x, double y);
    void mouseReleased(Qt::MouseButton button, double x, double y);
    void mouseMoved(double x, double y);
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF toLogical(QPointF device) const;
    Canvas canvas_;
    QColor back_{Qt::white};
    QImage picture_;
    bool border_ = false;
};

// Loads a shipped picture by name (case-insensitive, from the data folder) in the drawing that suits
// the display (platform/pictures.h); a null image when it is missing.
QImage loadPicture(const QString& name);
// The picture of the main window's icon button `index` ("icons/but2_N.png"), which other windows
// borrow.
QImage iconPicture(int index);

// A font of the classic faces: "Arial" and "MS Sans Serif" are stood in for by Liberation Sans,
// which has their metrics.
QFont classicFont(const QString& family, double pointSize, bool bold = false, bool italic = false);
// A label in a window's own colour and a bold classic font, centred.
QLabel* makeTextLabel(QWidget* parent, const QString& text, const QColor& colour, double pointSize,
                      bool italic = false);
// A picture control: the picture stretched over it, clicks passing through to the window.
QLabel* makePictureLabel(QWidget* parent);
// A button of a window's numbered row, hidden until placed, in bold Arial: it is appended to
// `row`, and a click calls `onClick` with its number in the row.
QPushButton* addRowButton(QWidget* parent, std::vector<QPushButton*>& row, const QString& caption,
                          double pointSize, std::function<void(int)> onClick);

} // namespace tonmarra
