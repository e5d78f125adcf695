#include "platform/microphone.h"

#include "platform/sdl_api.h"
#include "platform/spsc_queue.h"

#include <QMetaObject>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace tonmarra {

namespace {
// Samples in flight between the capture callback and the worker: 1.5 s at 44.1 kHz.
class SampleRing {
public:
    static constexpr std::size_t kSize = 1 << 16;

    // Capture thread. What does not fit is dropped: the worker fell behind.
    void write(const float* samples, std::size_t count) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        count = std::min(count, kSize - (tail - head_.load(std::memory_order_acquire)));
        for (std::size_t i = 0; i < count; ++i)
            data_[(tail + i) & (kSize - 1)] = samples[i];
        tail_.store(tail + count, std::memory_order_release);
    }
    // Worker thread.
    std::size_t read(float* out, std::size_t max) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        const std::size_t count = std::min(max, tail_.load(std::memory_order_acquire) - head);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = data_[(head + i) & (kSize - 1)];
        head_.store(head + count, std::memory_order_release);
        return count;
    }

private:
    std::array<float, kSize> data_{};
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

int velocityOf(float levelDb) {
    return std::clamp(int(20 + (levelDb - PitchDetector::kGateDb) * 2.f), 1, 127);
}
} // namespace

struct Microphone::Capture {
    explicit Capture(Microphone* o) : owner(o), detector(kSampleRate) {}

    Microphone* owner;
    SDL_AudioDeviceID device = 0;
    SampleRing ring;
    // Bumped by every capture callback; the worker sleeps on it.
    std::atomic<std::uint32_t> wake{0};
    std::atomic<bool> running{true};
    std::atomic<float> levelDb{-120.f};
    PitchDetector detector;
    struct Heard {
        DetectedNote note;
        std::int64_t timeNs = 0;
    };
    SpscQueue<Heard, 256> notes;
    std::atomic<bool> drainPosted{false};
    std::thread worker;

    // SDL's capture thread: no allocation, no lock.
    static void SDLCALL captured(void* user, Uint8* stream, int bytes) {
        auto* c = static_cast<Capture*>(user);
        c->ring.write(reinterpret_cast<const float*>(stream), std::size_t(bytes) / sizeof(float));
        c->wake.fetch_add(1, std::memory_order_release);
        c->wake.notify_one();
    }

    void work() {
        std::vector<float> block(4096);
        std::vector<DetectedNote> found;
        found.reserve(16);
        std::uint32_t seen = wake.load(std::memory_order_acquire);
        while (running.load(std::memory_order_acquire)) {
            while (const std::size_t n = ring.read(block.data(), block.size())) {
                detector.feed(block.data(), n, found);
                levelDb.store(detector.levelDb(), std::memory_order_relaxed);
            }
            bool any = false;
            const std::int64_t now = steadyNowNs();
            for (const DetectedNote& note : found)
                any |= notes.push({note, now});
            found.clear();
            if (any && !drainPosted.exchange(true))
                QMetaObject::invokeMethod(owner, [o = owner] { o->drain(); }, Qt::QueuedConnection);
            wake.wait(seen, std::memory_order_acquire);
            seen = wake.load(std::memory_order_acquire);
        }
    }
};

Microphone::Microphone(QObject* parent) : NoteInput(parent) {
    deviceCheck_.setInterval(1000);
    connect(&deviceCheck_, &QTimer::timeout, this, &Microphone::checkDevice);
}

Microphone::~Microphone() {
    close();
}

void Microphone::setListening(bool on, const QString& device) {
    close();
    last_.reset();
    if (!on) {
        setStatus({});
        return;
    }
    const auto failed = [this](const QString& why) {
        setStatus(QStringLiteral("The microphone could not be opened (%1).").arg(why));
    };
    QString why;
    const SdlApi* api = loadSdl(&why);
    if (!api) return failed(why);
    api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (api->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return failed(QString::fromUtf8(api->SDL_GetError()));
    auto capture = std::make_unique<Capture>(this);
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &Capture::captured;
    want.userdata = capture.get();
    SDL_AudioSpec have{};
    const QByteArray name = device.toUtf8();
    // SDL converts whatever the device delivers into this format and rate.
    capture->device = api->SDL_OpenAudioDevice(device.isEmpty() ? nullptr : name.constData(), 1, &want, &have, 0);
    if (capture->device == 0) {
        failed(QString::fromUtf8(api->SDL_GetError()));
        api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    capture->worker = std::thread([c = capture.get()] { c->work(); });
    capture_ = std::move(capture);
    api->SDL_PauseAudioDevice(capture_->device, 0);
    deviceCheck_.start();
    setStatus(device.isEmpty() ? QStringLiteral("Listening to the microphone.")
                               : QStringLiteral("Listening to %1.").arg(device));
}

void Microphone::close() {
    if (!capture_) return;
    deviceCheck_.stop();
    // The callback has run for the last time once the device is closed.
    sdl().SDL_CloseAudioDevice(capture_->device);
    capture_->running.store(false, std::memory_order_release);
    capture_->wake.fetch_add(1, std::memory_order_release);
    capture_->wake.notify_one();
    capture_->worker.join();
    capture_.reset();
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Microphone::checkDevice() {
    if (capture_ && sdl().SDL_GetAudioDeviceStatus(capture_->device) == SDL_AUDIO_STOPPED) {
        close();
        setStatus(QStringLiteral("The microphone was unplugged."));
    }
}

void Microphone::drain() {
    if (!capture_) return;
    capture_->drainPosted.store(false);
    Capture::Heard heard;
    while (capture_ && capture_->notes.pop(heard)) {
        const DetectedNote& note = heard.note;
        if (note.on) {
            last_ = note;
            emit noteHeard(note);
        }
        // An acoustic sound is heard already; echoing it would also feed it back to the microphone.
        emit played(PlayedNote{note.key, note.on ? velocityOf(note.levelDb) : 0, note.on, heard.timeNs, true});
    }
}

float Microphone::levelDb() const {
    return capture_ ? capture_->levelDb.load(std::memory_order_relaxed) : -120.f;
}

QString Microphone::status() const {
    return status_.isEmpty() ? QStringLiteral("The microphone is off.") : status_;
}

void Microphone::setStatus(const QString& status) {
    status_ = status;
    emit statusChanged();
}

QStringList Microphone::captureDevices() {
    QStringList names;
    const SdlApi* api = loadSdl();
    if (!api) return names;
    api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (api->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
    const int count = api->SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; ++i)
        if (const char* name = api->SDL_GetAudioDeviceName(i, 1)) names << QString::fromUtf8(name);
    api->SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return names;
}

} // namespace tonmarra
