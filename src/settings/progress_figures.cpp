#include "settings/progress_figures.h"

#include "settings/progress_recorder.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tonmarra {

namespace {

int median(std::vector<int>& values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2 == 1) return *mid;
    const int upper = *mid;
    const int lower = *std::max_element(values.begin(), mid);
    return (lower + upper) / 2;
}

// A text field for CSV: quoted when it holds a separator, a quote or a line break; a leading
// formula character is defused so a spreadsheet shows the text and does not run it.
QString csvField(QString text) {
    if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front())) text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
        text.contains(QLatin1Char('\r')))
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

ProgressFigures progressFigures(const std::vector<AnswerRecord>& answers, const std::vector<ScoreRecord>& scores) {
    struct Tally {
        int answers = 0, right = 0;
        std::vector<int> ms;
        qint64 spent = 0;
    };
    std::map<std::pair<int, int>, Tally> notes;
    std::map<QDate, Tally> days;
    std::map<QString, Tally> windows;
    for (const AnswerRecord& a : answers) {
        const auto count = [&](Tally& t) {
            ++t.answers;
            if (a.right && !a.skipped) ++t.right;
            if (!a.skipped) t.ms.push_back(a.responseMs);
            t.spent += std::min(a.responseMs, kLongestCountedMs);
        };
        if (a.askedKey >= 0) count(notes[{a.clef, a.askedKey}]);
        count(days[QDateTime::fromMSecsSinceEpoch(a.timeMs).date()]);
        count(windows[a.window]);
    }
    ProgressFigures f;
    for (auto& [at, t] : notes)
        f.notes.push_back({at.first, at.second, t.answers, t.right, median(t.ms)});
    for (auto& [day, t] : days)
        f.days.push_back({day, t.answers, t.right, median(t.ms)});
    std::map<QString, std::pair<bool, int>> best;
    for (const ScoreRecord& s : scores) {
        auto& [has, score] = best[s.window];
        score = has ? std::max(score, s.score) : s.score;
        has = true;
        windows.try_emplace(s.window);
    }
    for (auto& [name, t] : windows) {
        WindowFigure w{name, t.answers, t.right, 0, false, t.spent};
        if (const auto it = best.find(name); it != best.end()) std::tie(w.hasScore, w.bestScore) = it->second;
        f.windows.push_back(w);
    }
    return f;
}

std::vector<int> slowestNotes(const ProgressFigures& figures, int clef, int count) {
    std::vector<const NoteFigure*> candidates;
    for (const NoteFigure& n : figures.notes)
        if (n.clef == clef && n.answers >= 2 && n.medianMs > 0) candidates.push_back(&n);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const NoteFigure* a, const NoteFigure* b) { return a->medianMs > b->medianMs; });
    std::vector<int> keys;
    for (const NoteFigure* n : candidates)
        if (int(keys.size()) < count) keys.push_back(n->key);
    return keys;
}

qint64 periodStartMs(Period period, const QDateTime& now) {
    const QDate today = now.date();
    switch (period) {
    case Period::Today:
        return QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
    case Period::Week:
        return QDateTime(today.addDays(-6), QTime(0, 0)).toMSecsSinceEpoch();
    case Period::Month:
        return QDateTime(today.addDays(-29), QTime(0, 0)).toMSecsSinceEpoch();
    case Period::All:
        break;
    }
    return 0;
}

QByteArray answersCsv(const std::vector<AnswerRecord>& answers) {
    // The key both as its number and as a teacher reads it ("C4").
    QString out = QStringLiteral(
        "time,player,window,clef,asked key,asked note,asked,answered,right,skipped,response ms,source\r\n");
    for (const AnswerRecord& a : answers) {
        const QString clef = a.clef == 0 ? QStringLiteral("treble") : a.clef == 1 ? QStringLiteral("bass") : QString();
        out += QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(Qt::ISODate) + u',' + csvField(a.player) + u',' +
               csvField(a.window) + u',' + clef + u',' + (a.askedKey >= 0 ? QString::number(a.askedKey) : QString()) +
               u',' + keyLabel(a.askedKey) + u',' + csvField(a.asked) + u',' + csvField(a.answered) + u',' + (a.right ? u'1' : u'0') + u',' +
               (a.skipped ? u'1' : u'0') + u',' + QString::number(a.responseMs) + u',' +
               QString::fromLatin1(answerSourceName(a.source)) + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

} // namespace tonmarra
