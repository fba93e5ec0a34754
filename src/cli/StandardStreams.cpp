/*
 * Decides what "-" means as a file argument and whether the format options given fit it. The small
 * helpers recognise "-", word it for messages and find a format by option or by extension. On top
 * of them, standardStreamProblem picks the rules of the invocation's command and returns the first
 * problem as text, or an empty string. It looks only at the parsed arguments: no stream is read
 * and no file opened.
 */
#include "cli/StandardStreams.h"

namespace zok::cli {

bool isStandardStream(const std::string& name) { return name == "-"; }

std::string inputName(const std::string& name) { return isStandardStream(name) ? "standard input" : name; }

std::string outputName(const std::string& name) { return isStandardStream(name) ? "standard output" : name; }

// For a named file `formatName` is ignored rather than compared with the extension; formatProblem
// is what refuses the two together.
std::optional<FileFormat> formatOfFile(const std::string& name, const std::string& formatName) {
    return isStandardStream(name) ? formatNamed(formatName) : formatOf(name);
}

std::string formatChoices() {
    const std::vector<std::string> names = formatNames();
    std::string text;
    // The separator goes before each name, and i == 0 is tested first so that a single name gets
    // none. With five names, indexes 1 to 3 get ", " and index 4, where i + 1 == 5, gets " or ".
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

namespace {

// A file argument that may be "-", with the option that names the format of "-".
std::string formatProblem(const std::string& command, const std::string& file, const std::string& option,
                          const std::string& format, bool output) {
    const std::string stream = output ? "standard output" : "standard input";
    // Only the presence of a format is tested here, not whether it names a known one.
    if (isStandardStream(file) && format.empty())
        return command + " -: " + stream + " has no name to tell its format: give " + option + " " + formatChoices();
    if (!isStandardStream(file) && !format.empty())
        return option + " names the format of - (" + stream + "); " + file + " has its format in its name";
    return "";
}

// The meaning of --format depends on which side is "-": the input when IN is, the output when only
// OUT is. Hence the four cases are taken apart in turn.
std::string convertProblem(const ConvertArgs& args) {
    const bool in = isStandardStream(args.in);
    const bool out = isStandardStream(args.out);
    if (in && out) {
        if (args.format.empty() || args.outputFormat.empty())
            return "convert - -: give --format for standard input and --output-format for standard output (" +
                   formatChoices() + ")";
        return "";
    }
    if (in) {
        if (!args.outputFormat.empty())
            return "--output-format names the format of OUT - (standard output); " + args.out +
                   " has its format in its name";
        return formatProblem("convert", args.in, "--format", args.format, false);
    }
    if (out) {
        if (!args.format.empty() && !args.outputFormat.empty())
            return "--format and --output-format both name the format of standard output: give one";
        // At most one of the two is non-empty after the check above, so joining them yields the
        // one given: "" and "json" make "json". With neither, the result is empty and
        // formatProblem asks for --format.
        return formatProblem("convert", args.out, "--format", args.format + args.outputFormat, true);
    }
    // Both sides are named files, so either option is refused. If both were given, the message
    // names --format.
    if (!args.format.empty() || !args.outputFormat.empty())
        return std::string(args.format.empty() ? "--output-format" : "--format") +
               " names the format of - (standard input or output); " + args.in + " and " + args.out +
               " have theirs in their names";
    return "";
}

} // namespace

std::string standardStreamProblem(const Invocation& invocation) {
    const Command command = invocation.command;
    if (command == Command::show)
        return formatProblem("show", invocation.show.file, "--input-format", invocation.show.inputFormat, false);
    if (command == Command::check)
        return formatProblem("check", invocation.check.file, "--format", invocation.check.format, false);
    if (command == Command::convert) {
        if (isStandardStream(invocation.convert.base)) return "--base -: the base is a radio file named by its path";
        return convertProblem(invocation.convert);
    }
    if (command == Command::write) {
        const WriteArgs& args = invocation.write;
        // The format is checked before the question of --yes, so "write -" with neither option is
        // told about the format first.
        if (std::string problem = formatProblem("write", args.file, "--format", args.format, false); !problem.empty())
            return problem;
        // The question before a write is answered on standard input, which
        // then holds the file.
        if (isStandardStream(args.file) && !args.yes && !args.dryRun)
            return "write - reads the file from standard input, where no question can be answered: give --yes";
        if (isStandardStream(args.base)) return "--base -: the base is a radio file named by its path";
        return "";
    }
    if (command == Command::read) {
        const ReadArgs& args = invocation.read;
        if (isStandardStream(args.output) && args.format.empty())
            return "-o -: standard output has no name to tell its format: give --format " + formatChoices();
        // An empty output, meaning no -o, also counts as no stream and lands here, so the message
        // has a wording of its own for it.
        if (!isStandardStream(args.output) && !args.format.empty())
            return args.output.empty() ? "--format names the format of -o - (standard output); without -o the "
                                         "page goes to standard output as text"
                                       : "--format names the format of -o - (standard output); " + args.output +
                                             " has its format in its name";
        return "";
    }
    if (command == Command::set) {
        if (isStandardStream(invocation.set.file))
            return "set -: set rewrites a file in place, and standard input is none: convert it into a file, set "
                   "that, and convert it back";
        return "";
    }
    // The remaining commands have no rule about "-" here.
    return "";
}

} // namespace zok::cli
