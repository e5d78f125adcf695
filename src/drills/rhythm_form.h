#pragma once
// The rhythm drill: a rhythm is played and four written rhythms are shown; the user picks the
// one that was heard. Five rows of five make a session.
#include "drills/drill_session.h"
#include "drills/rhythm_patterns.h"

#include <QImage>
#include <QString>
#include <array>
#include <string_view>
#include <vector>

class QGroupBox;
class QLabel;
class QRadioButton;

namespace tonmarra {

// ---- rules ----

// Where the pictures of one written rhythm go, in twips from the left of its box. A note left of
// -1 is hidden (the pattern ended before it).
struct RhythmRowLayout {
    double timeSigLeft = 0;
    std::array<double, rhythm::kPatternLength> noteLeft{};
    std::vector<double> barLineLeft; // in the order they are used
    double barEndLeft = 0;
};
// Widths are the pictures' widths in twips; `gap` the space between pictures.
RhythmRowLayout layOutRhythmRow(std::string_view pattern, int timeSignature, double gap,
                                const std::array<double, 6>& noteWidth, double timeSigWidth,
                                double barLineWidth);

// ---- the window ----

class rhythm_form : public EarDrillWindow {
    Q_OBJECT
public:
    rhythm_form();

    static constexpr int kRows = 4;
    static constexpr int kPerRow = 5;
    static constexpr int kLastRow = 4;
    enum Button { Play = 4, Repeat = 5, Skip = 6, Setup = 7, Quit = 8 };

    int timeSignature = 4;
    int patternCount = 10;
    int answer = 0;
    std::array<int, 4> usedPatterns{};
    QString soundFile;
    double gap = 0;
    double checkOffset = 0;

    std::array<PictureBox*, kRows> rhythm{};
    std::array<QLabel*, kRows + 1> time_sig{}; // 1..4
    std::array<QLabel*, kRows * rhythm::kPatternLength> rhythm_note{};
    std::array<QLabel*, 3 * kRows + 1> bar_line{}; // 1..12
    std::array<QLabel*, kRows + 1> bar_end{};      // 1..4
    QLabel* check_icon = nullptr;
    QGroupBox* t_sig_Frame = nullptr;
    std::array<QRadioButton*, 5> t_sig_option{}; // 1..4; 1 is 6/8, hidden

    // The picture sources.
    std::array<QImage, 6> note;
    QImage t_sig(int timeSignature) const;
    QImage bar_line_picture, bar_end_picture, check_picture;

    void get_user_limits();
    void display_rhythms();
    int get_rhythm(int row);
    void display_rhythm(int row);
    void enable_selections(bool swtch);

    // The top every picture of a row shares, in twips from the top of its box.
    double pictureTop() const;

protected:
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Rhythm"); }
    QString menuItem() const override { return QStringLiteral("mnu_tech_rhythm"); }
    void butClick(int index) override;

    void onLoad() override;

private:
    void selection(int index);
    void skip();
    void rightAnswer(int index);
    void setTimeSignature(int option);
    std::array<QImage, 7> timeSigPictures_; // by time signature: 2, 3, 4, 6
};

} // namespace tonmarra
