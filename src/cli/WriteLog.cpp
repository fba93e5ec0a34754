#include "cli/WriteLog.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "cli/Files.h"
#include "programming/AuditLog.h"

namespace zok::cli {

namespace fs = std::filesystem;

std::unique_ptr<WriteLog> WriteLog::open(const std::string& path, std::string& why) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Opening a FIFO would wait for a reader; a device is no log.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        why = fs::is_directory(status) ? "is a directory, not a file" : "is not a regular file";
        return nullptr;
    }
    auto out = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app);
    if (!out->is_open()) {
        why = "cannot be opened for appending";
        return nullptr;
    }
    return std::unique_ptr<WriteLog>(new WriteLog(path, std::move(out)));
}

void WriteLog::describeFile(const std::string& file, const std::string& sha256) {
    file_ = file;
    sha256_ = sha256;
}

namespace {

// Each word a fast write's read-back found otherwise: its address, what it holds, what it was meant to.
nlohmann::json differingOf(const PortReport& report) {
    nlohmann::json words = nlohmann::json::array();
    for (const radio::WordHeld& word : report.differing)
        words.push_back({{"word", word.address}, {"holds", word.holds}, {"meant", word.meant}});
    return words;
}

nlohmann::json orNull(const std::string& text) { return text.empty() ? nlohmann::json() : nlohmann::json(text); }

nlohmann::json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

std::string resultOf(const PortReport& report, bool verify) {
    if (report.ok) return verify ? "verified" : "written";
    return report.stopped ? "stopped" : "failed";
}

} // namespace

bool WriteLog::record(const Invocation& invocation, Context& context, const std::string& device,
                      const PortReport& report) {
    const WriteArgs& args = invocation.write;
    const bool fast = invocation.pace.pace == "fast";
    const SerialPortInfo port = context.describePort ? context.describePort(device) : SerialPortInfo{};
    nlohmann::json line = {
        {"time", context.logTime ? context.logTime() : context.timeStamp()},
        {"port", device},
        {"stable_name", orNull(port.byId)},
        {"usb_serial", orNull(port.serial)},
        {"id_before", orNull(report.idBefore)},
        {"id_after", orNull(report.idAfter)},
        {"file", file_},
        {"sha256", sha256_},
        {"options",
         {{"keep_id", args.keepId},
          {"write_option_words", args.writeOptionWords},
          {"quietlink", args.quietLink},
          {"verify", args.verify},
          {"backup", orNull(args.backup)},
          {"watch", args.watch},
          {"id_from", orNull(args.idFrom)},
          {"fit_channels", args.fitChannels},
          {"base", orNull(args.base)},
          {"renumber", args.renumber},
          {"pace", invocation.pace.pace},
          {"guard_ms", fast ? nlohmann::json(invocation.pace.guardMs) : nlohmann::json()}}},
        {"words_written", report.written},
        {"word_may_have_been_written",
         report.mayHaveBeenWritten ? nlohmann::json(*report.mayHaveBeenWritten) : nlohmann::json()},
        {"words_differing", differingOf(report)},
        {"verify",
         args.verify && (report.ok || !report.written.empty()) ? nlohmann::json(report.verified) : nlohmann::json()},
        {"backup", orNull(report.backup)},
        {"result", resultOf(report, args.verify)},
        {"failure", report.ok ? nlohmann::json() : nlohmann::json(report.text)},
    };
    std::lock_guard lock(mutex_);
    // Whole or not at all: a record that does not fit is cut back out of the file.
    if (programming::appendRecord(path_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
        return true;
    failed_ = true;
    return false;
}

void recordRadio(const WriteJob& job, const std::string& device, const PortReport& report) {
    if (!job.log) return;
    if (job.log->record(job.invocation, job.context, device, report)) return;
    job.context.err << message("the log " + outside(job.log->path()) + " could not be written: the line of " +
                               outside(device) + " is missing from it");
}

namespace {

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

std::string fileSha256(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return "";
    char buffer[8192];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<std::size_t>(in.gcount())) != 1) return "";
        if (in.eof()) break;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return "";
    return digestText(digest, length);
}

std::string bytesSha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "";
    return digestText(digest, length);
}

} // namespace zok::cli
