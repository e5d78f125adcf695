#include "app/window_tiling.h"

#include "platform/form.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tonmarra {

QRect fitToTile(const QRect& tile, const QSize& border, const QSizeF& design) {
    const QSize room = tile.size() - border;
    if (design.isEmpty() || room.isEmpty()) return tile;
    const QSize inside = design.scaled(QSizeF(room), Qt::KeepAspectRatio).toSize();
    const QSize outer = inside + border;
    const QPoint corner = tile.topLeft() + QPoint((tile.width() - outer.width()) / 2, (tile.height() - outer.height()) / 2);
    return {corner, outer};
}

void tileKeepingProportions(QMdiArea& area) {
    area.tileSubWindows();
    for (QMdiSubWindow* sub : area.subWindowList()) {
        const auto* form = qobject_cast<const Form*>(sub->widget());
        if (!form || !sub->isVisible()) continue;
        const QSize border = sub->size() - form->size();
        sub->setGeometry(fitToTile(sub->geometry(), border, form->designSizePx()));
    }
}

} // namespace tonmarra
