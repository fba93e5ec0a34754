// The write log's record as the verbs build it from a radio's outcome, its
// JSON line, the check of a log before any radio, and the file's digest.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "programming/AuditRecord.h"

namespace zok::test {
namespace {

namespace fs = std::filesystem;
using namespace programming;

// A scratch folder that lives as long as the test's scope. The name is a local array because
// mkdtemp writes the real name over the X's. Removal takes an error code so that the destructor
// does not throw.
struct Folder {
    Folder() {
        char name[] = "/tmp/zok-audit-XXXXXX";
        path = ::mkdtemp(name);
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    fs::path path;
};

TEST(AuditRecord, TellsHowEachRadioEndedFromItsOutcome) {
    AuditOptions verify;
    verify.verify = true;
    RadioResult written;
    // Out of sequence on purpose: the list must reach the record as it is, gap included.
    written.written = {0, 1, 2, 3, 8};
    written.verified = true;
    written.idBefore = "1111111";
    written.idAfter = "2222222";
    written.backup = "/b/1111111-ttyUSB0-20261222-141500.hex";

    // A write that failed after words 0 to 2, with word 3 in doubt. The read-back found word 30
    // holding 0x1234 where 0x1235 was meant, which is what makes verified false in the table below
    // rather than unknown.
    Failure differs = linkFailed(LinkFault(LinkFailure::writeNotConfirmed, 1, 30, 40), Phase::writing, true);
    differs.written = {0, 1, 2};
    differs.mayHaveBeenWritten = 3;
    differs.readBack = true;
    differs.differing = {{30, 0x1234, 0x1235}};
    const Failure stopped = stoppedBy(2, Phase::writing, 4);
    const Failure refused = refusedBecause("the radio has 2 channels", Phase::writing);

    struct Case {
        const char* what;
        RadioOutcome outcome;
        AuditOptions options;
        std::string result;
        std::optional<bool> verified;
    };
    // The result depends on the options as well as the outcome. The same successful outcome, with
    // its verified flag set, is "verified" when verifying was asked for and "written" with
    // verified left empty when it was not. A stop gets its own word, while a refusal counts as
    // "failed".
    const std::vector<Case> cases = {
        {"verified", written, verify, "verified", true},
        {"written", written, {}, "written", std::nullopt},
        {"differing after words", unexpected(differs), verify, "failed", false},
        {"stopped before a word", unexpected(stopped), verify, "stopped", std::nullopt},
        {"refused", unexpected(refused), {}, "failed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AuditRecord record = auditRecordOf(c.outcome, c.options);
        EXPECT_EQ(record.result, c.result);
        EXPECT_EQ(record.verified, c.verified);
        EXPECT_EQ(record.options.verify, c.options.verify);
    }
    // The table looks at result, verified and the verify option; the word lists, ID and backup are
    // compared here, on one success and one failure.
    const AuditRecord ok = auditRecordOf(written, verify);
    EXPECT_EQ(ok.wordsWritten, written.written);
    EXPECT_EQ(ok.idAfter, "2222222");
    EXPECT_EQ(ok.backup, written.backup->string());
    const AuditRecord failed = auditRecordOf(unexpected(differs), verify);
    EXPECT_EQ(failed.wordsWritten, differs.written);
    EXPECT_EQ(failed.wordMayHaveBeenWritten, 3);
    EXPECT_EQ(failed.wordsDiffering, differs.differing);
}

TEST(AuditRecord, IsOneJsonLineNullWhereNothingIsKnown) {
    AuditRecord record;
    record.time = "2026-12-22T14:15:00+0000";
    record.port = "/dev/ttyUSB0";
    // The JSON library's dump throws on bytes that are not UTF-8 unless told otherwise, and one
    // odd file name would then cost the whole record. The hex escape ends at the dot, which is no
    // hex digit.
    record.file = "plan\xff.hex"; // no UTF-8: replaced, the record kept
    record.options.pace = "fast";
    record.options.guardMs = 20;
    record.wordsWritten = {0, 1};
    record.wordMayHaveBeenWritten = 2;
    record.wordsDiffering = {{30, 0x1234, 0x1235}};
    record.result = "failed";
    record.failure = "the radio stopped answering";
    const std::string line = auditLine(record);
    // A newline inside would break the record in two for a reader that takes the log line by line.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const nlohmann::json json = nlohmann::json::parse(line);
    EXPECT_EQ(json["port"], "/dev/ttyUSB0");
    // The parsed object is const, so looking up a key does not add it: a field nobody set has to
    // stand in the line as null, not be left out.
    EXPECT_TRUE(json["stable_name"].is_null());
    EXPECT_TRUE(json["id_before"].is_null());
    EXPECT_TRUE(json["verify"].is_null());
    EXPECT_TRUE(json["options"]["backup"].is_null());
    EXPECT_EQ(json["options"]["guard_ms"], 20);
    EXPECT_EQ(json["words_written"], (std::vector<int>{0, 1}));
    EXPECT_EQ(json["word_may_have_been_written"], 2);
    // JSON has no hex numbers, so 0x1234 and 0x1235 appear as 4660 and 4661.
    EXPECT_EQ(json["words_differing"], nlohmann::json::parse(R"([{"word":30,"holds":4660,"meant":4661}])"));
    EXPECT_EQ(json["failure"], "the radio stopped answering");
}

TEST(AuditRecord, ALogIsCheckedWithoutWritingToIt) {
    Folder dir;
    const fs::path fresh = dir.path / "new.log";
    const fs::path kept = dir.path / "kept.log";
    // The temporary stream closes at the end of the statement, so all 17 bytes, newline included,
    // are in the file before the check looks at it.
    std::ofstream(kept) << "{\"earlier\":true}\n";
    // Opening a FIFO for writing blocks until a reader comes, and none does here, so the check
    // must tell what it is without such a wait.
    ASSERT_EQ(::mkfifo((dir.path / "fifo").c_str(), 0600), 0);
    EXPECT_TRUE(logUsable(fresh));
    EXPECT_FALSE(fs::exists(fresh)) << "the check leaves no empty log behind";
    EXPECT_TRUE(logUsable(kept));
    EXPECT_EQ(fs::file_size(kept), 17u);
    struct Case {
        fs::path path;
        std::string reason;
    };
    // The last path lies in folders that do not exist, so it passes for a new log until the open
    // is tried.
    for (const Case& c :
         {Case{dir.path, "is a directory, not a file"}, Case{dir.path / "fifo", "is not a regular file"},
          Case{dir.path / "no/such/folder.log", "cannot be opened for appending"}}) {
        const auto usable = logUsable(c.path);
        ASSERT_FALSE(usable) << c.path;
        EXPECT_EQ(usable.error().kind, FailureKind::file);
        EXPECT_EQ(usable.error().reason, c.reason);
        EXPECT_EQ(usable.error().path, c.path.string());
    }
}

TEST(AuditRecord, TheFilesDigestIsItsSha256OrFileTrouble) {
    Folder dir;
    // No newline is written, so the digest is that of three bytes and must equal the one taken
    // from the string in memory.
    std::ofstream(dir.path / "abc") << "abc";
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // On failure valueOr gives an empty text, which fails the comparison instead of ending the
    // program.
    EXPECT_EQ(fileSha256(dir.path / "abc").valueOr(""), abc);
    EXPECT_EQ(bytesSha256("abc"), abc);
    EXPECT_EQ(bytesSha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // A file that cannot be read must be an error; a digest of no bytes would pass for that of an
    // empty file.
    const auto missing = fileSha256(dir.path / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, FailureKind::file);
}

} // namespace
} // namespace zok::test
