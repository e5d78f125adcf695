#include "platform/dialogs.h"

#include "platform/message_box_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// Opens a real message box, reads its caption once it is up, then answers it.
QString captionShownFor(const QString& title) {
    QString seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen = box->windowTitle();
        box->accept();
    });
    QtDialogs dialogs;
    dialogs.message(QStringLiteral("Hello"), MsgButtons::Ok, MsgIcon::None, title);
    return seen;
}

TEST(QtDialogsTest, BoxWithoutTitleShowsTheApplicationTitle) {
    EXPECT_EQ(captionShownFor(QString()), QStringLiteral("A Tonmarra"));
}

TEST(QtDialogsTest, BoxKeepsItsOwnTitleExactly) {
    EXPECT_EQ(captionShownFor(QStringLiteral("Exit Tonmarra ")), QStringLiteral("Exit Tonmarra "));
}

// Return on a real box presses its default button.
TEST(QtDialogsTest, ReturnPressesNoOnlyWhereNoIsTheDefault) {
    const std::pair<MsgButtons, MsgResult> cases[] = {
        {MsgButtons::YesNo, MsgResult::Yes},
        {MsgButtons::YesNoDefaultNo, MsgResult::No},
    };
    for (const auto& [buttons, expected] : cases) {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Return);
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.message(QStringLiteral("Erase?"), buttons, MsgIcon::Stop, QStringLiteral("T")), expected);
    }
}

// A long title over a short text: the box grows so the title bar can show the title whole.
TEST(QtDialogsTest, BoxIsWideEnoughForItsTitle) {
    const QString title = QStringLiteral("Quit Treble Sight Reading Speed Drill");
    int width = 0, wanted = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        width = box->width();
        wanted = messageBoxWidthForTitle(title, box->font());
        box->accept();
    });
    QtDialogs dialogs;
    dialogs.message(QStringLiteral("OK?"), MsgButtons::OkCancel, MsgIcon::Information, title);
    ASSERT_GT(wanted, 0);
    EXPECT_GE(width, wanted);
    EXPECT_GT(wanted, QFontMetrics(QApplication::font()).horizontalAdvance(title));
}

} // namespace
} // namespace tonmarra
