#pragma once
// Where the Music Symbol game puts its definition labels and its symbols, and which symbol a point
// of the window touches. All positions are twips of the game window's 9600 x 7200 scale.
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace tonmarra {

class Random;

inline constexpr double kSymbolBoardWidth = 9600;
inline constexpr double kSymbolBoardHeight = 7200;

// The definition labels fill a grid from the top of the window: four columns while they fit,
// six narrower ones for the two busiest levels so the symbols keep room below them.
struct LabelGrid {
    int columns = 4;
    double width = 2415;
    double height = 300;
    QRectF cell(int index) const;
    double bottom(int count) const;
};
LabelGrid labelGridFor(int symbolsInPlay);

// The lower right corner holds the truck and quit buttons and the counter.
QRectF symbolButtonArea();
// The free ground below the labels in play, where the symbols lie.
QRectF symbolBoard(int symbolsInPlay);

// Scatters symbols of the given natural sizes over `board`, clear of `keepClear`: a grid of rows
// spread over the whole height, each symbol jittered inside its own slot, so no two frames
// overlap or touch. When they cannot all lie at full size, every symbol shrinks by the same
// factor, no more than needed.
std::vector<QRectF> layOutSymbols(const std::vector<QSizeF>& sizes, const QRectF& board,
                                  const QRectF& keepClear, Random& random);

// A symbol as the player sees it: its frame on the window, its picture drawn into that frame.
struct SymbolShape {
    QRectF frame;
    QImage picture;
    bool visible = true;
};
// The symbol whose painted strokes lie under `at` or within `reach` of it; where shapes overlap,
// the later one lies on top. A transparent corner of a frame belongs to no symbol. -1 for none.
int symbolAt(const std::vector<SymbolShape>& shapes, QPointF at, double reach);

} // namespace tonmarra
