#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace tonmarra {

// Groups note-ons struck together: notes that start within the window of the group's first note
// belong to it, and a group of three or more notes is a chord. Times are in nanoseconds.
class ChordDetector {
public:
    static constexpr std::int64_t kWindowNs = 80'000'000;
    static constexpr std::size_t kMinNotes = 3;

    // A note-on. A note after the window closes the group before it; the closed group is
    // returned when it was a chord.
    std::optional<std::vector<int>> noteOn(int key, std::int64_t timeNs);
    // Closes the open group when its window has passed by `nowNs`; returns it when it is a chord.
    std::optional<std::vector<int>> flush(std::int64_t nowNs);
    // When the open group's window ends; nullopt when no group is open.
    std::optional<std::int64_t> deadline() const;

private:
    std::optional<std::vector<int>> close();
    std::vector<int> keys_;
    std::int64_t start_ = 0;
};

} // namespace tonmarra
