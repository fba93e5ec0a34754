#pragma once
// Shell completion for zok-editor, made from the command line's own
// definition (`zok-editor completion bash|zsh` prints it): the commands, the
// options of each, radio files by the formats' extensions, serial devices and
// COM1:/COM2: for a port, the values of an option that names them.
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace zok::cli {

// The script for `shell` ("bash" or "zsh").
std::string completionScript(const std::vector<CommandDefinition>& commands, const std::string& shell);

} // namespace zok::cli
