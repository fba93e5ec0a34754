/*
 * Turns a listen request into a checked address, then runs the server on it until stopped; serve()
 * doesn't repeat the check, so listenProblem() must come first.
 */
#include "web/Serve.h"

#include <ostream>

#include "web/Server.h"

namespace zok::web {

std::string listenProblem(const ServeRequest& request, ListenAddress& listen) {
    std::optional<ListenAddress> parsed = parseListen(request.listen);
    if (!parsed)
        return "--listen " + request.listen +
               ": HOST:PORT wanted, the host an address in numbers or localhost "
               "(127.0.0.1:8454, :0 for a free port)";
    if (!isLoopback(parsed->host) && !request.allowRemote)
        return "--listen " + request.listen + ": other machines could reach it; give --allow-remote to mean it";
    // Written only once both checks pass, so a refusal leaves the caller's address as it was.
    listen = *parsed;
    return "";
}

int serve(Bench bench, std::ostream& out, std::ostream& err, const std::function<bool()>& stopAsked) {
    // Copied because the next line moves `bench` away, and the messages below still need the
    // address.
    const ListenAddress listen = bench.listen;
    BenchServer server(std::move(bench));
    if (!server.bind()) {
        err << "zok-editor: cannot listen on " << authorityOf(listen.host, listen.port) << "\n";
        return 1;
    }
    // Comes after bind(), which settles the real port when :0 was asked; endl flushes it before
    // run() blocks.
    out << "open " << server.openAddress() << std::endl;
    if (!isLoopback(listen.host))
        err << "zok-editor: listening where other machines reach it: the token is then the only guard; "
               "anyone who has it can write radios\n";
    server.run(stopAsked);
    return 0;
}

} // namespace zok::web
