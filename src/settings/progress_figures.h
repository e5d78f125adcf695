#pragma once
// The figures the Progress window shows, worked out from the answer records alone.
#include "settings/progress_store.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

namespace tonmarra {

struct NoteFigure {
    int clef = -1;
    int key = -1;
    int answers = 0; // skipped ones included
    int right = 0;
    int medianMs = 0; // of the answers given (not skipped)
    double accuracy() const { return answers ? double(right) / answers : 0; }
    bool operator==(const NoteFigure&) const = default;
};

struct DayFigure {
    QDate day;
    int answers = 0;
    int right = 0;
    int medianMs = 0;
    double accuracy() const { return answers ? double(right) / answers : 0; }
    bool operator==(const DayFigure&) const = default;
};

struct WindowFigure {
    QString window;
    int answers = 0;
    int right = 0;
    int bestScore = 0;
    bool hasScore = false;
    qint64 spentMs = 0; // time spent answering
    double accuracy() const { return answers ? double(right) / answers : 0; }
    bool operator==(const WindowFigure&) const = default;
};

struct ProgressFigures {
    std::vector<NoteFigure> notes;     // by clef, then key
    std::vector<DayFigure> days;       // oldest first, days with answers only
    std::vector<WindowFigure> windows; // by name
};

// A single answer may take at most this long towards the time spent.
inline constexpr int kLongestCountedMs = 60 * 1000;

// Days are local calendar days.
ProgressFigures progressFigures(const std::vector<AnswerRecord>& answers, const std::vector<ScoreRecord>& scores);

// The notes of `clef` to mark as slowest: up to `count` keys with the highest median time among
// the notes answered at least twice, slowest first.
std::vector<int> slowestNotes(const ProgressFigures& figures, int clef, int count = 3);

enum class Period { Today, Week, Month, All };
// Where a period begins (milliseconds since the epoch): the start of today, of the day six days
// before, of the day 29 days before; 0 for all.
qint64 periodStartMs(Period period, const QDateTime& now);

// The raw answers as CSV, one line each with a header line; times in local ISO form.
QByteArray answersCsv(const std::vector<AnswerRecord>& answers);

} // namespace tonmarra
