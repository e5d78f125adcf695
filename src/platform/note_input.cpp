#include "platform/note_input.h"

#include "platform/answer_source.h"
#include "platform/form.h"
#include "platform/media_device.h"

#include <QApplication>
#include <chrono>

namespace tonmarra {

std::int64_t steadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PlayedNotes::PlayedNotes() {
    chordTimer_.setSingleShot(true);
    chordTimer_.setTimerType(Qt::PreciseTimer);
    connect(&chordTimer_, &QTimer::timeout, this, &PlayedNotes::flushChord);
}

void PlayedNotes::attach(NoteInput* input) {
    connect(input, &NoteInput::played, this, &PlayedNotes::deliver);
    std::erase_if(inputs_, [](const QPointer<NoteInput>& p) { return p.isNull(); });
    inputs_.emplace_back(input);
}

std::vector<NoteInput*> PlayedNotes::inputs() const {
    std::vector<NoteInput*> alive;
    for (const QPointer<NoteInput>& p : inputs_)
        if (p) alive.push_back(p);
    return alive;
}

void PlayedNotes::deliver(const PlayedNote& note) {
    if (note.key < 0 || note.key > 127) return;
    // The echo sounds every note, even one the window does not take: the keyboard is an instrument.
    if (echo_ && !note.acoustic) mediaDevice().liveNote(note.key, note.velocity, note.on);
    if (!note.on) {
        emit noteOff(note);
        return;
    }
    if (note.timeNs < cutoffNs_) return;
    if (std::optional<std::vector<int>> keys = chords_.noteOn(note.key, note.timeNs)) emit chord(*keys);
    emit noteOn(note);
    if (std::optional<std::int64_t> end = chords_.deadline()) {
        const std::int64_t waitNs = std::max<std::int64_t>(0, *end - steadyNowNs());
        chordTimer_.start(int(waitNs / 1'000'000) + 1);
    }
}

void PlayedNotes::flushChord() {
    if (std::optional<std::vector<int>> keys = chords_.flush(steadyNowNs())) {
        emit chord(*keys);
    } else if (std::optional<std::int64_t> end = chords_.deadline()) {
        chordTimer_.start(int(std::max<std::int64_t>(0, *end - steadyNowNs()) / 1'000'000) + 1);
    }
}

PlayedNotes& playedNotes() {
    static PlayedNotes* hub = new PlayedNotes; // lives as long as the application's objects
    return *hub;
}

namespace {
bool takesPlayedInput(Form* form) {
    if (!form->isLoaded() || !form->isVisible() || !form->isActiveForm()) return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == form || modal == form->window();
}
} // namespace

void answerPlayedNotes(Form* form, std::function<void(const PlayedNote&)> onNote,
                       std::function<void(const std::vector<int>&)> onChord) {
    if (onNote)
        QObject::connect(&playedNotes(), &PlayedNotes::noteOn, form, [form, onNote](const PlayedNote& note) {
            if (!takesPlayedInput(form)) return;
            setAnswerSource(AnswerSource::Played);
            onNote(note);
        });
    if (onChord)
        QObject::connect(&playedNotes(), &PlayedNotes::chord, form, [form, onChord](const std::vector<int>& keys) {
            if (!takesPlayedInput(form)) return;
            setAnswerSource(AnswerSource::Played);
            onChord(keys);
        });
}

} // namespace tonmarra
