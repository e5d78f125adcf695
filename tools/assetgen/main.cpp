#include "generator.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

std::vector<Generator>& generators() {
    static std::vector<Generator> all;
    return all;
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
    for (const Generator& g : generators()) {
        if (!g.run(dataDir)) {
            std::fprintf(stderr, "assetgen: %s failed\n", g.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
