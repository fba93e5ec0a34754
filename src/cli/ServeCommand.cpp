// serve: the bench in a browser. The browser's face is a sibling of the
// command line, so main.cpp starts it; its entry declares its options here.
#include <CLI/CLI.hpp>

#include "cli/CommandTable.h"

namespace zok::cli {

namespace {

void declare(CLI::App& serve, Invocation& invocation) {
    serve.add_option("file", invocation.serve.file, "a radio file the page starts with")->type_name("FILE");
    serve
        .add_option("--listen", invocation.serve.listen,
                    "HOST:PORT to listen on (default 127.0.0.1:8454; :0 a free port)")
        ->type_name("HOST:PORT");
    serve
        .add_option("--dir", invocation.serve.dir,
                    "the only folder whose files the page may open and save (default the current one)")
        ->type_name("DIR");
    serve.add_flag("--allow-remote", invocation.serve.allowRemote,
                   "listen on an address other machines reach: the token is then the only guard");
}

std::string conflicts(const Invocation&, bool) { return ""; }

} // namespace

extern const CommandEntry serveEntry;
const CommandEntry serveEntry{"serve", "serve the bench in a browser: the page, the API and the jobs' events", declare,
                              conflicts, nullptr};

} // namespace zok::cli
