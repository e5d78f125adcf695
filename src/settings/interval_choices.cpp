#include "settings/interval_choices.h"

#include <algorithm>

namespace tonmarra {

const std::array<QString, IntervalChoices::kIntervalCount>& IntervalChoices::intervalCaptions() {
    static const std::array<QString, kIntervalCount> captions{
        QStringLiteral("Unison"),      QStringLiteral("Minor 2nd"), QStringLiteral("Major 2nd"),
        QStringLiteral("Minor 3rd"),   QStringLiteral("Major 3rd"), QStringLiteral("Perfect 4th"),
        QStringLiteral("Perfect 5th"), QStringLiteral("Minor 6th"), QStringLiteral("Major 6th"),
        QStringLiteral("Minor 7th"),   QStringLiteral("Major 7th"), QStringLiteral("Perfect 8th")};
    return captions;
}

const std::array<QString, IntervalChoices::kDirectionCount>& IntervalChoices::directionCaptions() {
    static const std::array<QString, kDirectionCount> captions{QStringLiteral("Up"), QStringLiteral("Down"),
                                                               QStringLiteral("Mix")};
    return captions;
}

bool IntervalChoices::interval(int index) const {
    return index >= 0 && index < kIntervalCount && intervals_[index];
}

void IntervalChoices::setInterval(int index, bool ticked) {
    if (index >= 0 && index < kIntervalCount) intervals_[index] = ticked;
}

int IntervalChoices::tickedCount() const {
    return static_cast<int>(std::count(intervals_.begin(), intervals_.end(), true));
}

void IntervalChoices::setDirectionFlag(int index, bool selected) {
    if (selected && index >= 0 && index < kDirectionCount) direction_ = static_cast<Direction>(index);
}

IntervalChoices& intervalChoices() {
    static IntervalChoices choices;
    return choices;
}

} // namespace tonmarra
