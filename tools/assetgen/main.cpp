#include "generator.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

std::vector<Generator>& generators() {
    static std::vector<Generator> all;
    return all;
}

int& drawingScale() {
    static int scale = 1;
    return scale;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen DATA_DIR\n");
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dataDir);
    int failures = 0;
    for (int scale = 1; scale <= tonmarra::kLargestPictureScale; ++scale) {
        drawingScale() = scale;
        for (const Generator& g : generators()) {
            if (scale > 1 && !g.pictures) continue;
            if (!g.run(dataDir)) {
                std::fprintf(stderr, "assetgen: %s failed at %dx\n", g.name, scale);
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
