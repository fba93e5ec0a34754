#pragma once
// `zok-editor serve`: the bench server started, its address told, served
// until Ctrl-C.
#include <functional>
#include <iosfwd>
#include <string>

#include "web/Bench.h"

namespace zok::web {

struct ServeRequest {
    std::string listen = "127.0.0.1:8454";
    bool allowRemote = false;
};

// Why the server may not start there (a listen address that is no
// HOST:PORT, a non-loopback one without allowRemote); empty when it may.
// `bench.listen` gets the address.
std::string listenProblem(const ServeRequest& request, ListenAddress& listen);

// Serves until `stopAsked`; the first line on `out` is the address to open.
// The exit status: 0 after a stop, 1 when it could not listen.
int serve(Bench bench, std::ostream& out, std::ostream& err, const std::function<bool()>& stopAsked);

} // namespace zok::web
