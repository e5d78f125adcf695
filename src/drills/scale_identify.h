#pragma once
// Scale identification: a random scale is played two octaves up and down, and the user says
// whether it was major, minor harmonic or minor melodic. Five rows of five right answers make a
// session.
#include "drills/drill_session.h"
#include "theory/scales.h"

#include <array>

class QLabel;
class QPushButton;

namespace tonmarra {

// The scales asked, in the order the random index picks them.
const std::array<QString, kScaleCount>& scaleIdentifyList();
// What an answer button stands for, compared with the name from its third character on: "" for
// a major, "m" harmonic, "mM" melodic.
QString scaleAnswerEnding(int answer);
bool scaleAnswerMatches(const QString& scaleName, int answer);
// "C# Minor Harmonic": the letter in the current note-name language, the accidental, the type.
QString scaleAnswerText(const QString& scaleName);

struct ScaleIdDrill {
    QString current = QStringLiteral("x");
    bool leftHand = false;
    bool answered = false;
    ScaleNotes notes;
    int position = 1;
    int rows = 0;
};

class scale_identify : public EarDrillWindow {
    Q_OBJECT
public:
    scale_identify();

    static constexpr int kPerRow = 5;
    static constexpr int kLastRow = 4;
    enum Button { Major = 0, Harmonic = 1, Melodic = 2, Quit = 3 };

    ScaleIdDrill drill;
    std::array<QPushButton*, 2> but2{}; // new scale, repeat
    QLabel* Label1 = nullptr;

    void newScale();
    void repeatScale();

protected:
    void onLoad() override;
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Identify Scale"); }
    QString menuItem() const override { return QStringLiteral("mnu_tech_scale_id"); }
    void butClick(int index) override;

private:
    void answer(int index);
    void setAnswerButtonsEnabled(bool enabled);
};

} // namespace tonmarra
