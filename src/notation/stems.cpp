#include "notation/stems.h"

#include <algorithm>

namespace tonmarra {

int staffStepOf(int letterKey, Clef clef) {
    return drillStaffY(letterKey, clef) / 210 - 1;
}

bool stemUp(int step) {
    return step > kMiddleLineStep;
}

bool chordStemUp(std::span<const int> steps) {
    if (steps.empty()) return false;
    const auto [high, low] = std::minmax_element(steps.begin(), steps.end());
    return *low - kMiddleLineStep > kMiddleLineStep - *high;
}

} // namespace tonmarra
