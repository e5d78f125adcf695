#pragma once
// The microphone's part of the Input window: a level meter and the last note heard drawn on a
// small staff, with its name and how far it is from the key.
#include "platform/form.h"
#include "platform/pitch_detector.h"

#include <QWidget>
#include <optional>

namespace tonmarra {

// "A4, in tune", "C#5, 12 cents sharp", "E2, 30 cents flat". Within 5 cents counts as in tune.
QString heardNoteText(const DetectedNote& note, const QString& keyName);

// How loud the microphone hears, from -60 dB (empty) to full scale; the mark shows the level
// below which nothing is taken for a note.
class LevelMeter : public QWidget {
    Q_OBJECT
public:
    explicit LevelMeter(QWidget* parent = nullptr) : QWidget(parent) {}
    void setLevel(float db);
    float level() const { return db_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    float db_ = -120.f;
};

// A staff in the clef that suits the key (treble from middle C up), with the key as a whole note.
class HeardNoteView : public PictureBox {
    Q_OBJECT
public:
    explicit HeardNoteView(QWidget* parent = nullptr);
    void showNote(std::optional<int> midiKey);

private:
    void draw();
    std::optional<int> key_;
};

} // namespace tonmarra
