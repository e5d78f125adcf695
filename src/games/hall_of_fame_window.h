#pragma once
// The two Hall of Fame windows: `hf_input` asks a qualifying player's name, `hall_of_fame`
// shows one list with the trophy and the 24 flags of the countries.
#include "platform/form.h"

#include <QLabel>
#include <QString>
#include <vector>

class QLineEdit;
class QPushButton;

namespace tonmarra {

// A picture control that reports a click (the flags).
class ImageControl : public QLabel {
    Q_OBJECT
public:
    explicit ImageControl(QWidget* parent = nullptr);
    void setPicture(const QImage& image);
    QImage picture() const { return picture_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};

// The name entry. Stays loaded after its first use; only OK closes it.
class hf_input : public Form {
    Q_OBJECT
public:
    hf_input();
    static hf_input* instance();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The last name entered, trimmed.
    QString entered_name;

    // Each time the window shows: an empty text box with the focus.
    void form_activate();
    void command1_click();

protected:
    void onQueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;
};

// One Hall of Fame list, maximised and modal, in the screen scale (-1, 0)-(641, 479).
class hall_of_fame : public Form {
    Q_OBJECT
public:
    hall_of_fame();

    QPushButton* Command1 = nullptr;
    ImageControl* Image1 = nullptr; // the trophy
    ImageControl* main_flag = nullptr;
    QLabel* country = nullptr;
    ImageControl* flag_pointer = nullptr;
    std::vector<ImageControl*> Image2; // 24 flags
    std::vector<ImageControl*> plate;  // 10 name plates
    std::vector<QLabel*> Label1;       // 10 entries

    // Draws the list of hallListToDisplay(); runs each time the window becomes active.
    void form_activate();
    void image2_click(int i);
    void command1_click();

    // Logical sizes of the pictures (screen-scale units).
    static constexpr double kPlateWidth = 190, kPlateHeight = 56;
    static constexpr double kFlagSize = 32;
    static constexpr double kMainFlagSize = 36;
    static constexpr double kTrophySize = 96;

protected:
    void onActivate() override { form_activate(); }
};

// The real windows behind submit_score and show_list.
QString askHallName();
void showHallOfFameWindow();

// Picture names in the data folder.
QString flagPictureName(int i);

} // namespace tonmarra
