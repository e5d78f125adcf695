#pragma once
#include "platform/media_device.h"

#include <QString>
#include <memory>
#include <vector>

namespace tonmarra {

// The real media device: one SDL2 output stream whose callback renders a FluidSynth
// synthesizer (the Sequencer) and mixes the current WAV effect (WaveAudio). Files are read and
// parsed on the calling thread at "Open"; the audio thread only plays what it is handed, so it
// never waits, allocates or touches a file. Every failure is silent to the user and reported
// once on stderr.
class MediaEngine final : public MediaDevice {
public:
    enum class Output {
        Device,  // the SDL audio output (SDL_AUDIODRIVER chooses the driver)
        Offline, // no device: the caller pulls samples with renderOffline (tests, tools)
    };

    // Opens the output in the background (what needs its outcome waits for it). The SoundFont (tens of megabytes once loaded) is loaded on a background
    // thread by prepare, the first MIDI file opened, the first live note or waitUntilLoaded,
    // whichever comes first. An empty soundFont means the first General MIDI SoundFont installed
    // (see findSoundFont). With a device, the rate is the one the device grants (sampleRate is
    // only asked for).
    explicit MediaEngine(Output output = Output::Device, const QString& soundFont = {},
                         int sampleRate = 44100);
    ~MediaEngine() override;
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;

    void setFileName(MediaKind device, const QString& fileName) override;
    void setWait(MediaKind device, bool wait) override;
    // "Open" reads the file named by setFileName (closing what the device held); "play" starts
    // it from the beginning, and with the wait flag returns once the file's own length has
    // played; "Close" silences the device at once and forgets the file; "Prev" rewinds.
    bool command(MediaKind device, const QString& command) override;
    // Sounds on the piano at once, mixed with the files; lastStartLatency times a note-on too.
    void liveNote(int midiKey, int velocity, bool on) override;
    // Starts loading the SoundFont, once.
    void prepare() override;

    // Blocks until the SoundFont has loaded or failed to (starting the load if need be); true when
    // MIDI files can sound.
    bool waitUntilLoaded();
    bool soundFontReady() const;
    // The SoundFont file is there; a file check that loads nothing.
    bool soundFontFound() const;
    // Whether sound can go anywhere: offline, or an audio device has been opened. A device that
    // could not be opened at start is tried again by each sound until it opens.
    bool hasOutput() const;
    int sampleRate() const;
    // A file was started with "play" and has neither reached its end nor been closed.
    bool isPlaying(MediaKind device) const;
    // Nothing sounds and the audio callback skips all rendering.
    bool isIdle() const;
    // The output device is open now. After some seconds of silence it is closed, so an idle
    // program costs no CPU at all; the next sound opens it again.
    bool outputOpen() const;
    // How many seconds of silence close the output (10 unless changed).
    void setIdleCloseSeconds(double seconds);
    // Seconds from the last sound started ("play" or a live note) to its first audible sample
    // handed to the output; negative until that sound has been heard.
    double lastStartLatency() const;

    // Offline engines: the next `frames` interleaved stereo frames of the mix, exactly as the
    // device would pull them. A waiting "play" does not wait offline.
    void renderOffline(float* stereo, int frames);
    // `seconds` of one file rendered without a device, interleaved stereo. MIDI or WAV is told
    // by the content, not the name. Empty when the file cannot be played.
    static std::vector<float> renderFile(const QString& path, double seconds, int sampleRate = 44100,
                                         const QString& soundFont = {});
    // FluidR3_GM.sf2, else default-GM.sf2, else TimGM6mb.sf2 in the system's SoundFont folder.
    // Empty when none is installed.
    static QString findSoundFont();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace tonmarra
