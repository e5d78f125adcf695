#include "platform/form.h"

#include "platform/dialogs.h"
#include "platform/shell.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <cmath>

namespace tonmarra {

Form::Form(FormKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    canvas_.onChanged = [this] { update(); };
    canvas_.onAdded = [this](const Primitive& p) { update(canvas_.bounds(p, size()).toAlignedRect()); };
    if (kind_ != FormKind::MdiChild) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        // Without a caption of its own the window system would show the bare program name.
        setWindowTitle(kAppTitle);
    }
    if (kind_ == FormKind::Modal) setWindowModality(Qt::ApplicationModal);
}

Form::~Form() = default;

void Form::setCaption(const QString& caption) {
    setWindowTitle(caption);
    if (parentWidget() && kind_ == FormKind::MdiChild) parentWidget()->setWindowTitle(caption);
}

void Form::setFormIcon(const QImage& picture) {
    const QIcon icon(QPixmap::fromImage(picture));
    setWindowIcon(icon);
    if (parentWidget() && kind_ == FormKind::MdiChild) parentWidget()->setWindowIcon(icon);
}

void Form::setDesignSizeTwips(int width, int height) {
    designPx_ = QSizeF(width / 15.0, height / 15.0);
    layout_ = {0, 0, double(width), double(height)};
    canvas_.setDesignSize(designPx_);
    canvas_.setScale(0, 0, width, height);
    resize(designPx_.toSize());
    for (QWidget* w : placed_.keys()) applyPlacement(w);
}

void Form::setLayoutScale(double x1, double y1, double x2, double y2) {
    layout_ = {x1, y1, x2, y2};
    for (QWidget* w : placed_.keys()) applyPlacement(w);
}

void Form::place(QWidget* control, double x, double y, double width, double height) {
    if (!placed_.contains(control)) baseFontPt_.insert(control, control->font().pointSizeF());
    placed_.insert(control, QRectF(x, y, width, height));
    applyPlacement(control);
}

void Form::applyPlacement(QWidget* control) {
    const QRectF r = placed_.value(control);
    const QSizeF device = size();
    const QPointF a = toDevice(layout_, device, r.left(), r.top());
    const QPointF b = toDevice(layout_, device, r.right(), r.bottom());
    control->setGeometry(QRectF(a, b).normalized().toRect());
    // Captions grow and shrink with the window, so a resized window keeps its proportions.
    const double factor = std::min(device.width() / designPx_.width(), device.height() / designPx_.height());
    const double base = baseFontPt_.value(control, -1);
    if (base > 0 && factor > 0) {
        QFont f = control->font();
        f.setPointSizeF(std::max(4.0, base * factor));
        control->setFont(f);
    }
}

void Form::setBackColour(const QColor& colour) {
    back_ = colour;
    canvas_.backColour = colour;
    update();
}

void Form::load() {
    if (loaded_) return;
    loaded_ = true;
    onLoad();
}

void Form::showForm() {
    load();
    if (kind_ == FormKind::MdiChild && shell()) {
        if (!parentWidget()) shell()->addChild(this);
        shell()->activateChild(this);
        return;
    }
    show();
    raise();
    activateWindow();
}

void Form::showModal() {
    load();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    if (modalRunning_) return;
    modalRunning_ = true;
    QEventLoop loop;
    connect(this, &Form::unloaded, &loop, &QEventLoop::quit);
    // Hiding the window ends the modal loop, as closing it does.
    class HideWatcher : public QObject {
    public:
        HideWatcher(QEventLoop* l) : loop_(l) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) loop_->quit();
            return false;
        }
        QEventLoop* loop_;
    } watcher(&loop);
    installEventFilter(&watcher);
    if (isVisible()) loop.exec();
    removeEventFilter(&watcher);
    modalRunning_ = false;
}

void Form::hideForm() {
    if (kind_ == FormKind::MdiChild && parentWidget()) parentWidget()->hide();
    hide();
}

bool Form::unloadForm() {
    if (!loaded_ || unloading_) return true;
    bool cancel = false;
    onQueryUnload(cancel);
    if (cancel) return false;
    unloading_ = true;
    if (active_) deactivated();
    onUnload();
    loaded_ = false;
    firstActivationDone_ = false;
    unloading_ = false;
    hide();
    if (kind_ == FormKind::MdiChild && shell()) shell()->removeChild(this);
    emit unloaded(this);
    if (destroyOnUnload) deleteLater();
    return true;
}

void Form::activated() {
    if (active_ || !loaded_) return;
    active_ = true;
    if (!firstActivationDone_) {
        firstActivationDone_ = true;
        onFirstActivate();
    }
    onActivate();
}

void Form::deactivated() {
    if (!active_) return;
    active_ = false;
    onDeactivate();
}

bool Form::event(QEvent* e) {
    if (kind_ != FormKind::MdiChild) {
        if (e->type() == QEvent::WindowActivate) activated();
        else if (e->type() == QEvent::WindowDeactivate) deactivated();
    }
    return QWidget::event(e);
}

void Form::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    canvas_.paint(painter, size(), devicePixelRatioF());
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    for (QWidget* w : placed_.keys()) applyPlacement(w);
}

void Form::closeEvent(QCloseEvent* e) {
    if (!loaded_) {
        e->accept();
        return;
    }
    if (unloadForm()) e->accept();
    else e->ignore();
}

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    canvas_.onChanged = [this] { update(); };
    canvas_.onAdded = [this](const Primitive& p) { update(canvas_.bounds(p, size()).toAlignedRect()); };
    canvas_.backColour = back_;
}

void PictureBox::setBackColour(const QColor& colour) {
    back_ = colour;
    canvas_.backColour = colour;
    update();
}

void PictureBox::setPicture(const QImage& image) {
    picture_ = image;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), back_);
    if (!picture_.isNull()) painter.drawImage(rect(), picture_);
    canvas_.paint(painter, size(), devicePixelRatioF());
    if (border_) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (canvas_.designSize() == QSizeF(640, 480) && !size().isEmpty()) canvas_.setDesignSize(size());
}

QPointF PictureBox::toLogical(QPointF d) const {
    const ScaleRect& s = canvas_.scale();
    return {s.x1 + d.x() * (s.x2 - s.x1) / std::max(1, width()), s.y1 + d.y() * (s.y2 - s.y1) / std::max(1, height())};
}

void PictureBox::mousePressEvent(QMouseEvent* e) {
    const QPointF p = toLogical(e->position());
    emit mousePressed(e->button(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF p = toLogical(e->position());
    emit mouseReleased(e->button(), p.x(), p.y());
    if (rect().contains(e->position().toPoint())) emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = toLogical(e->position());
    emit mouseMoved(p.x(), p.y());
}

QPushButton* addRowButton(QWidget* parent, std::vector<QPushButton*>& row, const QString& caption,
                          double pointSize, std::function<void(int)> onClick) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(classicFont(QStringLiteral("Arial"), pointSize, true));
    button->hide();
    const int index = int(row.size());
    QObject::connect(button, &QPushButton::clicked, parent,
                     [onClick = std::move(onClick), index] { onClick(index); });
    row.push_back(button);
    return button;
}

QFont classicFont(const QString& family, double pointSize, bool bold, bool italic) {
    const bool classic = family.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ||
                         family.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0;
    QFont font(classic ? QStringLiteral("Liberation Sans") : family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel* makeTextLabel(QWidget* parent, const QString& text, const QColor& colour, double pointSize, bool italic) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(classicFont(QStringLiteral("Arial"), pointSize, true, italic));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* makePictureLabel(QWidget* parent) {
    auto* image = new QLabel(parent);
    image->setScaledContents(true);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    return image;
}

} // namespace tonmarra
