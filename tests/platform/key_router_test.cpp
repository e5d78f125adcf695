#include "platform/key_router.h"

#include "platform/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace tonmarra;

namespace {

// A frame with the menus "&Bass" and "&Options" and, inside it, a drill-like child window with
// the seven letter buttons, "&Skip", a "Sol" button answered by G or 5, and a text box.
struct KeyFrame {
    QMainWindow frame;
    QMdiArea* area = new QMdiArea;
    Form* drill = new Form(FormKind::MdiChild);
    std::map<QString, QPushButton*> buttons;
    QLineEdit* text = nullptr;
    QMenu* bass = nullptr;
    QMenu* options = nullptr;

    KeyFrame() {
        installKeyRouter();
        bass = frame.menuBar()->addMenu(QStringLiteral("&Bass"));
        bass->addAction(QStringLiteral("&Sight Read"));
        options = frame.menuBar()->addMenu(QStringLiteral("&Options"));
        options->addAction(QStringLiteral("&Environment"));
        frame.setCentralWidget(area);
        int x = 0;
        auto add = [&](const QString& caption) {
            auto* b = new QPushButton(caption, drill);
            b->setGeometry(x, 0, 40, 30);
            x += 45;
            buttons[caption] = b;
            return b;
        };
        for (const char* caption : {"&A", "&B", "&C", "&D", "&E", "&F", "&G", "&Skip"})
            add(QString::fromLatin1(caption));
        setAccessKeys(add(QStringLiteral("Sol")), QStringLiteral("G5"));
        text = new QLineEdit(drill);
        text->setGeometry(0, 40, 200, 25);
        drill->resize(500, 100);
        area->addSubWindow(drill)->show();
        frame.resize(700, 300);
        frame.show();
        frame.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    ~KeyFrame() {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
};

// Keys go where the window system sends them: to the focused control.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

struct RouteCase {
    const char* name;
    bool focusInText;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* pressed;  // the button pressed, or nothing
    const char* menu;     // the menu opened, or nothing
    const char* typed;    // what the text box holds afterwards
};

void PrintTo(const RouteCase& c, std::ostream* out) { *out << c.name; }

class KeyRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(KeyRouting, TheKeyReachesTheRightControl) {
    const RouteCase& c = GetParam();
    KeyFrame f;
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (auto& [caption, button] : f.buttons)
        spies[caption] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    QWidget* focus = c.focusInText ? static_cast<QWidget*>(f.text) : f.buttons[QStringLiteral("&A")];
    focus->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), focus);

    pressKey(c.key, c.modifiers);

    // Counted at once: an animated click would report the press only a tenth of a second later.
    for (auto& [caption, spy] : spies)
        EXPECT_EQ(spy->count(), c.pressed && caption == QString::fromLatin1(c.pressed) ? 1 : 0)
            << caption.toStdString();
    QWidget* popup = QApplication::activePopupWidget();
    if (c.menu)
        EXPECT_EQ(popup, QString::fromLatin1(c.menu) == QLatin1String("Bass") ? f.bass : f.options);
    else
        EXPECT_EQ(popup, nullptr);
    EXPECT_EQ(f.text->text(), QString::fromLatin1(c.typed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRouting,
    ::testing::Values(
        RouteCase{"plain_letter", false, Qt::Key_D, Qt::NoModifier, "&D", nullptr, ""},
        RouteCase{"plain_letter_with_caps", false, Qt::Key_D, Qt::ShiftModifier, "&D", nullptr, ""},
        // The frame's "&Bass" menu takes Alt+B only where the window has no B of its own.
        RouteCase{"alt_letter_of_the_window", false, Qt::Key_B, Qt::AltModifier, "&B", nullptr, ""},
        RouteCase{"alt_letter_of_the_window_from_text", true, Qt::Key_B, Qt::AltModifier, "&B", nullptr, ""},
        RouteCase{"alt_letter_only_the_menu_has", false, Qt::Key_O, Qt::AltModifier, nullptr, "Options", ""},
        RouteCase{"plain_letter_nobody_has", false, Qt::Key_O, Qt::NoModifier, nullptr, nullptr, ""},
        RouteCase{"text_box_keeps_its_letters", true, Qt::Key_D, Qt::NoModifier, nullptr, nullptr, "d"},
        RouteCase{"digit_of_a_named_note", false, Qt::Key_5, Qt::NoModifier, "Sol", nullptr, ""},
        RouteCase{"control_keys_are_not_access_keys", false, Qt::Key_D, Qt::ControlModifier, nullptr,
                  nullptr, ""}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(KeyRouting, AHiddenOrDisabledButtonIsNotPressedAndAHeldKeyPressesOnce) {
    KeyFrame f;
    QPushButton* d = f.buttons[QStringLiteral("&D")];
    QSignalSpy clicked(d, &QPushButton::clicked);
    f.buttons[QStringLiteral("&A")]->setFocus();
    d->setEnabled(false);
    pressKey(Qt::Key_D);
    d->setEnabled(true);
    d->hide();
    pressKey(Qt::Key_D);
    EXPECT_EQ(clicked.count(), 0);

    d->show();
    QWidget* focus = QApplication::focusWidget();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"), true);
    QApplication::sendEvent(focus, &first);
    QApplication::sendEvent(focus, &repeat);
    QApplication::sendEvent(focus, &repeat);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(AccessKeys, ReadFromTheCaptionUnlessSet) {
    QPushButton b;
    const std::pair<const char*, const char*> cases[] = {
        {"&Help", "H"}, {"Hi&nt", "N"}, {"Set&up", "U"}, {"Rock && &Roll", "R"}, {"No key", ""}, {"&&", ""},
        {"Co&ntinuous", "N"}, {"&1 Piece", "1"}};
    for (auto [caption, keys] : cases) {
        b.setText(QString::fromLatin1(caption));
        EXPECT_EQ(accessKeysOf(&b), QString::fromLatin1(keys)) << caption;
    }
    setAccessKeys(&b, QStringLiteral("g5"));
    EXPECT_EQ(accessKeysOf(&b), QStringLiteral("G5"));
    setAccessKeys(&b, QString());
    EXPECT_EQ(accessKeysOf(&b), QStringLiteral("1")); // the caption's own key again
}

TEST(AccessKeys, ClashesAreFoundAmongTheVisibleButtons) {
    QWidget w;
    for (const char* caption : {"&Help", "&Skip", "Hi&nt", "&Hide"})
        new QPushButton(QString::fromLatin1(caption), &w);
    EXPECT_EQ(clashingAccessKeys(&w), QStringLiteral("H"));
    w.findChildren<QPushButton*>().last()->hide();
    EXPECT_EQ(clashingAccessKeys(&w), QString());
}

// The underline of "&F" merges with the letter and makes it read as "E": it is drawn only while
// Alt is held.
TEST(AccessKeyUnderline, DrawnOnlyWhileAltIsHeld) {
    KeyFrame f;
    QPushButton* fButton = f.buttons[QStringLiteral("&F")];
    fButton->setFocus();
    QPushButton plain(QStringLiteral("F"), f.drill);
    plain.setGeometry(fButton->geometry().translated(0, 60));
    plain.show();
    auto label = [](QPushButton* b) { return b->grab().toImage(); };

    EXPECT_FALSE(accessKeyUnderlinesShown());
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, fButton), 0);
    EXPECT_EQ(label(fButton), label(&plain));

    QTest::keyPress(fButton, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(accessKeyUnderlinesShown());
    EXPECT_NE(label(fButton), label(&plain));

    QTest::keyRelease(fButton, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_FALSE(accessKeyUnderlinesShown());
    EXPECT_EQ(label(fButton), label(&plain));
}

} // namespace
