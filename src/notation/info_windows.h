#pragma once
// The small information windows every part of the program fills: the help page window, the
// instructions window and the one-line message window.
#include "platform/form.h"

#include <array>

class QLabel;
class QPushButton;

namespace tonmarra {

// A help page: the notes help and the key-signature help draw on it.
class help_form : public Form {
    Q_OBJECT
public:
    help_form();
    static help_form* instance(); // created at first use
    QPushButton* Command1 = nullptr;
    PictureBox* Image1 = nullptr;
    PictureBox* Image2 = nullptr;
    PictureBox* Image3 = nullptr;
    std::array<QLabel*, 4> Label1{};

protected:
    void onLoad() override;
};

// The instructions of a game, printed on the window.
class Instruct : public Form {
    Q_OBJECT
public:
    Instruct();
    static Instruct* instance();
    QPushButton* Command1 = nullptr;
};

// A one-line message, with or without an OK button.
class prompt : public Form {
    Q_OBJECT
public:
    prompt();
    static prompt* instance();
    QLabel* Label1 = nullptr;
    PictureBox* Image1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void onLoad() override;
};

// Shows `text` in the prompt window: modal when `modal` is 1, with or without its OK button;
// centred on the screen when left <= 0, else at (left, top) in twips. A raised frame is drawn
// around it.
void showPrompt(const QString& text, int modal, bool withOk, int left, int top);


} // namespace tonmarra
