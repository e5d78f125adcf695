#pragma once
// The Environment window: the colours of the six groups of drill windows, picked from the
// 16-colour palette, the two start-up display switches and the engraved clefs.
#include "platform/form.h"
#include "settings/app_state.h"

#include <QColor>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tonmarra {

// The six schemes in the order of the window's frames, with their captions and reset values.
struct SchemeFrame {
    const char* caption;
    ColourScheme AppState::*scheme;
    ColourScheme reset;
    int x, y;
};
const std::array<SchemeFrame, 6>& schemeFrames();
// The row labels of a frame, in the order of the scheme's fields.
const std::array<const char*, 6>& schemeFieldNames();
// A field of a scheme by row (0 background .. 5 clef indicator).
std::int16_t& schemeField(ColourScheme& scheme, int row);

class Environn : public Form {
    Q_OBJECT
public:
    // The palette and the main window's piano picture live above this layer; the caller hands
    // them in.
    Environn(std::function<QColor(int)> palette, std::function<void(bool)> pianoPictureShown);

    std::array<QLabel*, 16> Image1{}; // the palette
    QLabel* Label1 = nullptr;         // "Active Color"
    QLabel* Image3 = nullptr;         // the active colour
    // Item swatches and their labels, by frame and row.
    std::array<std::array<QLabel*, 6>, 6> item{};
    std::array<std::array<QLabel*, 6>, 6> itemLabel{};
    std::array<QPushButton*, 6> reset{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr; // "Engraved notation"
    QPushButton* Command1 = nullptr;

    void paletteClick(int colour);
    void itemClick(int frame, int row);
    void resetClick(int frame);
    void check1Click();
    void check2Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSwatch(QLabel* swatch, int colour);
    void showFrame(int frame);
    std::function<QColor(int)> palette_;
    std::function<void(bool)> pianoPictureShown_;
};

} // namespace tonmarra
