// serve: the bench in a browser. The browser's face is a sibling of the
// command line, so main.cpp starts it; its entry declares its options here.
#include "cli/CommandTable.h"

namespace zok::cli {

namespace {

void declare(OptionDeclarations& serve, Invocation& invocation) {
    serve.option("file", invocation.serve.file, "a radio file the page starts with").typeName("FILE");
    serve.option("--listen", invocation.serve.listen, "HOST:PORT to listen on (default 127.0.0.1:8454; :0 a free port)")
        .typeName("HOST:PORT");
    serve
        .option("--dir", invocation.serve.dir,
                "the only folder whose files the page may open and save (default the current one)")
        .typeName("DIR");
    serve.flag("--allow-remote", invocation.serve.allowRemote,
               "listen on an address other machines reach: the token is then the only guard");
}

std::string conflicts(const Invocation&, bool) { return ""; }

} // namespace

extern const CommandEntry serveEntry;
const CommandEntry serveEntry{"serve", "serve the bench in a browser: the page, the API and the jobs' events", declare,
                              conflicts, nullptr};

} // namespace zok::cli
