#pragma once
// Window > Tile: the frame's windows share its area, and each keeps the proportions of its
// design, so the notation of a tiled drill is never stretched.
#include <QRect>
#include <QSizeF>

class QMdiArea;

namespace tonmarra {

// The largest window that fits `tile` and whose inside (the window less its `border`: frame and
// title bar) has the proportions of `design`, centred in the tile. An empty design fills the tile.
QRect fitToTile(const QRect& tile, const QSize& border, const QSizeF& design);

void tileKeepingProportions(QMdiArea& area);

} // namespace tonmarra
