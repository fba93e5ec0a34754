#pragma once
// "-" in place of a radio file: standard input where a command reads a file,
// standard output where it writes one, so that radio files pass through pipes.
// Neither has a name to tell its format, so a "-" always comes with one
// (--format, or show's --input-format).
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "formats/RadioFile.h"

namespace zok::cli {

// True for "-".
bool isStandardStream(const std::string& name);

// What messages call a file the user named: the name itself, or "standard
// input" / "standard output" for "-".
std::string inputName(const std::string& name);
std::string outputName(const std::string& name);

// The format of a file the user named: by its extension, or for "-" the one
// `formatName` names (none when it names none).
std::optional<FileFormat> formatOfFile(const std::string& name, const std::string& formatName);

// The format names for messages: "fil, toml, json, csv or hex".
std::string formatChoices();

// What is wrong with the invocation's use of "-" and of the format options
// that go with it, as a usage error says it; empty when nothing is.
std::string standardStreamProblem(const Invocation& invocation);

} // namespace zok::cli
