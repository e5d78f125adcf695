#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Every test program runs on the offscreen platform with the silent audio driver, so the suite
// needs no display and no sound card.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
