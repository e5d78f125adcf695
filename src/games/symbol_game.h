#pragma once
// The Music Symbol game: Vandermolt's music book fell out of the window and its symbols lie
// scattered on the ground. The player drags each definition onto its symbol; a right match
// clears the symbol, carried off by a garbage truck. No clock and no points.
#include "platform/form.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <array>
#include <utility>

class QLabel;
class QPushButton;

namespace tonmarra {

class Random;

inline constexpr int kSymbolCount = 64;
// The definition of each symbol picture, by index.
QString symbolDefinition(int index);
// How many symbols a user level puts in play: 16, 32, 48, 64.
int symbolsForLevel(int userLevel);
// A label's background and text colours, drawn from the readable pairs of the colour table,
// either way round (a dark text on a bright ground or the reverse).
std::pair<QColor, QColor> symbolLabelColours(Random& random);

class symbol_game : public Form {
    Q_OBJECT
public:
    symbol_game();

    static QString menuItem() { return QStringLiteral("mnuOPmsg"); }
    void open();

    int symbols_in_play = 16;
    int symbols_matched = 0;
    int dragged_label = 0;
    int blink_count = 0;
    bool truck_on = true;
    double truck_delay = 0; // seconds between two truck steps; set when the window loads
    bool wings_open = false;
    double butterfly_stop_x = 3200;
    bool layout_pending = true;

    PictureBox* vandermolt_picture = nullptr;
    QLabel* Main = nullptr; // the butterfly
    QImage OpenWings, CloseWings;
    PictureBox* Picture2 = nullptr; // the truck panel
    QLabel* truck = nullptr;
    QLabel* garbage_symbol = nullptr;
    QLabel* Label2 = nullptr; // symbols left
    QLabel* help_symbol = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    std::array<QLabel*, kSymbolCount> Label1{};
    std::array<QLabel*, kSymbolCount> Image1{};
    QTimer Timer1, Timer2, butterfly_timer, butterfly_timer2;

    // The steps of the game, public so that tests can play it without a mouse.
    void butterflyTick();
    void butterfly2Tick();
    void vandermoltClick();
    void labelPressed(int index);
    void dropOnSymbol(int symbol);
    // A drop anywhere else: on the window, a label, the counter, a button.
    void dropElsewhere(QWidget* target);
    void symbolClick(int symbol);
    void command3Click();
    void command4Click();
    void quitClick();
    // The symbol whose painted shape lies under a point of the window (twips), or -1.
    int symbolUnder(QPointF at) const;
    // The pause between two steps of the truck: the whole trip takes about 1 s fast, 3 s slow.
    static double truckStepDelay(bool slow);
    static constexpr int kTruckSteps = 36 + 61 + 37;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();
    void stopBlinking();
    void runTruck(int label);
    void finish();
    void setWings(bool open);
    void moveNow(QWidget* control, double left, double top);
    void setLabelColours(int index, const QColor& back, const QColor& fore);
    QPointF toLogical(QPoint windowPx) const;
    std::array<std::pair<QColor, QColor>, kSymbolCount> colours_{};
    std::array<QImage, kSymbolCount> pictures_{};
    bool dragging_ = false;
};

} // namespace tonmarra
