#include "platform/pictures.h"

#include "platform/form.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace tonmarra {

namespace {
double fixedRatio = 0;
} // namespace

int pictureScaleFor(double devicePixelRatio, int screenWidthPx, int screenHeightPx) {
    const double grown = std::max({1.0, screenWidthPx / 1024.0, screenHeightPx / 768.0});
    // A hair under a whole number still takes that number: 1.999 from rounding is 2.
    const int scale = static_cast<int>(std::ceil(std::max(1.0, devicePixelRatio) * grown - 0.01));
    return std::clamp(scale, 1, kLargestPictureScale);
}

void setDisplayPixelRatio(double ratio) { fixedRatio = ratio; }

int pictureScale() {
    const double ratio = fixedRatio > 0 ? fixedRatio : qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return pictureScaleFor(ratio, screenWidthPx(), screenHeightPx());
}

QImage loadPicture(const QString& name) {
    // The wanted drawing, else the next smaller one that was shipped.
    for (int scale = pictureScale(); scale >= 1; --scale) {
        const QString path = paths::resolve(scaledPictureName(name, scale));
        if (path.isEmpty()) continue;
        QImage image(path);
        if (image.isNull()) continue;
        image.setDevicePixelRatio(scale);
        return image;
    }
    return {};
}

QImage iconPicture(int index) { return loadPicture(QStringLiteral("icons/but2_%1.png").arg(index)); }

} // namespace tonmarra
