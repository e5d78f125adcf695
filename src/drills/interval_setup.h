#pragma once
// The Interval Setup window: which intervals the intervals drill asks and in which direction.
#include "platform/form.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tonmarra {

class interval_setup : public Form {
    Q_OBJECT
public:
    interval_setup();
    // Created at first use, afterwards only hidden and shown again. The choices themselves live
    // in intervalChoices(), which the settings file fills, so the window need not exist earlier.
    static interval_setup* instance();

    QGroupBox* Frame3D1 = nullptr; // "Include Intervals"
    QGroupBox* Frame3D2 = nullptr; // "Direction"
    std::array<QCheckBox*, 12> Check3D1{};
    std::array<QRadioButton*, 3> Option3D1{};
    QPushButton* Command1 = nullptr; // "&OK"

    // OK: keeps the choices and hides the window, unless no interval is ticked.
    void okClick();

protected:
    void onLoad() override;
    void onQueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;

private:
    void showChoices();
};

} // namespace tonmarra
