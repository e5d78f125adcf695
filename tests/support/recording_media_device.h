#pragma once
#include "platform/media_device.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace tonmarra::test {

// A media device that plays nothing and remembers everything it was told, in order, as lines
// such as "Sequencer Close", "Sequencer FileName /data/8noterwd.mid", "Sequencer Open",
// "Sequencer Wait", "Sequencer play+wait". The wait flag, as on the real device, applies to the
// next command only; a command sent with it pending is logged with "+wait".
class RecordingMediaDevice : public MediaDevice {
public:
    struct Play {
        MediaKind device;
        QString fileName;
        bool waited;
    };

    void setFileName(MediaKind device, const QString& fileName) override {
        state(device).fileName = fileName;
        log_ << name(device) + QStringLiteral(" FileName ") + fileName;
    }
    void setWait(MediaKind device, bool wait) override {
        state(device).wait = wait;
        log_ << name(device) + (wait ? QStringLiteral(" Wait") : QStringLiteral(" NoWait"));
    }
    bool command(MediaKind device, const QString& command) override {
        State& s = state(device);
        const bool waited = s.wait;
        s.wait = false;
        log_ << name(device) + QLatin1Char(' ') + command + (waited ? QStringLiteral("+wait") : QString());
        if (command == QLatin1String("Open")) {
            s.openFile = s.fileName;
            opened_ << s.fileName;
        } else if (command == QLatin1String("Close")) {
            s.openFile.clear();
        } else if (command == QLatin1String("play")) {
            plays_.push_back({device, s.openFile, waited});
        }
        if (onCommand) onCommand(device, command, waited);
        return succeed;
    }

    // Everything, in order.
    const QStringList& log() const { return log_; }
    // The lines of one device only.
    QStringList log(MediaKind device) const {
        return log_.filter(QRegularExpression(QLatin1Char('^') + name(device) + QLatin1Char(' ')));
    }
    const QStringList& opened() const { return opened_; }
    const std::vector<Play>& plays() const { return plays_; }
    void clear() {
        log_.clear();
        opened_.clear();
        plays_.clear();
    }

    struct LiveNote {
        int key, velocity;
        bool on;
        bool operator==(const LiveNote&) const = default;
    };
    void liveNote(int midiKey, int velocity, bool on) override { liveNotes_.push_back({midiKey, velocity, on}); }
    // The notes played live (the echo of a keyboard), in order.
    const std::vector<LiveNote>& liveNotes() const { return liveNotes_; }

    // What every command returns (the program must not care).
    bool succeed = true;
    // Called after each command is logged, e.g. to look at the pointer while a sound plays.
    std::function<void(MediaKind, const QString&, bool waited)> onCommand;

    static QString name(MediaKind device) {
        return device == MediaKind::Sequencer ? QStringLiteral("Sequencer") : QStringLiteral("WaveAudio");
    }

private:
    struct State {
        QString fileName;
        QString openFile;
        bool wait = false;
    };
    State& state(MediaKind device) { return states_[device == MediaKind::Sequencer ? 0 : 1]; }

    std::array<State, 2> states_;
    QStringList log_;
    QStringList opened_;
    std::vector<Play> plays_;
    std::vector<LiveNote> liveNotes_;
};

// A recording device installed as the program's media device for the lifetime of the object.
class InstalledRecordingMediaDevice : public RecordingMediaDevice {
public:
    InstalledRecordingMediaDevice() { setMediaDevice(this); }
    ~InstalledRecordingMediaDevice() override { setMediaDevice(nullptr); }
};

} // namespace tonmarra::test
