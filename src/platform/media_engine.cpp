#include "platform/media_engine.h"

#include "platform/fluidsynth_api.h"
#include "platform/mapped_soundfont.h"
#include "platform/midi_file.h"
#include "platform/sdl_api.h"
#include "platform/spsc_queue.h"
#include "platform/wave_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace tonmarra {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Small buffer: a sound starts within a few milliseconds of its command.
constexpr int kBufferFrames = 256;
// Files larger than this are not sound files of ours.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// Channels 0-15 play files; the others only hold instruments selected so that their samples stay
// loaded. That matters for SoundFonts FluidSynth's own loader reads (with dynamic sample loading,
// selecting an instrument reads its samples from disk, which must not happen on the audio
// thread); a mapped SoundFont reads nothing at a selection, and its holders cost nothing.
constexpr int kMidiChannels = 64;
constexpr int kFirstHolder = 16;
// Holder 16 keeps the piano; the rest are reused in turn.
constexpr int kFirstRotatingHolder = 17;
// The General MIDI percussion channel. Its standard kit (7 MB of samples in FluidR3_GM) is read
// only once a file uses the channel.
constexpr int kDrumChannel = 9;
constexpr MidiProgram kStandardKit{128, 0};
// How long rendering goes on after the last voice ends, so the reverb dies out naturally.
constexpr double kTailSeconds = 1.0;
constexpr double kSynthGain = 0.35;
// How long the engine stays idle before it closes the output (long enough that a drill's answers
// a few seconds apart find it open), and how often it looks.
constexpr double kIdleBeforeCloseSeconds = 10;
constexpr auto kKeeperTick = std::chrono::milliseconds(250);
// Below this a sample counts as silence when timing the start of a sound.
constexpr float kAudible = 1e-4f;

void reportOnce(const QString& message) {
    static std::mutex mutex;
    static std::set<QString> reported;
    std::lock_guard lock(mutex);
    if (!reported.insert(message).second) return;
    std::fprintf(stderr, "tonmarra: sound: %s\n", qPrintable(message));
}

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now().time_since_epoch())
        .count();
}

struct FluidSettingsDeleter {
    void operator()(fluid_settings_t* s) const { fluid().delete_fluid_settings(s); }
};
struct FluidSynthDeleter {
    void operator()(fluid_synth_t* s) const { fluid().delete_fluid_synth(s); }
};
using FluidSettingsPtr = std::unique_ptr<fluid_settings_t, FluidSettingsDeleter>;
using FluidSynthPtr = std::unique_ptr<fluid_synth_t, FluidSynthDeleter>;

// The SDL audio subsystem and one output device. The device can be closed while the subsystem
// stays up, and opened again with the same format.
class SdlAudioOutput {
public:
    SdlAudioOutput() = default;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
    ~SdlAudioOutput() { shutdown(); }

    // The first opening: the device may choose its own rate, which stays for later openings.
    // A device that cannot be opened now (busy, or not plugged in yet) leaves the subsystem up,
    // so the next sound tries again, at the rate asked for.
    bool init(int wantedRate, SDL_AudioCallback callback, void* user) {
        QString why;
        const SdlApi* api = loadSdl(&why);
        if (!api) return failed(why);
        api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        api->SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tonmarra");
        if (api->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return failed(QString::fromUtf8(api->SDL_GetError()));
        subsystem_ = true;
        want_ = SDL_AudioSpec{};
        want_.freq = wantedRate;
        want_.format = AUDIO_F32SYS;
        want_.channels = 2;
        want_.samples = kBufferFrames;
        want_.callback = callback;
        want_.userdata = user;
        return open(SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    // Opens the device again after close(); running at once.
    bool reopen() { return id_ != 0 || (subsystem_ && open(0) && (start(), true)); }
    void start() {
        if (id_) sdl().SDL_PauseAudioDevice(id_, 0);
    }
    // Returns once the callback has run for the last time.
    void close() {
        if (id_) sdl().SDL_CloseAudioDevice(id_);
        id_ = 0;
    }
    void shutdown() {
        close();
        if (subsystem_) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    bool isOpen() const { return id_ != 0; }
    // An opening can be tried.
    bool usable() const { return subsystem_; }
    // The device has been open at least once.
    bool everOpened() const { return everOpened_.load(); }
    int rate() const { return want_.freq; }

private:
    bool open(int allowedChanges) {
        SDL_AudioSpec have{};
        id_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want_, &have, allowedChanges);
        if (id_ == 0) return failed(QString::fromUtf8(sdl().SDL_GetError()));
        want_.freq = have.freq;
        everOpened_ = true;
        return true;
    }
    static bool failed(const QString& why) {
        reportOnce(QStringLiteral("no audio output (%1); sounds are skipped").arg(why));
        return false;
    }

    SDL_AudioSpec want_{};
    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
    std::atomic<bool> everOpened_{false};
};

enum class Op : std::uint8_t { PlayMidi, StopMidi, RewindMidi, PlayWave, StopWave, RewindWave, NoteOn, NoteOff };

// Live notes sound on the piano's holder channel, which playing a file never resets.
constexpr int kLiveChannel = kFirstHolder;

// What the GUI thread hands to the audio thread. The song or clip stays owned by the GUI thread
// and is freed only after the audio thread has confirmed (processedSeq) that it let go of it.
struct Command {
    Op op = Op::StopMidi;
    const MidiSong* song = nullptr;
    const WaveClip* clip = nullptr;
    std::uint64_t seq = 0;
    std::int64_t issuedNs = 0;
    std::uint8_t key = 0, velocity = 0; // NoteOn, NoteOff
    bool drums = false;                 // PlayMidi: the file uses the percussion channel
};

int index(MediaKind kind) {
    return kind == MediaKind::Sequencer ? 0 : 1;
}

} // namespace

struct MediaEngine::Impl {
    explicit Impl(Output out, int rate) : output(out), sampleRate(rate) {}

    const Output output;
    int sampleRate;
    QString soundFontPath;

    // ---- synthesizer: built by the loader thread, then used by the audio thread ----
    FluidSettingsPtr settings;
    FluidSynthPtr synth; // declared after settings: destroyed first
    int soundFontId = -1;
    // The SoundFont when it is played from a mapping of the file; null when FluidSynth's own
    // loader read it. Owned by the synthesizer.
    MappedSoundFont* mapped = nullptr;
    // Held by the loader and GUI threads while they change the synthesizer; the audio thread only
    // ever try-locks it and renders silence for the synthesizer when it cannot have it.
    std::mutex synthMutex;
    std::atomic<bool> synthReady{false};
    std::atomic<bool> synthFailed{false};
    std::once_flag loadStarted;
    std::thread loader;

    // Instruments kept loaded by holder channels (loader and GUI threads, under loadMutex).
    std::mutex loadMutex;
    std::vector<MidiProgram> pendingPrograms; // asked for before the SoundFont was ready
    std::array<std::optional<MidiProgram>, kMidiChannels> held{};
    int nextHolder = kFirstRotatingHolder;

    // ---- waiting for a file to end, or for the SoundFont ----
    std::mutex waitMutex;
    std::condition_variable waitCv;
    bool shuttingDown = false; // under waitMutex

    // ---- GUI thread ----
    struct Device {
        QString fileName;
        bool waitNext = false;
        std::unique_ptr<MidiSong> song;
        bool drums = false; // the song uses the percussion channel
        std::unique_ptr<WaveClip> clip;
        bool handedOver = false;   // the audio thread may hold a pointer to song/clip
        std::uint64_t playSeq = 0; // the last "play" of the open file, 0 when none
    };
    std::array<Device, 2> devices;
    struct Retired {
        std::uint64_t seq; // free once the audio thread has processed this command
        std::unique_ptr<MidiSong> song;
        std::unique_ptr<WaveClip> clip;
    };
    std::vector<Retired> retired;
    std::uint64_t nextSeq = 1;
    SpscQueue<Command, 64> commands;

    // ---- audio thread ----
    const MidiSong* song = nullptr;
    std::size_t eventIndex = 0;
    std::uint64_t songPos = 0;
    std::uint64_t songSeq = 0;
    bool songRunning = false;
    bool songDrums = false;
    bool synthNeedsReset = false;
    const WaveClip* clip = nullptr;
    std::uint64_t clipPos = 0;
    std::uint64_t clipSeq = 0;
    bool clipRunning = false;
    std::uint64_t tailFrames = 0;
    std::int64_t armedNs = 0;
    std::uint64_t armedSeq = 0;

    // ---- audio thread → GUI thread ----
    std::atomic<std::uint64_t> processedSeq{0};
    std::atomic<std::uint64_t> midiEndedSeq{0};
    std::atomic<std::uint64_t> waveEndedSeq{0};
    std::atomic<std::uint64_t> midiPos{0};
    std::atomic<std::uint64_t> wavePos{0};
    std::atomic<std::uint64_t> framesRendered{0};
    std::atomic<bool> idle{true};
    std::atomic<std::int64_t> latencyNs{-1};
    // The sound the figure above belongs to: a reader waiting for its own sound's figure never
    // takes the one before.
    std::atomic<std::uint64_t> latencySeq{0};
    std::uint64_t lastStartSeq = 0; // GUI thread: the last command that starts a sound

    // The output is closed after a while of silence, so an idle program wakes no audio thread at
    // all (and the sound server may suspend the card); the next sound opens it again. Opening and
    // closing take a sound server many milliseconds, so the keeper thread does both and the GUI
    // thread only queues the sound, which starts as soon as the output runs.
    enum class OutputState { Closed, Opening, Open, Closing };
    std::mutex deviceMutex; // GUI thread and keeper; never held while SDL opens or closes
    std::condition_variable keeperCv;
    OutputState outputState = OutputState::Closed;    // under deviceMutex
    bool reopenAfterClose = false;                    // under deviceMutex
    bool keeperStop = false;                          // under deviceMutex
    double idleBeforeClose = kIdleBeforeCloseSeconds; // under deviceMutex
    std::thread keeper;
    // Connecting to a sound server takes tens of milliseconds, so the keeper makes the first
    // opening too, while the program starts; whatever depends on its outcome (the rate, whether
    // anything can sound) waits for it.
    std::atomic<bool> firstOpenDone{false};
    std::condition_variable firstOpenCv; // with deviceMutex

    void awaitFirstOpen() {
        if (firstOpenDone.load(std::memory_order_acquire)) return;
        std::unique_lock lock(deviceMutex);
        firstOpenCv.wait(lock, [&] { return firstOpenDone.load(); });
    }

    SdlAudioOutput device; // declared last: closed first, before anything the callback uses

    // ---------------------------------------------------------------- loading
    void startLoading() {
        std::call_once(loadStarted, [this] { loader = std::thread([this] { load(); }); });
    }

    void load() {
        const QString path = soundFontPath.isEmpty() ? findSoundFont() : soundFontPath;
        // Played from a mapping of the file where it can be: only the samples of notes that sound
        // are ever read. The file's tables are read while the output opens and the synthesizer
        // is built.
        QString why;
        const bool haveLibrary = loadFluidSynth(&why) != nullptr;
        std::unique_ptr<MappedSoundFont> font;
        std::thread reader;
        if (haveLibrary && !path.isEmpty()) reader = std::thread([&] { font = MappedSoundFont::open(path); });
        awaitFirstOpen(); // the synthesizer renders at the device's rate
        bool ok = false;
        if (!haveLibrary) {
            reportOnce(QStringLiteral("cannot load FluidSynth (%1); MIDI files are silent").arg(why));
        } else if (path.isEmpty()) {
            reportOnce(QStringLiteral("no General MIDI SoundFont found; MIDI files are silent"));
        } else if (!QFileInfo(path).isFile()) {
            reportOnce(QStringLiteral("SoundFont %1 not found; MIDI files are silent").arg(path));
        } else {
            settings.reset(fluid().new_fluid_settings());
            fluid().fluid_settings_setnum(settings.get(), "synth.sample-rate", sampleRate);
            fluid().fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
            fluid().fluid_settings_setint(settings.get(), "synth.threadsafe-api", 0); // we serialise access
            fluid().fluid_settings_setint(settings.get(), "synth.lock-memory", 0);
            // FluidSynth's default gain leaves a single note far quieter than the WAV effects.
            fluid().fluid_settings_setnum(settings.get(), "synth.gain", kSynthGain);
            fluid().fluid_settings_setint(settings.get(), "synth.midi-channels", kMidiChannels);
            synth.reset(fluid().new_fluid_synth(settings.get()));
            if (reader.joinable()) reader.join();
            if (synth) {
                std::lock_guard lock(synthMutex);
                // Loading selects an instrument on every channel; the percussion channel takes the
                // piano for now, so the kit is not read.
                fluid().fluid_synth_set_channel_type(synth.get(), kDrumChannel, CHANNEL_TYPE_MELODIC);
                fluid().fluid_synth_bank_select(synth.get(), kDrumChannel, 0);
                if (font) mapped = MappedSoundFont::addTo(synth.get(), std::move(font), &soundFontId);
                if (!mapped)
                    soundFontId =
                        fluid().fluid_synth_sfload(synth.get(), QFile::encodeName(path).constData(), 1);
                fluid().fluid_synth_set_channel_type(synth.get(), kDrumChannel, CHANNEL_TYPE_DRUM);
                fluid().fluid_synth_bank_select(synth.get(), kDrumChannel, kStandardKit.bank);
            }
            if (soundFontId < 0) {
                reportOnce(QStringLiteral("cannot load the SoundFont %1; MIDI files are silent").arg(path));
            } else {
                ok = true;
            }
        }
        if (reader.joinable()) reader.join();
        {
            std::lock_guard lock(loadMutex);
            if (ok) {
                if (mapped) mapped->readAhead(0, 0);
                holdLocked(kFirstHolder, {0, 0});
                preloadLocked(pendingPrograms);
                pendingPrograms.clear();
                synthReady.store(true, std::memory_order_release);
            } else {
                synthFailed.store(true, std::memory_order_release);
            }
        }
        { std::lock_guard lock(waitMutex); }
        waitCv.notify_all();
    }

    // Caller holds loadMutex.
    void holdLocked(int channel, MidiProgram p) {
        std::lock_guard lock(synthMutex);
        if (fluid().fluid_synth_program_select(synth.get(), channel, soundFontId, p.bank, p.program) ==
            FLUID_OK)
            held[channel] = p;
    }

    // Caller holds loadMutex. Loads what the song will select (and what FluidSynth falls back
    // to when the SoundFont lacks it), so the audio thread never waits for samples.
    void preloadLocked(const std::vector<MidiProgram>& programs) {
        auto isHeld = [&](const MidiProgram& p) {
            return std::find(held.begin(), held.end(), p) != held.end();
        };
        for (const MidiProgram& wanted : programs) {
            const std::array<MidiProgram, 3> candidates{
                wanted, MidiProgram{wanted.bank == 128 ? 128 : 0, wanted.program},
                MidiProgram{wanted.bank, 0}};
            for (const MidiProgram& p : candidates) {
                if (isHeld(p)) continue;
                fluid_sfont_t* sf = fluid().fluid_synth_get_sfont_by_id(synth.get(), soundFontId);
                if (!sf) return;
                if (!fluid().fluid_sfont_get_preset(sf, p.bank, p.program)) continue;
                if (mapped) mapped->readAhead(p.bank, p.program);
                holdLocked(nextHolder, p);
                nextHolder = nextHolder + 1 < kMidiChannels ? nextHolder + 1 : kFirstRotatingHolder;
            }
        }
    }

    void preload(const MidiSong& s, bool drums) {
        std::vector<MidiProgram> programs = programsUsed(s);
        // Resetting the channels before the song selects the standard kit on the percussion channel.
        if (drums && std::find(programs.begin(), programs.end(), kStandardKit) == programs.end())
            programs.push_back(kStandardKit);
        std::lock_guard lock(loadMutex);
        if (synthReady.load(std::memory_order_acquire)) {
            preloadLocked(programs);
        } else if (!synthFailed.load()) {
            for (const MidiProgram& p : programs)
                if (std::find(pendingPrograms.begin(), pendingPrograms.end(), p) == pendingPrograms.end())
                    pendingPrograms.push_back(p);
        }
    }

    // ---------------------------------------------------------------- GUI thread
    std::uint64_t push(Op op, const MidiSong* s, const WaveClip* c, int key = 0, int velocity = 0,
                       bool drums = false) {
        std::lock_guard lock(deviceMutex);
        const bool starts = op == Op::PlayMidi || op == Op::PlayWave || op == Op::NoteOn;
        if (output == Output::Device && outputState == OutputState::Closed) {
            // Nothing to stop on a closed output; something to play opens it again.
            if (!starts) {
                processedSeq.store(nextSeq, std::memory_order_release);
                applyWhileClosed(op);
                return nextSeq++;
            }
            if (device.everOpened()) {
                outputState = OutputState::Opening;
            } else {
                // No output yet at all: tried here, so the caller learns whether anything sounds.
                if (!device.reopen()) return 0;
                outputState = OutputState::Open;
            }
            keeperCv.notify_all();
        } else if (output == Output::Device && outputState == OutputState::Closing && starts) {
            reopenAfterClose = true;
        }
        Command cmd{op, s, c, nextSeq, nowNs(), std::uint8_t(key), std::uint8_t(velocity), drums};
        if (!commands.push(cmd)) {
            reportOnce(QStringLiteral("the audio output is not keeping up; a sound was dropped"));
            return 0;
        }
        if (op == Op::PlayMidi || op == Op::PlayWave || op == Op::NoteOn) lastStartSeq = nextSeq;
        return nextSeq++;
    }

    void collectRetired() {
        const std::uint64_t done = processedSeq.load(std::memory_order_acquire);
        std::erase_if(retired, [done](const Retired& r) { return r.seq <= done; });
    }

    void close(MediaKind kind) {
        Device& dev = devices[index(kind)];
        if (dev.handedOver) {
            const std::uint64_t seq =
                push(kind == MediaKind::Sequencer ? Op::StopMidi : Op::StopWave, nullptr, nullptr);
            // Without a stop command the audio thread may hold on to the file until the end.
            retired.push_back({seq ? seq : UINT64_MAX, std::move(dev.song), std::move(dev.clip)});
        }
        dev.song.reset();
        dev.clip.reset();
        dev.handedOver = false;
        dev.playSeq = 0;
    }

    bool open(MediaKind kind) {
        close(kind);
        Device& dev = devices[index(kind)];
        const QString path = dev.fileName;
        if (path.isEmpty()) return false;
        QFile file(path);
        // Only a plain file is read: opening a named pipe, say, would wait for a writer.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            reportOnce(QStringLiteral("cannot read %1").arg(path));
            return false;
        }
        if (file.size() > kMaxFileBytes) {
            reportOnce(QStringLiteral("%1 is too large to be a sound file").arg(path));
            return false;
        }
        const QByteArray bytes = file.readAll();
        file.close(); // the file is free to be rewritten from here on
        const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                 std::size_t(bytes.size()));
        QString error;
        if (kind == MediaKind::Sequencer) {
            startLoading();
            std::optional<MidiSong> s = parseMidiFile(data, sampleRate, &error);
            if (!error.isEmpty()) reportOnce(QStringLiteral("%1: %2").arg(path, error));
            if (!s) return false;
            dev.song = std::make_unique<MidiSong>(std::move(*s));
            dev.drums = std::any_of(dev.song->events.begin(), dev.song->events.end(),
                                    [](const MidiSongEvent& e) { return (e.status & 0x0F) == kDrumChannel; });
            preload(*dev.song, dev.drums);
        } else {
            std::optional<WaveClip> c = parseWaveFile(data, sampleRate, &error);
            if (!c) {
                reportOnce(QStringLiteral("%1: %2").arg(path, error));
                return false;
            }
            dev.clip = std::make_unique<WaveClip>(std::move(*c));
        }
        return true;
    }

    bool play(MediaKind kind, bool wait) {
        Device& dev = devices[index(kind)];
        const bool midi = kind == MediaKind::Sequencer;
        if (midi ? !dev.song : !dev.clip) return false;
        if (output == Output::Device && !device.usable()) return false;
        if (midi && synthFailed.load()) return false;
        const std::uint64_t seq =
            push(midi ? Op::PlayMidi : Op::PlayWave, dev.song.get(), dev.clip.get(), 0, 0, midi && dev.drums);
        if (!seq) return false;
        dev.handedOver = true;
        dev.playSeq = seq;
        if (wait && output == Output::Device) waitForEnd(kind, seq);
        return true;
    }

    bool rewind(MediaKind kind) {
        Device& dev = devices[index(kind)];
        if (!dev.handedOver) return dev.song || dev.clip;
        return push(kind == MediaKind::Sequencer ? Op::RewindMidi : Op::RewindWave, nullptr, nullptr) != 0;
    }

    // Sleeps until the audio thread has played the file to its own end. Wakes about when the
    // end is due (the position the audio thread reports tells how far it has got), so the wait
    // costs a handful of wake-ups, and gives up if the output stops moving.
    void waitForEnd(MediaKind kind, std::uint64_t seq) {
        const bool midi = kind == MediaKind::Sequencer;
        const Device& dev = devices[index(kind)];
        const std::uint64_t length = midi ? dev.song->lengthFrames : dev.clip->frames;
        std::atomic<std::uint64_t>& ended = midi ? midiEndedSeq : waveEndedSeq;
        std::atomic<std::uint64_t>& pos = midi ? midiPos : wavePos;
        std::uint64_t lastFrames = framesRendered.load();
        SteadyClock::time_point lastProgress = SteadyClock::now();
        std::unique_lock lock(waitMutex);
        while (!shuttingDown && ended.load(std::memory_order_acquire) < seq) {
            if (midi && synthFailed.load()) return;
            const SteadyClock::time_point now = SteadyClock::now();
            const std::uint64_t frames = framesRendered.load();
            if (frames != lastFrames) {
                lastFrames = frames;
                lastProgress = now;
            } else if (now - lastProgress > std::chrono::seconds(2)) {
                reportOnce(QStringLiteral("the audio output stopped; not waiting for sounds to end"));
                return;
            }
            double remaining = 0.05;
            if (processedSeq.load(std::memory_order_acquire) >= seq) {
                const std::uint64_t at = pos.load(std::memory_order_relaxed);
                if (length > at) remaining = double(length - at) / sampleRate;
            }
            waitCv.wait_for(lock, std::chrono::duration<double>(std::clamp(remaining, 0.002, 0.1)));
        }
    }

    bool hasOutput() const { return output == Output::Offline || device.everOpened(); }

    // With the output closed no callback runs, so a stop is applied here (deviceMutex held).
    void applyWhileClosed(Op op) {
        Command cmd;
        cmd.op = op;
        apply(cmd);
    }

    void keep() {
        const bool opened = device.init(sampleRate, &Impl::sdlCallback, this);
        std::unique_lock lock(deviceMutex);
        if (opened) {
            sampleRate = device.rate();
            outputState = OutputState::Open;
        }
        firstOpenDone.store(true, std::memory_order_release);
        firstOpenCv.notify_all();
        if (!device.usable()) return;
        device.start();
        SteadyClock::time_point idleSince = SteadyClock::now();
        while (!keeperStop) {
            if (outputState == OutputState::Opening) {
                lock.unlock();
                const bool opened = device.reopen();
                lock.lock();
                outputState = opened ? OutputState::Open : OutputState::Closed;
                if (!opened) dropQueued();
                idleSince = SteadyClock::now();
                continue;
            }
            if (outputState != OutputState::Open) {
                keeperCv.wait(lock, [&] { return keeperStop || outputState == OutputState::Opening; });
                continue;
            }
            keeperCv.wait_for(lock, kKeeperTick, [&] { return keeperStop; });
            if (keeperStop) break;
            // Queue first: once a command has been taken from it, the audio thread has already
            // cleared the idle flag, so an empty queue and a set flag mean truly idle.
            if (!commands.empty() || !idle.load()) {
                idleSince = SteadyClock::now();
            } else if (SteadyClock::now() - idleSince >= std::chrono::duration<double>(idleBeforeClose)) {
                outputState = OutputState::Closing;
                reopenAfterClose = false;
                lock.unlock();
                device.close();
                // The samples played so far stay in the file cache; the program need not hold them.
                if (synthReady.load(std::memory_order_acquire) && mapped) mapped->releasePages();
                lock.lock();
                // A sound asked for while closing opens the output again at once.
                outputState = reopenAfterClose ? OutputState::Opening : OutputState::Closed;
            }
        }
    }

    // The output could not be opened again: the queued sounds are dropped as if they had ended,
    // so no caller waits for them and none starts late when an output comes back. No callback
    // runs, so this thread may take the commands (deviceMutex held).
    void dropQueued() {
        reportOnce(QStringLiteral("the audio output could not be opened again; sounds are skipped"));
        Command cmd;
        while (commands.pop(cmd)) {
            if (cmd.op == Op::PlayMidi)
                midiEndedSeq.store(cmd.seq, std::memory_order_release);
            else if (cmd.op == Op::PlayWave)
                waveEndedSeq.store(cmd.seq, std::memory_order_release);
            else if (cmd.op != Op::NoteOn && cmd.op != Op::NoteOff)
                apply(cmd);
            processedSeq.store(cmd.seq, std::memory_order_release);
        }
        { std::lock_guard waitLock(waitMutex); }
        waitCv.notify_all();
    }

    // ---------------------------------------------------------------- audio thread
    static void sdlCallback(void* user, Uint8* stream, int len) {
        static_cast<Impl*>(user)->render(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
    }

    void render(float* out, int frames) {
        framesRendered.fetch_add(std::uint64_t(frames), std::memory_order_relaxed);
        if (!songRunning && !clipRunning && tailFrames == 0 && !synthNeedsReset && commands.empty()) {
            // Nothing sounds: no synthesis at all, so an idle program costs next to nothing.
            std::memset(out, 0, sizeof(float) * 2 * std::size_t(frames));
            idle.store(true, std::memory_order_relaxed);
            return;
        }
        idle.store(false, std::memory_order_relaxed);

        const bool ready = synthReady.load(std::memory_order_acquire);
        const bool haveSynth = ready && synthMutex.try_lock();
        Command cmd;
        while (commands.pop(cmd)) {
            if (cmd.op == Op::NoteOn || cmd.op == Op::NoteOff) {
                // A live note with the synthesizer busy or not loaded yet is lost: it is live.
                if (haveSynth) playLive(cmd);
            } else {
                apply(cmd);
            }
            processedSeq.store(cmd.seq, std::memory_order_release);
        }

        if (haveSynth) {
            if (synthNeedsReset) {
                resetChannels();
                synthNeedsReset = false;
            }
            renderSynth(out, frames);
            if (songRunning || fluid().fluid_synth_get_active_voice_count(synth.get()) > 0)
                tailFrames = std::uint64_t(kTailSeconds * sampleRate);
            else
                tailFrames -= std::min<std::uint64_t>(tailFrames, std::uint64_t(frames));
            synthMutex.unlock();
        } else {
            std::memset(out, 0, sizeof(float) * 2 * std::size_t(frames));
            if (songRunning && synthFailed.load(std::memory_order_relaxed)) {
                // It can never sound; let a waiting caller go.
                songRunning = false;
                midiEndedSeq.store(songSeq, std::memory_order_release);
            }
            if (!ready) tailFrames = 0;
        }

        mixClip(out, frames);

        for (int i = 0; i < 2 * frames; ++i)
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        if (armedNs) {
            for (int i = 0; i < 2 * frames; ++i) {
                if (std::fabs(out[i]) > kAudible) {
                    latencyNs.store(nowNs() - armedNs, std::memory_order_relaxed);
                    latencySeq.store(armedSeq, std::memory_order_release);
                    armedNs = 0;
                    break;
                }
            }
        }
    }

    void apply(const Command& cmd) {
        switch (cmd.op) {
        case Op::PlayMidi:
            song = cmd.song;
            eventIndex = 0;
            songPos = 0;
            songSeq = cmd.seq;
            songRunning = true;
            songDrums = cmd.drums;
            synthNeedsReset = true;
            midiPos.store(0, std::memory_order_relaxed);
            arm(cmd);
            break;
        case Op::StopMidi:
            song = nullptr;
            songRunning = false;
            songDrums = false;
            synthNeedsReset = true;
            break;
        case Op::RewindMidi:
            eventIndex = 0;
            songPos = 0;
            synthNeedsReset = true;
            break;
        case Op::PlayWave:
            clip = cmd.clip;
            clipPos = 0;
            clipSeq = cmd.seq;
            clipRunning = true;
            wavePos.store(0, std::memory_order_relaxed);
            arm(cmd);
            break;
        case Op::StopWave:
            clip = nullptr;
            clipRunning = false;
            break;
        case Op::RewindWave:
            clipPos = 0;
            break;
        case Op::NoteOn:
        case Op::NoteOff:
            break; // live notes are played by playLive, with the synthesizer held
        }
    }

    // Audio thread, synthMutex held.
    void playLive(const Command& cmd) {
        if (cmd.op == Op::NoteOn) {
            fluid().fluid_synth_noteon(synth.get(), kLiveChannel, cmd.key, std::max<int>(1, cmd.velocity));
            arm(cmd);
        } else {
            fluid().fluid_synth_noteoff(synth.get(), kLiveChannel, cmd.key);
        }
    }

    void arm(const Command& cmd) {
        armedNs = cmd.issuedNs;
        armedSeq = cmd.seq;
    }

    // Silence and default state for the file channels; holder channels keep their instruments.
    void resetChannels() {
        fluid_synth_t* s = synth.get();
        for (int ch = 0; ch < kFirstHolder; ++ch) {
            fluid().fluid_synth_all_sounds_off(s, ch);
            fluid().fluid_synth_cc(s, ch, 121, 0); // reset all controllers
            fluid().fluid_synth_cc(s, ch, 7, 100);
            fluid().fluid_synth_cc(s, ch, 10, 64);
            fluid().fluid_synth_cc(s, ch, 11, 127);
            fluid().fluid_synth_cc(s, ch, 0, 0);
            fluid().fluid_synth_pitch_bend(s, ch, 8192);
            // Only a song that uses it has the kit loaded; a kit selected here would be read
            // from disk on this thread.
            if (ch != kDrumChannel || songDrums) fluid().fluid_synth_program_change(s, ch, 0);
        }
    }

    void dispatch(const MidiSongEvent& e) {
        fluid_synth_t* s = synth.get();
        const int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid().fluid_synth_noteoff(s, ch, e.data1);
            break;
        case 0x90:
            if (e.data2)
                fluid().fluid_synth_noteon(s, ch, e.data1, e.data2);
            else
                fluid().fluid_synth_noteoff(s, ch, e.data1);
            break;
        case 0xA0:
            fluid().fluid_synth_key_pressure(s, ch, e.data1, e.data2);
            break;
        case 0xB0:
            fluid().fluid_synth_cc(s, ch, e.data1, e.data2);
            break;
        case 0xC0:
            fluid().fluid_synth_program_change(s, ch, e.data1);
            break;
        case 0xD0:
            fluid().fluid_synth_channel_pressure(s, ch, e.data1);
            break;
        case 0xE0:
            fluid().fluid_synth_pitch_bend(s, ch, e.data1 | (e.data2 << 7));
            break;
        default:
            break;
        }
    }

    // Renders the synthesizer, feeding each event at its own frame.
    void renderSynth(float* out, int frames) {
        int done = 0;
        while (done < frames) {
            std::uint64_t chunk = std::uint64_t(frames - done);
            if (songRunning) {
                const std::vector<MidiSongEvent>& events = song->events;
                while (eventIndex < events.size() && events[eventIndex].frame <= songPos)
                    dispatch(events[eventIndex++]);
                if (eventIndex >= events.size() && songPos >= song->lengthFrames) {
                    songRunning = false;
                    midiEndedSeq.store(songSeq, std::memory_order_release);
                } else {
                    const std::uint64_t next =
                        eventIndex < events.size() ? events[eventIndex].frame : song->lengthFrames;
                    chunk = std::min(chunk, next - songPos);
                }
            }
            float* at = out + 2 * done;
            fluid().fluid_synth_write_float(synth.get(), int(chunk), at, 0, 2, at, 1, 2);
            done += int(chunk);
            if (songRunning) songPos += chunk;
        }
        if (song) midiPos.store(songPos, std::memory_order_relaxed);
    }

    void mixClip(float* out, int frames) {
        if (!clipRunning) return;
        const std::uint64_t n = std::min<std::uint64_t>(std::uint64_t(frames), clip->frames - clipPos);
        const float* src = clip->samples.data() + 2 * clipPos;
        for (std::uint64_t i = 0; i < 2 * n; ++i)
            out[i] += src[i];
        clipPos += n;
        wavePos.store(clipPos, std::memory_order_relaxed);
        if (clipPos >= clip->frames) {
            clipRunning = false;
            waveEndedSeq.store(clipSeq, std::memory_order_release);
        }
    }
};

MediaEngine::MediaEngine(Output output, const QString& soundFont, int sampleRate)
    : d(std::make_unique<Impl>(output, sampleRate)) {
    // FluidSynth would log from the audio thread; failures are reported by us, once.
    d->soundFontPath = soundFont;
    if (output == Output::Device)
        d->keeper = std::thread([impl = d.get()] { impl->keep(); });
    else
        d->firstOpenDone = true;
}

MediaEngine::~MediaEngine() {
    {
        std::lock_guard lock(d->waitMutex);
        d->shuttingDown = true;
    }
    d->waitCv.notify_all();
    {
        std::lock_guard lock(d->deviceMutex);
        d->keeperStop = true;
    }
    d->keeperCv.notify_all();
    if (d->keeper.joinable()) d->keeper.join();
    if (d->loader.joinable()) d->loader.join();
    d->device.shutdown();
}

void MediaEngine::setFileName(MediaKind device, const QString& fileName) {
    d->devices[index(device)].fileName = fileName;
}

void MediaEngine::setWait(MediaKind device, bool wait) {
    d->devices[index(device)].waitNext = wait;
}

bool MediaEngine::command(MediaKind device, const QString& command) {
    // The wait flag applies to the next command only.
    const bool wait = std::exchange(d->devices[index(device)].waitNext, false);
    d->awaitFirstOpen();
    d->collectRetired();
    const QString c = command.trimmed();
    if (c.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0) return d->open(device);
    if (c.compare(QLatin1String("play"), Qt::CaseInsensitive) == 0) return d->play(device, wait);
    if (c.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0) {
        d->close(device);
        return true;
    }
    if (c.compare(QLatin1String("Prev"), Qt::CaseInsensitive) == 0) return d->rewind(device);
    reportOnce(QStringLiteral("unknown media command \"%1\"").arg(command));
    return false;
}

void MediaEngine::liveNote(int midiKey, int velocity, bool on) {
    if (midiKey < 0 || midiKey > 127) return;
    d->awaitFirstOpen();
    if (d->output == Output::Device && !d->device.usable()) return;
    d->startLoading();
    if (!d->synthReady.load(std::memory_order_acquire)) return;
    d->push(on ? Op::NoteOn : Op::NoteOff, nullptr, nullptr, midiKey, std::clamp(velocity, 0, 127));
}

void MediaEngine::prepare() {
    d->startLoading();
}

bool MediaEngine::waitUntilLoaded() {
    d->startLoading();
    std::unique_lock lock(d->waitMutex);
    d->waitCv.wait(lock, [&] { return d->synthReady.load() || d->synthFailed.load() || d->shuttingDown; });
    return d->synthReady.load();
}

bool MediaEngine::soundFontReady() const {
    return d->synthReady.load();
}
bool MediaEngine::soundFontFound() const {
    return d->soundFontPath.isEmpty() ? !findSoundFont().isEmpty() : QFileInfo(d->soundFontPath).isFile();
}
bool MediaEngine::hasOutput() const {
    d->awaitFirstOpen();
    return d->hasOutput();
}
int MediaEngine::sampleRate() const {
    d->awaitFirstOpen();
    return d->sampleRate;
}

bool MediaEngine::isPlaying(MediaKind device) const {
    const Impl::Device& dev = d->devices[index(device)];
    const std::atomic<std::uint64_t>& ended =
        device == MediaKind::Sequencer ? d->midiEndedSeq : d->waveEndedSeq;
    return dev.playSeq != 0 && ended.load(std::memory_order_acquire) < dev.playSeq;
}

bool MediaEngine::isIdle() const {
    return d->idle.load();
}

void MediaEngine::setIdleCloseSeconds(double seconds) {
    std::lock_guard lock(d->deviceMutex);
    d->idleBeforeClose = seconds;
}

bool MediaEngine::outputOpen() const {
    d->awaitFirstOpen();
    std::lock_guard lock(d->deviceMutex);
    return d->outputState == Impl::OutputState::Open;
}

double MediaEngine::lastStartLatency() const {
    if (d->lastStartSeq == 0 || d->latencySeq.load(std::memory_order_acquire) != d->lastStartSeq) return -1.0;
    const std::int64_t ns = d->latencyNs.load();
    return ns < 0 ? -1.0 : ns / 1e9;
}

void MediaEngine::renderOffline(float* stereo, int frames) {
    if (d->output != Output::Offline) return;
    d->render(stereo, frames);
}

std::vector<float> MediaEngine::renderFile(const QString& path, double seconds, int sampleRate,
                                           const QString& soundFont) {
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return {};
    const QByteArray head = probe.read(12);
    probe.close();
    const bool wave = head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
    const MediaKind kind = wave ? MediaKind::WaveAudio : MediaKind::Sequencer;

    MediaEngine engine(Output::Offline, soundFont, sampleRate);
    if (!wave && !engine.waitUntilLoaded()) return {};
    engine.setFileName(kind, path);
    if (!engine.command(kind, QStringLiteral("Open")) || !engine.command(kind, QStringLiteral("play")))
        return {};
    const std::size_t frames = std::size_t(std::max(0.0, seconds) * sampleRate);
    std::vector<float> out(frames * 2);
    for (std::size_t at = 0; at < frames; at += kBufferFrames)
        engine.renderOffline(out.data() + 2 * at, int(std::min<std::size_t>(kBufferFrames, frames - at)));
    return out;
}

QString MediaEngine::findSoundFont() {
    static const char* const folders[] = {"/usr/share/sounds/sf2/", "/usr/share/soundfonts/"};
    static const char* const names[] = {"FluidR3_GM.sf2", "default-GM.sf2", "TimGM6mb.sf2"};
    for (const char* name : names)
        for (const char* folder : folders) {
            const QString path = QString::fromLatin1(folder) + QString::fromLatin1(name);
            if (QFileInfo(path).isFile()) return path;
        }
    return {};
}

} // namespace tonmarra
