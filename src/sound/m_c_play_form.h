#pragma once
// The middle-C reference window: plays middle C once as the note identification drill begins,
// and again on request.
#include "platform/form.h"

class QLabel;
class QPushButton;

namespace tonmarra {

// The single-note file of middle C, written at start-up.
inline const QString kMiddleCNoteFile = QStringLiteral("midi_tmp\\nottmp39.mid");

class m_c_play_form : public Form {
    Q_OBJECT
public:
    m_c_play_form();
    // Created at first use; each showing loads it again with the current note names.
    static m_c_play_form* instance();

    QLabel* Label1 = nullptr;
    QPushButton* SSCommand2 = nullptr; // "&Play"
    QPushButton* SSCommand1 = nullptr; // "&OK"

    // "&Play": middle C, waited for.
    void SSCommand2_Click();
    // "&OK": unloads the window.
    void SSCommand1_Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void showEvent(QShowEvent* event) override;

private:
    void playOncePerShowing();
    bool playPending_ = false;
};

} // namespace tonmarra
