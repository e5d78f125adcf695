#pragma once
// The Print String window: edits the one line of text every printed sheet carries at its foot.
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tonmarra {

// `print_string` holds at most this many characters.
inline constexpr int kPrintStringMaxLength = 40;

class print_set : public Form {
    Q_OBJECT
public:
    print_set();
    static print_set* instance(); // created at first use, afterwards only hidden and shown

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command2 = nullptr; // "&OK"

    void command2Click();

protected:
    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
};

} // namespace tonmarra
