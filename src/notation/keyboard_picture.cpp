#include "notation/keyboard_picture.h"

#include "notation/staff_painter.h"
#include "platform/clock.h"
#include "settings/app_state.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace tonmarra {

namespace {

constexpr double kFirstWhiteX = 4;
constexpr double kWhiteLabelTop = 56;
constexpr double kBlackLabelTop = 5;
constexpr int kFirstPositionBlack = 21;
constexpr double kPointsPerPixel = 0.75;

struct ClefKeyboard {
    KeyIndex low, high;
    double firstBlackX;
};
// Treble F3..E6 with F#3 first; bass from the black key G#1, cut by the left edge, to G#4.
constexpr ClefKeyboard kClefKeyboards[] = {
    {32, 67, 20},   // treble
    {11, 47, -2.5}, // bass
};
const ClefKeyboard& clefKeyboard(Clef clef) {
    return kClefKeyboards[clef == Clef::Bass ? 1 : 0];
}

QString whiteLabelText(KeyIndex key) {
    const QString letter(letterOf(key));
    return appState().note_name_language != 0 ? displayName(letter) : letter;
}

QSizeF sizeOr(QSizeF own, double w, double h, bool stretch) {
    if (stretch || own.isEmpty()) return {w, h};
    return own;
}

KeyboardLayout layoutFor(KeyboardKind kind, Clef clef, bool blackLabels, bool stretch, QSizeF whitePt,
                         QSizeF blackPt) {
    KeyboardLayout layout;
    layout.kind = kind;
    layout.clef = clef;
    layout.stretch = stretch;
    layout.blackLabels = blackLabels;
    layout.keyTop = kind == KeyboardKind::Drill ? 1 : 1.25;
    const QSizeF whiteSize = sizeOr(whitePt, kWhiteKeyWidth, kWhiteKeyHeight, stretch);
    const QSizeF blackSize = sizeOr(blackPt, kBlackKeyWidth, kBlackKeyHeight, stretch);
    layout.stripHeight = kind == KeyboardKind::Drill ? whiteSize.height() : kPositionStripHeight;

    const ClefKeyboard& range = clefKeyboard(clef);
    int whites = 0;
    int blacks = 0;
    double runningX = range.firstBlackX;
    for (int k = range.low; k <= range.high; ++k) {
        KeyboardKey key;
        key.key = static_cast<KeyIndex>(k);
        key.white = isWhiteKey(k);
        key.y = layout.keyTop;
        if (key.white) {
            key.index = kind == KeyboardKind::Drill ? k : whites;
            key.x = kFirstWhiteX + kWhiteKeyWidth * whites;
            key.width = whiteSize.width();
            key.height = whiteSize.height();
            KeyboardLabel label;
            label.index = key.index;
            label.y = kWhiteLabelTop;
            label.caption = whiteLabelText(key.key);
            if (kind == KeyboardKind::Drill)
                label.x = key.x + 3;
            else if (blackLabels)
                label.x = key.x + 2;
            else
                label.x = k == kMiddleC ? key.x - 1 : key.x + 3;
            if (k == kMiddleC) {
                layout.middleCIndex = key.index;
                label.caption = appState().middle_c_label;
                label.visible = true;
            }
            layout.labels[label.index] = label;
            ++whites;
        } else {
            key.index = kind == KeyboardKind::Drill ? k : kFirstPositionBlack + blacks;
            key.x = runningX;
            key.width = blackSize.width();
            key.height = blackSize.height();
            if (blackLabels) {
                KeyboardLabel label;
                label.index = key.index;
                label.x = runningX;
                label.y = kBlackLabelTop;
                label.onBlackKey = true;
                if (kind == KeyboardKind::Position) label.foreColour = paletteColour(14);
                layout.labels[label.index] = label;
            }
            runningX += blackKeyAdvance(key.key);
            ++blacks;
        }
        layout.keys.push_back(key);
    }
    return layout;
}

} // namespace

const KeyboardKey* KeyboardLayout::key(int index) const {
    for (const KeyboardKey& k : keys)
        if (k.index == index) return &k;
    return nullptr;
}

KeyboardLabel* KeyboardLayout::label(int index) {
    auto it = labels.find(index);
    return it == labels.end() ? nullptr : &it->second;
}

const KeyboardLabel* KeyboardLayout::label(int index) const {
    auto it = labels.find(index);
    return it == labels.end() ? nullptr : &it->second;
}

KeyIndex keyboardLowKey(Clef clef) {
    return clefKeyboard(clef).low;
}
KeyIndex keyboardHighKey(Clef clef) {
    return clefKeyboard(clef).high;
}
double firstBlackKeyX(Clef clef) {
    return clefKeyboard(clef).firstBlackX;
}

double blackKeyAdvance(KeyIndex blackKey) {
    const int pc = blackKey % 12;
    // No black key follows A# (before C) nor D# (before F).
    return (pc == 1 || pc == 6) ? 2 * kWhiteKeyWidth : kWhiteKeyWidth;
}

KeyboardLayout drillKeyboardLayout(Clef clef, bool blackLabels, bool stretch, QSizeF whitePicturePt,
                                   QSizeF blackPicturePt) {
    return layoutFor(KeyboardKind::Drill, clef, blackLabels, stretch, whitePicturePt, blackPicturePt);
}

KeyboardLayout positionKeyboardLayout(Clef clef, bool blackLabels, bool stretch, QSizeF whitePicturePt,
                                      QSizeF blackPicturePt) {
    return layoutFor(KeyboardKind::Position, clef, blackLabels, stretch, whitePicturePt, blackPicturePt);
}

int keyAt(const KeyboardLayout& layout, double x, double y) {
    for (const auto& [index, label] : layout.labels)
        if (label.visible && label.contains(x, y)) return index;
    for (const KeyboardKey& k : layout.keys)
        if (!k.white && k.contains(x, y)) return k.index;
    for (const KeyboardKey& k : layout.keys)
        if (k.white && k.contains(x, y)) return k.index;
    return -1;
}

QSizeF pictureSizePt(const QImage& image) {
    if (image.isNull()) return {};
    const QSizeF size = image.deviceIndependentSize();
    return {size.width() * kPointsPerPixel, size.height() * kPointsPerPixel};
}

// ---- the strip ----

KeyboardPicture::KeyboardPicture(QWidget* parent) : PictureBox(parent) {
    setBackColour(QColor(192, 192, 192));
    canvas().setScale(0, 0, kStripWidth, kWhiteKeyHeight);
    connect(this, &PictureBox::mousePressed, this, [this](Qt::MouseButton button, double x, double y) {
        downIndex_ = keyAt(layout_, x, y);
        if (downIndex_ >= 0) emit keyMouseDown(downIndex_, button);
    });
    connect(this, &PictureBox::mouseReleased, this, [this](Qt::MouseButton button, double x, double y) {
        const int down = downIndex_;
        downIndex_ = -1;
        if (down < 0) return;
        // The key that took the press gets the release; it is a click only if released over it.
        emit keyMouseUp(down, button);
        if (keyAt(layout_, x, y) == down) emit keyClicked(down);
    });
}

void KeyboardPicture::loadHighlightPictures() {
    color_white = loadPicture(QStringLiteral("keywhite.mag"));
    color_black = loadPicture(QStringLiteral("keyblack.mag"));
}

void KeyboardPicture::buildDrillKeyboard(Form& window, Clef clef, bool loadHighlight, bool blackLabels,
                                         double stripTop) {
    if (loadHighlight) loadHighlightPictures();
    Image2 = loadPicture(QStringLiteral("qv_key_w.1"));
    blackTemplate_ = loadPicture(QStringLiteral("qv_key_b.1"));
    const bool stretch = appState().large_fonts;
    adopt(
        drillKeyboardLayout(clef, blackLabels, stretch, pictureSizePt(Image2), pictureSizePt(blackTemplate_)),
        window, 0, stripTop, false);
}

void KeyboardPicture::buildPositionKeyboard(Form& window, Clef clef, double stripTop, bool blackLabels) {
    Image2 = loadPicture(QStringLiteral("qv_key_w.0"));
    blackTemplate_ = loadPicture(QStringLiteral("qv_key_b.1"));
    const bool stretch = appState().large_fonts;
    adopt(positionKeyboardLayout(clef, blackLabels, stretch, pictureSizePt(Image2),
                                 pictureSizePt(blackTemplate_)),
          window, 60, stripTop, appState().wide_window);
}

void KeyboardPicture::adopt(KeyboardLayout layout, Form& window, double wideLeft, double stripTop,
                            bool wideWindow) {
    layout_ = std::move(layout);
    pictures_.clear();
    lit_.clear();
    layers_.clear();
    downIndex_ = -1;
    playedIndex_ = -1;
    playedMoment_.stop();
    for (const KeyboardKey& k : layout_.keys)
        pictures_[k.index] = k.white ? Image2 : blackTemplate_;

    const QSizeF designPx(kStripWidth / kPointsPerPixel, layout_.stripHeight / kPointsPerPixel);
    canvas().setScale(0, 0, kStripWidth, layout_.stripHeight);
    canvas().setDesignSize(designPx);

    // The strip keeps its size in points whatever the window's scale; the window scales it with
    // everything else when it is resized.
    if (parentWidget() != &window) setParent(&window);
    const ScaleRect& s = window.layoutScale();
    const QSizeF winPx = window.designSizePx();
    const double unitsX = (s.x2 - s.x1) / winPx.width();
    const double unitsY = (s.y2 - s.y1) / winPx.height();
    const QRectF before = window.placement(this);
    const double width = designPx.width() * unitsX;
    double left = wideWindow ? wideLeft : (before.isNull() ? s.x1 : before.left());
    // Every key stays inside the window: the window's scale spans its whole width at any size.
    left = std::min(left, std::max(s.x1, s.x2 - width));
    window.place(this, left, stripTop, width, designPx.height() * unitsY);
    update();
}

Canvas& KeyboardPicture::layer(int index) {
    auto it = layers_.find(index);
    if (it != layers_.end()) return it->second;
    Canvas& c = layers_[index];
    c.setScale(0, 0, kStripWidth, layout_.stripHeight);
    c.setDesignSize(canvas().designSize());
    c.onChanged = [this] { update(); };
    return c;
}

const Canvas& KeyboardPicture::keyLayer(int index) const {
    static const Canvas empty;
    auto it = layers_.find(index);
    return it == layers_.end() ? empty : it->second;
}

void KeyboardPicture::refreshNow() {
    if (isVisible()) repaint();
}

void KeyboardPicture::pressKey(int index) {
    const KeyboardKey* k = layout_.key(index);
    if (!k) return;
    const QColor black = paletteColour(0);
    const QColor white = paletteColour(15);
    Canvas& c = layer(index);
    c.cls();
    c.fillSolid = false;
    if (k->white) {
        pictures_[index] = key_press.isNull() ? Image2 : key_press;
        refreshNow();
        const double L = k->x + 1;
        const int pc = k->key % 12;
        const bool blackOnRight = pc == 3 || pc == 8 || pc == 0 || pc == 5 || pc == 10;
        const bool blackOnLeft = !(pc == 3 || pc == 8);
        c.foreColour = black;
        c.drawWidth = 1;
        if (blackOnRight) c.line(L + 14.5, 1.5, L + 14.5, 42);
        if (blackOnLeft) {
            c.drawWidth = 3;
            c.line(L + 5, 2, L + 5, 40.5);
            c.drawWidth = 1;
        }
    } else {
        const double L = k->x;
        c.drawWidth = 3;
        c.foreColour = white;
        c.line(L + 0.5, 2.5, L + 0.5, 41);
        c.line(L + 12, 2.5, L + 12, 41);
        c.box(L + 2.75, 32.5, L + 9.75, 40, black);
        c.drawWidth = 1;
        c.line(L + 3.5, 36, L + 9, 36);
        c.line(L + 2.75, 40.5, L + 3.5, 36);
        c.line(L + 9.75, 40.5, L + 9, 36);
    }
    refreshNow();
    waitSeconds(0.3);
}

void KeyboardPicture::releaseKey(int index) {
    const KeyboardKey* k = layout_.key(index);
    if (!k) return;
    // The press strokes live on the key's own layer, so clearing it gives back the plain key.
    layer(index).cls();
    if (k->white) pictures_[index] = lit_[index] ? color_white : Image2;
    refreshNow();
}

void KeyboardPicture::lightKey(int index) {
    const KeyboardKey* k = layout_.key(index);
    if (!k) return;
    pictures_[index] = k->white ? color_white : color_black;
    lit_[index] = true;
    update();
}

void KeyboardPicture::unlightKey(int index) {
    const KeyboardKey* k = layout_.key(index);
    if (!k) return;
    pictures_[index] = k->white ? Image2 : blackTemplate_;
    lit_[index] = false;
    update();
}

void KeyboardPicture::showPlayedKey(KeyIndex key) {
    const auto it = std::find_if(layout_.keys.begin(), layout_.keys.end(),
                                 [key](const KeyboardKey& k) { return k.key == key; });
    if (it == layout_.keys.end()) return;
    playedIndex_ = it->index;
    refreshNow();
    playedMoment_.start();
}

bool KeyboardPicture::isLit(int index) const {
    auto it = lit_.find(index);
    return it != lit_.end() && it->second;
}

void KeyboardPicture::setKeyPicture(int index, const QImage& picture) {
    if (!layout_.key(index)) return;
    pictures_[index] = picture;
    lit_[index] = false;
    update();
}

int KeyboardPicture::addPicture(const QImage& image) {
    overlays_.push_back({image});
    return int(overlays_.size()) - 1;
}

void KeyboardPicture::movePicture(int id, double x, double y) {
    StripPicture& p = overlays_.at(std::size_t(id));
    p.x = x;
    p.y = y;
    update();
}

void KeyboardPicture::setPictureVisible(int id, bool visible) {
    overlays_.at(std::size_t(id)).visible = visible;
    update();
}

QImage KeyboardPicture::keyPicture(int index) const {
    auto it = pictures_.find(index);
    return it == pictures_.end() ? QImage() : it->second;
}

void KeyboardPicture::setLabelCaption(int index, const QString& caption) {
    if (KeyboardLabel* l = layout_.label(index)) {
        l->caption = caption;
        update();
    }
}

QString KeyboardPicture::labelCaption(int index) const {
    const KeyboardLabel* l = layout_.label(index);
    return l ? l->caption : QString();
}

void KeyboardPicture::setLabelVisible(int index, bool visible) {
    if (KeyboardLabel* l = layout_.label(index)) {
        l->visible = visible;
        update();
    }
}

bool KeyboardPicture::isLabelVisible(int index) const {
    const KeyboardLabel* l = layout_.label(index);
    return l && l->visible;
}

void KeyboardPicture::setLabelForeColour(int index, const QColor& colour) {
    if (KeyboardLabel* l = layout_.label(index)) {
        l->foreColour = colour;
        update();
    }
}

void KeyboardPicture::setWhiteLabelsVisible(bool visible) {
    for (auto& [index, label] : layout_.labels)
        if (!label.onBlackKey) label.visible = visible;
    update();
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColour());
    // The strip's own surface lies under the keys.
    canvas().replay(painter, size());

    const double sx = width() / kStripWidth;
    const double sy = height() / layout_.stripHeight;
    auto toDevice = [&](double x, double y, double w, double h) {
        return QRectF(x * sx, y * sy, w * sx, h * sy);
    };
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    auto drawPicture = [&](const QImage& image, const QRectF& r) {
        if (!image.isNull()) painter.drawImage(r, image);
    };

    double whiteW = kWhiteKeyWidth, whiteH = kWhiteKeyHeight;
    for (const KeyboardKey& k : layout_.keys)
        if (k.white) {
            whiteW = k.width;
            whiteH = k.height;
            break;
        }
    if (!layout_.keys.empty()) {
        drawPicture(Image2, toDevice(kLeftPartialKeyX, layout_.keyTop, whiteW, whiteH));
        drawPicture(Image2, toDevice(kRightPartialKeyX, layout_.keyTop, whiteW, whiteH));
    }
    for (bool white : {true, false})
        for (const KeyboardKey& k : layout_.keys) {
            if (k.white != white) continue;
            const QRectF r = toDevice(k.x, k.y, k.width, k.height);
            drawPicture(keyPicture(k.index), r);
            // Inside the key's edges, so the keys beside it stay apart; black keys then cover a white one's top.
            if (k.index == playedIndex_) painter.fillRect(r.adjusted(1, 1, -1, -1), playedGrey());
        }
    for (const auto& [index, c] : layers_)
        c.replay(painter, size());

    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // 8 pt at the strip's design size, growing and shrinking with it.
    font.setPixelSize(std::max(4, int(8 * std::min(sx, sy) + 0.5)));
    painter.setFont(font);
    for (const auto& [index, label] : layout_.labels) {
        if (!label.visible || label.caption.isEmpty()) continue;
        painter.setPen(label.foreColour);
        painter.drawText(toDevice(label.x, label.y, label.width + 6, label.height),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, label.caption);
    }
    for (const StripPicture& p : overlays_) {
        if (!p.visible) continue;
        const QSizeF size = pictureSizePt(p.image);
        drawPicture(p.image, toDevice(p.x, p.y, size.width(), size.height()));
    }
}

} // namespace tonmarra
