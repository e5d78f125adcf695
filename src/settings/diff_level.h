#pragma once
// The setup window: the user level and the note type that the drills and games use to pick notes.
#include "platform/form.h"

#include <QString>
#include <array>

class QLabel;
class QPushButton;

namespace tonmarra {

// ---- rules ----

// "NOVICE" .. "ADVANCED" for levels 0..3.
QString levelCaption(int level);
// "NATURAL", "INCLUDE FLATS", "INCLUDE SHARPS", "MIX" for types 0..3.
QString typeCaption(int type);
// Whether note-type picture p (0 natural, 1 flat, 2 sharp) is shown for type t.
bool typePictureShown(int type, int picture);
// The note under the type buttons; a second line while a Piano Keys window is open.
QString applicabilityNote(bool pianoKeysOpen);
// While a Piano Keys window is open its note set must not change between naturals and
// accidentals: Natural stays alone, any other type may only move to another of the three.
bool typeButtonEnabled(int button, int noteType, bool pianoKeysOpen);

// The Piano Keys drill reports its two windows (treble and bass) here while they are open.
void setPianoKeysWindowOpen(bool bass, bool open);
bool pianoKeysWindowOpen();

// ---- the window ----

class diff_level : public Form {
    Q_OBJECT
public:
    diff_level();
    // Created at first use, afterwards only hidden and shown again.
    static diff_level* instance();

    QLabel* Label1 = nullptr; // chosen level
    QLabel* Label2 = nullptr; // chosen type
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr; // the applicability note
    std::array<QPushButton*, 4> level{};
    std::array<QPushButton*, 4> type{};
    QLabel* level_picture = nullptr;
    std::array<QLabel*, 4> icon_level{};
    std::array<QLabel*, 3> icon_type{};
    QPushButton* Command1 = nullptr;

    void chooseLevel(int i);
    void chooseType(int i);
    // The Activate event: show the stored choices and the note, restrict the type buttons.
    void form_activate();

protected:
    void onLoad() override;
    void onActivate() override { form_activate(); }
    void onQueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace tonmarra
