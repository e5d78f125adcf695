#pragma once
#include <QString>

namespace tonmarra {

// The two logical media devices every sound of the program goes through.
enum class MediaKind { Sequencer, WaveAudio };

// A media control in the manner of the classic toolkit: a file name, a wait flag that applies to
// the next command, and the commands "Open", "play", "Close" and "Prev". A command that fails
// is silent (it returns false and the program goes on). The real implementation is the
// FluidSynth/SDL2 engine; tests install a recording device.
class MediaDevice {
public:
    virtual ~MediaDevice() = default;
    virtual void setFileName(MediaKind device, const QString& fileName) = 0;
    virtual void setWait(MediaKind device, bool wait) = 0;
    virtual bool command(MediaKind device, const QString& command) = 0;
    // A note played live (a MIDI keyboard's echo), on the piano, beside whatever file plays.
    virtual void liveNote(int midiKey, int velocity, bool on) {}
    // Sounds are expected soon (the sound switch is on): get ready in the background, so that
    // the first one is not kept waiting.
    virtual void prepare() {}
};

// The installed device; a silent one until the engine or a test installs another.
MediaDevice& mediaDevice();
void setMediaDevice(MediaDevice* device);

} // namespace tonmarra
