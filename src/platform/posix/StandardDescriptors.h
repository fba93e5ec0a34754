#pragma once
// Standard input, output and error that a service manager or a careless
// script left closed. The next file opened would take the descriptor: a
// radio's port opened as standard input would pass for the terminal this
// program runs on, and one opened as standard output would get the program's
// own lines. Called first thing at start, it puts /dev/null on each closed
// one, so that every file opened later lands above them.
namespace zok {

void openClosedStandardDescriptors();

} // namespace zok
