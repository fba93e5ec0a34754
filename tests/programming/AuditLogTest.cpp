// The log's records are appended whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "programming/AuditLog.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the bytes over as they lie in the file. A log that cannot be opened reads as
// an empty string, so a missing file shows up as a failed comparison.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AuditLog, AppendsWholeRecordsAndEndsAnUnendedLineFirst) {
    char name[] = "/tmp/zok-log-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    const fs::path log = folder / "radios.jsonl";
    ASSERT_TRUE(programming::appendRecord(log.string(), "{\"a\":1}"));
    ASSERT_TRUE(programming::appendRecord(log.string(), "{\"b\":2}"));
    EXPECT_EQ(bytesOf(log), "{\"a\":1}\n{\"b\":2}\n");
    { std::ofstream(log, std::ios::app) << "{\"cut"; }
    // The log now ends in an open line, so the append has to put a newline first. Otherwise the
    // new record would run on from the cut piece and neither could be parsed.
    ASSERT_TRUE(programming::appendRecord(log.string(), "{\"c\":3}"));
    EXPECT_EQ(bytesOf(log), "{\"a\":1}\n{\"b\":2}\n{\"cut\n{\"c\":3}\n");
    // A folder cannot be opened for appending; the trouble comes back as a value of kind file.
    const auto refused = programming::appendRecord(folder.string(), "{}");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, programming::FailureKind::file);
    fs::remove_all(folder);
}

TEST(AuditLog, ARecordThatDoesNotFitIsCutBackOut) {
    char name[] = "/tmp/zok-log-XXXXXX";
    const fs::path folder = ::mkdtemp(name);
    const fs::path log = folder / "radios.jsonl";
    ASSERT_TRUE(programming::appendRecord(log.string(), "{\"a\":1}"));
    // A file size limit stands in for a full disk: the write stops part way.
    struct rlimit was {};
    ::getrlimit(RLIMIT_FSIZE, &was);
    // At its default action SIGXFSZ would kill the test program; ignored, the write past the limit
    // just fails.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    // The first record takes 8 bytes with its newline, so 12 bytes of the long one still fit
    // before the write stops. Lowering the soft limit alone lets it be raised again.
    small.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto cut = programming::appendRecord(log.string(), std::string(100, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &was);
    // Limit and handler are put back before the checks, because a failed ASSERT leaves the test at
    // once and both hold for the whole process.
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().kind, programming::FailureKind::file);
    EXPECT_EQ(bytesOf(log), "{\"a\":1}\n");
    fs::remove_all(folder);
}

} // namespace
} // namespace zok::test
