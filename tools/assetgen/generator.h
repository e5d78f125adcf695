#pragma once
#include "platform/pictures.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

// Each source file of assetgen registers the generators for one family of data files. A
// generator writes its files into the data folder it is given and returns false on failure.
// Picture generators run once per drawing scale (1x, 2x, 3x): they draw in the picture's own
// pixel units on images from `newPicture`, and `savePicture` names each drawing for its scale.
struct Generator {
    const char* name;
    std::function<bool(const QString& dataDir)> run;
    bool pictures = true;
};

std::vector<Generator>& generators();

struct RegisterGenerator {
    RegisterGenerator(const char* name, std::function<bool(const QString&)> run, bool pictures = true) {
        generators().push_back({name, std::move(run), pictures});
    }
};

// The scale the picture generators are drawing at now.
int& drawingScale();

// A picture of the given size in its own pixel units, with nothing on it yet; it holds
// drawingScale() times as many pixels, and a painter on it draws in the picture's own units.
inline QImage newPicture(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied) {
    const int scale = drawingScale();
    QImage img(width * scale, height * scale, format);
    img.setDevicePixelRatio(scale);
    return img;
}

// A new picture filled with transparency.
inline QImage emptyPicture(int width, int height) {
    QImage img = newPicture(width, height);
    img.fill(Qt::transparent);
    return img;
}

// Saves a picture into the data folder as PNG, whatever its name ends with, under the name of
// its drawing scale.
inline bool savePicture(const QImage& image, const QString& dataDir, const QString& name) {
    return image.save(dataDir + QLatin1Char('/') + tonmarra::scaledPictureName(name, drawingScale()), "PNG");
}
