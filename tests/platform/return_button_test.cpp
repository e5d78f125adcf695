#include "platform/return_button.h"

#include "platform/form.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tonmarra;

namespace {

// A small window with its OK as the Return button and another button beside it.
struct OkWindow {
    Form form{FormKind::TopLevel};
    QPushButton* ok = new QPushButton(QStringLiteral("&OK"), &form);
    QPushButton* play = new QPushButton(QStringLiteral("&Play"), &form);
    int okClicks = 0, playClicks = 0;
    OkWindow() {
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(play, &QPushButton::clicked, [this] { ++playClicks; });
        form.place(play, 0, 0, 1200, 400);
        form.place(ok, 1500, 0, 1200, 400);
        pressOnReturn(&form, ok);
        form.show();
    }
};

} // namespace

// Return and Enter press OK whichever control has the focus, once per press; a hidden or
// disabled OK is not pressed.
TEST(ReturnButton, ReturnAndEnterPressItWhereverTheFocusIs) {
    enum class At { Window, Play, Ok };
    struct Case {
        const char* what;
        Qt::Key key;
        At at;
        bool hideOk, disableOk;
        int okClicks;
    };
    for (const Case& c : {Case{"Return on the window", Qt::Key_Return, At::Window, false, false, 1},
                          Case{"Enter on the window", Qt::Key_Enter, At::Window, false, false, 1},
                          Case{"Return with Play focused", Qt::Key_Return, At::Play, false, false, 1},
                          Case{"Return on OK itself", Qt::Key_Return, At::Ok, false, false, 1},
                          Case{"OK hidden", Qt::Key_Return, At::Window, true, false, 0},
                          Case{"OK disabled", Qt::Key_Return, At::Window, false, true, 0}}) {
        SCOPED_TRACE(c.what);
        OkWindow w;
        w.ok->setVisible(!c.hideOk);
        w.ok->setEnabled(!c.disableOk);
        QWidget* target = c.at == At::Play ? static_cast<QWidget*>(w.play)
                          : c.at == At::Ok ? static_cast<QWidget*>(w.ok)
                                           : &w.form;
        QTest::keyClick(target, c.key);
        EXPECT_EQ(w.okClicks, c.okClicks);
        EXPECT_EQ(w.playClicks, 0);
    }
}

