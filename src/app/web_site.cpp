#include "app/web_site.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace tonmarra {

bool browserAvailable() {
    if (!qEnvironmentVariableIsEmpty("BROWSER")) return true;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
    // xdg-open itself succeeds without a browser on some systems; ask for the handler of pages.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return true;
    for (const char* type : {"text/html", "x-scheme-handler/http"}) {
        QProcess process;
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(type)});
        if (process.waitForFinished(3000) && !process.readAllStandardOutput().trimmed().isEmpty()) return true;
    }
    return false;
}

QString noBrowserMessage(const QString& page) {
    return QStringLiteral("No web browser is installed, so the web site cannot be shown.\r\n\r\n"
                          "Install a web browser (for example Firefox), then try again. The page is:\r\n") +
           page;
}

void visitWebSite() {
    const QString page = paths::findData(QStringLiteral("help/qorvi.htm"));
    if (page.isEmpty()) {
        dialogs().message(QStringLiteral("The web site page is missing from this installation."), MsgButtons::Ok,
                          MsgIcon::Exclamation);
        return;
    }
    if (browserAvailable() && QDesktopServices::openUrl(QUrl::fromLocalFile(page))) return;
    dialogs().message(noBrowserMessage(page), MsgButtons::Ok, MsgIcon::Information);
}

} // namespace tonmarra
