#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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

} // namespace
} // namespace tonmarra
