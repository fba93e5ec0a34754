#pragma once
// Standard input, output and error that a service manager or a careless
// script left closed. The next file opened would take the descriptor: a
// radio's port opened as standard input would pass for the terminal this
// program runs on, and one opened as standard output would get the program's
// own lines. Called first thing at start, it puts /dev/null on each closed
// one, so that every file opened later lands above them. It says which of
// them it found closed: what is printed to a closed standard output does not
// arrive anywhere, and the commands fail on it as on a full disk.
namespace zok {

struct ClosedStandardDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

ClosedStandardDescriptors openClosedStandardDescriptors();

} // namespace zok
