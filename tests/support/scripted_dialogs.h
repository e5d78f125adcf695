#pragma once
#include "platform/dialogs.h"

#include <deque>
#include <vector>

namespace tonmarra::test {

struct RecordedMessage {
    QString text;
    MsgButtons buttons;
    MsgIcon icon;
    QString title;
};

// Message boxes that answer from a queue and remember what they were asked; installs itself
// for its lifetime. With the queue empty the answer is OK (or Yes for a Yes/No box).
class ScriptedDialogs final : public Dialogs {
public:
    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answer(MsgResult result) { answers_.push_back(result); }

    MsgResult message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) override {
        messages_.push_back({text, buttons, icon, title});
        if (!answers_.empty()) {
            const MsgResult next = answers_.front();
            answers_.pop_front();
            return next;
        }
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgResult::Yes
                                                                                  : MsgResult::Ok;
    }

    const std::vector<RecordedMessage>& messages() const { return messages_; }
    std::size_t pendingAnswers() const { return answers_.size(); }

private:
    std::deque<MsgResult> answers_;
    std::vector<RecordedMessage> messages_;
};

} // namespace tonmarra::test
