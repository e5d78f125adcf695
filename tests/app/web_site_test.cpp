#include "app/web_site.h"

#include "platform/paths.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tonmarra {
namespace {

// A PATH of only the given shell scripts, and no $BROWSER, for the life of the object.
class FakeSystem {
public:
    FakeSystem() : oldPath_(qgetenv("PATH")), oldBrowser_(qgetenv("BROWSER")) {
        qputenv("PATH", dir_.path().toLocal8Bit());
        qunsetenv("BROWSER");
    }
    ~FakeSystem() {
        qputenv("PATH", oldPath_);
        if (oldBrowser_.isEmpty()) qunsetenv("BROWSER");
        else qputenv("BROWSER", oldBrowser_);
    }
    void script(const QString& name, const QByteArray& body) {
        QFile f(QDir(dir_.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_, oldBrowser_;
};

TEST(WebSite, BrowserIsFoundOnlyWhenSomethingCanShowAPage) {
    struct Case {
        const char* what;
        bool xdgOpen;
        const char* mimeAnswer; // nullptr: no xdg-mime at all
        const char* browserVariable;
        bool available;
    };
    const Case cases[] = {
        {"nothing installed", false, nullptr, nullptr, false},
        {"xdg-open but no program for pages", true, "", nullptr, false},
        {"xdg-open and a default browser", true, "firefox-esr.desktop", nullptr, true},
        {"only $BROWSER", false, nullptr, "lynx", true},
    };
    for (const Case& c : cases) {
        FakeSystem system;
        if (c.xdgOpen) system.script(QStringLiteral("xdg-open"), "exit 0");
        if (c.mimeAnswer) system.script(QStringLiteral("xdg-mime"), QByteArray("echo '") + c.mimeAnswer + "'");
        if (c.browserVariable) qputenv("BROWSER", c.browserVariable);
        EXPECT_EQ(browserAvailable(), c.available) << c.what;
    }
}

TEST(WebSite, WithoutABrowserTheUserIsToldWhereThePageIs) {
    paths::setDataDir(QStringLiteral(TONMARRA_TEST_DATA_DIR));
    FakeSystem system;
    test::ScriptedDialogs dialogs;
    visitWebSite();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(QStringLiteral("No web browser is installed")));
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(QStringLiteral("qorvi.htm")));
    EXPECT_EQ(dialogs.messages()[0].icon, MsgIcon::Information);
    paths::setDataDir(QString());
}

} // namespace
} // namespace tonmarra
