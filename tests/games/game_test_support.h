#pragma once
// A fixture for the game windows: a fake frame, a virtual clock, scripted message boxes, a
// recording media device and a Hall of Fame that takes names without asking.
#include "drills/drill_test_support.h"
#include "games/hall_of_fame.h"
#include "notation/pitch.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace tonmarra::test {

template <class Window> class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(11);
        setHallOfFameScreens({[this] {
                                  ++namesAsked;
                                  return hallName;
                              },
                              [] {}});
    }
    void TearDown() override {
        appState().closing_all = true;
        if (window && window->isLoaded()) window->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setHallOfFameScreens({});
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }
    // How often a file whose name ends so was played.
    int plays(const QString& name) const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(name, Qt::CaseInsensitive)) ++n;
        return n;
    }

    VirtualClock clock;
    ScriptedDialogs dialogs;
    InstalledRecordingMediaDevice media;
    FakeShell shell;
    QPointer<Window> window;
    QString hallName = QStringLiteral("ZOE");
    int namesAsked = 0;
};

} // namespace tonmarra::test
