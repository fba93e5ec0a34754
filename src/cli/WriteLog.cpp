/*
 * Turns what happened to each radio of a write into one line of the log file. The options are
 * worked out once, when the log is opened, and every record reuses them along with the file name
 * and hash from describeFile. describeFile takes no lock, so it has to run before several threads
 * start recording. recordRadio is the entry for a write job and reports a lost line without
 * changing the radio's own result.
 */
#include "cli/WriteLog.h"

#include "cli/Files.h"
#include "programming/AuditLog.h"

namespace zok::cli {

namespace {

std::optional<std::string> given(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

programming::AuditOptions auditOptionsOf(const Invocation& invocation) {
    const WriteArgs& args = invocation.write;
    programming::AuditOptions options;
    options.keepId = args.keepId;
    options.writeOptionWords = args.writeOptionWords;
    options.quietLink = args.quietLink;
    options.verify = args.verify;
    options.backup = given(args.backup);
    options.watch = args.watch;
    options.idFrom = given(args.idFrom);
    options.fitChannels = args.fitChannels;
    options.base = given(args.base);
    options.renumber = args.renumber;
    options.pace = invocation.pace.pace;
    // At any other pace guardMs keeps the default of AuditOptions, whatever the invocation holds.
    if (invocation.pace.pace == "fast") options.guardMs = invocation.pace.guardMs;
    return options;
}

} // namespace

Expected<std::unique_ptr<WriteLog>, programming::Failure> WriteLog::open(const std::string& path,
                                                                         const Invocation& invocation) {
    if (auto usable = programming::logUsable(path); !usable) return unexpected(usable.error());
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WriteLog>(new WriteLog(path, auditOptionsOf(invocation)));
}

void WriteLog::describeFile(const std::string& file, const std::string& sha256) {
    file_ = file;
    sha256_ = sha256;
}

bool WriteLog::record(const Platform& platform, const std::string& device, const PortReport& report) {
    // A radio left alone before any transfer (the IDs ran out) has no outcome: failed, nothing written.
    const programming::RadioOutcome outcome =
        report.outcome ? *report.outcome : programming::RadioOutcome(unexpected(programming::Failure{}));
    programming::AuditRecord record = programming::auditRecordOf(outcome, options_);
    const SerialPortInfo port = platform.directory.port(device);
    record.time = platform.wallClock.isoTime();
    record.port = device;
    record.stableName = given(port.byId);
    record.usbSerial = given(port.serial);
    record.file = file_;
    record.sha256 = sha256_;
    if (!outcome) record.failure = report.text;
    // The record is local to this call, so only the append needs the lock, which keeps the lines
    // of two threads apart.
    std::lock_guard lock(mutex_);
    // Whole or not at all: a record that does not fit is cut back out of the file.
    if (programming::appendRecord(path_, programming::auditLine(record))) return true;
    // Never cleared: one lost line marks the whole command, even when later records are appended.
    failed_ = true;
    return false;
}

void recordRadio(const WriteJob& job, const std::string& device, const PortReport& report) {
    if (!job.log) return;
    if (job.log->record(job.platform, device, report)) return;
    job.run.err << message("the log " + outside(job.log->path()) + " could not be written: the line of " +
                           outside(device) + " is missing from it");
}

// The reason for a failed read is dropped here.
std::string fileSha256(const std::string& path) { return programming::fileSha256(path).valueOr(""); }

} // namespace zok::cli
