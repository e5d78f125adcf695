#include "platform/midi_keyboards.h"

#include "platform/spsc_queue.h"

#include <rtmidi/RtMidi.h>

#include <QFileInfo>
#include <QMetaObject>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>

namespace tonmarra {

namespace {
// RtMidi reports its errors through this, from any thread; they must not print or throw.
void quietError(RtMidiError::Type, const std::string&, void*) {}

// A JACK server listens on a socket named after it and the user.
bool jackServerRunning() {
    const QString server = qEnvironmentVariableIsEmpty("JACK_DEFAULT_SERVER")
                               ? QStringLiteral("default")
                               : qEnvironmentVariable("JACK_DEFAULT_SERVER");
    return QFileInfo::exists(QStringLiteral("/dev/shm/jack_%1_%2_0").arg(server).arg(getuid()));
}

bool isOwnPort(const std::string& name) {
    return QString::fromStdString(name).startsWith(MidiKeyboards::kClientName);
}
} // namespace

// One opened input port. RtMidi calls `received` on its own thread: the bytes are parsed there
// and the notes wait in the queue for the GUI thread.
struct MidiKeyboards::Port {
    QString apiName;
    std::string name;
    std::unique_ptr<RtMidiIn> in;
    MidiByteParser parser;
    SpscQueue<PlayedNote, 512> notes;
    std::atomic<bool> drainPosted{false};
    MidiKeyboards* owner = nullptr;
    bool seen = true;

    static void received(double, std::vector<unsigned char>* message, void* user) {
        auto* port = static_cast<Port*>(user);
        const std::int64_t now = steadyNowNs();
        bool any = false;
        for (unsigned char byte : *message)
            if (std::optional<PlayedNote> note = port->parser.feed(byte, now)) any |= port->notes.push(*note);
        if (any && !port->drainPosted.exchange(true))
            QMetaObject::invokeMethod(port->owner, [owner = port->owner] { owner->drain(); },
                                      Qt::QueuedConnection);
    }
};

// One MIDI system: a client that only lists ports.
struct MidiKeyboards::Api {
    RtMidi::Api api;
    QString name;
    std::unique_ptr<RtMidiIn> lister;
};

MidiKeyboards::MidiKeyboards(QObject* parent) : NoteInput(parent) {
    // Looking for a JACK server must never start one.
    if (qEnvironmentVariableIsEmpty("JACK_NO_START_SERVER")) qputenv("JACK_NO_START_SERVER", "1");
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        auto a = std::make_unique<Api>();
        a->api = api;
        a->name = api == RtMidi::LINUX_ALSA ? QStringLiteral("ALSA") : QStringLiteral("JACK");
        apis_.push_back(std::move(a));
    }
    scanTimer_.setInterval(kScanIntervalMs);
    connect(&scanTimer_, &QTimer::timeout, this, &MidiKeyboards::scan);
    scan();
    scanTimer_.start();
}

MidiKeyboards::~MidiKeyboards() {
    // Closing a port stops its thread before the queue and parser go.
    for (auto& port : ports_)
        if (port->in) port->in->closePort();
}

void MidiKeyboards::scan() {
    for (auto& port : ports_)
        port->seen = false;
    for (auto& api : apis_)
        scanApi(*api);
    const std::size_t before = ports_.size();
    std::erase_if(ports_, [](const std::unique_ptr<Port>& port) {
        if (port->seen) return false;
        port->in->closePort();
        return true;
    });
    if (ports_.size() != before) noteStatus(ports_.empty() ? QStringLiteral("The MIDI keyboard was unplugged.")
                                                           : QStringLiteral("A MIDI keyboard was unplugged."));
}

void MidiKeyboards::scanApi(Api& api) {
    // Without the sequencer device the ALSA library would complain on stderr at every look.
    if (api.api == RtMidi::LINUX_ALSA && !QFileInfo::exists(QStringLiteral("/dev/snd/seq"))) return;
    // Nor without a JACK server would the JACK library: it speaks when a connection fails.
    if (api.api == RtMidi::UNIX_JACK && !jackServerRunning()) {
        api.lister.reset();
        return;
    }
    try {
        // A lister that lost its server (JACK stopped) is made again at the next look.
        if (!api.lister) {
            api.lister = std::make_unique<RtMidiIn>(api.api, kClientName.toStdString());
            api.lister->setErrorCallback(&quietError, nullptr);
        }
        const unsigned count = api.lister->getPortCount();
        for (unsigned i = 0; i < count; ++i) {
            const std::string name = api.lister->getPortName(i);
            if (name.empty() || isOwnPort(name)) continue;
            auto open = std::find_if(ports_.begin(), ports_.end(), [&](const std::unique_ptr<Port>& p) {
                return p->apiName == api.name && p->name == name;
            });
            if (open != ports_.end()) {
                (*open)->seen = true;
                continue;
            }
            auto port = std::make_unique<Port>();
            port->apiName = api.name;
            port->name = name;
            port->owner = this;
            port->in = std::make_unique<RtMidiIn>(api.api, kClientName.toStdString());
            port->in->setErrorCallback(&quietError, nullptr);
            // System exclusive, clock and active sensing are dropped before they reach us.
            port->in->ignoreTypes(true, true, true);
            port->in->setCallback(&Port::received, port.get());
            // Port numbers move when ports come and go: find this one again by its name.
            const unsigned n = port->in->getPortCount();
            unsigned at = n;
            for (unsigned j = 0; j < n; ++j)
                if (port->in->getPortName(j) == name) at = j;
            if (at == n) continue;
            port->in->openPort(at, "Tonmarra input");
            if (!port->in->isPortOpen()) continue;
            ports_.push_back(std::move(port));
            noteStatus(QStringLiteral("Listening to ") + QString::fromStdString(name) + QLatin1Char('.'));
        }
    } catch (const RtMidiError&) {
        // No such system here (no sequencer device, no JACK server): try again at the next look.
        api.lister.reset();
    }
}

void MidiKeyboards::drain() {
    // Taken out first: a note may open a box whose event loop scans the ports meanwhile.
    std::vector<PlayedNote> notes;
    for (auto& port : ports_) {
        port->drainPosted.store(false);
        PlayedNote note;
        while (port->notes.pop(note))
            notes.push_back(note);
    }
    std::sort(notes.begin(), notes.end(),
              [](const PlayedNote& a, const PlayedNote& b) { return a.timeNs < b.timeNs; });
    for (const PlayedNote& note : notes)
        emit played(note);
}

QStringList MidiKeyboards::openPorts() const {
    QStringList names;
    for (const auto& port : ports_)
        names << port->apiName + QStringLiteral(": ") + QString::fromStdString(port->name);
    return names;
}

QString MidiKeyboards::status() const {
    if (ports_.empty() && status_.isEmpty()) return QStringLiteral("No MIDI keyboard found.");
    return status_;
}

void MidiKeyboards::noteStatus(const QString& status) {
    status_ = status;
    emit statusChanged();
}

} // namespace tonmarra
