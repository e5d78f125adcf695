#include "app/help_about.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// The product line and the identity line stand on two lines, parted by CR LF as every text of
// the program is; closing the window only hides it.
TEST(HelpAbout, ShowsTheProductAndIdentityLinesAndClosingOnlyHides) {
    helpAbout* about = helpAbout::instance();
    about->load();
    EXPECT_EQ(about->caption(), QStringLiteral("About \"A Tonmarra\""));
    EXPECT_EQ(about->Label1->text(), QStringLiteral("A Tonmarra 2.0\r\n") + aboutIdentityLine());
    EXPECT_EQ(about->Label2->text(), QStringLiteral("A Tonmarra"));
    // The build's own word size, not the 32 bits of the program's first desktop.
    EXPECT_EQ(about->Label4->text(), sizeof(void*) == 8 ? QStringLiteral("64 Bit") : QStringLiteral("32 Bit"));

    about->showForm();
    EXPECT_FALSE(about->unloadForm());
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(helpAbout::instance(), about);
}

TEST(HelpAbout, ReturnClosesTheWindow) {
    helpAbout* about = helpAbout::instance();
    about->showForm();
    ASSERT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

} // namespace
} // namespace tonmarra
