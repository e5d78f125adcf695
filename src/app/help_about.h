#pragma once
#include "platform/form.h"

#include <array>

class QLabel;
class QPushButton;

namespace tonmarra {

// The About window.
class helpAbout : public Form {
    Q_OBJECT
public:
    helpAbout();
    static helpAbout* instance();
    std::array<PictureBox*, 4> note_icon{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Lbl_Info = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel) override;
};

// The identity line of the About window, assembled at start-up.
QString aboutIdentityLine();
// "64 Bit" or "32 Bit", as the program was built.
QString wordSizeText();
// This system's name and version, where the About window names the system.
QString systemVersionText();

} // namespace tonmarra
