#pragma once
#include <QString>
#include <array>

namespace tonmarra {

// The choices of the Interval Setup window: which intervals are asked and in which direction.
// The window binds its 12 check boxes and 3 option buttons to this model, and the settings
// file loads and saves it, so the choices live as long as the program.
class IntervalChoices {
public:
    static constexpr int kIntervalCount = 12;
    static constexpr int kDirectionCount = 3;
    enum Direction { Up = 0, Down = 1, Mix = 2 };

    // Captions of the check boxes and option buttons, in index order.
    static const std::array<QString, kIntervalCount>& intervalCaptions();
    static const std::array<QString, kDirectionCount>& directionCaptions();

    bool interval(int index) const;
    void setInterval(int index, bool ticked);
    int tickedCount() const;

    Direction direction() const { return direction_; }
    void setDirection(Direction direction) { direction_ = direction; }
    // As an option button: true selects this one (and clears the others); false alone changes
    // nothing, since one of the three is always selected.
    bool directionFlag(int index) const { return index == direction_; }
    void setDirectionFlag(int index, bool selected);

    bool operator==(const IntervalChoices&) const = default;

private:
    // First run: every interval, going up.
    std::array<bool, kIntervalCount> intervals_{true, true, true, true, true, true,
                                                true, true, true, true, true, true};
    Direction direction_ = Up;
};

// The one set of choices of the running program.
IntervalChoices& intervalChoices();

} // namespace tonmarra
