#include "settings/progress_recorder.h"

#include "platform/dialogs.h"
#include "settings/extra_settings.h"
#include "settings/note_boxes.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <chrono>

namespace tonmarra {

namespace {

using Steady = std::chrono::steady_clock;
Steady::time_point askedAt = Steady::now();

// A question left on screen while the child went away says nothing about reading speed.
constexpr int kLongestResponseMs = 10 * 60 * 1000;

int msSinceAsked() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - askedAt).count();
    return int(std::clamp<long long>(ms, 0, kLongestResponseMs));
}

} // namespace

QString keyLabel(int key) {
    if (key < 0 || key > 87) return {};
    static const char* const kNames[12] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    // Octaves change at C: key 3 is C1.
    return QString::fromLatin1(kNames[key % 12]) + QString::number((key + 9) / 12);
}

void questionAsked() {
    askedAt = Steady::now();
}

void recordAnswer(AnswerRecord answer) {
    answer.timeMs = QDateTime::currentMSecsSinceEpoch();
    answer.player = extraSettings().player_name;
    answer.source = lastAnswerSource();
    answer.responseMs = msSinceAsked();
    // A second try at the same question counts from this answer.
    askedAt = Steady::now();
    noteBoxes().answered(answer);
    progressStore().record(std::move(answer));
}

void recordScore(const QString& window, int clef, int score) {
    progressStore().record(ScoreRecord{QDateTime::currentMSecsSinceEpoch(), extraSettings().player_name,
                                       window, clef, score});
}

void setPlayerName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == extraSettings().player_name) return;
    extraSettings().player_name = trimmed;
    reloadNoteBoxes(trimmed);
}

void openProgressRecords() {
    const ProgressOpenResult r = progressStore().open(QDir::current().filePath(progress_schema::kFileName));
    reloadNoteBoxes(extraSettings().player_name);
    if (r.status != ProgressOpenResult::Replaced) return;
    dialogs().message(QStringLiteral("The practice records in \"") + progress_schema::kFileName +
                          QStringLiteral("\" could not be read, so Tonmarra starts new ones.\r\n\r\n"
                                         "The old file was kept as \"") +
                          r.keptAs + QStringLiteral("\"."),
                      MsgButtons::Ok, MsgIcon::Exclamation);
}

} // namespace tonmarra
