#pragma once
// The command line's failure messages: one line each, in plain words, with
// the number the editor's error screen would show and what to do about it.
#include <optional>
#include <string>
#include <vector>

#include "core/Fault.h"
#include "core/LinkFault.h"
#include "image/SettingFlags.h"
#include "platform/DeviceReport.h"
#include "programming/Failure.h"
// The messages name words by their ranges as the stop words do (wordRanges).
#include "programming/StopWords.h"

namespace zok::cli {

// "device time-out (IBM error number 24)".
std::string faultWords(int number);
// "(IBM error number 24)": the number the editor's error screen shows for a fault.
std::string ibmNumber(int number);

// Why `device` would not open, from the fault and what the machine knows of
// the device: permission (the group and the command that adds the user to
// it), a busy port (who holds it), a missing device (the ones there are).
std::string openFailure(const Fault& fault, const DeviceReport& report);
// A command that talks to a radio was given no port and the user named no default.
std::string noPortGiven(const DeviceReport& report, const std::string& configFile);

// What a transfer was doing when it failed.
struct TransferContext {
    bool writing = false;       // a write, else a read
    bool handshakeSent = false; // the wake-up was answered and the handshake went out
    Band imageBand = Band::vhf; // the band of the words being written
    std::string file;           // the file being written, for the messages
};

// What a failed write came to, as the engine accounts for it: the words
// written and confirmed, the word whose request was out, and, when the whole
// radio was read back, the words that are not as meant.
struct WriteAccount {
    std::vector<int> written;
    std::optional<int> mayHaveBeenWritten;
    bool readBack = false;
    std::vector<programming::WordDifference> differing;
};

// A failure of a transfer that had the port open: a link failure (with its
// number 4 to 7) or an incomplete answer (the editor's error number 1 or 2),
// with a write's account when there is one...
std::string transferFailure(const LinkFault& fault, const TransferContext& transfer,
                            const std::optional<WriteAccount>& account = std::nullopt);
// ... or a fault of the port.
std::string transferFailure(const Fault& fault, const TransferContext& transfer);

// A text from outside (a device name, a process name, an adapter's strings)
// as a message shows it: control bytes as \xNN, so that none reaches the terminal.
std::string outside(const std::string& text);

} // namespace zok::cli
