#pragma once
// The microphone as a note input: SDL captures on its own thread into a lock-free ring, a worker
// thread finds the notes, and they reach the GUI thread through a queue as a keyboard's do.
// Nothing runs while the microphone is off.
#include "platform/note_input.h"
#include "platform/pitch_detector.h"

#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

namespace tonmarra {

class Microphone final : public NoteInput {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 44100;
    // Samples a capture callback brings.
    static constexpr int kBufferSamples = 1024;

    explicit Microphone(QObject* parent = nullptr);
    ~Microphone() override;

    // Listens to the capture device of that name (empty: the system's default) while `on`;
    // off closes it. A device that cannot open leaves the microphone off and says why in status().
    void setListening(bool on, const QString& device = {});
    bool isListening() const { return capture_ != nullptr; }
    QString status() const override;

    // How loud the sound heard is, dB below full scale; -120 while not listening.
    float levelDb() const;
    // The last note heard since listening began.
    std::optional<DetectedNote> lastNote() const { return last_; }

    // The capture devices SDL offers, by name.
    static QStringList captureDevices();

signals:
    void noteHeard(tonmarra::DetectedNote note);

private:
    struct Capture;
    void drain();
    void checkDevice();
    void close();
    void setStatus(const QString& status);

    std::unique_ptr<Capture> capture_;
    std::optional<DetectedNote> last_;
    QString status_;
    QTimer deviceCheck_;
};

} // namespace tonmarra
