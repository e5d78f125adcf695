#include "platform/midi_parser.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tonmarra;

namespace {
std::vector<PlayedNote> parse(std::initializer_list<int> bytes) {
    MidiByteParser parser;
    std::vector<PlayedNote> notes;
    for (int b : bytes)
        if (std::optional<PlayedNote> n = parser.feed(std::uint8_t(b))) notes.push_back(*n);
    return notes;
}
PlayedNote on(int key, int velocity) {
    return {key, velocity, true, 0};
}
PlayedNote off(int key, int velocity) {
    return {key, velocity, false, 0};
}
} // namespace

TEST(MidiByteParser, StreamsGiveTheirNotes) {
    struct Case {
        const char* what;
        std::vector<int> bytes;
        std::vector<PlayedNote> notes;
    };
    const std::vector<Case> cases = {
        {"note on and off, any channel", {0x90, 60, 100, 0x8F, 60, 64}, {on(60, 100), off(60, 64)}},
        {"velocity 0 is a note-off", {0x93, 62, 0}, {off(62, 0)}},
        {"running status", {0x90, 60, 90, 64, 91, 67, 92, 60, 0}, {on(60, 90), on(64, 91), on(67, 92), off(60, 0)}},
        {"clock and active sensing inside a message", {0x90, 0xF8, 60, 0xFE, 100, 0xF8, 62, 0xFE, 101},
         {on(60, 100), on(62, 101)}},
        {"system exclusive skipped, running status lost after it", {0x90, 60, 1, 0xF0, 0x41, 0x10, 0x42, 0xF7, 61, 2},
         {on(60, 1)}},
        {"sysex whose end byte is lost", {0xF0, 0x7E, 0x7F, 0x90, 65, 70}, {on(65, 70)}},
        {"data bytes with no status", {60, 100, 61, 0x90, 62, 80}, {on(62, 80)}},
        {"song position's data are not notes", {0xF2, 0x90 & 0x7F, 60, 0x90, 63, 50}, {on(63, 50)}},
        {"program change and controllers", {0xC0, 5, 0xB0, 64, 127, 0x90, 48, 33}, {on(48, 33)}},
        {"running status of a program change", {0xC0, 5, 6, 7}, {}},
        {"a message cut by another status", {0x90, 60, 0x80, 61, 0}, {off(61, 0)}},
    };
    for (const Case& c : cases) {
        MidiByteParser parser;
        std::vector<PlayedNote> notes;
        for (int b : c.bytes)
            if (std::optional<PlayedNote> n = parser.feed(std::uint8_t(b))) notes.push_back(*n);
        EXPECT_EQ(notes, c.notes) << c.what;
    }
}

// A stream split anywhere reads the same: RtMidi and the pipes cut it where they like.
TEST(MidiByteParser, KeepsStateBetweenCalls) {
    EXPECT_EQ(parse({0x99, 36, 127, 38, 100}), (std::vector<PlayedNote>{on(36, 127), on(38, 100)}));
    MidiByteParser parser;
    EXPECT_FALSE(parser.feed(0x90));
    EXPECT_FALSE(parser.feed(72));
    std::optional<PlayedNote> n = parser.feed(99, 1234);
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, (PlayedNote{72, 99, true, 1234}));
    EXPECT_FALSE(parser.feed(73));
    EXPECT_TRUE(parser.feed(0));
}
