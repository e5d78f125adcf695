#pragma once
// Reading the answer records back, for the Progress window, its export and the note weighting.
#include "settings/progress_store.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tonmarra {

struct ProgressFilter {
    std::optional<QString> player; // every player when unset
    qint64 fromMs = 0;              // inclusive
    qint64 toMs = 0;                // exclusive; 0: no end
};

// Oldest first. Empty when the file cannot be read.
std::vector<AnswerRecord> readAnswers(const QString& path, const ProgressFilter& filter = {});
std::vector<ScoreRecord> readScores(const QString& path, const ProgressFilter& filter = {});
// The names that have answers, sorted.
QStringList readPlayers(const QString& path);

} // namespace tonmarra
