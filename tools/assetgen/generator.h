#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

// Each source file of assetgen registers the generators for one family of data files. A
// generator writes its files into the data folder it is given and returns false on failure.
struct Generator {
    const char* name;
    std::function<bool(const QString& dataDir)> run;
};

std::vector<Generator>& generators();

struct RegisterGenerator {
    RegisterGenerator(const char* name, std::function<bool(const QString&)> run) {
        generators().push_back({name, std::move(run)});
    }
};

// Saves a picture into the data folder as PNG, whatever its name ends with.
inline bool savePicture(const QImage& image, const QString& dataDir, const QString& name) {
    return image.save(dataDir + QLatin1Char('/') + name, "PNG");
}

// A picture of the given size with nothing on it yet.
inline QImage emptyPicture(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}
