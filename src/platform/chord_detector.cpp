#include "platform/chord_detector.h"

#include <algorithm>

namespace tonmarra {

std::optional<std::vector<int>> ChordDetector::noteOn(int key, std::int64_t timeNs) {
    std::optional<std::vector<int>> closed;
    if (!keys_.empty() && timeNs - start_ > kWindowNs) closed = close();
    if (keys_.empty()) start_ = timeNs;
    // A key struck twice in one group is one note of the chord.
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
    return closed;
}

std::optional<std::vector<int>> ChordDetector::flush(std::int64_t nowNs) {
    if (keys_.empty() || nowNs - start_ <= kWindowNs) return std::nullopt;
    return close();
}

std::optional<std::int64_t> ChordDetector::deadline() const {
    if (keys_.empty()) return std::nullopt;
    return start_ + kWindowNs;
}

std::optional<std::vector<int>> ChordDetector::close() {
    std::vector<int> keys = std::move(keys_);
    keys_.clear();
    if (keys.size() < kMinNotes) return std::nullopt;
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace tonmarra
