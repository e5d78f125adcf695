#pragma once
// The key signature drill: a key signature on a treble or bass staff, named with one of fourteen
// key buttons. A display mode shows the signature of any key pressed; a toggle switches between
// major and minor keys. Eight rows of eight right answers make a session.
#include "drills/drill_session.h"

#include <array>

class QLabel;

namespace tonmarra {

// The key buttons: naturals at even indexes, their flat or sharp neighbours at odd ones.
inline constexpr int kKeyButtons = 14;
// Caption of key button i in the current note-name language ("Sol#m"); the key name itself
// always uses letters.
QString keyButtonCaption(int index, bool majorMode);
QString keyButtonKey(int index, bool majorMode);
// Minor mode has no Abm and no Ebm: their buttons hide and are never asked.
bool keyButtonHidden(int index, bool majorMode);
// Where key button i goes, in drill units.
int keyButtonLeft(int index);
int keyButtonTop(int index);
// The key whose motif sounds for a right answer: the tonic near middle C, an octave lower in the
// bass.
int tonicKeyOf(const QString& keyName, bool bass);

// State of the drill besides its DrillSession.
struct KeySigDrill {
    bool displayMode = false;
    bool majorMode = true;
    bool bass = false;
    std::array<QString, kKeyButtons> keyNames;
    QString currentKey;
    QString currentCaption;
    int lastIndex = -1; // none yet
    int position = 1;
    int rows = 0;
};

// One window class for both clefs: the tag "Treble " or "Bass " decides which.
class keysig_treb : public DrillWindow {
    Q_OBJECT
public:
    keysig_treb();

    // The "&Key Signatures" menu entry of a clef.
    static QString menuItemFor(Clef clef);

    enum Button { Skip = 14, Display = 15, Help = 16, Mode = 17 };
    static constexpr int kNotesPerRow = 8;
    static constexpr int kLastRow = 7;

    KeySigDrill drill;
    QPushButton* Command1 = nullptr; // "&Quit"
    QLabel* Label1 = nullptr;
    // The button whose key is shown.
    int shownIndex() const { return shownIndex_; }

protected:
    void setUp() override;
    QString drillTitle() const override { return QStringLiteral("Key Signatures"); }
    QString menuItem() const override { return menuItemFor(clefOf(tag)); }
    void butClick(int index) override;
    void playedNote(const PlayedNote& note) override;

private:
    void captionKeyButtons();
    void showKey(bool choose);
    void printModeWord();
    void rightAnswer();
    void skip();
    void toggleDisplayMode();
    void toggleMajorMode();
    void setLabel(const QString& text, int colour, bool italic);

    int shownIndex_ = -1;
};

} // namespace tonmarra
