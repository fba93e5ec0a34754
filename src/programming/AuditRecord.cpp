/*
 * Turns the outcome of one radio's write into a log record and the record into a line of JSON, and
 * supplies the checks and digests that go with it. auditRecordOf copies what the outcome knows,
 * the caller fills in the remaining fields, and auditLine then renders the whole. logUsable tries
 * the log's path without leaving a new file there. Both SHA-256 functions share digestText, so a
 * file and the same bytes held in memory give the same text.
 */
#include "programming/AuditRecord.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

namespace zok::programming {

namespace fs = std::filesystem;

// Fields the outcome cannot fill keep their defaults for the caller to set. `verified` has three
// states: it stays empty when no verify was asked for, or when a failure came with no words
// written; a failure after words were written makes it false; a success passes on the result's own
// flag.
AuditRecord auditRecordOf(const RadioOutcome& outcome, const AuditOptions& options) {
    AuditRecord record;
    record.options = options;
    if (!outcome) {
        const Failure& failure = outcome.error();
        record.idBefore = failure.idBefore;
        record.idAfter = failure.idAfter;
        record.wordsWritten = failure.written;
        record.wordMayHaveBeenWritten = failure.mayHaveBeenWritten;
        record.wordsDiffering = failure.differing;
        // Words were written and then read back otherwise: not verified.
        if (options.verify && !failure.written.empty()) record.verified = false;
        record.backup = failure.backup;
        record.result = failure.kind == FailureKind::stopped ? "stopped" : "failed";
        return record;
    }
    const RadioResult& result = *outcome;
    record.idBefore = result.idBefore;
    record.idAfter = result.idAfter;
    record.wordsWritten = result.written;
    if (options.verify) record.verified = result.verified;
    if (result.backup) record.backup = result.backup->string();
    record.result = options.verify ? "verified" : "written";
    return record;
}

namespace {

// An empty optional becomes JSON null, so its key is still in the line and every record has the
// same set of keys.
template <typename T>
nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}

} // namespace

std::string auditLine(const AuditRecord& record) {
    // Made an array from the start, so that no differences give [] and not null.
    nlohmann::json differing = nlohmann::json::array();
    for (const WordDifference& word : record.wordsDiffering)
        differing.push_back({{"word", word.address}, {"holds", word.read}, {"meant", word.written}});
    const AuditOptions& o = record.options;
    const nlohmann::json line = {
        {"time", record.time},
        {"port", record.port},
        {"stable_name", orNull(record.stableName)},
        {"usb_serial", orNull(record.usbSerial)},
        {"id_before", orNull(record.idBefore)},
        {"id_after", orNull(record.idAfter)},
        {"file", record.file},
        {"sha256", record.sha256},
        {"options",
         {{"keep_id", o.keepId},
          {"write_option_words", o.writeOptionWords},
          {"quietlink", o.quietLink},
          {"verify", o.verify},
          {"backup", orNull(o.backup)},
          {"watch", o.watch},
          {"id_from", orNull(o.idFrom)},
          {"fit_channels", o.fitChannels},
          {"base", orNull(o.base)},
          {"renumber", o.renumber},
          {"pace", o.pace},
          {"guard_ms", orNull(o.guardMs)}}},
        {"words_written", record.wordsWritten},
        {"word_may_have_been_written", orNull(record.wordMayHaveBeenWritten)},
        {"words_differing", differing},
        {"verify", orNull(record.verified)},
        {"backup", orNull(record.backup)},
        {"result", record.result},
        {"failure", orNull(record.failure)},
    };
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Expected<void, Failure> logUsable(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Opening a FIFO would wait for a reader; a device is no log.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return unexpected(
            fileTrouble(path, fs::is_directory(status) ? "is a directory, not a file" : "is not a regular file"));
    // Noted before the open, since O_CREAT makes the file and the answer would then be yes either
    // way.
    const bool there = fs::exists(status);
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return unexpected(fileTrouble(path, "cannot be opened for appending"));
    ::close(fd);
    // The check leaves no empty log behind: the first record makes it.
    if (!there) fs::remove(path, error);
    return {};
}

namespace {

// Two digits a byte, high half first: 0xa7 gives "a7", and the 32 bytes of a SHA-256 give 64
// digits.
std::string digestText(const unsigned char* digest, unsigned int length) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

} // namespace

Expected<std::string, Failure> fileSha256(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return unexpected(fileTrouble(path, "cannot be read"));
    // The context is freed on each return path, the failing ones included.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return unexpected(fileTrouble(path, "its SHA-256 cannot be taken"));
    char buffer[8192];
    // A short last block makes read fail though it holds bytes, so gcount decides too. A file of
    // 10000 bytes goes in as 8192 and then 1808, and eof ends the loop; an empty file never enters
    // it and gets the digest of no bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(in.gcount())) != 1)
            return unexpected(fileTrouble(path, "its SHA-256 cannot be taken"));
        if (in.eof()) break;
    }
    // The loop ends alike at the end of the file and on a read error; bad() tells them apart, so
    // that a digest of half a file is not given out.
    if (in.bad()) return unexpected(fileTrouble(path, "cannot be read"));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return unexpected(fileTrouble(path, "its SHA-256 cannot be taken"));
    return digestText(digest, length);
}

// Gives an empty text when the digest fails, which callers must tell from a digest; empty input
// still gives 64 digits.
std::string bytesSha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
    return digestText(digest, length);
}

} // namespace zok::programming
