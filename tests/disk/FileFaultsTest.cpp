// The file system's errors as the fault numbers the link error screen shows.
#include <cerrno>
#include <gtest/gtest.h>

#include "core/Fault.h"

namespace zok::test {
namespace {

TEST(FileFaults, ErrnoValuesMapOntoTheFaultNumbers) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 53},       {ENOSPC, 61}, {EDQUOT, 61},    {EFBIG, 61},  {EROFS, 70},  {EACCES, 70},
        {EPERM, 70},        {ENAMETOOLONG, 64},            {EISDIR, 64}, {ENOTDIR, 76}, {EEXIST, 58},
        {EMFILE, 67},       {EIO, 57},    {ENOMEDIUM, 71}, {ESTALE, 71}, {EXDEV, 75},
    };
    for (auto [error, number] : cases) EXPECT_EQ(faultNumberForErrno(error), number) << "errno " << error;
}

} // namespace
} // namespace zok::test
