#pragma once
// A radio read with its own progress bar, as read and diff take it, and the
// device a command's --port names.
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Run.h"
#include "programming/Events.h"

namespace zok::cli {

// A read's pace note as the read's line says it: "at the described pacing
// from word 12 on: no answer within 0.165 s"; empty when it did not fall back.
std::string readPaceNote(const std::vector<programming::PaceNote>& notes);

// Reads one radio with its own progress line, ended as the read ended.
programming::RadioOutcome readOneRadio(const std::string& device, const Invocation& invocation,
                                       const Platform& platform, Run& run);

// The read was stopped by a signal.
bool stopped(const programming::RadioOutcome& read);

// A read that failed, in one line without the device.
std::string readFailure(const programming::Failure& failure);

// The device a command's --port names; without one, the device of the port
// the user named as the default. None, told on standard error, when neither
// names one or the config file has a line not understood.
std::optional<std::string> portDevice(const std::string& port, const Invocation& invocation, const Platform& platform,
                                      Run& run);

} // namespace zok::cli
