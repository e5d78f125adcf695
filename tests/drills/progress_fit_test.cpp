#include "drills/intervals.h"
#include "drills/key_drill_window.h"
#include "drills/key_treble.h"
#include "drills/keysig_treb.h"
#include "drills/note_id_form.h"
#include "drills/rhythm_form.h"
#include "drills/scale_identify.h"
#include "drills/sr_treble.h"

#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/pitch.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "sound/m_c_play_form.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tonmarra {
namespace {

// A row of progress pictures fills below the notes of every drill; at 800 and 1024 wide screens
// the row was shifted right and down for pictures that did not scale, and its last pictures were
// cut at the window's bottom and right edges.
class ProgressFit : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        applyNoteLanguage();
        random().seed(5);
    }
    void TearDown() override {
        setScreenSizePx(0, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        prompt::instance()->hide();
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    template <class Window> static DrillWindow* openWith(Clef clef) {
        auto* w = new Window();
        if constexpr (requires { w->tag; }) w->tag = tagOf(clef);
        w->showForm();
        return w;
    }

    test::VirtualClock clock;
    test::ScriptedDialogs dialogs;
    test::InstalledRecordingMediaDevice media;
    test::FakeShell shell;
};

TEST_F(ProgressFit, EveryProgressPictureIsInsideEveryDrillAtEveryScreenSize) {
    struct Drill {
        const char* name;
        std::function<DrillWindow*()> open;
        // The row as the drill fills it; the keyboard drills use the wide one on wide windows.
        std::function<RowSpacing()> row;
    };
    const auto narrow = [] { return RowSpacing{false, 8}; };
    const auto wideRow = [] { return RowSpacing{true, 5}; };
    const auto keyRow = [] { return appState().wide_window ? wideSpacing() : narrowSpacing(); };
    const Drill drills[] = {
        {"Sight Reading", [] { return openWith<SRTreble>(Clef::Treble); }, narrow},
        {"Key Signatures", [] { return openWith<keysig_treb>(Clef::Bass); }, narrow},
        {"Intervals", [] { return openWith<intervals>(Clef::Treble); }, wideRow},
        {"Scale Identification", [] { return openWith<scale_identify>(Clef::Treble); }, wideRow},
        {"Rhythm", [] { return openWith<rhythm_form>(Clef::Treble); }, wideRow},
        {"Piano Keys", [] { return openWith<key_treble>(Clef::Bass); }, keyRow},
        {"Note Identification",
         [] {
             QTimer::singleShot(0, [] {
                 QTimer::singleShot(0, [] { m_c_play_form::instance()->SSCommand1->click(); });
             });
             return openWith<note_id_form>(Clef::Treble);
         },
         keyRow},
    };
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{640, 480}, Screen{800, 600}, Screen{1024, 768}, Screen{1920, 1080}}) {
        setScreenSizePx(screen.width, screen.height);
        appState().screen_width_px = std::int16_t(screen.width);
        // As the frame decides it at these screens.
        appState().wide_window = screen.width == 800 || screen.width == 1024;
        for (const Drill& drill : drills) {
            SCOPED_TRACE(testing::Message() << drill.name << " at " << screen.width << "x" << screen.height);
            QPointer<DrillWindow> w = drill.open();
            ASSERT_TRUE(w);
            // Maximised inside the frame, below its menu bar and title.
            w->resize(screen.width - 8, screen.height - 90);
            const RowSpacing row = drill.row();
            for (int place = 1; place <= row.perRow; ++place) {
                // A row one longer than the drill's keeps the last picture in its place instead of
                // flying it away.
                advanceProgress(*w, place, 0, false, 0, -1, row.wide, row.perRow + 1, row.lastRow);
                const QLabel* picture = w->Image1[std::size_t(place - 1)];
                ASSERT_TRUE(picture->isVisibleTo(w));
                EXPECT_TRUE(w->rect().contains(picture->geometry()))
                    << "place " << place << ": " << picture->geometry().bottom() << " of " << w->height()
                    << ", " << picture->geometry().right() << " of " << w->width();
            }
            appState().closing_all = true;
            w->unloadForm();
            appState().closing_all = false;
        }
    }
}

} // namespace
} // namespace tonmarra
