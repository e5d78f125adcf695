#pragma once
#include <QString>

namespace tonmarra {

// True when a web browser can be started: $BROWSER names one, or xdg-open is installed and the
// system has a program for web pages.
bool browserAvailable();

// "Visit Web Site": opens the program's web page in the browser, or says why it cannot.
void visitWebSite();

// What the user is told when no browser can show the page at `page`.
QString noBrowserMessage(const QString& page);

} // namespace tonmarra
