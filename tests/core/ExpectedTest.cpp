/*
 * Checks that a result converts to true and yields its value, or converts to false and yields its
 * error, with value() throwing on a failure, also when the value type is void.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Expected.h"

namespace zok {
namespace {

Expected<int, std::string> half(int n) {
    if (n % 2 != 0) return unexpected(std::to_string(n) + " is odd");
    return n / 2;
}

TEST(Expected, HoldsEitherTheValueOrTheFailure) {
    const auto good = half(8);
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 4);
    EXPECT_EQ(good.valueOr(-1), 4);

    const auto bad = half(7);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "7 is odd");
    EXPECT_EQ(bad.valueOr(-1), -1);
    EXPECT_THROW((void)bad.value(), BadExpectedAccess);
}

TEST(Expected, MovesWhatItHolds) {
    Expected<std::unique_ptr<int>, std::string> held = std::make_unique<int>(3);
    // A unique_ptr cannot be copied, so value() on the moved holder has to hand the pointer out by
    // move.
    std::unique_ptr<int> taken = std::move(held).value();
    EXPECT_EQ(*taken, 3);

    Expected<void, std::string> done;
    EXPECT_TRUE(done);
    Expected<void, std::string> failed = unexpected(std::string("no"));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "no");
    EXPECT_THROW(failed.value(), BadExpectedAccess);
}

} // namespace
} // namespace zok
