#pragma once
// A fixture for the drills answered on the keyboard: a fake frame, a virtual clock, a recording
// media device, scripted dialogs, and the windows opened as their commands open them.
#include "drills/drill_test_support.h"
#include "notation/info_windows.h"
#include "notation/keyboard_picture.h"
#include "platform/paths.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "settings/app_state.h"
#include "support/recording_media_device.h"
#include "support/scripted_dialogs.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace tonmarra::test {

template <class Window> class KeyDrillTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAppState();
        paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
        appState().screen_width_px = 640;
        applyNoteLanguage();
        random().seed(77);
    }

    void TearDown() override {
        appState().closing_all = true;
        for (QPointer<Window>& w : windows)
            if (w && w->isLoaded()) w->unloadForm();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetAppState();
        paths::setDataDir(QString());
        show_normal_pointer();
    }

    // As the menu command opens it.
    Window* open(Clef clef) {
        show_busy_pointer();
        auto* w = new Window();
        w->tag = tagOf(clef);
        shell.setMenuEnabled(Window::menuItemFor(clef), false);
        w->showForm();
        windows.emplace_back(w);
        return w;
    }

    void close(Window* w) {
        appState().closing_all = true;
        w->unloadForm();
        appState().closing_all = false;
    }

    // A click on a key as the user makes it: on the key's own picture in the strip.
    static void clickKey(Window* w, int key) {
        const KeyboardKey* k = w->Picture1->keyControl(key);
        ASSERT_NE(k, nullptr) << "no key " << key;
        // Low on a white key, clear of the black keys and the label; in the middle of a black key.
        const double y = k->white ? k->y + k->height - 4 : k->y + k->height / 2;
        QTest::mouseClick(w->Picture1, Qt::LeftButton, {}, stripPoint(w, k->x + k->width / 2, y));
    }
    static QPoint stripPoint(Window* w, double x, double y) {
        return QPoint(int(x * w->Picture1->width() / kStripWidth),
                      int(y * w->Picture1->height() / w->Picture1->layout().stripHeight));
    }
    // The key one octave away from the answer, still on the keyboard.
    static int otherOctave(Window* w) {
        const int key = w->session.key;
        return w->Picture1->keyControl(key + 12) ? key + 12 : key - 12;
    }

    // The note heads drawn (outer ellipses of whole notes), in order.
    static std::vector<Primitive> noteHeads(const Canvas& c) {
        std::vector<Primitive> heads;
        for (const Primitive& p : c.primitives())
            if (p.kind == Primitive::Kind::Ellipse && p.radius == 390 && !p.arc) heads.push_back(p);
        return heads;
    }

    int playsEndingWith(const QString& name) const {
        int n = 0;
        for (const auto& p : media.plays())
            if (p.fileName.endsWith(name)) ++n;
        return n;
    }

    VirtualClock clock;
    ScriptedDialogs dialogs;
    InstalledRecordingMediaDevice media;
    FakeShell shell;
    std::vector<QPointer<Window>> windows;
};

} // namespace tonmarra::test
