// Undoing the terminal driver's marks of bytes received with an error.
#include <gtest/gtest.h>

#include "platform/posix/ReceivedBytes.h"

namespace zok::test {
namespace {

// The defaulted comparison lets whole vectors of Seen be compared in one expectation.
struct Seen {
    int value;
    bool error;
    bool operator==(const Seen&) const = default;
};

// Empties the reader it is given, so it can be called once for what was taken so far. A mark still
// waiting for its end does not count as a byte and is left out.
std::vector<Seen> drain(ReceivedBytes& in) {
    std::vector<Seen> seen;
    while (!in.empty()) {
        seen.push_back({in.front().value, in.front().error});
        in.pop();
    }
    return seen;
}

TEST(ReceivedBytes, MarksAreUndone) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> raw;
        std::vector<Seen> seen;
    };
    // 0xFF opens a mark: FF FF is one real 0xFF, and FF 00 34 is 0x34 with an error. A break
    // therefore looks the same as an error on a zero byte.
    const std::vector<Case> cases = {
        {"plain bytes", {0x00, 0x28, 0xFE}, {{0x00, false}, {0x28, false}, {0xFE, false}}},
        {"a real 0xFF comes doubled", {0xFF, 0xFF, 0xFF, 0xFF}, {{0xFF, false}, {0xFF, false}}},
        {"a byte with an error", {0x12, 0xFF, 0x00, 0x34, 0x56}, {{0x12, false}, {0x34, true}, {0x56, false}}},
        {"a break", {0xFF, 0x00, 0x00}, {{0x00, true}}},
        {"an error on 0xFF itself", {0xFF, 0x00, 0xFF}, {{0xFF, true}}},
        {"0xFF before another byte", {0xFF, 0x41}, {{0xFF, false}, {0x41, false}}},
    };
    for (const Case& c : cases) {
        // A fresh reader for each case, so no half mark carries over into the next.
        ReceivedBytes in;
        in.take(c.raw.data(), c.raw.size());
        EXPECT_EQ(drain(in), c.seen) << c.name;
    }
}

TEST(ReceivedBytes, AMarkSplitBetweenReadsWaitsForItsEnd) {
    ReceivedBytes in;
    const std::uint8_t first[] = {0x01, 0xFF};
    in.take(first, 2);
    EXPECT_EQ(in.size(), 1u) << "the 0xFF is not a byte yet";
    const std::uint8_t second[] = {0x00};
    in.take(second, 1);
    EXPECT_EQ(in.size(), 1u);
    // The 0x99 completes FF 00 from the two reads before and comes out with an error; the 0xFF
    // after it opens a new mark, which the fourth read completes as a real 0xFF.
    const std::uint8_t third[] = {0x99, 0xFF};
    in.take(third, 2);
    const std::uint8_t fourth[] = {0xFF};
    in.take(fourth, 1);
    EXPECT_EQ(drain(in), (std::vector<Seen>{{0x01, false}, {0x99, true}, {0xFF, false}}));
}

} // namespace
} // namespace zok::test
