#pragma once
// The chord reading drill: a chord on the staff with its inversions, named with one of seven
// letter buttons that carry the chord symbols of the chosen type, root spelling and extension.
// Right answers and skips fill rows of eight progress pictures; eight rows end the drill with a
// tune and a firework. One window class serves both clefs; the tag decides which.
#include "drills/drill_session.h"
#include "theory/chord_builder.h"

#include <array>

class QLabel;

namespace tonmarra {

class chord_read_treb : public DrillWindow {
    Q_OBJECT
public:
    chord_read_treb();

    // The clef's "Chord &Read" and "&Chord Dictionary" menu entries.
    static QString menuItemFor(Clef clef);
    static QString dictionaryMenuItemFor(Clef clef);
    // The menu command: disables both entries, shows the window and draws the first chord.
    static chord_read_treb* open(Clef clef);
    // Eight rows completed since the clef's window was opened from the menu.
    static bool& drillCompleted(Clef clef);

    enum Button { Quit = 7, Skip = 8, Help = 9 };
    static constexpr int kLetterButtons = 7;

    Clef clef() const { return clefOf(tag); }

    ChordControls controls;
    QLabel* Label1 = nullptr; // "Sharps", beside "Flats/"
    std::array<QString, 7> answer_names;
    int position = 0;
    int rows = 0;
    bool first_answer = true;
    bool combo_fill_pending = true;

    bool hasOptionControls() const override { return true; }
    void setOptionControlsVisible(bool visible) override;

    void option1Click(int type);
    void option2Click();
    void label1Click();
    void combo1Click();

protected:
    void onLoad() override;
    void onUnload() override;
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Chord Read"); }
    QString menuItem() const override { return menuItemFor(clef()); }
    void butClick(int index) override;
    void playedChord(const std::vector<int>& keys) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ColourScheme& scheme() const;
    void redraw();
    void progressStep();
    void skip();
    void help();

    int previousOption_ = 0;
};

} // namespace tonmarra
