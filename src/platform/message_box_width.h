#pragma once
#include <QFont>
#include <QString>

namespace tonmarra {

// The width a message box needs so that the window system shows its title whole.
int messageBoxWidthForTitle(const QString& title, const QFont& font);

} // namespace tonmarra
