#pragma once
// Every MIDI keyboard the system offers, through RtMidi on the ALSA sequencer and on JACK. The
// port list is looked at on a timer, so a keyboard plugged in is used within the interval and one
// unplugged is let go.
#include "platform/note_input.h"

#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

namespace tonmarra {

class MidiKeyboards final : public NoteInput {
    Q_OBJECT
public:
    // Our own ports carry this client name and are never opened.
    static inline const QString kClientName = QStringLiteral("Tonmarra");
    static constexpr int kScanIntervalMs = 1000;

    explicit MidiKeyboards(QObject* parent = nullptr);
    ~MidiKeyboards() override;

    // Looks at the port lists now: opens new ports, lets go of vanished ones.
    void scan();
    // "ALSA: Port name", one per open port.
    QStringList openPorts() const;
    QString status() const override;

private:
    struct Port;
    struct Api;
    void drain();
    void scanApi(Api& api);
    void noteStatus(const QString& status);

    std::vector<std::unique_ptr<Api>> apis_;
    std::vector<std::unique_ptr<Port>> ports_;
    QTimer scanTimer_;
    QString status_;
};

} // namespace tonmarra
