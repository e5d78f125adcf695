#pragma once
#include <QString>

namespace tonmarra {

// YesNoDefaultNo: Yes and No with No as the default, for questions whose Yes destroys something.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoDefaultNo };
enum class MsgIcon { None, Stop, Question, Information, Exclamation };
enum class MsgResult { Ok, Cancel, Yes, No };

// The application title a message box shows when it has none of its own.
inline const QString kAppTitle = QStringLiteral("A Tonmarra");

// Message boxes. Tests install a scripted implementation that records each message and
// answers from a queue.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult message(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None, const QString& title = kAppTitle) = 0;
};

class QtDialogs final : public Dialogs {
public:
    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
};

Dialogs& dialogs();
void setDialogs(Dialogs* d); // nullptr restores the real message boxes

} // namespace tonmarra
