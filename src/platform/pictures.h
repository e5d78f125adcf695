#pragma once
#include <QString>

namespace tonmarra {

// Every shipped picture exists at its own size ("piano.grf") and drawn two and three times as
// large beside it ("piano@2x.grf", "piano@3x.grf"), so that it stays crisp on dense screens and
// in windows scaled up to large screens. The generator and the loader share this naming rule.
constexpr int kLargestPictureScale = 3;

// "icons/but2_3.png" at scale 2 is "icons/but2_3@2x.png"; "nft.3" is "nft@2x.3"; scale 1 is the
// name itself.
inline QString scaledPictureName(const QString& name, int scale) {
    if (scale <= 1) return name;
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) dot = name.size();
    return name.left(dot) + QLatin1Char('@') + QString::number(scale) + QLatin1Char('x') + name.mid(dot);
}

// Which drawing of a picture to use: pictures are shown larger by the device pixel ratio and, on
// screens beyond 1024 x 768, by the windows that grow with the screen.
int pictureScaleFor(double devicePixelRatio, int screenWidthPx, int screenHeightPx);
// The scale for this display (the screen size of `screenWidthPx`, the application's pixel ratio).
int pictureScale();
// Tests fix the device pixel ratio; 0 reads it from the display again.
void setDisplayPixelRatio(double ratio);

// loadPicture (platform/form.h) picks the drawing for pictureScale() and sets it as the image's
// device pixel ratio, so the picture keeps its own size in every layout: code that sizes a
// control by a picture reads deviceIndependentSize(), never size().

} // namespace tonmarra
