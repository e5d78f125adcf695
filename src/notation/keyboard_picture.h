#pragma once
#include "notation/pitch.h"
#include "notation/played_mark.h"
#include "platform/form.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <map>
#include <vector>

namespace tonmarra {

// The on-screen piano keyboard: 21 white keys with their black keys (F3..E6 for the treble,
// A1..G4 plus G#1 and G#4 for the bass), a partly shown white key at each end, a name label on
// every white key and a label marking middle C. All geometry is in points within the strip.
//
// Two index schemes: drill keyboards index keys and labels by their KeyIndex; position keyboards
// number the white keys 0..20 from the left and the black keys from 21 on.

enum class KeyboardKind { Drill, Position };

inline constexpr double kWhiteKeyWidth = 22.5;
inline constexpr double kWhiteKeyHeight = 75;
inline constexpr double kBlackKeyWidth = 12;
inline constexpr double kBlackKeyHeight = 41.25;
inline constexpr double kKeyLabelWidth = 18.6;
inline constexpr double kKeyLabelHeight = 12.6;
inline constexpr double kLeftPartialKeyX = -18.5;  // Image2
inline constexpr double kRightPartialKeyX = 476.5; // Image3
// Wide enough to show 4 pt of each partial key, as much as the first white key's margin.
inline constexpr double kStripWidth = 480.5;
inline constexpr double kPositionStripHeight = 79;

struct KeyboardKey {
    int index = 0;    // control index of `key`
    KeyIndex key = 0; // the piano key it stands for
    bool white = true;
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct KeyboardLabel {
    int index = 0; // same index as its key
    double x = 0, y = 0, width = kKeyLabelWidth, height = kKeyLabelHeight;
    QString caption;
    bool visible = false;
    bool onBlackKey = false;
    QColor foreColour{Qt::black};
    bool contains(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct KeyboardLayout {
    KeyboardKind kind = KeyboardKind::Drill;
    Clef clef = Clef::Treble;
    bool stretch = false;     // large_fonts: pictures stretch to the design key sizes
    bool blackLabels = false; // black keys carry labels too
    double keyTop = 1;
    double stripHeight = kWhiteKeyHeight;
    int middleCIndex = kMiddleC;   // index of the label that marks middle C
    std::vector<KeyboardKey> keys; // left to right, as laid out
    std::map<int, KeyboardLabel> labels;

    const KeyboardKey* key(int index) const;
    KeyboardLabel* label(int index);
    const KeyboardLabel* label(int index) const;
};

// First and last KeyIndex a clef's keyboard shows (whole keys; the partial keys are pictures only).
KeyIndex keyboardLowKey(Clef clef);
KeyIndex keyboardHighKey(Clef clef);
// Where the running x of the black keys starts: the first black key's left edge.
double firstBlackKeyX(Clef clef);
// How far the running x moves after a black key: one white key, two after A# and D#.
double blackKeyAdvance(KeyIndex blackKey);

// The layouts built by `buildDrillKeyboard` and `buildPositionKeyboard`, without any widget.
// Without stretching, keys take the size of their pictures (in points); a null size means the
// design size. Label captions follow the current note-name language.
KeyboardLayout drillKeyboardLayout(Clef clef, bool blackLabels, bool stretch, QSizeF whitePicturePt = {},
                                   QSizeF blackPicturePt = {});
KeyboardLayout positionKeyboardLayout(Clef clef, bool blackLabels, bool stretch, QSizeF whitePicturePt = {},
                                      QSizeF blackPicturePt = {});

// A picture the strip holds over its keys and labels (the hint arrows), placed in strip points
// and shown at its own size.
struct StripPicture {
    QImage image;
    double x = 0, y = 0;
    bool visible = false;
};

// The control index under a point of the strip, or -1. Visible labels lie on top (a label
// stands for its key), then the black keys in front of the white keys.
int keyAt(const KeyboardLayout& layout, double x, double y);

// The size in points at which a picture shows at its own size (96 pixels to the inch).
QSizeF pictureSizePt(const QImage& image);

// The keyboard strip `Picture1`. Its canvas is the strip's own surface in points; the press
// strokes of a key are drawn on the key's own layer over the pictures so that releasing the key
// restores it exactly.
class KeyboardPicture : public PictureBox {
    Q_OBJECT
public:
    explicit KeyboardPicture(QWidget* parent = nullptr);

    // Lays out the keys and places the strip in the window at `stripTop` (window units): drill
    // strips at the left edge, position strips at left 60 with `wide_window`, never past the
    // window's right edge. Only the middle-C label is shown.
    void buildDrillKeyboard(Form& window, Clef clef, bool loadHighlight, bool blackLabels, double stripTop);
    void buildPositionKeyboard(Form& window, Clef clef, double stripTop, bool blackLabels);
    // The highlighted key pictures `color_white` and `color_black`.
    void loadHighlightPictures();
    // Drill keyboards: the pressed look of a key while the mouse is down (waits 0.3 s so the
    // press is seen), and the plain look again.
    void pressKey(int key);
    void releaseKey(int key);

    // Lighting: a key shows its highlighted picture; unlighting gives it its plain picture.
    void lightKey(int index);
    void unlightKey(int index);
    bool isLit(int index) const;
    // A wrong played key greyed for a moment, painted at once; a key off the strip shows nothing.
    void showPlayedKey(KeyIndex key);
    // The control index of the greyed key, or -1.
    int playedKey() const { return playedIndex_; }
    void setKeyPicture(int index, const QImage& picture);
    QImage keyPicture(int index) const;

    // The `help` labels.
    void setLabelCaption(int index, const QString& caption);
    QString labelCaption(int index) const;
    void setLabelVisible(int index, bool visible);
    bool isLabelVisible(int index) const;
    void setLabelForeColour(int index, const QColor& colour);
    // Every white-key label, shown or hidden.
    void setWhiteLabelsVisible(bool visible);

    // Pictures over the keys; they take no clicks.
    int addPicture(const QImage& image);
    void movePicture(int id, double x, double y);
    void setPictureVisible(int id, bool visible);
    const StripPicture& picture(int id) const { return overlays_.at(std::size_t(id)); }

    const KeyboardLayout& layout() const { return layout_; }
    const KeyboardKey* keyControl(int index) const { return layout_.key(index); }
    // The layer a key's press strokes are drawn on (strip points).
    const Canvas& keyLayer(int index) const;

    QImage whiteKeyPicture() const { return Image2; }
    QImage blackKeyPicture() const { return blackTemplate_; }

    // Hidden pictures of the window, kept with its keyboard.
    QImage color_white, color_black, key_press;
    QImage Image2; // white-key picture, also drawn as the partial key at each end

signals:
    void keyMouseDown(int index, Qt::MouseButton button);
    void keyMouseUp(int index, Qt::MouseButton button);
    void keyClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void adopt(KeyboardLayout layout, Form& window, double stripLeft, double stripTop, bool wideWindow);
    Canvas& layer(int index);
    void refreshNow();

    KeyboardLayout layout_;
    QImage blackTemplate_;
    std::map<int, QImage> pictures_;
    std::map<int, bool> lit_;
    std::map<int, Canvas> layers_;
    std::vector<StripPicture> overlays_;
    int downIndex_ = -1;
    int playedIndex_ = -1;
    PlayedMoment playedMoment_{[this] {
        playedIndex_ = -1;
        update();
    }};
};

} // namespace tonmarra
