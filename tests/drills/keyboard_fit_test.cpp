#include "drills/key_treble.h"
#include "drills/note_id_form.h"

#include "drills/key_drill_test_support.h"
#include "platform/shell.h"
#include "sound/m_c_play_form.h"

#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <type_traits>

namespace tonmarra {
namespace {

// Every key a drill can ask, at every level, lies inside the window and nothing covers it, at
// the screen sizes the program meets; at 1024 x 768 the last keys of the treble ran off the
// right edge and the Help and Setup buttons stood on others.
template <class Window> class KeyboardFit : public test::KeyDrillTest<Window> {
protected:
    void TearDown() override {
        setScreenSizePx(0, 0);
        test::KeyDrillTest<Window>::TearDown();
    }

    Window* openWindow(Clef clef) {
        if constexpr (std::is_same_v<Window, note_id_form>)
            QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { m_c_play_form::instance()->SSCommand1->click(); }); });
        return this->open(clef);
    }

    void expectEveryAskedKeyFree() {
        struct Screen {
            int width, height;
        };
        for (const Screen screen : {Screen{640, 480}, Screen{800, 600}, Screen{1024, 768}, Screen{1920, 1080}}) {
            for (const Clef clef : {Clef::Treble, Clef::Bass}) {
                SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << " "
                                                << (clef == Clef::Bass ? "bass" : "treble"));
                setScreenSizePx(screen.width, screen.height);
                appState().screen_width_px = std::int16_t(screen.width);
                // As the frame decides it at these screens.
                appState().wide_window = screen.width == 800 || screen.width == 1024;
                Window* w = openWindow(clef);
                // Maximised inside the frame, below its menu bar and title.
                w->resize(screen.width - 8, screen.height - 90);
                for (int level = 0; level <= 3; ++level)
                    for (int key = noteRangeLow(clef, level); key <= noteRangeHigh(clef, level); ++key)
                        expectFree(w, key);
                this->close(w);
            }
        }
    }

    static void expectFree(Window* w, int key) {
        SCOPED_TRACE(key);
        const KeyboardKey* k = w->Picture1->keyControl(key);
        ASSERT_NE(k, nullptr);
        const QPoint strip = w->Picture1->geometry().topLeft();
        const auto at = [&](double x, double y) { return strip + test::KeyDrillTest<Window>::stripPoint(w, x, y); };
        // The corners of the key (inset by a pixel) and the point a click goes to.
        // The strip is as tall as a white key, drawn a point down: its bottom edge ends the key.
        const double keyBottom = std::min(k->y + k->height, w->Picture1->layout().stripHeight);
        const double left = k->x + 1, right = k->x + k->width - 1, top = k->y + 1, bottom = keyBottom - 1;
        for (const QPoint p : {at(left, top), at(right, top), at(left, bottom), at(right, bottom)}) {
            EXPECT_TRUE(w->rect().contains(p)) << p.x() << "," << p.y() << " outside " << w->width();
            EXPECT_EQ(w->childAt(p), w->Picture1) << p.x() << "," << p.y();
        }
        const double clickY = k->white ? bottom - 3 : k->y + k->height / 2;
        EXPECT_EQ(keyAt(w->Picture1->layout(), k->x + k->width / 2, clickY), key);
    }
};

using PianoKeysFit = KeyboardFit<key_treble>;
using NoteIdentificationFit = KeyboardFit<note_id_form>;

TEST_F(PianoKeysFit, EveryAskedKeyIsInsideTheWindowAndUncovered) {
    expectEveryAskedKeyFree();
}

TEST_F(NoteIdentificationFit, EveryAskedKeyIsInsideTheWindowAndUncovered) {
    expectEveryAskedKeyFree();
}

} // namespace
} // namespace tonmarra
