#pragma once
// The scale menu: a letter, then one of its scale types, for the scale display (with "Step On")
// or for the printed scale sheet (with the Treble / Bass choice and the printer set-up).
#include "notation/pitch.h"
#include "platform/form.h"
#include "theory/scales.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tonmarra {

enum class ScaleMenuMode { Display, Print };

class scale_menu : public Form {
    Q_OBJECT
public:
    scale_menu();
    static scale_menu* instance(); // created at first use

    // Caption, buttons and frames for a mode; the display mode's clef goes into the caption.
    void setMode(ScaleMenuMode mode, Clef clef);
    ScaleMenuMode mode() const { return mode_; }

    void scalClick(int letter);
    void scalTypeClick(int type);
    void check1Click();
    void bttypeClick(int index);
    void command1Click();
    void command2Click();

    // The printer set-up behind "&Setup"; a print dialog unless the printed sheets set their own.
    std::function<void()> printerSetup;

    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr; // "Scale For"
    QGroupBox* Frame2 = nullptr; // "Scale Type"
    QGroupBox* Frame3 = nullptr; // "Treble / Bass"
    std::array<QRadioButton*, kScaleLetterCount> scal{};
    std::array<QRadioButton*, kScaleTypeOptions> scal_type{};
    std::array<QRadioButton*, 2> bttype{};
    QCheckBox* Check1 = nullptr;
    QPushButton* Command1 = nullptr; // "&Display" / "&Print"
    QPushButton* Command2 = nullptr; // "&Cancel"
    QPushButton* Command3 = nullptr; // "&Setup"

    int letter() const { return letter_; }

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel) override;

private:
    void captionLetters();
    void captionTypes();

    ScaleMenuMode mode_ = ScaleMenuMode::Display;
    Clef clef_ = Clef::Treble;
    int letter_ = 0;
    QButtonGroup* letterGroup_ = nullptr;
    QButtonGroup* typeGroup_ = nullptr;
    QButtonGroup* clefGroup_ = nullptr;
};

// Shows the scale menu until it is cancelled: in display mode each "&Display" shows the chosen
// scale in the display window of the hand; in print mode each "&Print" runs `printSheet` while
// "Printing, Please Wait..." is shown.
void openScaleMenu(ScaleMenuMode mode, Clef clef, const std::function<void()>& printSheet = {});

} // namespace tonmarra
